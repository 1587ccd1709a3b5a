// The screen object in the application shell, on machine-less windows: it
// registers as the thread's screen and window hook for its lifetime, its
// display follows the shell's window, and the window's expose repaints it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/direct_draw_sdl.h"
#include "graphics/screen.h"
#include "platform/error_logger.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/fake_window_backend.h"
#include "platform/os/imgui_layer.h"
#include "platform/sj.h"
#include "testing/body_app.h"
#include "testing/recording_logger.h"

namespace {

using zvn::testing::RecordingLogger;

using zvn::testing::BodyApp;

// SetUp and TearDown reset two things that outlive a test, the full-screen flag and the installed
// clock. Without that, a test that ends in full screen would change what the next one starts from.
class ScreenInShell : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFullScreenFlag(false);
    SetClock(&clock);
  }
  void TearDown() override {
    // The clock is a member of the fixture and is destroyed after TearDown, so its pointer has to
    // be withdrawn here first.
    SetClock(nullptr);
    SetFullScreenFlag(false);
  }
  FakeWindowBackend windows;
  ZVirtualClock clock;
};

TEST_F(ScreenInShell, RegisteredForItsLifetimeAndRepaintedOnExpose) {
  bool ran = false;
  BodyApp app([&](BodyApp& a) {
    CWindow& window = a.GetWindow();
    // Both counts are taken before the screen exists, so the checks below are relative to whatever
    // the shell has already registered.
    int hooks = window.GetHooks().Count();
    int periods = GetTimerPeriodCount();
    {
      CDIBDraw screen;
      EXPECT_EQ(CAppManager::GetScreen(), &screen);
      EXPECT_EQ(window.GetHooks().Count(), hooks + 1);
      EXPECT_EQ(GetTimerPeriodCount(), periods + 1);

      screen.SetDisplay(false, 320, 240, 0);
      ASSERT_NE(screen.GetSecondary(), nullptr);
      FakeNativeWindow* native = windows.last;
      EXPECT_EQ(native->width, 320);
      EXPECT_EQ(native->height, 240);
      // Setting the display may already have presented, so one WM_PAINT is measured against this
      // count.
      int presents = native->presents;
      window.SendMessage(WM_PAINT, 0, 0);
      EXPECT_EQ(native->presents, presents + 1);
      // This compares addresses, not contents: the window is handed the back buffer's own pixels.
      EXPECT_EQ(native->lastPicture.pixels, screen.GetSecondary()->GetPixels());
      EXPECT_EQ(native->lastPicture.width, 320);

      // A window leaves depth 0 stored, which no display mode has.
      EXPECT_EQ(screen.ChangeDisplay(true), 0);
      // ChangeDisplay returned 0 and yet the window stayed as it was, so a zero result alone does
      // not prove that the mode changed.
      EXPECT_FALSE(native->fullScreen);
      EXPECT_EQ(screen.SetDisplay(true, 0, 0, 0), 0);
      EXPECT_TRUE(native->fullScreen);
      EXPECT_TRUE(IsFullScreen());
      EXPECT_EQ(screen.ChangeDisplay(false), 0);
      EXPECT_FALSE(native->fullScreen);
      EXPECT_FALSE(IsFullScreen());
    }
    // The screen has just left its scope while the application still runs, which shows that its
    // destructor undoes the registrations.
    EXPECT_EQ(CAppManager::GetScreen(), nullptr);
    EXPECT_EQ(window.GetHooks().Count(), hooks);
    EXPECT_EQ(GetTimerPeriodCount(), periods);
    // A failed ASSERT leaves only the lambda, and Run may never call it; this flag proves that the
    // body reached its end.
    ran = true;
  });
  app.Run();
  EXPECT_TRUE(ran);
}

// The strip's height is the shell's menu strip; whether there is a menu is
// asked of the window each time, since the menu is built after the screen.
TEST_F(ScreenInShell, MenuStripOfTheShellWindow) {
  bool ran = false;
  BodyApp app([&](BodyApp& a) {
    CDIBDraw screen;
    screen.SetDisplay(true, 640, 480, 0);
    ASSERT_TRUE(screen.IsFullScreen());
    FakeNativeWindow* native = windows.last;
    native->focused = true;
    // The strip covers rows 0 to height - 1, so this is its last row; without a menu even a
    // focused window shows nothing there.
    native->cursorY = GetMenuStripHeight() - 1;
    EXPECT_FALSE(screen.IsMenuBarShown());
    a.GetWindow().SetMenu(true, GetMenuStripHeight());
    EXPECT_TRUE(screen.IsMenuBarShown());
    native->cursorY = GetMenuStripHeight();
    // The cursor is now one row below the strip. The first query still answers true and the second
    // false, so the answer depends on earlier calls and an extra query here would change the
    // result.
    EXPECT_TRUE(screen.IsMenuBarShown());
    EXPECT_FALSE(screen.IsMenuBarShown());
    // The cursor is back inside the strip, so only the missing focus can keep the bar hidden.
    native->cursorY = 0;
    native->focused = false;
    EXPECT_FALSE(screen.IsMenuBarShown());
    ran = true;
  });
  app.Run();
  EXPECT_TRUE(ran);
}

TEST_F(ScreenInShell, NoApplicationNoDisplay) {
  RecordingLogger logger;
  // The logger is set before the screen is built and removed after it is destroyed, so messages
  // from its whole lifetime are recorded.
  SetErrorLogger(&logger);
  {
    CDIBDraw screen;
    EXPECT_EQ(screen.ChangeDisplay(false), 1);
    EXPECT_EQ(screen.GetSecondary(), nullptr);
  }
  SetErrorLogger(nullptr);
  ASSERT_FALSE(logger.messages.empty());
  EXPECT_EQ(logger.messages[0], "CDirectDrawBase::InitializeでCoCreateInstanceに失敗"_sj);
}

TEST_F(ScreenInShell, DisplayModesTheWindowCanTake) {
  // The window object exists but Create has not run, so each request reports kNoWindow, even the
  // windowed one.
  CWindow window;
  ZSdlDisplayBackend display(window);
  EXPECT_EQ(display.SetMode(640, 480, false, 0), ZDisplayResult::kNoWindow);
  EXPECT_EQ(display.SetMode(640, 480, true, 32), ZDisplayResult::kNoWindow);
  EXPECT_EQ(display.LeaveFullScreen(), ZDisplayResult::kNoWindow);
  CWindowCreateInfo info;
  info.width = 640;
  info.height = 480;
  ASSERT_EQ(window.Create(info), 0);
  // Full screen takes depths 16, 24 and 32 and refuses 0, 8 and 15, while a windowed request
  // passes with depth 0. An unusual size such as 1000 x 700 is accepted, a zero width is not.
  const struct {
    int width, height;
    bool full;
    int depth;
    ZDisplayResult result;
  } cases[] = {
      {640, 480, false, 0, ZDisplayResult::kOk},       {640, 480, true, 0, ZDisplayResult::kRefused},
      {640, 480, true, 8, ZDisplayResult::kRefused},   {640, 480, true, 15, ZDisplayResult::kRefused},
      {640, 480, true, 16, ZDisplayResult::kOk},       {640, 480, true, 24, ZDisplayResult::kOk},
      {640, 480, true, 32, ZDisplayResult::kOk},       {1000, 700, true, 32, ZDisplayResult::kOk},
      {0, 480, true, 32, ZDisplayResult::kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.depth));
    EXPECT_EQ(display.SetMode(c.width, c.height, c.full, c.depth), c.result);
  }
  EXPECT_EQ(display.LeaveFullScreen(), ZDisplayResult::kOk);
}

}  // namespace
