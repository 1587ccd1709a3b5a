// Colouring and hue/saturation/lightness adjustment of a rectangle of a
// plane, in integer HSL with hue 0..1535 (256 per sextant: 0 red, 256
// yellow, 512 green, 768 cyan, 1024 blue, 1280 magenta) and saturation and
// lightness 0..255.
#pragma once

#include "graphics/plane.h"

class CDIBPlaneImpl;

namespace zvn {

// colorize non-zero: every pixel takes the absolute hue and saturation and
// keeps its lightness moved by `lightness`; colorize 0: the hue is shifted
// by `hue` and saturation and lightness are changed by the given amounts
// (-256..256, 256 is the full change). The rectangle (null: the whole
// plane) is cut to the plane. The new pixels have alpha 0. Always 0.
//
// Values outside the valid ranges are brought into them first (the hue
// modulo 1536, saturation and lightness to the full change), so no channel
// ever leaves 0..255.
int AdjustHSL(CDIBPlaneImpl& plane, int colorize, int hue, int saturation, int lightness,
              const RECT* rect);

}  // namespace zvn
