/*
 * Scales, averages and masks 32-bit pixel planes in software, row by row. ScalePlaneRect takes the
 * longest path: it turns the optional rectangles into boxes, gives up when one misses its plane,
 * cuts both boxes to both planes at one common ratio, then runs either the bilinear or the
 * box-average loop. Those two loops rely on the cutting having been done and check no bounds
 * themselves. Scaling and averaging treat the four bytes of a pixel alike, while MaskAlphaBlt
 * changes the top byte alone inside the overlap and fills the rest.
 */
#include "layers/cell_blits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/dib_plane_impl.h"

namespace {

using i64 = int64_t;

// Half-open: r and b lie one past the last column and row. The 64-bit edges let a rectangle and
// its cell offset be added without int overflow.
struct Box {
  i64 l, t, r, b;
  i64 w() const { return r - l; }
  i64 h() const { return b - t; }
  bool Empty() const { return l >= r || t >= b; }
};

// When both rectangles are given, only the top-left corner of cellRect counts; its right and
// bottom do not limit rect. A cellRect starting at (100, 50) with rect {10, 10, 30, 30} gives
// {110, 60, 130, 80}.
Box Resolve(const CDIBPlaneImpl& plane, const RECT* cellRect, const RECT* rect) {
  Box box;
  if (rect) {
    const i64 dx = cellRect ? cellRect->left : 0, dy = cellRect ? cellRect->top : 0;
    box = {rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  } else if (cellRect) {
    box = {cellRect->left, cellRect->top, cellRect->right, cellRect->bottom};
  } else {
    box = {0, 0, plane.GetWidth(), plane.GetHeight()};
  }
  // Reversed edges are put in order, so such a rectangle covers the same area and is copied
  // without mirroring.
  if (box.r < box.l) std::swap(box.l, box.r);
  if (box.b < box.t) std::swap(box.t, box.b);
  return box;
}

// True when at least one pixel of the box lies on the plane; the box may still reach past it. A
// true result also means sizes above 0, which CutKeepingScale divides by.
bool Usable(const Box& box, const CDIBPlaneImpl& plane) {
  return !box.Empty() && box.r > 0 && box.b > 0 && box.l < plane.GetWidth() &&
         box.t < plane.GetHeight();
}

// Cuts `own` to its plane and moves the same edges of `other` by the cut
// times other / own (sizes before any cut).
void CutKeepingScale(Box* own, Box* other, i64 ownW, i64 ownH, i64 otherW, i64 otherH, i64 planeW,
                     i64 planeH) {
  // With own 100 wide, other 50 wide and own->l at -10, other->l moves right by 10 * 50 / 100 = 5.
  // The division rounds down, so other moves by no more than the exact amount.
  if (own->l < 0) {
    other->l += -own->l * otherW / ownW;
    own->l = 0;
  }
  if (own->t < 0) {
    other->t += -own->t * otherH / ownH;
    own->t = 0;
  }
  if (own->r > planeW) {
    other->r -= (own->r - planeW) * otherW / ownW;
    own->r = planeW;
  }
  if (own->b > planeH) {
    other->b -= (own->b - planeH) * otherH / ownH;
    own->b = planeH;
  }
}

uint32_t Byte(uint32_t p, int shift) { return p >> shift & 0xFF; }

// Each destination pixel mixes the four source pixels around its position, first along the two
// rows and then between them.
void Bilinear(const CDIBPlaneImpl& src, CDIBPlaneImpl& dst, const Box& s, const Box& d) {
  const i64 sw = s.w(), sh = s.h(), dw = d.w(), dh = d.h();
  std::vector<int> col(dw), colNext(dw), fx(dw);
  for (i64 i = 0; i < dw; ++i) {
    // The column and its fraction in 256ths are worked out once for all rows. With sw 3 and dw 4,
    // i = 1 gives column 0 and fraction 192, i = 2 gives column 1 and fraction 128.
    const i64 c = i * sw / dw;
    col[i] = static_cast<int>(s.l + c);
    // The last source column is its own right neighbour, so nothing outside the box is read.
    colNext[i] = static_cast<int>(s.l + (c + 1 < sw ? c + 1 : c));
    fx[i] = static_cast<int>(i * sw % dw * 256 / dw);
  }
  for (i64 j = 0; j < dh; ++j) {
    const i64 rr = j * sh / dh;
    const int fy = static_cast<int>(j * sh % dh * 256 / dh);
    const uint32_t* row = src.GetRow(static_cast<int>(s.t + rr));
    const uint32_t* below = src.GetRow(static_cast<int>(s.t + (rr + 1 < sh ? rr + 1 : rr)));
    uint32_t* out = dst.GetRow(static_cast<int>(d.t + j)) + d.l;
    for (i64 i = 0; i < dw; ++i) {
      const uint32_t p = row[col[i]], pr = row[colNext[i]];
      const uint32_t q = below[col[i]], qr = below[colNext[i]];
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(Byte(p, shift)), b = static_cast<int>(Byte(pr, shift));
        const int c = static_cast<int>(Byte(q, shift)), e = static_cast<int>(Byte(qr, shift));
        // a = 100, b = 200 and fraction 128 give 100 - (-12800 >> 8) = 150. The fraction stays
        // below 256, so the result never leaves the range between a and b.
        const int top = a - ((a - b) * fx[i] >> 8);
        const int bottom = c - ((c - e) * fx[i] >> 8);
        const int v = top - ((top - bottom) * fy >> 8);
        pixel |= static_cast<uint32_t>(v & 0xFF) << shift;
      }
      out[i] = pixel;
    }
  }
}

// Needs a source at least as large as the destination both ways, or a block could be empty and
// count 0. The blocks neither overlap nor leave gaps: 5 columns onto 2 end at 2 and 5, so they are
// 2 and 3 wide.
void BoxAverage(const CDIBPlaneImpl& src, CDIBPlaneImpl& dst, const Box& s, const Box& d) {
  const i64 sw = s.w(), sh = s.h(), dw = d.w(), dh = d.h();
  std::vector<int> colEnd(dw);
  for (i64 i = 0; i < dw; ++i) colEnd[i] = static_cast<int>(s.l + (i + 1) * sw / dw);
  for (i64 j = 0; j < dh; ++j) {
    const int rowBegin = static_cast<int>(s.t + j * sh / dh);
    const int rowEnd = static_cast<int>(s.t + (j + 1) * sh / dh);
    uint32_t* out = dst.GetRow(static_cast<int>(d.t + j)) + d.l;
    int colBegin = static_cast<int>(s.l);
    for (i64 i = 0; i < dw; ++i) {
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int y = rowBegin; y < rowEnd; ++y) {
        const uint32_t* row = src.GetRow(y);
        for (int x = colBegin; x < colEnd[i]; ++x) {
          for (int k = 0; k < 4; ++k) sum[k] += Byte(row[x], k * 8);
        }
      }
      const uint64_t count = static_cast<uint64_t>(rowEnd - rowBegin) * (colEnd[i] - colBegin);
      uint32_t pixel = 0;
      for (int k = 0; k < 4; ++k) pixel |= static_cast<uint32_t>(sum[k] / count) << (k * 8);
      out[i] = pixel;
      colBegin = colEnd[i];
    }
  }
}

}  // namespace

RECT ScalePlaneRect(const CDIBPlaneImpl* src, CDIBPlaneImpl* dst, const RECT* srcCellRect,
                    const RECT* dstCellRect, const RECT* srcRect, const RECT* dstRect) {
  const RECT none{0, 0, 0, 0};
  if (!src || !dst || !src->GetPixels() || !dst->GetPixels()) return none;
  Box s = Resolve(*src, srcCellRect, srcRect);
  Box d = Resolve(*dst, dstCellRect, dstRect);
  if (!Usable(s, *src) || !Usable(d, *dst)) return none;
  // Sizes before any cut, so that both calls below use the same ratio even though the first has
  // already changed the boxes.
  const i64 sw = s.w(), sh = s.h(), dw = d.w(), dh = d.h();
  CutKeepingScale(&s, &d, sw, sh, dw, dh, src->GetWidth(), src->GetHeight());
  CutKeepingScale(&d, &s, dw, dh, sw, sh, dst->GetWidth(), dst->GetHeight());
  // Cutting against one plane also shrinks the other box and can leave it empty or off its plane.
  if (!Usable(s, *src) || !Usable(d, *dst)) return none;
  // The opposite edges moved by rounded amounts: never read or write
  // outside either plane.
  s = {std::max<i64>(s.l, 0), std::max<i64>(s.t, 0), std::min<i64>(s.r, src->GetWidth()),
       std::min<i64>(s.b, src->GetHeight())};
  if (s.Empty()) return none;
  // 100 x 100 onto 50 x 50 is averaged; 100 x 99 onto 50 x 50 is bilinear, because one direction
  // falls short of twice the size.
  if (s.w() < 2 * d.w() || s.h() < 2 * d.h()) {
    Bilinear(*src, *dst, s, d);
  } else {
    BoxAverage(*src, *dst, s, d);
  }
  return RECT{static_cast<int>(d.l), static_cast<int>(d.t), static_cast<int>(d.r),
              static_cast<int>(d.b)};
}

// Works in place: a block is summed completely before it is overwritten, and blocks do not
// overlap, so no mean includes pixels already averaged.
void MosaicAverage(CDIBPlaneImpl& plane, int n) {
  if (n < 2 || !plane.GetPixels()) return;
  const int w = plane.GetWidth(), h = plane.GetHeight();
  for (int by = 0; by < h; by += n) {
    const int ey = std::min(by + n, h);
    for (int bx = 0; bx < w; bx += n) {
      const int ex = std::min(bx + n, w);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int y = by; y < ey; ++y) {
        const uint32_t* row = plane.GetRow(y);
        for (int x = bx; x < ex; ++x) {
          for (int k = 0; k < 4; ++k) sum[k] += Byte(row[x], k * 8);
        }
      }
      // The real size of the block, not n * n. A plane 10 wide with n = 4 has blocks 4, 4 and 2
      // wide.
      const uint64_t count = static_cast<uint64_t>(ey - by) * (ex - bx);
      uint32_t pixel = 0;
      for (int k = 0; k < 4; ++k) pixel |= static_cast<uint32_t>(sum[k] / count) << (k * 8);
      for (int y = by; y < ey; ++y) std::fill(plane.GetRow(y) + bx, plane.GetRow(y) + ex, pixel);
    }
  }
}

void MaskAlphaBlt(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, int x, int y, const RECT* srcRect) {
  if (!dst.GetPixels()) return;
  const i64 dw = dst.GetWidth(), dh = dst.GetHeight();
  // The source rectangle cut to its plane, then its place cut to the
  // destination.
  Box s = srcRect ? Box{srcRect->left, srcRect->top, srcRect->right, srcRect->bottom}
                  : Box{0, 0, src.GetWidth(), src.GetHeight()};
  // Cutting the source on the left or top moves its place by as much: a left edge of -5 is read
  // from column 0 and lands at x + 5.
  const i64 px = x + (std::max<i64>(s.l, 0) - s.l), py = y + (std::max<i64>(s.t, 0) - s.t);
  s = {std::max<i64>(s.l, 0), std::max<i64>(s.t, 0), std::min<i64>(s.r, src.GetWidth()),
       std::min<i64>(s.b, src.GetHeight())};
  Box o{px, py, px + s.w(), py + s.h()};
  // A source without pixels counts as no overlap, so the whole destination gets the fill colour
  // below.
  if (!src.GetPixels() || s.Empty()) o = {0, 0, 0, 0};
  const i64 cl = std::max<i64>(o.l, 0), ct = std::max<i64>(o.t, 0);
  o = {cl, ct, std::min(o.r, dw), std::min(o.b, dh)};
  if (o.Empty()) {
    dst.Clear(kDefaultFillColor, nullptr);
    return;
  }
  // The source pixel under the overlap's top-left corner, after both cuts.
  const i64 sx = s.l + (o.l - px), sy = s.t + (o.t - py);
  for (i64 j = 0; j < o.h(); ++j) {
    const uint32_t* m = src.GetRow(static_cast<int>(sy + j)) + sx;
    uint32_t* d = dst.GetRow(static_cast<int>(o.t + j)) + o.l;
    for (i64 i = 0; i < o.w(); ++i) {
      const uint32_t a = m[i] >> 24;
      if (a == 255) continue;
      // Alpha 255 under mask 128 becomes (32640 + 255) >> 8 = 128. Adding 255 rounds up, so 1
      // under mask 1 stays 1 instead of vanishing.
      const uint32_t da = a == 0 ? 0 : ((d[i] >> 24) * a + 255) >> 8;
      d[i] = (d[i] & 0xFFFFFF) | da << 24;
    }
  }
  const auto fill = [&dst](i64 l, i64 t, i64 r, i64 b) {
    if (l >= r || t >= b) return;
    const RECT band{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
    dst.Clear(kDefaultFillColor, &band);
  };
  // Full-width bands above and below, then the sides between them: together they cover what lies
  // outside the overlap, and no pixel twice. Empty bands are dropped by fill.
  fill(0, 0, dw, o.t);
  fill(0, o.b, dw, dh);
  fill(0, o.t, o.l, o.b);
  fill(o.r, o.t, dw, o.b);
}
