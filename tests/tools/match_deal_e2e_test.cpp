// A match of the demo game through the program, with its wall fixed by a
// stacking file: run in process to find the frame at which the deal's
// animation ends, then `zvn --headless` with the same seed and automatic
// play up to that frame, whose picture must show the user's dealt tiles in
// order at their drawing points, the computer's tiles face down at its
// own, and the first dora indicator on its stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "engine/game_app.h"
#include "engine/game_paths.h"
#include "engine/program_main.h"
#include "layers/cell_control.h"
#include "layers/layer_file.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 5;
// The demo's transparent colour.
constexpr std::uint32_t kKey = 0xFF00FF;

// The user's deal in the file is out of order; its fourteenth tile (a
// four of bamboo) is the dealer's first draw, and with it the hand is
// complete. Every kind at most four times.
const char* const kStackRows[6] = {
    "５２１４３１２５３４１２３４"_sj,       "①②③④⑤⑥⑦⑧⑨１２３４５６７８"_sj, "一一一二二二三三三四四四五五"_sj,
    "白北九一西五東三南七八二六四"_sj,       "⑤⑤⑤⑥⑥⑥⑦⑦⑦⑧⑧⑧⑨⑨⑨①①"_sj,     "發發發中中中東東東南"_sj,
};
const char* const kStackLabels[7] = {"PC配牌（14枚）"_sj,  "PCツモ牌（17枚）"_sj,  "PC牌交換（14枚）"_sj,
                                     "COM配牌（14枚）"_sj, "COMツモ牌（17枚）"_sj, "ドラ表示牌（10枚）"_sj,
                                     "一時無効（-）"_sj};

using zvn::testing::BmpPixel;

class MatchDealEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(zvn::testing::MakeDemo(folder.Path() / "g"), 0);
    std::string csv = "定義内容,牌の並び\r\n"_sj;
    for (int i = 0; i < 6; ++i) csv += std::string(kStackLabels[i]) + "," + kStackRows[i] + "\r\n";
    csv += std::string(kStackLabels[6]) + ",\r\n";
    std::ofstream(Program() / fs::u8path(zvn::Cp932ToUtf8(kTumikomiFile)), std::ios::binary) << csv;
    HideButtonsAtLoad("MJ/アイテムDLG.zbt"_sj);
  }
  // The item window shows its buttons only while it is open: a page
  // written without its hidden-at-load line gets one for every button of
  // its draw list.
  void HideButtonsAtLoad(const std::string& name) const {
    const fs::path path = Program() / fs::u8path(zvn::Cp932ToUtf8(name));
    const std::vector<std::uint8_t> bytes = zvn::testing::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    if (text.find("#BDH=") != std::string::npos) return;
    const std::size_t at = text.find("#BFC=");
    ASSERT_NE(at, std::string::npos);
    const std::string list = text.substr(at + 5, text.find_first_of("\r\n", at) - at - 5);
    std::ofstream(path, std::ios::binary | std::ios::app) << "#BDH=" << list << "\r\n";
  }
  fs::path Program() const { return folder.Path() / "g/mahjong"; }
  std::string ProgramPath() const { return (Program() / "MAHJONG.EXE").string(); }

  // The program's headless run in process with the seed and automatic
  // play, stopped after the first frame at whose end done(step) holds; 0
  // when none did within 20000 frames.
  int FramesUntil(const std::function<bool(int)>& done) {
    ZVirtualClock clock;
    SetClock(&clock);
    int frames = 0;
    ZFileSystemProbe probe;
    ZSystemLauncher launcher;
    zvn::testing::RunProgramInProcess(ProgramPath(), probe, launcher, [&](ZGameApp& app) {
      auto* host = dynamic_cast<ZMJGameHost*>(app.GameHost());
      ASSERT_NE(host, nullptr);
      host->SetRandomSeed(kSeed);
      host->SetAutoPlayHands(1);
      bool reached = false;
      frames = RunFrameLoop(
          app,
          [&] {
            RunIdleTasks();
            reached = done(host->GetStep());
            return !reached;
          },
          [] {}, 20000);
      if (!reached) frames = 0;
    });
    SetClock(nullptr);
    return frames;
  }
  // The frames up to the end of the deal's animation (the step machine
  // left step 61), the hands and the first indicator kept as they stood.
  int FramesToTheDealsEnd() {
    bool dealing = false;
    return FramesUntil([&](int step) {
      dealing = dealing || step == 61;
      if (!dealing || step == 61) return false;
      for (int row = 0; row < 2; ++row) m_Hand[row] = MJPlayer(row).m_Hand;
      m_Dora = MJRound().m_DoraHyouji[0];
      return true;
    });
  }

  // True when the picture shows the tile sheet's image at (x, y), its
  // transparent pixels aside.
  bool Shows(const std::vector<std::uint8_t>& bmp, const ZCellControl& cells, int image, int x, int y) const {
    int w = 0, h = 0;
    cells.CellGetSize(image, &w, &h);
    if (w <= 0 || h <= 0) return false;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const std::uint32_t pixel = cells.CellGetPixel(image, i, j) & 0xFFFFFF;
        if (pixel != kKey && BmpPixel(bmp, x + i, y + j) != pixel) return false;
      }
    return true;
  }

  zvn::testing::TempFolder folder;
  ZMJHandInfo m_Hand[2];
  HaiID m_Dora = -1;
};

TEST_F(MatchDealEndToEnd, TheDealtTableOfAStackedWallThroughTheProgram) {
  const int frames = FramesToTheDealsEnd();
  ASSERT_GT(frames, 0);
  // The user's hand is the file's deal in order; the dealer's first draw
  // is the highest of its fourteen tiles.
  std::vector<HaiID> expected = {210, 210, 210, 220, 220, 220, 230, 230, 230, 240, 240, 250, 250};
  const bool userDeals = m_Hand[0].m_Tumo >= 0;
  if (userDeals) {
    expected.push_back(240);
    std::sort(expected.begin(), expected.end());
  }
  std::vector<HaiID> shown = m_Hand[0].m_Tehai;
  if (userDeals) shown.push_back(m_Hand[0].m_Tumo);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(m_Dora, 360);

  zvn::testing::ReportCapture report;
  const std::string shot = (folder.Path() / "deal.bmp").string();
  std::vector<std::string> args{      "--headless", std::to_string(frames), "--seed", std::to_string(kSeed),
                                "--autoplay", "1",          "--screenshot",          shot,     ProgramPath()};
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
  const std::vector<std::uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);

  // The tile sheet read apart from the program.
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(Program().string() + "/");
  ZCellControl cells;
  const std::string sheetName = "MJ/麻雀牌.zan"_sj;
  std::unique_ptr<ZLayerFile> sheet = CreateLayerFile(GetLayerFileType(sheetName), sheetName);
  ASSERT_TRUE(sheet);
  sheet->SetCellControl(&cells);
  sheet->Load(sheetName);
  SetBaseFolder(oldBase);

  ZMJDraw geometry;
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const bool drawn = p == 13;
    int x = 0, y = 0;
    geometry.GetHandDrawPos(x, y, 0, drawn, static_cast<int>(p));
    EXPECT_TRUE(Shows(bmp, cells, ZMJDraw::HaiFace(expected[p]), ZMJDraw::kHandX[0] + x, ZMJDraw::kHandY[0] + y))
        << "user's tile " << p;
  }
  const int comTiles = static_cast<int>(m_Hand[1].m_Tehai.size()) + (m_Hand[1].m_Tumo >= 0 ? 1 : 0);
  EXPECT_EQ(comTiles, userDeals ? 13 : 14);
  for (int p = 0; p < comTiles; ++p) {
    const bool drawn = p == 13;
    int x = 0, y = 0;
    geometry.GetHandDrawPos(x, y, 1, drawn, p);
    EXPECT_TRUE(Shows(bmp, cells, 278, ZMJDraw::kHandX[1] + x, ZMJDraw::kHandY[1] + y)) << "computer's tile " << p;
  }
  EXPECT_TRUE(Shows(bmp, cells, 280 + ZMJDraw::HaiFace(360), 14, 100));
  // Not the sheet's face anywhere else: the second stack still shows its back.
  EXPECT_FALSE(Shows(bmp, cells, 280 + ZMJDraw::HaiFace(360), 44, 100));
}

}  // namespace

namespace {

// The same table played by automatic play on the demo's real button pages,
// where the cursor must give a button its focus to press it: the user
// wins on the first draw and the hand ends without an error line.
TEST_F(MatchDealEndToEnd, TheStackedHandPlaysToItsEndOnTheRealPages) {
  zvn::testing::ReportCapture report;
  std::vector<int> trace;
  int winner = -1;
  const int frames = FramesUntil([&](int step) {
    if (trace.empty() || trace.back() != step) trace.push_back(step);
    if (step == 300 && winner < 0) winner = MJRound().m_CurPlayer;
    return step == 400 || step == 500 || step == 580;
  });
  EXPECT_GT(frames, 0) << ::testing::PrintToString(
      std::vector<int>(trace.end() - std::min<std::size_t>(trace.size(), 20), trace.end()));
  // The dealt hand is complete: the user's first decision is the win,
  // taken by pressing the win button.
  EXPECT_EQ(winner, 0);
  EXPECT_EQ(trace.back(), 400);
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
}

}  // namespace
