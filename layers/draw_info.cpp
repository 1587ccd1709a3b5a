/*
 * Keeps a handle's settings together with the colour multipliers derived from them. Each change to
 * opacity, brightness or fade must be followed by UpdateColor, or the multipliers go stale.
 */
#include "layers/draw_info.h"

void ZDrawInfo::Init() {
  m_X = 0;
  m_Y = 0;
  m_DrawMode = 0;
  m_Size.reset();
  m_EffectColor = 0;
  m_EffectParam = 0;
  m_AlphaOn = false;
  m_Alpha = 128;
  m_BrightOn = false;
  m_Bright = 128;
  m_FadeOn = false;
  m_FadeLevel = 0;
  m_FadeStep = 0;
  m_Clip.reset();
  m_Key = 0;
  m_Id = 0;
  m_Z = 0;
  m_Visible = true;
  // The same values UpdateColor yields with all three settings off.
  m_SrcMul = 0xFFFFFF;
  m_DstMul = 0;
  m_EffectFlag = false;
}

void ZDrawInfo::UpdateColor() {
  const uint32_t o = m_AlphaOn ? static_cast<uint32_t>(m_Alpha) : 255u;
  const uint32_t b = m_BrightOn ? static_cast<uint32_t>(m_Bright) : 255u;
  const uint32_t f = m_FadeOn ? static_cast<uint32_t>(m_FadeLevel) : 255u;
  // 65025 is 255 * 255, which brings the product back to 0..255. Opacity 128 alone gives 128,
  // hence m_SrcMul 0x808080 and m_DstMul 0x7F7F7F.
  const uint32_t d = o * b * f / 65025u;
  m_SrcMul = d * 0x010101u;
  m_DstMul = m_BrightOn ? 0u : 0xFFFFFFu - m_SrcMul;
  m_EffectFlag = m_AlphaOn || m_BrightOn || m_FadeOn;
}

void ZDrawInfo::CopyFrom(const ZDrawInfo& defaults) {
  m_X = defaults.m_X;
  m_Y = defaults.m_Y;
  m_DrawMode = defaults.m_DrawMode;
  m_EffectColor = defaults.m_EffectColor;
  m_EffectParam = defaults.m_EffectParam;
  m_FadeOn = defaults.m_FadeOn;
  m_FadeLevel = defaults.m_FadeLevel;
  m_FadeStep = defaults.m_FadeStep;
  // Combines the copied fade with the handle's own opacity and brightness.
  UpdateColor();
}

namespace {
// Switching off leaves the stored value as it was.
void StoreSetting(int value, bool* on, int* stored) {
  if (value >= 255) {
    *on = false;
    return;
  }
  *on = true;
  *stored = value < 0 ? 0 : value;
}
}  // namespace

void ZDrawInfo::SetAlpha(int alpha) {
  StoreSetting(alpha, &m_AlphaOn, &m_Alpha);
  UpdateColor();
}

void ZDrawInfo::SetBright(int bright) {
  StoreSetting(bright, &m_BrightOn, &m_Bright);
  UpdateColor();
}
