// Layer filters and the view pan at 800 x 600. BM_FilterApply: one Apply
// of each kind (1 zoom to 7 flash) while fading (rate 512, a running
// phase), on the best and on the scalar backend. BM_PanFrame: one frame of
// the pan state of the layer manager over a 1600 x 1200 picture. Both
// report best_ms beside memcpy_ms (a copy of the screen's bytes) and
// blit_ms (the unscaled plain blit of the screen), timed in alternating
// rounds of the same run; the budget is a tenth of a 20 ms frame.
// BM_FilteredComposition: Render of 20 screen-sized layers through three
// filters, beside the same Render without filters (plain_ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/best_rounds.h"
#include "graphics/bitmap_writer.h"
#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "layers/trans_rules.h"
#include "platform/file_path.h"
#include "platform/file_writer.h"

namespace {

constexpr int kW = 800, kH = 600;

void FillRandom(CDIBPlane& p, uint32_t seed) {
  p.CreateUncleared(kW, kH);
  std::mt19937 rng(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p.Impl().GetRow(y)[x] = static_cast<uint32_t>(rng()) | 0xFF000000u;
}

// The screen, the dirty grid and a scratch game folder.
class Screen {
 public:
  Screen() {
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_filters_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.string() + "/");
    zvn::SetScreenSize(kW, kH);
    zvn::SetFrameTime(20);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    FillRandom(m_Picture, 7);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
  }
  ~Screen() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    zvn::SetScreenSize(640, 480);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
  }

  // Times frame beside a memcpy and a plain blit of the screen.
  template <typename Frame>
  void Report(benchmark::State& state, Frame frame, bool scalarToo) {
    for (auto _ : state) {
      frame();
      benchmark::ClobberMemory();
    }
    const zvn::BlitBackend best = zvn::ActiveBlitBackend();
    auto onBest = [&] {
      zvn::ForceBlitBackend(best);
      frame();
      benchmark::ClobberMemory();
    };
    auto onScalar = [&] {
      zvn::ForceBlitBackend(zvn::BlitBackend::Scalar);
      if (scalarToo) frame();
      benchmark::ClobberMemory();
    };
    auto memcopy = [&] {
      std::memcpy(m_Target.GetPixels(), m_Picture.GetPixels(), size_t{kW} * kH * 4);
      benchmark::ClobberMemory();
    };
    auto blit = [&] {
      zvn::ForceBlitBackend(best);
      m_Target.BltFast(&m_Picture, 0, 0, nullptr, nullptr, nullptr);
      benchmark::ClobberMemory();
    };
    const std::vector<double> t = BestNs(2, onBest, onScalar, memcopy, blit);
    zvn::ResetBlitBackend();
    state.counters["best_ms"] = t[0] / 1e6;
    if (scalarToo) state.counters["scalar_ms"] = t[1] / 1e6;
    state.counters["memcpy_ms"] = t[2] / 1e6;
    state.counters["blit_ms"] = t[3] / 1e6;
  }

  std::filesystem::path m_Dir;
  std::string m_OldBase;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  CDIBPlane m_Picture;
};

std::vector<int> Options(int kind) {
  switch (kind) {
    case 1: return {100, 80, 700, 520};
    case 2: return {64, 24, 0, 0, 0};
    case 3: return {12, 12, 0, 0, 0};
    case 4: return {16, 10, 0, 0, 0};
    case 5: return {10, 10, 0, 0, 0};
    case 6: return {200, 0, 0, 0};
    default: return {50, 100, 255, 255, 255};
  }
}

void BM_FilterApply(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Screen screen;
  ZTransRules rules;
  auto rule = std::make_unique<CDIBPlane>();
  FillRandom(*rule, 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rule->Impl().GetRow(y)[x] &= 0xFF;
  rules.images[0] = std::move(rule);
  rules.vague[0] = 32;
  const std::vector<int> opt = Options(kind);
  ZFilterInfo f;
  f.SetRuleTable(&rules);
  f.Set(kind, 0, 0, 0, &opt);
  f.m_ApplyRate = 512;
  f.m_PhaseRate = 300;
  screen.Report(state, [&] { f.Apply(screen.m_Target, screen.m_Picture); }, true);
}

void BM_PanFrame(benchmark::State& state) {
  Screen screen;
  const std::vector<uint8_t> bmp = zvn::EncodeBitmap24(
      1600, 1200, [](int x, int y) { return static_cast<uint32_t>(x * 7 ^ y * 13) & 0xFFFFFF; });
  zvn::WriteFileReplacing((screen.m_Dir / "pan.bmp").string(), bmp.data(), bmp.size());
  ZLayerBase layers;
  layers.CreateWorkPlanes();
  layers.SetPanImage("pan.bmp");
  // A zooming pan, so the blit scales: 1000 x 750 down to the screen.
  layers.AddPanSegment(1, 1000000000, {0, 0, 1000, 750}, {600, 450, 1600, 1200}, 0);
  layers.StartScreenTrans();
  if (layers.GetState() != ZLayerBase::kStatePan) state.SkipWithError("the pan did not start");
  screen.Report(state, [&] { layers.Update(); }, false);
}

void BM_FilteredComposition(benchmark::State& state) {
  Screen screen;
  ZLayerBase layers;
  layers.CreateWorkPlanes();
  for (int i = 0; i < 20; ++i) {
    char spec[32];
    std::snprintf(spec, sizeof spec, "<%d*%d:%06X", kW - 10 * i, kH - 10 * i, 0x102030 * (i + 1) & 0xFFFFFF);
    layers.GetLayer(i)->LoadReadyFile(spec);
  }
  layers.StartScreenTrans();
  layers.Update();
  auto plain = [&] {
    screen.m_Grid.SetAllDirty();
    layers.Render();
    benchmark::ClobberMemory();
  };
  const std::vector<double> reference = BestNs(2, plain);
  layers.AddFilter(5, 2, 0, 0, 500, Options(2));
  layers.AddFilter(12, 3, 0, 0, 0, Options(3));
  layers.AddFilter(19, 1, 0, 0, 0, Options(1));
  layers.StartFilters();
  for (auto _ : state) {
    layers.Render();
    benchmark::ClobberMemory();
  }
  const std::vector<double> t = BestNs(2, [&] {
    layers.Render();
    benchmark::ClobberMemory();
  });
  state.counters["filtered_ms"] = t[0] / 1e6;
  state.counters["plain_ms"] = reference[0] / 1e6;
}

}  // namespace

BENCHMARK(BM_FilterApply)->DenseRange(1, 7)->ArgName("kind")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredComposition)->Iterations(3)->Unit(benchmark::kMillisecond);
