// The animation state of one draw handle. A handle gets one only when an
// animation is set on it; a handle without one is left alone by the frame
// step.
#pragma once

#include <cstdint>

struct ZAnimFrame {
  void Init() { *this = ZAnimFrame(); }

  int m_Cell = -1;
  int m_X = 0;
  int m_Y = 0;
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  int m_BaseX = 0;
  int m_BaseY = 0;
  int m_Anchor = 1;
};

struct ZAnimInfo {
  ZAnimFrame m_Frame;
  ZAnimFrame m_PrevFrame;
  int m_AnimNumber = -1;
  int m_Line = 0;
  int m_Wait = 0;
  // A script number: -1.0 when created.
  int64_t m_Value = -100000000;
  bool m_Stopped = true;
  bool m_Suspended = false;
};
