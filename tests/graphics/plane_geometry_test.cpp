#include "graphics/plane_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "effects_testing.h"
#include "graphics/dib_plane.h"
#include "testing/scale.h"

namespace zvn {
namespace {

using testing::AllPixels;
using testing::At;
using testing::Inside;
using testing::MakeFilled;
using testing::MakePlane;

constexpr uint32_t kUntouched = 0x5EE0D00D;

// A source whose every pixel names its own position.
uint32_t Named(int x, int y) { return 0xFF000000u | (uint32_t(y) << 8) | uint32_t(x); }

std::unique_ptr<CDIBPlane> NamedSource(int w, int h) { return MakePlane(w, h, Named); }

// The rectangle of pixels that differ from kUntouched.
RECT WrittenArea(const CDIBPlane& p) {
  RECT r{1 << 30, 1 << 30, -1, -1};
  const RECT all = p.GetRect();
  for (int y = 0; y < all.bottom; ++y) {
    for (int x = 0; x < all.right; ++x) {
      if (At(p, x, y) == kUntouched) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  }
  return r;
}

void ExpectRect(const RECT& got, const RECT& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST(QuadBlitTest, RectangleFromQuadCoversItsColumnsAndRows) {
  // The source is larger than the quad, so every texture point lies on it.
  auto src = NamedSource(12, 12);
  const POINT quad[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  const RECT r{3, 2, 11, 10};
  auto fast = MakeFilled(16, 16, kUntouched);
  EXPECT_EQ(BltRectFastFromQuad(fast->Impl(), src->Impl(), quad, &r, nullptr), 0);
  ExpectRect(WrittenArea(*fast), r);
  const std::vector<uint32_t> fastPixels = AllPixels(*fast);
  EXPECT_EQ(std::count(fastPixels.begin(), fastPixels.end(), kUntouched), 256 - 64);

  auto keyed = MakeFilled(16, 16, kUntouched);
  EXPECT_EQ(BltRectFromQuad(keyed->Impl(), src->Impl(), quad, &r, nullptr), 0);
  ExpectRect(WrittenArea(*keyed), RECT{3, 2, 10, 9});
  const std::vector<uint32_t> keyedPixels = AllPixels(*keyed);
  EXPECT_EQ(std::count(keyedPixels.begin(), keyedPixels.end(), kUntouched), 256 - 49);
}

TEST(QuadBlitTest, RectangleFromQuadPixels) {
  auto src = NamedSource(10, 10);
  struct Case {
    POINT quad[4];
    int (*column)(int), (*row)(int);
  } cases[] = {
      // A same-sized quad: each row takes the texture row at its lower
      // boundary, one below its own.
      {{{2, 1}, {6, 1}, {2, 5}, {6, 5}}, [](int x) { return x + 2; }, [](int y) { return y + 2; }},
      // Half the size.
      {{{0, 0}, {8, 0}, {0, 8}, {8, 8}}, [](int x) { return 2 * x; }, [](int y) { return 2 * y + 2; }},
  };
  for (const Case& c : cases) {
    auto dst = MakeFilled(4, 4, kUntouched);
    EXPECT_EQ(BltRectFastFromQuad(dst->Impl(), src->Impl(), c.quad, nullptr, nullptr), 0);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*dst, x, y), Named(c.column(x), c.row(y))) << x << "," << y;
    }
  }
}

// A quarter turn counter-clockwise about the centre of a 4 x 3 picture,
// worked through the quad scan by hand: the turned quad has its corners at
// (11, 13), (11, 9), (14, 13) and (14, 9); down its left side the texture
// column falls from 3 by 3/4 a row and each row takes the value at its lower
// boundary (2.25, 1.5, 0.75, 0), across a row the texture row rises 0, 1, 2.
TEST(RotateZoomTest, QuarterTurnAboutTheCentre) {
  auto src = NamedSource(4, 3);
  auto dst = MakeFilled(32, 32, kUntouched);
  EXPECT_EQ(BltRotateZoom(dst->Impl(), src->Impl(), nullptr, 10, 10, 128, 65536, 4, nullptr), 0);
  const int textureColumn[4] = {2, 1, 0, 0};  // rows 9 to 12
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool in = x >= 11 && x < 14 && y >= 9 && y < 13;
      const uint32_t want = in ? Named(textureColumn[y - 9], x - 11) : kUntouched;
      EXPECT_EQ(At(*dst, x, y), want) << x << "," << y;
    }
  }
  // The corners: the source's top row runs down the left side.
  EXPECT_EQ(At(*dst, 11, 9), Named(2, 0));
  EXPECT_EQ(At(*dst, 13, 9), Named(2, 2));
  EXPECT_EQ(At(*dst, 11, 12), Named(0, 0));
  EXPECT_EQ(At(*dst, 13, 12), Named(0, 2));
}

// Zoom 1.5 of 3 pixels is 4.5, rounded to 5 as the system's MulDiv does.
// Across a row the texture steps by 1/2; down the side by 2/5 truncated
// (0.39999...), so the last row still takes texture row 1.
TEST(RotateZoomTest, ZoomRoundsTheSizeAndTruncatesTheSteps) {
  auto src = NamedSource(3, 3);
  auto dst = MakeFilled(12, 12, kUntouched);
  EXPECT_EQ(BltRotateZoom(dst->Impl(), src->Impl(), nullptr, 2, 3, 0, 98304, 0, nullptr), 0);
  ExpectRect(WrittenArea(*dst), RECT{2, 3, 7, 8});
  const int columns[5] = {0, 0, 1, 1, 2};
  const int rows[5] = {0, 0, 1, 1, 1};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(*dst, 2 + x, 3 + y), Named(columns[x], rows[y])) << x << "," << y;
  }
}

// The unkeyed form spans the source's corner points (0, 0) to (w, h): the
// last row reaches the far edge, off the source, and is left alone, while
// across a row the truncated step (6/5 a pixel) stops the last column just
// short of it.
TEST(RotateZoomTest, AnchorsOnlyMoveThePivot) {
  // Without a turn every anchor places the picture at (x, y).
  auto src = NamedSource(6, 4);
  std::vector<uint32_t> first;
  for (int anchor = 0; anchor <= 4; ++anchor) {
    auto dst = MakeFilled(20, 20, kUntouched);
    BltRotateZoomFast(dst->Impl(), src->Impl(), nullptr, 5, 7, 0, 65536, anchor, nullptr);
    if (anchor == 0) {
      first = AllPixels(*dst);
      ExpectRect(WrittenArea(*dst), RECT{5, 7, 11, 10});
    } else {
      EXPECT_EQ(AllPixels(*dst), first) << anchor;
    }
  }
  // A half turn about the top-left corner lies above and left of (12, 12);
  // about the bottom-right corner, below and right of it.
  auto aboutTopLeft = MakeFilled(30, 30, kUntouched);
  BltRotateZoomFast(aboutTopLeft->Impl(), src->Impl(), nullptr, 12, 12, 256, 65536, 0, nullptr);
  ExpectRect(WrittenArea(*aboutTopLeft), RECT{7, 8, 12, 12});
  EXPECT_EQ(At(*aboutTopLeft, 7, 8), Named(4, 3));
  EXPECT_EQ(At(*aboutTopLeft, 11, 11), Named(0, 0));
  auto aboutBottomRight = MakeFilled(30, 30, kUntouched);
  BltRotateZoomFast(aboutBottomRight->Impl(), src->Impl(), nullptr, 12, 12, 256, 65536, 3, nullptr);
  ExpectRect(WrittenArea(*aboutBottomRight), RECT{19, 16, 24, 20});
}

TEST(QuadBlitTest, QuadThatIsNotConvexDrawsNothing) {
  auto src = NamedSource(8, 8);
  // The corner after the top one in height is the one across from it.
  const POINT bent[4] = {{0, 0}, {10, 10}, {0, 20}, {10, 5}};
  auto dst = MakeFilled(24, 24, kUntouched);
  EXPECT_EQ(BltQuadFastFromRect(dst->Impl(), src->Impl(), nullptr, bent, nullptr), 0);
  EXPECT_EQ(WrittenArea(*dst).right, -1);
}

TEST(QuadBlitTest, KeyedFormSkipsExactlyTheKey) {
  auto src = MakePlane(4, 4, [](int x, int y) {
    if ((x + y) % 2) return 0x00FF00FFu;        // the key
    return x == 0 ? 0x01FF00FFu : Named(x, y);  // the key's colour with alpha
  });
  src->SetColorKeyRGB(0xFF00FF);
  const POINT quad[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
  auto keyed = MakeFilled(4, 4, kUntouched);
  auto fast = MakeFilled(4, 4, kUntouched);
  BltQuad(keyed->Impl(), src->Impl(), quad, quad, nullptr, 1);
  BltQuadFast(fast->Impl(), src->Impl(), quad, quad, nullptr, 1);
  int skipped = 0, kept = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t s = At(*fast, x, y);
      EXPECT_EQ(At(*keyed, x, y), s == 0x00FF00FFu ? kUntouched : s) << x << "," << y;
      skipped += s == 0x00FF00FFu;
      kept += s == 0x01FF00FFu;
    }
  }
  EXPECT_GT(skipped, 0);
  EXPECT_GT(kept, 0);
}

TEST(QuadBlitTest, TexturePointsOutsideTheSourceLeaveTheDestination) {
  auto src = NamedSource(4, 4);
  // The texture runs from -4 to 8: only its middle third lies on the source.
  const POINT quad[4] = {{-4, -4}, {8, -4}, {-4, 8}, {8, 8}};
  auto dst = MakeFilled(12, 12, kUntouched);
  BltRectFastFromQuad(dst->Impl(), src->Impl(), quad, nullptr, nullptr);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int u = x - 4, v = y + 1 - 4;
      const bool on = u >= 0 && u < 4 && v >= 0 && v < 4;
      EXPECT_EQ(At(*dst, x, y), on ? Named(u, v) : kUntouched) << x << "," << y;
    }
  }
}

// A clip only hides: inside it the pixels are those of the unclipped blit,
// outside it nothing changes, whatever the quad (far outside the plane
// too) and whatever the clip (reaching outside the plane too).
TEST(QuadBlitTest, ClipMatchesTheUnclippedBlit) {
  std::mt19937 rng(21);
  auto src = MakePlane(16, 16, [](int x, int y) { return uint32_t(x * 16 + y + 1); });
  src->SetColorKeyRGB(0x000011);
  auto coord = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int n = zvn::testing::Samples(3000);
  int drawn = 0;
  for (int i = 0; i < n; ++i) {
    POINT s[4], d[4];
    const bool huge = i % 10 == 0;
    for (int k = 0; k < 4; ++k) {
      s[k] = {coord(-6, 22), coord(-6, 22)};
      d[k] = huge ? POINT{coord(-2000000000, 2000000000), coord(-2000000000, 2000000000)}
                  : POINT{coord(-15, 55), coord(-15, 55)};
    }
    RECT clip{coord(-10, 40), coord(-10, 40), coord(-10, 50), coord(-10, 50)};
    const bool keyed = i % 2 == 0;
    const int direction = (i / 2) % 2;
    auto whole = MakeFilled(40, 40, kUntouched);
    auto clipped = MakeFilled(40, 40, kUntouched);
    if (keyed) {
      BltQuad(whole->Impl(), src->Impl(), s, d, nullptr, direction);
      BltQuad(clipped->Impl(), src->Impl(), s, d, &clip, direction);
    } else {
      BltQuadFast(whole->Impl(), src->Impl(), s, d, nullptr, direction);
      BltQuadFast(clipped->Impl(), src->Impl(), s, d, &clip, direction);
    }
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const uint32_t want = Inside(clip, x, y) ? At(*whole, x, y) : kUntouched;
        ASSERT_EQ(At(*clipped, x, y), want) << "case " << i << " at " << x << "," << y;
        drawn += want != kUntouched;
      }
    }
  }
  EXPECT_GT(drawn, 0);
}

TEST(DisplaceTest, MapOffsetsTheSourceReads) {
  auto src = NamedSource(6, 5);
  const RECT srcRect{1, 1, 5, 4};  // 4 x 3
  DisplacementMap map;
  map.rows.assign(3, std::vector<POINT>(4, POINT{0, 0}));
  map.rows[0][0] = {1, 0};    // reads (2, 1)
  map.rows[1][2] = {-3, 1};   // reads (0, 3)
  map.rows[2][3] = {1, 0};    // reads (5, 3): on the source plane, off the rectangle
  map.rows[2][0] = {-2, 0};   // reads (-1, 3): off the plane, pixel left alone
  map.rows[1][3] = {0, 9};    // off the plane
  auto dst = MakeFilled(10, 10, kUntouched);
  RECT clip{0, 0, 100, 100};
  EXPECT_EQ(BltDisplace(dst->Impl(), src->Impl(), map, 3, 2, &srcRect, &clip), 0);
  ExpectRect(clip, RECT{0, 0, 10, 10});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      uint32_t want = kUntouched;
      if (x >= 3 && x < 7 && y >= 2 && y < 5) {
        const int col = x - 3, row = y - 2;
        want = Named(srcRect.left + col + map.rows[row][col].x, srcRect.top + row + map.rows[row][col].y);
        if ((row == 2 && col == 0) || (row == 1 && col == 3)) want = kUntouched;
      }
      EXPECT_EQ(At(*dst, x, y), want) << x << "," << y;
    }
  }
}

TEST(DisplaceTest, ClippedAndShortMaps) {
  auto src = NamedSource(4, 4);
  DisplacementMap map;
  map.rows.assign(3, std::vector<POINT>(4, POINT{0, 0}));  // one row short
  map.rows[1].resize(2);                                    // two columns short
  auto dst = MakeFilled(6, 6, kUntouched);
  RECT clip{0, 0, 3, 6};
  EXPECT_EQ(BltDisplace(dst->Impl(), src->Impl(), map, -1, 1, nullptr, &clip), 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const int sx = x + 1, sy = y - 1;
      const bool mapped = sy >= 0 && sy < 3 && (sy != 1 || sx < 2);
      const bool drawn = x < 3 && sy >= 0 && sy < 4 && mapped;
      EXPECT_EQ(At(*dst, x, y), drawn ? Named(sx, sy) : kUntouched) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zvn
