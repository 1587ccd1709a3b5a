// A game folder booted as the program boots it, without a window, on a
// virtual clock and the recording services.
#pragma once

#include <memory>
#include <set>

#include "engine/game_app.h"
#include "engine/program_main.h"
#include "engine_test_support.h"
#include "platform/os/clock.h"
#include "recording_services.h"

namespace zvn::testing {

class BootedGameTest : public GameFolderTest {
 protected:
  BootedGameTest() { SetClock(&clock); }
  ~BootedGameTest() override {
    app.reset();
    SetClock(nullptr);
  }

  void Boot() {
    factory = std::make_unique<RecFactory>();
    factory->escapeFrames = escapeFrames;
    factory->leftFrames = leftFrames;
    app = std::make_unique<ZGameApp>(*factory, probe, launcher);
    app->LoadConfiguration(ProgramPath());
    app->FrameRate().SetFPS(50);
    app->Start(nullptr);
    app->CreateGameHost();
  }
  void Quit() {
    app->DestroyGameHost();
    app->Shutdown();
  }
  int Run(int frames) {
    return RunFrameLoop(
        *app, [] { return true; }, [] {}, frames);
  }

  ZVirtualClock clock;
  std::set<int> escapeFrames, leftFrames;
  std::unique_ptr<RecFactory> factory;
  std::unique_ptr<ZGameApp> app;
};

}  // namespace zvn::testing
