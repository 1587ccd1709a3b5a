// Random image names and random scaled copies: nothing is read or written
// outside a plane and the results stay within their planes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cell_testing.h"
#include "graphics/dib_plane_impl.h"
#include "layers/cell_blits.h"
#include "layers/image_spec.h"
#include "testing/scale.h"

namespace {

using cell_testing::Screen;

// Feeds random input to the image name parser and to the scaled copy, then checks limits that must
// hold whatever the input was. The generators have fixed seeds, so a failing sample comes back on
// the next run, and Samples sets how many are tried.
class CellRandom : public Screen {};

TEST_F(CellRandom, ImageNamesNeverReadPastTheirEnd) {
  // Besides the syntax characters there are Shift_JIS lead bytes and a backslash, so a name can
  // end in half a character or hold a trail byte that looks like a separator.
  const char alphabet[] = ":|+-@&<*, 0123456789ABCDEFxz/\\.\x95\x5C\x81";
  std::mt19937 rng(5);
  for (int i = 0; i < zvn::testing::Samples(20000); ++i) {
    std::string name;
    const int length = static_cast<int>(rng() % 16);
    // The size less one leaves out the terminating zero.
    for (int k = 0; k < length; ++k) name += alphabet[rng() % (sizeof alphabet - 1)];
    ZImageSpec spec;
    if (!ParseImageSpec(name, &spec)) continue;
    if (spec.m_FileName.empty()) {
      EXPECT_GE(spec.m_Width, 0) << name;
      EXPECT_LE(spec.m_Width, kMaxPlaneSide) << name;
      EXPECT_LE(spec.m_Height, kMaxPlaneSide) << name;
    } else {
      EXPECT_LE(spec.m_FileName.size(), name.size()) << name;
    }
  }
}

TEST_F(CellRandom, ScaledCopiesStayInsideBothPlanes) {
  std::mt19937 rng(9);
  // Gives -20 to 59 against planes of 1 to 40 pixels a side, so rectangles come out inside,
  // outside, empty and inverted.
  auto coord = [&rng] { return static_cast<int>(rng() % 80) - 20; };
  for (int i = 0; i < zvn::testing::Samples(3000); ++i) {
    CDIBPlane src, dst;
    src.CreateFilled(static_cast<int>(rng() % 40) + 1, static_cast<int>(rng() % 40) + 1, 0x11223344);
    dst.CreateFilled(static_cast<int>(rng() % 40) + 1, static_cast<int>(rng() % 40) + 1, 0);
    const RECT s{coord(), coord(), coord(), coord()}, d{coord(), coord(), coord(), coord()};
    const RECT cell{coord(), coord(), coord(), coord()};
    const bool useCell = rng() % 2;
    const RECT got = ScalePlaneRect(&src.Impl(), &dst.Impl(), useCell ? &cell : nullptr, nullptr,
                                    rng() % 4 ? &s : nullptr, rng() % 4 ? &d : nullptr);
    // An empty result has no corner pixels to look at.
    if (got.left >= got.right) continue;
    EXPECT_GE(got.left, 0);
    EXPECT_GE(got.top, 0);
    EXPECT_LE(got.right, dst.Impl().GetWidth());
    EXPECT_LE(got.bottom, dst.Impl().GetHeight());
    // The source is one flat colour, so whatever the scale, both end corners of the reported area
    // must hold it.
    EXPECT_EQ(dst.GetPixel(got.left, got.top), 0x11223344u);
    EXPECT_EQ(dst.GetPixel(got.right - 1, got.bottom - 1), 0x11223344u);
  }
}

}  // namespace
