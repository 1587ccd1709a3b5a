// The best time of callables timed in alternating rounds, shared by the
// benchmarks that report a figure beside a reference of the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Best time of each callable over rounds that alternate between them, so
// that all see the same load on a busy machine; each round starts warm.
template <typename... F>
std::vector<double> BestNs(int reps, F&&... f) {
  std::vector<double> best(sizeof...(F), 1e300);
  for (int run = 0; run < 15; ++run) {
    size_t k = 0;
    auto time = [&](auto& g) {
      g();  // warm: the previous callable's buffers may have displaced ours
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < reps; ++i) g();
      const auto t1 = std::chrono::steady_clock::now();
      best[k] = std::min(best[k], std::chrono::duration<double, std::nano>(t1 - t0).count() / reps);
      ++k;
    };
    (time(f), ...);
  }
  return best;
}
