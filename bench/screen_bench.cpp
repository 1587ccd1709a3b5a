// The screen's present: the whole back buffer (after transitions and pans)
// against the small dirty box of a quiet frame, at 640x480 and 1280x720.
// Headless on SDL's dummy driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <functional>

#include "graphics/screen.h"
#include "platform/os/application.h"

namespace {

const int kDriver = setenv("SDL_VIDEODRIVER", "dummy", 0);

class PresentApp : public CApplication {
 public:
  PresentApp(benchmark::State& state, int width, int height, const RECT* box)
      : m_State(state), m_Width(width), m_Height(height), m_Box(box) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "screen bench";
    o.width = m_Width;
    o.height = m_Height;
    return 0;
  }
  int MainThread() override {
    CDIBDraw screen;
    screen.SetDisplay(false, m_Width, m_Height, 0);
    if (!screen.GetSecondary()) {
      m_State.SkipWithError("no back buffer");
      return 0;
    }
    screen.GetSecondary()->Clear(0xFF336699u, nullptr);
    PumpMessage();
    screen.OnDraw(nullptr, 1);
    std::uint32_t* pixels = screen.GetSecondary()->GetPixels();
    for (auto _ : m_State) {
      ++pixels[static_cast<std::size_t>(m_Height / 2) * m_Width + m_Width / 2];  // something changed
      screen.OnDraw(m_Box, 1);
    }
    return 0;
  }

 private:
  benchmark::State& m_State;
  int m_Width, m_Height;
  const RECT* m_Box;
};

void RunPresent(benchmark::State& state, const RECT* box) {
  benchmark::DoNotOptimize(kDriver);
  PresentApp app(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), box);
  app.Run();
}

void BM_PresentWholeScreen(benchmark::State& state) { RunPresent(state, nullptr); }
BENCHMARK(BM_PresentWholeScreen)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// Two 40-pixel tiles by two: a cursor-sized change.
void BM_PresentDirtyBox(benchmark::State& state) {
  RECT box{280, 200, 360, 280};
  RunPresent(state, &box);
}
BENCHMARK(BM_PresentDirtyBox)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

}  // namespace
