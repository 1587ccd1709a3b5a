// The demo game playing one automatic match without a hand limit (mode
// 120 with `--autoplay 0`) to its end through the program. The start
// scenario reads the match's result and, only when it is 9, shows a
// marker on a layer above the match's. A seeded run in process finds the
// frame at which the marker is up; the headless program run with the same
// seed to that frame must show the result popup's caption (the demo's
// cell, pixel for pixel where nothing above covers it) and the marker.
// The same program stopped while the popup is only just up shows the
// caption without the marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "engine/game_app.h"
#include "engine/game_paths.h"
#include "engine/program_main.h"
#include "graphics/bitmap_writer.h"
#include "layers/cell_control.h"
#include "layers/files/zan_file.h"
#include "layers/layer.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "testing/match_rig.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"

namespace {

namespace fs = std::filesystem;

// The demo's transparent colour.
constexpr std::uint32_t kKey = 0xFF00FF;
// The result popup: layer 15, its caption on handles 56 to 65 (one more
// each frame of the fade-in, all at one place), the won or lost caption.
constexpr int kPopupLayer = 15, kCaptionHandle = 65, kCaptionX = 100, kCaptionY = 200;
constexpr int kWonCaption = 62, kLostCaption = 63;
// The scenario's marker: a plain picture at the screen's corner on a
// layer above every layer of the match.
constexpr int kMarkerLayer = 20, kMarkerSize = 40;
constexpr std::uint32_t kMarker = 0x12AB34;
constexpr int kMaxFrames = 60000;

using zvn::testing::BmpPixel;

// What the seeded run in process saw.
struct SeededRun {
  int popupFrame = 0;   // the first frame with the whole caption up
  int markerFrame = 0;  // the first frame with the marker drawn
  bool won = false;     // the match ended with the computer out of points
  int result = -1;      // the match's result as the scenario got it
  // Per frame above: the screen pixels that a handle drawn over the
  // caption covers.
  std::vector<char> coveredAtPopup, coveredAtMarker;
};

// The pixels that handles over the caption draw on: every handle of a
// layer above the popup's, and the popup layer's handles besides its
// backdrop (55) and the caption's copies.
std::vector<char> CoveredPixels(const ZLayerBase& layers) {
  std::vector<char> covered(800 * 600, 0);
  for (int i = kPopupLayer; i < ZLayerBaseInterface::kLayerCount; ++i) {
    const ZLayer* layer = layers.FindLayer(i);
    if (!layer || !layer->IsPageVisible()) continue;
    const ZCellControl& cells = *layer->GetPageCells();
    if (!cells.IsVisible()) continue;
    int cx = 0, cy = 0;
    cells.GetPos(&cx, &cy);
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      if (i == kPopupLayer && h >= 55 && h <= kCaptionHandle) continue;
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

bool Shows(const ZLayerBase& layers, int layerIndex, int handle) {
  const ZLayer* layer = layers.FindLayer(layerIndex);
  if (!layer || !layer->IsPageVisible() || !layer->GetPageCells()->IsVisible()) return false;
  const ZCellControl& cells = *layer->GetPageCells();
  const ZDrawInfo* info = cells.DrawGetInfo(handle);
  return cells.DrawGetCell(handle) && info && info->m_Visible;
}

class MatchEndEndToEnd : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  MatchEndEndToEnd() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

  // A fresh copy of the demo whose start scenario sets the options as the
  // demo's first run does, runs the automatic match and shows the marker
  // for the result 9 only.
  fs::path MakeGame(const std::string& name) {
    const fs::path start = folder.Path() / "start.zsn";
    std::ofstream(start, std::ios::binary)
        << "@CSS #opt,1,0,1,0\r\n@CIP 120\r\n@CIR #res\r\n@CIF #res!=9,\":END\"\r\n@LLD " << kMarkerLayer
        << ",\"mark.bmp\"\r\n@LUD \r\n:END\r\n@CWT 100000\r\n";
    const fs::path out = folder.Path() / name;
    EXPECT_EQ(zvn::testing::MakeDemo(out, start), 0);
    const fs::path game = out / "mahjong";
    zvn::testing::WriteBytes(game / "mark.bmp",
                             zvn::EncodeBitmap24(kMarkerSize, kMarkerSize, [](int, int) { return kMarker; }));
    return game;
  }

  // The program's headless run in process, seeded, with automatic play
  // and no hand limit, up to the first frame that shows the marker.
  static SeededRun RunInProcess(const fs::path& game, std::uint32_t seed) {
    SeededRun run;
    zvn::testing::ResetMatchRecords();
    ZVirtualClock clock;
    SetClock(&clock);
    ZFileSystemProbe probe;
    ZSystemLauncher launcher;
    zvn::testing::RunProgramInProcess((game / "MAHJONG.EXE").string(), probe, launcher, [&](ZGameApp& app) {
      auto* host = dynamic_cast<ZMJGameHost*>(app.GameHost());
      const auto& layers = *dynamic_cast<ZLayerBase*>(app.Layers());
      host->SetRandomSeed(seed);
      host->SetAutoPlayHands(0);
      for (int frame = 1; frame <= kMaxFrames; ++frame) {
        RunFrameLoop(
            app,
            [] {
              RunIdleTasks();
              return true;
            },
            [] {}, 1);
        if (host->GetStep() == 620) run.won = true;
        if (app.SystemMode == 0 && run.result < 0 && run.popupFrame > 0) run.result = app.InnerResult;
        if (run.popupFrame == 0 && app.SystemMode != 0 && (host->GetStep() == 621 || host->GetStep() == 641) &&
            Shows(layers, kPopupLayer, kCaptionHandle)) {
          run.popupFrame = frame;
          run.coveredAtPopup = CoveredPixels(layers);
        }
        if (Shows(layers, kMarkerLayer, 0) && layers.GetState() == ZLayerBaseInterface::kStateIdle) {
          // The popup is still up under the marker.
          if (Shows(layers, kPopupLayer, kCaptionHandle)) {
            run.markerFrame = frame;
            run.coveredAtMarker = CoveredPixels(layers);
          }
          break;
        }
      }
    });
    SetClock(nullptr);
    return run;
  }

  // The program run headless with the seed and `--autoplay 0` for frames
  // frames: its screenshot.
  std::vector<std::uint8_t> Screenshot(const fs::path& game, std::uint32_t seed, int frames) {
    // The program starts from fresh records, as in a process of its own.
    zvn::testing::ResetMatchRecords();
    const std::string shot = (folder.Path() / "end.bmp").string();
    EXPECT_EQ(zvn::testing::RunZvn({"--headless", std::to_string(frames), "--screenshot", shot, "--seed",
                                    std::to_string(seed), "--autoplay", "0", (game / "MAHJONG.EXE").string()}),
              0);
    return zvn::testing::ReadBytes(shot);
  }

  zvn::testing::TempFolder folder;
};

// The caption's pixels compared with the cell's: wrong and compared ones.
struct Comparison {
  int wrong = 0, checked = 0;
};

Comparison CompareCaption(const std::vector<std::uint8_t>& bmp, const ZCellControl& cells, int image,
                          const std::vector<char>& covered) {
  Comparison c;
  int w = 0, h = 0;
  cells.CellGetSize(image, &w, &h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int x = kCaptionX + i, y = kCaptionY + j;
      const std::uint32_t pixel = cells.CellGetPixel(image, i, j) & 0xFFFFFF;
      if (x < 0 || x >= 800 || y < 0 || y >= 600 || pixel == kKey || covered[y * 800 + x]) continue;
      c.wrong += BmpPixel(bmp, x, y) != pixel ? 1 : 0;
      ++c.checked;
    }
  return c;
}

bool ShowsMarker(const std::vector<std::uint8_t>& bmp) {
  for (int y = 0; y < kMarkerSize; ++y)
    for (int x = 0; x < kMarkerSize; ++x)
      if (BmpPixel(bmp, x, y) != kMarker) return false;
  return true;
}

TEST_P(MatchEndEndToEnd, TheLastFrameShowsThePopupCaptionAndTheMarkerOfResult9) {
  const std::uint32_t seed = GetParam();
  const SeededRun run = RunInProcess(MakeGame("a"), seed);
  ASSERT_GT(run.popupFrame, 0) << "the match did not end within " << kMaxFrames << " frames";
  ASSERT_GT(run.markerFrame, 0) << "the popup was gone when the marker came up";
  EXPECT_EQ(run.result, 9);
  // The popup holds 4500 ms before the match returns.
  EXPECT_GT(run.markerFrame - run.popupFrame, 200);

  zvn::testing::ReportCapture report;
  const fs::path game = MakeGame("b");
  const std::vector<std::uint8_t> atMarker = Screenshot(game, seed, run.markerFrame);
  const std::vector<std::uint8_t> atPopup = Screenshot(game, seed, run.popupFrame);
  ASSERT_EQ(atMarker.size(), 54u + 800 * 600 * 3);
  ASSERT_EQ(atPopup.size(), atMarker.size());
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;

  // The popup's cells, read apart from the program.
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(game.string() + "/");
  ZCellControl cells;
  ZZanFile file;
  file.SetCellControl(&cells);
  file.Load("MJ/麻雀効果鳴き.zan"_sj);
  SetBaseFolder(oldBase);
  const int caption = run.won ? kWonCaption : kLostCaption;
  int w = 0, h = 0;
  cells.CellGetSize(caption, &w, &h);
  ASSERT_GT(w * h, 0);

  const Comparison last = CompareCaption(atMarker, cells, caption, run.coveredAtMarker);
  EXPECT_EQ(last.wrong, 0);
  EXPECT_GT(last.checked, 2000);
  EXPECT_TRUE(ShowsMarker(atMarker));
  // The other outcome's caption is not what the screen shows.
  EXPECT_GT(CompareCaption(atMarker, cells, run.won ? kLostCaption : kWonCaption, run.coveredAtMarker).wrong, 500);

  // Stopped when the popup has just come up: the caption, no marker.
  const Comparison early = CompareCaption(atPopup, cells, caption, run.coveredAtPopup);
  EXPECT_EQ(early.wrong, 0);
  EXPECT_GT(early.checked, 2000);
  EXPECT_FALSE(ShowsMarker(atPopup));
}

// Short matches under automatic play: the user at exactly 0 points after
// one hand (lost), and the computer out after two (won).
INSTANTIATE_TEST_SUITE_P(Seeds, MatchEndEndToEnd, ::testing::Values(11u, 8u));

}  // namespace
