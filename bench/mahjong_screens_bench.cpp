// One frame of the options screen (native mode 990) while a volume bar is
// dragged, and one frame of the maker logo (999, restarted whenever it
// ends): the host's step, the layer manager's update and the composition
// of the 800 x 600 screen, nothing presented, with the pages as recording
// layer files over an 800 x 600 background. Target: each frame with the
// whole screen dirty under 2 ms (a tenth of a frame), reported beside the
// unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include <fstream>

#include "match_screen_scene.h"
#include "platform/sj.h"

namespace {

using zvn::bench::kH;
using zvn::bench::kW;

class ScreenScene : public zvn::bench::MatchScreenScene {
 public:
  explicit ScreenScene(int mode) : MatchScreenScene("zvn_screens_bench_"), m_Mode(mode) {
    m_Rig->WriteOptionFiles(m_Folder, true);
    zvn::testing::MatchRig::WritePicture(m_Folder / zvn::testing::kOptionBack, kW, kH);
    std::filesystem::create_directories(m_Folder / "System");
    for (const char* name : {"System/ころぽ工房キャラ.zmb"_sj, "System/ころぽ工房ロゴ.zan"_sj})
      std::ofstream(m_Folder / name, std::ios::binary) << "; logo\r\n";
    m_Rig->layers.CreateWorkPlanes();
    m_Rig->app.SystemMode = mode;
    for (int i = 0; i < 40; ++i) Frame();
  }

  bool IsRunning() const { return m_Rig->app.SystemMode == m_Mode; }

  void Frame() {
    if (m_Mode == 990) {
      // Along the BGM bar with the left button held.
      m_Tick = (m_Tick + 1) % 260;
      m_Rig->input.leftHoldFrames = {m_Rig->input.frame + 1};
      m_Rig->input.SetMousePos(133 + m_Tick, 134);
    } else if (m_Rig->app.SystemMode == 0) {
      m_Rig->app.SystemMode = m_Mode;
    }
    m_Grid.SetAllDirty();
    m_Rig->Frame();
  }

 private:
  int m_Mode;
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

}  // namespace
