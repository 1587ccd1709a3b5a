/*
 * Turns the keyboard and the mouse into one snapshot per frame. Update() steps a queued cursor
 * glide, reads the bound devices, then the mouse, and fills m_State from both; most getters only
 * return what it stored, while GetMousePos asks the mouse directly and GetFunctionKeyPush asks the
 * binding table. A hit is the difference between two device reads, so Update() has to run once per
 * frame: a second call would make fresh hits vanish.
 */
#include "platform/os/input_manager.h"

#include <cmath>
#include <cstdint>

#include "platform/os/frame_timer.h"
#include "platform/os/key_codes.h"

namespace {

// Logical key, key numbers in binding order.
struct KeyRow {
  int logical;
  // 0 marks an unused slot; the constructor skips it.
  int keys[3];
};

constexpr KeyRow kDefaultBindings[] = {
    {kKeyEscape, {DIK_ESCAPE, 0, 0}},
    {kKeyUp, {DIK_NUMPAD8, DIK_UP, 0}},
    {kKeyDown, {DIK_NUMPAD2, DIK_DOWN, 0}},
    {kKeyLeft, {DIK_NUMPAD4, DIK_LEFT, 0}},
    {kKeyRight, {DIK_NUMPAD6, DIK_RIGHT, 0}},
    {kKeyDecide, {DIK_RETURN, DIK_NUMPADENTER, DIK_X}},
    {kKeyCancel, {DIK_SPACE, DIK_DECIMAL, DIK_Z}},
    {kKeySkip, {DIK_LCONTROL, DIK_RCONTROL, 0}},
    {kKeyWheelForward, {DIK_TAB, DIK_NEXT, DIK_C}},
    {kKeyWheelBack, {DIK_PRIOR, DIK_V, 0}},
    {kKeyShift, {DIK_LSHIFT, DIK_RSHIFT, 0}},
};

// The function keys' numbers: F1 to F10 run on, F11 and F12 lie apart.
constexpr int kFunctionKeys[12] = {DIK_F1,     DIK_F1 + 1, DIK_F1 + 2, DIK_F1 + 3, DIK_F1 + 4, DIK_F1 + 5,
                                   DIK_F1 + 6, DIK_F1 + 7, DIK_F1 + 8, DIK_F10,    DIK_F11,    DIK_F12};

constexpr int kAutoHideMs = 2000;

}  // namespace

void CKeyBindingTable::AddDevice(CKeyStateBase* device) {
  if (m_DeviceCount >= kMaxDevices) return;
  // The order of adding gives the index that AddBinding's device argument refers to.
  m_Devices[m_DeviceCount++] = device;
}

void CKeyBindingTable::AddBinding(int logicalKey, int device, int keyCode) {
  if (logicalKey < 0 || logicalKey >= kLogicalKeys) return;
  // The device index is not checked here; the lookups skip a binding whose index has no device.
  m_Bindings[logicalKey].push_back({device, keyCode});
}

void CKeyBindingTable::ClearBindings() {
  for (auto& list : m_Bindings) list.clear();
}

void CKeyBindingTable::Input() {
  for (int i = 0; i < m_DeviceCount; ++i) m_Devices[i]->Input();
}

bool CKeyBindingTable::IsKeyDown(int logicalKey) const {
  if (logicalKey < 0 || logicalKey >= kLogicalKeys) return false;
  for (const Binding& b : m_Bindings[logicalKey]) {
    if (b.device >= 0 && b.device < m_DeviceCount && m_Devices[b.device]->IsKeyDown(b.keyCode)) return true;
  }
  return false;
}

// One newly pressed key is enough, even while another key of the same logical key is held: with
// the up arrow down, pressing keypad 8 is a new hit of kKeyUp.
bool CKeyBindingTable::IsKeyHit(int logicalKey) const {
  if (logicalKey < 0 || logicalKey >= kLogicalKeys) return false;
  for (const Binding& b : m_Bindings[logicalKey]) {
    if (b.device >= 0 && b.device < m_DeviceCount && m_Devices[b.device]->IsKeyHit(b.keyCode)) return true;
  }
  return false;
}

ZInputManager::ZInputManager(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor)
    : m_FrameRate(frameRate), m_Cursor(cursor) {
  // The keyboard becomes device 0, the index passed with each default binding below.
  m_Bindings.AddDevice(&m_Keyboard);
  for (const KeyRow& row : kDefaultBindings) {
    for (int key : row.keys) {
      if (key != 0) m_Bindings.AddBinding(row.logical, 0, key);
    }
  }
  for (int i = 0; i < 12; ++i) m_Bindings.AddBinding(kKeyF1 + i, 0, kFunctionKeys[i]);
}

ZInputManager::~ZInputManager() { m_Glide.Clear(); }

// Gives the direction as its place on the keypad: up and right make 5 + 3 + 1 = 9. Opposite keys
// cancel first, so up, down and left together make 4. Nothing left gives 0, so 5 never comes out.
int ZInputManager::Digit(bool up, bool down, bool left, bool right) {
  if (up && down) up = down = false;
  if (left && right) left = right = false;
  if (!up && !down && !left && !right) return 0;
  return 5 + (up ? 3 : 0) - (down ? 3 : 0) - (left ? 1 : 0) + (right ? 1 : 0);
}

void ZInputManager::Update() {
  StepMouseMove();
  m_Bindings.Input();
  m_Mouse.Update();
  // Saved before rawWheel is overwritten; wheelStep below needs the last frame's value.
  int previousRawWheel = m_State.rawWheel;

  ZInputState& s = m_State;
  // Keys alone; the left and right flags below also take the mouse buttons.
  s.decideCancelPush = m_Bindings.IsKeyHit(kKeyDecide) || m_Bindings.IsKeyHit(kKeyCancel);
  s.decideCancelPress = m_Bindings.IsKeyDown(kKeyDecide) || m_Bindings.IsKeyDown(kKeyCancel);

  bool leftHit = false, rightHit = false;
  m_Mouse.GetButtonHit(leftHit, rightHit);
  s.leftPush = m_Bindings.IsKeyHit(kKeyDecide) || leftHit;
  s.leftPress = m_Bindings.IsKeyDown(kKeyDecide) || m_Mouse.IsLeftDown();
  s.rightPush = m_Bindings.IsKeyHit(kKeyCancel) || rightHit;
  s.rightPress = m_Bindings.IsKeyDown(kKeyCancel) || m_Mouse.IsRightDown();

  int raw = (m_Bindings.IsKeyDown(kKeyWheelForward) ? 1 : 0) - (m_Bindings.IsKeyDown(kKeyWheelBack) ? 1 : 0);
  // The keys go before the wheel; with both wheel keys held they cancel to 0 and the mouse wheel
  // counts.
  if (raw == 0) raw = m_Mouse.GetWheel();
  s.rawWheel = raw;
  // A step comes only when the raw value changes, so a held key scrolls once: raw values 1, 1, -1
  // give steps 1, 0, -1.
  s.wheelStep = (raw != 0 && raw != previousRawWheel) ? raw : 0;

  int px = s.x, py = s.y;
  m_Mouse.GetXY(s.x, s.y);
  s.moved = s.x != px || s.y != py;

  // A timer at 0 or below means the cursor is hidden. Movement shows it again and restarts the
  // 2000 ms; still frames count down, so at 16 ms each it hides after 125 of them.
  if (m_AutoHide) {
    if (s.moved) {
      if (m_AutoHideTimer <= 0) m_Cursor.ShowMouseCursor();
      m_AutoHideTimer = kAutoHideMs;
    } else if (m_AutoHideTimer > 0) {
      m_AutoHideTimer -= static_cast<int>(m_FrameRate.GetElapsedTime());
      if (m_AutoHideTimer <= 0) m_Cursor.HideMouseCursor();
    }
  }

  s.upPush = m_Bindings.IsKeyHit(kKeyUp);
  s.downPush = m_Bindings.IsKeyHit(kKeyDown);
  s.leftDirPush = m_Bindings.IsKeyHit(kKeyLeft);
  s.rightDirPush = m_Bindings.IsKeyHit(kKeyRight);
  // Digit() cancels opposites only in its own copies, so the stored flags are cleared here to
  // agree with dirPush.
  if (s.upPush && s.downPush) s.upPush = s.downPush = 0;
  if (s.leftDirPush && s.rightDirPush) s.leftDirPush = s.rightDirPush = 0;
  s.dirPush = Digit(s.upPush, s.downPush, s.leftDirPush, s.rightDirPush);
  s.upPress = m_Bindings.IsKeyDown(kKeyUp);
  s.downPress = m_Bindings.IsKeyDown(kKeyDown);
  s.leftDirPress = m_Bindings.IsKeyDown(kKeyLeft);
  s.rightDirPress = m_Bindings.IsKeyDown(kKeyRight);
  if (s.upPress && s.downPress) s.upPress = s.downPress = 0;
  if (s.leftDirPress && s.rightDirPress) s.leftDirPress = s.rightDirPress = 0;
  s.dirPress = Digit(s.upPress, s.downPress, s.leftDirPress, s.rightDirPress);

  m_SkipPress = m_Bindings.IsKeyDown(kKeySkip);
  m_EscapePress = m_Bindings.IsKeyDown(kKeyEscape);
  m_ShiftF12 = (m_Bindings.IsKeyDown(kKeyShift) && m_Bindings.IsKeyHit(kKeyF1 + 11)) ? 12 : 0;
}

int ZInputManager::GetFunctionKeyPush() const {
  // With Shift held no plain function key is reported, so Shift+F12 comes out only through
  // GetShiftFunctionKey().
  if (m_Bindings.IsKeyDown(kKeyShift)) return 0;
  for (int i = 0; i < 12; ++i) {
    if (m_Bindings.IsKeyHit(kKeyF1 + i)) return i + 1;
  }
  return 0;
}

void ZInputManager::GetMousePos(int& x, int& y) { m_Mouse.GetLiveXY(x, y); }

void ZInputManager::GetCurMousePos(int& x, int& y) const {
  x = m_State.x;
  y = m_State.y;
}

void ZInputManager::SetMousePos(int x, int y) { m_Mouse.SetXY(x, y); }

void ZInputManager::HideCursor() {
  // A repeated call must not zero the timer, or a cursor now visible would count as hidden and
  // never be hidden by the countdown.
  if (m_AutoHide) return;
  m_AutoHide = true;
  m_AutoHideTimer = 0;
  m_Cursor.HideMouseCursor();
}

void ZInputManager::UnhideCursor() {
  if (!m_AutoHide) return;
  m_AutoHide = false;
  m_AutoHideTimer = 0;
  m_Cursor.ShowMouseCursor();
}

int ZInputManager::MoveMouseTo(int x, int y, int speed, int ease) {
  int sx = 0, sy = 0;
  // The glide starts at the position read now, not at the end of the moves already queued.
  m_Mouse.GetXY(sx, sy);
  return m_Glide.Queue(sx, sy, x, y, speed, ease);
}

void ZInputManager::StepMouseMove() {
  int x = 0, y = 0;
  if (m_Glide.Step(x, y)) SetMousePos(x, y);
}

int ZMouseGlide::Queue(int sx, int sy, int x, int y, int speed, int ease) {
  if (speed == 0) speed = 1;  // a zero speed would divide by zero
  double dx = static_cast<double>(sx) - x, dy = static_cast<double>(sy) - y;
  // From (0, 0) to (30, 40) at speed 10 the distance is 50, which gives 50 / 10 + 1 = 6 steps.
  int steps = static_cast<int>(std::sqrt(dx * dx + dy * dy) / speed) + 1;
  if (steps < 2) steps = 2;
  // The sum 1 + 2 + ... + ease: 10 for an ease of 4.
  int total = ease * (ease + 1) / 2;
  m_Moves.push_back({sx, sy, x, y, 0, steps, 0, total, total, ease});
  return static_cast<int>(m_Moves.size());
}

bool ZMouseGlide::Step(int& x, int& y) {
  if (m_Moves.empty()) return false;
  Move& m = m_Moves.front();
  // The even part stops two steps short: with 6 steps to x = 30 it gives 5, 10, 15, 20. The
  // products are 64-bit so that distance times step cannot overflow an int.
  if (m.step < m.steps - 2) {
    ++m.step;
    x = static_cast<int>(m.sx + std::int64_t{m.x - m.sx} * m.step / m.steps);
    y = static_cast<int>(m.sy + std::int64_t{m.y - m.sy} * m.step / m.steps);
    return true;
  }
  if (m.ease < m.easeFrames) {
    // The last two steps' distance shrinks by less each frame. With ease 4 the remainder goes 10,
    // 6, 3, 1, 0, so x gives 24, 27, 29, 30 and ends exactly on the target.
    m.easeRemaining -= m.easeFrames - m.ease;
    std::int64_t ox = std::int64_t{m.sx - m.x} * 2 / m.steps, oy = std::int64_t{m.sy - m.y} * 2 / m.steps;
    x = static_cast<int>(m.x + ox * m.easeRemaining / m.easeTotal);
    y = static_cast<int>(m.y + oy * m.easeRemaining / m.easeTotal);
    ++m.ease;
    return true;
  }
  // Finishing takes a call of its own without a position, so the next queued move starts one call
  // later.
  m_Moves.pop_front();
  return false;
}
