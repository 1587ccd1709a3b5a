// The text window in a layer of the real layer manager, 50th and 99th
// percentile of single frames (p50_us, p99_us) beside a reference timed in
// the same rounds, one unscaled blit of the whole 800 x 600 screen:
// - a page of 20 lines of 33 letters at 24 px (a 23-pixel pitch: the line
//   breaker takes no 33rd letter of 24 pixels into 800) typed in one frame
//   with the skip key held, from a warm glyph cache: layout, cells and handles, the
//   frame's update and render (target: < 1 ms);
// - the same page waiting for its click (target: < 20 us a frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/percentiles.h"
#include "bench/screen_blit.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/layer.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "tests/testing/fake_frame_input.h"
#include "text/back_log.h"
#include "text/text_draw.h"
#include "text/text_services.h"
#include "text/windows/text_windows.h"
#include "text/windows/ztx_file.h"
#include "text/zft_file.h"

namespace {

constexpr int kW = 800, kH = 600;

std::string Page() {
  const std::string letters = "吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗い"_sj;
  std::string page;
  for (int line = 0; line < 20; ++line) {
    if (line) page += '|';
    for (int i = 0; i < 33; ++i) page += letters.substr(static_cast<size_t>((line + i) % 36) * 2, 2);
  }
  return page + "#";
}

class Window {
 public:
  Window() : m_Fonts("ＭＳ ゴシック"_sj), m_Renderer(&m_Fonts) {
    SetReportStderr(false);
    ZTextDrawInfo::SetRenderer(&m_Renderer);
    zvn::SetTextBackLog(&m_BackLog);
    zvn::SetFrameInput(&m_Input);
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.Create(kW, kH);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    RegisterTextLayerFiles();
    m_Dir = std::filesystem::temp_directory_path() / "zvn_text_window_bench";
    std::filesystem::create_directories(m_Dir);
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.string() + "/");
    std::ofstream(m_Dir / "win.ztx", std::ios::binary)
        << "$CGF=\"<800*600:203040:255\"\r\n#ALL=0,0\r\n#TFC=0,1\r\n#TXA=0,0,800,600\r\n"
        << "$TDF=\"<FONT=0><SIZE=24><FEED=0><TRACK=-1>\"\r\n#TBP=0,0,0,0\r\n";
    m_Base.CreateWorkPlanes();
    Layer().LoadReadyFile("win.ztx");
    m_Base.StartScreenTrans();
    for (int i = 0; i < 3; ++i) m_Base.Update();
  }
  ~Window() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    zvn::SetFrameInput(nullptr);
    zvn::SetTextBackLog(nullptr);
    ZTextDrawInfo::SetRenderer(nullptr);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
    SetReportStderr(true);
  }
  ZZtxFile& File() { return *dynamic_cast<ZZtxFile*>(Layer().GetPageFile()); }
  // The page given and its input started.
  void Show() {
    File().PutText(m_Page.c_str(), 0);
    File().StartInput();
  }
  // One frame of the layer manager, with the skip key or a click.
  void Frame(bool skip, bool click) {
    m_Input.skip = skip;
    m_Input.left = click;
    m_Base.Update();
    m_Input.NextFrame();
  }
  // The shown page clicked away until the window stops waiting.
  void Pass() {
    for (int i = 0; i < 10 && File().IsWaiting(); ++i) Frame(false, i % 2 == 0);
  }
  CDIBPlane& Target() { return m_Target; }
  // Handles beyond the window's two: the letters on screen.
  int Letters() { return Layer().GetPageCells()->GetDrawCount() - 2; }

 private:
  ZLayer& Layer() { return *static_cast<ZLayer*>(m_Base.GetLayer(0)); }

  ZZftFile m_Fonts;
  ZTextDraw m_Renderer;
  ZBackLog m_BackLog;
  zvn::testing::FakeFrameInput m_Input;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  ZLayerBase m_Base;
  std::filesystem::path m_Dir;
  std::string m_OldBase;
  std::string m_Page = ::Page();
};

void BM_PageTypedInOneFrame(benchmark::State& state) {
  Window w;
  ScreenBlit blit(w.Target(), kW, kH);
  auto prepare = [&](int) {
    w.Pass();
    w.Show();
  };
  auto typed = [&](int) { w.Frame(true, false); };
  // Warm: every glyph of the page is in the cache.
  prepare(0);
  typed(0);
  if (w.File().Page().m_State != ZTextPage::kPageEndWait || w.Letters() != 660)
    state.SkipWithError("the page was not typed in one frame");
  for (auto _ : state) {
    state.PauseTiming();
    prepare(0);
    state.ResumeTiming();
    typed(0);
  }
  Percentiles(state, 300, typed, std::ref(blit), prepare);
  state.counters["letters"] = w.Letters();
}
BENCHMARK(BM_PageTypedInOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_PageWaitingForItsClick(benchmark::State& state) {
  Window w;
  ScreenBlit blit(w.Target(), kW, kH);
  w.Show();
  w.Frame(true, false);
  for (int i = 0; i < 5; ++i) w.Frame(false, false);
  auto idle = [&](int) { w.Frame(false, false); };
  for (auto _ : state) idle(0);
  Percentiles(state, 5000, idle, std::ref(blit));
  if (w.File().Page().m_State != ZTextPage::kPageEndWait) state.SkipWithError("the page stopped waiting");
}
BENCHMARK(BM_PageWaitingForItsClick)->Unit(benchmark::kMicrosecond);

}  // namespace
