// Row kernels of the HSL adjustment (the non-colorize mode): a scalar form
// and, on x86-64 processors with AVX2, an eight-pixel form that gives the
// same bytes.
#pragma once

#include <cstdint>

namespace zvn {

// The constants of one adjustment, for values already in their ranges
// (hue 0..1535, saturation and lightness -256..256). Both changes are
// written as v + sign * ((c0 + c1 * v) >> 8) with an arithmetic shift.
struct HslAdjust {
  int hue;
  int satC0, satC1, satSign;
  int lightC0, lightC1;
};

HslAdjust MakeHslAdjust(int hue, int saturation, int lightness);

// pixels[0..count-1] adjusted in place; the new alpha bytes are 0.
void AdjustHslRow(uint32_t* pixels, int count, const HslAdjust& a);
#if defined(__x86_64__)
void AdjustHslRowAvx2(uint32_t* pixels, int count, const HslAdjust& a);
#endif

}  // namespace zvn
