// The program itself, headless, with input from a file: a button page of
// three buttons and a clickable map of two regions; the pointer goes onto
// a button or a region and clicks, the scenario jumps by the choice, and
// the screenshot shows that choice's background under the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
// Normal, focused and pressed pictures of every button.
constexpr uint32_t kStates[3] = {0x2040C0, 0xE0C020, 0x20A040};
constexpr int kButtonX[3] = {100, 200, 300};
constexpr int kButtonY = 100;

uint32_t Background(int n, int x, int y) {
  return static_cast<uint32_t>((x + 40 * n) & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 | (0x30 * n & 0xFF);
}

uint32_t Display(int x, int y) { return static_cast<uint32_t>(0x800000 | (y & 0x7F) << 8 | (x & 0xFF)); }

bool In(int x, int y, int left, int top, int size) { return x >= left && y >= top && x < left + size && y < top + size; }

using zvn::testing::BmpPixel;

class ButtonEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void Backgrounds(int count) {
    for (int n = 0; n < count; ++n) {
      zvn::testing::WriteBytes(Program() / ("bg" + std::to_string(n) + ".bmp"),
                               zvn::EncodeBitmap24(kW, kH, [n](int x, int y) { return Background(n, x, y); }));
    }
  }
  // Four backgrounds, and "menu.zbt": buttons 1 to 3 at kButtonX, their
  // normal, focused and pressed pictures cells of kStates.
  void ButtonGame() {
  Backgrounds(4);
  zvn::testing::WriteBytes(Program() / "states.bmp",
                           zvn::EncodeBitmap24(60, 20, [](int x, int) { return kStates[x / 20]; }));
  Write("menu.zbt", {"$CGF=\"states.bmp\"", "#UNT=0,0,3,1", "#BFC=1,2,3",
                     "#BPS=1,100,100,2,200,100,3,300,100", "#BAB=1,20,20,2,20,20,3,20,20",
                     "#BNP=1,0,0,1,2,2,0,0,1,2,3,0,0,1,2"});
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  }
  template <class Want>
  int Wrong(const std::vector<uint8_t>& bmp, Want want) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += BmpPixel(bmp, x, y) != want(x, y);
    return wrong;
  }
};

TEST_F(ButtonEndToEnd, AClickOnButtonTwoJumpsToItsBackground) {
  ButtonGame();
  Write("main.zsn", {"@LLD 0,\"bg0.bmp\"", "@LLD 1,\"menu.zbt\"", "@LUD ", "@BSW ",
                     "@CJS 0,\":L0\",\":L1\",\":L2\",\":L3\"", ":L0", ":L1", "@LLD 0,\"bg1.bmp\"", "@LUD ",
                     "@CWT 100000", ":L2", "@LLD 0,\"bg2.bmp\"", "@LUD ", "@CWT 100000", ":L3", "@LLD 0,\"bg3.bmp\"",
                     "@LUD ", "@CWT 100000"});
  const std::vector<uint8_t> bmp = RunHeadless(30, {"5 move 205 105", "8 left", "9 bad line"});
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  // Button 2 keeps its focus after the click; the input has ended.
  EXPECT_EQ(Wrong(bmp,
                  [](int x, int y) {
                    for (int b = 0; b < 3; ++b)
                      if (In(x, y, kButtonX[b], kButtonY, 20)) return kStates[b == 1 ? 1 : 0];
                    return Background(2, x, y);
                  }),
            0);
}

TEST_F(ButtonEndToEnd, APageOpenedAsADialogClosesAfterTheClick) {
  ButtonGame();
  Write("main.zsn", {"@LLD 0,\"bg0.bmp\"", "@LUD ", "@LDB 0,0,\"menu.zbt\"",
                     "@CJS 0,\":L0\",\":L1\",\":L2\",\":L3\"", ":L0", ":L1", ":L2", "@LLD 0,\"bg2.bmp\"", "@LUD ",
                     "@CWT 100000", ":L3", "@LLD 0,\"bg3.bmp\"", "@LUD ", "@CWT 100000"});
  // The page opens on the top layer, layer 0; button 3 is chosen (without
  // a choice the jump would fall through to bg2) and the page closes.
  const std::vector<uint8_t> bmp = RunHeadless(40, {"5 move 305 105", "8 left"});
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  EXPECT_EQ(Wrong(bmp, [](int x, int y) { return Background(3, x, y); }), 0);
}

TEST_F(ButtonEndToEnd, AClickOnRegion48JumpsToItsBackground) {
  Backgrounds(3);
  // Region 48 (red) and region 12 (green) on black.
  zvn::testing::WriteBytes(Program() / "map.bmp", zvn::EncodeBitmap24(kW, kH, [](int x, int y) -> uint32_t {
                             if (In(x, y, 100, 100, 100)) return 0xFF0000;
                             if (In(x, y, 300, 100, 100)) return 0x00FF00;
                             return 0;
                           }));
  zvn::testing::WriteBytes(Program() / "disp.bmp", zvn::EncodeBitmap24(kW, kH, Display));
  Write("map.zcm", {"$CMG=\"map.bmp\",\"disp.bmp\""});
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg0.bmp\"", "@LLD 1,\"map.zcm\"", "@LUD ", "@BSW ",
                     "@CJS -47,\":L0\",\":L48\",\":L0\"", ":L0", "@LLD 0,\"bg1.bmp\"", "@LUD ", "@CWT 100000", ":L48",
                     "@LLD 0,\"bg2.bmp\"", "@LUD ", "@CWT 100000"});
  const std::vector<uint8_t> bmp = RunHeadless(30, {"4 move 350 150", "6 move 150 150", "8 left"});
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  // Region 48 keeps its highlight, cut from the display picture.
  EXPECT_EQ(Wrong(bmp, [](int x, int y) { return In(x, y, 100, 100, 100) ? Display(x, y) : Background(2, x, y); }), 0);
}

}  // namespace
