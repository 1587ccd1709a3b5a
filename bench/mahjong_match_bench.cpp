// One frame of the mahjong host on the rules screen (native mode 980): the
// host's step with the pointer moving over the info rows, the layer
// manager's update and the composition of the 800 x 600 screen, with the
// button page and the info line as recording layer files. Target: the
// frame with the whole screen dirty under 2 ms (a tenth of a frame),
// reported beside the unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/engine_input.h"
#include "fuzz/quiet_logger.h"
#include "engine/null_services.h"
#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "mahjong/match/game_host.h"
#include "platform/file_path.h"
#include "platform/os/frame_timer.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/variables.h"
#include "sound/se_manager.h"
#include "tests/testing/recording_layer_files.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

class RulesScene {
 public:
  RulesScene() : m_Folder(std::filesystem::temp_directory_path() / ("zvn_match_bench_" + std::to_string(getpid()))) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    std::filesystem::create_directories(m_Folder / "MJ");
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(kW, kH, [](int x, int y) {
      return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40);
    });
    std::ofstream(m_Folder / "MJ/麻雀ルール背景.jpg"_sj, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    std::ofstream(m_Folder / "MJ/麻雀ルール.zbt"_sj) << "; buttons\r\n";
    std::ofstream(m_Folder / "MJ/麻雀ルールINFO.zan"_sj) << "; info\r\n";
    SetBaseFolder(m_Folder.string() + "/");

    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    m_Layers.CreateWorkPlanes();
    m_Vars.DefineWork("#rul", 35);
    m_FrameRate.SetFPS(50);
    ZGameHostServices services;
    services.app = &m_App;
    services.layers = &m_Layers;
    services.bgm = &m_Bgm;
    services.voice = &m_Voice;
    services.se = &m_Se;
    services.input = &m_Input;
    services.frameRate = &m_FrameRate;
    services.vars = &m_Vars;
    m_Host = std::make_unique<ZMJGameHost>(services);
    m_Host->ResetNativeMode();
    m_App.SystemMode = 980;
    for (int i = 0; i < 40; ++i) Frame(false);
  }
  ~RulesScene() {
    m_Host.reset();
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    SetBaseFolder("");
    SetErrorLogger(nullptr);
    SetReportStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }

  bool IsOnRulesScreen() const { return m_App.SystemMode == 980 && m_Host->GetStep() == 981; }

  void Frame(bool allDirty) {
    // Down the left column, one row every other frame.
    m_Tick = (m_Tick + 1) % 44;
    m_Input.SetMousePos(40, 70 + 10 * m_Tick);
    m_Input.Update();
    if (allDirty) m_Grid.SetAllDirty();
    m_Host->NativeModeStep();
    m_Layers.Update();
  }

 private:
  std::filesystem::path m_Folder;
  QuietLogger m_Quiet;
  zvn::testing::RecordingLayerFiles m_Files;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  ZEngineState m_App;
  ZLayerBase m_Layers;
  ZNullChannel m_Bgm{"BGM"};
  ZNullChannel m_Voice{"voice"};
  ZSeManager m_Se;
  ZScriptedInput m_Input;
  ZFrameRateManager m_FrameRate;
  ZVariableManager m_Vars;
  std::unique_ptr<ZMJGameHost> m_Host;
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
