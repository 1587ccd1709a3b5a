// The input the engine step reads each frame: the shell's input manager in
// the program, a scripted sequence in headless runs and tests.
#pragma once

#include <memory>
#include <set>

#include "platform/os/input_manager.h"

class ZEngineInput {
 public:
  virtual ~ZEngineInput() = default;
  virtual void Update() = 0;
  virtual bool IsEscapePress() const = 0;
  virtual bool IsLeftPush() const = 0;
  virtual bool IsRightPush() const = 0;
  // The skip key held (it speeds transitions up).
  virtual bool IsSkipPress() const = 0;
  // 1 to 12 for Shift with a function key pushed, else 0.
  virtual int GetShiftFunctionKey() const = 0;
  virtual void HideCursor() = 0;
  virtual void UnhideCursor() = 0;
};

// The keyboard and mouse of the application window.
class ZShellInput : public ZEngineInput {
 public:
  ZShellInput(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor) : m_Input(frameRate, cursor) {}
  void Update() override { m_Input.Update(); }
  bool IsEscapePress() const override { return m_Input.IsEscapePress(); }
  bool IsLeftPush() const override { return m_Input.IsLeftPush(); }
  bool IsRightPush() const override { return m_Input.IsRightPush(); }
  bool IsSkipPress() const override { return m_Input.IsSkipPress(); }
  int GetShiftFunctionKey() const override { return m_Input.GetShiftFunctionKey(); }
  void HideCursor() override { m_Input.HideCursor(); }
  void UnhideCursor() override { m_Input.UnhideCursor(); }

 private:
  ZInputManager m_Input;
};

// Frames counted from 1 by Update; a frame in a set has that input.
class ZScriptedInput : public ZEngineInput {
 public:
  void Update() override { ++frame; }
  bool IsEscapePress() const override { return escapeFrames.count(frame) != 0; }
  bool IsLeftPush() const override { return leftFrames.count(frame) != 0; }
  bool IsRightPush() const override { return rightFrames.count(frame) != 0; }
  bool IsSkipPress() const override { return skipFrames.count(frame) != 0; }
  int GetShiftFunctionKey() const override { return 0; }
  void HideCursor() override { cursorHidden = true; }
  void UnhideCursor() override { cursorHidden = false; }

  int frame = 0;
  std::set<int> escapeFrames;
  std::set<int> leftFrames;
  std::set<int> rightFrames;
  std::set<int> skipFrames;
  bool cursorHidden = false;
};
