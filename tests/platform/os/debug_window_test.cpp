/*
 * Checks where the debug list window is placed, when reports open it, and which lines it keeps.
 * PlaceDebugWindow is called directly with plain numbers, while the fixture's tests send reports
 * through the installed reporter and read the result back from GetDebugWindow and the fake
 * backend. The open window, the report switches and the full-screen flag are shared global state,
 * so the fixture sets them up before a test and puts them back afterwards.
 */
#include "platform/os/debug_window.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "fake_window_backend.h"
#include "platform/os/application.h"
#include "platform/os/window.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

struct PlaceCase {
  const char* what;
  int top, bottom;
  ZDebugWindowPlace want;
};

// The expected numbers come from a 27-pixel caption. With the main window at 120 to 600, 768 - 600
// - 27 leaves a height of 141 below it. At 280 to 760 only 8 pixels remain below, so the window
// goes above, at 280 - 240 - 27 = 13. INT_MAX means that no position was chosen.
TEST(DebugWindowPlaceTest, AboveOrBelowTheMainWindowWithRoomForTheCaption) {
  // Main client 640x480 at x = 100; work height 768.
  const PlaceCase cases[] = {
      {"room below", 0, 480, {100, 480, 638, 240}},
      {"near the bottom: above", 280, 760, {100, 13, 638, 240}},
      {"little room below", 120, 600, {100, 600, 638, 141}},
      {"little room above", 110, 668, {100, 0, 638, 83}},
      {"no room either side", 90, 718, {INT_MAX, INT_MAX, 426, 240}},
      {"below minus the caption is exactly 100", 127, 641, {INT_MAX, INT_MAX, 426, 240}},
  };
  for (const PlaceCase& c : cases) {
    ZDebugWindowPlace p = PlaceDebugWindow(true, 640, 480, 100, c.top, c.bottom, 768);
    EXPECT_EQ(p.x, c.want.x) << c.what;
    EXPECT_EQ(p.y, c.want.y) << c.what;
    EXPECT_EQ(p.width, c.want.width) << c.what;
    EXPECT_EQ(p.height, c.want.height) << c.what;
  }
  ZDebugWindowPlace alone = PlaceDebugWindow(false, 0, 0, 0, 0, 0, 768);
  EXPECT_EQ(alone.width, 480);
  EXPECT_EQ(alone.height, 240);
  EXPECT_EQ(alone.x, INT_MAX);
}

// m_Backend is a member, so it registers before SetUp and is destroyed after TearDown, which lets
// DeleteDebugWindow run while the backend still exists.
class DebugWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDebugWindowReporter();
    SetReportShowWarning(false);
    SetReportStderr(false);
  }
  void TearDown() override {
    DeleteDebugWindow();
    SetReportSink(nullptr);
    SetReportStderr(true);
    SetReportShowWarning(false);
    SetFullScreenFlag(false);
  }
  // Gives an empty list when no window is open, so a test can compare lines without checking for
  // null first.
  std::vector<std::string> Lines() const {
    return GetDebugWindow() ? GetDebugWindow()->GetLines() : std::vector<std::string>{};
  }
  FakeWindowBackend m_Backend;
};

TEST_F(DebugWindowTest, WarningsNeedTheSwitchErrorsOpenTheWindow) {
  ReportWarning("%s", "quiet");
  ReportLoading("a.txt");
  ReportErrorLine(3, "@ABC");
  // None of the three reports above may open the window. They are not kept for later either, as
  // the list checked below starts with the error.
  EXPECT_EQ(GetDebugWindow(), nullptr);
  ReportError("bad");
  ASSERT_NE(GetDebugWindow(), nullptr);
  EXPECT_EQ(m_Backend.last->caption, "ZVN\xE3\x82\xB7\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xA0 \xE3\x83\x87\xE3\x83\x90"
                                     "\xE3\x83\x83\xE3\x82\xB0\xE3\x83\xBB\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xB3"
                                     "\xE3\x83\x89\xE3\x82\xA6");
  EXPECT_TRUE(m_Backend.last->shown);
  ReportErrorLine(3, "@ABC");  // shown now that the window is open
  ReportWarning("%d", 1);      // still gated
  EXPECT_EQ(Lines(), (std::vector<std::string>{"【エラー】 bad"_sj, "→ [003] @ABC"_sj}));
  SetReportShowWarning(true);
  ReportWarning("%d%%", 5);
  ReportText("100% sure");
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Lines()[2], "【警告】 5%"_sj);
  EXPECT_EQ(Lines()[3], "100% sure");
}

// The text must reach the list unformatted: used as a printf format, %s and %d would read
// arguments that were not passed and %n would write through one.
TEST_F(DebugWindowTest, TextWithPercentSignsIsNotAFormat) {
  ReportError("%s%n%d");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0], "【エラー】 %s%n%d"_sj);
}

// Only one trailing newline is removed, so "two\n\n" keeps its first. The 600 letters are cut to
// 511, and Out takes its text as it is, without formatting.
TEST_F(DebugWindowTest, PrintfDropsOneNewlineAndCutsAt511) {
  OpenDebugWindow();
  CDebugListWindow* w = GetDebugWindow();
  ASSERT_NE(w, nullptr);
  w->Printf("line %d\n", 1);
  w->Printf("two\n\n");
  w->Printf("%s", std::string(600, 'x').c_str());
  w->Out("%d stays");
  ASSERT_EQ(w->GetLines().size(), 4u);
  EXPECT_EQ(w->GetLines()[0], "line 1");
  EXPECT_EQ(w->GetLines()[1], "two\n");
  EXPECT_EQ(w->GetLines()[2], std::string(511, 'x'));
  EXPECT_EQ(w->GetLines()[3], "%d stays");
}

TEST_F(DebugWindowTest, NeverOpensInFullScreen) {
  SetFullScreenFlag(true);
  ReportError("in full screen");
  EXPECT_EQ(GetDebugWindow(), nullptr);
  // Zero creations shows that the backend was not even asked, since the fake also counts attempts
  // that fail.
  EXPECT_EQ(m_Backend.creations, 0);
}

TEST_F(DebugWindowTest, ClosedByTheUser) {
  OpenDebugWindow();
  ASSERT_NE(GetDebugWindow(), nullptr);
  EXPECT_FALSE(IsDebugWindowClosed());
  m_Backend.last->Send(WM_CLOSE);
  EXPECT_TRUE(IsDebugWindowClosed());
  // Closing hides the window but does not destroy it, so m_Backend.last can still be read here.
  // After DeleteDebugWindow that pointer must not be used.
  EXPECT_FALSE(m_Backend.last->shown);
  DeleteDebugWindow();
  EXPECT_FALSE(IsDebugWindowClosed());
  EXPECT_EQ(GetDebugWindow(), nullptr);
}

TEST_F(DebugWindowTest, OpensBesideTheMainWindow) {
  class App : public CApplication {
   public:
    int OnPreCreate(CWindowCreateInfo& o) override {
      o.width = 640;
      o.height = 480;
      o.x = 50;
      o.y = 280;  // near the bottom of a 768-pixel work area
      return 0;
    }
    int MainThread() override {
      // Position and size are copied out here because the debug window no longer exists once Run
      // returns.
      OpenDebugWindow();
      if (CDebugListWindow* w = GetDebugWindow()) {
        w->GetNativeWindow()->GetPosition(x, y);
        w->GetNativeWindow()->GetSize(width, height);
      }
      return 0;
    }
    int x = 0, y = 0, width = 0, height = 0;
  } app;
  app.Run();
  EXPECT_EQ(m_Backend.creations, 2);
  EXPECT_EQ(app.x, 50);
  // The main window ends at 280 + 480 = 760, leaving 8 pixels of the 768 below it, so the debug
  // window goes above, at y = 13.
  EXPECT_EQ(app.y, 280 - 240 - 27);
  EXPECT_EQ(app.width, 638);
  EXPECT_EQ(app.height, 240);
  // The main application's end closed it.
  EXPECT_EQ(GetDebugWindow(), nullptr);
}

// The report goes in as Shift-JIS and must come out on stderr as UTF-8, even though the backend
// returns no window.
TEST_F(DebugWindowTest, WindowThatCannotOpenLeavesTheLinesToStderr) {
  SetReportStderr(true);
  m_Backend.failCreate = true;
  ::testing::internal::CaptureStderr();
  ReportError("\x83\x65\x83\x58\x83\x67");  // テスト
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetDebugWindow(), nullptr);
  EXPECT_NE(err.find("\xE3\x80\x90\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xE3\x80\x91 \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"),
            std::string::npos)
      << err;
}

}  // namespace
