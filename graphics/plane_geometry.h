// Geometric blits onto a plane: a rectangle mapped onto any four-cornered
// quad and back, rotation with zoom, and a per-pixel displacement map.
#pragma once

#include <vector>

#include "graphics/plane.h"

class CDIBPlaneImpl;

namespace zvn {

// Quads are four points in the order top-left, top-right, bottom-left,
// bottom-right; their sides run top-left, top-right, bottom-right,
// bottom-left and back.
//
// The destination quad is scanned from its top row to the row before its
// bottom row, and each scanned pixel takes the source pixel at the texture
// point interpolated from srcPoints (the corner with the same index). A
// point outside the source plane leaves the destination pixel alone.
// direction 0 maps a source rectangle onto a quad, 1 a source quad onto a
// rectangle (they step across a row differently). clip (null: the whole
// destination) is cut to the destination. A quad that is not convex draws
// nothing. BltQuad skips source pixels equal to the source's colour key;
// BltQuadFast copies every pixel. Always 0.
int BltQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcPoints[4],
            const POINT dstPoints[4], const RECT* clip, int direction);
int BltQuadFast(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcPoints[4],
                const POINT dstPoints[4], const RECT* clip, int direction);

// A rectangle (null: the whole source or destination plane) stands for its
// corner pixels in the keyed forms, (l, t) to (r - 1, b - 1), and for its
// corner points in the unkeyed forms, (l, t) to (r, b).
int BltQuadFromRect(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect,
                    const POINT dstQuad[4], const RECT* clip);
int BltRectFromQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcQuad[4],
                    const RECT* dstRect, const RECT* clip);
int BltQuadFastFromRect(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect,
                        const POINT dstQuad[4], const RECT* clip);
int BltRectFastFromQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcQuad[4],
                        const RECT* dstRect, const RECT* clip);

// The source rectangle (null: the whole source) zoomed by zoom / 65536,
// placed with its top-left corner at (x, y) and turned by angle (512 steps
// a turn, positive counter-clockwise on screen) about the anchor: 0
// top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 centre (another
// value turns about the top-left). Drawn through the quad blit from a
// rectangle, keyed or not.
int BltRotateZoom(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect, int x, int y,
                  int angle, int zoom, int anchor, const RECT* clip);
int BltRotateZoomFast(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect, int x,
                      int y, int angle, int zoom, int anchor, const RECT* clip);

// One offset (dx, dy) per pixel of the source rectangle: rows[row][column].
struct DisplacementMap {
  std::vector<std::vector<POINT>> rows;
};

// An unscaled blit of srcRect (null: the whole source) to (x, y) in which
// each destination pixel takes the source pixel displaced by the map entry
// of the source pixel it covers. Points displaced outside the source plane,
// and pixels without a map entry, leave the destination pixel alone. No
// colour key. clip (null: the whole destination) is cut to the destination
// in place. Always 0.
int BltDisplace(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const DisplacementMap& map, int x,
                int y, const RECT* srcRect, RECT* clip);

}  // namespace zvn
