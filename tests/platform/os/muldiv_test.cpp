#include <gtest/gtest.h>

#include <climits>

#include "platform/os/muldiv.h"

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsWithMinusOne) {
  struct Case {
    int a, b, c, want;
  };
  const Case cases[] = {
      {10, 10, 3, 33},           // 33.33
      {10, 10, 6, 17},           // 16.67
      {5, 1, 2, 3},              // 2.5 away from zero
      {-5, 1, 2, -3},            // -2.5 away from zero
      {5, 1, -2, -3},            // negative divisor
      {-5, -1, -2, -3},
      {-5, 1, -2, 3},
      {7, 1, 2, 4},
      {3, 1, 4, 1},              // 0.75
      {1, 1, 4, 0},              // 0.25
      {-1, 1, 4, 0},
      {1, 1, 2, 1},              // 0.5
      {-1, 1, 2, -1},
      {0, 5, 7, 0},
      {1, 1, 0, -1},             // zero divisor
      {0, 0, 0, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit product
      {INT_MAX, 2, 1, -1},       // too large
      {INT_MIN, 2, 1, -1},       // too small
      {INT_MIN, 1, 1, INT_MIN},  // still fits
      {INT_MIN, 1, -1, -1},      // -INT_MIN does not fit
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {100, 96, 2540, 4},        // himetric to pixels
      {65536 * 3, 100, 65536, 300},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.want) << t.a << " * " << t.b << " / " << t.c;
  }
}

}  // namespace
