/*
 * Drives the input manager frame by frame with a fake keyboard, a fake native window and a virtual
 * clock, so that timing and input are exact. A test sets the held keys, sends window messages or
 * moves the fake pointer, and then calls Frame(), which first dispatches the messages and then
 * updates the input. Push results hold for the frame in which a key or button goes down, press
 * results for as long as it is held. The last tests check the key binding table and the scancode
 * mapping without the fixture.
 */
#include "platform/os/input_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "fake_window_backend.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/frame_timer.h"
#include "platform/os/key_codes.h"

namespace {

class FakeKeyboard : public ZKeyboardSource {
 public:
  // Installs itself as the global keyboard source for its lifetime, so two of these must not
  // overlap.
  FakeKeyboard() { SetKeyboardSource(this); }
  ~FakeKeyboard() override { SetKeyboardSource(nullptr); }
  bool Acquire() override {
    ++acquires;
    return active;
  }
  bool Read(std::uint8_t out[256]) override {
    // The loss is reported once. The flag clears itself, and the next Read delivers the keys
    // again.
    if (lost) {
      lost = false;
      return false;
    }
    std::memcpy(out, keys, 256);
    return true;
  }
  void Hold(std::initializer_list<int> down) {
    // Hold replaces the whole state: a key not in the list is up afterwards, and an empty list
    // releases everything.
    std::memset(keys, 0, sizeof keys);
    // DirectInput marks a key that is down by the high bit of its byte.
    for (int k : down) keys[k] = 0x80;
  }
  std::uint8_t keys[256] = {};
  bool active = true;
  bool lost = false;
  int acquires = 0;
};

class CursorLog : public ZCursorVisibility {
 public:
  // Shows are logged as true and hides as false, so the log gives both the number of changes and
  // their order.
  void ShowMouseCursor() override { events.push_back(true); }
  void HideMouseCursor() override { events.push_back(false); }
  std::vector<bool> events;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock goes in before the window, the frame manager and the input manager are set
    // up, so none of them starts out on real time.
    SetClock(&m_Clock);
    CWindowCreateInfo o;
    o.width = 640;
    o.height = 480;
    ASSERT_EQ(m_App.GetWindow().Create(o), 0);
    // The backend remembers the window it made last, so this has to follow Create.
    m_Native = m_Backend.last;
    CAppManager::Add(&m_App);
    m_Frames.Init();
    m_Frames.SetFPS(50);
    m_Input = std::make_unique<ZInputManager>(m_Frames, m_Cursor);
  }
  void TearDown() override {
    // The input manager was built on m_Frames and m_Cursor and goes first, while the application
    // and the clock are still in place.
    m_Input.reset();
    CAppManager::Remove(&m_App);
    SetClock(nullptr);
  }
  // One frame: the machine's messages, then the input read.
  void Frame() {
    ZWindowMessage m;
    while (m_App.GetWindow().PeekMessage(m)) m_App.GetWindow().DispatchMessage(m);
    m_Input->Update();
  }
  void Send(unsigned message, WPARAM w = 0) {
    // The position is that of the pointer at the time of sending. Moving the pointer afterwards
    // does not change a message already sent.
    m_Native->Send(message, w, MakePointParam(m_Native->cursorX, m_Native->cursorY));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // 20 ms is exactly one frame at the 50 frames per second set in SetUp, so n frames take n *
      // 20 ms.
      m_Clock.Advance(20);
      m_Frames.Wait();
      m_Frames.EndFrame();
      Frame();
    }
  }

  ZVirtualClock m_Clock{5000};
  // Members are destroyed in reverse order: the backend and the keyboard stand before the
  // application and so outlive it.
  FakeWindowBackend m_Backend;
  FakeKeyboard m_Keys;
  CApplication m_App;
  FakeNativeWindow* m_Native = nullptr;
  ZFrameRateManager m_Frames;
  CursorLog m_Cursor;
  std::unique_ptr<ZInputManager> m_Input;
};

TEST_F(InputTest, HeldKeyIsPushedInItsFirstFrameOnly) {
  m_Keys.Hold({DIK_RETURN});
  Frame();
  EXPECT_TRUE(m_Input->IsLeftPush());
  EXPECT_TRUE(m_Input->IsLeftPress());
  Frame();
  EXPECT_FALSE(m_Input->IsLeftPush());
  EXPECT_TRUE(m_Input->IsLeftPress());
  m_Keys.Hold({});
  Frame();
  EXPECT_FALSE(m_Input->IsLeftPress());
}

TEST_F(InputTest, EnterAndClickInOneFrameGiveOnePush) {
  Frame();
  Frame();  // past the tracker's guard frames
  m_Keys.Hold({DIK_RETURN});
  Send(WM_LBUTTONDOWN);
  Frame();
  EXPECT_TRUE(m_Input->IsLeftPush());
  EXPECT_TRUE(m_Input->IsCurLeftPush());
  Frame();
  EXPECT_FALSE(m_Input->IsLeftPush());
}

TEST_F(InputTest, DecideAndCancelKeysActAsTheButtons) {
  struct Case {
    int key;
    bool left, right;
  };
  const Case cases[] = {{DIK_RETURN, true, false}, {DIK_NUMPADENTER, true, false}, {DIK_X, true, false},
                        {DIK_SPACE, false, true},  {DIK_DECIMAL, false, true},     {DIK_Z, false, true},
                        {DIK_A, false, false}};
  for (const Case& c : cases) {
    // Releasing the keys for one frame makes the next Hold a new push. Without it, Enter followed
    // by keypad Enter would be one long press.
    m_Keys.Hold({});
    Frame();
    m_Keys.Hold({c.key});
    Frame();
    EXPECT_EQ(m_Input->IsLeftPush(), c.left) << c.key;
    EXPECT_EQ(m_Input->IsRightPush(), c.right) << c.key;
    EXPECT_EQ(m_Input->GetState().decideCancelPush, c.left || c.right) << c.key;
  }
}

TEST_F(InputTest, DirectionsCancelInOppositePairs) {
  struct Case {
    std::initializer_list<int> keys;
    int push;
  };
  // Results follow the numeric keypad: 8 is up, 2 down, 4 left, 6 right, with the diagonals
  // between them. Up and Right give 9. Left, Right and Up give 8, since the first two cancel out.
  const Case cases[] = {
      {{DIK_UP}, 8},           {{DIK_NUMPAD2}, 2},        {{DIK_LEFT}, 4},          {{DIK_RIGHT}, 6},
      {{DIK_UP, DIK_DOWN}, 0}, {{DIK_UP, DIK_RIGHT}, 9},  {{DIK_UP, DIK_LEFT}, 7},  {{DIK_DOWN, DIK_LEFT}, 1},
      {{DIK_DOWN, DIK_RIGHT}, 3}, {{DIK_LEFT, DIK_RIGHT, DIK_UP}, 8}, {{}, 0},
  };
  for (const Case& c : cases) {
    m_Keys.Hold({});
    Frame();
    m_Keys.Hold(c.keys);
    Frame();
    EXPECT_EQ(m_Input->GetCurDirPush(), c.push);
    EXPECT_EQ(m_Input->GetCurDirPress(), c.push);
    Frame();
    EXPECT_EQ(m_Input->GetCurDirPush(), 0);  // held, not pushed again
    EXPECT_EQ(m_Input->GetCurDirPress(), c.push);
  }
}

TEST_F(InputTest, WheelKeysStepOnceWhileHeld) {
  m_Keys.Hold({DIK_NEXT});
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), 1);
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), 0);
  m_Keys.Hold({DIK_PRIOR});
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), -1);
  // Both together fall back to the mouse wheel.
  m_Keys.Hold({DIK_PRIOR, DIK_NEXT});
  // A negative delta is a turn toward the user. It gives +1, the same as Page Down, so the sign is
  // the reverse of the message's.
  Send(WM_MOUSEWHEEL, static_cast<WPARAM>(-WHEEL_DELTA));
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), 1);
}

TEST_F(InputTest, WheelNotchesInConsecutiveFramesGiveOneStep) {
  Send(WM_MOUSEWHEEL, WHEEL_DELTA);  // away from the user
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), -1);
  Send(WM_MOUSEWHEEL, WHEEL_DELTA);
  Frame();
  // This notch comes straight after the last one and counts as the same turn. A new step needs a
  // frame without a notch in between.
  EXPECT_EQ(m_Input->GetWheelStep(), 0);
  Frame();  // a frame without a notch
  Send(WM_MOUSEWHEEL, WHEEL_DELTA);
  Frame();
  EXPECT_EQ(m_Input->GetWheelStep(), -1);
}

TEST_F(InputTest, MouseWheelIsReadAndCleared) {
  CMouseState mouse;
  m_Native->Send(WM_MOUSEWHEEL, WHEEL_DELTA, 0);
  ZWindowMessage m;
  while (m_App.GetWindow().PeekMessage(m)) m_App.GetWindow().DispatchMessage(m);
  // Reading takes the notches away: the first call returns the step, the second finds nothing
  // left.
  EXPECT_EQ(mouse.GetWheel(), -1);
  EXPECT_EQ(mouse.GetWheel(), 0);
}

TEST_F(InputTest, TrackerIgnoresClicksInItsFirstTwoFrames) {
  CMouseTracker& mouse = m_Input->GetMouse();
  Send(WM_LBUTTONDOWN);
  Frame();  // first frame
  EXPECT_TRUE(mouse.IsGuardActive());
  EXPECT_FALSE(mouse.IsLeftHit());
  EXPECT_TRUE(m_Input->IsLeftPush());  // the input manager does not use the guard
  Send(WM_LBUTTONUP);
  Frame();  // second frame
  EXPECT_FALSE(mouse.IsGuardActive());
  EXPECT_FALSE(mouse.IsLeftRelease() && mouse.IsGuardActive());
  Send(WM_RBUTTONDOWN);
  Frame();
  EXPECT_TRUE(mouse.IsRightHit());
}

TEST_F(InputTest, GuardCountsDownOverTwoUpdates) {
  // A new tracker starts out guarded. The first update leaves the guard on and the second lifts
  // it, which is why two frames of clicks are ignored.
  CMouseTracker tracker;
  EXPECT_TRUE(tracker.IsGuardActive());
  tracker.Update();
  EXPECT_TRUE(tracker.IsGuardActive());
  tracker.Update();
  EXPECT_FALSE(tracker.IsGuardActive());
}

TEST_F(InputTest, PointerOutsideTheWindowReleasesTheButtons) {
  Frames(2);
  m_Native->cursorX = 100;
  m_Native->cursorY = 100;
  Send(WM_LBUTTONDOWN);
  Send(WM_RBUTTONDOWN);
  Frame();
  EXPECT_TRUE(m_Input->IsLeftPress());
  struct Case {
    int x, y;
    bool inside;
  };
  // The window is 640 by 480, so 639 and 479 are the last positions inside, and 640 and 480 are
  // already outside.
  const Case cases[] = {{-1, 10, false}, {10, -1, false}, {640, 10, false}, {10, 480, false},
                        {639, 479, true}, {0, 0, true}};
  for (const Case& c : cases) {
    // An outside case has released the buttons, so each round presses them again. The press is
    // sent before the pointer moves, at the previous position.
    Send(WM_LBUTTONDOWN);
    Send(WM_RBUTTONDOWN);
    m_Native->cursorX = c.x;
    m_Native->cursorY = c.y;
    Frame();
    EXPECT_EQ(m_Input->IsLeftPress(), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(m_Input->IsRightPress(), c.inside) << c.x << "," << c.y;
  }
  // Keep-outside holds them.
  m_Input->GetMouse().SetKeepOutside(true);
  Send(WM_LBUTTONDOWN);
  m_Native->cursorX = -20;
  Frame();
  EXPECT_TRUE(m_Input->IsLeftPress());
}

TEST_F(InputTest, LiveAndFramePositionsDiffer) {
  m_Native->cursorX = 10;
  m_Native->cursorY = 20;
  Frame();
  EXPECT_TRUE(m_Input->IsCurMoved());
  // Moved without a Frame() call: the frame's position stays at 10 while the live one reads 30.
  m_Native->cursorX = 30;
  int x = 0, y = 0;
  m_Input->GetCurMousePos(x, y);
  EXPECT_EQ(x, 10);
  m_Input->GetMousePos(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
  Frame();
  // Movement is judged between two frames' positions. Here that is 10 to 30, and in the next frame
  // 30 to 30, which is none.
  EXPECT_TRUE(m_Input->IsCurMoved());
  Frame();
  EXPECT_FALSE(m_Input->IsCurMoved());
}

TEST_F(InputTest, SmoothMoveOfElevenSteps) {
  Frame();  // the snapshot is at (0, 0)
  // The way is 500 long, as 300, 400 and 500 form a right triangle. At speed 50 that gives 500 /
  // 50 + 1 = 11 steps.
  EXPECT_EQ(m_Input->MoveMouseTo(300, 400, 50, 5), 1);
  EXPECT_TRUE(m_Input->IsMouseMoving());
  std::vector<std::pair<int, int>> path;
  int frames = 0;
  // The limit turns a move that does not end into a failed test instead of a hang.
  while (m_Input->IsMouseMoving() && frames < 100) {
    // Cleared before each frame, so a frame without a warp adds no point. The last frame just
    // takes the move off the queue, hence 15 frames but 14 points.
    m_Native->warps.clear();
    Frame();
    ++frames;
    if (!m_Native->warps.empty()) path.push_back(m_Native->warps.back());
  }
  EXPECT_EQ(frames, 15);  // 9 linear steps, 5 easing steps, one frame to dequeue
  ASSERT_EQ(path.size(), 14u);
  for (int k = 1; k <= 9; ++k) {
    // Integer division drops the fraction: step 1 is (27, 36) and step 9 is (245, 327).
    EXPECT_EQ(path[k - 1], std::make_pair(300 * k / 11, 400 * k / 11)) << k;
  }
  // The last two steps' distance with a triangular slow-down.
  const std::pair<int, int> easing[] = {{264, 352}, {279, 372}, {290, 386}, {297, 396}, {300, 400}};
  // The last two of the 11 steps cover (54, 72). What is left of it after each easing step is 10,
  // 6, 3, 1 and 0 fifteenths, rounded down: 300 - 36 = 264, then 300 - 21 = 279, and so on.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(path[9 + k], easing[k]) << k;
}

TEST_F(InputTest, SmoothMoveAtSpeedZeroStillArrives) {
  Frame();
  EXPECT_EQ(m_Input->MoveMouseTo(3, 4, 0, 5), 1);  // as speed 1: 6 steps
  // Added while the first move is still waiting, so the result is 2. Both run in turn, and the
  // pointer ends where the second one leads.
  EXPECT_EQ(m_Input->MoveMouseTo(0, 0, 10, 5), 2);
  int frames = 0;
  while (m_Input->IsMouseMoving() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_EQ(m_Native->warps.back(), std::make_pair(0, 0));
}

TEST_F(InputTest, MoveToTheSamePlaceTakesTwoSteps) {
  Frame();
  // The linear part is the number of steps less two: 11 - 2 = 9 in the long move, 2 - 2 = 0 here.
  m_Input->MoveMouseTo(0, 0, 50, 5);
  int frames = 0;
  while (m_Input->IsMouseMoving()) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // no linear steps, 5 easing steps, the dequeue
}

TEST_F(InputTest, AutoHideHidesAStillCursorAfterTwoSeconds) {
  Frame();
  m_Input->HideCursor();
  // Turning auto-hide on hides the cursor at once, without waiting for the two seconds.
  EXPECT_EQ(m_Cursor.events, std::vector<bool>{false});
  m_Input->HideCursor();  // already on: nothing
  EXPECT_EQ(m_Cursor.events.size(), 1u);
  m_Native->cursorX = 5;
  Frames(1);
  EXPECT_EQ(m_Cursor.events, (std::vector<bool>{false, true}));  // movement shows it
  Frames(99);  // 1980 ms still
  EXPECT_EQ(m_Cursor.events.size(), 2u);
  Frames(1);  // 2000 ms
  EXPECT_EQ(m_Cursor.events, (std::vector<bool>{false, true, false}));
  Frames(10);
  // Once hidden, a still cursor is not hidden again, so ten more frames add no event.
  EXPECT_EQ(m_Cursor.events.size(), 3u);
  m_Native->cursorX = 6;
  Frames(1);
  EXPECT_EQ(m_Cursor.events.back(), true);
  m_Native->cursorX = 7;
  Frames(1);  // moving while shown restarts the timer without another show
  EXPECT_EQ(m_Cursor.events.size(), 4u);
  m_Input->UnhideCursor();
  // One more event is logged although the cursor was already showing.
  EXPECT_EQ(m_Cursor.events.size(), 5u);
  EXPECT_FALSE(m_Input->IsAutoHide());
}

TEST_F(InputTest, FunctionKeysAndShift) {
  m_Keys.Hold({DIK_F1 + 4});
  Frame();
  EXPECT_EQ(m_Input->GetFunctionKeyPush(), 5);
  m_Keys.Hold({});
  Frame();
  m_Keys.Hold({DIK_LSHIFT, DIK_F1 + 4});
  Frame();
  // Left Shift takes F5 away from the plain function keys but does not make it a shifted one.
  // Right Shift with F12 below does.
  EXPECT_EQ(m_Input->GetFunctionKeyPush(), 0);
  EXPECT_EQ(m_Input->GetShiftFunctionKey(), 0);
  m_Keys.Hold({DIK_RSHIFT, DIK_F12});
  Frame();
  EXPECT_EQ(m_Input->GetShiftFunctionKey(), 12);
  Frame();
  EXPECT_EQ(m_Input->GetShiftFunctionKey(), 0);  // hit, not held
  // The DIK codes of F11 and F12 do not follow on from F10, so adding to DIK_F1 would not reach
  // them.
  m_Keys.Hold({DIK_F11});
  Frame();
  EXPECT_EQ(m_Input->GetFunctionKeyPush(), 11);
}

TEST_F(InputTest, SkipAndEscapeAreHeldStates) {
  m_Keys.Hold({DIK_RCONTROL, DIK_ESCAPE});
  Frame();
  // The second frame matters: a result that held just for the first frame would be gone by now.
  Frame();
  EXPECT_TRUE(m_Input->IsSkipPress());
  EXPECT_TRUE(m_Input->IsEscapePress());
}

TEST_F(InputTest, KeyboardReacquiresWhenTheApplicationComesBack) {
  m_Keys.Hold({DIK_A});
  m_Keys.lost = true;
  m_Keys.active = false;
  CDirectInputKeyboard keyboard;
  EXPECT_EQ(keyboard.Input(), 1);  // lost and cannot acquire again
  EXPECT_FALSE(keyboard.IsAcquired());
  EXPECT_FALSE(keyboard.IsKeyDown(DIK_A));
  EXPECT_EQ(keyboard.Input(), 1);  // still away: all keys up
  m_Keys.active = true;
  m_Native->Send(WM_ACTIVATEAPP, 1, 0);
  ZWindowMessage m;
  while (m_App.GetWindow().PeekMessage(m)) m_App.GetWindow().DispatchMessage(m);
  // The activation message alone brings the keyboard back, before Input() is called again.
  EXPECT_TRUE(keyboard.IsAcquired());
  EXPECT_EQ(keyboard.Input(), 0);
  EXPECT_TRUE(keyboard.IsKeyDown(DIK_A));
  // While away, all keys counted as up, so the A held throughout is reported as newly hit.
  EXPECT_TRUE(keyboard.IsKeyHit(DIK_A));
}

TEST(KeyBindingTableTest, SeventeenthDeviceIsNotAdded) {
  struct Dev : CKeyStateBase {
    int Input() override {
      ++reads;
      return 0;
    }
    int reads = 0;
  } devs[17];
  // The table is given pointers to the devices. They are declared first and so outlive it.
  CKeyBindingTable table;
  for (Dev& d : devs) table.AddDevice(&d);
  table.Input();
  EXPECT_EQ(devs[15].reads, 1);
  // The table takes 16 devices, with indices 0 to 15. The seventeenth is dropped and is not read.
  EXPECT_EQ(devs[16].reads, 0);
  table.AddBinding(88, 0, 1);  // out of range: ignored
  table.AddBinding(3, 16, 1);  // a device that is not there never reports
  EXPECT_FALSE(table.IsKeyDown(3));
}

TEST(KeyCodeTest, ScancodesMapToTheClassicNumbers) {
  struct Case {
    int scancode;
    int key;
  };
  // SDL scancodes: 41 Escape, 40 Return, 88 keypad Enter, 82 Up, 81 Down,
  // 75 Page Up, 78 Page Down, 69 F12, 224 left Ctrl, 228 right Ctrl, 29 Z.
  const Case cases[] = {{41, DIK_ESCAPE}, {40, DIK_RETURN}, {88, DIK_NUMPADENTER}, {82, DIK_UP},
                        {81, DIK_DOWN},   {75, DIK_PRIOR},  {78, DIK_NEXT},        {69, DIK_F12},
                        {224, DIK_LCONTROL}, {228, DIK_RCONTROL}, {29, DIK_Z},     {0, 0},
                        {-1, 0},          {100000, 0}};
  // 0, -1 and 100000 stand for no key and must give 0, so the mapping has to cope with numbers
  // outside its range.
  for (const Case& c : cases) EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << c.scancode;
}

}  // namespace
