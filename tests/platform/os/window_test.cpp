/*
 * Drives CWindow against a fake machine window and checks placement, messages, cursor, screen
 * modes and the mapping between window and game pixels. A test acts through CWindow and then reads
 * the position, size or call counts that the native window in m_Backend.last has recorded. Input
 * takes the other way, sent through SendMessage or from the fake itself. The full-screen flag lies
 * outside the window object, and a change to it takes effect on an open window through
 * UpdateScreenMode.
 */
#include "platform/os/window.h"

#include <gtest/gtest.h>

#include <climits>

#include "fake_window_backend.h"
#include "platform/os/view_mapping.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  // The flag outlives the window, so a test that ends in full screen would otherwise pass that
  // mode on to the next one.
  void TearDown() override { SetFullScreenFlag(false); }
  FakeWindowBackend m_Backend{1024, 768};
};

CWindowCreateInfo Options(int w, int h, int x, int y) {
  CWindowCreateInfo o;
  o.caption = "Game";
  o.width = w;
  o.height = h;
  o.x = x;
  o.y = y;
  return o;
}

// One request and the place it must end at. INT_MAX asks for centring: 640 in a work area of 1024
// gives (1024 - 640) / 2 = 192. An explicit x of 900 is pulled back to 1024 - 640 = 384, the last
// place where the window still fits.
struct PlacementCase {
  int width, height, x, y;
  int workW, workH;
  int wantX, wantY;
};

// Centring halves toward zero (so an oversized window lands 1 pixel nearer
// the origin than a shift would put it); explicit positions are clamped.
const PlacementCase kPlacements[] = {
    {640, 480, INT_MAX, INT_MAX, 1024, 768, 192, 144},
    {640, 480, INT_MAX, 10, 1024, 768, 192, 144},  // either INT_MAX centres both
    {641, 481, INT_MAX, INT_MAX, 1024, 768, 191, 143},
    {1025, 769, INT_MAX, INT_MAX, 1024, 768, 0, 0},  // -1 / 2 is 0
    {1027, 771, INT_MAX, INT_MAX, 1024, 768, -1, -1},
    {640, 480, -50, -50, 1024, 768, 0, 0},
    {640, 480, 900, 700, 1024, 768, 384, 288},
    {640, 480, 100, 50, 1024, 768, 100, 50},
    {1100, 800, 30, 30, 1024, 768, 0, 0},  // larger than the work area: the origin
};

TEST_F(WindowTest, CreatePlacesByTheCentringAndClampingRules) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    // The work area has to be set before Create, which places the window at once.
    m_Backend.workWidth = c.workW;
    m_Backend.workHeight = c.workH;
    CWindow w;
    ASSERT_EQ(w.Create(Options(c.width, c.height, c.x, c.y)), 0);
    FakeNativeWindow* n = m_Backend.last;
    EXPECT_EQ(n->x, c.wantX);
    EXPECT_EQ(n->y, c.wantY);
    EXPECT_TRUE(n->shown);
    bool centred = c.x == INT_MAX || c.y == INT_MAX;
    // Centred options keep INT_MAX; clamped ones are updated.
    EXPECT_EQ(w.GetCreateInfo().x, centred ? c.x : c.wantX);
  }
}

TEST_F(WindowTest, ZeroSizeIsNeitherPlacedNorShown) {
  CWindow w;
  // A width of 0 is enough, even with a valid height. The native window still exists, so a handle
  // is returned.
  ASSERT_EQ(w.Create(Options(0, 480, 100, 100)), 0);
  EXPECT_FALSE(m_Backend.last->shown);
  EXPECT_EQ(m_Backend.last->moves, 0);
  EXPECT_NE(w.GetHandle(), nullptr);
}

TEST_F(WindowTest, CaptionGoesToTheMachineInUtf8) {
  CWindow w;
  CWindowCreateInfo o = Options(320, 240, INT_MAX, INT_MAX);
  o.caption = "\x83\x51\x81\x5B\x83\x80";  // ゲーム in CP932
  ASSERT_EQ(w.Create(o), 0);
  EXPECT_EQ(m_Backend.last->caption, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
}

TEST_F(WindowTest, FailedCreationIsReported) {
  m_Backend.failCreate = true;
  CWindow w;
  EXPECT_EQ(w.Create(Options(640, 480, 0, 0)), 1);
  EXPECT_EQ(w.GetHandle(), nullptr);
  EXPECT_EQ(w.SetPos(10, 10), 0);  // nothing to move
}

TEST_F(WindowTest, MenuStripCountsOnlyWithSystemMenu) {
  CWindow w;
  // The strip adds its 20 pixels to the client height, 480 + 20 = 500, but not for a style of
  // WS_POPUP alone. It is set before Create so that the created window is sized and centred with
  // it.
  w.SetMenu(true, 20);
  ZRect r;
  w.AdjustRect(r, Options(640, 480, 0, 0));
  EXPECT_EQ(r.h, 500);
  CWindowCreateInfo noSysMenu = Options(640, 480, 0, 0);
  noSysMenu.style = WS_POPUP;
  w.AdjustRect(r, noSysMenu);
  EXPECT_EQ(r.h, 480);
  ASSERT_EQ(w.Create(Options(640, 480, INT_MAX, INT_MAX)), 0);
  EXPECT_EQ(m_Backend.last->height, 500);
  EXPECT_EQ(m_Backend.last->y, (768 - 500) / 2);
  // The picture lies under the strip: window pixel (5, 20) is game (5, 0).
  int gx = 0, gy = 0;
  w.GetViewMapping().WindowToGame(5, 20, gx, gy);
  EXPECT_EQ(gx, 5);
  EXPECT_EQ(gy, 0);
}

TEST_F(WindowTest, ScreenModeSwitchCentresTheClientByShifting) {
  CWindow w;
  ASSERT_EQ(w.Create(Options(640, 480, 0, 0)), 0);
  FakeNativeWindow* n = m_Backend.last;
  // The flag by itself changes nothing on the open window; UpdateScreenMode compares and applies
  // it.
  SetFullScreenFlag(true);
  w.UpdateScreenMode();
  EXPECT_TRUE(n->fullScreen);
  EXPECT_EQ(w.SetPos(5, 5), 0);
  EXPECT_EQ(n->x, 0);  // no moves in full screen
  SetFullScreenFlag(false);
  w.SetClientSize(1027, 771);  // odd overflow: the shift rounds toward minus infinity
  w.UpdateScreenMode();
  EXPECT_FALSE(n->fullScreen);
  // (1024 - 1027) >> 1 is -3 >> 1 = -2, and the height gives the same with 768 - 771. Create would
  // place this size at -1, because it divides.
  EXPECT_EQ(n->x, -2);
  EXPECT_EQ(n->y, -2);
  EXPECT_EQ(n->width, 1027);
  // The move count shows an idle update even where a repeated move would leave the window at the
  // same coordinates.
  int moves = n->moves;
  w.UpdateScreenMode();  // nothing changed: nothing done
  EXPECT_EQ(n->moves, moves);
  w.SetClientSize(1027, 771);  // the same size is no change
  w.UpdateScreenMode();
  EXPECT_EQ(n->moves, moves);
}

// The position worth keeping for the next start: where the window stood as
// a window, never the parked place of a minimised one or the origin of a
// full-screen one.
TEST_F(WindowTest, WindowedPositionIgnoresMinimisedAndFullScreenMoves) {
  CWindow w;
  int x = 0, y = 0;
  // Before Create there is no position to report, and the false result says so.
  EXPECT_FALSE(w.GetWindowedPos(x, y));
  ASSERT_EQ(w.Create(Options(640, 480, 100, 50)), 0);
  struct Step {
    unsigned message;
    WPARAM wParam;
    int moveX, moveY;
    bool fullScreen;
    int wantX, wantY;
  };
  // The rows run in order on one window, so each builds on the state left by those before it. A
  // row whose move must be ignored expects the last good position again.
  const Step steps[] = {
      {WM_NULL, 0, 0, 0, false, 100, 50},  // as created
      {WM_MOVE, 0, 300, 200, false, 300, 200},
      {WM_MOVE, 0, -20, -10, false, -20, -10},  // partly off the desktop is still a place
      {WM_SIZE, SIZE_MINIMIZED, 0, 0, false, -20, -10},
      {WM_MOVE, 0, -32000, -32000, false, -20, -10},
      {WM_SIZE, SIZE_RESTORED, 0, 0, false, -20, -10},
      {WM_MOVE, 0, 40, 30, false, 40, 30},
      {WM_MOVE, 0, 0, 0, true, 40, 30},
      // Back to a window: centred in the work area, as the switch places it.
      {WM_NULL, 0, 0, 0, false, (1024 - 640) >> 1, (768 - 480) >> 1},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(::testing::Message() << st.message << " " << st.moveX << "," << st.moveY);
    // The mode switches before the row's message is sent, so the move to 0,0 arrives when full
    // screen is already on and must not replace 40,30.
    if (st.fullScreen != IsFullScreen()) {
      SetFullScreenFlag(st.fullScreen);
      w.UpdateScreenMode();
    }
    if (st.message == WM_MOVE) w.SendMessage(WM_MOVE, 0, MakePointParam(st.moveX, st.moveY));
    if (st.message == WM_SIZE) w.SendMessage(WM_SIZE, st.wParam, 0);
    // In the first row this update finds nothing changed and must leave the created position
    // alone. In the last one the switch above has already centred the window, and a second update
    // must keep it there.
    if (st.message == WM_NULL && !st.fullScreen && !IsFullScreen()) w.UpdateScreenMode();
    ASSERT_TRUE(w.GetWindowedPos(x, y));
    EXPECT_EQ(x, st.wantX);
    EXPECT_EQ(y, st.wantY);
  }
}

TEST_F(WindowTest, FullScreenPictureIsLetterboxedForTheMouse) {
  SetFullScreenFlag(true);
  CWindow w;
  ASSERT_EQ(w.Create(Options(640, 480, INT_MAX, INT_MAX)), 0);
  FakeNativeWindow* n = m_Backend.last;
  // The height limits the scale to 1080 / 480 = 2.25, so the picture is 640 * 2.25 = 1440 wide
  // with bars of (1920 - 1440) / 2 = 240. The cursor set below is on its last pixel: 1439 / 2.25
  // and 1079 / 2.25 are cut to 639 and 479.
  n->SetSize(1920, 1080);
  n->cursorX = 240 + 1439;
  n->cursorY = 1079;
  int x = 0, y = 0;
  ASSERT_TRUE(w.GetCursorPos(x, y));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  // A place in the bar is not clamped to the picture's edge; it comes out negative, so callers can
  // tell it is outside.
  n->cursorX = 239;  // in the left bar
  w.GetCursorPos(x, y);
  EXPECT_LT(x, 0);
}

TEST_F(WindowTest, CursorShowsOnlyOnChangeAndNeverWhenForbidden) {
  CWindow w;
  ASSERT_EQ(w.Create(Options(640, 480, 0, 0)), 0);
  FakeNativeWindow* n = m_Backend.last;
  // The cursor counts as shown from the start, so this request must not reach the machine.
  w.ShowCursor(true);
  EXPECT_EQ(n->cursorCalls, 0);
  w.ShowCursor(false);
  w.ShowCursor(false);
  EXPECT_EQ(n->cursorCalls, 1);
  w.SetNeverShowCursor(true);
  w.ShowCursor(true);
  EXPECT_FALSE(w.IsCursorShown());
  EXPECT_EQ(n->cursorCalls, 1);
}

TEST_F(WindowTest, MinimisedFlagFollowsSizeAndActivation) {
  CWindow w;
  ASSERT_EQ(w.Create(Options(640, 480, 0, 0)), 0);
  w.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_TRUE(w.IsMinimized());
  // Maximising does not clear the flag. Activation with a wParam of 1 does, and so does
  // SIZE_RESTORED further down.
  w.SendMessage(WM_SIZE, SIZE_MAXIMIZED, 0);
  EXPECT_TRUE(w.IsMinimized());
  w.SendMessage(WM_ACTIVATEAPP, 1, 0);
  EXPECT_FALSE(w.IsMinimized());
  w.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  w.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_FALSE(w.IsMinimized());
}

TEST_F(WindowTest, UnhandledCloseDestroysTheWindow) {
  CWindow w;
  ASSERT_EQ(w.Create(Options(640, 480, 0, 0)), 0);
  // Nothing here handles the message, so the default action applies. The CWindow object stays
  // usable: a later SetPos returns 0 and moves nothing.
  w.SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(w.GetHandle(), nullptr);
  EXPECT_EQ(w.SetPos(1, 1), 0);
}

TEST_F(WindowTest, MachineMousePositionsArriveInGamePixels) {
  CWindow w;
  w.SetMenu(true, 20);
  ASSERT_EQ(w.Create(Options(640, 480, 0, 0)), 0);
  // The fake sends window pixels, strip included. The queued message must hold y = 30 - 20 = 10,
  // while x is unchanged. The second PeekMessage shows that the first one took the message out.
  m_Backend.last->Send(WM_LBUTTONDOWN, 0, MakePointParam(10, 30));
  ZWindowMessage m;
  ASSERT_TRUE(w.PeekMessage(m));
  EXPECT_EQ(m.message, WM_LBUTTONDOWN);
  EXPECT_EQ(PointParamX(m.lParam), 10);
  EXPECT_EQ(PointParamY(m.lParam), 10);
  EXPECT_FALSE(w.PeekMessage(m));
}

TEST(WindowClassTest, SystemClassesAreExactNames) {
  for (const char* c : {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"}) {
    EXPECT_TRUE(CWindow::IsSystemClass(c)) << c;
  }
  // Case, a trailing space and the empty name all count, so no trimming or case folding may happen
  // before the comparison.
  for (const char* c : {"listbox", "LISTBOX ", "DIRIREVAZEZAZOVID", ""}) EXPECT_FALSE(CWindow::IsSystemClass(c)) << c;
}

struct MappingCase {
  int outW, outH;
  ZRect want;
};

TEST(ViewMappingTest, LetterboxKeepsTheAspectCentred) {
  // The smaller of the two scales wins. For 800x1000 that is 800 / 640 = 1.25, which gives a
  // height of 600 and bars of (1000 - 600) / 2 = 200 above and below.
  const MappingCase cases[] = {
      {1920, 1080, {240, 0, 1440, 1080}},
      {640, 480, {0, 0, 640, 480}},
      {800, 1000, {0, 200, 800, 600}},
      {1280, 1024, {0, 32, 1280, 960}},
  };
  for (const MappingCase& c : cases) {
    ZRect r = ZViewMapping::Letterboxed(640, 480, c.outW, c.outH).GetPictureRect();
    EXPECT_EQ(r.x, c.want.x) << c.outW;
    EXPECT_EQ(r.y, c.want.y) << c.outW;
    EXPECT_EQ(r.w, c.want.w) << c.outW;
    EXPECT_EQ(r.h, c.want.h) << c.outW;
  }
}

TEST(ViewMappingTest, GamePixelsSurviveTheRoundTrip) {
  // The 700x500 output is the hard case, since its scale of 500 / 480 is not a whole number and
  // rounding could land on a neighbouring pixel. No case shrinks the picture, as two game pixels
  // would then have to share one window pixel.
  for (ZViewMapping m : {ZViewMapping::Windowed(640, 480, 20), ZViewMapping::Letterboxed(640, 480, 1920, 1080),
                         ZViewMapping::Letterboxed(640, 480, 700, 500)}) {
    for (int gx : {0, 1, 319, 639}) {
      for (int gy : {0, 7, 479}) {
        int wx = 0, wy = 0, bx = 0, by = 0;
        m.GameToWindow(gx, gy, wx, wy);
        m.WindowToGame(wx, wy, bx, by);
        EXPECT_EQ(bx, gx);
        EXPECT_EQ(by, gy);
      }
    }
  }
}

}  // namespace
