#include "graphics/plane_hsl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "effects_testing.h"
#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "testing/scale.h"

namespace zvn {
namespace {

using testing::AllPixels;
using testing::At;
using testing::MakeFilled;
using testing::MakePlane;
using testing::MakeRandom;

uint32_t Rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

// Sextant colours from the high level, the low level and the step w.
uint32_t SextantColour(int sextant, int hi, int lo, int w) {
  switch (sextant) {
    case 0: return Rgb(hi, lo + w, lo);
    case 1: return Rgb(hi - w, hi, lo);
    case 2: return Rgb(lo, hi, lo + w);
    case 3: return Rgb(lo, hi - w, hi);
    case 4: return Rgb(lo + w, lo, hi);
    default: return Rgb(hi, lo, hi - w);
  }
}

// The adjustment written straight from its definition, with plain integer
// divisions (C++ truncates toward zero, as the definition asks).
uint32_t DirectHSL(uint32_t pixel, int colorize, int hue, int saturation, int lightness) {
  const int r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  int l = (mx + mn) >> 1;
  if (colorize) {
    if (lightness > 0) l += ((255 - l) * lightness) >> 8;
    if (lightness < 0) l -= (-lightness * l) >> 8;
    const int s = saturation;
    const int m2 = l >= 128 ? l + s - s * l / 255 : l + s * l / 255;
    const int m1 = 2 * l - m2;
    if (s == 0) return Rgb(l, l, l);
    return SextantColour(hue / 256, m2, m1, ((m2 - m1) * (hue & 255)) >> 8);
  }
  int s = 0, h = 0;
  if (mx != mn) {
    s = (mx - mn) * 255 / (l >= 128 ? 510 - mx - mn : mx + mn);
    if (r == mx) {
      h = ((g - b) << 8) / (mx - mn);
    } else if (g == mx) {
      h = ((b - r) << 8) / (mx - mn) + 512;
    } else {
      h = ((r - g) << 8) / (mx - mn) + 1024;
    }
  }
  if (saturation > 0) s += ((255 - s) * saturation) >> 8;
  if (saturation < 0) s -= (-saturation * s) >> 8;
  int k = l * s / 255;
  if (l >= 128) k = s - k;
  uint32_t c = Rgb(l, l, l);
  if (s != 0) {
    const int hh = (hue + h + 1536) % 1536;
    c = SextantColour(hh / 256, l + k, l - k, (2 * k * (hh & 255)) >> 8);
  }
  auto light = [lightness](int x) {
    return lightness > 0 ? x + (((255 - x) * lightness) >> 8) : x + ((lightness * x) >> 8);
  };
  return Rgb(light((c >> 16) & 255), light((c >> 8) & 255), light(c & 255));
}

struct HslParams {
  int colorize, hue, saturation, lightness;
};

// Every colour (a share of them under the sanitizers), each with some alpha
// byte, through the plane against the direct formula, on each kernel the
// processor runs. Rows are not a multiple of eight pixels long, so the
// vector kernel's row ends go through the scalar one as well.
TEST(AdjustHSLTest, MatchesTheDirectFormulaOnEveryColour) {
  const HslParams table[] = {
      {0, 0, 0, 0},        {0, 512, 0, 0},      {0, 1088, 100, -50}, {0, 1535, -256, 0},
      {0, 300, 256, 256},  {0, 77, -128, -256}, {1, 0, 0, 0},        {1, 700, 255, 0},
      {1, 1535, 128, -100}, {1, 256, -255, 200}, {1, 1100, 60, 256},  {1, 999, 255, -256},
  };
  constexpr uint32_t kColours = 1u << 24;
  const uint32_t stride = std::max<uint32_t>(1, kColours / static_cast<uint32_t>(zvn::testing::Samples(kColours)));
  constexpr int kWidth = 4093, kHeight = 256;
  constexpr uint32_t kCount = uint32_t{kWidth} * kHeight;
  CDIBPlane plane;
  ASSERT_EQ(plane.CreateUncleared(kWidth, kHeight), 0);
  for (BlitBackend backend : {BlitBackend::Scalar, BlitBackend::Avx2}) {
    if (!BlitBackendSupported(backend)) continue;
    ForceBlitBackend(backend);
    for (const HslParams& p : table) {
      // Colorize has one form only.
      if (p.colorize && backend != BlitBackend::Scalar) continue;
      SCOPED_TRACE(::testing::Message() << "backend " << static_cast<int>(backend) << " colorize " << p.colorize
                                        << " hue " << p.hue << " saturation " << p.saturation << " lightness "
                                        << p.lightness);
      for (uint64_t first = 0; first < kColours; first += uint64_t{stride} * kCount) {
        uint32_t* px = plane.GetPixels();
        for (uint32_t i = 0; i < kCount; ++i) {
          const uint64_t colour = first + uint64_t{i} * stride;
          px[i] = colour < kColours ? static_cast<uint32_t>(colour) | (i << 24) : 0;
        }
        ASSERT_EQ(AdjustHSL(plane.Impl(), p.colorize, p.hue, p.saturation, p.lightness, nullptr), 0);
        for (uint32_t i = 0; i < kCount; ++i) {
          const uint64_t colour = first + uint64_t{i} * stride;
          if (colour >= kColours) break;
          const uint32_t expected =
              DirectHSL(static_cast<uint32_t>(colour), p.colorize, p.hue, p.saturation, p.lightness);
          if (px[i] != expected) {
            ResetBlitBackend();
            FAIL() << "colour " << std::hex << colour << " gives " << px[i] << ", expected " << expected;
          }
        }
      }
    }
  }
  ResetBlitBackend();
}

// Random adjustments over the whole ranges, on random rectangles of a
// random picture: each kernel matches the direct formula inside the
// rectangle and leaves everything outside it alone.
TEST(AdjustHSLTest, RandomAdjustmentsOnRectangles) {
  std::mt19937 rng(17);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int n = zvn::testing::Samples(400);
  for (int i = 0; i < n; ++i) {
    const HslParams p{pick(0, 1), pick(0, 1535), pick(-255, 255), pick(-256, 256)};
    const RECT r{pick(-5, 40), pick(-5, 20), pick(0, 70), pick(0, 30)};
    auto picture = MakeRandom(64, 24, rng);
    for (BlitBackend backend : {BlitBackend::Scalar, BlitBackend::Avx2}) {
      if (!BlitBackendSupported(backend)) continue;
      ForceBlitBackend(backend);
      auto plane = MakePlane(64, 24, [&picture](int x, int y) { return At(*picture, x, y); });
      AdjustHSL(plane->Impl(), p.colorize, p.hue, p.saturation, p.lightness, &r);
      ResetBlitBackend();
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 64; ++x) {
          const uint32_t before = At(*picture, x, y);
          const uint32_t want = testing::Inside(r, x, y)
                                    ? DirectHSL(before, p.colorize, p.hue, p.saturation, p.lightness)
                                    : before;
          ASSERT_EQ(At(*plane, x, y), want) << "backend " << static_cast<int>(backend) << " case " << i
                                            << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(AdjustHSLTest, ColorizeWithoutSaturationIsGrey) {
  std::mt19937 rng(5);
  auto plane = MakeRandom(16, 16, rng);
  const std::vector<uint32_t> before = AllPixels(*plane);
  EXPECT_EQ(AdjustHSL(plane->Impl(), 1, 900, 0, 0, nullptr), 0);
  const std::vector<uint32_t> after = AllPixels(*plane);
  for (size_t i = 0; i < before.size(); ++i) {
    const int r = (before[i] >> 16) & 255, g = (before[i] >> 8) & 255, b = before[i] & 255;
    const uint32_t l = uint32_t(std::max({r, g, b}) + std::min({r, g, b})) >> 1;
    EXPECT_EQ(after[i], l * 0x010101u) << std::hex << before[i];
  }
}

TEST(AdjustHSLTest, KnownColours) {
  struct Case {
    HslParams p;
    uint32_t in, out;
  } cases[] = {
      // Red shifted a third of a turn: green at the lightness 127 of pure red.
      {{0, 512, 0, 0}, 0xFFFF0000, 0x0000FE00},
      {{0, 1024, 0, 0}, 0x00FF0000, 0x000000FE},
      // Full lightness change either way.
      {{0, 0, 0, 256}, 0x00123456, 0x00FFFFFF},
      {{0, 0, 0, -256}, 0x00123456, 0x00000000},
      // All saturation taken away leaves grey.
      {{0, 0, -256, 0}, 0x00FF0000, 0x007F7F7F},
      // Grey pixels keep their grey and still take the lightness change...
      {{0, 700, 0, 128}, 0x80808080, 0x00BFBFBF},
      // ...but more saturation colours them with the hue shift as their hue.
      {{0, 700, 200, 0}, 0x00808080, 0x001CE4AE},
      // Colorize: white stays white, black stays black, mid grey takes the hue.
      {{1, 0, 255, 0}, 0x00FFFFFF, 0x00FFFFFF},
      {{1, 0, 255, 0}, 0x00000000, 0x00000000},
      {{1, 512, 255, 0}, 0x00808080, 0x0001FF01},
  };
  for (const Case& c : cases) {
    auto plane = MakeFilled(2, 2, c.in);
    EXPECT_EQ(AdjustHSL(plane->Impl(), c.p.colorize, c.p.hue, c.p.saturation, c.p.lightness, nullptr), 0);
    EXPECT_EQ(At(*plane, 1, 1), c.out) << std::hex << c.in << " colorize " << c.p.colorize << " hue "
                                       << std::dec << c.p.hue;
  }
}

TEST(AdjustHSLTest, AlphaBecomesZeroInBothModesOnlyInTheRectangle) {
  for (int colorize : {0, 1}) {
    auto plane = MakeFilled(4, 4, 0xFF336699);
    const RECT r{1, 1, 3, 9};
    EXPECT_EQ(AdjustHSL(plane->Impl(), colorize, 100, 50, 10, &r), 0);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool in = testing::Inside(r, x, y);
        EXPECT_EQ(At(*plane, x, y) >> 24, in ? 0u : 0xFFu) << colorize << " " << x << "," << y;
        if (!in) {
          EXPECT_EQ(At(*plane, x, y), 0xFF336699u);
        }
      }
    }
  }
}

// Values beyond the ranges act as the nearest valid value (the hue wraps),
// so no channel ever leaves its byte; the cell effects can ask for
// saturation and lightness changes up to about 400.
TEST(AdjustHSLTest, ValuesOutsideTheRangesAreBroughtIntoThem) {
  struct Case {
    HslParams given, same;
  } cases[] = {
      {{0, 0, 395, 0}, {0, 0, 256, 0}},      {{0, 0, -1000, 0}, {0, 0, -256, 0}},
      {{0, 0, 0, 396}, {0, 0, 0, 256}},      {{0, 0, 0, -300}, {0, 0, 0, -256}},
      {{0, -100, 0, 0}, {0, 1436, 0, 0}},    {{0, 1536 * 3 + 5, 9, 9}, {0, 5, 9, 9}},
      {{1, 0, 395, 0}, {1, 0, 255, 0}},      {{1, 0, -256, 0}, {1, 0, -255, 0}},
      {{1, 1536 + 700, 90, 0}, {1, 700, 90, 0}}, {{1, -1, 90, 0}, {1, 1535, 90, 0}},
      {{1, 300, 90, 1000}, {1, 300, 90, 256}},
  };
  std::mt19937 rng(9);
  for (const Case& c : cases) {
    auto a = MakeRandom(64, 64, rng);
    auto b = MakePlane(64, 64, [&a](int x, int y) { return At(*a, x, y); });
    AdjustHSL(a->Impl(), c.given.colorize, c.given.hue, c.given.saturation, c.given.lightness, nullptr);
    AdjustHSL(b->Impl(), c.same.colorize, c.same.hue, c.same.saturation, c.same.lightness, nullptr);
    EXPECT_EQ(AllPixels(*a), AllPixels(*b)) << c.given.colorize << " " << c.given.hue << " "
                                            << c.given.saturation << " " << c.given.lightness;
  }
}

}  // namespace
}  // namespace zvn
