// The plane itself and the blits' documented edge cases, on both rule sets
// and every backend.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "graphics/dib_plane.h"
#include "plane_testing.h"

namespace {

using zvn::BlitSemantics;
using zvn::testing::PlaneConfigTest;
using zvn::testing::Pixels;

// A w x h plane whose pixel (x, y) is (y << 8) | x plus the given top byte:
// a blit's result shows which source pixel went where.
void MakeIndexed(CDIBPlane& p, int w, int h, uint32_t alpha = 0) {
  // A fatal assertion needs a function returning void and leaves only this helper, so the calling
  // test carries on after a failure here.
  ASSERT_EQ(p.Create(w, h), 0);
  for (int y = 0; y < h; ++y) {
    // Widths must stay at or below 256, or x would run into the byte that holds y. Pixel (3, 1) is
    // 0x103, or 0x80000103 with alpha 0x80.
    for (int x = 0; x < w; ++x) p.Impl().GetRow(y)[x] = (alpha << 24) | (uint32_t(y) << 8) | uint32_t(x);
  }
}

std::vector<uint32_t> Row(const CDIBPlane& p, int y) {
  RECT r = p.GetRect();
  return std::vector<uint32_t>(p.Impl().GetRow(y), p.Impl().GetRow(y) + r.right);
}

// Either side may be 1 to 16384. Each is checked on its own: 16385 x 1 is refused although it has
// few pixels.
TEST(DIBPlane, CreateChecksSizes) {
  struct Case {
    int w, h, want;
  };
  const Case cases[] = {
      {0, 10, 1}, {10, 0, 1}, {-1, 5, 1}, {16385, 1, 1}, {1, 16385, 1}, {INT_MAX, INT_MAX, 1},
      {1, 1, 0},  {3, 2, 0},  {16384, 1, 0},
  };
  for (const Case& c : cases) {
    CDIBPlane p;
    EXPECT_EQ(p.Create(c.w, c.h), c.want) << c.w << "x" << c.h;
    // The -1 start values prove that GetSize writes both numbers, even for a plane that holds
    // nothing.
    int w = -1, h = -1;
    p.GetSize(&w, &h);
    EXPECT_EQ(w, c.want ? 0 : c.w);
    EXPECT_EQ(h, c.want ? 0 : c.h);
    EXPECT_EQ(p.GetPixels() == nullptr, c.want != 0);
  }
}

TEST(DIBPlane, FailedCreateReleasesTheOldPixels) {
  CDIBPlane p;
  ASSERT_EQ(p.Create(4, 4), 0);
  EXPECT_EQ(p.Create(0, 10), 1);
  EXPECT_EQ(p.GetPixels(), nullptr);
  // On a plane without pixels, clearing reports 1 and reading a pixel gives 0.
  EXPECT_EQ(p.Clear(nullptr), 1);
  EXPECT_EQ(p.GetPixel(0, 0), 0u);
}

TEST(DIBPlane, PixelsAreAlignedAndCleared) {
  CDIBPlane p;
  ASSERT_EQ(p.CreateFilled(5, 3, 0x11223344), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p.GetPixels()) % 8, 0u);
  EXPECT_EQ(p.GetPixel(4, 2), 0x11223344u);
  // Create clears even when the size stays the same, where Resize would keep the pixels.
  ASSERT_EQ(p.Create(5, 3), 0);
  for (uint32_t v : Pixels(p)) EXPECT_EQ(v, 0u);
  // Five pixels of four bytes: the rows are packed, so only the start of the pixels is sure to be
  // aligned to 8 bytes, not every row.
  EXPECT_EQ(p.Impl().GetPitch(), 20);
}

TEST(DIBPlane, ResizeToTheSameSizeKeepsPixels) {
  CDIBPlane p;
  ASSERT_EQ(p.CreateFilled(4, 4, 7), 0);
  EXPECT_EQ(p.Resize(4, 4), 0);
  EXPECT_EQ(p.GetPixel(3, 3), 7u);
  // Any change of size starts from a cleared plane. Pixel (3, 3) lies inside both sizes and is
  // still lost.
  EXPECT_EQ(p.Resize(4, 5), 0);
  EXPECT_EQ(p.GetPixel(3, 3), 0u);
}

TEST(DIBPlane, ClearClipsItsRectangle) {
  CDIBPlane p;
  ASSERT_EQ(p.Create(4, 3), 0);
  // Cut to the plane this is columns 0 and 1 of rows 0 and 1, the four 0xAB pixels expected below.
  // The inverted and the far rectangle draw nothing and still return 0.
  const RECT outside{-5, -5, 2, 2};
  EXPECT_EQ(p.Clear(0xAB, &outside), 0);
  const RECT inverted{3, 0, 1, 3};
  EXPECT_EQ(p.Clear(0xCD, &inverted), 0);
  const RECT far{10, 10, 20, 20};
  EXPECT_EQ(p.Clear(0xEF, &far), 0);
  const std::vector<uint32_t> want = {0xAB, 0xAB, 0, 0, 0xAB, 0xAB, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Pixels(p), want);
  EXPECT_EQ(p.Clear(kDefaultFillColor, nullptr), 0);
  for (uint32_t v : Pixels(p)) EXPECT_EQ(v, 0u);
}

TEST(DIBPlane, ColourKeyAndAlphaQueries) {
  CDIBPlane p;
  ASSERT_EQ(p.Create(2, 1), 0);
  p.Impl().GetRow(0)[0] = 0x00102030;
  p.Impl().GetRow(0)[1] = 0x80102030;
  p.SetColorKey(0x12, 0x34, 0x56);
  EXPECT_EQ(p.GetColorKey(), 0x123456u);
  // Column 2 is the first one outside a plane two pixels wide. A refused position must leave the
  // earlier key alone.
  EXPECT_EQ(p.SetColorKeyPos(2, 0), 1);
  EXPECT_EQ(p.SetColorKeyPos(0, -1), 1);
  EXPECT_EQ(p.GetColorKey(), 0x123456u);
  EXPECT_EQ(p.SetColorKeyPos(1, 0), 0);  // the key drops the alpha byte
  EXPECT_EQ(p.GetColorKey(), 0x102030u);
  p.SetColorKeyRGB(0xFF102030);
  EXPECT_EQ(p.GetColorKey(), 0x102030u);

  // Without alpha: 0 on the key (only with alpha byte 0), 255 elsewhere inside.
  EXPECT_EQ(p.GetAlpha(0, 0), 0);
  // This pixel has the key's colour, but its top byte is 0x80, so it does not count as the key.
  EXPECT_EQ(p.GetAlpha(1, 0), 255);
  EXPECT_EQ(p.GetAlpha(2, 0), 0);
  // Only the flag changes here. The same pixels now report their own top bytes, 0 and 0x80,
  // instead of the key test.
  p.GetHasAlphaRef() = true;
  EXPECT_EQ(p.GetAlpha(0, 0), 0);
  EXPECT_EQ(p.GetAlpha(1, 0), 0x80);
  EXPECT_EQ(p.GetAlpha(-1, 0), 0);
  p.Release();
  EXPECT_FALSE(p.HasAlpha());
  EXPECT_EQ(p.GetPlaneType(), 2);
}

class PlaneBlitTest : public PlaneConfigTest {};

TEST_P(PlaneBlitTest, ClipCutsTheSourceAndComesBackIntersected) {
  CDIBPlane src, dst;
  MakeIndexed(src, 8, 4);
  ASSERT_EQ(dst.Create(10, 6), 0);
  // The source covers columns -1 to 6, of which the clip leaves 2 to 6. The clip handed back is
  // its intersection with the plane, not with the drawn area: it ends at column 10 although
  // drawing stops at 7.
  RECT clip{2, -3, 40, 5};
  EXPECT_EQ(dst.BltFast(&src, -1, 0, nullptr, nullptr, &clip), 0);
  EXPECT_EQ(clip.left, 2);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.right, 10);
  EXPECT_EQ(clip.bottom, 5);
  // The source's left edge moved by the 3 clipped columns.
  EXPECT_EQ(dst.GetPixel(2, 1), 0x103u);
  // Destination column 6 shows source column 7, the last one, so column 7 stays empty.
  EXPECT_EQ(dst.GetPixel(6, 3), 0x307u);
  EXPECT_EQ(dst.GetPixel(7, 0), 0u);
  EXPECT_EQ(dst.GetPixel(1, 0), 0u);

  // Entirely outside the clip: nothing drawn, still 0.
  CDIBPlane before;
  const std::vector<uint32_t> old = Pixels(dst);
  // The clip ends before column 3, where the blit starts. The calls below likewise only touch an
  // edge: -8 plus a width of 8 ends at 0, and 10 and 6 are the plane's width and height.
  RECT left{0, 0, 3, 6};
  EXPECT_EQ(dst.BltFast(&src, 3, 0, nullptr, nullptr, &left), 0);
  EXPECT_EQ(dst.BltFast(&src, -8, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(dst.BltFast(&src, 10, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(dst.BltFastMirror(&src, 0, 6, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Pixels(dst), old);
}

TEST_P(PlaneBlitTest, StretchesTakeTheDocumentedColumns) {
  struct Case {
    int srcW, dstW;
    bool mirror;
    std::vector<uint32_t> cols;
  };
  // Plain enlargements take column x * (srcW - 1) / (dstW - 1), so 2 to 4 gives 0 0 0 1. Plain
  // reductions take x * srcW / dstW, and the mirrored rows srcW - 1 - x * srcW / dstW, so 2 to 4
  // gives 1 1 0 0. A mirrored enlargement is therefore not the plain one reversed.
  const Case cases[] = {
      {1, 4, false, {0, 0, 0, 0}}, {4, 2, false, {0, 2}},       {2, 4, false, {0, 0, 0, 1}},
      {2, 4, true, {1, 1, 0, 0}},  {4, 4, true, {3, 2, 1, 0}},  {3, 1, false, {0}},
      {3, 1, true, {2}},           {5, 2, true, {4, 2}},
  };
  for (const Case& c : cases) {
    CDIBPlane src, dst;
    MakeIndexed(src, c.srcW, 1);
    // No source pixel has the value 0xDEAD, so a column the stretch skipped would show.
    ASSERT_EQ(dst.CreateFilled(c.dstW, 1, 0xDEAD), 0);
    const SIZE size{c.dstW, 1};
    if (c.mirror) {
      dst.BltFastMirror(&src, 0, 0, nullptr, &size, nullptr);
    } else {
      dst.BltFast(&src, 0, 0, nullptr, &size, nullptr);
    }
    EXPECT_EQ(Row(dst, 0), c.cols) << c.srcW << " to " << c.dstW << (c.mirror ? " mirrored" : "");
  }
  // 1 x 1 to 4 x 4 fills all 16 pixels.
  CDIBPlane one, dst;
  ASSERT_EQ(one.CreateFilled(1, 1, 0x00ABCDEF), 0);
  ASSERT_EQ(dst.Create(6, 6), 0);
  const SIZE four{4, 4};
  dst.Blt(&one, 1, 1, nullptr, &four, nullptr);
  int filled = 0;
  for (uint32_t v : Pixels(dst)) filled += v == 0x00ABCDEF;
  EXPECT_EQ(filled, 16);
  EXPECT_EQ(dst.GetPixel(4, 4), 0x00ABCDEFu);
  EXPECT_EQ(dst.GetPixel(5, 5), 0u);
}

TEST_P(PlaneBlitTest, KeyTestsCompareTheWholePixelOrItsColour) {
  CDIBPlane src, dst;
  ASSERT_EQ(src.Create(4, 1), 0);
  uint32_t* s = src.Impl().GetRow(0);
  s[0] = 0x00112233;  // the key
  s[1] = 0x01112233;  // the key's colour with alpha
  s[2] = 0xFF112233;
  s[3] = 0x00445566;
  src.SetColorKeyRGB(0x112233);
  // The blits share one signature, which lets a single loop call them through a member pointer.
  struct Case {
    const char* name;
    int (CDIBPlane::*blit)(const CDIBPlane*, int, int, const RECT*, const SIZE*, RECT*);
    std::vector<uint32_t> want;
  };
  // Blt and BltKeepAlpha skip only a pixel equal to the key in all 32 bits, while BltRGB ignores
  // the top byte and skips three of the four. The Fast forms draw everything. The RGB forms write
  // a zero top byte, and the KeepAlpha forms leave the destination's 0x77.
  const Case cases[] = {
      {"Blt", &CDIBPlane::Blt, {0x77000007, 0x01112233, 0xFF112233, 0x00445566}},
      {"BltMirror", &CDIBPlane::BltMirror, {0x00445566, 0xFF112233, 0x01112233, 0x77000007}},
      {"BltFast", &CDIBPlane::BltFast, {0x00112233, 0x01112233, 0xFF112233, 0x00445566}},
      {"BltRGB", &CDIBPlane::BltRGB, {0x77000007, 0x77000007, 0x77000007, 0x00445566}},
      {"BltRGBFast", &CDIBPlane::BltRGBFast, {0x00112233, 0x00112233, 0x00112233, 0x00445566}},
      {"BltKeepAlpha", &CDIBPlane::BltKeepAlpha, {0x77000007, 0x77112233, 0x77112233, 0x77445566}},
      {"BltKeepAlphaFast", &CDIBPlane::BltKeepAlphaFast, {0x77112233, 0x77112233, 0x77112233, 0x77445566}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dst.CreateFilled(4, 1, 0x77000007), 0);
    (dst.*c.blit)(&src, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Row(dst, 0), c.want) << c.name;
  }
}

TEST_P(PlaneBlitTest, DocumentedPixelValues) {
  struct Case {
    const char* name;
    uint32_t s, d, dstMul, srcMul;
    int op;
    uint32_t plain, mmx;
  };
  // AlphaBlt at 128 shows the two rule sets: the destination's 255 is weighted by 127 under the
  // plain rules (126 = 0x7E) and by 128 under the others (127 = 0x7F). Adding the top bytes 0x90
  // and 0x90 wraps to 0x20 or stops at 0xFF. Subtraction takes the source from the destination, so
  // 0x10 - 0x90 gives 0x80 or 0.
  const Case cases[] = {
      {"half of opaque blue onto blue 1", 0xFF0000FF, 0x00000001, 0, 0, zvn::kOpBlendHalfFast, 0x00000080, 0x00000080},
      {"BlendBlt keeps 255 as 254", 0x00FFFFFF, 0x00123456, 0, 0xFFFFFF, zvn::kOpBlendBltFast, 0x00FEFEFE, 0x00FEFEFE},
      {"AlphaBlt 255 copies colour", 0xFF123456, 0x00ABCDEF, 0, 0, zvn::kOpAlphaBlt, 0x00123456, 0x00123456},
      {"AlphaBlt 0 keeps colour", 0x00123456, 0x99ABCDEF, 0, 0, zvn::kOpAlphaBlt, 0x00ABCDEF, 0x00ABCDEF},
      {"AlphaBlt 128", 0x80FF0000, 0x0000FF00, 0, 0, zvn::kOpAlphaBlt, 0x007F7E00, 0x007F7F00},
      {"AlphaBlt 254 differs", 0xFEFFFFFF, 0x00FFFFFF, 0, 0, zvn::kOpAlphaBlt, 0x00FDFDFD, 0x00FEFEFE},
      {"transparent AlphaBlend dims", 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFF, 0, zvn::kOpAlphaBlendBlt, 0x00FEFEFE, 0x00FEFEFE},
      {"add wraps or saturates alpha", 0x90FF0102, 0x90020304, 0, 0, zvn::kOpAddBltFast, 0x20FF0406, 0xFFFF0406},
      {"sub wraps or floors alpha", 0x90010203, 0x10FF0101, 0, 0, zvn::kOpSubBltFast, 0x80FE0000, 0x00FE0000},
  };
  for (const Case& c : cases) {
    CDIBPlane src, dst;
    ASSERT_EQ(src.CreateFilled(1, 1, c.s), 0);
    ASSERT_EQ(dst.CreateFilled(1, 1, c.d), 0);
    dst.Impl().Blit(static_cast<zvn::BlitOp>(c.op), false, src.Impl(), 0, 0, c.dstMul, c.srcMul,
                    nullptr, nullptr, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), Semantics() == BlitSemantics::Plain ? c.plain : c.mmx) << c.name;
  }
}

TEST_P(PlaneBlitTest, RateAndNaturalBlitsChooseByAlpha) {
  CDIBPlane src, dst;
  ASSERT_EQ(src.CreateFilled(2, 1, 0x80FF0000), 0);
  // The key differs from the source pixel, so the keyed copy at rate 256 has nothing to skip.
  src.SetColorKeyRGB(0);
  struct Case {
    bool hasAlpha;
    int rate;
    uint32_t plain, mmx;
  };
  // At rate 128 with alpha 0x80 the source weight is 64, giving 255 * 64 >> 8 = 63 = 0x3F, and the
  // destination's is 255 - 64 = 191, giving 0xBE. At 255 the weights are 127 and 128. Only 256
  // leaves the multipliers out.
  const Case cases[] = {
      {false, 0, 0x0000FF00, 0x0000FF00},  // nothing drawn
      {true, 0, 0x0000FF00, 0x0000FF00},
      {false, 256, 0x80FF0000, 0x80FF0000},  // keyed copy
      {true, 256, 0x007F7E00, 0x007F7F00},   // AlphaBlt
      {false, 128, 0x007F7E00, 0x007F7E00},  // BlendBlt by 127 and 128
      {true, 128, 0x003FBE00, 0x003FBE00},   // AlphaBlendBlt: weights 64 and 191
      {true, 255, 0x007E7F00, 0x007E7F00},   // 255 still blends through the multipliers
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dst.CreateFilled(2, 1, 0x0000FF00), 0);
    // The pixels stay the same and only the flag is switched, so it alone decides which blit is
    // chosen.
    src.GetHasAlphaRef() = c.hasAlpha;
    EXPECT_EQ(dst.BltRate(&src, 1, 0, c.rate, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(dst.GetPixel(1, 0), Semantics() == BlitSemantics::Plain ? c.plain : c.mmx)
        << c.hasAlpha << " " << c.rate;
    // The blit starts at column 1, and its second column falls off the plane.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x0000FF00u);
  }
}

TEST_P(PlaneBlitTest, AnchoredBlitsPlaceTheSource) {
  CDIBPlane src, dst;
  ASSERT_EQ(src.CreateFilled(5, 3, 0x00010101), 0);
  struct Case {
    int anchor, x, y, left, top;
  };
  // The source is 5 x 3. Anchor 0 centres it with halves rounded down: 10 - 2 = 8 and 10 - 1 = 9.
  // Anchor 1 puts its upper left corner on the point, 2 its upper right, 3 its lower left and 4
  // its lower right.
  const Case cases[] = {
      {0, 10, 10, 8, 9}, {1, 10, 10, 10, 10}, {2, 10, 10, 5, 10}, {3, 10, 10, 10, 7}, {4, 10, 10, 5, 7},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dst.Create(20, 20), 0);
    EXPECT_EQ(dst.BltAnchored(&src, c.x, c.y, c.anchor, 256), 0);
    EXPECT_EQ(dst.GetPixel(c.left, c.top), 0x00010101u) << c.anchor;
    EXPECT_EQ(dst.GetPixel(c.left - 1, c.top), 0u) << c.anchor;
    EXPECT_EQ(dst.GetPixel(c.left, c.top - 1), 0u) << c.anchor;
    EXPECT_EQ(dst.GetPixel(c.left + 4, c.top + 2), 0x00010101u) << c.anchor;
    EXPECT_EQ(dst.GetPixel(c.left + 5, c.top + 2), 0u) << c.anchor;
  }
  // A missing source gives -1 and an anchor outside 0 to 4 gives -2.
  EXPECT_EQ(dst.BltAnchored(nullptr, 0, 0, 1, 256), -1);
  EXPECT_EQ(dst.BltAnchored(&src, 0, 0, 5, 256), -2);
  EXPECT_EQ(dst.BltAnchored(&src, 0, 0, -1, 256), -2);
}

TEST_P(PlaneBlitTest, SimpleAlphaBlendClampsItsRate) {
  CDIBPlane src, dst;
  ASSERT_EQ(src.CreateFilled(1, 1, 0xFF204060), 0);
  // Rates below 0 act as 0 and rates above 255 as 255. At 0 the destination keeps 160 * 255 >> 8 =
  // 159 = 0x9F, and at 255 the source's 0x20 becomes 0x1F.
  struct Case {
    int rate;
    uint32_t want;
  };
  // Opaque pixels take the multipliers themselves as weights (x 255 / 256).
  const Case cases[] = {{-5, 0x009F9F9F}, {0, 0x009F9F9F}, {300, 0x001F3F5F}, {255, 0x001F3F5F}};
  for (const Case& c : cases) {
    ASSERT_EQ(dst.CreateFilled(1, 1, 0x00A0A0A0), 0);
    EXPECT_EQ(dst.AlphaBlendBltSimple(&src, 0, 0, c.rate), 0);
    EXPECT_EQ(dst.GetPixel(0, 0), c.want) << c.rate;
  }
}

TEST_P(PlaneBlitTest, BadSizesAndSourceRectanglesAreSafe) {
  CDIBPlane src, dst;
  MakeIndexed(src, 6, 4);
  ASSERT_EQ(dst.CreateFilled(8, 8, 0xEE), 0);
  const std::vector<uint32_t> old = Pixels(dst);
  // A zero or negative side draws nothing; it does not flip the picture.
  const SIZE bad[] = {{0, 4}, {4, 0}, {-3, 4}, {4, -1}, {INT_MIN, INT_MIN}};
  for (const SIZE& s : bad) {
    dst.BltFast(&src, 0, 0, nullptr, &s, nullptr);
    dst.BltFastMirror(&src, 0, 0, nullptr, &s, nullptr);
  }
  const RECT inverted{4, 0, 1, 4};
  dst.BltFast(&src, 0, 0, &inverted, nullptr, nullptr);
  dst.BltFastMirror(&src, 0, 0, &inverted, nullptr, nullptr);
  const RECT outside{10, 10, 20, 20};
  dst.BltFast(&src, 0, 0, &outside, nullptr, nullptr);
  // A valid target size must not bring a source rectangle back to life that lies wholly off the
  // source plane.
  const SIZE big{16, 16};
  dst.BltFast(&src, 0, 0, &outside, &big, nullptr);
  EXPECT_EQ(Pixels(dst), old);

  // Far positions do not overflow the set-up.
  const SIZE huge{INT_MAX, INT_MAX};
  // INT_MIN + INT_MAX is -1, so this area ends left of the plane. The calls from INT_MAX have a
  // right edge that does not fit an int.
  dst.BltFast(&src, INT_MIN, INT_MIN, nullptr, &huge, nullptr);
  dst.BltFastMirror(&src, INT_MIN + 1, INT_MIN + 1, nullptr, &huge, nullptr);
  dst.BltFast(&src, INT_MAX, INT_MAX, nullptr, &huge, nullptr);
  dst.BltFast(&src, INT_MIN, INT_MIN, nullptr, nullptr, nullptr);
  dst.BltFast(&src, INT_MAX - 2, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Pixels(dst), old);
  // A huge stretch from just off the plane covers it with pixel (0, 0).
  dst.BltFast(&src, -10, -10, nullptr, &huge, nullptr);
  // The visible part is columns 10 to 17 of a stretch INT_MAX wide, far too early to reach source
  // column 1.
  for (uint32_t v : Pixels(dst)) EXPECT_EQ(v, 0u);
}

TEST_P(PlaneBlitTest, SourceRectanglesAreCutAtTheSourcePlane) {
  CDIBPlane src, dst;
  MakeIndexed(src, 4, 4);
  struct Case {
    RECT srcRect;
    bool mirror;
    int x;
    // Row 0 of the destination after the blit, from column 0.
    std::vector<uint32_t> row0;
  };
  // No source pixel has this value, so it marks the columns that were not drawn.
  const uint32_t E = 0xEE;
  const Case cases[] = {
      // Two columns cut on the left: the destination moves right by two.
      {{-2, 0, 2, 1}, false, 0, {E, E, 0x000, 0x001, E, E, E, E}},
      // Cut on the right: the destination loses its right end.
      {{2, 0, 6, 1}, false, 0, {0x002, 0x003, E, E, E, E, E, E}},
      // Mirrored: a cut on the left removes the destination's right end ...
      {{-2, 0, 2, 1}, true, 0, {0x001, 0x000, E, E, E, E, E, E}},
      // ... and a cut on the right its left end.
      {{2, 0, 6, 1}, true, 0, {E, E, 0x003, 0x002, E, E, E, E}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dst.CreateFilled(8, 2, E), 0);
    if (c.mirror) {
      dst.BltFastMirror(&src, c.x, 0, &c.srcRect, nullptr, nullptr);
    } else {
      dst.BltFast(&src, c.x, 0, &c.srcRect, nullptr, nullptr);
    }
    EXPECT_EQ(Row(dst, 0), c.row0) << c.srcRect.left << ".." << c.srcRect.right << (c.mirror ? " mirrored" : "");
    EXPECT_EQ(dst.GetPixel(0, 1), E);
  }
  // Stretched by 2: the cut moves the destination by twice the amount and
  // the rest is stretched 3 to 6.
  ASSERT_EQ(dst.CreateFilled(8, 2, E), 0);
  // Four columns become eight, so the missing column -1 costs two destination columns. The
  // remaining columns 0 to 2 fill six as x * 2 / 5: 0 0 0 1 1 2.
  const RECT r{-1, 0, 3, 1};
  const SIZE s{8, 1};
  dst.BltFast(&src, 0, 0, &r, &s, nullptr);
  EXPECT_EQ(Row(dst, 0), (std::vector<uint32_t>{E, E, 0, 0, 0, 1, 1, 2}));
  ASSERT_EQ(dst.CreateFilled(8, 2, E), 0);
  // Mirrored, the missing column falls on the right end, and the six that remain follow 2 - x * 3
  // / 6.
  dst.BltFastMirror(&src, 0, 0, &r, &s, nullptr);
  EXPECT_EQ(Row(dst, 0), (std::vector<uint32_t>{2, 2, 1, 1, 0, 0, E, E}));
}

TEST_P(PlaneBlitTest, SelfBlitsFollowTheRowOrder) {
  // A copy one pixel right and down within the same plane reads pixels it
  // has already written: row by row from the top, each left to right.
  struct Case {
    int dx, dy;
    bool mirror;
    bool stretch;
  };
  // Moving right by one smears: column 2 takes column 1, then column 3 takes the new column 2, so
  // column 1 fills the row. Moving left reads each pixel before overwriting it. Mirroring in place
  // copies the right half onto the left, and the right half then reads its own values back.
  const Case cases[] = {{1, 0, false, false}, {0, 1, false, false}, {1, 1, false, false},
                        {-1, 0, false, false}, {2, 1, true, false}, {1, 0, false, true},
                        {0, 0, true, false},  {1, 1, true, true}};
  for (const Case& c : cases) {
    CDIBPlane p, model;
    // The blit and the model need equal starting pixels, since each then overwrites its own
    // source.
    MakeIndexed(p, 12, 9, 0x80);
    MakeIndexed(model, 12, 9, 0x80);
    const RECT area{1, 1, 9, 7};
    const SIZE size{c.stretch ? 10 : 8, c.stretch ? 7 : 6};
    // The model: the same traversal done pixel by pixel through GetPixel.
    const int w = size.cx, h = size.cy;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int dx = area.left + c.dx + x, dy = area.top + c.dy + y;
        // The largest case ends exactly at 12 columns and 9 rows. A bigger shift added to the
        // table would be cut here as the blit cuts it.
        if (dx < 0 || dy < 0 || dx >= 12 || dy >= 9) continue;
        int sx, sy;
        if (!c.stretch) {
          sx = c.mirror ? area.right - 1 - x : area.left + x;
          sy = area.top + y;
        } else {
          // The 8 to 10 columns here and the 6 to 7 rows below repeat the sizes of area and size,
          // and must change along with them.
          sx = zvn::testing::ModelSteps(area.left, 8, 10, c.mirror, true, 0)[x];
          sy = zvn::testing::ModelRowSteps(area.top, 6, 7, c.mirror, true, 0)[y];
        }
        // Reads from the model while it is being written, so pixels already replaced are picked up
        // again in the same order as in the blit.
        model.Impl().GetRow(dy)[dx] = model.GetPixel(sx, sy);
      }
    }
    const SIZE* sizeArg = c.stretch ? &size : nullptr;
    if (c.mirror) {
      p.BltFastMirror(&p, area.left + c.dx, area.top + c.dy, &area, sizeArg, nullptr);
    } else {
      p.BltFast(&p, area.left + c.dx, area.top + c.dy, &area, sizeArg, nullptr);
    }
    EXPECT_EQ(Pixels(p), Pixels(model)) << c.dx << "," << c.dy << (c.mirror ? " mirrored" : "")
                                        << (c.stretch ? " stretched" : "");
  }
}

// Runs each PlaneBlitTest once for every entry of AllPlaneConfigs. The DIBPlane tests above take
// no configuration and run once.
INSTANTIATE_TEST_SUITE_P(Configs, PlaneBlitTest, ::testing::ValuesIn(zvn::testing::AllPlaneConfigs()),
                         zvn::testing::ConfigName);

}  // namespace
