// The engine's one input object: keyboard and mouse read once per frame,
// keys merged into the two buttons, the directions and the wheel, cursor
// movement, auto-hide and smooth cursor moves.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/os/keyboard.h"
#include "platform/os/mouse.h"

class ZFrameRateManager;

class CKeyBindingTable {
 public:
  static constexpr int kMaxDevices = 16;
  static constexpr int kLogicalKeys = 88;

  virtual ~CKeyBindingTable() = default;
  void AddDevice(CKeyStateBase* device);
  void ClearDevices() { m_DeviceCount = 0; }
  void AddBinding(int logicalKey, int device, int keyCode);
  void ClearBindings();
  void Input();
  bool IsKeyDown(int logicalKey) const;
  bool IsKeyHit(int logicalKey) const;

 private:
  struct Binding {
    int device;
    int keyCode;
  };
  CKeyStateBase* m_Devices[kMaxDevices] = {};
  int m_DeviceCount = 0;
  std::vector<Binding> m_Bindings[kLogicalKeys];
};

// Logical keys.
enum : int {
  kKeyEscape = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDecide = 5,
  kKeyCancel = 6,
  kKeySkip = 7,
  kKeyWheelForward = 8,
  kKeyWheelBack = 9,
  kKeyShift = 20,
  kKeyF1 = 21,  // to kKeyF1 + 11 for F12
};

struct ZInputState {
  std::uint8_t leftPush = 0, leftPress = 0, rightPush = 0, rightPress = 0;
  std::uint8_t upPush = 0, downPush = 0, leftDirPush = 0, rightDirPush = 0;
  int dirPush = 0;  // keypad digit, 0 none
  std::uint8_t upPress = 0, downPress = 0, leftDirPress = 0, rightDirPress = 0;
  int dirPress = 0;
  std::uint8_t moved = 0;
  int x = 0, y = 0;
  std::uint8_t decideCancelPush = 0, decideCancelPress = 0;
  int wheelStep = 0;
  int rawWheel = 0;
};

// How the input manager shows and hides the cursor (the engine routes it
// through its own cursor state).
class ZCursorVisibility {
 public:
  virtual ~ZCursorVisibility() = default;
  virtual void ShowMouseCursor() = 0;
  virtual void HideMouseCursor() = 0;
};

// Smooth cursor moves, one after another: each takes distance / speed + 1
// steps (at least 2) along the line, the last two slowed by the ease value.
// The window's input manager and the headless input glide alike.
class ZMouseGlide {
 public:
  // From (sx, sy) to (x, y); returns the number of queued moves.
  int Queue(int sx, int sy, int x, int y, int speed, int ease);
  // One step of the first move: true with the position to set, false when
  // no move runs (a finished move leaves the queue without a position).
  bool Step(int& x, int& y);
  bool IsMoving() const { return !m_Moves.empty(); }
  void Clear() { m_Moves.clear(); }

 private:
  struct Move {
    int sx, sy, x, y;
    int step, steps;
    int ease, easeTotal, easeRemaining, easeFrames;
  };
  std::deque<Move> m_Moves;
};

class ZInputManager {
 public:
  // frameRate gives the elapsed time of the last frame for the auto-hide
  // timer; cursor shows and hides the cursor. Both must outlive the manager.
  ZInputManager(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor);
  ~ZInputManager();
  ZInputManager(const ZInputManager&) = delete;
  ZInputManager& operator=(const ZInputManager&) = delete;

  void Update();

  bool IsLeftPush() const { return m_State.leftPush != 0; }
  bool IsLeftPress() const { return m_State.leftPress != 0; }
  bool IsRightPush() const { return m_State.rightPush != 0; }
  bool IsRightPress() const { return m_State.rightPress != 0; }
  // The pushes and the movement as recorded for the current frame.
  bool IsCurLeftPush() const { return m_State.leftPush != 0; }
  bool IsCurRightPush() const { return m_State.rightPush != 0; }
  bool IsCurMoved() const { return m_State.moved != 0; }
  int GetWheelStep() const { return m_State.wheelStep; }
  // The pointer now, in game pixels.
  void GetMousePos(int& x, int& y);
  // The pointer as recorded for the current frame.
  void GetCurMousePos(int& x, int& y) const;
  int GetCurDirPush() const { return m_State.dirPush; }
  int GetCurDirPress() const { return m_State.dirPress; }
  bool IsSkipPress() const { return m_SkipPress; }
  bool IsEscapePress() const { return m_EscapePress; }
  int GetShiftFunctionKey() const { return m_ShiftF12; }
  int GetFunctionKeyPush() const;
  const ZInputState& GetState() const { return m_State; }

  void SetMousePos(int x, int y);
  void HideCursor();
  void UnhideCursor();
  bool IsAutoHide() const { return m_AutoHide; }
  // Queues a smooth move; returns the number of queued moves.
  int MoveMouseTo(int x, int y, int speed, int ease);
  bool IsMouseMoving() const { return m_Glide.IsMoving(); }

  CMouseTracker& GetMouse() { return m_Mouse; }

 private:
  void StepMouseMove();
  static int Digit(bool up, bool down, bool left, bool right);

  const ZFrameRateManager& m_FrameRate;
  ZCursorVisibility& m_Cursor;
  ZInputState m_State;
  bool m_SkipPress = false;
  bool m_EscapePress = false;
  int m_ShiftF12 = 0;
  bool m_AutoHide = false;
  int m_AutoHideTimer = 0;
  CDirectInputKeyboard m_Keyboard;
  CKeyBindingTable m_Bindings;
  CMouseTracker m_Mouse;
  ZMouseGlide m_Glide;
};
