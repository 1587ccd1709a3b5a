// The cost of the menu strip: one present of a 640x480 picture with the
// default menu's bar and its ImGui frame, beside the same present without
// it (the reference), on the dummy video driver. The difference should stay
// under 1 ms of CPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "engine/menu.h"
#include "engine/menu_bar.h"
#include "graphics/screen.h"
#include "platform/os/application.h"
#include "platform/os/imgui_layer.h"

namespace {

// Headless unless the caller asks for a display driver.
const int kDriver = setenv("SDL_VIDEODRIVER", "dummy", 0);

class PresentApp : public CApplication {
 public:
  PresentApp(benchmark::State& state, bool withMenu) : m_State(state), m_WithMenu(withMenu) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "menu bench";
    o.width = 640;
    o.height = 480;
    if (m_WithMenu) m_Window.SetMenu(true, GetMenuStripHeight());
    return 0;
  }
  int MainThread() override {
    CDIBDraw screen;
    screen.SetDisplay(false, 640, 480, 0);
    ZMenu menu;
    menu.Build();
    std::unique_ptr<ZMenuBarOverlay> bar;
    if (m_WithMenu) bar = std::make_unique<ZMenuBarOverlay>(menu, m_Window, screen);
    std::vector<std::uint32_t> picture(640 * 480, 0xFF336699u);
    ZPixelView view{picture.data(), 640, 480, 640};
    m_Window.Present(view);  // the renderer and ImGui's font atlas exist from here
    for (auto _ : m_State) m_Window.Present(view);
    return 0;
  }

 private:
  benchmark::State& m_State;
  bool m_WithMenu;
};

void BM_PresentWithoutStrip(benchmark::State& state) {
  benchmark::DoNotOptimize(kDriver);
  PresentApp app(state, false);
  app.Run();
}
BENCHMARK(BM_PresentWithoutStrip)->Unit(benchmark::kMicrosecond);

void BM_PresentWithStrip(benchmark::State& state) {
  PresentApp app(state, true);
  app.Run();
}
BENCHMARK(BM_PresentWithStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
