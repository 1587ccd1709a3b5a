/*
 * Builds the rate and anchor variants of blitting on top of a plane's basic operations.
 * BltAnchored works out the top-left corner and calls BltRate, which picks a plain, blended or
 * alpha path from the rate and the source's alpha.
 */
#include "graphics/plane.h"

#include "graphics/dib_plane.h"

// The single rate is split into one multiplier for the destination and one for the source.
int CPlaneBase::BlendBltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                             const SIZE* dstSize, RECT* clip) {
  return BlendBlt(src, x, y, RateDstMul(rate), RateSrcMul(rate), srcRect, dstSize, clip);
}

int CPlaneBase::BlendBltFastRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                                 const SIZE* dstSize, RECT* clip) {
  return BlendBltFast(src, x, y, RateDstMul(rate), RateSrcMul(rate), srcRect, dstSize, clip);
}

int CPlaneBase::AlphaBlendBltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                                  const SIZE* dstSize, RECT* clip) {
  return AlphaBlendBlt(src, x, y, RateDstMul(rate), RateSrcMul(rate), srcRect, dstSize, clip);
}

int CPlaneBase::BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                        const SIZE* dstSize, RECT* clip) {
  // From 255 up the rate has no effect and the blending multipliers are skipped.
  if (rate >= 255) return BltNatural(src, x, y, srcRect, dstSize, clip);
  if (src->HasAlpha()) return AlphaBlendBltRate(src, x, y, rate, srcRect, dstSize, clip);
  return BlendBltRate(src, x, y, rate, srcRect, dstSize, clip);
}

int CPlaneBase::BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                           const SIZE* dstSize, RECT* clip) {
  // src must not be null here, since it is asked for its alpha first.
  if (src->HasAlpha()) return AlphaBlt(src, x, y, srcRect, dstSize, clip);
  return Blt(src, x, y, srcRect, dstSize, clip);
}

int CPlaneBase::BltAnchored(const CDIBPlane* src, int x, int y, int anchor, int rate) {
  if (!src) return -1;
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  switch (anchor) {
    case 0:
      // A 100 x 50 source at (200, 100) lands at (150, 75) with anchor 0 and at (100, 50) with
      // anchor 4.
      x -= w >> 1;
      y -= h >> 1;
      break;
    case 1:
      break;
    case 2:
      x -= w;
      break;
    case 3:
      y -= h;
      break;
    case 4:
      x -= w;
      y -= h;
      break;
    default:
      return -2;
  }
  return BltRate(src, x, y, rate, nullptr, nullptr, nullptr);
}

// This version reads no pixels: a point inside the plane gives 255, one outside gives 0.
int CPlaneBase::GetAlpha(int x, int y) const {
  int w = 0, h = 0;
  GetSize(&w, &h);
  return x >= 0 && y >= 0 && x < w && y < h ? 255 : 0;
}
