/*
 * Allocates 32-bit pixel planes with their row table and blit scratch, clears and clips them, and
 * draws one plane onto another row by row. Blit lets PrepareBlit settle the rectangles, then takes
 * the simplest path that fits: straight rows, reversed rows, or rows read through a column table
 * that GroupColumns sorts for the vector gathers. That scratch belongs to the destination plane,
 * so two blits into one plane must not run at the same time. Quads, rotation and colour effects
 * are handed on to functions in namespace zvn.
 */
#include "graphics/dib_plane_impl.h"

#include <algorithm>
#include <new>

#include "graphics/blit_setup.h"
#include "graphics/dib_plane.h"
#include "graphics/plane_effects.h"
#include "graphics/plane_hsl.h"
#include "graphics/zga.h"

using zvn::BlitOp;

CDIBPlaneImpl::CDIBPlaneImpl(zvn::BlitSemantics semantics) : m_Semantics(semantics) {}

// Releases first, so a failure leaves an empty plane and not the old picture. m_ColorKey and
// m_FillColor survive, as Release does not touch them.
int CDIBPlaneImpl::Allocate(int width, int height) {
  Release();
  if (width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) return 1;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // Rows start on a 64-byte boundary for the vector kernels.
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes + 63]);
  if (!memory) return 1;
  try {
    m_RowTable.resize(static_cast<size_t>(height));
    m_Columns.resize(static_cast<size_t>(width));
    // The extra group keeps index 0 valid on planes narrower than 8 pixels, where GroupColumns
    // still reads m_GroupMode[0].
    m_GroupBase.resize(static_cast<size_t>(width / 8 + 1));
    m_GroupRelative.resize(static_cast<size_t>(width));
    m_GroupMode.resize(static_cast<size_t>(width / 8 + 1));
  } catch (const std::bad_alloc&) {
    // The pixel block is still held by the local pointer and goes with it; Release only has to
    // drop the tables that did get their size.
    Release();
    return 1;
  }
  const uintptr_t raw = reinterpret_cast<uintptr_t>(memory.get());
  // Rounds up within the 63 spare bytes: an address ending in 0x10 becomes one ending in 0x40.
  // m_Memory keeps the unrounded address, which is the one delete[] must be given.
  m_Pixels = reinterpret_cast<uint32_t*>((raw + 63) & ~uintptr_t{63});
  m_Memory = std::move(memory);
  m_Rect = RECT{0, 0, width, height};
  // Rows are packed without padding, so the whole plane can also be walked as one array of width *
  // height pixels.
  m_Pitch = width * 4;
  for (int y = 0; y < height; ++y) m_RowTable[static_cast<size_t>(y)] = m_Pixels + static_cast<size_t>(y) * width;
  return 0;
}

int CDIBPlaneImpl::Create(int width, int height) { return CreateFilled(width, height, kDefaultFillColor); }

int CDIBPlaneImpl::CreateUncleared(int width, int height) { return Allocate(width, height); }

// The colour goes through Clear, so kDefaultFillColor ends up as m_FillColor here too; Create
// relies on that.
int CDIBPlaneImpl::CreateFilled(int width, int height, uint32_t colour) {
  if (int r = Allocate(width, height)) return r;
  Clear(colour, nullptr);
  return 0;
}

int CDIBPlaneImpl::Release() {
  m_Memory.reset();
  m_Pixels = nullptr;
  m_RowTable.clear();
  m_Columns.clear();
  m_GroupBase.clear();
  m_GroupRelative.clear();
  m_GroupMode.clear();
  // With a zero rectangle every point counts as outside, so GetPixel gives 0 on an empty plane
  // without looking at the cleared row table.
  m_Rect = RECT{0, 0, 0, 0};
  m_Pitch = 0;
  m_Loaded = false;
  m_HasAlpha = false;
  return 0;
}

int CDIBPlaneImpl::Clear(uint32_t colour, const RECT* rect) {
  if (!m_Pixels) return 1;
  // The value 0xFFFFFFFF is therefore written as such only when m_FillColor holds it.
  if (colour == kDefaultFillColor) colour = m_FillColor;
  RECT r;
  ClipRect(&r, rect);
  // A rectangle beside the plane comes back from ClipRect with left past right, a range std::fill
  // must not be given. An empty height needs no test, since the loop then runs zero times.
  if (r.left >= r.right) return 0;
  for (int y = r.top; y < r.bottom; ++y) std::fill(GetRow(y) + r.left, GetRow(y) + r.right, colour);
  return 0;
}

uint32_t CDIBPlaneImpl::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_Rect.right || y >= m_Rect.bottom) return 0;
  return GetRow(y)[x];
}

// The result may be inverted when nothing overlaps: columns 50 to 60 on a plane 40 wide give left
// 50 and right 40. Callers have to test for that before they use it.
void CDIBPlaneImpl::ClipRect(RECT* out, const RECT* rect) const {
  RECT r = rect ? *rect : m_Rect;
  r.left = std::max(r.left, m_Rect.left);
  r.top = std::max(r.top, m_Rect.top);
  r.right = std::min(r.right, m_Rect.right);
  r.bottom = std::min(r.bottom, m_Rect.bottom);
  *out = r;
}

int CDIBPlaneImpl::Load(const std::string& fileName, bool palette) {
  return LoadPlaneFile(*this, fileName, palette);
}

int CDIBPlaneImpl::Blit(BlitOp op, bool mirror, const CDIBPlaneImpl& src, int x, int y,
                        uint32_t dstMul, uint32_t srcMul, const RECT* srcRect, const SIZE* dstSize,
                        RECT* clip) {
  zvn::BlitSetup s;
  if (!zvn::PrepareBlit(src.GetWidth(), src.GetHeight(), GetWidth(), GetHeight(), x, y, srcRect,
                        dstSize, clip, mirror, &s)) {
    return 0;
  }
  // The colour key is the source plane's; the destination's own key plays no part.
  const zvn::BlitParams p{src.m_ColorKey, dstMul, srcMul};
  // A plane drawn onto itself over the pixels it reads keeps the reference
  // order, pixel by pixel; the vector kernels read ahead.
  const bool aliased = &src == this && s.src.left - 1 < s.dst.right && s.dst.left < s.src.right + 1 &&
                       s.src.top - 1 < s.dst.bottom && s.dst.top < s.src.bottom + 1;
  const zvn::BlitKernels& k =
      *zvn::GetBlitKernels(m_Semantics, aliased ? zvn::BlitBackend::Scalar : zvn::ActiveBlitBackend());
  const int n = s.dst.right - s.dst.left;
  const int rows = s.dst.bottom - s.dst.top;

  if (s.unscaled && !mirror) {
    for (int i = 0; i < rows; ++i) {
      k.rows[op](GetRow(s.dst.top + i) + s.dst.left, src.GetRow(s.src.top + i) + s.src.left, n, p);
    }
    return 0;
  }

  // The reversed kernels start at the last source pixel of the row and walk down. Operations
  // without such a kernel fall through to the column table below.
  if (s.unscaled && k.reversed[op]) {
    for (int i = 0; i < rows; ++i) {
      k.reversed[op](GetRow(s.dst.top + i) + s.dst.left, src.GetRow(s.src.top + i) + s.src.right - 1, n, p);
    }
    return 0;
  }

  // Every row of a blit takes the same source columns.
  int32_t* cols = m_Columns.data();
  if (s.unscaled) {
    for (int j = 0; j < n; ++j) cols[j] = s.src.right - 1 - j;
  } else {
    const int dir = mirror ? -1 : 1;
    // Whole steps plus an error term spread the fraction evenly without division. With step 1,
    // remainder 2, denominator 4 and error -4, the columns from 0 are 0, 1, 3, 4, 6. The first
    // column is stored before any step is taken.
    int64_t col = mirror ? s.src.right - 1 : s.src.left;
    int64_t e = s.h.error;
    for (int j = 0; j < n; ++j) {
      // Mirrored stretches of twice the size or more would step one column
      // past the rectangle's left end: they hold its last column instead.
      cols[j] = static_cast<int32_t>(std::max<int64_t>(col, s.src.left));
      col += dir * s.h.step;
      e += s.h.remainder;
      if (e >= 0) {
        col += dir;
        e -= s.h.denominator;
      }
    }
  }
  const zvn::BlitColumns columns = GroupColumns(n, src.GetWidth());

  int row = s.src.top;
  int64_t e = s.v.error;
  // Moves row on by the same error stepping as the columns, always downwards, since mirroring
  // affects columns only. The result may pass the rectangle's bottom, so each use clamps it.
  auto nextRow = [&] {
    if (s.unscaled) {
      ++row;
      return;
    }
    row += s.v.step;
    e += s.v.remainder;
    if (e >= 0) {
      ++row;
      e -= s.v.denominator;
    }
  };
  // Rows stepping past the rectangle's bottom hold its last row, as the
  // columns above hold its last column.
  const uint32_t* srcRow = src.GetRow(std::min(row, s.src.bottom - 1));
  for (int i = 0; i < rows; ++i) {
    nextRow();
    // The kernel is also given the row that follows, which is the same row again where a stretch
    // repeats it. The last pass has no successor and gets its own row.
    const uint32_t* ahead = i + 1 < rows ? src.GetRow(std::min(row, s.src.bottom - 1)) : srcRow;
    k.indexed[op](GetRow(s.dst.top + i) + s.dst.left, srcRow, ahead, columns, n, p);
    srcRow = ahead;
  }
  return 0;
}

// Only whole groups of eight are described; the remaining n % 8 columns are found in cols alone.
// The returned pointers lead into this plane's scratch and hold until the next call or Release.
zvn::BlitColumns CDIBPlaneImpl::GroupColumns(int n, int srcWidth) {
  const int32_t* cols = m_Columns.data();
  // Where each group's columns lie in the row; the leading groups that
  // gather alike share a mode.
  int sharedGroups = 0;
  for (int g = 0; g < n / 8; ++g) {
    const int32_t* c = cols + 8 * g;
    // Columns run in one direction, so the first and last bound the group; mirrored ones descend,
    // hence min and max.
    const int32_t lo = std::min(c[0], c[7]);
    const int32_t span = std::max(c[0], c[7]) - lo;
    // Taking every other pixel reads 16 pixels from lo, so all 16 must lie in the row. Descending
    // columns fail the test below and use another mode.
    bool everyOther = lo + 16 <= srcWidth;
    for (int t = 1; t < 8; ++t) everyOther = everyOther && c[t] == c[0] + 2 * t;
    // A window that would pass the row's end starts earlier instead, so the
    // last group of a row gathers like the others.
    const zvn::BlitGatherMode mode = everyOther                     ? zvn::kGatherEveryOther
                                     : span < 8 && srcWidth >= 8   ? zvn::kGatherWindow
                                     : span < 16 && srcWidth >= 16 ? zvn::kGatherTwoWindows
                                                                   : zvn::kGatherEach;
    // In a row 100 wide, columns 96, 96, 97, 97 up to 99, 99 get base 92 and relative columns 4,
    // 4, 5, 5 up to 7, 7. The relative columns stay below the window's size, because no column
    // reaches srcWidth.
    const int32_t base = mode == zvn::kGatherWindow ? std::min(lo, srcWidth - 8)
                         : mode == zvn::kGatherTwoWindows ? std::min(lo, srcWidth - 16)
                                                          : lo;
    m_GroupBase[g] = base;
    for (int t = 0; t < 8; ++t) m_GroupRelative[8 * g + t] = c[t] - base;
    m_GroupMode[g] = mode;
    // Stops counting for good at the first group of another mode, even if later groups match
    // again.
    if (sharedGroups == g && mode == m_GroupMode[0]) ++sharedGroups;
  }
  // Of the shared groups, the longest run taking the same relative columns
  // at an even step: from the first group or, as the stepping often starts
  // the first group differently, from the second.
  const int32_t* rel = m_GroupRelative.data();
  // Counts the groups from first on that repeat its relative columns while the base moves by a
  // fixed step. Doubling a row gives bases 0, 4, 8 with relative columns 0, 0, 1, 1, 2, 2, 3, 3,
  // so the step is 4. A base pulled back at the row's end breaks the run. A lone group is a run of
  // 1 with step 0.
  auto periodicRun = [&](int first, int32_t* step) {
    if (first >= sharedGroups || m_GroupMode[0] == zvn::kGatherEach) return 0;
    *step = first + 1 < sharedGroups ? m_GroupBase[first + 1] - m_GroupBase[first] : 0;
    int g = first + 1;
    while (g < sharedGroups && m_GroupBase[g] - m_GroupBase[g - 1] == *step &&
           std::equal(rel + 8 * g, rel + 8 * g + 8, rel + 8 * first)) {
      ++g;
    }
    return g - first;
  };
  int32_t periodicStep = 0, secondStep = 0;
  int periodicFrom = 0;
  int periodicGroups = periodicRun(0, &periodicStep);
  // The second start wins only when strictly longer; on a tie the run covering the first group is
  // kept. If n is below 8 both runs are 0.
  if (const int second = periodicRun(1, &secondStep); second > periodicGroups) {
    periodicFrom = 1;
    periodicGroups = second;
    periodicStep = secondStep;
  }
  return zvn::BlitColumns{cols,           m_GroupBase.data(), m_GroupRelative.data(), m_GroupMode.data(),
                          m_GroupMode[0], sharedGroups,       periodicFrom,           periodicGroups,
                          periodicStep};
}

// The ramp must match this plane's size, so a missing one is reported as 1, while the drawing
// calls below treat a null source as nothing to draw.
int CDIBPlaneImpl::AlphaRampFrom(const CDIBPlane* ramp, int lo, int hi, int alphaLo, int alphaHi,
                                 const RECT* rect) {
  return ramp ? zvn::AlphaRampFrom(*this, ramp->Impl(), lo, hi, alphaLo, alphaHi, rect) : 1;
}

int CDIBPlaneImpl::CopyWithAlphaRate(const CDIBPlane* src, int rate, const RECT* rect) {
  return src ? zvn::CopyWithAlphaRate(*this, src->Impl(), rate, rect) : 1;
}

int CDIBPlaneImpl::BltQuad(const CDIBPlane* src, const POINT srcPoints[4], const POINT dstPoints[4],
                           const RECT* clip, int direction) {
  return src ? zvn::BltQuad(*this, src->Impl(), srcPoints, dstPoints, clip, direction) : 0;
}

int CDIBPlaneImpl::BltQuadFromRect(const CDIBPlane* src, const RECT* srcRect, const POINT dstQuad[4],
                                   const RECT* clip) {
  return src ? zvn::BltQuadFromRect(*this, src->Impl(), srcRect, dstQuad, clip) : 0;
}

int CDIBPlaneImpl::BltRectFromQuad(const CDIBPlane* src, const POINT srcQuad[4], const RECT* dstRect,
                                   const RECT* clip) {
  return src ? zvn::BltRectFromQuad(*this, src->Impl(), srcQuad, dstRect, clip) : 0;
}

int CDIBPlaneImpl::BltQuadFast(const CDIBPlane* src, const POINT srcPoints[4], const POINT dstPoints[4],
                               const RECT* clip, int direction) {
  return src ? zvn::BltQuadFast(*this, src->Impl(), srcPoints, dstPoints, clip, direction) : 0;
}

int CDIBPlaneImpl::BltQuadFastFromRect(const CDIBPlane* src, const RECT* srcRect, const POINT dstQuad[4],
                                       const RECT* clip) {
  return src ? zvn::BltQuadFastFromRect(*this, src->Impl(), srcRect, dstQuad, clip) : 0;
}

int CDIBPlaneImpl::BltRectFastFromQuad(const CDIBPlane* src, const POINT srcQuad[4], const RECT* dstRect,
                                       const RECT* clip) {
  return src ? zvn::BltRectFastFromQuad(*this, src->Impl(), srcQuad, dstRect, clip) : 0;
}

int CDIBPlaneImpl::BltRotateZoom(const CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                 int anchor, const RECT* clip) {
  return src ? zvn::BltRotateZoom(*this, src->Impl(), srcRect, x, y, angle, zoom, anchor, clip) : 0;
}

int CDIBPlaneImpl::BltRotateZoomFast(const CDIBPlane* src, const RECT* srcRect, int x, int y, int angle,
                                     int zoom, int anchor, const RECT* clip) {
  return src ? zvn::BltRotateZoomFast(*this, src->Impl(), srcRect, x, y, angle, zoom, anchor, clip) : 0;
}

int CDIBPlaneImpl::BltDisplaceKey(const CDIBPlane*, const zvn::DisplacementMap&, int, int, const RECT*,
                                  RECT*) {
  return 0;
}

int CDIBPlaneImpl::BltDisplace(const CDIBPlane* src, const zvn::DisplacementMap& map, int x, int y,
                               const RECT* srcRect, RECT* clip) {
  return src ? zvn::BltDisplace(*this, src->Impl(), map, x, y, srcRect, clip) : 0;
}

int CDIBPlaneImpl::AddColor(uint32_t colour, const RECT* rect) { return zvn::AddColor(*this, colour, rect); }

int CDIBPlaneImpl::SubColor(uint32_t colour, const RECT* rect) { return zvn::SubColor(*this, colour, rect); }

int CDIBPlaneImpl::Blur(const RECT* rect) { return zvn::Blur(*this, rect); }

int CDIBPlaneImpl::Mosaic(int cellSize, const RECT* rect) { return zvn::Mosaic(*this, cellSize, rect); }

int CDIBPlaneImpl::Negative(const RECT* rect) { return zvn::Negative(*this, rect); }

int CDIBPlaneImpl::AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect) {
  return zvn::AdjustHSL(*this, colorize, hue, saturation, lightness, rect);
}

int CDIBPlaneImpl::FadeColor(int rate, const RECT* rect) { return zvn::FadeColor(*this, rate, rect); }

int CDIBPlaneImpl::FadeAlpha(int rate, const RECT* rect) { return zvn::FadeAlpha(*this, rate, rect); }

int CDIBPlaneImpl::InvertAlpha(const RECT* rect) { return zvn::InvertAlpha(*this, rect); }

int CDIBPlaneImpl::SetAlpha(int alpha, const RECT* rect) { return zvn::SetAlpha(*this, alpha, rect); }

int CDIBPlaneImpl::AlphaFromColorKey(const RECT* rect) { return zvn::AlphaFromColorKey(*this, rect); }
