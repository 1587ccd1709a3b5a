// One frame of the mahjong host on the rules screen (native mode 980): the
// host's step with the pointer moving over the info rows, the layer
// manager's update and the composition of the 800 x 600 screen, with the
// button page and the info line as recording layer files. Target: the
// frame with the whole screen dirty under 2 ms (a tenth of a frame),
// reported beside the unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "tests/testing/match_rig.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

class RulesScene {
 public:
  RulesScene() : m_Folder(std::filesystem::temp_directory_path() / ("zvn_match_bench_" + std::to_string(getpid()))) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    SetBaseFolder(m_Folder.string() + "/");
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
    m_Rig->WriteRuleFiles(m_Folder, kW, kH, true);
    m_Rig->layers.CreateWorkPlanes();
    m_Rig->app.SystemMode = 980;
    for (int i = 0; i < 40; ++i) Frame(false);
  }
  ~RulesScene() {
    m_Rig.reset();
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    SetBaseFolder("");
    SetErrorLogger(nullptr);
    SetReportStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }

  bool IsOnRulesScreen() const { return m_Rig->app.SystemMode == 980 && m_Rig->host->GetStep() == 981; }

  void Frame(bool allDirty) {
    // Down the left column, one row every other frame.
    m_Tick = (m_Tick + 1) % 44;
    m_Rig->input.SetMousePos(40, 70 + 10 * m_Tick);
    if (allDirty) m_Grid.SetAllDirty();
    m_Rig->Frame();
  }

 private:
  std::filesystem::path m_Folder;
  QuietLogger m_Quiet;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
  int m_Tick = 0;
};

void BM_RulesScreenFrame(benchmark::State& state) {
  RulesScene scene;
  if (!scene.IsOnRulesScreen()) {
    state.SkipWithError("the rules screen did not open");
    return;
  }
  const bool allDirty = state.range(0) != 0;
  for (auto _ : state) scene.Frame(allDirty);
}
BENCHMARK(BM_RulesScreenFrame)->ArgName("allDirty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reference: one opaque copy of a whole 800 x 600 screen.
void BM_UnscaledBlit800x600(benchmark::State& state) {
  CDIBPlane source, target;
  source.Create(kW, kH);
  target.Create(kW, kH);
  for (auto _ : state) {
    target.BltFast(&source, 0, 0, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(target.GetPixels());
  }
}
BENCHMARK(BM_UnscaledBlit800x600)->Unit(benchmark::kMicrosecond);

}  // namespace
