// The demo game playing itself (mode 120) through the program: a frame
// inside the first hand is chosen in a seeded run in process, then the
// headless program is run with the same seed to that frame, and its
// screenshot must show the info panel's points, round, honba, deposits,
// remaining draws and seat markers from the demo's panel cells. Without
// the effects' and the panel's layer files the same run keeps the same
// records, and the only new report lines are one per missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_paths.h"
#include "engine/engine_test_support.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "graphics/screen.h"
#include "layers/cell_control.h"
#include "layers/files/zan_file.h"
#include "layers/layer.h"
#include "layers/layer_base.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "testing/match_rig.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 5;
// The demo's transparent colour.
constexpr std::uint32_t kKey = 0xFF00FF;

// What the panel shows, read from the records.
struct PanelRecords {
  int pc = 0, com = 0, kaze[2] = {0, 0}, bakaze = 0, kyoku = 0, honba = 0, reachBou = 0, rest = 0;
  bool operator==(const PanelRecords&) const = default;
};

PanelRecords ReadRecords() {
  PanelRecords r;
  r.pc = MJPlayer(0).m_Status.m_Tensu;
  r.com = MJPlayer(1).m_Status.m_Tensu;
  r.kaze[0] = MJPlayer(0).m_Status.m_Kaze;
  r.kaze[1] = MJPlayer(1).m_Status.m_Kaze;
  r.bakaze = MJRound().m_Bakaze;
  r.kyoku = MJRound().m_Kyoku;
  r.honba = MJRound().m_Honba;
  r.reachBou = MJRound().m_ReachBou;
  r.rest = MJStock().GetRestTumoCnt();
  return r;
}

// The files of the banner, the call effects, the riichi sticks, the draw
// announcements, the panel and the debug monitor, and the two characters'
// cut-ins, of which the match loads its opponent's.
const char* const kEffectFiles[] = {"MJ/麻雀簡易メッセージ.zan"_sj, "MJ/麻雀効果鳴き.zan"_sj,  "MJ/麻雀リーチ棒.zmb"_sj,
                                    "MJ/麻雀リーチ棒効果.zan"_sj,     "MJ/麻雀流局.zan"_sj,     "MJ/麻雀情報.zan"_sj,
                                    "MJ/デバグ汎用.zan"_sj};
const char* const kCutInFiles[] = {"MJ/麻雀リーチミサヤ.zan"_sj, "MJ/麻雀リーチルコナ.zan"_sj};

class DemoMatchPanel : public ::testing::Test {
 protected:
  DemoMatchPanel() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

  // A fresh copy of the demo whose start scenario runs mode 120, when
  // asked without the effects' files.
  fs::path MakeGame(const std::string& name, bool withEffects) {
    const fs::path start = folder.Path() / "start.zsn";
    std::ofstream(start, std::ios::binary) << "@CSS #opt,1,0,1,0\r\n@CSS #ipt,3000\r\n@CIP 120\r\n@CIR #res\r\n"
                                              "@FWN \"result\",#res\r\n@CWT 100000\r\n";
    const fs::path out = folder.Path() / name;
    const std::string command = std::string(ZVN_MAKE_DEMO) + " " ZVN_TEST_DATA "/mahjong/ai_templete.csv '" +
                                out.string() + "' '" + start.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const fs::path game = out / "mahjong";
    if (!withEffects) {
      for (const char* file : kEffectFiles) EXPECT_TRUE(fs::remove(game / zvn::Cp932ToUtf8(file)));
      for (const char* file : kCutInFiles) EXPECT_TRUE(fs::remove(game / zvn::Cp932ToUtf8(file)));
    }
    return game;
  }

  // Runs the program in process as the headless program does, calling
  // each after every frame until it returns false; the frames run.
  static int RunInProcess(const fs::path& game, int frames, const std::function<bool(ZGameApp& app, int frame)>& each) {
    zvn::testing::ResetMatchRecords();
    ZVirtualClock clock;
    SetClock(&clock);
    int frame = 0;
    {
      ZEngineServiceFactory factory(false);
      ZFileSystemProbe probe;
      ZSystemLauncher launcher;
      ZGameApp app(factory, probe, launcher);
      app.LoadConfiguration((game / "MAHJONG.EXE").string());
      CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
      screen.SetDisplay(false, app.ScreenWidth(), app.ScreenHeight(), 0);
      app.FrameRate().SetFPS(50);
      app.Start(&screen);
      app.CreateGameHost();
      app.GameHost()->SetRandomSeed(kSeed);
      app.GameHost()->SetAutoPlayHands(-1);
      while (frame < frames) {
        RunFrameLoop(
            app,
            [] {
              RunIdleTasks();
              return true;
            },
            [] {}, 1);
        ++frame;
        if (!each(app, frame)) break;
      }
      app.DestroyGameHost();
      app.Shutdown();
    }
    SetClock(nullptr);
    return frame;
  }

  zvn::testing::TempFolder folder;
};

struct Shown {
  int image, x, y;
};

// The panel's pictures for the records, at their places: digits of a
// number right-aligned in places, leading places only when reached.
std::vector<Shown> PanelPictures(const PanelRecords& r) {
  std::vector<Shown> out;
  const auto number = [&](int places, int image, int x, int y, int value) {
    int power = 1;
    for (int k = 1; k < places; ++k) power *= 10;
    for (int k = 0; k < places; ++k, power /= 10)
      if (k == places - 1 || value >= power) out.push_back({image + value / power % 10, x + 22 * k, y});
  };
  number(6, 50, 638, 371, std::clamp(r.pc, 0, 999900));
  out.push_back({80, 638 + 132, 371});
  number(6, 60, 14, 217, std::clamp(r.com, 0, 999900));
  out.push_back({81, 14 + 132, 217});
  out.push_back({9 + 4 * r.bakaze + r.kyoku, 10, 10});
  out.push_back({30 + r.honba / 10, 227, 29});
  out.push_back({30 + r.honba % 10, 237, 29});
  out.push_back({30 + r.reachBou / 10, 170, 29});
  out.push_back({30 + r.reachBou % 10, 180, 29});
  out.push_back({r.rest / 10, 168, 121});
  out.push_back({r.rest % 10, 192, 121});
  out.push_back({40 + r.kaze[0], 8, 534});
  out.push_back({40 + r.kaze[1], 744, -2});
  return out;
}

// The screen pixels that a handle of a layer above the panel's draws on.
std::vector<char> CoveredPixels(const ZLayerBase& layers) {
  std::vector<char> covered(800 * 600, 0);
  for (int i = 2; i < ZLayerBaseInterface::kLayerCount; ++i) {
    const ZLayer* layer = layers.FindLayer(i);
    if (!layer || !layer->IsPageVisible()) continue;
    const ZCellControl& cells = *layer->GetPageCells();
    if (!cells.IsVisible()) continue;
    int cx = 0, cy = 0;
    cells.GetPos(&cx, &cy);
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      const ZCell* cell = cells.DrawGetCell(h);
      const ZDrawInfo* info = cells.DrawGetInfo(h);
      if (!cell || !info || !info->m_Visible) continue;
      const RECT box = cell->GetScreenBox(*info, cx, cy);
      for (int y = std::max<int>(box.top, 0); y < std::min<int>(box.bottom, 600); ++y)
        for (int x = std::max<int>(box.left, 0); x < std::min<int>(box.right, 800); ++x) covered[y * 800 + x] = 1;
    }
  }
  return covered;
}

std::uint32_t BmpPixel(const std::vector<std::uint8_t>& bmp, int x, int y) {
  const std::size_t at = 54 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
  return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16;
}

TEST_F(DemoMatchPanel, TheScreenshotShowsThePanelOfTheSeededRun) {
  const fs::path game = MakeGame("a", true);
  // A frame of the first hand at which the panel has been still for 80
  // frames (no count, no change numbers) and the draws for 3.
  PanelRecords last, first;
  int stillFor = 0, restStillFor = 0, chosen = -1;
  bool dealt = false;
  std::vector<PanelRecords> history;
  std::vector<char> covered;
  RunInProcess(game, 3000, [&](ZGameApp& app, int frame) {
    const PanelRecords now = ReadRecords();
    history.push_back(now);
    PanelRecords withoutRest = now, lastWithoutRest = last;
    withoutRest.rest = lastWithoutRest.rest = 0;
    stillFor = withoutRest == lastWithoutRest ? stillFor + 1 : 0;
    restStillFor = now.rest == last.rest ? restStillFor + 1 : 0;
    last = now;
    // Past the deal: the panel shows the draws left from the first draw on.
    if (!dealt && now.kaze[0] >= 0 && now.rest > 0 && now.rest < 34) {
      dealt = true;
      first = now;
    }
    const bool firstHand =
        dealt && now.bakaze == first.bakaze && now.kyoku == first.kyoku && now.honba == first.honba && now.rest > 0;
    if (firstHand && stillFor >= 80 && restStillFor >= 3) {
      chosen = frame;
      covered = CoveredPixels(*dynamic_cast<ZLayerBase*>(app.Layers()));
      return false;
    }
    return true;
  });
  ASSERT_GT(chosen, 0) << "no quiet frame in the first hand";
  const PanelRecords expected = history.back();

  zvn::testing::ReportCapture report;
  const fs::path shotGame = MakeGame("b", true);
  const std::string shot = (folder.Path() / "panel.bmp").string();
  ASSERT_EQ(zvn::testing::RunZvn({"--headless", std::to_string(chosen), "--screenshot", shot, "--seed", std::to_string(kSeed),
                    (shotGame / "MAHJONG.EXE").string()}),
            0);
  const std::vector<std::uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);

  // The panel's cells, read apart from the program.
  SetBaseFolder(shotGame.string() + "/");
  ZCellControl cells;
  ZZanFile file;
  file.SetCellControl(&cells);
  file.Load("MJ/麻雀情報.zan"_sj);
  SetBaseFolder("");
  int checked = 0;
  for (const Shown& s : PanelPictures(expected)) {
    int w = 0, h = 0;
    cells.CellGetSize(s.image, &w, &h);
    ASSERT_GT(w, 0) << s.image;
    int wrong = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int x = s.x + i, y = s.y + j;
        const std::uint32_t pixel = cells.CellGetPixel(s.image, i, j) & 0xFFFFFF;
        if (x < 0 || x >= 800 || y < 0 || y >= 600 || pixel == kKey || covered[y * 800 + x]) continue;
        wrong += BmpPixel(bmp, x, y) != pixel ? 1 : 0;
        ++checked;
      }
    EXPECT_EQ(wrong, 0) << "image " << s.image << " at " << s.x << "," << s.y;
  }
  EXPECT_GT(checked, 2000);
}

TEST_F(DemoMatchPanel, WithoutTheEffectsFilesTheRecordsStayAndEachMissingFileIsReportedOnce) {
  constexpr int kFrames = 900;
  std::vector<PanelRecords> with, without;
  zvn::testing::ReportCapture withReport;
  RunInProcess(MakeGame("a", true), kFrames, [&](ZGameApp&, int) {
    with.push_back(ReadRecords());
    return true;
  });
  const std::vector<std::string> withLines = withReport.lines;
  withReport.lines.clear();
  RunInProcess(MakeGame("b", false), kFrames, [&](ZGameApp&, int) {
    without.push_back(ReadRecords());
    return true;
  });
  ASSERT_EQ(with.size(), static_cast<std::size_t>(kFrames));
  EXPECT_TRUE(with == without);
  for (std::size_t i = 0; i < with.size() && i < without.size(); ++i)
    if (!(with[i] == without[i])) {
      ADD_FAILURE() << "frame " << i + 1 << ": pc " << with[i].pc << "/" << without[i].pc << " com " << with[i].com << "/"
                    << without[i].com << " rest " << with[i].rest << "/" << without[i].rest << " kaze " << with[i].kaze[0]
                    << "/" << without[i].kaze[0];
      break;
    }
  // The runs reached the hand's draws.
  EXPECT_LT(with.back().rest, 36);
  std::vector<std::string> added = withReport.lines;
  for (const std::string& line : withLines) {
    const auto it = std::find(added.begin(), added.end(), line);
    if (it != added.end()) added.erase(it);
  }
  const auto count = [&](const char* file) {
    const std::string line = std::string(file) + "が見つかりません."_sj;
    return std::count_if(added.begin(), added.end(), [&](const std::string& a) { return a.find(line) != std::string::npos; });
  };
  EXPECT_EQ(added.size(), std::size(kEffectFiles) + 1);
  for (const char* file : kEffectFiles) EXPECT_EQ(count(file), 1) << zvn::Cp932ToUtf8(file);
  EXPECT_EQ(count(kCutInFiles[0]) + count(kCutInFiles[1]), 1);
}

}  // namespace
