/*
 * Draws one plane onto another through a four-cornered mapping or a per-pixel offset map. The quad
 * calls end in QuadBlit, which sorts the corners by height and walks a left and a right QuadSide
 * down the rows, while DrawSpan fills each row by stepping a texture point from one side to the
 * other. The rectangle forms turn a rectangle into four corner points, and the rotation computes a
 * turned quad before taking the same path. BltDisplace is separate and works on a clipped,
 * unscaled rectangle.
 */
#include "graphics/plane_geometry.h"

#include <algorithm>
#include <cstdint>

#include "graphics/blit_setup.h"
#include "graphics/dib_plane_impl.h"
#include "platform/cosine_table.h"
#include "platform/os/muldiv.h"

namespace zvn {
namespace {

// Quad positions and texture points are 12.20 fixed point, held in 64 bits
// so that no plane size can overflow them.
constexpr int kFraction = 20;

// x and y are a destination corner in whole pixels, u and v the source point pinned to it. The
// 64-bit type keeps the coordinate differences in Start from overflowing.
struct QuadCorner {
  int64_t x, y, u, v;
};

// The two corners joined to each corner by a side.
constexpr int kNeighbours[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};

// One side of the scan: walks the quad's outline from the top corner
// towards the bottom corner, one row at a time.
class QuadSide {
 public:
  QuadSide(const QuadCorner* corners, int top, int first, int bottom)
      : m_Corners(corners), m_Bottom(bottom) {
    Start(top, first);
  }

  // Moves on to the next side while the current one ends at or above row y.
  void Enter(int64_t y) {
    // A loop, because a flat side ends on the row where it starts and is passed at once. Stopping
    // at the bottom corner keeps this side from climbing the other one. The caller passes a band's
    // first row, which is also the row of the corner entered, so the restarted position fits y.
    while (m_Corners[m_To].y <= y && m_To != m_Bottom) {
      const int* n = kNeighbours[m_To];
      // Takes the neighbour it did not come from: at corner 1, reached from 0, the choice between
      // 0 and 3 gives 3.
      Start(m_To, n[0] == m_From ? n[1] : n[0]);
    }
  }

  void Step(int64_t rows) {
    x += dx * rows;
    u += du * rows;
    v += dv * rows;
  }

  int64_t x = 0, u = 0, v = 0;

 private:
  void Start(int from, int to) {
    const QuadCorner& a = m_Corners[from];
    const QuadCorner& b = m_Corners[to];
    m_From = from;
    m_To = to;
    x = a.x * (int64_t{1} << kFraction);
    u = a.u * (int64_t{1} << kFraction);
    v = a.v * (int64_t{1} << kFraction);
    const int64_t h = b.y - a.y;
    // A side from x 10 to 20 over 4 rows gets a step of 2.5 pixels, 2621440 in fixed point. A flat
    // side has no rows to divide by and keeps step 0.
    dx = h > 0 ? (b.x - a.x) * (int64_t{1} << kFraction) / h : 0;
    du = h > 0 ? (b.u - a.u) * (int64_t{1} << kFraction) / h : 0;
    dv = h > 0 ? (b.v - a.v) * (int64_t{1} << kFraction) / h : 0;
  }

  const QuadCorner* m_Corners;
  int m_Bottom;
  int m_From = 0, m_To = 0;
  int64_t dx = 0, du = 0, dv = 0;
};

void DrawSpan(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT& clip, int64_t y,
              const QuadSide& left, const QuadSide& right, int direction, bool keyed) {
  const int64_t xl = left.x >> kFraction;
  const int64_t n = (right.x >> kFraction) - xl;
  if (n <= 0) return;
  int64_t u = left.u, v = left.v, du = 0, dv = 0;
  if (n >= 2) {
    // Direction 0 aims the last column at the right-hand texture point, so 0 to 7 over 8 columns
    // steps by 1. Direction 1 leaves that point out, so 0 to 8 over 8 columns steps by 1. A single
    // column never gets here, as n - 1 would be 0.
    const int64_t steps = direction == 0 ? n - 1 : n;
    du = (right.u - left.u) / steps;
    dv = (right.v - left.v) / steps;
  }
  int64_t col = xl;
  if (col < clip.left) {
    // The texture point moves on past the hidden columns, so clipping does not shift the picture.
    const int64_t skip = clip.left - col;
    if (skip >= n) return;
    u += du * skip;
    v += dv * skip;
    col = clip.left;
  }
  const int64_t end = std::min<int64_t>(xl + n, clip.right);
  const int64_t srcW = src.GetWidth(), srcH = src.GetHeight();
  const uint32_t key = src.m_ColorKey;
  uint32_t* row = dst.GetRow(static_cast<int>(y));
  for (; col < end; ++col, u += du, v += dv) {
    const int64_t su = u >> kFraction, sv = v >> kFraction;
    // The shift rounds down, so a point just left of or above the source becomes -1 and is
    // rejected before GetRow is asked for it.
    if (su < 0 || sv < 0 || su >= srcW || sv >= srcH) continue;
    const uint32_t p = src.GetRow(static_cast<int>(sv))[su];
    // All 32 bits are compared, so a pixel with the key's colour but another alpha byte is copied.
    if (keyed && p == key) continue;
    row[col] = p;
  }
}

int QuadBlit(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcPoints[4],
             const POINT dstPoints[4], const RECT* clipRect, int direction, bool keyed) {
  RECT clip;
  dst.ClipRect(&clip, clipRect);
  if (clip.left >= clip.right || clip.top >= clip.bottom) return 0;

  QuadCorner c[4];
  for (int i = 0; i < 4; ++i) c[i] = {dstPoints[i].x, dstPoints[i].y, srcPoints[i].x, srcPoints[i].y};
  int order[4] = {0, 1, 2, 3};
  // Equal heights are ordered by x, so the top is the leftmost of the highest corners and the
  // bottom the rightmost of the lowest.
  std::stable_sort(order, order + 4, [&c](int a, int b) {
    return c[a].y < c[b].y || (c[a].y == c[b].y && c[a].x < c[b].x);
  });
  const int top = order[0];
  const int p = kNeighbours[top][0], q = kNeighbours[top][1];
  // Products of two coordinate differences can pass 2^63.
  __extension__ using Wide = __int128;
  // The sign tells which neighbour of the top lies to the left. For an upright square of side 10,
  // p at (10, 0) and q at (0, 10) give 0 * 0 - 10 * 10 = -100, so q ends the left side. Mirrored
  // quads work too, as each corner carries its own texture point.
  const Wide cross = Wide{c[p].y - c[top].y} * (c[q].x - c[top].x) -
                     Wide{c[q].y - c[top].y} * (c[p].x - c[top].x);
  const int leftEnd = cross < 0 ? q : p;
  const int rightEnd = cross < 0 ? p : q;
  // In a convex quad the second-highest corner ends one of the two sides.
  if (order[1] != leftEnd && order[1] != rightEnd) return 0;

  const int bottom = order[3];
  QuadSide left(c, top, leftEnd, bottom);
  QuadSide right(c, top, rightEnd, bottom);
  // The corner rows cut the quad into three bands, and neither side changes slope inside one.
  // Level corners give bands of no height, which are skipped.
  for (int band = 0; band < 3; ++band) {
    const int64_t y0 = c[order[band]].y, y1 = c[order[band + 1]].y;
    if (y1 <= y0) continue;
    left.Enter(y0);
    right.Enter(y0);
    if (y0 >= clip.bottom) break;
    int64_t y = y0;
    // Rows above the clip only move the sides on.
    if (y < clip.top) {
      const int64_t skip = std::min<int64_t>(y1, clip.top) - y;
      left.Step(skip);
      right.Step(skip);
      y += skip;
    }
    // Each row uses the side positions at its lower boundary.
    for (const int64_t last = std::min<int64_t>(y1, clip.bottom); y < last; ++y) {
      left.Step(1);
      right.Step(1);
      DrawSpan(dst, src, clip, y, left, right, direction, keyed);
    }
  }
  return 0;
}

void InnerCorners(const RECT& r, POINT out[4]) {
  out[0] = {r.left, r.top};
  out[1] = {r.right - 1, r.top};
  out[2] = {r.left, r.bottom - 1};
  out[3] = {r.right - 1, r.bottom - 1};
}

void OuterCorners(const RECT& r, POINT out[4]) {
  out[0] = {r.left, r.top};
  out[1] = {r.right, r.top};
  out[2] = {r.left, r.bottom};
  out[3] = {r.right, r.bottom};
}

int RotateZoom(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect, int x, int y,
               int angle, int zoom, int anchor, const RECT* clip, bool keyed) {
  const RECT s = srcRect ? *srcRect : src.GetRect();
  const int zw = MulDiv(s.right - s.left, zoom, 65536);
  const int zh = MulDiv(s.bottom - s.top, zoom, 65536);
  // The way from the placed top-left corner to the turning point, which stays fixed at (x + ax, y
  // + ay).
  int64_t ax = 0, ay = 0;
  switch (anchor) {
    case 1: ax = zw; break;
    case 2: ay = zh; break;
    case 3: ax = zw; ay = zh; break;
    case 4: ax = zw >> 1; ay = zh >> 1; break;
    default: break;
  }
  const CCosineTable cosine;
  // Negated because rows run downwards. Unsigned arithmetic lets the mask wrap any angle into
  // 0..511, and the sine is the cosine 128 steps, a quarter turn, earlier. Angle 128 reads entry
  // 384 for the cosine and 256 for the sine, which swings the right-hand edge upwards.
  const unsigned turn = 0u - static_cast<unsigned>(angle);
  const int64_t sine = cosine[static_cast<int>((turn - 128u) & 511u)];
  const int64_t cos = cosine[static_cast<int>(turn & 511u)];
  const int64_t px = x + ax, py = y + ay;
  const int64_t offsets[4][2] = {{-ax, -ay}, {zw - ax, -ay}, {-ax, zh - ay}, {zw - ax, zh - ay}};
  POINT quad[4];
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = offsets[i][0], dy = offsets[i][1];
    quad[i].x = static_cast<int>(px + ((cos * dx - sine * dy) >> 16));
    quad[i].y = static_cast<int>(py + ((cos * dy + sine * dx) >> 16));
  }
  return keyed ? BltQuadFromRect(dst, src, srcRect, quad, clip)
               : BltQuadFastFromRect(dst, src, srcRect, quad, clip);
}

}  // namespace

int BltQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcPoints[4],
            const POINT dstPoints[4], const RECT* clip, int direction) {
  return QuadBlit(dst, src, srcPoints, dstPoints, clip, direction, true);
}

int BltQuadFast(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcPoints[4],
                const POINT dstPoints[4], const RECT* clip, int direction) {
  return QuadBlit(dst, src, srcPoints, dstPoints, clip, direction, false);
}

int BltQuadFromRect(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect,
                    const POINT dstQuad[4], const RECT* clip) {
  POINT corners[4];
  InnerCorners(srcRect ? *srcRect : src.GetRect(), corners);
  return BltQuad(dst, src, corners, dstQuad, clip, 0);
}

int BltRectFromQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcQuad[4],
                    const RECT* dstRect, const RECT* clip) {
  POINT corners[4];
  InnerCorners(dstRect ? *dstRect : dst.GetRect(), corners);
  return BltQuad(dst, src, srcQuad, corners, clip, 1);
}

int BltQuadFastFromRect(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect,
                        const POINT dstQuad[4], const RECT* clip) {
  POINT corners[4];
  OuterCorners(srcRect ? *srcRect : src.GetRect(), corners);
  return BltQuadFast(dst, src, corners, dstQuad, clip, 0);
}

int BltRectFastFromQuad(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const POINT srcQuad[4],
                        const RECT* dstRect, const RECT* clip) {
  POINT corners[4];
  OuterCorners(dstRect ? *dstRect : dst.GetRect(), corners);
  return BltQuadFast(dst, src, srcQuad, corners, clip, 1);
}

int BltRotateZoom(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect, int x, int y,
                  int angle, int zoom, int anchor, const RECT* clip) {
  return RotateZoom(dst, src, srcRect, x, y, angle, zoom, anchor, clip, true);
}

int BltRotateZoomFast(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const RECT* srcRect, int x,
                      int y, int angle, int zoom, int anchor, const RECT* clip) {
  return RotateZoom(dst, src, srcRect, x, y, angle, zoom, anchor, clip, false);
}

int BltDisplace(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, const DisplacementMap& map, int x,
                int y, const RECT* srcRect, RECT* clip) {
  BlitSetup s;
  if (!PrepareBlit(src.GetWidth(), src.GetHeight(), dst.GetWidth(), dst.GetHeight(), x, y, srcRect,
                   nullptr, clip, false, &s)) {
    return 0;
  }
  // Map entries count from the unclipped source rectangle, so clipping does not shift them: with
  // srcRect->left 16, source column 20 uses map column 4.
  const int64_t mapLeft = srcRect ? srcRect->left : 0, mapTop = srcRect ? srcRect->top : 0;
  const int64_t srcW = src.GetWidth(), srcH = src.GetHeight();
  for (int i = s.dst.top; i < s.dst.bottom; ++i) {
    const int64_t sy = s.src.top + (i - s.dst.top);
    const int64_t mapRow = sy - mapTop;
    if (mapRow < 0 || mapRow >= static_cast<int64_t>(map.rows.size())) continue;
    const std::vector<POINT>& offsets = map.rows[mapRow];
    uint32_t* row = dst.GetRow(i);
    for (int j = s.dst.left; j < s.dst.right; ++j) {
      const int64_t sx = s.src.left + (j - s.dst.left);
      const int64_t mapCol = sx - mapLeft;
      // Checked against this row's own length, so the rows of a map may differ in size.
      if (mapCol < 0 || mapCol >= static_cast<int64_t>(offsets.size())) continue;
      const int64_t px = sx + offsets[mapCol].x, py = sy + offsets[mapCol].y;
      // The limit is the source plane, not srcRect, so a displaced point may fetch a pixel from
      // beyond the rectangle.
      if (px < 0 || py < 0 || px >= srcW || py >= srcH) continue;
      row[j] = src.GetRow(static_cast<int>(py))[px];
    }
  }
  return 0;
}

}  // namespace zvn
