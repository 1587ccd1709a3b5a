/*
 * Draws a cell into a target plane for one handle, either as a picture or as a change to the
 * pixels already there. Draw adds up the cell, handle and control offsets; DrawImage or DrawEffect
 * then cuts the area to the handle's clip and the dirty rectangle and picks the plane operation by
 * draw mode. A scratch plane, made on first need, serves multiplied pictures and blended colours.
 * m_WorkFill remembers its fill colour and must be reset whenever something else is drawn on it.
 */
#include "layers/cell.h"

#include <algorithm>
#include <cstdint>

#include "graphics/plane_effects.h"
#include "graphics/plane_hsl.h"
#include "layers/draw_context.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

void ZCell::Clear() {
  m_Plane.reset();
  m_FileName.clear();
  m_Width = 0;
  m_Height = 0;
  m_SrcRect.reset();
  m_OffsetX = 0;
  m_OffsetY = 0;
  m_Keyed = false;
  m_Effect = false;
  m_Composite = false;
  m_BaseCell = 0;
  m_MaskCell = 0;
  m_HasTextInfo = false;
  m_LetterPlane = false;
  m_WorkWidth = 0;
  m_WorkHeight = 0;
  m_WorkPlane.reset();
  m_WorkFill.reset();
}

void ZCell::Renew() {
  Clear();
  m_TextInfo.Reset();
  m_DefaultInfo.Init();
}

void ZCell::SetRect(const RECT* rect) {
  if (rect) {
    m_SrcRect = *rect;
    m_Width = rect->right - rect->left;
    m_Height = rect->bottom - rect->top;
    return;
  }
  const int sw = zvn::GetScreenWidth(), sh = zvn::GetScreenHeight();
  // An effect cell without a given rectangle takes the screen size even if it has a plane.
  if (m_Effect) {
    m_SrcRect = RECT{0, 0, sw, sh};
    m_Width = sw;
    m_Height = sh;
    return;
  }
  m_SrcRect.reset();
  if (m_Plane) {
    m_Plane->GetSize(&m_Width, &m_Height);
  } else {
    m_Width = sw;
    m_Height = sh;
  }
}

namespace {

// Offsets and positions come from definition files and scripts: their sums
// are kept far inside 32 bits, far outside every screen.
int ScreenCoord(int64_t v) {
  // The sum of two values at this limit is 2^30, which still fits an int.
  constexpr int64_t kLimit = int64_t{1} << 29;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

RECT ZCell::GetScreenBox(const ZDrawInfo& info, int controlX, int controlY) const {
  const int64_t x = int64_t{m_OffsetX} + info.m_X + controlX;
  const int64_t y = int64_t{m_OffsetY} + info.m_Y + controlY;
  const int w = info.m_Size ? info.m_Size->cx : m_Width;
  const int h = info.m_Size ? info.m_Size->cy : m_Height;
  // The far edges are clamped from the full 64-bit sums, so a box far outside the limit ends up
  // with no area instead of wrapping round.
  return RECT{ScreenCoord(x), ScreenCoord(y), ScreenCoord(x + w), ScreenCoord(y + h)};
}

void ZCell::Draw(CDIBPlane& target, const ZDrawInfo& info, int controlX, int controlY,
                 const RECT& dirty) {
  const int x = ScreenCoord(int64_t{m_OffsetX} + info.m_X + controlX);
  const int y = ScreenCoord(int64_t{m_OffsetY} + info.m_Y + controlY);
  if (m_Effect) {
    DrawEffect(target, info, x, y, dirty);
  } else {
    DrawImage(target, info, x, y, dirty);
  }
}

CDIBPlane& ZCell::WorkPlane() {
  if (!m_WorkPlane) m_WorkPlane = std::make_unique<CDIBPlane>();
  // Kept between draws and made again only when the cell's size changed or there are no pixels. A
  // new plane makes the remembered fill colour void.
  if (m_WorkWidth != m_Width || m_WorkHeight != m_Height || !m_WorkPlane->GetPixels()) {
    m_WorkPlane->Create(m_Width, m_Height);
    m_WorkWidth = m_Width;
    m_WorkHeight = m_Height;
    m_WorkFill.reset();
  }
  return *m_WorkPlane;
}

void ZCell::DrawImage(CDIBPlane& target, const ZDrawInfo& info, int x, int y, const RECT& dirty) {
  if (!m_Plane || !m_Plane->GetPixels()) return;
  RECT clip = dirty;
  if (info.m_Clip && !IntersectClip(&clip, *info.m_Clip)) return;
  const RECT* src = GetSrcRect();
  const SIZE* size = info.m_Size ? &*info.m_Size : nullptr;
  const CDIBPlane* plane = m_Plane.get();

  // A plane with alpha takes this path in every draw mode: adding, subtracting and the colour key
  // do not apply to it.
  if (plane->HasAlpha()) {
    if (info.m_EffectFlag) {
      target.AlphaBlendBlt(plane, x, y, info.m_DstMul, info.m_SrcMul, src, size, &clip);
    } else {
      target.AlphaBlt(plane, x, y, src, size, &clip);
    }
    return;
  }

  switch (info.m_DrawMode) {
    case 0:
      if (m_Keyed) {
        if (info.m_EffectFlag) {
          target.BlendBlt(plane, x, y, info.m_DstMul, info.m_SrcMul, src, size, &clip);
        } else {
          target.Blt(plane, x, y, src, size, &clip);
        }
      } else if (info.m_EffectFlag) {
        target.BlendBltFast(plane, x, y, info.m_DstMul, info.m_SrcMul, src, size, &clip);
      } else {
        target.BltFast(plane, x, y, src, size, &clip);
      }
      return;
    case 1:
    case 2: {
      const bool add = info.m_DrawMode == 1;
      if (info.m_EffectFlag) {
        // The picture times the source multiplier, then added or
        // subtracted whole; keyed pixels stay 0 and change nothing.
        CDIBPlane& work = WorkPlane();
        // Unstretched, only the part under the clip is read back.
        RECT need{0, 0, m_Width, m_Height};
        if (!size) {
          RECT seen{x, y, x + m_Width, y + m_Height};
          if (!IntersectClip(&seen, clip)) return;
          // Back to the work plane's coordinates: a cell at x = -10 under a clip that starts at 0
          // needs the columns from 10 on.
          need = RECT{seen.left - x, seen.top - y, seen.right - x, seen.bottom - y};
        }
        if (m_Keyed) {
          // The blend does not write keyed pixels, so without this fill an earlier picture would
          // show through them.
          zvn::FillPixels(work.Impl(), &need, 0);
          // A destination multiplier of 0 drops the old work pixels and leaves the source times
          // m_SrcMul. Stretching waits until the work plane goes to the target.
          work.BlendBlt(plane, 0, 0, 0, info.m_SrcMul, src, nullptr, &need);
        } else {
          work.BlendBltFast(plane, 0, 0, 0, info.m_SrcMul, src, nullptr, &need);
        }
        m_WorkFill.reset();
        if (add) {
          target.AddBltFast(&work, x, y, nullptr, size, &clip);
        } else {
          target.SubBltFast(&work, x, y, nullptr, size, &clip);
        }
      } else if (m_Keyed) {
        if (add) {
          target.AddBlt(plane, x, y, src, size, &clip);
        } else {
          target.SubBlt(plane, x, y, src, size, &clip);
        }
      } else if (add) {
        target.AddBltFast(plane, x, y, src, size, &clip);
      } else {
        target.SubBltFast(plane, x, y, src, size, &clip);
      }
      return;
    }
    default:
      ErrorLogger().Out("%s", "ZCell::Draw　不明な描画モード"_sj);
      return;
  }
}

namespace {
// Multiplies the three low bytes by factor / 255, rounding down; the top byte becomes 0. 0x804020
// with factor 128 gives 0x402010.
uint32_t ScaleColour(uint32_t colour, uint32_t factor) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= ((colour >> shift & 0xFF) * factor / 255) << shift;
  }
  return out;
}
}  // namespace

void ZCell::DrawEffect(CDIBPlane& target, const ZDrawInfo& info, int x, int y, const RECT& dirty) {
  RECT box{x, y, x + (info.m_Size ? info.m_Size->cx : m_Width),
           y + (info.m_Size ? info.m_Size->cy : m_Height)};
  if (info.m_Clip && !IntersectClip(&box, *info.m_Clip)) return;
  if (!IntersectClip(&box, dirty)) return;
  uint32_t colour = info.m_EffectColor;
  const int mode = info.m_DrawMode;
  // The add and subtract calls below take no multiplier, so the colour is scaled first. Mode 0
  // hands m_SrcMul to the blend instead, and in mode 5 the bits are not a colour and must stay as
  // they are.
  if (info.m_EffectFlag && (mode == 1 || mode == 2)) colour = ScaleColour(colour, info.m_SrcMul & 0xFF);
  CDIBPlaneImpl& impl = target.Impl();
  switch (mode) {
    case 0:
      if (info.m_EffectFlag) {
        CDIBPlane& work = WorkPlane();
        // An empty m_WorkFill differs from every colour, so a new plane does get filled.
        if (m_WorkFill != colour) {
          zvn::FillPixels(work.Impl(), nullptr, colour);
          m_WorkFill = colour;
        }
        // Unkeyed: a fill has no transparent pixels, whatever its colour.
        target.BlendBltFast(&work, x, y, info.m_DstMul, info.m_SrcMul, nullptr,
                            info.m_Size ? &*info.m_Size : nullptr, &box);
      } else {
        zvn::FillPixels(impl, &box, colour);
      }
      return;
    case 1:
      zvn::AddColor(impl, colour, &box);
      return;
    case 2:
      zvn::SubColor(impl, colour, &box);
      return;
    case 3:
      zvn::Negative(impl, &box);
      return;
    case 4:
      zvn::Mosaic(impl, info.m_EffectParam, &box);
      return;
    case 5: {
      // Hue in degrees in the top bits, saturation and lightness as
      // percentages where 100 leaves the picture as it is.
      const int64_t hue = static_cast<int64_t>(colour >> 16) * 1536 / 360;
      // Saturation 150 gives 50 * 256 / 100 = 128, or 127 when m_EffectParam is not 0. Lightness
      // 50 gives -128, and a hue of 60 degrees gives 256.
      const int s = info.m_EffectParam != 0 ? 255 : 256;
      const int saturation = (static_cast<int>(colour >> 8 & 0xFF) - 100) * s / 100;
      const int lightness = (static_cast<int>(colour & 0xFF) - 100) * 256 / 100;
      zvn::AdjustHSL(impl, info.m_EffectParam, static_cast<int>(hue), saturation, lightness, &box);
      return;
    }
    default:
      ErrorLogger().Out("%s", "ZCell::Draw　不明な効果モード"_sj);
      return;
  }
}

bool IntersectClip(RECT* rect, const RECT& other) {
  rect->left = std::max(rect->left, other.left);
  rect->top = std::max(rect->top, other.top);
  rect->right = std::min(rect->right, other.right);
  rect->bottom = std::min(rect->bottom, other.bottom);
  // Rectangles that merely touch count as empty, and rect has been changed even when the result is
  // false.
  return rect->left < rect->right && rect->top < rect->bottom;
}

namespace zvn {
void FillPixels(CDIBPlaneImpl& plane, const RECT* rect, uint32_t value) {
  if (!plane.GetPixels()) return;
  RECT r;
  plane.ClipRect(&r, rect);
  // std::fill needs its start at or before its end; an empty height just skips the loop.
  if (r.left >= r.right) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill(plane.GetRow(y) + r.left, plane.GetRow(y) + r.right, value);
}
}  // namespace zvn
