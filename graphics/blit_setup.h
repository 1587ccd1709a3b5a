// The set-up of a rectangle blit: which source pixels land where, after the
// clip, and the error stepping of stretched and mirrored blits.
#pragma once

#include <cstdint>

#include "graphics/plane.h"

namespace zvn {

struct BlitStepping {
  int64_t error = 0;  // between pixels always -denominator - 1 .. -1
  int64_t remainder = 0;
  int64_t denominator = 0;
  int step = 0;
};

struct BlitSetup {
  RECT src{};  // source pixels (mirrored: read from src.right - 1 leftwards)
  RECT dst{};  // destination pixels written
  bool unscaled = true;
  BlitStepping h;
  BlitStepping v;
};

// Computes the set-up of one blit from a source plane of srcW x srcH onto a
// destination of dstW x dstH. clip (may be null) is intersected with the
// destination in place. False when nothing is to be drawn.
bool PrepareBlit(int srcW, int srcH, int dstW, int dstH, int x, int y, const RECT* srcRect,
                 const SIZE* dstSize, RECT* clip, bool mirror, BlitSetup* out);

}  // namespace zvn
