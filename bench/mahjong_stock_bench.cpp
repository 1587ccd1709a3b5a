// Supply builds per second: the plain shuffle and the template generator
// for the templates of the wall builder's tests, with the passes each
// generator build took (mean and maximum over the run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/random.h"
#include "tests/testing/stock_templates.h"

namespace {

using zvn::testing::ShapedTemplete;

ZMJStockTemplete Templete(int which) {
  switch (which) {
    case 0:  // useful tiles
      return ShapedTemplete([](ZMJStockTemplete& t) {
        t.m_MentuMin = 2;
        t.m_MentuMax = 4;
        t.m_ToituMax = 3;
        t.m_GatherMin = 3;
        t.m_GatherMax = 6;
        t.m_GatherReach = 3;
      });
    case 1:  // the winning hand, holding the first dora
      return ShapedTemplete([](ZMJStockTemplete& t) {
        t.m_GatherType = 1;
        t.m_DoraMin = 1;
      });
    case 2:  // tenpai from the winning hand
      return ShapedTemplete([](ZMJStockTemplete& t) {
        t.m_GatherType = 1;
        t.m_GatherMin = 13;
        t.m_DoraMin = 1;
      });
    case 3:  // pairs
      return ShapedTemplete([](ZMJStockTemplete& t) {
        t.m_GatherType = 3;
        t.m_GatherMin = 4;
        t.m_GatherMax = 6;
      });
    default:  // one suit
      return ShapedTemplete([](ZMJStockTemplete& t) {
        t.m_GatherType = 7;
        t.m_GatherMin = 6;
        t.m_GatherMax = 9;
      });
  }
}

const char* const kNames[] = {"useful", "winning", "tenpai", "pairs", "one_suit"};

void BM_PlainShuffle(benchmark::State& state) {
  CMersenneTwister mt;
  mt.SetSeed(1);
  ZMJStock stock;
  stock.SetRandom([&] { return mt.Get(); });
  MJRule().m_Slot[16] = 2;
  for (auto _ : state) {
    stock.ShuffleStock();
    benchmark::DoNotOptimize(stock.m_Row[0].m_Yama.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainShuffle);

// Both rows use the template of the argument; the passes are counted here
// rather than through CreateStock so that the figures show them.
void BM_Generator(benchmark::State& state) {
  CMersenneTwister mt;
  mt.SetSeed(2);
  ZMJStock stock;
  stock.SetRandom([&] { return mt.Get(); });
  stock.m_PcTemplete = stock.m_ComTemplete = Templete(static_cast<int>(state.range(0)));
  MJRule().m_Slot[16] = 2;
  state.SetLabel(kNames[state.range(0)]);
  long long passes = 0;
  int maxPasses = 0;
  for (auto _ : state) {
    int n = 1;
    while (stock.CreateStockFromTemplete() && n < ZMJStock::kMaxPasses) ++n;
    passes += n;
    maxPasses = std::max(maxPasses, n);
    benchmark::DoNotOptimize(stock.m_Row[0].m_Yama.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes_mean"] = benchmark::Counter(static_cast<double>(passes) / state.iterations());
  state.counters["passes_max"] = maxPasses;
}
BENCHMARK(BM_Generator)->DenseRange(0, 4);

}  // namespace
