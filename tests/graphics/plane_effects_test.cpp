/*
 * Checks the effects that change 32-bit pixels in place: colour arithmetic, mosaic, blur and the
 * alpha operations. A typical test builds a small plane from one colour or a formula of x and y,
 * runs the effect through Impl(), and compares pixels with values worked out in the test. A null
 * rectangle means the whole plane; with a rectangle, the pixels outside it are checked as well,
 * since leaving them alone is half of the contract. Result codes are part of it too, and a call
 * that reports a non-zero code is expected to leave the picture as it was.
 */
#include "graphics/plane_effects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "effects_testing.h"
#include "graphics/dib_plane.h"

namespace zvn {
namespace {

using testing::AllPixels;
using testing::At;
using testing::Inside;
using testing::MakeFilled;
using testing::MakePlane;
using testing::MakeRandom;

uint32_t Byte(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// Every pair of colour bytes in every channel, alpha bytes included, against
// the per-byte rule: the reference any vector form is held to.
TEST(ColorAddSubTest, RowKernelsSaturatePerByteAndKeepAlpha) {
  std::vector<uint32_t> row(256);
  for (uint32_t c = 0; c < 256; ++c) {
    // As c runs over 0 to 255, each of the three channels also takes every value once, and the
    // same holds for v in the row below. The two loops therefore meet all 65536 pairs in each
    // channel.
    const uint32_t colour = (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
    // The shift drops all but the low byte of v * 7. Since 7 is odd, the 256 pixels still carry
    // 256 different alpha bytes.
    for (uint32_t v = 0; v < 256; ++v) row[v] = ((v * 7) << 24) | (v << 16) | ((255 - v) << 8) | (v ^ 0xA5);
    // The kernels overwrite their row, so each gets a copy and row stays as the reference.
    std::vector<uint32_t> added = row, subtracted = row;
    AddColorRow(added.data(), 256, colour);
    SubColorRow(subtracted.data(), 256, colour);
    for (int i = 0; i < 256; ++i) {
      for (int shift : {0, 8, 16}) {
        const uint32_t p = Byte(row[i], shift), k = Byte(colour, shift);
        // With p = 200 and k = 100 the sum stops at 255 and the difference is 100; with p = 50 the
        // difference stops at 0. A carry or borrow would otherwise spill into the next channel.
        ASSERT_EQ(Byte(added[i], shift), std::min<uint32_t>(255, p + k)) << c << " " << i;
        ASSERT_EQ(Byte(subtracted[i], shift), p > k ? p - k : 0) << c << " " << i;
      }
      ASSERT_EQ(added[i] >> 24, row[i] >> 24);
      ASSERT_EQ(subtracted[i] >> 24, row[i] >> 24);
    }
  }
}

TEST(ColorAddSubTest, ExtremeColours) {
  std::mt19937 rng(7);
  auto plane = MakeRandom(9, 5, rng);
  const std::vector<uint32_t> before = AllPixels(*plane);
  EXPECT_EQ(AddColor(plane->Impl(), 0, nullptr), 0);
  EXPECT_EQ(AllPixels(*plane), before);
  // The plane still equals before here, because adding 0 changed nothing. No colour byte exceeds
  // 0xFF, so all of them reach 0 and just the alpha is left.
  EXPECT_EQ(SubColor(plane->Impl(), 0xFFFFFF, nullptr), 0);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(AllPixels(*plane)[i], before[i] & 0xFF000000);
}

TEST(ColorAddSubTest, RectangleResults) {
  struct Case {
    RECT rect;
    int result;
  } cases[] = {
      {{2, 1, 5, 3}, 0},     // inside
      {{-3, -3, 2, 2}, 0},   // partly outside: the part inside changes
      {{5, 1, 2, 3}, 1},     // inverted
      {{3, 1, 3, 3}, 1},     // empty
      {{20, 0, 30, 4}, 1},   // beside the plane
  };
  for (const Case& c : cases) {
    auto plane = MakeFilled(8, 4, 0x11101010);
    EXPECT_EQ(AddColor(plane->Impl(), 0x010203, &c.rect), c.result);
    auto sub = MakeFilled(8, 4, 0x11101010);
    EXPECT_EQ(SubColor(sub->Impl(), 0x010203, &c.rect), c.result);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        // A result of 1 means that no pixel may change. Inside, each channel moves by its own
        // amount, 0x10 to 0x11, 0x12, 0x13 or to 0x0F, 0x0E, 0x0D, so swapped channels would show.
        const bool in = c.result == 0 && Inside(c.rect, x, y);
        EXPECT_EQ(At(*plane, x, y), in ? 0x11111213u : 0x11101010u) << x << "," << y;
        EXPECT_EQ(At(*sub, x, y), in ? 0x110F0E0Du : 0x11101010u) << x << "," << y;
      }
    }
  }
}

TEST(NegativeTest, InvertsColourKeepsAlphaOnlyInTheRectangle) {
  auto plane = MakePlane(6, 4, [](int x, int y) { return 0x80000000u | uint32_t(x * 40) << 8 | uint32_t(y); });
  const RECT r{1, 1, 4, 3};
  EXPECT_EQ(Negative(plane->Impl(), &r), 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      const uint32_t orig = 0x80000000u | uint32_t(x * 40) << 8 | uint32_t(y);
      EXPECT_EQ(At(*plane, x, y), Inside(r, x, y) ? orig ^ 0xFFFFFF : orig);
    }
  }
}

// Each colour byte becomes byte * rate / 256, rounded down. At rate 128, 0xFF gives 127 (0x7F),
// 0x81 gives 64 (0x40) and 0x01 gives 0; at 255, 0xFF gives 254. Rate 256 keeps the colour but
// still clears the alpha.
TEST(FadeColorTest, RatesScaleColourAndClearAlpha) {
  struct Case {
    int rate;
    uint32_t in, out;
  } cases[] = {
      {256, 0xFF804020, 0x00804020},
      {0, 0xFFFFFFFF, 0x00000000},
      {128, 0x7FFF8101, 0x007F4000},
      {255, 0x00FFFFFF, 0x00FEFEFE},
      {1, 0x00FFFFFF, 0x00000000},
      {128, 0x00FF00FF, 0x007F007F},  // the same rate again after others
  };
  for (const Case& c : cases) {
    auto plane = MakeFilled(3, 2, c.in);
    EXPECT_EQ(FadeColor(plane->Impl(), c.rate, nullptr), 0);
    EXPECT_EQ(At(*plane, 2, 1), c.out) << "rate " << c.rate;
  }
}

TEST(MosaicTest, CellSizes) {
  // Every pixel is different, so even one copied from a neighbour would show.
  auto make = [] { return MakePlane(7, 5, [](int x, int y) { return uint32_t(0x01000000 * (x + 1) + y * 16 + x); }); };
  auto plane = make();
  const std::vector<uint32_t> before = AllPixels(*plane);
  EXPECT_EQ(Mosaic(plane->Impl(), 1, nullptr), 0);
  EXPECT_EQ(AllPixels(*plane), before);
  // Sizes below 1 are refused with -2 before any pixel changes, while size 1 above succeeds and
  // changes nothing.
  for (int bad : {0, -1, -64}) {
    EXPECT_EQ(Mosaic(plane->Impl(), bad, nullptr), -2) << bad;
    EXPECT_EQ(AllPixels(*plane), before);
  }
}

TEST(MosaicTest, CellsStartAtTheRectangleAndAreCutAtItsEdges) {
  // Cell 3 on the 4 x 4 rectangle at (2, 1): cells 3 and 1 wide, 3 and 1 high.
  auto plane = MakePlane(8, 6, [](int x, int y) { return uint32_t(0xAA000000 | (y << 8) | x); });
  const RECT r{2, 1, 6, 5};
  EXPECT_EQ(Mosaic(plane->Impl(), 3, &r), 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      int sx = x, sy = y;
      if (Inside(r, x, y)) {
        // Each cell takes its top-left pixel. Columns 2 to 4 read column 2 and rows 1 to 3 read
        // row 1, so (4, 3) shows (2, 1); column 5 and row 4 begin the cut cells, so (5, 4) keeps
        // its own value.
        sx = x < 5 ? 2 : 5;
        sy = y < 4 ? 1 : 4;
      }
      EXPECT_EQ(At(*plane, x, y), uint32_t(0xAA000000 | (sy << 8) | sx)) << x << "," << y;
    }
  }
}

TEST(MosaicTest, CellLargerThanTheRectangleFillsItWithItsCorner) {
  auto plane = MakePlane(5, 5, [](int x, int y) { return uint32_t(y * 5 + x); });
  const RECT r{1, 2, 9, 9};
  // Twice this cell size no longer fits in an int. The rectangle is cut to columns 1 to 4 and rows
  // 2 to 4, and its corner (1, 2) holds 2 * 5 + 1 = 11.
  EXPECT_EQ(Mosaic(plane->Impl(), 1 << 30, &r), 0);
  for (int y = 2; y < 5; ++y) {
    for (int x = 1; x < 5; ++x) EXPECT_EQ(At(*plane, x, y), 11u);
  }
  EXPECT_EQ(At(*plane, 0, 2), 10u);
}

// The blur worked out by hand on the pixels as they were.
std::vector<uint32_t> BlurByHand(const CDIBPlane& p, const RECT& r) {
  std::vector<uint32_t> out = AllPixels(p);
  const int w = p.GetRect().right;
  // Each byte is divided by 8 before weighting. The weights 4 + 1 + 1 + 1 + 1 add up to 8, so a
  // channel reaches at most 8 * 31 = 248 and cannot carry into the next.
  auto term = [&](int x, int y, int shift) { return (At(p, x, y) >> shift & 0xFF) >> 3; };
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      uint32_t v = 0;
      for (int shift : {0, 8, 16}) {
        const uint32_t leftTerm = x == r.left ? term(x + 1, y, shift) : term(x - 1, y, shift);
        const uint32_t rightTerm = x == r.right - 1 ? term(x - 1, y, shift) : term(x + 1, y, shift);
        const uint32_t sum = 4 * term(x, y, shift) + leftTerm + rightTerm + term(x, y - 1, shift) + term(x, y + 1, shift);
        v |= sum << shift;
      }
      out[static_cast<size_t>(y) * w + x] = v;
    }
  }
  // This has to follow the main loop, since it copies the finished row above and not the original
  // one.
  for (int x = r.left; x < r.right; ++x) {
    out[static_cast<size_t>(r.bottom - 1) * w + x] = out[static_cast<size_t>(r.bottom - 2) * w + x];
  }
  return out;
}

TEST(BlurTest, UniformWhiteGives248AndKeepsTheTopRow) {
  auto plane = MakeFilled(6, 5, 0x00FFFFFF);
  EXPECT_EQ(Blur(plane->Impl(), nullptr), 0);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(At(*plane, x, 0), 0x00FFFFFFu);
    // 255 >> 3 is 31, and 8 * 31 = 248 = 0xF8. The last row matches because it repeats row 3.
    for (int y = 1; y < 5; ++y) EXPECT_EQ(At(*plane, x, y), 0x00F8F8F8u) << x << "," << y;
  }
}

// The size is judged after cutting to the plane: a side of 3 or less gives 2, while an empty or
// outside rectangle gives 1. The next test shows that 4 x 4 is enough.
TEST(BlurTest, SizeResults) {
  struct Case {
    RECT rect;
    int result;
  } cases[] = {
      {{0, 0, 3, 10}, 2}, {{0, 0, 10, 3}, 2}, {{2, 2, 2, 8}, 1}, {{20, 20, 30, 30}, 1},
      {{8, 0, 20, 10}, 2},  // 2 wide once cut to the plane
  };
  std::mt19937 rng(3);
  for (const Case& c : cases) {
    auto plane = MakeRandom(10, 10, rng);
    const std::vector<uint32_t> before = AllPixels(*plane);
    EXPECT_EQ(Blur(plane->Impl(), &c.rect), c.result);
    EXPECT_EQ(AllPixels(*plane), before);
  }
}

// Reads see the unchanged picture, side columns fold their missing
// neighbour onto the other side, nothing outside the rectangle is read or
// written, and the last row repeats the new row above it.
TEST(BlurTest, MatchesTheWeightsOnRandomPictures) {
  std::mt19937 rng(11);
  const RECT rects[] = {{0, 0, 12, 9}, {2, 1, 9, 8}, {3, 3, 7, 7}, {0, 4, 12, 9}};
  for (const RECT& r : rects) {
    // Alpha starts at 0 and BlurByHand writes 0, so the comparison rests on the colour bytes.
    auto plane = MakePlane(12, 9, [&rng](int, int) { return static_cast<uint32_t>(rng()) & 0xFFFFFF; });
    // Must be computed before the call, because Blur overwrites the plane.
    const std::vector<uint32_t> expected = BlurByHand(*plane, r);
    EXPECT_EQ(Blur(plane->Impl(), &r), 0);
    EXPECT_EQ(AllPixels(*plane), expected) << r.left << "," << r.top;
  }
}

TEST(BlurTest, SideColumnsDoubleTheInnerNeighbour) {
  // One bright column at x = 1 of a 4-wide rectangle: the left edge pixel
  // takes it twice, the pixel beyond it once.
  auto plane = MakePlane(4, 4, [](int x, int) { return x == 1 ? 0x00800000u : 0u; });
  EXPECT_EQ(Blur(plane->Impl(), nullptr), 0);
  EXPECT_EQ(At(*plane, 0, 1), 0x00200000u);  // 2 * (0x80 >> 3)
  EXPECT_EQ(At(*plane, 1, 1), 0x00600000u);  // 4 + up + down
  EXPECT_EQ(At(*plane, 2, 1), 0x00100000u);
  EXPECT_EQ(At(*plane, 3, 1), 0x00000000u);
  // Row 3 is the last row and repeats row 2, which equals row 1 as the columns are uniform.
  EXPECT_EQ(At(*plane, 0, 3), 0x00200000u);
}

TEST(AlphaEffectTest, FadeInvertAndSet) {
  const uint32_t in = 0xC8123456;
  // The lambdas capture nothing, so they convert to this plain pointer and bring effects with
  // different arguments into one shape.
  struct Case {
    const char* name;
    int (*op)(CDIBPlaneImpl&, const RECT*);
    uint32_t out;
  } cases[] = {
      {"fade 256", [](CDIBPlaneImpl& p, const RECT* r) { return FadeAlpha(p, 256, r); }, 0xC8123456},
      {"fade 128", [](CDIBPlaneImpl& p, const RECT* r) { return FadeAlpha(p, 128, r); }, 0x64123456},
      {"fade 0", [](CDIBPlaneImpl& p, const RECT* r) { return FadeAlpha(p, 0, r); }, 0x00123456},
      {"fade 255", [](CDIBPlaneImpl& p, const RECT* r) { return FadeAlpha(p, 255, r); }, 0xC7123456},
      {"invert", [](CDIBPlaneImpl& p, const RECT* r) { return InvertAlpha(p, r); }, 0x37123456},
      {"set 0x7F", [](CDIBPlaneImpl& p, const RECT* r) { return SetAlpha(p, 0x7F, r); }, 0x7F123456},
      {"set 0", [](CDIBPlaneImpl& p, const RECT* r) { return SetAlpha(p, 0, r); }, 0x00123456},
  };
  const RECT r{1, 0, 3, 2};
  for (const Case& c : cases) {
    auto plane = MakeFilled(4, 3, in);
    EXPECT_EQ(c.op(plane->Impl(), &r), 0) << c.name;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*plane, x, y), Inside(r, x, y) ? c.out : in) << c.name;
    }
  }
}

TEST(AlphaEffectTest, AlphaFromColorKey) {
  // Key pixels are matched on their colour whatever their alpha byte.
  auto plane = MakePlane(4, 1, [](int x, int) {
    const uint32_t v[] = {0x00FF00FF, 0x7FFF00FF, 0x00FF00FE, 0x12345678};
    return v[x];
  });
  plane->SetColorKeyRGB(0xFF00FF);
  ASSERT_FALSE(plane->HasAlpha());
  // Key pixels end with alpha 0 and the others with 0xFF, whatever alpha they had. The third pixel
  // differs from the key by one in blue and so becomes opaque. The call also turns on the plane's
  // alpha flag.
  EXPECT_EQ(AlphaFromColorKey(plane->Impl(), nullptr), 0);
  EXPECT_TRUE(plane->HasAlpha());
  EXPECT_EQ(At(*plane, 0, 0), 0x00FF00FFu);
  EXPECT_EQ(At(*plane, 1, 0), 0x00FF00FFu);
  EXPECT_EQ(At(*plane, 2, 0), 0xFFFF00FEu);
  EXPECT_EQ(At(*plane, 3, 0), 0xFF345678u);

  auto other = MakeFilled(2, 2, 0);
  const RECT outside{5, 5, 9, 9};
  // Unlike the colour effects, a rectangle beside the plane gives 0 here, and the alpha flag stays
  // off.
  EXPECT_EQ(AlphaFromColorKey(other->Impl(), &outside), 0);
  EXPECT_FALSE(other->HasAlpha());
}

// The alpha that AlphaRampFrom gives to a ramp byte, through a one-row
// ramp holding every byte.
std::vector<int> RampTable(int lo, int hi, int alphaLo, int alphaHi) {
  auto plane = MakeFilled(256, 1, 0x00ABCDEF);
  // The ramp value sits in the low byte alone. The other bytes are 0xFF, so reading the wrong one
  // would give the same alpha everywhere.
  auto ramp = MakePlane(256, 1, [](int x, int) { return 0xFFFFFF00u | uint32_t(x); });
  EXPECT_EQ(AlphaRampFrom(plane->Impl(), ramp->Impl(), lo, hi, alphaLo, alphaHi, nullptr), 0);
  std::vector<int> t;
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(At(*plane, x, 0) & 0xFFFFFF, 0xABCDEFu);
    t.push_back(static_cast<int>(At(*plane, x, 0) >> 24));
  }
  return t;
}

TEST(AlphaRampTest, IdentityRamp) {
  const std::vector<int> t = RampTable(0, 255, 0, 255);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i);
}

TEST(AlphaRampTest, ThreePasses) {
  // Between lo and hi the alpha is alphaLo + k * (alphaHi - alphaLo) / (hi - lo). In the first
  // case the step is 200 / 10 = 20, so entry 15 has k = 5 and alpha 140. In the falling case entry
  // 2 is 200 - 133 = 67; cutting the step to 66 first would give 68.
  struct Case {
    int lo, hi, alphaLo, alphaHi;
    std::vector<std::pair<int, int>> entries;  // (ramp byte, alpha)
  } cases[] = {
      // Below and at lo, the step in between (k = 1, 2, ... from lo + 1),
      // from hi on.
      {10, 20, 40, 240, {{0, 40}, {10, 40}, {11, 60}, {15, 140}, {19, 220}, {20, 240}, {255, 240}}},
      // A falling step truncates toward zero.
      {0, 3, 200, 0, {{0, 200}, {1, 134}, {2, 67}, {3, 0}}},
      // lo below -1: k counts from entry 0, not from lo.
      {-10, 10, 0, 200, {{0, 10}, {1, 20}, {9, 100}, {10, 200}}},
      // hi above 255: the step runs to the end of the table.
      {200, 300, 0, 100, {{200, 0}, {201, 1}, {255, 55}}},
      // lo >= hi: alphaLo below hi, alphaHi from hi on.
      {50, 30, 10, 90, {{0, 10}, {29, 10}, {30, 90}, {50, 90}, {255, 90}}},
      {-5, -1, 10, 90, {{0, 90}, {255, 90}}},
  };
  for (const Case& c : cases) {
    const std::vector<int> t = RampTable(c.lo, c.hi, c.alphaLo, c.alphaHi);
    for (auto [index, alpha] : c.entries) {
      EXPECT_EQ(t[index], alpha) << c.lo << ".." << c.hi << " at " << index;
    }
  }
}

TEST(AlphaRampTest, SizeMustMatchAndOnlyTheRectangleChanges) {
  auto plane = MakeFilled(4, 4, 0x11223344);
  auto small = MakeFilled(4, 3, 0x80);
  EXPECT_EQ(AlphaRampFrom(plane->Impl(), small->Impl(), 0, 255, 0, 255, nullptr), 1);
  EXPECT_EQ(At(*plane, 0, 0), 0x11223344u);

  auto ramp = MakePlane(4, 4, [](int x, int y) { return uint32_t(0x00FFFF00 | (x * 16 + y)); });
  // The bottom edge lies past the plane and is cut to row 4. The range 0 to 255 maps each ramp
  // byte to itself, so pixel (2, 3) gets alpha 2 * 16 + 3 = 0x23.
  const RECT r{1, 1, 3, 10};
  EXPECT_EQ(AlphaRampFrom(plane->Impl(), ramp->Impl(), 0, 255, 0, 255, &r), 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t alpha = Inside(r, x, y) ? uint32_t(x * 16 + y) : 0x11;
      EXPECT_EQ(At(*plane, x, y), (alpha << 24) | 0x223344u) << x << "," << y;
    }
  }
}

TEST(CopyWithAlphaRateTest, CopiesAndScalesAlpha) {
  auto plane = MakeFilled(3, 3, 0x01020304);
  auto src = MakePlane(3, 3, [](int x, int y) { return uint32_t(0xFF000000 | (x << 8) | y); });
  auto wrong = MakeFilled(2, 3, 0);
  EXPECT_EQ(CopyWithAlphaRate(plane->Impl(), wrong->Impl(), 128, nullptr), 1);
  EXPECT_EQ(At(*plane, 0, 0), 0x01020304u);

  const RECT r{0, 1, 2, 3};
  EXPECT_EQ(CopyWithAlphaRate(plane->Impl(), src->Impl(), 128, &r), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The colour is copied unscaled, and the alpha comes from the source: 255 * 128 / 256 is 127
      // (0x7F). The old destination alpha plays no part.
      EXPECT_EQ(At(*plane, x, y), Inside(r, x, y) ? uint32_t(0x7F000000 | (x << 8) | y) : 0x01020304u);
    }
  }
  // Another rate after that one: the table follows the rate.
  EXPECT_EQ(CopyWithAlphaRate(plane->Impl(), src->Impl(), 64, nullptr), 0);
  // 255 * 64 / 256 is 63.75, rounded down to 0x3F.
  EXPECT_EQ(At(*plane, 2, 2), 0x3F000202u);
  EXPECT_EQ(CopyWithAlphaRate(plane->Impl(), src->Impl(), 256, nullptr), 0);
  EXPECT_EQ(At(*plane, 2, 2), 0xFF000202u);
}

}  // namespace
}  // namespace zvn
