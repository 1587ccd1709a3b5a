// In-place colour and alpha effects on a rectangle of a plane. Every
// rectangle (null: the whole plane) is first cut to the plane; an empty cut
// does nothing. Results are 0 unless stated.
#pragma once

#include <cstdint>

#include "graphics/plane.h"

class CDIBPlaneImpl;

namespace zvn {

// Row kernels of the colour add and subtract: per colour byte
// min(255, p + c) and max(0, p - c); the alpha byte stays. These are the
// reference forms that any vector form must match byte for byte.
void AddColorRow(uint32_t* pixels, int count, uint32_t colour);
void SubColorRow(uint32_t* pixels, int count, uint32_t colour);

// 1 when rect is inverted (right < left) or nothing of it lies on the plane.
int AddColor(CDIBPlaneImpl& plane, uint32_t colour, const RECT* rect);
int SubColor(CDIBPlaneImpl& plane, uint32_t colour, const RECT* rect);

// Each pixel XOR 0xFFFFFF (alpha kept).
int Negative(CDIBPlaneImpl& plane, const RECT* rect);

// Colour bytes scaled by rate / 256 (rate 0..256); the alpha byte becomes 0.
int FadeColor(CDIBPlaneImpl& plane, int rate, const RECT* rect);

// Tiles the rectangle from its top-left corner in cells of cellSize, each
// filled with the pixel at its top-left corner; cells at the right and
// bottom edges are cut. -2 for a cell size below 1.
int Mosaic(CDIBPlaneImpl& plane, int cellSize, const RECT* rect);

// A 3 x 3 cross blur (centre 4, four neighbours 1, at the side columns the
// missing neighbour's weight goes to the other side) on the top five bits
// of each colour byte, so a colour byte is at most 248. The top row stays,
// the bottom row repeats the new row above it. 1 when the cut rectangle is
// empty, 2 when it is smaller than 4 x 4. The alpha byte becomes 0.
int Blur(CDIBPlaneImpl& plane, const RECT* rect);

// Alpha := alpha * rate / 256 (rate 0..256; 256 leaves every byte alone).
int FadeAlpha(CDIBPlaneImpl& plane, int rate, const RECT* rect);
// Alpha XOR 0xFF.
int InvertAlpha(CDIBPlaneImpl& plane, const RECT* rect);
// Alpha := the low byte of alpha.
int SetAlpha(CDIBPlaneImpl& plane, int alpha, const RECT* rect);
// Pixels whose colour equals the colour key get alpha 0, all others 255;
// the plane then has alpha.
int AlphaFromColorKey(CDIBPlaneImpl& plane, const RECT* rect);

// Alpha from a grey ramp picture of the plane's size: blue bytes up to lo
// give alphaLo, from hi on alphaHi, and between them a linear step. 1 when
// the ramp's size differs from the plane's.
int AlphaRampFrom(CDIBPlaneImpl& plane, const CDIBPlaneImpl& ramp, int lo, int hi, int alphaLo,
                  int alphaHi, const RECT* rect);

// Each pixel := the source pixel at the same place with its alpha scaled by
// rate / 256. 1 when the source's size differs from the plane's.
int CopyWithAlphaRate(CDIBPlaneImpl& plane, const CDIBPlaneImpl& src, int rate, const RECT* rect);

}  // namespace zvn
