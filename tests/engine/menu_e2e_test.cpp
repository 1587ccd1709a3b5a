// The program itself, headless, with a game menu: the screen-mode commands
// of a scenario keep the picture across the switches and the settings keep
// the last mode; a malformed menu file is reported and the game goes on.
#include <gtest/gtest.h>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "testing/report_capture.h"

namespace {

using zvn::testing::GameFolderTest;

// Red, green and blue each depend on the position in their own way: at (100, 50) red is 300 & 0xFF
// = 0x2C, green 0x32 and blue 100 ^ 50 = 0x56, so the pixel is 0x2C3256. A shifted or scaled
// picture therefore fails the byte comparison.
std::uint32_t Background(int x, int y) {
  return static_cast<std::uint32_t>((x * 3 & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

class MenuEndToEnd : public GameFolderTest {
 protected:
  int Run(const std::string& shot) {
    std::vector<std::string> args{"--headless", "300", "--screenshot", shot, ProgramPath()};
    SetClock(nullptr);
    return zvn::testing::RunZvn(args);
  }
};

TEST_F(MenuEndToEnd, ScreenModeCommandsKeepThePictureAndTheLastMode) {
  const std::vector<std::uint8_t> bg = zvn::EncodeBitmap24(640, 480, Background);
  zvn::testing::WriteBytes(Program() / "bg.bmp", bg);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  // Numbers pair with captions by position, so the bar caption has 0 and ".a" to ".d" carry 21,
  // 22, 23 and 33.
  Write("GAME/Game.ZMN", {std::string("$MNS = \"") + "画面表示(&V)"_sj + "\", \".a\", \".b\", \".c\", \".d\"", "#MNF = 0, 21, 22, 23, 33"});
  // 23 twice asks for full screen once; 21 then toggles back to a window.
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100", "@MNF 23", "@CWT 100", "@MNF 23", "@CWT 100",
                     "@MNF 21", "@CWT 100000"});
  const std::string shot = (folder.Path() / "shot.bmp").string();
  ASSERT_EQ(Run(shot), 0);
  // The whole file is compared, so one changed pixel or another picture size fails the test.
  EXPECT_EQ(zvn::testing::ReadBytes(shot), bg);
  const std::string ini = folder.ReadAll("prog/GAME.INI");
  // The line end is part of the search, so the value has to be exactly 0.
  EXPECT_NE(ini.find("System.ScreenMode=0\r\n"), std::string::npos) << ini;
}

TEST_F(MenuEndToEnd, FullScreenRequestKeepsThePicture) {
  const std::vector<std::uint8_t> bg = zvn::EncodeBitmap24(640, 480, Background);
  zvn::testing::WriteBytes(Program() / "bg.bmp", bg);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  // No menu file is written here, so command 23 has to work without one.
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100", "@MNF 23", "@CWT 100000"});
  const std::string shot = (folder.Path() / "shot.bmp").string();
  ASSERT_EQ(Run(shot), 0);
  EXPECT_EQ(zvn::testing::ReadBytes(shot), bg);
  EXPECT_NE(folder.ReadAll("prog/GAME.INI").find("System.ScreenMode=1\r\n"), std::string::npos);
}

TEST_F(MenuEndToEnd, MalformedMenuFileIsReportedAndTheGameGoesOn) {
  const std::vector<std::uint8_t> bg = zvn::EncodeBitmap24(640, 480, Background);
  zvn::testing::WriteBytes(Program() / "bg.bmp", bg);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  // Each line is broken in its own way: no equals sign, an overlong label, a number that is none,
  // and a string without its end.
  Write("GAME/Game.ZMN", {"$MNS \"A\", \"B\"", ":toolonglabel", "#MNF = x, 1,", "$MNS = \"unterminated"});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 100000"});
  const std::string shot = (folder.Path() / "shot.bmp").string();
  // Has to exist before the run, since the reports come up while the program reads the menu file.
  zvn::testing::ReportCapture reports;
  ASSERT_EQ(Run(shot), 0);
  EXPECT_EQ(zvn::testing::ReadBytes(shot), bg);
  EXPECT_TRUE(reports.Has("等号 = のない定義行があります."_sj));
  EXPECT_TRUE(reports.Has("長すぎるラベル"_sj));
}

}  // namespace
