// Scaled copies, screen captures, masks of composite cells and copies
// between cells.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <vector>

#include "cell_testing.h"
#include "graphics/dib_plane_impl.h"
#include "layers/cell_blits.h"

namespace {

using cell_testing::Screen;

// Adds no members of its own: m_Target, m_Grid, kWidth and kHeight come from Screen. The scaling
// tests take their expected pixels from Pattern and Mean, so a wrong value can be traced back to
// source coordinates.
class CellBlits : public Screen {};

std::tuple<int, int, int, int> Tie(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Each pixel's bytes from its position, so every average is checkable.
void Pattern(CDIBPlane& plane, int w, int h) {
  // Skipping the clear is fine because the loops below write each of the w * h pixels.
  plane.CreateUncleared(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Alpha is x + y, red 2x, green 2y and blue x, each wrapped at 256. Pixel (5, 0) is
      // 0x050A0005, so below column 256 the low byte names the source column directly.
      plane.Impl().GetRow(y)[x] = static_cast<uint32_t>((x + y) % 256 << 24 | (x * 2 % 256) << 16 |
                                                        (y * 2 % 256) << 8 | x % 256);
    }
  }
}

// Averages each byte on its own over the half-open box from (x0, y0) to (x1, y1). The box must
// hold at least one pixel, or the division by n fails.
uint32_t Mean(const CDIBPlane& plane, int x0, int y0, int x1, int y1) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++n) sum += plane.GetPixel(x, y) >> shift & 0xFF;
    }
    // The division comes before the shift, so the fraction is dropped and nothing spills into the
    // next lower byte.
    out |= sum / n << shift;
  }
  return out;
}

TEST_F(CellBlits, HalvingAveragesBoxesAndLessIsBilinear) {
  CDIBPlane src, half, smaller;
  Pattern(src, 100, 100);
  half.Create(50, 50);
  smaller.Create(60, 60);
  const RECT a = ScalePlaneRect(&src.Impl(), &half.Impl(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Tie(a), std::make_tuple(0, 0, 50, 50));
  for (const auto& [x, y] : {std::pair{0, 0}, {7, 3}, {49, 49}}) {
    // Pixel (7, 3) covers source columns 14 and 15 and rows 6 and 7. Its blue bytes 14, 15, 14, 15
    // average to 14.5, which is cut to 14.
    EXPECT_EQ(half.GetPixel(x, y), Mean(src, 2 * x, 2 * y, 2 * x + 2, 2 * y + 2)) << x << "," << y;
  }
  ScalePlaneRect(&src.Impl(), &smaller.Impl(), nullptr, nullptr, nullptr, nullptr);
  // Column 1 reads source column 1 at weight 170 towards column 2; the
  // arithmetic shift rounds the negative step down: 1 - (-170 >> 8) = 2.
  EXPECT_EQ(smaller.GetPixel(1, 0) & 0xFF, 2u);
  // Column 3 lands on source column 5 exactly; column 59 on 98 at weight 85.
  EXPECT_EQ(smaller.GetPixel(3, 0) & 0xFF, 5u);
  // 59 * 100 / 60 is 98.33. The step is -1 * 85 >> 8 = -1, so the result is 98 + 1 = 99 although
  // column 98 is nearer.
  EXPECT_EQ(smaller.GetPixel(59, 0) & 0xFF, 99u);
  EXPECT_EQ(smaller.GetPixel(0, 0), src.GetPixel(0, 0));
  // Enlarged, the last source column has no right neighbour: 29 * 10 / 30
  // is column 9 at weight 170, which keeps its own value.
  CDIBPlane narrow, wide;
  Pattern(narrow, 10, 1);
  wide.Create(30, 1);
  ScalePlaneRect(&narrow.Impl(), &wide.Impl(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(wide.GetPixel(29, 0) & 0xFF, 9u);
  // 28 * 10 / 30 is 9.33, so this column also starts from source column 9 and has nothing to its
  // right to blend with.
  EXPECT_EQ(wide.GetPixel(28, 0) & 0xFF, 9u);
}

TEST_F(CellBlits, ScaledCopiesClipKeepingTheScale) {
  struct Case {
    int srcW, srcH, dstW, dstH;
    RECT s, d;
    // The part of the destination plane left after clipping. It is all zeros when the source is
    // empty or when either rectangle misses its plane, as in the last three cases.
    RECT written;
  };
  const Case cases[] = {
      // The source reaches 10 left of its plane: the destination loses 20.
      {10, 10, 40, 10, {-10, 0, 10, 10}, {0, 0, 40, 10}, {20, 0, 40, 10}},
      // The destination reaches 10 past its plane: the source loses 5.
      {10, 10, 20, 10, {0, 0, 10, 10}, {10, 0, 30, 10}, {10, 0, 20, 10}},
      // Inverted rectangles are normalised.
      {10, 10, 10, 10, {10, 10, 0, 0}, {10, 10, 0, 0}, {0, 0, 10, 10}},
      {10, 10, 10, 10, {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},
      {10, 10, 10, 10, {0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},
      {10, 10, 10, 10, {-20, 0, -5, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CDIBPlane src, dst;
    Pattern(src, c.srcW, c.srcH);
    dst.Create(c.dstW, c.dstH);
    const RECT got = ScalePlaneRect(&src.Impl(), &dst.Impl(), nullptr, nullptr, &c.s, &c.d);
    EXPECT_EQ(Tie(got), Tie(c.written)) << c.s.left << " " << c.d.left;
  }
  // Rectangles are given in the cells' own coordinates.
  CDIBPlane src, dst;
  Pattern(src, 20, 20);
  dst.Create(20, 20);
  const RECT srcCell{10, 10, 20, 20}, dstCell{5, 5, 15, 15}, one{0, 0, 1, 1};
  const RECT got = ScalePlaneRect(&src.Impl(), &dst.Impl(), &srcCell, &dstCell, &one, &one);
  // The one-pixel rectangle moves to (10, 10) in the source and (5, 5) in the destination. The
  // returned rectangle is in plane coordinates, not relative to the cell.
  EXPECT_EQ(Tie(got), std::make_tuple(5, 5, 6, 6));
  EXPECT_EQ(dst.GetPixel(5, 5), src.GetPixel(10, 10));
  EXPECT_EQ(Tie(ScalePlaneRect(nullptr, &dst.Impl(), nullptr, nullptr, nullptr, nullptr)),
            std::make_tuple(0, 0, 0, 0));
}

TEST_F(CellBlits, CaptureScalesTheScreenAndAveragesMosaicBlocks) {
  Pattern(m_Target, kWidth, kHeight);
  struct Case {
    int w, h, n;
  };
  // Block sizes 0 and 1 both mean no mosaic. With 7 on 60 x 40 the blocks don't divide evenly: the
  // last column of blocks is 4 wide and the last row 5 high.
  for (const Case& c : {Case{kWidth, kHeight, 0}, Case{kWidth, kHeight, 3}, Case{60, 40, 1}, Case{60, 40, 7}}) {
    ZCellControl cells;
    cells.CellAdd(1, 0);
    cells.CellCaptureScreen(0, c.w, c.h, c.n);
    CDIBPlane expected;
    expected.Create(c.w, c.h);
    ScalePlaneRect(&m_Target.Impl(), &expected.Impl(), nullptr, nullptr, nullptr, nullptr);
    int w, h;
    RECT r;
    const CDIBPlane* plane = cells.CellGetPlane(0, &w, &h, &r);
    ASSERT_NE(plane, nullptr);
    EXPECT_FALSE(plane->HasAlpha());
    const int n = c.n >= 2 ? c.n : 1;
    // Ends both loops at the first wrong pixel, so one fault gives one message instead of
    // thousands.
    bool same = true;
    for (int y = 0; y < c.h && same; ++y) {
      for (int x = 0; x < c.w && same; ++x) {
        // Integer division finds the block's corner: x 59 with n 7 gives 8 * 7 = 56. The box then
        // ends at 60, not 63, because it is cut at the plane's edge.
        const int bx = x / n * n, by = y / n * n;
        const uint32_t want =
            Mean(expected, bx, by, std::min(bx + n, c.w), std::min(by + n, c.h));
        same = plane->GetPixel(x, y) == want;
        EXPECT_EQ(plane->GetPixel(x, y), want) << c.w << "x" << c.h << "/" << c.n << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(CellBlits, MaskAlphaMultipliesInsideAndFillsOutside) {
  CDIBPlane dst, mask;
  dst.CreateFilled(6, 1, 0xFF102030);
  mask.CreateFilled(4, 1, 0);
  const uint32_t alphas[] = {0x00, 0x80, 0xFF, 0x40};
  // The colour bytes are set to something recognisable because only the mask's alpha may reach the
  // destination.
  for (int x = 0; x < 4; ++x) mask.Impl().GetRow(0)[x] = alphas[x] << 24 | 0xABCDEF;
  const RECT part{1, 0, 4, 1};
  // Mask columns 1 to 3 land on destination columns 2 to 4 with alphas 0x80, 0xFF and 0x40. The
  // destination starts at alpha 0xFF, so the products equal the mask values.
  MaskAlphaBlt(dst.Impl(), mask.Impl(), 2, 0, &part);
  const uint32_t fill = dst.Impl().m_FillColor;
  EXPECT_EQ(dst.GetPixel(0, 0), fill);
  EXPECT_EQ(dst.GetPixel(1, 0), fill);
  EXPECT_EQ(dst.GetPixel(2, 0), 0x80102030u);
  EXPECT_EQ(dst.GetPixel(3, 0), 0xFF102030u);
  EXPECT_EQ(dst.GetPixel(4, 0), 0x40102030u);
  EXPECT_EQ(dst.GetPixel(5, 0), fill);
  // No overlap at all: everything is the fill colour.
  MaskAlphaBlt(dst.Impl(), mask.Impl(), 50, 0, nullptr);
  EXPECT_EQ(dst.GetPixel(3, 0), fill);
  // Source alpha 0 clears the alpha.
  dst.Impl().Clear(0xFF102030, nullptr);
  // Column 0 lies inside the mask, so its colour bytes survive and only the alpha drops to 0.
  // Outside, the whole pixel would be replaced.
  MaskAlphaBlt(dst.Impl(), mask.Impl(), 0, 0, nullptr);
  EXPECT_EQ(dst.GetPixel(0, 0), 0x00102030u);
}

TEST_F(CellBlits, CompositeCellsMaskTheirBase) {
  ZCellControl cells;
  cells.CellAdd(3, 0);
  cells.CellCreateFill(0, 4, 1, 0xFF112233, true);
  cells.CellCreateFill(1, 2, 1, 0x80000000, true);
  cells.CellCreateLike(2, 0, 1);
  cells.DrawSetCellPos(0, 2, 0, 0);
  // Places the two-pixel mask at column 1, so columns 1 and 2 take alpha 0x80 and columns 0 and 3
  // fall outside it.
  cells.CellCompose(2, true, 1, 0);
  const uint32_t fill = 0;
  EXPECT_EQ(cells.CellGetPixel(2, 0, 0), fill);
  EXPECT_EQ(cells.CellGetPixel(2, 1, 0), 0x80112233u);
  EXPECT_EQ(cells.CellGetPixel(2, 2, 0), 0x80112233u);
  EXPECT_EQ(cells.CellGetPixel(2, 3, 0), fill);
  // The base moves instead; a mask without alpha leaves the cell alone.
  cells.CellCompose(2, false, 1, 0);
  // The mask now covers columns 0 and 1 while the base starts at column 1, so column 1 is the only
  // one that has both.
  EXPECT_EQ(cells.CellGetPixel(2, 1, 0), 0x80112233u);
  EXPECT_EQ(cells.CellGetPixel(2, 2, 0), fill);
  cells.CellCreateFill(1, 2, 1, 0x80000000, false);
  cells.CellCompose(2, true, 0, 0);
  EXPECT_EQ(cells.CellGetPixel(2, 1, 0), 0x80112233u);
}

TEST_F(CellBlits, CopiesBetweenCellsUseSourceRectanglesAndMarkTheTarget) {
  ZCellControl cells;
  cells.CellAdd(3, 0);
  cells.CellCreateFill(0, 8, 8, 0, false);
  // Gives each diagonal pixel its own value, 0xFF + i, and leaves the others 0. A copied pixel
  // therefore tells which source position it came from.
  for (int i = 0; i < 8; ++i) cells.CellSetPixel(0, i, i, 0x000000FFu + static_cast<uint32_t>(i));
  const RECT inner{2, 2, 6, 6};
  cells.CellSetRect(0, &inner);
  cells.CellCreateFill(1, 8, 8, 0x00FFFFFF, false);
  cells.DrawSetCellPos(0, 1, 80, 40);
  // Drops the marks left by the setup, so the bounds read below come from the blit alone.
  m_Grid.Reset();
  cells.CellBlt(0, nullptr, 1, 1, 1);
  // The source rectangle starts at plane (2, 2) and is 4 wide, so it fills target columns 1 to 4
  // and (5, 5) keeps its white.
  EXPECT_EQ(cells.CellGetPixel(1, 1, 1), 0xFFu + 2);
  EXPECT_EQ(cells.CellGetPixel(1, 4, 4), 0xFFu + 5);
  EXPECT_EQ(cells.CellGetPixel(1, 5, 5), 0x00FFFFFFu);
  RECT bounds;
  m_Grid.GetBoundingRect(&bounds);
  // The target is drawn at x 80, so columns 1 to 4 span 81 to 85 on screen. The marks have to
  // cover that span but may be larger.
  EXPECT_LE(bounds.left, 81);
  EXPECT_GE(bounds.right, 85);

  // Keyed: the key colour of the source is skipped.
  cells.CellCreateFill(1, 8, 8, 0x00FFFFFF, false);
  cells.CellSetKeyColor(0, 0);
  cells.CellBltKey(0, nullptr, 1, 0, 0);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0xFFu + 2);
  // This pixel reads source plane (3, 2), which is off the diagonal and holds the key colour 0, so
  // the white stays.
  EXPECT_EQ(cells.CellGetPixel(1, 1, 0), 0x00FFFFFFu);

  cells.CellCopy(2, 0);
  int w, h;
  cells.CellGetSize(2, &w, &h);
  EXPECT_EQ(std::tie(w, h), std::make_tuple(4, 4));
  // CellGetPixel counts from the plane's corner, while the size comes from the rectangle. 0xFF at
  // (0, 0) shows that the copy holds the plane beyond the 4 x 4 rectangle too.
  EXPECT_EQ(cells.CellGetPixel(2, 0, 0), 0xFFu);

  cells.CellCreateEffect(2);
  cells.CellStretchBlt(0, nullptr, 2, nullptr);
  cells.CellBlt(2, nullptr, 1, 0, 0);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0xFFu + 2);
}

TEST_F(CellBlits, FilledAndReadPixelsKeepEveryValue) {
  ZCellControl cells;
  cells.CellAdd(2, 0);
  // All bits set, which is -1 as a signed int, must pass as an ordinary colour here.
  cells.CellCreateFill(0, 2, 2, 0xFFFFFFFF, true);
  EXPECT_EQ(cells.CellGetPixel(0, 1, 1), 0xFFFFFFFFu);
  cells.CellFillRect(0, 0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(cells.CellGetPixel(0, 0, 0), 0xFFFFFFFFu);
  // Four pixels need 16 bytes but the stream has 10. Bytes are read lowest first, so the third
  // pixel gets 09 and 0A in its low half and the rest is 0.
  std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A";
  std::istringstream in(bytes);
  cells.CellReadPixels(1, 2, 2, true, in);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0x04030201u);
  EXPECT_EQ(cells.CellGetPixel(1, 1, 0), 0x08070605u);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 1), 0x00000A09u);
  EXPECT_EQ(cells.CellGetPixel(1, 1, 1), 0u);
}

}  // namespace
