// Display-mode changes of the screen object against the recording display:
// which modes are tried in which order, what the window is told, what is
// logged, how long the change waits, and the back buffer that results.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/screen.h"
#include "platform/error_logger.h"
#include "platform/os/clock.h"
#include "platform/os/window.h"
#include "platform/sj.h"
#include "testing/recording_logger.h"
#include "testing/fake_display_backend.h"

namespace {

using zvn::testing::RecordingLogger;

// Expected when the display refuses a full-screen mode. A refused windowed mode is reported with
// kNormalFailed instead.
const std::string kSetDisplayModeFailed = "CDirectDraw::TestDisplayModeのSetDisplayModeに失敗"_sj;
const std::string kExclusiveFailed = "CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗"_sj;
// A windowed attempt logs this text both when the display refuses the mode and when there is no
// window, while a full-screen attempt has a separate text for each.
const std::string kNormalFailed = "CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗"_sj;
// Comes last, after the message of each failed attempt, when a change ends with no mode taken.
const std::string kChangeFailed = "CDirectDraw::BeginChangeDisplay～EndChangeDisplayに失敗"_sj;
const std::string kCreateFailed = "CDIBDraw::TestDisplayModeでCreateSecondaryに失敗"_sj;

// Runs the screen on a virtual clock and a display that records its calls. No mode is set here, so
// a test starts from the screen's own 640x480 windowed state at depth 16 and has no back buffer
// until a change succeeds.
class ScreenModes : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFullScreenFlag(false);
    SetClock(&clock);
    auto fake = std::make_unique<FakeDisplayBackend>();
    // The raw pointer has to be taken before the move. The screen then owns the fake, so display
    // is good only while the screen lives.
    display = fake.get();
    screen = std::make_unique<CDIBDraw>(std::move(fake));
    SetErrorLogger(&logger);  // after construction: no application here
  }
  void TearDown() override {
    // The screen goes first, while the clock and logger it may use are still installed. From here
    // display dangles until the next SetUp.
    screen.reset();
    SetErrorLogger(nullptr);
    SetClock(nullptr);
    SetFullScreenFlag(false);
  }
  // Forgets what setting up the starting mode did.
  void Forget() {
    display->calls.clear();
    logger.messages.clear();
    // Holds a point in time, not a duration: Slept() subtracts it from the current virtual time.
    slept = clock.Now();
  }
  std::uint32_t Slept() { return clock.Now() - slept; }
  void ExpectMode(bool full, int w, int h, int depth) {
    // Each output starts at a value the screen should not report, so a GetDisplayMode that leaves
    // one unwritten fails. Depth starts at -1 because 0 is a real answer for a windowed mode.
    bool f = !full;
    int mw = 0, mh = 0, md = -1;
    screen->GetDisplayMode(f, mw, mh, md);
    EXPECT_EQ(f, full);
    EXPECT_EQ(mw, w);
    EXPECT_EQ(mh, h);
    EXPECT_EQ(md, depth);
    EXPECT_EQ(screen->IsFullScreen(), full);
  }

  ZVirtualClock clock;
  std::uint32_t slept = 0;
  RecordingLogger logger;
  FakeDisplayBackend* display = nullptr;
  std::unique_ptr<CDIBDraw> screen;
};

// One row of the table below: how the fake display behaves, the change to make, and what must be
// seen afterwards. The calls and logs are compared whole, so an extra, missing or reordered entry
// fails the row.
struct ChangeCase {
  const char* name;
  // Modes the fake turns down, matched by size, full-screen flag and depth. Listing only the
  // full-screen mode leaves the fallback to a window open.
  std::vector<FakeDisplayMode> refused;
  bool noWindow;
  int desktopDepth;
  std::function<int(CDIBDraw&)> change;
  // 0 when some mode was taken, even the windowed fallback, and 2 when none was. SetDisplay gives
  // 0 in both cases.
  int result;
  bool full;
  // After a failed change these are still the starting values, which is why such rows expect depth
  // 16 although the window was tried with depth 0.
  int width, height, depth;
  std::vector<std::string> calls;
  std::vector<std::string> logs;
  // Entering full screen costs 500 ms and a desktop depth read as 0 costs 1000 ms. They add up, so
  // a full-screen change with an unreadable depth waits 1500. Rows where no mode was taken wait 0.
  std::uint32_t sleepMs;
  bool backBuffer;
};

TEST_F(ScreenModes, OneChangeFromTheStartingMode) {
  const std::vector<ChangeCase> cases = {
      {"window at a new size", {}, false, 32, [](CDIBDraw& s) { return s.SetDisplay(false, 800, 600, 0); }, 0,
       false, 800, 600, 0,
       {"mode 800x600 window 0", "apply window", "client 800x600", "apply window"}, {}, 0, true},
      {"full screen keeps the size, depth 0 means 16", {}, false, 32,
       [](CDIBDraw& s) { return s.SetDisplay(true, 0, 0, 0); }, 0, true, 640, 480, 16,
       {"mode 640x480 full 16", "apply full", "client 640x480", "apply full"}, {}, 500, true},
      {"a nonzero side alone replaces its own", {}, false, 32,
       [](CDIBDraw& s) { return s.SetDisplay(true, 0, 600, 24); }, 0, true, 640, 600, 24,
       {"mode 640x600 full 24", "apply full", "client 640x600", "apply full"}, {}, 500, true},
      {"refused depth ends windowed", {{640, 480, true, 16}}, false, 32,
       [](CDIBDraw& s) { return s.ChangeDisplay(true); }, 0, false, 640, 480, 0,
       {"mode 640x480 full 16", "mode 640x480 window 0", "apply window", "client 640x480", "apply window"},
       {kSetDisplayModeFailed}, 0, true},
      {"no mode at all", {{640, 480, true, 16}, {640, 480, false, 0}}, false, 32,
       [](CDIBDraw& s) { return s.ChangeDisplay(true); }, 2, false, 640, 480, 16,
       {"mode 640x480 full 16", "mode 640x480 window 0"}, {kSetDisplayModeFailed, kNormalFailed, kChangeFailed}, 0,
       false},
      {"no window", {}, true, 32, [](CDIBDraw& s) { return s.ChangeDisplay(true); }, 2, false, 640, 480, 16,
       {"mode 640x480 full 16", "mode 640x480 window 0"}, {kExclusiveFailed, kNormalFailed, kChangeFailed}, 0, false},
      {"SetDisplay reports success whatever happened", {{640, 480, false, 0}}, false, 32,
       [](CDIBDraw& s) { return s.SetDisplay(false, 0, 0, 0); }, 0, false, 640, 480, 16,
       {"mode 640x480 window 0"}, {kNormalFailed, kChangeFailed}, 0, false},
      {"unreadable desktop depth waits a second", {}, false, 0, [](CDIBDraw& s) { return s.ChangeDisplay(false); },
       0, false, 640, 480, 0, {"mode 640x480 window 0", "apply window", "client 640x480", "apply window"}, {}, 1000,
       true},
      {"both waits", {}, false, 0, [](CDIBDraw& s) { return s.ChangeDisplay(true); }, 0, true, 640, 480, 16,
       {"mode 640x480 full 16", "apply full", "client 640x480", "apply full"}, {}, 1500, true},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once per test, so the fixture is rebuilt by hand for each row.
    // Otherwise the mode and back buffer of one row would be the starting point of the next.
    TearDown();
    SetUp();
    // The fake is set up after SetUp because SetUp makes a new one, and before the change that
    // reads these settings.
    display->refused = c.refused;
    display->noWindow = c.noWindow;
    display->desktopDepth = c.desktopDepth;
    Forget();
    EXPECT_EQ(c.change(*screen), c.result);
    ExpectMode(c.full, c.width, c.height, c.depth);
    EXPECT_EQ(display->calls, c.calls);
    EXPECT_EQ(logger.messages, c.logs);
    EXPECT_EQ(Slept(), c.sleepMs);
    // This is the program-wide flag; ExpectMode has already checked the screen's own. The two must
    // agree after a change.
    EXPECT_EQ(IsFullScreen(), c.full);
    // Stops the test on a mismatch, since the lines below dereference the back buffer.
    ASSERT_EQ(screen->GetSecondary() != nullptr, c.backBuffer);
    if (c.backBuffer) {
      RECT r = screen->GetSecondary()->GetRect();
      EXPECT_EQ(r.right, c.width);
      EXPECT_EQ(r.bottom, c.height);
      EXPECT_EQ(display->clientWidth, c.width);
      EXPECT_EQ(display->clientHeight, c.height);
    }
  }
}

// The full-screen switch of the engine: the stored depth, then 16, 24 and
// 32 bits with no window to fall back to; then back to a window.
TEST_F(ScreenModes, SwitchIntoFullScreenAndBack) {
  // Stores depth 0, so the first full-screen attempt below asks for depth 0, the one mode the fake
  // refuses.
  screen->SetDisplay(false, 640, 480, 0);
  display->refused = {{640, 480, true, 0}};
  Forget();
  bool full = false;
  int w = 0, h = 0, depth = 0;
  screen->GetDisplayMode(full, w, h, depth);
  ASSERT_EQ(depth, 0);
  screen->BeginChangeDisplay();
  // Depth 0 is refused and logged, 16 is taken, and 24 and 32 then do nothing, so the display sees
  // two mode calls and not four.
  for (int d : {depth, 16, 24, 32}) screen->TestDisplayMode(w, h, true, d);
  EXPECT_EQ(screen->EndChangeDisplay(), 0);
  ExpectMode(true, 640, 480, 16);
  EXPECT_EQ(display->calls,
            (std::vector<std::string>{"mode 640x480 full 0", "mode 640x480 full 16", "apply full", "client 640x480",
                                      "apply full"}));
  EXPECT_EQ(logger.messages, std::vector<std::string>{kSetDisplayModeFailed});
  // One wait for two full-screen attempts: the refused one adds nothing.
  EXPECT_EQ(Slept(), 500u);

  Forget();
  screen->BeginChangeDisplay();
  screen->TestDisplayMode(640, 480, false, 0);
  EXPECT_EQ(screen->EndChangeDisplay(), 0);
  ExpectMode(false, 640, 480, 0);
  // Full screen must be left before the windowed mode is set, so "leave" comes first.
  EXPECT_EQ(display->calls, (std::vector<std::string>{"leave", "mode 640x480 window 0", "apply window",
                                                      "client 640x480", "apply window"}));
  EXPECT_TRUE(logger.messages.empty());
  EXPECT_EQ(Slept(), 500u);  // leaving full screen is a mode switch too
  EXPECT_FALSE(IsFullScreen());
}

TEST_F(ScreenModes, LaterAttemptsOfAChangeDoNothing) {
  screen->SetDisplay(false, 640, 480, 0);
  Forget();
  screen->BeginChangeDisplay();
  // The first attempt succeeds and settles the change. The two after it ask for other sizes and
  // would show up in the calls if they were tried.
  screen->TestDisplayMode(320, 240, false, 0);
  screen->TestDisplayMode(800, 600, true, 32);
  screen->TestDisplayMode(1024, 768, false, 0);
  EXPECT_EQ(screen->EndChangeDisplay(), 0);
  ExpectMode(false, 320, 240, 0);
  EXPECT_EQ(display->calls, (std::vector<std::string>{"mode 320x240 window 0", "apply window", "client 320x240",
                                                      "apply window"}));
  // Outside a change nothing is tried at all.
  Forget();
  screen->TestDisplayMode(800, 600, true, 32);
  EXPECT_TRUE(display->calls.empty());
  ExpectMode(false, 320, 240, 0);
}

// A back buffer that cannot be made keeps the change open for the next try.
TEST_F(ScreenModes, BackBufferFailureKeepsTheChangeOpen) {
  // The attempts use sides no plane can have, first a width of 0 and then one past the limit. The
  // display accepts both modes, so only the back buffer fails.
  screen->BeginChangeDisplay();
  screen->TestDisplayMode(0, 480, false, 0);
  EXPECT_EQ(screen->GetSecondary(), nullptr);
  screen->TestDisplayMode(kMaxPlaneSide + 1, 480, true, 32);
  EXPECT_EQ(screen->GetSecondary(), nullptr);
  EXPECT_FALSE(IsFullScreen());  // only a finished attempt sets the flags
  EXPECT_FALSE(screen->IsFullScreen());
  // Works only because the two failures did not settle the change. Had they done so, this attempt
  // would be skipped and the back buffer would stay null.
  screen->TestDisplayMode(320, 200, false, 0);
  ASSERT_NE(screen->GetSecondary(), nullptr);
  EXPECT_EQ(screen->EndChangeDisplay(), 0);
  EXPECT_EQ(logger.messages, (std::vector<std::string>{kCreateFailed, kCreateFailed}));
  ExpectMode(false, 320, 200, 0);
  EXPECT_EQ(Slept(), 500u);  // the full-screen attempt got past the display
}

TEST_F(ScreenModes, LeavingFullScreenFailuresAreLoggedAndTheChangeGoesOn) {
  const struct {
    ZDisplayResult leave;
    std::string log;
  } cases[] = {
      {ZDisplayResult::kNoWindow, "CDirectDraw::BeginChangeDisplayでSetCooperativeLevelに失敗.."_sj},
      {ZDisplayResult::kRefused, "CDirectDraw::BeginChangeDisplayでRestoreDisplayModeに失敗.."_sj},
  };
  for (const auto& c : cases) {
    // Each round has to enter full screen again, because the round before ended in a window and a
    // windowed screen has nothing to leave.
    screen->SetDisplay(true, 640, 480, 32);
    ASSERT_TRUE(screen->IsFullScreen());
    // Set after entering full screen, so that only the change back to a window meets the failure.
    display->leaveResult = c.leave;
    Forget();
    // The result is still 0: failing to leave is logged once, and the windowed mode is then set as
    // usual.
    EXPECT_EQ(screen->ChangeDisplay(false), 0);
    EXPECT_EQ(logger.messages, std::vector<std::string>{c.log});
    ExpectMode(false, 640, 480, 0);
    display->leaveResult = ZDisplayResult::kOk;
  }
  // A windowed screen has no full screen to leave.
  Forget();
  screen->ChangeDisplay(false);
  // With no "leave" call the mode itself is the first entry.
  EXPECT_EQ(display->calls.front(), "mode 640x480 window 0");
}

// A screen built with a null display must answer each call without one. ChangeDisplay gives 1
// here, which callers can tell from the 2 of a display that took no mode.
TEST(ScreenWithoutDisplay, NoModeNoBackBufferNothingShown) {
  SetFullScreenFlag(false);
  RecordingLogger logger;
  CDIBDraw screen(nullptr);
  SetErrorLogger(&logger);
  EXPECT_EQ(screen.ChangeDisplay(true), 1);
  EXPECT_EQ(screen.ChangeDisplay(false), 1);
  // SetDisplay hides the failure here too, so its 0 does not mean that a back buffer exists.
  EXPECT_EQ(screen.SetDisplay(false, 800, 600, 0), 0);
  screen.BeginChangeDisplay();
  screen.TestDisplayMode(800, 600, false, 0);
  EXPECT_EQ(screen.EndChangeDisplay(), 1);
  // Having no display is not treated as an error worth logging, unlike a display that refuses.
  EXPECT_TRUE(logger.messages.empty());
  EXPECT_EQ(screen.GetSecondary(), nullptr);
  EXPECT_FALSE(screen.IsMenuBarShown());
  screen.OnDraw(nullptr, 1);
  EXPECT_EQ(screen.OnMessage(nullptr, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(screen.GetPresentPixels().pixels, nullptr);
  // Drawing into a screen without a back buffer is refused, not a crash.
  CDIBPlane picture;
  // The source is a real 8x8 plane, so the -1 results below come from the missing back buffer and
  // not from an empty picture.
  picture.Create(8, 8);
  EXPECT_EQ(screen.Blt(&picture, 0, 0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(screen.BltRate(&picture, 0, 0, 128, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(screen.Clear(nullptr), -1);
  int w = -1, h = -1;
  EXPECT_EQ(screen.GetSize(&w, &h), -1);
  // GetSize fails but still writes both sides, so a caller that ignores the result gets 0x0 and
  // not leftover values.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_FALSE(IsFullScreen());
  // The logger is a local object, so it is taken out before it goes out of scope.
  SetErrorLogger(nullptr);
}

}  // namespace
