// The demo game generator: the same bytes on every run, the files and the
// image and button numbers the match asks for, and the first screen of the
// game it makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/engine_test_support.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "graphics/screen.h"
#include "mahjong/rules/mj_records.h"
#include "script/fixed.h"
#include "script/variables.h"
#include "layers/cell_control.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "script/script_file.h"
#include "sound/pcm_reader.h"
#include "script/engine_state.h"
#include "testing/fake_frame_input.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the generator into out; start replaces the start scenario when given.
int MakeDemo(const fs::path& out, const std::string& start = "") {
  std::string command = std::string(ZVN_MAKE_DEMO) + " " ZVN_TEST_DATA "/mahjong/ai_templete.csv '" + out.string() + "'";
  if (!start.empty()) command += " '" + start + "'";
  return std::system((command + " 2>&1").c_str());
}

std::map<std::string, std::vector<std::uint8_t>> Tree(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = Bytes(entry.path());
  return files;
}

class MakeDemoTest : public ::testing::Test {
 protected:
  // The engine opens the sound device at start-up: one there always is.
  MakeDemoTest() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override { ASSERT_EQ(MakeDemo(folder.Path() / "a"), 0); }
  fs::path Program() const { return folder.Path() / "a/mahjong"; }
  std::string ProgramPath() const { return (Program() / "MAHJONG.EXE").string(); }
  bool Has(const std::string& cp932) const { return fs::exists(Program() / fs::u8path(zvn::Cp932ToUtf8(cp932))); }
  // The demo in process: start(app), then at most frames frames until
  // after(app), called after each, says to stop; last(app) sees the app
  // before it shuts down.
  void RunDemo(int frames, const std::function<void(ZGameApp&)>& start, const std::function<bool(ZGameApp&)>& after,
               const std::function<void(ZGameApp&)>& last) {
    zvn::testing::RunProgramInProcess(ProgramPath(), probe, launcher, [&](ZGameApp& app) {
      start(app);
      zvn::testing::RunFrames(app, frames, after);
      last(app);
    });
  }

  zvn::testing::TempFolder folder;
  zvn::testing::FakeProbe probe{folder.Path()};
  zvn::testing::FakeLauncher launcher;
};

TEST_F(MakeDemoTest, TwoRunsGiveTheSameBytes) {
  ASSERT_EQ(MakeDemo(folder.Path() / "b"), 0);
  const auto a = Tree(folder.Path() / "a"), b = Tree(folder.Path() / "b");
  EXPECT_GT(a.size(), 20u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name;
  }
}

TEST_F(MakeDemoTest, TheMatchFindsItsFilesBesideTheProgram) {
  for (const std::string& name : std::vector<std::string>{
           "MAHJONG/Game.ZVN", "MAHJONG/start.zsn", "MJ/麻雀牌.zan"_sj, "MJ/キャラ選択通常.zbt"_sj,
           "MJ/キャラ選択通常ICON.zan"_sj, "MJ/麻雀ダイアログ.zbt"_sj, "MJ/アイテムDLG.zbt"_sj,
           "MJ/麻雀Loading0.jpg"_sj, "MJ/麻雀Loading1.jpg"_sj, "MJ/SE効果音.zse"_sj, "Data/麻雀ＡＩ設定.csv"_sj,
           "Data/麻雀ツミコミ設定.csv"_sj, "Data/麻雀ツミコミ共通.csv"_sj, "Track/002.wav", "Track/003.wav",
           "Track/004.wav",
           // The free selection, the continue screen, the rules and options screens and the logo.
           "MJ/キャラ選択フリー.zbt"_sj, "Event/ゲームオーバー0.jpg"_sj, "MJ/麻雀コンティニュー.zbt"_sj,
           "MJ/麻雀ルール背景.jpg"_sj, "MJ/麻雀ルール.zbt"_sj, "MJ/麻雀ルールINFO.zan"_sj, "MJ/オプション背景.jpg"_sj,
           "MJ/オプション.zbt"_sj, "MJ/オプションVOL.zpb"_sj, "System/ころぽ工房キャラ.zmb"_sj,
           "System/ころぽ工房ロゴ.zan"_sj})
    EXPECT_TRUE(Has(name)) << zvn::Cp932ToUtf8(name);
  // The generator leaves out what would fix every wall.
  EXPECT_FALSE(Has("原点定義ファイル.csv"_sj));
}

std::vector<int> Range(int from, int to, std::vector<int> more = {}) {
  for (int i = from; i <= to; ++i) more.push_back(i);
  return more;
}

// A 24-bit BMP as 0xRRGGBB pixels, the top row first.
std::vector<std::uint32_t> BmpPixels(const std::vector<std::uint8_t>& bmp, int& w, int& h) {
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
  };
  if (bmp.size() < 54 || bmp[28] != 24) return {};
  const std::uint32_t offset = u32(10);
  w = static_cast<int>(u32(18));
  h = static_cast<int>(u32(22));
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  if (bmp.size() < offset + stride * h) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = offset + stride * (h - 1 - y) + 3 * x;
      pixels.push_back(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16);
    }
  return pixels;
}

// Every picture a definition file lists: a keyed one (":@0,0:") has the
// clear colour in its key pixel, so that colour never shows; an unkeyed one
// holds none of it; in a keyed one with alpha it is transparent and all
// else opaque.
TEST_F(MakeDemoTest, NoPictureShowsItsClearColour) {
  constexpr std::uint32_t kClear = 0xFF00FF;
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Program())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".zan" && ext != ".zbt" && ext != ".zmb" && ext != ".zpb") continue;
    const std::vector<std::uint8_t> bytes = Bytes(entry.path());
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t cgf = text.find("$CGF=");
    ASSERT_NE(cgf, std::string::npos) << entry.path();
    const std::string line = text.substr(cgf, text.find('\r', cgf) - cgf);
    for (std::size_t at = line.find('"'); at != std::string::npos; at = line.find('"', line.find('"', at + 1) + 1)) {
      std::string name = line.substr(at + 1, line.find('"', at + 1) - at - 1);
      const bool keyed = name.rfind(":@0,0:", 0) == 0;
      if (keyed) name = name.substr(6);
      if (name.empty() || name[0] == '<') continue;
      const std::vector<std::uint8_t> file = Bytes(entry.path().parent_path() / fs::u8path(zvn::Cp932ToUtf8(name)));
      ++pictures;
      if (fs::path(name).extension() == ".zga") {
        // With alpha and keyed: the clear colour, and only it, is fully
        // transparent. (The volume bars' masks are alpha alone.)
        if (!keyed) continue;
        ASSERT_GT(file.size(), 24u) << name;
        const std::vector<std::uint32_t> pixels = zvn::testing::Words({file.begin() + 24, file.end()});
        const auto wrong = std::find_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
          return (p & 0xFFFFFF) == kClear ? p >> 24 != 0 : p >> 24 != 255;
        });
        EXPECT_TRUE(wrong == pixels.end()) << name << " pixel " << wrong - pixels.begin();
        EXPECT_EQ(pixels[0], kClear) << name;
        continue;
      }
      int w = 0, h = 0;
      const std::vector<std::uint32_t> pixels = BmpPixels(file, w, h);
      ASSERT_FALSE(pixels.empty()) << name;
      if (keyed)
        EXPECT_EQ(pixels[0], kClear) << name;
      else
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kClear), 0) << name;
    }
  }
  EXPECT_GT(pictures, 50);
}

// Layer files loaded as the match loads them, from the program folder.
class DemoLayerFiles : public MakeDemoTest {
 protected:
  void SetUp() override {
    MakeDemoTest::SetUp();
    m_OldBase = GetBaseFolder();
    SetBaseFolder(Program().string() + "/");
    zvn::SetFrameInput(&m_Input);
    zvn::SetEngineState(&m_State);
  }
  void TearDown() override {
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    SetBaseFolder(m_OldBase);
  }
  std::unique_ptr<ZLayerFile> Open(const std::string& name, ZCellControl& cells) {
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType(name), name);
    EXPECT_TRUE(file) << name;
    if (!file) return file;
    file->SetCellControl(&cells);
    file->Load(name);
    return file;
  }
  static bool CellIs(const ZCellControl& cells, int c, int w, int h) {
    if (c >= cells.GetCellCount()) return false;
    int cw = 0, ch = 0;
    cells.CellGetSize(c, &cw, &ch);
    return cw == w && ch == h;
  }
  static bool CellShows(const ZCellControl& cells, int c) {
    int w = 0, h = 0;
    if (c < cells.GetCellCount()) cells.CellGetSize(c, &w, &h);
    return w > 0 && h > 0;
  }
  // The button's hit box holds the point (relative to the layer).
  static bool BoxHolds(const ZButtonInfo* b, int x, int y) {
    return b && x >= b->m_X && x < b->m_X + b->m_Width && y >= b->m_Y && y < b->m_Y + b->m_Height;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const std::string& l : m_Capture.lines)
      if (l.find("【エラー】"_sj) != std::string::npos) out.push_back(l);
    return out;
  }

  zvn::testing::ReportCapture m_Capture;
  zvn::testing::FakeFrameInput m_Input;
  ZEngineState m_State;
  std::string m_OldBase;
};

TEST_F(DemoLayerFiles, TheTileSheetHasEveryImageAtItsSize) {
  ZCellControl cells;
  auto file = Open("MJ/麻雀牌.zan"_sj, cells);
  const struct {
    int row, w, h;
  } rows[] = {{0, 39, 53},   {40, 39, 53},  {80, 53, 39},  {120, 39, 53}, {240, 30, 42}, {280, 30, 40},
              {320, 30, 40}, {360, 40, 30}, {440, 30, 40}, {480, 30, 40}, {520, 40, 30}};
  for (const auto& r : rows)
    for (int t = 0; t <= 38; ++t) EXPECT_TRUE(CellIs(cells, r.row + t, r.w, r.h)) << r.row + t;
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DemoLayerFiles, TheSelectionButtonsHoldTheAutomaticTargets) {
  ZCellControl cells;
  auto file = Open("MJ/キャラ選択通常.zbt"_sj, cells);
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(0), 360, 560));
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(1), 760, 560));
  EXPECT_FALSE(BoxHolds(cells.ButtonGetInfo(0), 760, 560));
  ZCellControl icons;
  auto hearts = Open("MJ/キャラ選択通常ICON.zan"_sj, icons);
  EXPECT_TRUE(CellShows(icons, 0));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DemoLayerFiles, TheDialogPageHasItsButtonsPatternsAndImages) {
  ZCellControl cells;
  auto file = Open("MJ/麻雀ダイアログ.zbt"_sj, cells);
  // Draw numbers 0 to 30 are the patterns the selection and the prompts set.
  ASSERT_GE(cells.GetDrawCount(), 31);
  for (int n = 1; n <= 22; ++n) {
    if (n > 7 && n < 10) continue;
    const ZButtonInfo* b = cells.ButtonGetInfo(n);
    ASSERT_TRUE(b) << n;
    // Hidden until the selection or a prompt shows it.
    EXPECT_FALSE(b->m_Visible) << n;
    EXPECT_GE(cells.ButtonFind(n), 31) << n;
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(CellShows(cells, b->m_Images[s])) << n;
    // The automatic play moves the cursor to the button's own target.
    EXPECT_TRUE(BoxHolds(b, b->m_X + b->m_CursorX, b->m_Y + b->m_CursorY)) << n;
  }
  // Action buttons where the selection puts them hold the targets (x + 20, 487).
  for (int n : {1, 2, 3, 4, 5, 6}) {
    ZButtonInfo b = *cells.ButtonGetInfo(n);
    for (int x : {628, 668, 708, 748}) {
      b.m_X = x;
      b.m_Y = 407;
      EXPECT_TRUE(BoxHolds(&b, x + 20, 487)) << n << " at " << x;
    }
  }
  std::vector<int> images = {27, 28, 78, 110, 120, 121, 130, 140};
  for (int i = 17; i <= 22; ++i) images.push_back(i);
  for (int i = 30; i < 60; ++i) images.push_back(i);
  for (int i = 70; i < 78; ++i) images.push_back(i);
  for (int i = 80; i < 86; ++i) images.push_back(i);
  for (int i = 100; i < 106; ++i) images.push_back(i);
  for (int i : images) EXPECT_TRUE(CellShows(cells, i)) << i;
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DemoLayerFiles, TheItemWindowHasItsButtons) {
  ZCellControl cells;
  auto file = Open("MJ/アイテムDLG.zbt"_sj, cells);
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(100), 777, 21));
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(102), 777, 21));
  // Until the window opens and shows them, none covers the table.
  for (int n : Range(1, 16, {100, 101, 102})) {
    const ZButtonInfo* b = cells.ButtonGetInfo(n);
    ASSERT_TRUE(b) << n;
    EXPECT_FALSE(b->m_Visible) << n;
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(CellShows(cells, b->m_Images[s])) << n;
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The other pages: their buttons with pictures for every state they take,
// the radio groups of the rules and options screens (one choice a slot,
// checked pictures of their own) and the cancel click where the screen
// takes it.
TEST_F(DemoLayerFiles, TheOtherPagesHaveTheirButtons) {
  std::vector<int> rules = {200, 201}, options = {200};
  for (int i = 0; i < kRuleSlots; ++i) {
    rules.insert(rules.end(), {i, i + 40});
    if (i == 1 || i == 3 || i == 6 || i == 7 || i == 16) rules.push_back(i + 80);
  }
  for (int i = 0; i < 4; ++i) options.insert(options.end(), {6 + i, 16 + i});
  options.push_back(26);
  const struct {
    std::string file;
    std::vector<int> buttons;
    bool cancel;
    int first, every;  // radio buttons: group (number - first) % every + 1; 0 none
  } pages[] = {{"MJ/キャラ選択フリー.zbt"_sj, {0, 1}, true, 0, 0},
               {"MJ/麻雀コンティニュー.zbt"_sj, {23, 24}, false, 0, 0},
               {"MJ/麻雀ルール.zbt"_sj, rules, true, 0, 40},
               {"MJ/オプション.zbt"_sj, options, true, 6, 10}};
  for (const auto& page : pages) {
    const std::string name = zvn::Cp932ToUtf8(page.file);
    ZCellControl cells;
    auto file = Open(page.file, cells);
    EXPECT_EQ(cells.GetButtonCommon().m_CancelOn, page.cancel) << name;
    for (int n : page.buttons) {
      const ZButtonInfo* b = cells.ButtonGetInfo(n);
      ASSERT_TRUE(b) << name << " " << n;
      EXPECT_TRUE(b->m_Visible) << name << " " << n;
      for (int s = 0; s < (page.every ? 7 : 4); ++s) EXPECT_TRUE(CellShows(cells, b->m_Images[s])) << name << " " << n;
      if (!page.every || n >= 200) continue;
      EXPECT_EQ(b->m_Type, 2) << name << " " << n;
      EXPECT_EQ(b->m_Group, (n - page.first) % page.every + 1) << name << " " << n;
      EXPECT_NE(b->m_Images[4], b->m_Images[1]) << name << " " << n;
    }
  }
  // The selection's buttons hold the automatic targets in the free page too.
  ZCellControl cells;
  auto free = Open("MJ/キャラ選択フリー.zbt"_sj, cells);
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(0), 360, 560));
  EXPECT_TRUE(BoxHolds(cells.ButtonGetInfo(1), 760, 560));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The wall and the computer player find a template for every choice the
// match makes over the difficulties, items, levels and characters.
TEST_F(DemoLayerFiles, EveryTemplateTheMatchAsksForIsThere) {
  ZMJStock stock;
  stock.LoadTemplete("Data/麻雀ツミコミ設定.csv"_sj, "Data/麻雀ツミコミ共通.csv"_sj);
  std::vector<int> pcTypes = {0, 1, 2}, comTypes = {0, 1, 2, 3, 20, 21};
  for (int item = 10; item < 18; ++item) pcTypes.push_back(item);
  for (int pc : pcTypes)
    for (int com : comTypes) {
      stock.InitTempleteDirect(pc, com);
      EXPECT_EQ(stock.m_PcTemplete.m_Type, pc);
      EXPECT_EQ(stock.m_ComTemplete.m_Type, com);
      EXPECT_EQ(stock.m_PcTemplete.m_MentuMax, 5);
    }
  MJAI().LoadTemplete(ZPath("Data/麻雀ＡＩ設定.csv"_sj));
  for (int difficulty = 0; difficulty < 3; ++difficulty) MJAI().InitTempleteDirect(difficulty);
  EXPECT_TRUE(m_Capture.logged().empty()) << m_Capture.logged().front();
}

TEST_F(DemoLayerFiles, TheTableLayersHaveTheirImages) {
  const struct {
    std::string file;
    std::vector<int> images;
  } files[] = {
      {"MJ/麻雀背景ミサヤ.zan"_sj, Range(0, 7)},
      {"MJ/麻雀背景ルコナ.zan"_sj, Range(0, 7)},
      // Digits, rounds, the five-honba mark, seat markers, units and changes.
      {"MJ/麻雀情報.zan"_sj, Range(0, 17, Range(26, 26, Range(30, 47, Range(50, 84, Range(90, 109)))))},
      // The wait box's pieces, counts and tiles, and the dice.
      {"MJ/麻雀ポップアップ.zan"_sj, Range(0, 16, Range(18, 26, Range(100, 135, {58, 94})))},
      {"MJ/麻雀簡易メッセージ.zan"_sj, Range(0, 5)},
      {"MJ/麻雀流局.zan"_sj, Range(0, 4)},
      {"MJ/麻雀効果鳴き.zan"_sj, Range(0, 47, Range(60, 64))},
      // Yaku names by slot, han, the heading, limit classes, words and digits.
      {"MJ/麻雀役表示.zan"_sj, Range(20, 76, Range(81, 99, Range(131, 148, Range(155, 169))))},
      {"MJ/麻雀リーチ棒.zmb"_sj, Range(0, 0)},
      {"MJ/デバグ汎用.zan"_sj, Range(300, 302, {400})},
      {"MJ/麻雀リーチ棒効果.zan"_sj, Range(0, 1)},
      {"MJ/麻雀リーチミサヤ.zan"_sj, Range(0, 4)},
      {"MJ/麻雀リーチルコナ.zan"_sj, Range(0, 4)},
      // Items, counts, point digits, backdrop, titles and the cover.
      {"MJ/アイテムDLG背景.zan"_sj, Range(0, 15, Range(20, 46, {49, 50}))},
      // The rules screen's info line of every slot; the logo's pictures.
      {"MJ/麻雀ルールINFO.zan"_sj, Range(0, kRuleSlots - 1)},
      {"System/ころぽ工房キャラ.zmb"_sj, Range(0, 0)},
      {"System/ころぽ工房ロゴ.zan"_sj, Range(0, 1)},
      // The growing entries, the dimmed tiles, the item picture and its count.
      {"MJ/麻雀ダイアログEFC.zan"_sj,
       Range(40, 59, Range(70, 78, Range(80, 85, Range(100, 105, Range(120, 121, Range(130, 145, Range(150, 159)))))))},
  };
  for (const auto& f : files) {
    ZCellControl cells;
    auto file = Open(f.file, cells);
    for (int i : f.images) EXPECT_TRUE(CellShows(cells, i)) << zvn::Cp932ToUtf8(f.file) << " " << i;
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The pictures the match copies into cells of its own, which have alpha
// (the win screen's lines, the wait box, the monitor's rows), stay opaque
// there: yaku names, a wait box tile and its frame, the monitor's digits.
TEST_F(DemoLayerFiles, CopiedPicturesStayOpaqueInCellsWithAlpha) {
  const struct {
    std::string file;
    int image, x, y;  // a point inside the image's drawing
  } copies[] = {{"MJ/麻雀役表示.zan"_sj, 20, 2, 2},      {"MJ/麻雀役表示.zan"_sj, 81, 2, 2},
                {"MJ/麻雀ポップアップ.zan"_sj, 18, 10, 10}, {"MJ/麻雀ポップアップ.zan"_sj, 0, 2, 2},
                {"MJ/デバグ汎用.zan"_sj, 300, 0, 11}};
  for (const auto& c : copies) {
    ZCellControl cells;
    auto file = Open(c.file, cells);
    const int line = cells.CellAdd(1, 0);
    cells.CellCreateFill(line, 230, 21, 0, true);
    cells.CellBltKey(c.image, nullptr, line, 0, 0);
    EXPECT_EQ(cells.CellGetPixel(line, c.x, c.y) >> 24, 255u) << zvn::Cp932ToUtf8(c.file) << " " << c.image;
    // What the picture leaves clear stays clear.
    EXPECT_EQ(cells.CellGetPixel(line, 229, 20) >> 24, 0u) << zvn::Cp932ToUtf8(c.file) << " " << c.image;
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The sound-effect set names 17 beeps, each different, and every beep and
// music loop decodes.
TEST_F(DemoLayerFiles, EveryBeepAndLoopDecodes) {
  ZScriptFile zse;
  ASSERT_TRUE(zse.Load("MJ/SE効果音.zse"_sj, 0));
  zse.SelectDefinition("$SEF");
  std::vector<std::string> names;
  for (std::string name; zse.NextString(name, "");) names.push_back("MJ/" + name);
  ASSERT_EQ(names.size(), 17u);
  std::vector<std::vector<char>> pcms;
  names.insert(names.end(), {"Track/002.wav", "Track/003.wav", "Track/004.wav"});
  CPCMReaderFactory factory;
  for (const std::string& name : names) {
    ZPCMReaderPtr reader(factory.CreateReader(name));
    ASSERT_TRUE(reader) << name;
    reader->SetLoopMode(false);
    pcms.emplace_back(reader->GetPCMLength());
    ASSERT_FALSE(pcms.back().empty()) << name;
    reader->Read(pcms.back().data(), static_cast<std::uint32_t>(pcms.back().size()));
  }
  for (std::size_t i = 0; i < pcms.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(pcms[i], pcms[j]) << names[i] << " " << names[j];
}

using zvn::testing::RunZvn;

using zvn::testing::BmpPixel;

// The first screen: 800 x 600, the character selection with both portraits
// in their places, and no error line. A second start scenario puts a tile
// beside the selection page, as the table shows it.
TEST_F(MakeDemoTest, TheFirstScreenIsTheDemosOwn) {
  zvn::testing::ReportCapture report;
  const std::string shot = (folder.Path() / "select.bmp").string();
  ASSERT_EQ(RunZvn({"--headless", "300", "--screenshot", shot, ProgramPath()}), 0);
  const std::vector<std::uint8_t> bmp = Bytes(shot);
  ASSERT_EQ(bmp.size(), 54u + 800 * 600 * 3);
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
  // Both portraits in their normal colours, the background between them.
  EXPECT_EQ(BmpPixel(bmp, 60, 130), 0x8040A0u);
  EXPECT_EQ(BmpPixel(bmp, 460, 130), 0x2080A0u);
  EXPECT_EQ(BmpPixel(bmp, 410, 300), 0x1C2A48u);
  // The first run stored the options and the story options.
  const std::vector<std::uint8_t> sgv = Bytes(Program() / "MAHJONG.SGV");
  EXPECT_FALSE(sgv.empty());

  const fs::path show = folder.Path() / "show.zsn";
  {
    std::ofstream out(show, std::ios::binary);
    out << "@LLD 0,\"" << "MJ/キャラ選択通常.zbt"_sj << "\"\r\n@LLD 1,\"" << "MJ/麻雀牌.zan"_sj
        << "\"\r\n@ANC 1,0,37,400,540\r\n@LUD \r\n@CWT 100000\r\n";
  }
  ASSERT_EQ(MakeDemo(folder.Path() / "s", show.string()), 0);
  const std::string shown = (folder.Path() / "shown.bmp").string();
  ASSERT_EQ(RunZvn({"--headless", "50", "--screenshot", shown,
                    (folder.Path() / "s/mahjong/MAHJONG.EXE").string()}),
            0);
  const std::vector<std::uint8_t> page = Bytes(shown);
  ASSERT_EQ(page.size(), 54u + 800 * 600 * 3);
  // The red dragon's tile over the page.
  EXPECT_EQ(BmpPixel(page, 60, 130), 0x8040A0u);
  EXPECT_EQ(BmpPixel(page, 402, 542), 0xFAF6EAu);
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
}

// The start scenario in process: the first run sets the options and item
// points, every run the rules and the story options, then the match runs.
// A second run keeps the options the player changed.
TEST_F(MakeDemoTest, TheStartScenarioSetsTheMatchVariablesThenPlays) {
  auto run = [&](const std::function<void(ZGameApp&)>& check) {
    RunDemo(20, [](ZGameApp&) {}, [](ZGameApp&) { return true; }, check);
  };
  auto values = [](ZGameApp& app, const char* name, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<int>(app.Variables()->GetNumberByName(name, i) / zvn::kFixedOne));
    return v;
  };
  std::vector<int> rules;
  for (int i = 0; i < kRuleSlots; ++i) rules.push_back(i == 16 ? 2 : ZMJRule::DefaultValue(i));
  run([&](ZGameApp& app) {
    EXPECT_EQ(app.ScreenWidth(), 800);
    EXPECT_EQ(app.ScreenHeight(), 600);
    EXPECT_EQ(values(app, "#opt", 4), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(values(app, "#ipt", 1), (std::vector<int>{3000}));
    EXPECT_EQ(values(app, "#rul", kRuleSlots), rules);
    EXPECT_EQ(values(app, "#sop", 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(app.SystemMode, 100);
    // The player turns to HARD with no stacking and spends points.
    app.Variables()->SetNumberByName(2 * zvn::kFixedOne, "#opt", 0);
    app.Variables()->SetNumberByName(zvn::kFixedOne, "#opt", 1);
    app.Variables()->SetNumberByName(500 * zvn::kFixedOne, "#ipt", 0);
  });
  run([&](ZGameApp& app) {
    EXPECT_EQ(values(app, "#opt", 4), (std::vector<int>{2, 1, 1, 0}));
    EXPECT_EQ(values(app, "#ipt", 1), (std::vector<int>{500}));
    EXPECT_EQ(values(app, "#sop", 2), (std::vector<int>{2, 1}));
  });
}

// One automatic match of the demo in process, on a virtual clock: every
// picture, page, sound and table it opens exists (a voice may be missing:
// it is silent), and nothing reports an error.
TEST_F(MakeDemoTest, AnAutomaticMatchFindsEveryFileItOpens) {
  zvn::testing::ReportCapture report;
  ZVirtualClock clock;
  SetClock(&clock);
  // Until the scenario has counted the match, or half an hour of play.
  long long matches = 0;
  RunDemo(
      90000,
      [](ZGameApp& app) {
        app.GameHost()->SetRandomSeed(1);
        app.GameHost()->SetAutoPlayHands(0);
      },
      [](ZGameApp& app) { return app.Variables()->GetNumberByName("#mtc", 0) == 0; },
      [&](ZGameApp& app) { matches = app.Variables()->GetNumberByName("#mtc", 0) / zvn::kFixedOne; });
  SetClock(nullptr);
  EXPECT_EQ(matches, 1);
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
  for (const std::string& message : report.logged()) {
    const bool file = message.find("Open") != std::string::npos || message.find("読み込み"_sj) != std::string::npos ||
                      message.find("見つかりません"_sj) != std::string::npos || message.find("Track/") != std::string::npos;
    if (file && message.find("Voice/") == std::string::npos) ADD_FAILURE() << message;
  }
}

// Ten automatic matches of the demo in process, seeded: no step of the
// match logs a failure and the wall and the computer player always find
// the template they choose.
TEST_F(MakeDemoTest, TenAutomaticMatchesLogNoStepFailureNorTemplateChoice) {
  zvn::testing::ScopedRecordingLogger logger;
  ZVirtualClock clock;
  SetClock(&clock);
  long long matches = 0, result = 0;
  RunDemo(
      200000,
      [](ZGameApp& app) {
        app.GameHost()->SetRandomSeed(1);
        app.GameHost()->SetAutoPlayHands(0);
      },
      [](ZGameApp& app) { return app.Variables()->GetNumberByName("#mtc", 0) < 10 * zvn::kFixedOne; },
      [&](ZGameApp& app) {
        matches = app.Variables()->GetNumberByName("#mtc", 0) / zvn::kFixedOne;
        result = app.Variables()->GetNumberByName("#res", 0) / zvn::kFixedOne;
      });
  SetClock(nullptr);
  EXPECT_EQ(matches, 10);
  // An automatic match leaves without a result of its own.
  EXPECT_EQ(result, 9);
  for (const std::string& m : logger.messages) {
    EXPECT_EQ(m.find("MAIN(case"), std::string::npos) << m;
    EXPECT_EQ(m.find("InitTemplete"), std::string::npos) << m;
  }
}

TEST(DemoProgramPath, TheDemoBesideTheExecutableOrNone) {
  zvn::testing::TempFolder folder;
  const std::string exe = (folder.Path() / "zvn").string();
  EXPECT_EQ(DemoProgramPath(exe), "");
  ASSERT_EQ(MakeDemo(folder.Path() / "demo"), 0);
  EXPECT_EQ(DemoProgramPath(exe), (folder.Path() / "demo/mahjong/MAHJONG.EXE").string());
}

}  // namespace
