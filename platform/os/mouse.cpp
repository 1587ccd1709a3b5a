/*
 * Button and wheel state flows in from window messages through OnMessage and out through the query
 * methods. CMouseState answers from the live state, and some of its reads consume what they
 * report. CMouseTracker::Update copies that live state into a snapshot after moving the previous
 * buttons aside, so hits and releases are differences between two successive snapshots. Update
 * must therefore run before the tracker's queries in each frame.
 */
#include "platform/os/mouse.h"

#include "platform/os/application.h"

CMouseState::CMouseState() { AddMessageHook(this); }
CMouseState::~CMouseState() { RemoveMessageHook(this); }

LRESULT CMouseState::OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      m_LeftDown = (wParam & MK_LBUTTON) != 0;
      m_RightDown = (wParam & MK_RBUTTON) != 0;
      break;
    case WM_LBUTTONDOWN: m_LeftDown = true; break;
    case WM_LBUTTONUP: m_LeftDown = false; break;
    case WM_RBUTTONDOWN: m_RightDown = true; break;
    case WM_RBUTTONUP: m_RightDown = false; break;
    // Only the direction of the latest notch is kept: three notches between two reads still count
    // as one.
    case WM_MOUSEWHEEL: m_Wheel = static_cast<LPARAM>(wParam) > 0 ? -1 : 1; break;
    default: break;
  }
  return 0;
}

void CMouseState::GetXY(int& x, int& y) {
  x = y = 0;
  CApplication* app = CAppManager::GetApp();
  if (!app || !app->GetWindow().GetCursorPos(x, y)) return;
  if (IsFullScreen() || m_KeepOutside) return;
  const CWindowCreateInfo& info = app->GetWindow().GetCreateInfo();
  // Pixels run from 0 to width - 1, so x == width is already outside.
  if (x < 0 || y < 0 || x >= info.width || y >= info.height) m_LeftDown = m_RightDown = false;
}

void CMouseState::GetInfo(int& x, int& y, int& buttons) {
  // The qualified call bypasses the tracker's override, which would return the old snapshot. It
  // comes first because it may release the buttons.
  CMouseState::GetXY(x, y);
  buttons = (m_RightDown ? 1 : 0) | (m_LeftDown ? 2 : 0);
}

// Reading consumes both edges, so a held button hits once, and a caller that ignores one side
// loses that hit.
bool CMouseState::GetButtonHit(bool& left, bool& right) {
  left = m_LeftDown && !m_PrevLeft;
  right = m_RightDown && !m_PrevRight;
  m_PrevLeft = m_LeftDown;
  m_PrevRight = m_RightDown;
  return left;
}

void CMouseState::ResetButtonHit() { m_PrevLeft = m_PrevRight = false; }

void CMouseState::SetXY(int x, int y) {
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow().SetCursorPos(x, y);
}

int CMouseState::GetWheel() {
  int w = m_Wheel;
  m_Wheel = 0;
  return w;
}

void CMouseTracker::Update() {
  // Starting from 2, the first Update leaves 1 and the four guarded queries stay false; the second
  // leaves 0 and they work.
  if (m_Guard > 0) --m_Guard;
  m_LastRight = m_CurRight;
  m_LastLeft = m_CurLeft;
  CMouseState::GetInfo(m_X, m_Y, m_Buttons);
  m_CurRight = (m_Buttons & 1) != 0;
  m_CurLeft = (m_Buttons & 2) != 0;
  m_FrameWheel = CMouseState::GetWheel();
}

void CMouseTracker::GetXY(int& x, int& y) {
  x = m_X;
  y = m_Y;
}

void CMouseTracker::GetInfo(int& x, int& y, int& buttons) {
  x = m_X;
  y = m_Y;
  buttons = m_Buttons;
}

bool CMouseTracker::GetButtonHit(bool& left, bool& right) {
  left = m_CurLeft && !m_LastLeft;
  right = m_CurRight && !m_LastRight;
  return left;
}

bool CMouseTracker::GetButtonRelease(bool& left, bool& right) {
  left = m_LastLeft && !m_CurLeft;
  right = m_LastRight && !m_CurRight;
  return left;
}

bool CMouseTracker::IsLeftHit() { return m_Guard == 0 && m_CurLeft && !m_LastLeft; }
bool CMouseTracker::IsRightHit() { return m_Guard == 0 && m_CurRight && !m_LastRight; }
bool CMouseTracker::IsLeftRelease() { return m_Guard == 0 && m_LastLeft && !m_CurLeft; }
bool CMouseTracker::IsRightRelease() { return m_Guard == 0 && m_LastRight && !m_CurRight; }

void CMouseTracker::ResetButtonHit() {
  m_CurLeft = m_CurRight = m_LastLeft = m_LastRight = false;
  m_FrameWheel = 0;
}

void CMouseTracker::SetXY(int x, int y) {
  // The snapshot moves too, so reads before the next Update already give the new position.
  m_X = x;
  m_Y = y;
  CMouseState::SetXY(x, y);
}
