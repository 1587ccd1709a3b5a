// Sample sizes of large randomized tests: the full figure normally, a share
// of it under the sanitizers (ZVN_TEST_SCALE is a percentage).
#pragma once

#include <cstdlib>

namespace zvn::testing {

inline int Samples(int full) {
  const char* s = std::getenv("ZVN_TEST_SCALE");
  int percent = s ? std::atoi(s) : 100;
  if (percent <= 0 || percent > 100) percent = 100;
  int n = static_cast<int>(static_cast<long long>(full) * percent / 100);
  return n > 0 ? n : 1;
}

}  // namespace zvn::testing
