// An 800 x 600 game runs a rule-image transition from its game definition,
// a tile flip and a slide; the program, headless, writes frames inside each
// of them, and each equals the picture worked out from the mode's rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/plane_geometry.h"
#include "graphics/screen.h"
#include "layers/layer_base.h"
#include "platform/os/clock.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

uint32_t First(int x, int y) { return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40); }
// No pixel matches First at the same place: equal red needs x & 0xFF to be 0x20, while equal green
// needs it to be 0. A pixel taken from the wrong picture is therefore noticed.
uint32_t Second(int x, int y) { return static_cast<uint32_t>(0x20 << 16 | ((x + y) & 0xFF) << 8 | (y & 0xFF)); }
// Integer division rounds down: x = 0 gives 0, x = 400 gives 127 and x = 799 gives 255.
int Grey(int x) { return x * 255 / (kW - 1); }

void Fill(CDIBPlane& plane, uint32_t (*f)(int, int)) {
  plane.Create(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) plane.Impl().GetRow(y)[x] = f(x, y);
  }
}

struct Frame {
  int state;
  int mode;
  int progress;
};

// Probe and Shot play the same script. Probe records where each transition stands, FrameOf picks a
// frame from that record, and Shot runs the program again up to it, so both runs must advance
// alike.
class TransitionsEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void WriteGame() {
    zvn::testing::WriteBytes(Program() / "bg1.bmp", zvn::EncodeBitmap24(kW, kH, First));
    zvn::testing::WriteBytes(Program() / "bg2.bmp", zvn::EncodeBitmap24(kW, kH, Second));
    zvn::testing::WriteBytes(Program() / "rule.bmp", zvn::EncodeBitmap24(kW, kH, [](int x, int) {
                               return static_cast<uint32_t>(Grey(x)) * 0x010101u;
                             }));
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600", "$GUR = \"rule.bmp\"", "#GUD = 200, 0, 0"});
    // The pictures alternate: mode 200 goes from bg1 to bg2, 108 back to bg1, and 102 to bg2
    // again. The expected pictures in the test depend on this order.
    Write("main.zsn", {"@LLD 0,\"bg1.bmp\"", "@LUD ", "@LLD 0,\"bg2.bmp\"", "@LUT 200,48", "@LUD ",
                       "@LLD 0,\"bg1.bmp\"", "@LUT 108,96", "@LUD ", "@LLD 0,\"bg2.bmp\"", "@LUT 102,120", "@LUD ",
                       "@CWT 100000"});
  }

  // The layer manager's state after each frame, from a run in this process.
  std::vector<Frame> Probe(int frames) {
    ZVirtualClock clock;
    SetClock(&clock);
    std::vector<Frame> out;
    RunGameInProcess(
        frames,
        [&out](ZGameApp& app) {
          auto* layers = static_cast<ZLayerBase*>(app.Layers());
          out.push_back({layers->GetState(), layers->GetCurrentMode(), layers->GetProgress()});
          return true;
        },
        [](ZGameApp&) {});
    // The clock is a local object, so it must be uninstalled before the function returns.
    SetClock(nullptr);
    return out;
  }

  // The program's own picture after frames frames.
  std::vector<uint8_t> Shot(int frames) {
    const std::string shot = (folder.Path() / ("shot" + std::to_string(frames) + ".bmp")).string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }

  // The first frame of a mode's transition whose progress is at least from.
  static int FrameOf(const std::vector<Frame>& frames, int mode, int from) {
    for (size_t i = 0; i < frames.size(); ++i) {
      // Progress can step over a given value between frames, so the first frame at or past it is
      // taken and the caller reads the real progress back.
      if (frames[i].state == ZLayerBase::kStateTransition && frames[i].mode == mode && frames[i].progress >= from) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  static int Differences(const std::vector<uint8_t>& bmp, const CDIBPlane& want) {
    // A 24-bit row takes 2400 bytes and needs no padding, so the file holds 54 + 1440000 bytes.
    // Any other size gives -1, which cannot pass for zero differences.
    if (bmp.size() != 54 + static_cast<size_t>(kW) * kH * 3) return -1;
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (zvn::testing::BmpPixel(bmp, x, y) != (want.GetPixel(x, y) & 0xFFFFFF)) ++wrong;
      }
    }
    return wrong;
  }
};

TEST_F(TransitionsEndToEnd, FramesInsideEachTransitionMatchTheirRules) {
  WriteGame();
  const std::vector<Frame> frames = Probe(40);
  const int rule = FrameOf(frames, 200, 100);
  const int tiles = FrameOf(frames, 108, 300);
  const int slide = FrameOf(frames, 102, 200);
  ASSERT_GE(rule, 0);
  // The strict order also rejects a -1 from FrameOf.
  ASSERT_GT(tiles, rule);
  ASSERT_GT(slide, tiles);
  CDIBPlane first, second;
  Fill(first, First);
  Fill(second, Second);

  {
    // The new picture where the grey value is below the progress.
    const int p = frames[static_cast<size_t>(rule)].progress;
    SCOPED_TRACE(::testing::Message() << "rule at " << p);
    CDIBPlane want;
    want.Create(kW, kH);
    for (int y = 0; y < kH; ++y) {
      // At p = 100, columns 0 to 313 show the second picture, since Grey(313) is 99 and Grey(314)
      // is 100.
      for (int x = 0; x < kW; ++x) want.Impl().GetRow(y)[x] = Grey(x) < p ? Second(x, y) : First(x, y);
    }
    // The index counts from 0 and the program takes a number of frames, hence the + 1.
    EXPECT_EQ(Differences(Shot(rule + 1), want), 0);
  }
  {
    // 7 rows and 10 columns of 80-pixel tiles sweeping from the top left,
    // from the second picture to the first.
    const int p = frames[static_cast<size_t>(tiles)].progress;
    SCOPED_TRACE(::testing::Message() << "tiles at " << p);
    CDIBPlane want;
    want.CreateFilled(kW, kH, 0);
    const int rows = kH / 80, columns = kW / 80;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // Multiplying before dividing spreads the remainder of 600 / 7, so tiles are 85 or 86
        // pixels high and leave no gap.
        const RECT t{c * kW / columns, r * kH / rows, (c + 1) * kW / columns, (r + 1) * kH / rows};
        // Each diagonal starts 16 steps after the one before. At p = 300 the top left tile is at
        // 300, past its half turn, while the bottom right one is at 300 - 240 = 60.
        const int e = p - ((c + r) * 256) / (columns + rows - 1);
        if (e <= 0 || e >= 512) {
          want.BltFast(e <= 0 ? &second : &first, t.left, t.top, &t, nullptr, nullptr);
          continue;
        }
        // At the half turn the tile is edge-on, and the zero fill stays visible.
        if (e == 256) continue;
        const int k = e < 256 ? e : 512 - e, w = t.right - t.left, h = t.bottom - t.top;
        // Two opposite corners move inwards by u while the other two stay. For an 80 x 85 tile, u
        // is 20 at k = 128 and would reach 41 at 256, where the moving corners meet the fixed
        // diagonal.
        const int u = (k * h * w / (h + w)) / 256;
        const POINT quad[4] = {{t.left + u, t.top + u}, {t.right - 1, t.top}, {t.left, t.bottom - 1},
                               {t.right - 1 - u, t.bottom - 1 - u}};
        zvn::BltQuadFromRect(want.Impl(), (e < 256 ? second : first).Impl(), &t, quad, nullptr);
      }
    }
    EXPECT_EQ(Differences(Shot(tiles + 1), want), 0);
  }
  {
    // Both pictures moved left by the progress.
    const int p = frames[static_cast<size_t>(slide)].progress;
    SCOPED_TRACE(::testing::Message() << "slide at " << p);
    CDIBPlane want;
    want.Create(kW, kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // At p = 200, column 599 shows column 799 of the first picture and column 600 starts the
        // second at its column 0.
        want.Impl().GetRow(y)[x] = x < kW - p ? First(x + p, y) : Second(x - (kW - p), y);
      }
    }
    EXPECT_EQ(Differences(Shot(slide + 1), want), 0);
  }
}

}  // namespace
