// The draw parameters of one draw handle, and the defaults a cell hands to
// the handles that show it.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/plane.h"

class ZDrawInfo {
 public:
  ZDrawInfo() { Init(); }

  void Init();
  // The two colour multipliers and the effect flag from opacity,
  // brightness and fade.
  void UpdateColor();
  // Position, draw mode, effect colour and parameter and the fade of a
  // cell's defaults; opacity, brightness, size, clip, key, id, z and
  // visibility stay.
  void CopyFrom(const ZDrawInfo& defaults);
  // Below 255 stored (negative as 0); 255 and above switch the setting off.
  void SetAlpha(int alpha);
  void SetBright(int bright);

  int m_X;
  int m_Y;
  // Image cells: 0 normal, 1 additive, 2 subtractive; effect cells 0..5.
  int m_DrawMode;
  std::optional<SIZE> m_Size;
  uint32_t m_EffectColor;
  int m_EffectParam;
  bool m_AlphaOn;
  int m_Alpha;
  bool m_BrightOn;
  int m_Bright;
  bool m_FadeOn;
  int m_FadeLevel;
  int m_FadeStep;
  // Screen coordinates, the control origin already added.
  std::optional<RECT> m_Clip;
  int m_Key;
  int m_Id;
  int m_Z;
  bool m_Visible;
  uint32_t m_SrcMul;
  uint32_t m_DstMul;
  bool m_EffectFlag;
};
