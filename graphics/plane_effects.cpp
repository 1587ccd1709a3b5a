/*
 * Changes the colour or alpha of a plane's pixels in place, one rectangle at a time. The rectangle
 * is cut to the plane before a pixel is touched, and its rows are then walked by a per-pixel
 * lambda, a row kernel or a loop of the effect's own. Scaling by a rate goes through lookup tables
 * that persist between calls, so a steady rate costs one build. Where a second plane is read, it
 * must match in size, because the same coordinates index both.
 */
#include "graphics/plane_effects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/blit_kernels.h"
#include "graphics/dib_plane_impl.h"

namespace zvn {
namespace {

// A byte table i -> (i * rate) >> 8, rebuilt only when the rate changes.
// Each effect keeps its own; effects run on the engine thread only.
class RateTable {
 public:
  // The pointer refers to the table itself, so its contents hold only until the next call with
  // another rate; callers finish their pixels before that.
  const uint8_t* For(int rate) {
    if (rate != m_Rate) {
      // Rate 128 turns 255 into 32640 >> 8 = 127, and rate 256 maps each byte to itself. The
      // product is 64-bit so that a large rate cannot overflow it.
      for (int i = 0; i < 256; ++i) m_Table[i] = static_cast<uint8_t>((int64_t{i} * rate) >> 8);
      m_Rate = rate;
    }
    return m_Table;
  }

 private:
  int m_Rate = -1;
  uint8_t m_Table[256] = {};
};

RateTable g_FadeColorTable;
RateTable g_FadeAlphaTable;
RateTable g_CopyAlphaTable;

// The rectangle cut to the plane; false when nothing of it remains.
bool CutToPlane(const CDIBPlaneImpl& plane, const RECT* rect, RECT* out) {
  plane.ClipRect(out, rect);
  return out->left < out->right && out->top < out->bottom;
}

// Calls fn(pixel&) for every pixel of the cut rectangle.
template <typename Fn>
void ForEachPixel(CDIBPlaneImpl& plane, const RECT& r, Fn fn) {
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    for (int x = r.left; x < r.right; ++x) fn(row[x]);
  }
}

// The top five bits of each colour byte, in place: the blur's terms.
inline uint32_t BlurTerm(uint32_t p) { return (p >> 3) & 0x1F1F1F; }

int ApplyColorRows(CDIBPlaneImpl& plane, uint32_t colour, const RECT* rect,
                   void (*row)(uint32_t*, int, uint32_t)) {
  if (rect && rect->right < rect->left) return 1;
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 1;
  for (int y = r.top; y < r.bottom; ++y) row(plane.GetRow(y) + r.left, r.right - r.left, colour);
  return 0;
}

}  // namespace

void AddColorRow(uint32_t* pixels, int count, uint32_t colour) {
  const uint32_t cr = (colour >> 16) & 0xFF, cg = (colour >> 8) & 0xFF, cb = colour & 0xFF;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t r = std::min<uint32_t>(255, ((p >> 16) & 0xFF) + cr);
    const uint32_t g = std::min<uint32_t>(255, ((p >> 8) & 0xFF) + cg);
    const uint32_t b = std::min<uint32_t>(255, (p & 0xFF) + cb);
    pixels[i] = (p & 0xFF000000) | (r << 16) | (g << 8) | b;
  }
}

void SubColorRow(uint32_t* pixels, int count, uint32_t colour) {
  const int cr = (colour >> 16) & 0xFF, cg = (colour >> 8) & 0xFF, cb = colour & 0xFF;
  for (int i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    // Signed arithmetic lets the difference go below zero before the clamp: 10 - 20 gives -10 and
    // then 0, where unsigned would wrap to a huge value.
    const uint32_t r = static_cast<uint32_t>(std::max(0, static_cast<int>((p >> 16) & 0xFF) - cr));
    const uint32_t g = static_cast<uint32_t>(std::max(0, static_cast<int>((p >> 8) & 0xFF) - cg));
    const uint32_t b = static_cast<uint32_t>(std::max(0, static_cast<int>(p & 0xFF) - cb));
    pixels[i] = (p & 0xFF000000) | (r << 16) | (g << 8) | b;
  }
}

// The rows go through the processor's kernel set; every set gives the bytes
// of the two row functions above.
int AddColor(CDIBPlaneImpl& plane, uint32_t colour, const RECT* rect) {
  return ApplyColorRows(plane, colour, rect, GetBlitKernels(plane.GetSemantics(), ActiveBlitBackend())->addColor);
}

int SubColor(CDIBPlaneImpl& plane, uint32_t colour, const RECT* rect) {
  return ApplyColorRows(plane, colour, rect, GetBlitKernels(plane.GetSemantics(), ActiveBlitBackend())->subColor);
}

int Negative(CDIBPlaneImpl& plane, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  ForEachPixel(plane, r, [](uint32_t& p) { p ^= 0xFFFFFF; });
  return 0;
}

int FadeColor(CDIBPlaneImpl& plane, int rate, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  const uint8_t* t = g_FadeColorTable.For(rate);
  // Only three bytes are put back, which is what clears the alpha. Rate 256 therefore still
  // changes pixels and gets no early return as in FadeAlpha.
  ForEachPixel(plane, r, [t](uint32_t& p) {
    p = (uint32_t{t[(p >> 16) & 0xFF]} << 16) | (uint32_t{t[(p >> 8) & 0xFF]} << 8) | t[p & 0xFF];
  });
  return 0;
}

int Mosaic(CDIBPlaneImpl& plane, int cellSize, const RECT* rect) {
  if (cellSize < 1) return -2;
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * sizeof(uint32_t);
  for (int top = r.top; top < r.bottom;) {
    // Comparing with the rows left, rather than computing top + cellSize, keeps a huge cell size
    // from overflowing. Ten rows with cell size 4 give heights 4, 4 and 2.
    const int cellHeight = std::min(cellSize, r.bottom - top);
    uint32_t* first = plane.GetRow(top) + r.left;
    for (int x = 0; x < r.right - r.left;) {
      const int cellWidth = std::min(cellSize, r.right - r.left - x);
      std::fill(first + x, first + x + cellWidth, first[x]);
      x += cellWidth;
    }
    // The top row of the cells must be complete by now, since the rows beneath are plain copies of
    // it.
    for (int y = top + 1; y < top + cellHeight; ++y) std::memcpy(plane.GetRow(y) + r.left, first, rowBytes);
    top += cellHeight;
  }
  return 0;
}

int Blur(CDIBPlaneImpl& plane, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 1;
  const int w = r.right - r.left;
  if (w < 4 || r.bottom - r.top < 4) return 2;
  // The unchanged copy of the row above; each pixel is written back in place
  // only after it has been read as a left neighbour and as the next row's
  // upper neighbour.
  std::vector<uint32_t> above(plane.GetRow(r.top) + r.left, plane.GetRow(r.top) + r.right);
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    uint32_t* row = plane.GetRow(y) + r.left;
    const uint32_t* below = plane.GetRow(y + 1) + r.left;
    uint32_t left = 0;
    for (int x = 0; x < w; ++x) {
      const uint32_t centre = row[x];
      uint32_t sides;
      // A side column counts its one inner neighbour twice, so the weights still add up to 8 and
      // no column outside the rectangle is read.
      if (x == 0) {
        sides = 2 * BlurTerm(row[1]);
      } else if (x == w - 1) {
        sides = 2 * BlurTerm(left);
      } else {
        sides = BlurTerm(left) + BlurTerm(row[x + 1]);
      }
      // The weights add up to 8 and each term is at most 31, so a byte reaches at most 8 * 31 =
      // 248 and cannot carry into the next. BlurTerm's shift by 3 has already done the division by
      // 8: a lone 255 in the centre gives 4 * 31 = 124.
      const uint32_t sum = 4 * BlurTerm(centre) + sides + BlurTerm(above[x]) + BlurTerm(below[x]);
      above[x] = centre;
      left = centre;
      row[x] = sum;
    }
  }
  std::memcpy(plane.GetRow(r.bottom - 1) + r.left, plane.GetRow(r.bottom - 2) + r.left,
              static_cast<size_t>(w) * sizeof(uint32_t));
  return 0;
}

int FadeAlpha(CDIBPlaneImpl& plane, int rate, const RECT* rect) {
  if (rate == 256) return 0;
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  const uint8_t* t = g_FadeAlphaTable.For(rate);
  ForEachPixel(plane, r, [t](uint32_t& p) { p = (p & 0xFFFFFF) | (uint32_t{t[p >> 24]} << 24); });
  return 0;
}

int InvertAlpha(CDIBPlaneImpl& plane, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  ForEachPixel(plane, r, [](uint32_t& p) { p ^= 0xFF000000; });
  return 0;
}

int SetAlpha(CDIBPlaneImpl& plane, int alpha, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  const uint32_t a = (static_cast<uint32_t>(alpha) & 0xFF) << 24;
  ForEachPixel(plane, r, [a](uint32_t& p) { p = (p & 0xFFFFFF) | a; });
  return 0;
}

int AlphaFromColorKey(CDIBPlaneImpl& plane, const RECT* rect) {
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  // Compared with the low 24 bits of a pixel, so its old alpha plays no part; a key with a higher
  // bit set matches nothing and leaves the whole rectangle opaque.
  const uint32_t key = plane.m_ColorKey;
  ForEachPixel(plane, r, [key](uint32_t& p) {
    const uint32_t colour = p & 0xFFFFFF;
    p = colour == key ? colour : colour | 0xFF000000;
  });
  // Set for the plane as a whole even when rect covers part of it; pixels outside keep the alpha
  // bytes they had.
  plane.m_HasAlpha = true;
  return 0;
}

int AlphaRampFrom(CDIBPlaneImpl& plane, const CDIBPlaneImpl& ramp, int lo, int hi, int alphaLo,
                  int alphaHi, const RECT* rect) {
  if (ramp.GetWidth() != plane.GetWidth() || ramp.GetHeight() != plane.GetHeight()) return 1;
  // Three passes; the last one wins where they overlap (lo >= hi).
  uint8_t table[256] = {};
  const int64_t lo64 = lo, hi64 = hi;
  for (int64_t i = 0; i <= std::min<int64_t>(lo64, 255); ++i) table[i] = static_cast<uint8_t>(alphaLo);
  int64_t k = 1;
  // Runs only for lo < i < hi, so the divisor is positive. With lo 0, hi 4 and alphas 0 to 255,
  // entries 1, 2 and 3 become 63, 127 and 191.
  for (int64_t i = std::max<int64_t>(lo64 + 1, 0); i < hi64 && i <= 255; ++i, ++k) {
    const int64_t a = alphaLo + (int64_t{alphaHi} - alphaLo) * k / (hi64 - lo64);
    table[i] = static_cast<uint8_t>(a);
  }
  // With lo = hi = 128 the middle pass is empty and this one overwrites entry 128, which leaves a
  // hard step: 127 gives alphaLo, 128 gives alphaHi.
  for (int64_t i = std::max<int64_t>(hi64, 0); i <= 255; ++i) table[i] = static_cast<uint8_t>(alphaHi);

  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    const uint32_t* grey = ramp.GetRow(y);
    for (int x = r.left; x < r.right; ++x) {
      row[x] = (row[x] & 0xFFFFFF) | (uint32_t{table[grey[x] & 0xFF]} << 24);
    }
  }
  return 0;
}

int CopyWithAlphaRate(CDIBPlaneImpl& plane, const CDIBPlaneImpl& src, int rate, const RECT* rect) {
  if (src.GetWidth() != plane.GetWidth() || src.GetHeight() != plane.GetHeight()) return 1;
  RECT r;
  if (!CutToPlane(plane, rect, &r)) return 0;
  const uint8_t* t = g_CopyAlphaTable.For(rate);
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    const uint32_t* from = src.GetRow(y);
    for (int x = r.left; x < r.right; ++x) {
      // Nothing of the old destination pixel survives; the source alpha is scaled and stored, not
      // used to blend.
      row[x] = (from[x] & 0xFFFFFF) | (uint32_t{t[from[x] >> 24]} << 24);
    }
  }
  return 0;
}

}  // namespace zvn
