// One busy match frame on the demo game's files: a call burst, the riichi
// cut-in at the height of its trail, the banner sliding in, the panel
// counting a point change with its rising change numbers, the seat markers
// moving and 20 keyed rows of the debug monitor rewritten; then the layer
// manager's update and the composition of the 800 x 600 screen, without
// the present. Target: under 2 ms (the match's frame budget), beside the
// unscaled 800 x 600 blit. And the allocations of a whole panel count
// (target: none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/counting_allocator.h"
#include "layers/files/zan_file.h"
#include "layers/layer_file.h"
#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/effect_naki.h"
#include "mahjong/match/view/info_draw.h"
#include "mahjong/match/view/simple_message.h"
#include "mahjong/rules/mj_records.h"
#include "match_screen_scene.h"
#include "platform/sj.h"

namespace {

using zvn::bench::AllocationCount;
using zvn::bench::FillSmallBlockPool;

// The cut-in's trail is longest from 500 ms (sprites live 500 ms) to the
// end of its entry at 1000 ms.
constexpr int kTrailFullFrames = 25;
constexpr int kTrailEndFrames = 50;

class EffectsScene : public zvn::bench::MatchScreenScene {
 public:
  EffectsScene() : MatchScreenScene("zvn_effects_bench_") {
    SetBaseFolder(ZVN_DEMO_DIR "/mahjong/");
    m_OldZan = RegisterLayerFileClass(1, [] { return std::make_unique<ZZanFile>(); });
    m_Rig->frameRate.SetPeriod(20);
    m_Rig->layers.CreateWorkPlanes();
    // Layer, file and handles as the match loads them.
    const struct {
      int layer;
      std::string name;
      int handles;
    } files[] = {{1, "MJ/麻雀情報.zan"_sj, 57},
                 {14, "MJ/麻雀簡易メッセージ.zan"_sj, 1},
                 {15, "MJ/麻雀効果鳴き.zan"_sj, 100},
                 {16, "MJ/麻雀リーチミサヤ.zan"_sj, 310}};
    for (const auto& f : files) {
      m_Rig->layers.GetLayer(f.layer)->LoadReadyFile(f.name);
      m_Rig->layers.GetLayer(f.layer)->DrawReserve(f.handles);
    }
    MJDebugMonitor() = ZDebugMonitor();
    MJDebugMonitor().Attach(17, "MJ/デバグ汎用.zan"_sj);
    m_Rig->layers.StartScreenTrans();
    for (int i = 0; i < 20; ++i) m_Rig->Frame();
    for (int row = 0; row < 2; ++row) {
      MJPlayer(row) = ZMJPlayerInfo();
      MJPlayer(row).m_Status.m_Tensu = 25000;
      MJPlayer(row).m_Status.m_Kaze = row;
    }
    MJInfoDraw().Init();
    MJInfoDraw().SetMode(-1);
    MJInfoDraw().KyokuDraw();
    MJInfoDraw().TensuReset();
    MJInfoDraw().SeatCheck();
    MJSimpleMessage().SetLayer(14);
    for (int k = 0; k < 20; ++k) std::snprintf(m_Keys[k], sizeof m_Keys[k], "row%02d", k);
  }
  ~EffectsScene() {
    MJDebugMonitor() = ZDebugMonitor();
    MJSimpleMessage() = ZMJSimpleMessage();
    MJEffectNaki() = ZMJEffectNaki();
    MJInfoDraw().Init();
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    RegisterLayerFileClass(1, std::move(m_OldZan));
  }

  bool UsesDemoFiles() const {
    return m_Rig->files.files.empty() && std::filesystem::exists(ZVN_DEMO_DIR "/mahjong/MJ/debug_single.bmp");
  }

  // Keeps every animation running: each starts again when it ends, the
  // cut-in at the height of its trail (brought there outside the timing).
  bool CutInNeedsRestart() const { return m_CutInFrames >= kTrailEndFrames; }
  void RestartCutIn() {
    m_CutIn.Start(0);
    for (m_CutInFrames = 0; m_CutInFrames < kTrailFullFrames; ++m_CutInFrames) m_CutIn.ExecuteLoop();
  }

  void Frame(bool allDirty) {
    if (MJEffectNaki().NakiDrawExecuteLoop() < 0) MJEffectNaki().NakiDrawStart(m_Frame % 2, 2 + m_Frame % 3, -1);
    m_CutIn.ExecuteLoop();
    ++m_CutInFrames;
    MJSimpleMessage().ExecuteLoop();
    if (MJSimpleMessage().GetState() < 0) MJSimpleMessage().Show(1, 463);
    if (MJInfoDraw().TensuExecuteLoop() < 0) {
      const int sign = m_Frame % 2 ? 1 : -1;
      MJInfoDraw().TensuPointAdd(12000 * sign, -12000 * sign, 0);
    }
    if (MJInfoDraw().SeatExecuteLoop() < 0) {
      for (int row = 0; row < 2; ++row) MJPlayer(row).m_Status.m_Kaze ^= 1;
      MJInfoDraw().SeatCheck();
    }
    for (int k = 0; k < 20; ++k) MJDebugMonitor().Printf(m_Keys[k], "frame %d value %d", m_Frame, k * m_Frame);
    ++m_Frame;
    if (allDirty) m_Grid.SetAllDirty();
    m_Rig->layers.Update();
  }

  // A whole count of a 12000-point change, without the layer manager.
  long long CountAllocations() {
    const long long before = AllocationCount();
    MJInfoDraw().TensuPointAdd(-12000, 12000, 0);
    while (MJInfoDraw().TensuExecuteLoop() >= 0) {
    }
    return AllocationCount() - before;
  }

 private:
  ZLayerFileCreator m_OldZan;
  ZMJEffectCutIn m_CutIn;
  int m_CutInFrames = kTrailEndFrames;
  int m_Frame = 0;
  char m_Keys[20][8] = {};
};

void BM_EffectsFrame(benchmark::State& state) {
  EffectsScene scene;
  if (!scene.UsesDemoFiles()) {
    state.SkipWithError("the demo game's files did not load");
    return;
  }
  const bool allDirty = state.range(0) != 0;
  for (int i = 0; i < 30; ++i) scene.Frame(allDirty);
  for (auto _ : state) {
    if (scene.CutInNeedsRestart()) {
      state.PauseTiming();
      scene.RestartCutIn();
      state.ResumeTiming();
    }
    scene.Frame(allDirty);
  }
}
BENCHMARK(BM_EffectsFrame)->ArgName("allDirty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PanelCountAllocations(benchmark::State& state) {
  EffectsScene scene;
  if (!scene.UsesDemoFiles()) {
    state.SkipWithError("the demo game's files did not load");
    return;
  }
  FillSmallBlockPool();
  // The first count sets the handles' animations up.
  scene.CountAllocations();
  long long allocations = 0;
  for (auto _ : state) allocations += scene.CountAllocations();
  state.counters["allocs/count"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PanelCountAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
