/*
 * Divides magnitudes and puts the sign back last, so one rounding step serves both signs.
 */
#include "platform/os/muldiv.h"

#include <climits>
#include <cstdint>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = int64_t{a} * b;
  const bool negative = (p < 0) != (c < 0);
  // Magnitudes fit in 64 unsigned bits: |p| <= 2^62, |c| <= 2^31.
  const uint64_t mp = p < 0 ? uint64_t(0) - uint64_t(p) : uint64_t(p);
  const uint64_t mc = c < 0 ? uint64_t(0) - uint64_t(int64_t{c}) : uint64_t(c);
  // 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
  const uint64_t q = (mp + mc / 2) / mc;
  if (negative) {
    // The negative side reaches one further, to INT_MIN.
    if (q > uint64_t{INT_MAX} + 1) return -1;
    return static_cast<int>(-static_cast<int64_t>(q));
  }
  if (q > uint64_t{INT_MAX}) return -1;
  return static_cast<int>(q);
}
