// The buttons of a cell control: state images, hit testing, keyboard
// navigation, checks and the per-frame input.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/frame_input.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// One byte is kept per pixel of the box, so a mask of 8192 x 8192 just fits.
constexpr int64_t kMaxMaskBytes = int64_t{1} << 26;

// right - left, 0 when negative, held to int.
int Span(int left, int right) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{right} - left, 0, INT_MAX));
}

// Type 1 toggles on its own; type 2 belongs to a group in which checking one button unchecks the
// others (see ButtonSetCheck).
bool IsCheckable(const ZButtonInfo& b) { return b.m_Type == 1 || b.m_Type == 2; }

}  // namespace

// Puts a copy of info on handle h, replacing the button there. A null info takes the button away
// but leaves the picture the handle shows.
void ZCellControl::SetButton(int h, const ZButtonInfo* info) {
  if (!info) {
    if (h >= 0 && h < GetDrawCount()) m_Buttons[h].reset();
    return;
  }
  if (info->m_Number < 0) {
    ErrorLogger().Out("%s", "ZCellControl::SetButton() 不正なボタン番号"_sj);
    return;
  }
  // Later calls find a button by its number, so two handles may not share one. Setting the same
  // number again on its own handle is allowed.
  const int other = ButtonFind(info->m_Number);
  if (other >= 0 && other != h) {
    ErrorLogger().Out("%s", "ZCellControl::SetButton() 重複したボタン番号を指定している"_sj);
    return;
  }
  if (h < 0 || h >= GetDrawCount()) {
    ErrorLogger().Out("%s", "ZCellControl::SetButton() 不正な描画ハンドル番号"_sj);
    return;
  }
  m_Buttons[h] = std::make_unique<ZButtonInfo>(*info);
  // The box has to be measured before ButtonUpdateImage, which clips or scales the picture to it.
  // Other hit modes keep the width and height given in info.
  if (info->m_HitMode == 1) ButtonMapSize(h, info->m_MapCell);
  if (info->m_HitMode == 2) ButtonMapRegion(h, info->m_MapCell);
  ButtonUpdateImage(h);
}

void ZCellControl::ButtonDeleteAll() {
  for (auto& b : m_Buttons) b.reset();
}

void ZCellControl::ButtonEnableInput(bool on) {
  if (on) {
    // A new round of input starts without the result of the last one. The refocus flag makes the
    // next update test the pointer even if it has not moved.
    m_ButtonState.Init();
    m_Refocus = true;
  }
  m_ButtonInput = on;
}

const ZButtonInfo* ZCellControl::ButtonGetInfo(int number) const {
  const int h = ButtonFind(number);
  return h >= 0 ? m_Buttons[h].get() : nullptr;
}

// Returns the handle, or -1 for a negative or unknown number. That makes -1 usable as "no button"
// in the links and state fields.
int ZCellControl::ButtonFind(int number) const {
  if (number < 0) return -1;
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_Buttons[h] && m_Buttons[h]->m_Number == number) return h;
  }
  return -1;
}

void ZCellControl::ButtonSetPos(int number, int x, int y) {
  const int h = ButtonFind(number);
  if (h < 0) return;
  // The position is kept twice: the hit test reads it from the button, the picture takes it from
  // the animation.
  m_Buttons[h]->m_X = x;
  m_Buttons[h]->m_Y = y;
  AnimSetPos(h, x, y);
}

void ZCellControl::ButtonSetEnable(int number, bool on) { ButtonSetState(number, &ZButtonInfo::m_Enabled, on); }

void ZCellControl::ButtonSetVisible(int number, bool on) { ButtonSetState(number, &ZButtonInfo::m_Visible, on); }

// The flag is passed as a pointer to member, so enabling and showing share one path. Either change
// drops the focus, and the button has to be focused anew.
void ZCellControl::ButtonSetState(int number, bool ZButtonInfo::*flag, bool on) {
  const int h = ButtonFind(number);
  if (h < 0) return;
  m_Buttons[h].get()->*flag = on;
  m_Buttons[h]->m_Focused = false;
  ButtonUpdateImage(h);
}

void ZCellControl::ButtonSetFocus(int number, bool on) {
  const int h = ButtonFind(number);
  if (h < 0) return;
  m_Buttons[h]->m_Focused = on;
  ButtonUpdateImage(h);
}

// Has an effect on buttons that cannot be checked: ButtonUpdate looks at m_Returns only after
// IsCheckable has failed.
void ZCellControl::ButtonSetReturn(int number, bool on) {
  if (ZButtonInfo* b = ButtonByNumber(number)) b->m_Returns = on;
}

void ZCellControl::ButtonSetNavi(int number, int up, int down, int left, int right) {
  ZButtonInfo* b = ButtonByNumber(number);
  if (!b) return;
  // The links are indexed by direction as on a numeric keypad: 8 up, 2 down, 4 left, 6 right. The
  // diagonal entries keep their values.
  b->m_Links[8] = up;
  b->m_Links[2] = down;
  b->m_Links[4] = left;
  b->m_Links[6] = right;
}

// A type 2 button can be switched on here but not off; it loses its check when another of its
// group gets one. Buttons of other types just have their image renewed.
void ZCellControl::ButtonSetCheck(int number, bool on) {
  const int h = ButtonFind(number);
  if (h < 0) return;
  ZButtonInfo& b = *m_Buttons[h];
  if (b.m_Type == 1) {
    // Only a real change is recorded, so setting the state a button already has does not count as
    // a change of its group.
    if (on != b.m_Checked) m_ButtonState.m_LastChanged = number;
    b.m_Checked = on;
  } else if (b.m_Type == 2 && on) {
    if (!b.m_Checked) m_ButtonState.m_LastChanged = number;
    for (int other = 0; other < GetDrawCount(); ++other) {
      ZButtonInfo* o = m_Buttons[other].get();
      if (other == h || !o || o->m_Type != 2 || o->m_Group != b.m_Group || !o->m_Checked) continue;
      o->m_Checked = false;
      ButtonUpdateImage(other);
    }
    b.m_Checked = true;
  }
  ButtonUpdateImage(h);
  // Rebuilt from the buttons, in handle order, so the list cannot drift from their flags.
  m_ButtonState.m_Checked.clear();
  for (const auto& o : m_Buttons) {
    if (o && o->m_Checked) m_ButtonState.m_Checked.push_back(o->m_Number);
  }
}

bool ZCellControl::ButtonGetCheck(int number) const {
  const ZButtonInfo* b = ButtonGetInfo(number);
  return b && b->m_Checked;
}

// Returns 0 for a group number that is not positive and -1 for a group with nothing checked.
int ZCellControl::ButtonGetGroupCheck(int group) const {
  if (group <= 0) return 0;
  for (const auto& b : m_Buttons) {
    if (b && b->m_Type == 2 && b->m_Group == group && b->m_Checked) return b->m_Number;
  }
  return -1;
}

// ButtonUpdate resets m_LastChanged while input is on, so a change is reported until the next
// update.
int ZCellControl::ButtonGetGroupChange(int group) const {
  const ZButtonInfo* b = ButtonGetInfo(m_ButtonState.m_LastChanged);
  return b && b->m_Type == 2 && b->m_Group == group ? b->m_Number : -1;
}

void ZCellControl::ButtonUpdateImage(int h) {
  ZButtonInfo* b = Button(h);
  if (!b) return;
  int image = -1;
  if (b->m_Visible) {
    // The checked forms follow the three states of an enabled button.
    const int state = !b->m_Enabled ? 0 : b->m_Pressed ? 3 : b->m_Focused ? 2 : 1;
    // Images 0 to 3 are disabled, normal, focused and pressed; 4 to 6 are the checked forms of 1
    // to 3. A checked button with the focus takes 2 + 3 = 5, while a disabled one shows image 0
    // whether checked or not.
    image = b->m_Images[state != 0 && IsCheckable(*b) && b->m_Checked ? state + 3 : state];
  }
  // Hidden buttons and states without an image both end here and show nothing.
  if (image < 0) {
    AnimSet(h, -1);
    return;
  }
  AnimSet(h, image);
  AnimStart(h);
  AnimSetPos(h, b->m_X, b->m_Y);
  // Mode 0 shows the picture unclipped at its own size, mode 1 clips it to the button's box, mode
  // 2 scales it to the box. Other values leave clip and size as they are.
  switch (b->m_FitMode) {
    case 0:
      DrawSetClip(h, nullptr);
      DrawResetSize(h);
      break;
    case 1: {
      const RECT box{b->m_X, b->m_Y, b->m_X + b->m_Width, b->m_Y + b->m_Height};
      DrawSetClip(h, &box);
      DrawResetSize(h);
      break;
    }
    case 2:
      DrawSetSize(h, b->m_Width, b->m_Height);
      DrawSetClip(h, nullptr);
      break;
    default:
      break;
  }
}

void ZCellControl::ButtonMapSize(int h, int c) {
  ZButtonInfo* b = Button(h);
  if (!b) return;
  if (c < 0 || c >= GetCellCount()) {
    ErrorLogger().Out("%s", "ZCellControl::ButtonMapSize() 不正なＣＧ番号"_sj);
    return;
  }
  const ZCell& cell = *m_Cells[c];
  int w = 0, hh = 0;
  // A source rectangle takes precedence over the plane. With neither, the box becomes 0 x 0 and
  // ButtonHitTest cannot hit it.
  if (const RECT* r = cell.GetSrcRect()) {
    w = Span(r->left, r->right);
    hh = Span(r->top, r->bottom);
  } else if (cell.m_Plane) {
    cell.m_Plane->GetSize(&w, &hh);
  }
  b->m_Width = w;
  b->m_Height = hh;
}

// Builds one byte per pixel of the box, nonzero where a click counts, row after row without
// padding. ButtonHitTest uses the same layout.
void ZCellControl::ButtonMapRegion(int h, int c) {
  ZButtonInfo* b = Button(h);
  if (!b) return;
  if (c < 0 || c >= GetCellCount() || !m_Cells[c]->m_Plane) {
    ErrorLogger().Out("%s", "ZCellControl::ButtonMapRegion() 不正なCG番号"_sj);
    return;
  }
  const ZCell& cell = *m_Cells[c];
  const CDIBPlane& plane = *cell.m_Plane;
  int pw = 0, ph = 0;
  plane.GetSize(&pw, &ph);
  RECT r{0, 0, pw, ph};
  if (const RECT* src = cell.GetSrcRect()) r = *src;
  b->m_Width = Span(r.left, r.right);
  b->m_Height = Span(r.top, r.bottom);
  b->m_Region.clear();
  const bool alpha = plane.HasAlpha();
  // Without alpha or a colour key there is nothing to tell the pixels apart: the mask stays empty
  // and the whole box hits.
  if (!alpha && !cell.m_Keyed) return;
  const uint32_t* pixels = plane.GetPixels();
  const uint32_t key = plane.GetColorKey() & 0xFFFFFF;
  // The source rectangle may reach past the plane: bytes there are 0, and
  // the rows below the plane are not stored (the hit test reads bytes past
  // the mask as 0). A box far larger than any screen gets a mask that
  // never hits instead of gigabytes of zeros.
  const int64_t x0 = std::max<int64_t>(0, -int64_t{r.left});
  // Columns x0 up to x1 of the box lie on the plane. A left edge of -3, a box 10 wide and a plane
  // 5 wide give 3 and 8, so box columns 3 to 7 read plane columns 0 to 4.
  const int64_t x1 = std::max(x0, std::min<int64_t>(b->m_Width, int64_t{pw} - r.left));
  const int64_t y0 = std::max<int64_t>(0, -int64_t{r.top});
  const int64_t y1 = std::max(y0, std::min<int64_t>(b->m_Height, int64_t{ph} - r.top));
  const int64_t bytes = int64_t{b->m_Width} * y1;
  b->m_Region.assign(bytes > kMaxMaskBytes ? 0 : static_cast<size_t>(bytes), 0);
  // An empty mask would let the whole box hit.
  if (b->m_Region.empty()) {
    b->m_Region.assign(1, 0);
    return;
  }
  if (!pixels) return;
  for (int64_t y = y0; y < y1; ++y) {
    const size_t row = static_cast<size_t>(r.top + y) * static_cast<size_t>(pw);
    uint8_t* out = b->m_Region.data() + static_cast<size_t>(y) * static_cast<size_t>(b->m_Width);
    for (int64_t x = x0; x < x1; ++x) {
      const uint32_t p = pixels[row + static_cast<size_t>(r.left + x)];
      // With alpha a pixel hits from alpha 127 upward, since 0x7EFFFFFF is the largest value with
      // 126 in the top byte. With a key the top byte is ignored.
      out[x] = alpha ? p > 0x7EFFFFFFu : (p & 0xFFFFFF) != key;
    }
  }
}

void ZCellControl::ButtonMoveCursor(int h) {
  const ZButtonInfo* b = Button(h);
  ZEngineInput* input = zvn::GetFrameInput();
  if (!b || !input) return;
  // The button lies relative to the control, and the cursor point relative to the button.
  input->SetMousePos(b->m_X + b->m_CursorX + m_X, b->m_Y + b->m_CursorY + m_Y);
}

// One frame of button input. A press runs over several frames: ButtonCheckClick starts it, updates
// do nothing while its animation plays, and the first update after the end carries out the action
// and releases the button. Focus, click and cancel are looked at only when nothing is pressed.
void ZCellControl::ButtonUpdate() {
  m_SeManager.Update();
  // The button steps run only while a layer file waits for a choice.
  if (!m_ButtonInput) return;
  m_ButtonState.m_LastChanged = -1;
  const int phase = ButtonGetPressPhase();
  if (phase == 1) return;
  if (phase == 2) {
    if (ZButtonInfo* b = ButtonByNumber(m_PressedButton)) {
      if (IsCheckable(*b)) {
        ButtonSetCheck(b->m_Number, !b->m_Checked);
      } else if (b->m_Returns) {
        m_ButtonState.m_Result = b->m_Number;
      }
    }
    // Released after the check has changed, so the new image already shows it. Returning here
    // keeps m_Result until the next update with no button pressed.
    ButtonReleaseAll();
    return;
  }
  m_ButtonState.m_Result = -1;
  int old = -1, now = -1;
  if (ButtonUpdateFocus(&old, &now)) {
    // Both handles get their new image, the old one first; only the one that holds the focus makes
    // a sound.
    if (old >= 0) SetHandleButton(m_Buttons[old]->m_Number);
    if (now >= 0) SetHandleButton(m_Buttons[now]->m_Number);
  }
  // Needs the focus found just above. Cancel comes second, so its result wins when both pointer
  // buttons go down in one frame.
  ButtonCheckClick(m_ButtonState.m_Focused);
  ButtonCheckCancel();
}

// 0 when nothing is pressed, 1 while the pressed button's animation plays, 2 once it has ended.
// The lowest pressed handle decides.
int ZCellControl::ButtonGetPressPhase() {
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_Buttons[h] && m_Buttons[h]->m_Pressed) return AnimIsPlaying(h) ? 1 : 2;
  }
  return 0;
}

void ZCellControl::ButtonReleaseAll() {
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (!m_Buttons[h] || !m_Buttons[h]->m_Pressed) continue;
    m_Buttons[h]->m_Pressed = false;
    ButtonUpdateImage(h);
  }
}

// Gives the focused handles before and after, -1 for none, and returns whether they differ. A
// direction key takes precedence over the pointer.
bool ZCellControl::ButtonUpdateFocus(int* old, int* now) {
  const bool refocus = m_Refocus;
  m_Refocus = false;
  *old = -1;
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_Buttons[h] && m_Buttons[h]->m_Focused) {
      *old = h;
      break;
    }
  }
  *now = *old;
  const ZEngineInput* input = zvn::GetFrameInput();
  if (!input) return false;
  const int dir = input->GetCurDirPush();
  if (dir >= 1 && dir <= 9 && dir != 5) {
    *now = ButtonNavigate(*old, dir);
    // The pointer goes along with the keyboard focus, so a later small movement starts from the
    // chosen button.
    if (*now != *old) ButtonMoveCursor(*now);
  } else if (input->IsCurMoved() || refocus) {
    // Reached only when the pointer moved or a refocus was asked for: a pointer at rest must not
    // take back a focus set by keyboard.
    int x = 0, y = 0;
    input->GetCurMousePos(x, y);
    *now = ButtonHitTest(x, y);
  }
  // Clear first, then set: when both are the same handle it keeps the focus.
  if (*old >= 0) m_Buttons[*old]->m_Focused = false;
  if (*now >= 0) m_Buttons[*now]->m_Focused = true;
  m_ButtonState.m_Focused = *now >= 0 ? m_Buttons[*now]->m_Number : -1;
  return *now != *old;
}

int ZCellControl::ButtonNavigate(int from, int dir) {
  // With no button focused, the control's common links say where each direction enters.
  int link = from >= 0 ? m_Buttons[from]->m_Links[dir] : m_ButtonCommon.m_Links[dir];
  // A chain through disabled or hidden buttons may come back round: it
  // gives up after as many steps as there are handles.
  for (int steps = 0; steps < GetDrawCount(); ++steps) {
    const int h = ButtonFind(link);
    // A link that leads to no button keeps the focus where it was.
    if (h < 0) return from;
    const ZButtonInfo& b = *m_Buttons[h];
    if (b.m_Enabled && b.m_Visible) return h;
    link = b.m_Links[dir];
  }
  return from;
}

// The lowest matching handle wins where buttons overlap. Disabled and hidden buttons let the
// pointer through to those behind.
int ZCellControl::ButtonHitTest(int x, int y) const {
  for (int h = 0; h < GetDrawCount(); ++h) {
    const ZButtonInfo* b = m_Buttons[h].get();
    if (!b || !b->m_Enabled || !b->m_Visible) continue;
    const int64_t dx = int64_t{x} - b->m_X - m_X;
    const int64_t dy = int64_t{y} - b->m_Y - m_Y;
    if (dx < 0 || dy < 0 || dx >= b->m_Width || dy >= b->m_Height) continue;
    if (!b->m_Region.empty()) {
      const size_t i = static_cast<size_t>(dy * b->m_Width + dx);
      // Positions past the end of the mask count as 0, which is how rows that were not stored
      // miss.
      if (i >= b->m_Region.size() || b->m_Region[i] == 0) continue;
    }
    return h;
  }
  return -1;
}

void ZCellControl::SetHandleButton(int number) {
  if (number < 0) return;
  const int h = ButtonFind(number);
  if (h < 0) {
    ErrorLogger().Out("%s", "ZCellControl::SetHandleButton() 不正なボタン番号"_sj);
    return;
  }
  const ZButtonInfo& b = *m_Buttons[h];
  if (b.m_Pressed) return;
  ButtonUpdateImage(h);
  // Sounds 0 and 1 are for focus and press, 2 and 3 for the same on a checked button.
  if (b.m_Focused) ButtonPlay(b.m_Sounds[IsCheckable(b) && b.m_Checked ? 2 : 0]);
}

void ZCellControl::ButtonCheckClick(int focused) {
  ZEngineInput* input = zvn::GetFrameInput();
  if (!input || !input->IsCurLeftPush()) return;
  const int h = ButtonFind(focused);
  if (h < 0) {
    // A click beside the buttons counts only when switched on; it gives result -3 and the place of
    // the pointer.
    if (!m_ButtonCommon.m_OutsideOn) return;
    m_ButtonState.m_Result = -3;
    input->GetCurMousePos(m_ButtonState.m_PointerX, m_ButtonState.m_PointerY);
    ButtonPlay(m_ButtonCommon.m_OutsideSound);
    return;
  }
  ZButtonInfo& b = *m_Buttons[h];
  if (b.m_Pressed) return;
  b.m_Pressed = true;
  ButtonUpdateImage(h);
  ButtonPlay(b.m_Sounds[IsCheckable(b) && b.m_Checked ? 3 : 1]);
  // The action waits for the press animation: ButtonUpdate looks this number up when it has ended.
  m_PressedButton = b.m_Number;
}

void ZCellControl::ButtonCheckCancel() {
  ZEngineInput* input = zvn::GetFrameInput();
  if (!input || !m_ButtonCommon.m_CancelOn || !input->IsCurRightPush()) return;
  // -2 stands for cancel, apart from -1 for no result and -3 for a click outside.
  m_ButtonState.m_Result = -2;
  input->GetMousePos(m_ButtonState.m_PointerX, m_ButtonState.m_PointerY);
  ButtonPlay(m_ButtonCommon.m_CancelSound);
}

void ZCellControl::ButtonPlay(int sound) {
  if (sound >= 0) m_SeManager.Play(sound);
}
