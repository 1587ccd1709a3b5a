// The cost of one empty frame of the shell's loop: the message pump with its
// idle tasks, the input read, and the present of an unchanged 640x480 buffer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "platform/os/application.h"
#include "platform/os/frame_timer.h"
#include "platform/os/input_manager.h"

namespace {

// Headless unless the caller asks for a display driver.
const int kDriver = setenv("SDL_VIDEODRIVER", "dummy", 0);

class NoCursor : public ZCursorVisibility {
 public:
  void ShowMouseCursor() override {}
  void HideMouseCursor() override {}
};

class FrameApp : public CApplication {
 public:
  explicit FrameApp(benchmark::State& state) : m_State(state) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "shell bench";
    o.width = 640;
    o.height = 480;
    return 0;
  }
  int MainThread() override {
    ZFrameRateManager frames;
    frames.Init();
    frames.SetFPS(50);
    NoCursor cursor;
    ZInputManager input(frames, cursor);
    std::vector<std::uint32_t> picture(640 * 480, 0xFF336699u);
    ZPixelView view{picture.data(), 640, 480, 640};
    for (auto _ : m_State) {
      PumpMessage();
      input.Update();
      m_Window.Present(view);
    }
    return 0;
  }

 private:
  benchmark::State& m_State;
};

void BM_EmptyFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(kDriver);
  FrameApp app(state);
  app.Run();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
