// One frame of the options screen (native mode 990) while a volume bar is
// dragged, and one frame of the maker logo (999, restarted whenever it
// ends): the host's step, the layer manager's update and the composition
// of the 800 x 600 screen, nothing presented, with the pages as recording
// layer files over an 800 x 600 background. Target: each frame with the
// whole screen dirty under 2 ms (a tenth of a frame), reported beside the
// unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "tests/testing/match_rig.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

class ScreenScene {
 public:
  explicit ScreenScene(int mode)
      : m_Mode(mode), m_Folder(std::filesystem::temp_directory_path() / ("zvn_screens_bench_" + std::to_string(getpid()))) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    SetBaseFolder(m_Folder.string() + "/");
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
    m_Rig->WriteOptionFiles(m_Folder, true);
    zvn::testing::MatchRig::WritePicture(m_Folder / zvn::testing::kOptionBack, kW, kH);
    std::filesystem::create_directories(m_Folder / "System");
    for (const char* name : {"System/ころぽ工房キャラ.zmb"_sj, "System/ころぽ工房ロゴ.zan"_sj})
      std::ofstream(m_Folder / name, std::ios::binary) << "; logo\r\n";
    m_Rig->layers.CreateWorkPlanes();
    m_Rig->app.SystemMode = mode;
    for (int i = 0; i < 40; ++i) Frame();
  }
  ~ScreenScene() {
    m_Rig.reset();
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    SetBaseFolder("");
    SetErrorLogger(nullptr);
    SetReportStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }

  bool IsRunning() const { return m_Rig->app.SystemMode == m_Mode; }

  void Frame() {
    if (m_Mode == 990) {
      // Back and forth along the BGM bar with the left button held.
      m_Tick = (m_Tick + 1) % 260;
      m_Rig->input.leftHoldFrames.insert(m_Rig->input.frame + 1);
      m_Rig->input.SetMousePos(133 + m_Tick, 134);
    } else if (m_Rig->app.SystemMode == 0) {
      m_Rig->app.SystemMode = m_Mode;
    }
    m_Grid.SetAllDirty();
    m_Rig->Frame();
  }

 private:
  int m_Mode;
  std::filesystem::path m_Folder;
  QuietLogger m_Quiet;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
  int m_Tick = 0;
};

void BM_ScreenFrame(benchmark::State& state) {
  ScreenScene scene(static_cast<int>(state.range(0)));
  if (!scene.IsRunning()) {
    state.SkipWithError("the screen did not open");
    return;
  }
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_ScreenFrame)->ArgName("mode")->Arg(990)->Arg(999)->Unit(benchmark::kMicrosecond);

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
