// The mouse: buttons and wheel from window messages, the position read from
// the window in game pixels, and the per-frame snapshot with its two guard
// frames.
#pragma once

#include "platform/os/window_hook.h"

class CMouseState : public CWindowHookBase {
 public:
  CMouseState();
  ~CMouseState() override;
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  // The pointer in game pixels, read now. In a window, unless keep-outside is
  // set, a pointer outside the picture releases both buttons.
  virtual void GetXY(int& x, int& y);
  virtual bool IsRightDown() { return m_RightDown; }
  virtual bool IsLeftDown() { return m_LeftDown; }
  // Position and the button word: bit 0 right, bit 1 left.
  virtual void GetInfo(int& x, int& y, int& buttons);
  // Returns the left hit.
  virtual bool GetButtonHit(bool& left, bool& right);
  virtual void ResetButtonHit();
  virtual void SetXY(int x, int y);
  virtual void SetKeepOutside(bool keep) { m_KeepOutside = keep; }
  // -1 a notch away from the user, +1 towards; read and clear.
  virtual int GetWheel();

 protected:
  bool m_RightDown = false;
  bool m_LeftDown = false;
  bool m_PrevRight = false;
  bool m_PrevLeft = false;
  bool m_KeepOutside = false;
  int m_Wheel = 0;
};

class CMouseTracker : public CMouseState {
 public:
  void GetXY(int& x, int& y) override;
  bool IsRightDown() override { return m_CurRight; }
  bool IsLeftDown() override { return m_CurLeft; }
  void GetInfo(int& x, int& y, int& buttons) override;
  // Hits of the frame without the guard; returns the left hit.
  bool GetButtonHit(bool& left, bool& right) override;
  void ResetButtonHit() override;
  void SetXY(int x, int y) override;
  int GetWheel() override { return m_FrameWheel; }
  virtual bool IsRightHit();
  virtual bool IsLeftHit();
  // Returns the left release.
  virtual bool GetButtonRelease(bool& left, bool& right);
  virtual bool IsRightRelease();
  virtual bool IsLeftRelease();
  // Once per frame.
  virtual void Update();
  virtual bool IsGuardActive() { return m_Guard != 0; }
  // The device now, past the snapshot.
  void GetLiveXY(int& x, int& y) { CMouseState::GetXY(x, y); }

 private:
  bool m_CurRight = false;
  bool m_CurLeft = false;
  bool m_LastRight = false;
  bool m_LastLeft = false;
  int m_FrameWheel = 0;
  int m_Buttons = 0;
  int m_X = 0, m_Y = 0;
  int m_Guard = 2;
};
