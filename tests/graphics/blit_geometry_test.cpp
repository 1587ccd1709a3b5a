// Where blits put which source pixels: random sizes, clips, offsets,
// stretches and mirrors against a direct per-pixel model of the stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/dib_plane.h"
#include "plane_testing.h"
#include "testing/scale.h"

namespace {

using zvn::testing::ModelRowSteps;
using zvn::testing::ModelSteps;
using zvn::testing::Pixels;

class BlitGeometryTest : public zvn::testing::PlaneConfigTest {};

// Draws random cases, works out by model which source pixel each destination pixel should show,
// then runs the real blit and compares the whole plane and the clip handed back.
TEST_P(BlitGeometryTest, MatchesTheSteppingModel) {
  // The seed is fixed, so the case number in a failure message leads back to the same draws.
  // Adding or moving a draw changes every later case.
  std::mt19937 rng(20261219);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int cases = zvn::testing::Samples(20000);
  for (int n = 0; n < cases; ++n) {
    const int sw0 = uni(1, 40), sh0 = uni(1, 30);
    CDIBPlane src, dst;
    ASSERT_EQ(src.Create(sw0, sh0), 0);
    for (int y = 0; y < sh0; ++y) {
      // Each pixel encodes its own place, y from bit 12 up and x below: (5, 3) holds 0x80003005.
      // The set top bit keeps it apart from the destination's fill.
      for (int x = 0; x < sw0; ++x) src.Impl().GetRow(y)[x] = 0x80000000u | (uint32_t(y) << 12) | uint32_t(x);
    }
    const int dw0 = uni(1, 48), dh0 = uni(1, 40);
    ASSERT_EQ(dst.CreateFilled(dw0, dh0, 0x00EEEEEE), 0);

    RECT s{0, 0, sw0, sh0};
    const bool wholeSource = uni(0, 3) == 0;
    if (!wholeSource) {
      s.left = uni(0, sw0 - 1);
      s.right = uni(s.left + 1, sw0);
      s.top = uni(0, sh0 - 1);
      s.bottom = uni(s.top + 1, sh0);
    }
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    const bool scaled = uni(0, 3) != 0;
    const SIZE size{scaled ? uni(1, 90) : sw, scaled ? uni(1, 70) : sh};
    const int x = uni(-50, 50), y = uni(-40, 40);
    const bool mirror = uni(0, 1) == 1;
    const bool hasClip = uni(0, 2) != 0;
    // The clip may lie partly or wholly outside the destination, and its right or bottom may fall
    // up to 3 before its left or top, so empty and inverted clips occur.
    RECT clip{uni(-10, dw0 + 5), uni(-10, dh0 + 5), 0, 0};
    clip.right = clip.left + uni(-3, dw0 + 10);
    clip.bottom = clip.top + uni(-3, dh0 + 10);

    // The model.
    RECT k = hasClip ? clip : dst.GetRect();
    k.left = std::max(k.left, 0);
    k.top = std::max(k.top, 0);
    k.right = std::min(k.right, dw0);
    k.bottom = std::min(k.bottom, dh0);
    std::vector<uint32_t> want = Pixels(dst);
    // Counts the columns and rows cut off before the clip: x = -7 with k.left = 0 skips 7. The
    // models start there, hence the index j - skipX below.
    const int skipX = std::max(0, k.left - x), skipY = std::max(0, k.top - y);
    const std::vector<int> cols = ModelSteps(s.left, sw, size.cx, mirror, scaled, skipX);
    const std::vector<int> rows = ModelRowSteps(s.top, sh, size.cy, mirror && scaled, scaled, skipY);
    for (int i = skipY; i < size.cy; ++i) {
      for (int j = skipX; j < size.cx; ++j) {
        const int px = x + j, py = y + i;
        if (px < k.left || px >= k.right || py < k.top || py >= k.bottom) continue;
        const int sx = cols[j - skipX], sy = rows[i - skipY];
        ASSERT_TRUE(sx >= s.left && sx < s.right && sy >= s.top && sy < s.bottom);
        want[static_cast<size_t>(py) * dw0 + px] = src.GetPixel(sx, sy);
      }
    }

    RECT passed = clip;
    // Null stands for the whole source, so it is passed only when s covers it all. Likewise a null
    // size is passed only for unscaled blits.
    const RECT* srcArg = wholeSource && uni(0, 1) ? nullptr : &s;
    const SIZE* sizeArg = scaled || uni(0, 1) ? &size : nullptr;
    RECT* clipArg = hasClip ? &passed : nullptr;
    if (mirror) {
      EXPECT_EQ(dst.BltFastMirror(&src, x, y, srcArg, sizeArg, clipArg), 0);
    } else {
      EXPECT_EQ(dst.BltFast(&src, x, y, srcArg, sizeArg, clipArg), 0);
    }
    ASSERT_EQ(Pixels(dst), want) << "case " << n << ": source " << sw0 << "x" << sh0 << " rect " << s.left
                                 << "," << s.top << "," << s.right << "," << s.bottom << " to " << size.cx
                                 << "x" << size.cy << " at " << x << "," << y << " on " << dw0 << "x" << dh0
                                 << (mirror ? " mirrored" : "") << " clip " << k.left << "," << k.top << ","
                                 << k.right << "," << k.bottom;
    // The blit writes the clip it used back to the caller: the given one cut to the destination,
    // even when that leaves it inverted.
    if (hasClip) {
      EXPECT_EQ(passed.left, k.left);
      EXPECT_EQ(passed.top, k.top);
      EXPECT_EQ(passed.right, k.right);
      EXPECT_EQ(passed.bottom, k.bottom);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Configs, BlitGeometryTest, ::testing::ValuesIn(zvn::testing::AllPlaneConfigs()),
                         zvn::testing::ConfigName);

}  // namespace
