// The animation state of one draw handle. A handle gets one only when an
// animation is set on it; a handle without one is left alone by the frame
// step.
#pragma once

#include <cstdint>
#include <vector>

#include "script/fixed.h"
#include "script/variables.h"

// Where and what a handle shows.
struct ZAnimFrame {
  void Init() { *this = ZAnimFrame(); }

  // -1: nothing.
  int m_Cell = -1;
  // The handle position: offset plus base, moved by the anchor.
  int m_X = 0;
  int m_Y = 0;
  // Given by the script's ADR and ADA.
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  // Given from outside (AnimSetPos).
  int m_BaseX = 0;
  int m_BaseY = 0;
  // 1 to 9: top-left to bottom-right, row by row; 0 and 1 do not move the
  // cell, 10 and above act as the bottom row.
  int m_Anchor = 1;
};

struct ZAnimInfo {
  // Line 0, no wait, not suspended, the saved, end and suspend values -1.0,
  // no animation number, stopped, the local variables gone; the status
  // value stays.
  void Reset();
  // As newly made, keeping the buffers of its lists.
  void Renew();
  // The frame position from its offset, base and anchor for a cell of
  // w x h.
  void UpdateFramePos(int w, int h);
  // True when the frame's cell or position differs from the previous
  // frame, which then becomes a copy of it.
  bool IsFrameChanged();
  // Wait += ms, saturating at the 32-bit range.
  void AddWait(int64_t ms);

  ZAnimFrame m_Frame;
  ZAnimFrame m_PrevFrame;
  int m_AnimNumber = -1;
  // The next script line; negative: the animation number has no label.
  int m_Line = 0;
  // Milliseconds before the next lines run; keeps a negative remainder.
  int m_Wait = 0;
  // Script numbers, unscaled: -1.0 when created.
  ZFixed m_Value = zvn::kFixedNone;
  ZFixed m_SavedValue = zvn::kFixedNone;
  ZFixed m_EndValue = zvn::kFixedNone;
  ZFixed m_SuspendValue = zvn::kFixedNone;
  // Numbers requested while running, newest last.
  std::vector<int> m_Requests;
  // The animation's own variables: one local scope.
  ZVariableManager m_Variables;
  bool m_Stopped = true;
  bool m_Suspended = false;
};
