// The program itself, headless: a scenario shows a counter and a number
// shown once, builds a trail and moves its head across frames, and sets a
// progress bar; the screenshot shows the digits at their places, the
// trail's fading copies behind the head and the bar cut at half.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/os/clock.h"
#include "testing/zga_writer.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kDigitW = 8, kDigitH = 12;
constexpr int kDot = 16;
constexpr uint32_t kDotColour = 0xE04020;
constexpr int kBarW = 40, kBarH = 10;
constexpr uint32_t kBarColour = 0x30C0A0;
constexpr int kCounterX = 100, kCounterY = 100;
constexpr int kOnceX = 200, kOnceY = 100;
constexpr int kTrailY = 200;
constexpr int kBarX = 100, kBarY = 300;

uint32_t Background(int x, int y) { return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40); }
uint32_t Digit(int d) { return 0x102030u * static_cast<uint32_t>(d + 1) & 0xFFFFFF; }

using zvn::testing::BmpPixel;

// A handle at opacity a over the screen: each product floored.
uint32_t Blend(uint32_t cell, uint32_t under, int a) {
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t s = cell >> (8 * c) & 0xFF, d = under >> (8 * c) & 0xFF;
    const uint32_t v = (d * static_cast<uint32_t>(255 - a) >> 8) + (s * static_cast<uint32_t>(a) >> 8);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  return r;
}

bool In(int x, int y, int left, int top, int w, int h) { return x >= left && x < left + w && y >= top && y < top + h; }

class CountersEndToEnd : public zvn::testing::GameFolderTest {};

TEST_F(CountersEndToEnd, DigitsTrailCopiesAndTheBarReachTheScreenshot) {
  zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(kW, kH, Background));
  zvn::testing::WriteBytes(Program() / "digits.bmp", zvn::EncodeBitmap24(10 * kDigitW, kDigitH, [](int x, int y) {
                             return Digit(x / kDigitW);
                           }));
  zvn::testing::WriteBytes(Program() / "dot.bmp",
                           zvn::EncodeBitmap24(kDot, kDot, [](int x, int y) { return kDotColour; }));
  zvn::testing::WriteZga(Program() / "base.zga", kBarW, kBarH,
                         std::vector<uint32_t>(kBarW * kBarH, 0xFF000000u | kBarColour));
  zvn::testing::WriteZga(Program() / "mask.zga", kBarW, kBarH, std::vector<uint32_t>(kBarW * kBarH, 0xFF000000u));

  // Digit d plays animation d: its cell, held.
  std::vector<std::string> zct = {"$CGF=\"digits.bmp\"", "#UNT=0,0,10,1", "$NMF=\"X3D0\"",
                                  std::string("#NMD=0,").append(std::to_string(kDigitW)).append(",0,7,0,-1,-1")};
  for (int d = 0; d < 10; ++d) {
    zct.push_back(std::string(":").append(std::to_string(d)));
    zct.push_back(std::string("@ADR ").append(std::to_string(d)).append(",0,0"));
    zct.push_back("@CWT 100000");
  }
  Write("count.zct", zct);
  Write("trail.zmb", {"$CGF=\"dot.bmp\"", "#ALL=0,0", ":1", "@ADR 0,0,0", "@CWT 100000"});
  // The mask slides from -40 (empty) to 0 (full).
  Write("bar.zpb", {"$CGF=\"base.zga\",\"mask.zga\"", "#ALL=0,0,1,1", "#PBD=0,1,100,0,10,1,0,0,-40,0"});
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  // Two copies, 25 percent each, ten frames apart (delay 9); the head
  // moves 25 and 30 frames after the trail was made.
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LLD 1,\"count.zct\"", "@LLD 2,\"trail.zmb\"", "@LLD 3,\"bar.zpb\"",
                     "@LUD ", "@NCC 1,0,0," + std::to_string(kCounterX) + "," + std::to_string(kCounterY),
                     "@NCV 1,0,120", "@NCS 1,0",
                     "@NDS 1,0," + std::to_string(kOnceX) + "," + std::to_string(kOnceY) + ",7",
                     "@PBS 3,0," + std::to_string(kBarX) + "," + std::to_string(kBarY), "@PBV 3,0,55",
                     "@ANB 2,0,1,300," + std::to_string(kTrailY) + ",2,25,9,0", "@CWT 500",
                     "@ANL 2,0,350," + std::to_string(kTrailY), "@CWT 100", "@ANL 2,0,400," + std::to_string(kTrailY),
                     "@CWT 100000"});

  // Made in frame 2, the copies show at 300 from frame 12 and 22; the
  // head goes to 350 in frame 27 and 400 in frame 32, copy 1 following at
  // 37 and 42, copy 2 at 47 and 52. Frame 39 sits in the middle of the
  // stretch with the three apart.
  const std::string shot = (folder.Path() / "shot.bmp").string();
  std::vector<std::string> args{"--headless", "39", "--screenshot", shot, ProgramPath()};
  SetClock(nullptr);
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  const std::vector<uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);

  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint32_t want = Background(x, y);
      const int digits[] = {1, 2, 0};
      for (int i = 0; i < 3; ++i) {
        if (In(x, y, kCounterX + i * kDigitW, kCounterY, kDigitW, kDigitH)) want = Digit(digits[i]);
      }
      if (In(x, y, kOnceX, kOnceY, kDigitW, kDigitH)) want = Digit(7);
      // Order 0: copy 2 lowest, the head on top.
      if (In(x, y, 300, kTrailY, kDot, kDot)) want = Blend(kDotColour, want, 15);
      if (In(x, y, 350, kTrailY, kDot, kDot)) want = Blend(kDotColour, want, 63);
      if (In(x, y, 400, kTrailY, kDot, kDot)) want = kDotColour;
      // k = 5: the left half of the base.
      if (In(x, y, kBarX, kBarY, kBarW / 2, kBarH)) want = kBarColour;
      if (BmpPixel(bmp, x, y) != want && wrong++ < 10) {
        ADD_FAILURE() << x << "," << y << " " << std::hex << BmpPixel(bmp, x, y) << " want " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
