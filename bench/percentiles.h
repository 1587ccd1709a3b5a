// The 50th and 99th percentile of single runs (p50_us, p99_us) beside a
// reference timed in the same rounds (ref_p50_us, ref_p99_us), one call of
// each per round; `prepare` runs untimed before each round.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <typename Run, typename Ref, typename Prepare>
void Percentiles(benchmark::State& state, int rounds, Run run, Ref reference, Prepare prepare) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a, b;
  for (int i = 0; i < rounds; ++i) {
    prepare(i);
    auto t0 = Clock::now();
    run(i);
    auto t1 = Clock::now();
    reference(i);
    auto t2 = Clock::now();
    a.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    b.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  auto at = [](std::vector<double>& v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  };
  state.counters["p50_us"] = at(a, 0.5);
  state.counters["p99_us"] = at(a, 0.99);
  state.counters["ref_p50_us"] = at(b, 0.5);
  state.counters["ref_p99_us"] = at(b, 0.99);
}

template <typename Run, typename Ref>
void Percentiles(benchmark::State& state, int rounds, Run run, Ref reference) {
  Percentiles(state, rounds, run, reference, [](int) {});
}
