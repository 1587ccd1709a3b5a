// Fonts in the running program: the game's graphic-font list loads in order
// past a missing file, records measure through the engine's renderer, and
// a user setting naming an uninstalled face falls back once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_services.h"
#include "engine/game_app.h"
#include "engine/headless_display.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/dib_plane.h"
#include "graphics/screen.h"
#include "platform/sj.h"
#include "testing/report_capture.h"
#include "text/text_draw_info.h"

namespace {

// Both tests start from WriteFonts, which must run before the game loads. One goes through RunZvn;
// the other drives ZGameApp itself, so that it can measure records between Start and Shutdown.
class TextEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  // Two kind-1 fonts whose one glyph "あ" is a cell of w x h.
  void WriteFonts() {
    for (auto [name, w, h] : {std::tuple{"a", 10, 12}, {"b", 20, 22}}) {
      CDIBPlane picture;
      picture.CreateFilled(w, h, 0x00FF8040);
      picture.SaveBitmap((Program() / (std::string(name) + ".bmp")).string(), nullptr);
      Write(std::string(name) + ".zft", {"$CGF=\"" + std::string(name) + ".bmp\"", "#ALL=0,0", "#FTT=1",
                                         "$FTL=\"" + std::string("あ"_sj) + "\"", "#FTG=0"});
    }
    // none.zft is never written and b.zft stands after it, so font b can be measured only if
    // loading goes on past the missing entry.
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "$GFT = \"a.zft\", \"none.zft\", \"b.zft\""});
    Write("main.zsn", {"@CWT 100000"});
  }
  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(TextEndToEnd, HeadlessRunWithAMissingFontExitsCleanly) {
  WriteFonts();
  zvn::testing::ReportCapture capture;
  std::vector<std::string> args{"--headless", "5", ProgramPath()};
  EXPECT_EQ(zvn::testing::RunZvn(args), 0);
  EXPECT_EQ(Count(capture.All(), "none.zft"), 1);
}

TEST_F(TextEndToEnd, GraphicFontsNumberFromTwoAndTheUsersFaceFallsBackOnce) {
  WriteFonts();
  Write("GAME.INI", {"System.TextFont=Nowhere Sans", "System.TextFontIsDefault=0"});
  zvn::testing::ReportCapture capture;
  ZEngineServiceFactory factory(false);
  ZGameApp app(factory, probe, launcher);
  app.LoadConfiguration(ProgramPath());
  // If the setting were not read, the fallback checks below would prove nothing, so the test stops
  // here.
  ASSERT_EQ(app.Config().m_TextFont, "Nowhere Sans");
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, 640, 480, 0);
  app.Start(&screen);
  auto extent = [](int font) {
    ZTextDrawInfo r;
    r.m_Text = "あ"_sj;
    r.m_Font = font;
    r.m_Size = 28;
    int w = 0, h = 0;
    r.Measure(&w, &h);
    return std::make_pair(w, h);
  };
  // The size of 28 does not scale a picture font: its cell gives the extent. The missing entry
  // takes no number, so a is 2 and b is 3.
  EXPECT_EQ(extent(2), std::make_pair(10, 12));
  EXPECT_EQ(extent(3), std::make_pair(20, 22));
  EXPECT_EQ(extent(4), std::make_pair(28, 28)) << "no font 4: the user's face";
  // The letters run from a to z and start again, so i = 27 gives b. However many records are
  // drawn, the missing face may be reported only once.
  for (int i = 0; i < 100; ++i) {
    ZTextDrawInfo r;
    r.m_Text = std::string(1, static_cast<char>('a' + i % 26));
    r.m_Size = 24;
    int w = 0, h = 0;
    r.Measure(&w, &h);
    ASSERT_EQ(std::make_pair(w, h), std::make_pair(12, 24));
    CDIBPlane plane;
    plane.CreateFilled(w, h, 0);
    r.Draw(plane);
  }
  EXPECT_EQ(Count(capture.All(), "Nowhere Sans"), 1);
  app.Shutdown();
  // Starting from -1 shows that Measure itself writes the zeros.
  int w = -1, h = -1;
  ZTextDrawInfo after;
  after.m_Text = "a";
  after.Measure(&w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(0, 0)) << "the renderer is gone with the engine";
}

}  // namespace
