// One frame of the transition state at 800 x 600 for every mode 1 to 72,
// 100 to 115 and a rule mode, at phases 64, 128 and 192: the copy of the
// old picture and the routine (modes 1 to 72), or the layer manager's own
// frame (the slides, tile flips and the rule image), without presenting.
// Each reports best_ms on the best backend, scalar_ms on the scalar one
// and memcpy_ms, a copy of the screen's bytes, all timed in alternating
// rounds of the same run; x_memcpy is best_ms over memcpy_ms. The budget
// is a tenth of a 20 ms frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/best_rounds.h"
#include "graphics/bitmap_writer.h"
#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "graphics/transitions/screen_trans.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"
#include "platform/file_writer.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kRuleMode = 200;

void FillRandom(CDIBPlane& p, uint32_t seed) {
  p.CreateUncleared(kW, kH);
  std::mt19937 rng(seed);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) p.Impl().GetRow(y)[x] = static_cast<uint32_t>(rng()) | 0xFF000000u;
  }
}

// Times frame on the best and the scalar backend beside a memcpy of the screen.
template <typename Frame>
void Report(benchmark::State& state, CDIBPlane& target, const CDIBPlane& old, Frame frame) {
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
    frame();
    benchmark::ClobberMemory();
  };
  auto memcopy = [&] {
    std::memcpy(target.GetPixels(), old.GetPixels(), size_t{kW} * kH * 4);
    benchmark::ClobberMemory();
  };
  const std::vector<double> t = BestNs(2, onBest, onScalar, memcopy);
  zvn::ResetBlitBackend();
  state.counters["best_ms"] = t[0] / 1e6;
  state.counters["scalar_ms"] = t[1] / 1e6;
  state.counters["memcpy_ms"] = t[2] / 1e6;
  state.counters["x_memcpy"] = t[0] / t[2];
}

void BM_Routine(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), phase = static_cast<int>(state.range(1));
  CDIBPlane target, before, after;
  target.Create(kW, kH);
  FillRandom(before, 1);
  FillRandom(after, 2);
  const TransitionProc proc = zvn::GetTransitionProc(mode);
  Report(state, target, before, [&] {
    target.BltFast(&before, 0, 0, nullptr, nullptr, nullptr);
    proc(&target, &after, 0, 0, phase, 0, 255, nullptr);
  });
}

// The layer manager in its transition state at the phase: one frame of
// it with a step of the phase, then the same frame drawn again and again.
class LayerScreen {
 public:
  explicit LayerScreen(int mode, int phase) {
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_trans_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.string() + "/");
    const std::vector<uint8_t> rule = zvn::EncodeBitmap24(kW, kH, [](int x, int y) {
      return static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) * 0x010101u;
    });
    zvn::WriteFileReplacing((m_Dir / "rule.bmp").string(), rule.data(), rule.size());
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Base.CreateWorkPlanes();
    m_Base.SetUnivTransRule(kRuleMode, "rule.bmp", 0);
    m_Base.GetLayer(0)->LoadReadyFile("<:204080:>");
    m_Base.StartScreenTrans();
    m_Base.Update();
    m_Base.Update();
    m_Base.GetLayer(0)->LoadReadyFile("<:C08040:>");
    m_Base.SetScreenTrans(mode, phase);
    m_Base.StartScreenTrans();
    m_Base.Update();
    FillRandom(m_Old, 3);
  }
  ~LayerScreen() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    zvn::SetScreenSize(640, 480);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
  }
  ZLayerBase& Base() { return m_Base; }
  CDIBPlane& Target() { return m_Target; }
  const CDIBPlane& Old() const { return m_Old; }

 private:
  std::filesystem::path m_Dir;
  std::string m_OldBase;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  CDIBPlane m_Old;
  ZLayerBase m_Base;
};

void BM_LayerTransition(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0)), phase = static_cast<int>(state.range(1));
  LayerScreen screen(mode, phase);
  if (screen.Base().GetState() != ZLayerBase::kStateTransition || screen.Base().GetProgress() != phase) {
    state.SkipWithError("the transition did not start at the phase");
    return;
  }
  Report(state, screen.Target(), screen.Old(), [&] {
    if (mode == kRuleMode) {
      screen.Base().DrawRuleFrame();
    } else {
      screen.Base().StepSlideTransition(mode - 100);
    }
  });
}

void RoutineModes(benchmark::internal::Benchmark* b) {
  for (int mode = 1; mode <= 72; ++mode) {
    for (int phase : {64, 128, 192}) b->Args({mode, phase});
  }
}

void LayerModes(benchmark::internal::Benchmark* b) {
  for (int mode = 100; mode <= 115; ++mode) {
    for (int phase : {64, 128, 192}) b->Args({mode, phase});
  }
  for (int phase : {64, 128, 192}) b->Args({kRuleMode, phase});
}

BENCHMARK(BM_Routine)->Apply(RoutineModes)->ArgNames({"mode", "phase"})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerTransition)
    ->Apply(LayerModes)
    ->ArgNames({"mode", "phase"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
