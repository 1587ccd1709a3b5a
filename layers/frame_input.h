// The input of the frame as the layers and the match read it: the pushes
// and holds of the two buttons, the pointer as recorded for the frame and
// live, directions, function keys and smooth cursor moves. The window's
// input manager serves it in the program, a scripted sequence in headless
// runs and tests.
#pragma once

class ZEngineInput {
 public:
  virtual ~ZEngineInput() = default;
  virtual void Update() = 0;
  virtual bool IsEscapePress() const = 0;
  // The left button or decide key, the right button or cancel key, pushed
  // this frame (live state) and held now.
  virtual bool IsLeftPush() const = 0;
  virtual bool IsRightPush() const = 0;
  virtual bool IsLeftPress() const = 0;
  virtual bool IsRightPress() const = 0;
  // The same pushes and a pointer movement as recorded for the frame.
  virtual bool IsCurLeftPush() const = 0;
  virtual bool IsCurRightPush() const = 0;
  virtual bool IsCurMoved() const = 0;
  // A Ctrl key held (it speeds transitions up).
  virtual bool IsSkipPress() const = 0;
  // Keypad digit of the direction pushed this frame, 0 none.
  virtual int GetCurDirPush() const = 0;
  // Wheel steps of this frame: below 0 up, above 0 down.
  virtual int GetWheelStep() const { return 0; }
  // 1 to 12 for F1 to F12 pushed without Shift, else 0.
  virtual int GetFunctionKeyPush() const = 0;
  // 1 to 12 for Shift with a function key pushed, else 0.
  virtual int GetShiftFunctionKey() const = 0;
  // Game pixels: the pointer now, and as recorded for the frame.
  virtual void GetMousePos(int& x, int& y) = 0;
  virtual void GetCurMousePos(int& x, int& y) const = 0;
  virtual void SetMousePos(int x, int y) = 0;
  // Queues a smooth move; returns the number of queued moves.
  virtual int MoveMouseTo(int x, int y, int speed, int ease) = 0;
  virtual bool IsMouseMoving() const = 0;
  virtual void HideCursor() = 0;
  virtual void UnhideCursor() = 0;
};
