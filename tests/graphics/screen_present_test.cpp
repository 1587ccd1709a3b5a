// What the screen object shows: the rectangles it presents (clipped to the
// back buffer, kept off an open menu strip in full screen), the menu-strip
// answer the frame loop draws by, and when it shows nothing at all.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "graphics/dirty_grid.h"
#include "graphics/screen.h"
#include "platform/os/clock.h"
#include "platform/os/window.h"
#include "testing/fake_display_backend.h"

namespace {

// Rectangles compared as text, which also reads well in a failure.
std::string Text(const RECT& r) {
  std::string text = "{";
  for (int v : {r.left, r.top, r.right}) text.append(std::to_string(v)).append(",");
  return text.append(std::to_string(r.bottom)).append("}");
}

// A rectangle with nothing left to show must come out as all zeros, not as an inverted or
// off-screen one, because the comparison is by exact text.
constexpr RECT kEmpty{0, 0, 0, 0};
constexpr RECT kWhole{0, 0, 640, 480};

// Starts each test in a 640x480 window with the back buffer filled in one known colour. The fake
// display records the presented rectangles and keeps a picture of its own, so tests can check both
// what was asked for and which pixels arrived.
class ScreenPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFullScreenFlag(false);
    SetClock(&clock);
    auto fake = std::make_unique<FakeDisplayBackend>();
    display = fake.get();
    screen = std::make_unique<CDIBDraw>(std::move(fake));
    // Creates the back buffer, which Fill needs; a new screen has none.
    screen->SetDisplay(false, 640, 480, 0);
    ASSERT_NE(screen->GetSecondary(), nullptr);
    Fill(0xFF102030u);
  }
  void TearDown() override {
    // The screen is destroyed before the clock it waits on is taken away, and the fake display
    // goes with it.
    screen.reset();
    SetClock(nullptr);
    SetFullScreenFlag(false);
  }
  void Fill(std::uint32_t colour) { screen->GetSecondary()->Clear(colour, nullptr); }
  void GoFullScreen() {
    screen->ChangeDisplay(true);
    // A failed assertion here leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(screen->IsFullScreen());
    // Drops whatever the mode change presented, so later counts start at zero.
    display->presents.clear();
  }
  // The one rectangle presented by an OnDraw.
  std::string Presented(const RECT* rect) {
    display->presents.clear();
    screen->OnDraw(rect, 1);
    // One presentation is expected even when nothing is visible: the display is then handed the
    // empty rectangle.
    EXPECT_EQ(display->presents.size(), 1u);
    // "none" matches no expected text, so a missing presentation fails the caller's comparison
    // instead of reading from an empty list.
    return display->presents.empty() ? "none" : Text(display->presents.back());
  }

  ZVirtualClock clock;  // mode changes wait for the display
  FakeDisplayBackend* display = nullptr;
  std::unique_ptr<CDIBDraw> screen;
};

TEST_F(ScreenPresent, RectanglesAreClippedToTheBackBuffer) {
  ZDirtyRectGrid grid;
  grid.Init(640, 480);
  RECT nothingDirty;
  // Taken before anything is marked, so it holds the grid's answer for a clean screen, which must
  // be shown as empty.
  grid.GetBoundingRect(&nothingDirty);
  // The marked area spans 610..640 by 450..480. The grid widens it to whole tiles, so the box
  // starts at 600,440, and the screen has to cut its far side back to 640,480.
  grid.AddRect(610, 450, 30, 30);  // its right and bottom edges mark tiles past the screen
  RECT cornerDirty;
  grid.GetBoundingRect(&cornerDirty);

  // Clipping moves only the sides that stick out: 600..700 by 400..520 becomes 600..640 by
  // 400..480, and a left side of -30 becomes 0.
  RECT inside{10, 20, 100, 200}, pastEdge{600, 400, 700, 520}, aboveLeft{-30, -10, 50, 60};
  RECT outside{700, 0, 800, 100}, inverted{100, 100, 50, 50};
  const struct {
    const char* name;
    const RECT* rect;
    RECT shown;
  } cases[] = {
      {"whole", nullptr, kWhole},
      {"inside", &inside, inside},
      {"past the right and bottom", &pastEdge, {600, 400, 640, 480}},
      {"above and left of the picture", &aboveLeft, {0, 0, 50, 60}},
      {"wholly outside", &outside, kEmpty},
      {"inverted", &inverted, kEmpty},
      {"grid with nothing marked", &nothingDirty, kEmpty},
      {"grid's box at the corner", &cornerDirty, {600, 440, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Presented(c.rect), Text(c.shown));
    // The display gets the back buffer's own pixels with the full width and pitch, whatever the
    // rectangle. The pitch of 640 counts pixels, not bytes.
    EXPECT_EQ(display->shown.pixels, screen->GetSecondary()->GetPixels());
    EXPECT_EQ(display->shown.width, 640);
    EXPECT_EQ(display->shown.pitch, 640);
  }
}

// Only the rectangle reaches the window; the rest keeps the older picture.
TEST_F(ScreenPresent, PixelsOutsideTheRectangleStayAsTheyWere) {
  screen->OnDraw(nullptr, 1);
  // Changes the back buffer only; the window still shows the first colour until the next OnDraw.
  Fill(0xFFAABBCCu);
  RECT box{100, 50, 300, 150};
  screen->OnDraw(&box, 1);
  EXPECT_EQ(display->ScreenPixel(100, 50), 0xFFAABBCCu);
  // Right and bottom are exclusive: 299,149 is the last pixel of the box, while 300,149 and
  // 100,150 already lie outside it.
  EXPECT_EQ(display->ScreenPixel(299, 149), 0xFFAABBCCu);
  EXPECT_EQ(display->ScreenPixel(99, 50), 0xFF102030u);
  EXPECT_EQ(display->ScreenPixel(300, 149), 0xFF102030u);
  EXPECT_EQ(display->ScreenPixel(100, 150), 0xFF102030u);
  EXPECT_EQ(display->ScreenPixel(639, 479), 0xFF102030u);
}

// The strip covers rows 0 to 21. A rectangle from 0 to 100 is therefore shown from 22, one from 0
// to 10 vanishes, and a cursor on row 22 no longer counts as being on the strip.
TEST_F(ScreenPresent, OpenMenuStripInFullScreenIsLeftOut) {
  RECT top{0, 0, 640, 100};
  RECT inStrip{0, 0, 640, 10};
  RECT below{0, 200, 640, 300};
  const struct {
    const char* name;
    bool full, active, menu;
    int cursorY;
    bool letterboxed;
    const RECT* rect;
    RECT shown;
  } cases[] = {
      {"cursor on the strip", true, true, true, 5, false, &top, {0, 22, 640, 100}},
      {"whole picture", true, true, true, 0, false, nullptr, {0, 22, 640, 480}},
      {"all of it under the strip", true, true, true, 5, false, &inStrip, kEmpty},
      {"rectangle below the strip", true, true, true, 5, false, &below, below},
      {"cursor just below the strip", true, true, true, 22, false, &top, top},
      {"no menu", true, true, false, 5, false, &top, top},
      {"another window active", true, false, true, 5, false, &top, top},
      {"windowed", false, true, true, 5, false, &top, top},
      {"strip over the letterbox bar", true, true, true, 5, true, &top, top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode is changed only when a row needs the other one. Anything presented by the change
    // does not matter, since Presented clears the list before drawing.
    if (c.full != screen->IsFullScreen()) screen->ChangeDisplay(c.full);
    display->active = c.active;
    display->hasMenu = c.menu;
    display->cursorY = c.cursorY;
    // 1280 x 1024 shows 640 x 480 doubled with 32-pixel bars above and below.
    display->mapping = c.letterboxed ? ZViewMapping::Letterboxed(640, 480, 1280, 1024)
                                     : ZViewMapping::Windowed(640, 480, 0);
    // In the letterboxed row the 22-row strip fits inside the 32-pixel bar above the picture, so
    // it hides no picture row and the rectangle stays whole.
    EXPECT_EQ(Presented(c.rect), Text(c.shown));
  }
}

TEST_F(ScreenPresent, MenuBarShownWhileTheCursorIsOnTheStripAndOnceAfter) {
  GoFullScreen();
  // The answer depends on the call before: after 5 the first 300 still gives true and the second
  // gives false. The minimised steps give false without using up that last true, so the first 300
  // after them gives it.
  const struct {
    int cursorY;
    bool minimized;
    bool shown;
  } steps[] = {
      {300, false, false}, {5, false, true},   {5, false, true},  {300, false, true}, {300, false, false},
      {0, false, true},    {5, true, false},   {300, true, false},  // minimised: asked, the state is kept
      {300, false, true},  {300, false, false},
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(i++);
    display->cursorY = s.cursorY;
    display->minimized = s.minimized;
    // Asked exactly once per step, because each call on a window that is not minimised can change
    // the next answer.
    EXPECT_EQ(screen->IsMenuBarShown(), s.shown);
  }
}

TEST_F(ScreenPresent, MenuBarNeverShownInAWindowOrWithoutAMenu) {
  // The cursor stays on the strip throughout, so each false below comes from the one condition
  // that is missing.
  display->cursorY = 5;
  EXPECT_FALSE(screen->IsMenuBarShown());
  GoFullScreen();
  display->hasMenu = false;
  EXPECT_FALSE(screen->IsMenuBarShown());
  display->hasMenu = true;
  display->active = false;
  EXPECT_FALSE(screen->IsMenuBarShown());
  display->active = true;
  // With all conditions met the answer turns true, which shows that the earlier ones were not
  // false for some other reason.
  EXPECT_TRUE(screen->IsMenuBarShown());
}

TEST_F(ScreenPresent, ExposedWindowIsRepaintedWholeAndTheMessageGoesOn) {
  RECT box{10, 10, 20, 20};
  display->presents.clear();
  // The paint message is handled and still answered with 0, the same as the mouse message below,
  // which presents nothing.
  EXPECT_EQ(screen->OnMessage(nullptr, WM_PAINT, 0, 0), 0);
  ASSERT_EQ(display->presents.size(), 1u);
  EXPECT_EQ(Text(display->presents[0]), Text(kWhole));
  EXPECT_EQ(screen->OnMessage(nullptr, WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_EQ(display->presents.size(), 1u);

  // While a movie holds the window nothing is drawn over it.
  screen->SetDrawingSuspended(true);
  EXPECT_EQ(screen->OnMessage(nullptr, WM_PAINT, 0, 0), 0);
  screen->OnDraw(&box, 1);
  // The count stays at 1 from the first paint, so neither the message nor the direct draw got
  // through.
  EXPECT_EQ(display->presents.size(), 1u);
  screen->SetDrawingSuspended(false);

  // Nor into a minimised window.
  display->minimized = true;
  screen->OnDraw(&box, 1);
  EXPECT_EQ(screen->OnMessage(nullptr, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(display->presents.size(), 1u);
  display->minimized = false;
  // Drawing works again as soon as both conditions are lifted; no new mode change is needed.
  EXPECT_EQ(Presented(&box), Text(box));
}

TEST_F(ScreenPresent, PlaneFaceDrawsIntoTheBackBuffer) {
  CDIBPlane picture;
  ASSERT_EQ(picture.CreateFilled(4, 4, 0xFF00FF00u), 0);
  CPlaneBase& plane = *screen;
  EXPECT_EQ(plane.GetPlaneType(), 0);
  EXPECT_FALSE(plane.HasAlpha());
  // The screen's size comes from the display mode, so creating a surface through the plane
  // interface is refused with 1 and the size below is still 640x480.
  EXPECT_EQ(plane.CreateSurface(10, 10, 0), 1);
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The picture is 4 wide and starts at 638, so only columns 638 and 639 land and the rest is
  // clipped. A partly visible blit still returns 0.
  EXPECT_EQ(plane.Blt(&picture, 638, 10, nullptr, nullptr, nullptr), 0);
  CDIBPlane* back = screen->GetSecondary();
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(back->GetPixel(639, 10) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(back->GetPixel(637, 10) & 0xFFFFFF, 0x102030u);
  // Rate blits go through the back buffer's own 0..256 scale.
  EXPECT_EQ(plane.BltRate(&picture, 0, 0, 256, nullptr, nullptr, nullptr), 0);
  // At rate 256 the source replaces the old colour completely; 3,3 is the last pixel of the 4x4
  // picture.
  EXPECT_EQ(back->GetPixel(3, 3) & 0xFFFFFF, 0x00FF00u);
  ZPixelView view = screen->GetPresentPixels();
  // The view points into the back buffer and is not a copy.
  EXPECT_EQ(view.pixels, back->GetPixels());
  EXPECT_EQ(view.height, 480);
}

}  // namespace
