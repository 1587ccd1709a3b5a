// The input the engine step reads each frame: the shell's input manager in
// the program, a scripted sequence in headless runs and tests.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "layers/frame_input.h"
#include "platform/os/input_manager.h"

// The keyboard and mouse of the application window.
class ZShellInput : public ZEngineInput {
 public:
  ZShellInput(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor) : m_Input(frameRate, cursor) {}
  void Update() override { m_Input.Update(); }
  bool IsEscapePress() const override { return m_Input.IsEscapePress(); }
  bool IsLeftPush() const override { return m_Input.IsLeftPush(); }
  bool IsRightPush() const override { return m_Input.IsRightPush(); }
  bool IsLeftPress() const override { return m_Input.IsLeftPress(); }
  bool IsRightPress() const override { return m_Input.IsRightPress(); }
  bool IsCurLeftPush() const override { return m_Input.IsCurLeftPush(); }
  bool IsCurRightPush() const override { return m_Input.IsCurRightPush(); }
  bool IsCurMoved() const override { return m_Input.IsCurMoved(); }
  bool IsSkipPress() const override { return m_Input.IsSkipPress(); }
  int GetCurDirPush() const override { return m_Input.GetCurDirPush(); }
  int GetWheelStep() const override { return m_Input.GetWheelStep(); }
  int GetFunctionKeyPush() const override { return m_Input.GetFunctionKeyPush(); }
  int GetShiftFunctionKey() const override { return m_Input.GetShiftFunctionKey(); }
  void GetMousePos(int& x, int& y) override { m_Input.GetMousePos(x, y); }
  void GetCurMousePos(int& x, int& y) const override { m_Input.GetCurMousePos(x, y); }
  void SetMousePos(int x, int y) override { m_Input.SetMousePos(x, y); }
  int MoveMouseTo(int x, int y, int speed, int ease) override { return m_Input.MoveMouseTo(x, y, speed, ease); }
  bool IsMouseMoving() const override { return m_Input.IsMouseMoving(); }
  void HideCursor() override { m_Input.HideCursor(); }
  void UnhideCursor() override { m_Input.UnhideCursor(); }

 private:
  ZInputManager m_Input;
};

// Frames counted from 1 by Update; a frame in a set or map has that input.
// A virtual cursor stands in for the mouse: a scripted move puts it at its
// place in that frame, and smooth moves glide it as the window's do.
class ZScriptedInput : public ZEngineInput {
 public:
  void Update() override;
  bool IsEscapePress() const override { return escapeFrames.count(frame) != 0; }
  bool IsLeftPush() const override { return leftFrames.count(frame) != 0; }
  bool IsRightPush() const override { return rightFrames.count(frame) != 0; }
  bool IsLeftPress() const override { return IsLeftPush() || leftHoldFrames.count(frame) != 0; }
  bool IsRightPress() const override { return IsRightPush() || rightHoldFrames.count(frame) != 0; }
  bool IsCurLeftPush() const override { return IsLeftPush(); }
  bool IsCurRightPush() const override { return IsRightPush(); }
  bool IsCurMoved() const override { return m_Moved; }
  bool IsSkipPress() const override { return skipFrames.count(frame) != 0; }
  int GetCurDirPush() const override { return ValueAt(dirFrames); }
  int GetFunctionKeyPush() const override { return ValueAt(functionKeyFrames); }
  int GetShiftFunctionKey() const override { return 0; }
  void GetMousePos(int& x, int& y) override {
    x = m_X;
    y = m_Y;
  }
  void GetCurMousePos(int& x, int& y) const override {
    x = m_CurX;
    y = m_CurY;
  }
  void SetMousePos(int x, int y) override {
    m_X = x;
    m_Y = y;
  }
  int MoveMouseTo(int x, int y, int speed, int ease) override { return m_Glide.Queue(m_X, m_Y, x, y, speed, ease); }
  bool IsMouseMoving() const override { return m_Glide.IsMoving(); }
  void HideCursor() override { cursorHidden = true; }
  void UnhideCursor() override { cursorHidden = false; }

  // Reads "FRAME event" lines: "move X Y" (the pointer in game pixels),
  // "left", "right", "hold left", "hold right", "dir N" (keypad digit),
  // "key N" (function key N), "skip", "escape". Blank lines and lines
  // starting with '#' are skipped; a bad line gets one error line naming it
  // and is skipped. False when the file cannot be read.
  bool LoadScript(const std::string& fileName);

  int frame = 0;
  std::set<int> escapeFrames;
  std::set<int> leftFrames;
  std::set<int> rightFrames;
  std::set<int> leftHoldFrames;
  std::set<int> rightHoldFrames;
  std::set<int> skipFrames;
  std::map<int, int> dirFrames;
  std::map<int, int> functionKeyFrames;
  std::map<int, std::pair<int, int>> moveFrames;
  bool cursorHidden = false;

 private:
  int ValueAt(const std::map<int, int>& frames) const {
    auto it = frames.find(frame);
    return it == frames.end() ? 0 : it->second;
  }

  ZMouseGlide m_Glide;
  int m_X = 0, m_Y = 0;
  int m_CurX = 0, m_CurY = 0;
  bool m_Moved = false;
};
