// The rig of the text window and dialog tests: a cell-control screen, the
// fixed-width measurer, a fresh back log, the frame's input, the engine
// state and a text host that records what the window asks of the engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "script/engine_state.h"
#include "script/services_sound.h"
#include "testing/fake_frame_input.h"
#include "text/back_log.h"
#include "text/text_services.h"
#include "text/windows/text_windows.h"

namespace window_testing {

class RecordingVoice : public ZVoiceChannelInterface {
 public:
  void Update() override {}
  bool Load(const std::string& name) override {
    calls.push_back("load " + name);
    return true;
  }
  bool Play(bool) override {
    calls.push_back("play");
    return true;
  }
  void Stop() override {
    calls.push_back("stop");
    playing = false;
  }
  void FadeOut(int) override {}
  bool IsPlay() override { return playing; }
  void SetWait(int) override {}
  void WaitEnd(int) override {}
  bool IsWaiting() override { return false; }
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return true; }
  void SetFadeSpeed(int) override {}
  int GetFadeSpeed() const override { return 0; }

  std::vector<std::string> calls;
  bool playing = false;
};

class RecordingEffects : public ZSeManagerInterface {
 public:
  void Update() override {}
  void SetFile(const std::string& name) override { calls.push_back("file " + name); }
  void Play(int index) override { calls.push_back("play " + std::to_string(index)); }
  void PlayLoop(int) override {}
  void Stop(int) override {}
  void FadeOut(int, int) override {}
  void StopAll() override {}
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return true; }

  std::vector<std::string> calls;
};

// The engine's flags as plain fields; the system functions toggle them
// the way the engine does.
class FakeTextHost : public ZTextHost {
 public:
  int GetFramePeriod() override { return period; }
  int GetLetterInterval() override { return interval; }
  int GetAutoWaitPerLetter() override { return autoWait; }
  bool IsSkipRead() override { return skipRead; }
  bool IsAutoMode() override { return autoMode; }
  bool IsFastForward() override { return fastForward; }
  void SetSkipStop(bool on) override { skipStop = on; }
  bool IsBackLogEnabled() override { return backLog; }
  bool IsRewindRequested() override { return rewind; }
  bool IsNextMessageRequested() override { return next; }
  bool IsFullScreen() override { return fullScreen; }
  void RequestFullScreen(bool on) override { fullScreenRequests.push_back(on); }
  void RunSystemFunction(int number) override {
    functions.push_back(number);
    if (number == 33) skipRead = !skipRead;
    if (number == 37) autoMode = !autoMode;
  }
  ZVoiceChannelInterface& Voice() override { return voice; }
  ZSeManagerInterface& SoundEffects() override { return effects; }
  void StartFilters() override { events.push_back("filters"); }
  void EndFilters() override { events.push_back("end filters"); }
  void SystemHide() override { events.push_back("hide"); }

  int period = 20;
  int interval = 0;
  int autoWait = 0;
  bool skipRead = false;
  bool autoMode = false;
  bool fastForward = false;
  bool skipStop = false;
  bool backLog = true;
  bool rewind = false;
  bool next = false;
  bool fullScreen = false;
  std::vector<bool> fullScreenRequests;
  std::vector<int> functions;
  std::vector<std::string> events;
  RecordingVoice voice;
  RecordingEffects effects;
};

class Rig : public cell_testing::Screen {
 protected:
  static constexpr int kScreenW = 640;
  static constexpr int kScreenH = 480;

  void SetUp() override {
    Screen::SetUp();
    zvn::SetScreenSize(kScreenW, kScreenH);
    zvn::SetFrameInput(&input);
    zvn::SetEngineState(&state);
    zvn::SetTextHost(&host);
    zvn::SetTextMeasurer(&m_Measurer);
    zvn::SetFrameTime(20);
    zvn::SetTextBackLog(&backLog);
    RegisterTextLayerFiles();
  }
  void TearDown() override {
    file.reset();
    zvn::SetTextBackLog(nullptr);
    zvn::SetTextMeasurer(nullptr);
    zvn::SetTextHost(nullptr);
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    Screen::TearDown();
  }

  // A layer file of the name's type loaded from these lines into cells.
  ZLayerFile& Open(const std::string& name, const std::string& lines) {
    file.reset();
    cells.ButtonDeleteAll();
    cells.DrawDeleteAll();
    cells.CellDeleteAll();
    cells.Reset();
    WriteLines(name, lines);
    file = CreateLayerFile(GetLayerFileType(name), name);
    file->SetCellControl(&cells);
    file->Load(name);
    return *file;
  }

  // One frame as a layer runs it: the file, then its cells; then the
  // frame's pushes end.
  void Frame() {
    file->Update();
    cells.Update();
    input.NextFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Click() {
    input.left = true;
    Frame();
  }

  // Handles that show a letter (every key but the frame handles' 0).
  int LetterCount() const {
    int n = 0;
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      const ZDrawInfo* d = cells.DrawGetInfo(h);
      n += d != nullptr && d->m_Key != 0;
    }
    return n;
  }
  // The top-left corners of the letters, in draw order.
  std::vector<std::pair<int, int>> LetterPositions() const {
    std::vector<std::pair<int, int>> out;
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      const ZDrawInfo* d = cells.DrawGetInfo(h);
      if (d != nullptr && d->m_Key != 0) out.emplace_back(d->m_X, d->m_Y);
    }
    return out;
  }

  zvn::testing::FakeFrameInput input;
  ZEngineState state;
  FakeTextHost host;
  ZBackLog backLog;
  ZCellControl cells;
  std::unique_ptr<ZLayerFile> file;

 private:
  zvn::ZFixedWidthMeasurer m_Measurer;
};

}  // namespace window_testing
