/*
 * Resets an animation's state, works out where its frame stands and notes when the frame changed.
 * Position and wait sums are made in 64 bits and clamped, so extreme script numbers cannot wrap.
 */
#include "layers/anim_info.h"

#include <algorithm>

namespace {

int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void ZAnimInfo::Reset() {
  m_Line = 0;
  m_Wait = 0;
  m_Suspended = false;
  m_SavedValue = zvn::kFixedNone;
  m_EndValue = zvn::kFixedNone;
  m_SuspendValue = zvn::kFixedNone;
  m_AnimNumber = -1;
  m_Stopped = true;
  m_Variables.ClearLocalScope();
}

void ZAnimInfo::Renew() {
  m_Frame.Init();
  m_PrevFrame.Init();
  Reset();
  m_Value = zvn::kFixedNone;
  m_Requests.clear();
  m_Variables.ResetLocalScopes();
}

void ZAnimInfo::UpdateFramePos(int w, int h) {
  int64_t x = int64_t{m_Frame.m_OffsetX} + m_Frame.m_BaseX;
  int64_t y = int64_t{m_Frame.m_OffsetY} + m_Frame.m_BaseY;
  // Anchor 6 gives k = 5, column 2, row 1: x loses the whole width and y half the height.
  if (m_Frame.m_Anchor >= 2) {
    const int k = m_Frame.m_Anchor - 1;
    const int column = k % 3, row = k / 3;
    x -= column == 0 ? 0 : column == 1 ? w / 2 : w;
    y -= row == 0 ? 0 : row == 1 ? h / 2 : h;
  }
  m_Frame.m_X = Clamp32(x);
  m_Frame.m_Y = Clamp32(y);
}

bool ZAnimInfo::IsFrameChanged() {
  if (m_Frame.m_Cell == m_PrevFrame.m_Cell && m_Frame.m_X == m_PrevFrame.m_X && m_Frame.m_Y == m_PrevFrame.m_Y)
    return false;
  // Copied here, so that a change is reported once.
  m_PrevFrame = m_Frame;
  return true;
}

void ZAnimInfo::AddWait(int64_t ms) { m_Wait = Clamp32(int64_t{m_Wait} + ms); }
