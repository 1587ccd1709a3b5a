// Whole-plane operations the cells need beyond the plane's own blits: the
// scaled copy behind stretched cell copies and screen captures, the block
// average of thumbnails, and the alpha mask of composite cells.
#pragma once

#include "graphics/plane.h"

class CDIBPlaneImpl;

// Copies srcRect of src scaled onto dstRect of dst. A given rectangle is
// moved by its cell rectangle's top-left corner; a missing one is the cell
// rectangle, or the whole plane. Both are normalised, and cut to their
// planes keeping the scale. Bilinear unless the source is at least twice
// the destination both ways, then box averages. Returns the rectangle
// written, empty (all 0) when nothing was.
RECT ScalePlaneRect(const CDIBPlaneImpl* src, CDIBPlaneImpl* dst, const RECT* srcCellRect,
                    const RECT* dstCellRect, const RECT* srcRect, const RECT* dstRect);

// Every block of n x n pixels from the top-left (cut at the edges) becomes
// the mean of its pixels, each byte averaged on its own. Nothing for n < 2.
void MosaicAverage(CDIBPlaneImpl& plane, int n);

// Within the overlap of srcRect (null: the whole source) placed at x, y,
// the destination alpha becomes 0 under source alpha 0, stays under 255 and
// is (dA * a + 255) >> 8 otherwise. The rest of the destination is filled
// with its default fill colour.
void MaskAlphaBlt(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, int x, int y, const RECT* srcRect);
