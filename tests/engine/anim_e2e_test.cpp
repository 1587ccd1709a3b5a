// The program itself, headless: a scenario loads an animation layer file
// and starts two of its animations; the screenshots after two frame counts
// show the cell of that frame and the half-opaque handle blended by its
// multipliers over the background.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/os/clock.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr uint32_t kCells[4] = {0xC01020, 0x20C040, 0x3050E0, 0xF0F0F0};
// Where the scenario puts the two handles.
constexpr int kCycleX = 100, kCycleY = 50;
constexpr int kHalfX = 300, kHalfY = 60;

uint32_t Background(int x, int y) { return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40); }

uint32_t Channel(uint32_t v, int c) { return v >> (8 * c) & 0xFF; }

// Opacity 128: the cell times 128 / 256 plus the screen times 127 / 256,
// each product floored.
uint32_t Half(uint32_t cell, uint32_t under) {
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = (Channel(under, c) * 127 >> 8) + (Channel(cell, c) * 128 >> 8);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  return r;
}

using zvn::testing::BmpPixel;

class AnimEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  // The screenshot after `frames` frames of a fresh run.
  std::vector<uint8_t> Run(int frames) {
    const std::string shot = (folder.Path() / ("shot" + std::to_string(frames) + ".bmp")).string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    SetClock(nullptr);
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }
};

TEST_F(AnimEndToEnd, TheShownCellFollowsTheFrameAndTheHalfHandleBlends) {
  zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(kW, kH, Background));
  zvn::testing::WriteBytes(Program() / "strip.bmp",
                           zvn::EncodeBitmap24(80, 20, [](int x, int y) { return kCells[x / 20]; }));
  Write("anim.zan", {"$CGF=\"strip.bmp\"", "#UNT=0,0,4,1", ":1", "@ADR 0,0,0", "@CWT 40", "@ADR 1,0,0", "@CWT 40",
                     "@ADR 2,0,0", "@CWT 40", "@ADR 3,0,0", "@CWT 40", "@ALP", ":2", "@DBL 128", "@ADR 2,0,0",
                     "@CED"});
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LLD 1,\"anim.zan\"", "@LUD ",
                     "@ANC 1,0,1," + std::to_string(kCycleX) + "," + std::to_string(kCycleY),
                     "@ANC 1,1,2," + std::to_string(kHalfX) + "," + std::to_string(kHalfY), "@CWT 100000"});
  // The scenario runs its first lines in frame 1; LUD holds it for that
  // frame, so ANC starts both animations in frame 2, whose update shows
  // cell 0; every cell then stays two 20 ms frames.
  const int kStart = 2;
  for (int frames : {7, 12}) {
    const std::vector<uint8_t> bmp = Run(frames);
    ASSERT_EQ(bmp.size(), 54u + kW * kH * 3) << frames;
    const uint32_t cell = kCells[(frames - kStart) / 2 % 4];
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        uint32_t want = Background(x, y);
        if (x >= kCycleX && x < kCycleX + 20 && y >= kCycleY && y < kCycleY + 20) want = cell;
        if (x >= kHalfX && x < kHalfX + 20 && y >= kHalfY && y < kHalfY + 20) want = Half(kCells[2], want);
        wrong += BmpPixel(bmp, x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << frames;
    EXPECT_EQ(BmpPixel(bmp, kCycleX, kCycleY), cell) << frames;
  }
}

}  // namespace
