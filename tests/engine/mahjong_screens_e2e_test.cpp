// The program itself, headless, on generated games: the maker logo ends
// without touching the script's result and leaves its last picture; the
// options screen shows the choices of "#opt" and the bars of the volume
// settings; without its button page it ends at once with 1; the test
// bench writes its capture into the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "graphics/jpeg_decoder.h"
#include "mahjong/match/option_screen.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "testing/report_capture.h"
#include "testing/zga_writer.h"

namespace {

// Must agree with "#GWS = 800, 600" in the generated games, since the screenshots are compared
// pixel by pixel at this size.
constexpr int kW = 800;
constexpr int kH = 600;

// The logo's two cells, the character and the marker.
constexpr std::uint32_t kLogoCells[2] = {0x2040C0, 0xC04020};
// The expected last picture holds no pixel of this colour, so a character still on the screen
// counts as wrong.
constexpr std::uint32_t kCharacter = 0x10A010;
// Shown only if the script's result was the same before and after the logo.
constexpr std::uint32_t kMarker = 0x00FF00;
constexpr int kMarkerSize = 16;

// The options screen: background, unchecked and checked buttons, bars.
constexpr std::uint32_t kOptionBack = 0x336699;
constexpr std::uint32_t kOff = 0x404040;
constexpr std::uint32_t kOn = 0xF0E020;
constexpr std::uint32_t kBar = 0xE03030;
constexpr int kBarH = 10;
constexpr int kBarX = 162;
constexpr int kBarY[3] = {134, 164, 194};
// Columns at x 500, 540 and 580 for the values 0 to 2; the 20 pixel buttons leave gaps in which
// the background must show.
int ButtonX(int value) { return 500 + 40 * value; }
int ButtonY(int option) { return 300 + 40 * option; }

using zvn::testing::BmpPixel;

bool In(int x, int y, int left, int top, int w, int h) { return x >= left && y >= top && x < left + w && y < top + h; }

// A handle at opacity a (below 255): the cell times a / 256 plus the
// screen times (255 - a) / 256, each product floored.
std::uint32_t Blend(std::uint32_t cell, std::uint32_t under, int a) {
  // The weights add up to 255, not 256: the byte 0xC0 over white at a = 105 gives 255 * 150 / 256
  // = 149 plus 192 * 105 / 256 = 78, together 227. The whole cell 0xC04020 becomes 0xE3AFA2.
  std::uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t v = ((under >> (8 * c) & 0xFF) * static_cast<std::uint32_t>(255 - a) >> 8) +
                            ((cell >> (8 * c) & 0xFF) * static_cast<std::uint32_t>(a) >> 8);
    r |= std::min<std::uint32_t>(v, 255) << (8 * c);
  }
  return r;
}

class MahjongScreensEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  // Runs the whole program for the given number of frames and returns the bytes of its screenshot.
  // The exit code is checked with EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  std::vector<std::uint8_t> Run(int frames) {
    const std::string shot = (folder.Path() / "shot.bmp").string();
    std::vector<std::string> args{"--headless", std::to_string(frames), "--screenshot", shot, ProgramPath()};
    SetClock(nullptr);
    EXPECT_EQ(zvn::testing::RunZvn(args), 0);
    return zvn::testing::ReadBytes(shot);
  }
  std::string Settings() const { return Read("GAME.INI"); }
  template <class Want>
  int Wrong(const std::vector<std::uint8_t>& bmp, Want want) {
    // Counts every pixel that differs but prints just the first ten: the counter is raised after a
    // mismatch, and a failure is added while it was below 10. A wholly wrong picture would
    // otherwise print 480000 failures.
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (BmpPixel(bmp, x, y) != want(x, y) && wrong++ < 10)
          ADD_FAILURE() << x << "," << y << " " << std::hex << BmpPixel(bmp, x, y) << " want " << want(x, y);
    return wrong;
  }

  // Writes a complete options game; with buttons false just the button page is left out.
  void WriteOptionGame(bool buttons) {
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600",
                            "@CDW #rul[35],#opt[4],#sop[2],#lvg[2],#itm[16],#iuf,#ipt,#res"});
    // The result of @CIP 990 is written as R990 after the screen has ended, so the settings file
    // tells whether it ended and with what. The four #opt values follow in the same way as O0 to
    // O3.
    Write("main.zsn", {"@CSS #opt,2,0,1,0", "@CIP 990", "@CIR #res", "@FWN \"R990\",#res", "@FWN \"O0\",#opt[0]",
                       "@FWN \"O1\",#opt[1]", "@FWN \"O2\",#opt[2]", "@FWN \"O3\",#opt[3]", "@CWT 100000"});
    // The bars expected in the screenshot are computed from these same three volumes.
    Write("GAME.INI", {"System.MusicMaxVolume=-3000", "System.VoiceMaxVolume=-500", "System.SEffectMaxVolume=-10000"});
    std::filesystem::create_directories(Program() / "MJ");
    // BMP bytes under a .jpg name: the flat background keeps its exact colour, which the pixel
    // comparison needs.
    zvn::testing::WriteBytes(Program() / "MJ/オプション背景.jpg"_sj,
                             zvn::EncodeBitmap24(kW, kH, [](int, int) { return kOptionBack; }));
    zvn::testing::WriteBytes(Program() / "MJ/states.bmp",
                             zvn::EncodeBitmap24(40, 20, [](int x, int) { return x < 20 ? kOff : kOn; }));
    std::string bfc = "#BFC=", bmg = "#BMG=", bps = "#BPS=", bab = "#BAB=";
    std::vector<std::string> zbt = {"$CGF=\"states.bmp\"", "#UNT=0,0,2,1"};
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 4; ++i) {
        // The value moves the number by ten and the option by one: option 0 with value 2 is 6 + 20
        // + 0 = 26.
        const std::string b = std::to_string(6 + 10 * v + i);
        bfc += b + ",";
        // The three buttons of one option share the number i + 1.
        bmg += b + "," + std::to_string(i + 1) + ",";
        bps += b + "," + std::to_string(ButtonX(v)) + "," + std::to_string(ButtonY(i)) + ",";
        bab += b + ",20,20,";
        zbt.push_back("#BSP=" + b + ",0,0,0,0,1,1,1");
      }
    zbt.push_back(bfc + "200");
    // Button 200 belongs to no option, so this list ends without it and the trailing comma has to
    // go; the other lists use theirs to join 200.
    zbt.push_back(bmg.substr(0, bmg.size() - 1));
    zbt.push_back(bps + "200,700,500");
    zbt.push_back(bab + "200,20,20");
    zbt.push_back("#BNP=200,0,0,0,0");
    if (buttons) Write("MJ/オプション.zbt"_sj, zbt);
    zvn::testing::WriteZga(Program() / "MJ/base.zga", 200, kBarH, std::vector<std::uint32_t>(200 * kBarH, 0xFF000000u | kBar));
    zvn::testing::WriteZga(Program() / "MJ/mask.zga", 200, kBarH, std::vector<std::uint32_t>(200 * kBarH, 0xFF000000u));
    // Three bars over the same cells; the mask slides from -200 (empty) to 0 (full).
    Write("MJ/オプションVOL.zpb"_sj, {"$CGF=\"base.zga\",\"mask.zga\"", "#ALL=0,0,1,1",
                                   "#PBD=0,1,200,0,200,1,0,0,-200,0,0,1,200,0,200,1,0,0,-200,0,0,1,200,0,200,1,0,0,-200,0"});
  }
};

TEST_F(MahjongScreensEndToEnd, TheLogoLeavesTheResultAndItsLastPicture) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600", "@CDW #a,#b"});
  // #a takes the result before the logo and #b the one after it. If they differ the script jumps
  // to :END, and the marker is never loaded.
  Write("main.zsn", {"@CIR #a", "@CIP 999", "@CIR #b", "@CIF #a!=#b,\":END\"", "@LLD 3,\"mark.bmp\"", "@LUD ", ":END",
                     "@CWT 100000"});
  std::filesystem::create_directories(Program() / "System");
  zvn::testing::WriteBytes(Program() / "System/logo.bmp",
                           zvn::EncodeBitmap24(80, 20, [](int x, int) { return kLogoCells[x / 40]; }));
  zvn::testing::WriteBytes(Program() / "System/chara.bmp",
                           zvn::EncodeBitmap24(30, 30, [](int, int) { return kCharacter; }));
  zvn::testing::WriteBytes(Program() / "mark.bmp",
                           zvn::EncodeBitmap24(kMarkerSize, kMarkerSize, [](int, int) { return kMarker; }));
  Write("System/ころぽ工房ロゴ.zan"_sj, {"$CGF=\"logo.bmp\"", "#UNT=0,0,2,1"});
  Write("System/ころぽ工房キャラ.zmb"_sj, {"$CGF=\"chara.bmp\"", "#ALL=0,0"});
  // The slide (46 frames), the hold (26), the fade (31) and the 2000 ms
  // (101) end well before frame 300.
  const std::vector<std::uint8_t> bmp = Run(300);
  // 54 header bytes and 800 * 600 * 3 = 1440000 pixel bytes; a row of 2400 bytes needs no padding.
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  EXPECT_EQ(Wrong(bmp,
                  [](int x, int y) -> std::uint32_t {
                    if (In(x, y, 0, 0, kMarkerSize, kMarkerSize)) return kMarker;
                    if (In(x, y, 335, 45, 40, 20)) return Blend(kLogoCells[1], 0xFFFFFF, 105);
                    if (In(x, y, 94, 140, 40, 20)) return kLogoCells[0];
                    return 0xFFFFFF;
                  }),
            0);
}

TEST_F(MahjongScreensEndToEnd, TheOptionsScreenShowsTheOptionsAndTheVolumes) {
  WriteOptionGame(true);
  const std::vector<std::uint8_t> bmp = Run(60);
  ASSERT_EQ(bmp.size(), 54u + kW * kH * 3);
  // Still running at the frame bound: no result yet.
  EXPECT_EQ(Settings().find("R990"), std::string::npos) << Settings();
  // "#opt" {2, 0, 1, 0}: buttons 26, 7, 18 and 9.
  const int value[4] = {2, 0, 1, 0};
  const int bar[3] = {ZMJOptionScreen::VolumeToBar(-3000), ZMJOptionScreen::VolumeToBar(-500),
                      ZMJOptionScreen::VolumeToBar(-10000)};
  // Even the lowest volume leaves a bar two pixels wide, so the third bar is still looked for in
  // the picture.
  EXPECT_EQ(bar[2], 2);
  EXPECT_EQ(Wrong(bmp,
                  [&](int x, int y) -> std::uint32_t {
                    for (int i = 0; i < 4; ++i)
                      for (int v = 0; v < 3; ++v)
                        if (In(x, y, ButtonX(v), ButtonY(i), 20, 20)) return v == value[i] ? kOn : kOff;
                    if (In(x, y, 700, 500, 20, 20)) return kOff;
                    for (int b = 0; b < 3; ++b)
                      if (In(x, y, kBarX, kBarY[b], bar[b], kBarH)) return kBar;
                    return kOptionBack;
                  }),
            0);
}

TEST_F(MahjongScreensEndToEnd, WithoutTheButtonPageTheOptionsEndAtOnceWithOne) {
  WriteOptionGame(false);
  zvn::testing::ReportCapture report;
  Run(60);
  EXPECT_NE(Settings().find("Game.R990=1"), std::string::npos) << Settings();
  // #opt must still be 2, 0, 1, 0, as the script set it.
  for (int i = 0; i < 4; ++i) {
    const std::string want = "Game.O" + std::to_string(i) + "=" + std::to_string(i == 0 ? 2 : i == 2 ? 1 : 0);
    EXPECT_NE(Settings().find(want), std::string::npos) << want << "\n" << Settings();
  }
  const auto missing = std::count_if(report.lines.begin(), report.lines.end(), [](const std::string& l) {
    return l.find("が見つかりません."_sj) != std::string::npos;
  });
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(report.Contains(std::string("MJ/オプション.zbt"_sj) + "が見つかりません."_sj));
}

// The test bench on a game without its files: the missing files are
// reported and the bench runs; a click on the capture button writes the
// rules screen as a JPEG into the data folder (here the program's).
TEST_F(MahjongScreensEndToEnd, TheBenchCapturesIntoTheDataFolder) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600",
                          "@CDW #rul[35],#opt[4],#sop[2],#lvg[2],#itm[16],#iuf,#ipt,#res"});
  Write("main.zsn", {"@CIP 800", "@CWT 100000"});
  const std::string events = (folder.Path() / "input.txt").string();
  {
    // The block closes the stream, so the events are on disk before the program reads them.
    std::ofstream out(events);
    // The pointer moves in frame 20 and clicks in frame 21, which leaves the frames up to 80 for
    // the capture to be written.
    out << "20 move 770 470\n21 left\n";
  }
  zvn::testing::ReportCapture report;
  const std::string shot = (folder.Path() / "shot.bmp").string();
  std::vector<std::string> args{"--headless", "80", "--input", events, "--screenshot", shot, ProgramPath()};
  SetClock(nullptr);
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  EXPECT_TRUE(report.Contains("MJ/麻雀デバグ.zan"_sj + std::string("が見つかりません."_sj)));
  std::vector<std::filesystem::path> captures;
  for (const auto& entry : std::filesystem::directory_iterator(Program()))
    if (entry.path().filename().string().rfind("CAP", 0) == 0) captures.push_back(entry.path());
  // Stops here when there is no capture, since captures[0] is read next.
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_EQ(captures[0].extension(), ".jpg");
  const std::vector<std::uint8_t> jpeg = zvn::testing::ReadBytes(captures[0]);
  zvn::PixelImage image;
  ASSERT_TRUE(zvn::DecodeJpeg(jpeg.data(), jpeg.size(), &image));
  EXPECT_EQ(image.width, 800);
  // The capture is taller than the 600 line screen, so it is more than a copy of the visible
  // picture.
  EXPECT_EQ(image.height, 850);
}

}  // namespace

