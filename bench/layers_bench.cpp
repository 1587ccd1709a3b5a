// The layer manager's idle frame without the present (layer updates, the
// composition and the dirty-grid reset) on a game-sized scene: a
// full-screen opaque background and 19 layers of ten 64 x 64 alpha sprites.
// Targets: four sprites moving each frame at most 1 ms; the scene idle at
// most 20 us; 1,000 empty layer entries add at most 5 us to the idle
// frame; the whole screen dirty is for the record.
#include <benchmark/benchmark.h>

#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/reporter.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kSpriteLayers = 19;
constexpr int kSpritesPerLayer = 10;

enum class Motion { kFour, kNone, kAllDirty };

class Scene {
 public:
  explicit Scene(bool thousandEntries) {
    SetReportStderr(false);
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Base.CreateWorkPlanes();
    Load(0, "<:336699:>");
    for (int l = 1; l <= kSpriteLayers; ++l) {
      ZLayer& layer = Load(l, "<64*64:FF8040:160");
      ZCellControl& cells = *layer.GetPageCells();
      cells.DrawAdd(kSpritesPerLayer - 1, 0);
      for (int h = 0; h < kSpritesPerLayer; ++h) {
        cells.DrawSetCell(h, 0);
        cells.DrawSetPos(h, (l * 29 + h * 53) % (kW - 64), (l * 17 + h * 41) % (kH - 64));
      }
    }
    if (thousandEntries) {
      // Empty layers up to a tiny one at the top, so the cleanup keeps them.
      for (int l = kSpriteLayers + 1; l < ZLayerBase::kLayerCount - 1; ++l) m_Base.GetLayer(l);
      ZLayer& top = Load(ZLayerBase::kLayerCount - 1, "<1*1:000000:0");
      top.SetPos(-10, -10);
    }
    m_Base.StartScreenTrans();
    for (int i = 0; i < 3; ++i) m_Base.Update();
  }
  ~Scene() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    SetReportStderr(true);
  }

  void Frame(Motion motion) {
    if (motion == Motion::kFour) {
      ++m_Tick;
      for (int i = 0; i < 4; ++i) {
        ZCellControl& cells = *Layer(1 + i * 5).GetPageCells();
        cells.DrawSetPos(i, (m_Tick * 3 + i * 150) % (kW - 64), (m_Tick * 2 + i * 100) % (kH - 64));
      }
    } else if (motion == Motion::kAllDirty) {
      m_Grid.SetAllDirty();
    }
    m_Base.Update();
  }

 private:
  ZLayer& Layer(int i) { return *static_cast<ZLayer*>(m_Base.GetLayer(i)); }
  ZLayer& Load(int i, const char* name) {
    ZLayer& layer = Layer(i);
    layer.LoadReadyFile(name);
    layer.CommitReadyFile();
    return layer;
  }

  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  ZLayerBase m_Base;
  int m_Tick = 0;
};

void BM_LayerFrame(benchmark::State& state) {
  const auto motion = static_cast<Motion>(state.range(0));
  Scene scene(state.range(1) != 0);
  for (auto _ : state) scene.Frame(motion);
}

BENCHMARK(BM_LayerFrame)
    ->ArgNames({"motion", "entries1000"})
    ->Args({static_cast<int>(Motion::kFour), 0})
    ->Args({static_cast<int>(Motion::kNone), 0})
    ->Args({static_cast<int>(Motion::kNone), 1})
    ->Args({static_cast<int>(Motion::kFour), 1})
    ->Args({static_cast<int>(Motion::kAllDirty), 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
