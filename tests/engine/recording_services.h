// Recording components for the engine application tests: every creation,
// deletion and call the tests look at goes into one event list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine_input.h"
#include "tests/testing/fake_channel.h"
#include "engine/service_factory.h"
#include "script/services_host.h"
#include "layers/layer_base.h"
#include "script/services_layers.h"
#include "sound/se_manager.h"
#include "text/back_log.h"

namespace zvn::testing {

using Events = std::vector<std::string>;

// A layer that keeps nothing.
class RecLayer : public ZLayerInterface {
 public:
  // The setters do nothing and the two queries give fixed answers, so a script command sent to a
  // layer leaves no trace in the event list.
  void LoadReadyFile(const std::string&) override {}
  void ClearReadyFile() override {}
  void SetPos(int, int) override {}
  // Never waiting, so a script that waits for a layer's input is not held up by this one.
  bool IsWaiting() override { return false; }
  void StartInput() override {}
  void PutText(const char*, int) override {}
  void DrawReserve(int) override {}
  void AnimSet(int, int) override {}
  void AnimRequest(int, int) override {}
  void AnimPlayAt(int, int, int, int) override {}
  void AnimSetPos(int, int, int) override {}
  void AnimStart(int) override {}
  void AnimStop(int) override {}
  ZFixed AnimGetValue(int) override { return -zvn::kFixedOne; }
  void TrailSet(int, int, int, int, bool) override {}
  void SetDrawPattern(int, int) override {}
  void ButtonSetCheck(int, bool) override {}
  void ButtonSetEnable(int, bool) override {}
  void ButtonSetVisible(int, bool) override {}
  void ButtonSetReturn(int, bool) override {}
  void LabelDrawAll() override {}
  void LabelSetText(int, const char*) override {}
  void LabelSetPos(int, int, int) override {}
  void LabelSetVisible(int, bool) override {}
  void StaticCounterShow(int) override {}
  void StaticCounterHide(int) override {}
  void StaticCounterSetValue(int, ZFixed) override {}
  void CounterSetFormat(int, int) override {}
  void CounterSetPos(int, int, int) override {}
  void CounterShow(int) override {}
  void CounterHide(int) override {}
  void CounterSetValue(int, ZFixed) override {}
  void OneShotNumber(int, int, int, ZFixed) override {}
  void OneShotAnime(int, int, int) override {}
  void OneShotClear() override {}
  void BarSetValue(int, ZFixed) override {}
  void BarShow(int, int, int) override {}
  void BarHide(int) override {}
};

// Records the calls the engine makes; draws nothing. The host is the
// engine's, as the real layer manager gets it.
class RecLayerBase : public ZLayerBaseInterface {
 public:
  // The event list is kept by reference and the destructor still writes to it, so the list has to
  // outlive this object. The same holds for the other recorders below.
  RecLayerBase(Events& e, ZLayerHost& host) : host(host), m_E(e) { m_E.push_back("new layers"); }
  ~RecLayerBase() override { m_E.push_back("delete layers"); }
  void SetScreen(CDIBDraw*) override {}
  void CreateWorkPlanes() override {}
  void ShowSystemLayer(int mode) override { m_E.push_back("layers.ShowSystemLayer " + std::to_string(mode)); }
  void SystemHide() override { m_E.push_back("layers.SystemHide"); }
  void ClearAllReadyFiles() override { m_E.push_back("layers.ClearAllReadyFiles"); }
  void SetUnivTransRule(int n, const std::string& f, int v) override {
    // Arguments follow the call name, parted by spaces: (3, "a.bmp", 10) gives
    // "layers.SetUnivTransRule 3 a.bmp 10".
    m_E.push_back("layers.SetUnivTransRule " + std::to_string(n) + " " + f + " " + std::to_string(v));
  }
  void LoadSystemLayer(const std::string& f, int x, int y) override {
    m_E.push_back("layers.LoadSystemLayer " + f + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void Update() override {}
  void Present() override {}
  // Returns the public field, so a test can make the engine see another state by setting it
  // between frames.
  int GetState() const override { return state; }
  // Every number gives the same layer, which this object owns; the pointer is never null and must
  // not be deleted by the caller.
  ZLayerInterface* GetLayer(int) override { return &m_Layer; }
  int FindTopLayerByType(int) override { return -1; }
  bool IsAnyLayerWaiting() override { return false; }
  void SetScreenTrans(int, int) override {}
  void SetDialogTrans(int, int) override {}
  void StartScreenTrans() override {}
  void AddFilter(int, int, int, int, int, const std::vector<int>&) override {}
  void StartFilters() override {}
  void EndFilters() override {}
  void SetPanImage(const std::string&) override {}
  void AddPanSegment(int, int, const RECT&, const RECT&, int) override {}
  void OpenDialog(const std::string&, int, int, const std::string&) override {}
  void OpenButtonPage(const std::string&, int, int, const std::vector<int>&) override {}
  void PlayMovie(const std::string&, int, bool) override {}

  // Stays idle until a test changes it; nothing in this class does.
  int state = kStateIdle;
  ZLayerHost& host;

 private:
  Events& m_E;
  RecLayer m_Layer;
};

// One class stands for both the music and the voice channel; the name given at creation tells
// their events apart, as in "bgm.Stop" and "voice.Stop".
class RecChannel : public FakeChannel {
 public:
  RecChannel(Events& e, std::string name) : m_E(e), m_Name(std::move(name)) {
    // Uses the member, not the parameter, whose text has already been moved away.
    m_E.push_back("new " + m_Name);
  }
  ~RecChannel() override { m_E.push_back("delete " + m_Name); }
  // Replaces the base version without calling it, so an update is recorded and has no other
  // effect. Stop works the same way.
  void Update() override { m_E.push_back(m_Name + ".Update"); }
  void Stop() override { m_E.push_back(m_Name + ".Stop"); }

 private:
  Events& m_E;
  std::string m_Name;
};

class RecSe : public ZSeManager {
 public:
  explicit RecSe(Events& e) : m_E(e) { m_E.push_back("new se"); }
  ~RecSe() override { m_E.push_back("delete se"); }
  void Update() override { m_E.push_back("se.Update"); }
  void StopAll() override { m_E.push_back("se.StopAll"); }

 private:
  Events& m_E;
};

// Adds only the events of its creation and deletion; everything else is the real back log's
// behaviour.
class RecBackLog : public ZBackLog {
 public:
  explicit RecBackLog(Events& e) : m_E(e) { m_E.push_back("new backlog"); }
  ~RecBackLog() override { m_E.push_back("delete backlog"); }

 private:
  Events& m_E;
};

class RecFonts : public ZFontManagerInterface {
 public:
  explicit RecFonts(Events& e) : m_E(e) { m_E.push_back("new fonts"); }
  ~RecFonts() override { m_E.push_back("delete fonts"); }
  void AddLoad(const std::string& f) override { m_E.push_back("fonts.AddLoad " + f); }

 private:
  Events& m_E;
};

class RecInput : public ZScriptedInput {
 public:
  explicit RecInput(Events& e) : m_E(e) { m_E.push_back("new input"); }
  ~RecInput() override { m_E.push_back("delete input"); }
  void Update() override {
    // The base runs first so that the scripted input has moved on to the new frame by the time the
    // event is recorded.
    ZScriptedInput::Update();
    m_E.push_back("input.Update");
  }

 private:
  Events& m_E;
};

// Ends every native mode in its first step with the result set here, or
// keeps it running while hold is set.
class RecHost : public ZGameHostInterface {
 public:
  // Shares the engine's own state: a mode ends by writing InnerResult and setting SystemMode to 0
  // there, not through a return value.
  RecHost(Events& e, ZEngineState& app) : m_E(e), m_App(app) {}
  // Clears the mode without an event and leaves InnerResult as it was.
  void ResetNativeMode() override { m_App.SystemMode = 0; }
  void NativeModeStep() override {
    // Recorded before the mode is cleared below, or the event would show 0: a step in mode 990
    // gives "host.NativeModeStep 990".
    m_E.push_back("host.NativeModeStep " + std::to_string(m_App.SystemMode));
    // Tested ahead of hold, so an abort ends even a held mode, and its result is -1 whatever the
    // result field says.
    if (m_App.AbortFlag) {
      m_App.InnerResult = -1;
      m_App.SystemMode = 0;
    } else if (!hold) {
      // With the default fields a mode lasts a single step and hands back 7. While hold is set
      // neither value is touched, so the mode stays on for the next step.
      m_App.InnerResult = result;
      m_App.SystemMode = 0;
    }
  }
  void SetRandomSeed(std::uint32_t) override {}
  void SetAutoPlayHands(int) override {}
  int result = 7;
  bool hold = false;

 private:
  Events& m_E;
  ZEngineState& m_App;
};

// Hands the engine recorders in place of the real components, all writing to one list, so a test
// can check the order of events across components.
class RecFactory : public ZServiceFactory {
 public:
  std::unique_ptr<ZLayerBaseInterface> CreateLayerBase(ZLayerHost& host) override {
    auto p = std::make_unique<RecLayerBase>(events, host);
    // Ownership goes to the caller; the plain pointer kept here lets a test reach the component,
    // but only while the caller keeps it alive. A second creation makes it point to the newer one.
    // The input and host pointers follow the same rule.
    layers = p.get();
    return p;
  }
  std::unique_ptr<ZEngineInput> CreateInput(const ZFrameRateManager&, ZCursorVisibility&) override {
    auto p = std::make_unique<RecInput>(events);
    // The frame sets are handed over at creation, so a test fills them before the engine asks for
    // its input; later changes to the factory's sets do not reach it.
    p->escapeFrames = escapeFrames;
    p->leftFrames = leftFrames;
    input = p.get();
    return p;
  }
  std::unique_ptr<ZBgmChannelInterface> CreateBgmChannel() override { return std::make_unique<RecChannel>(events, "bgm"); }
  std::unique_ptr<ZVoiceChannelInterface> CreateVoiceChannel() override {
    return std::make_unique<RecChannel>(events, "voice");
  }
  std::unique_ptr<ZSeManagerInterface> CreateSeManager() override { return std::make_unique<RecSe>(events); }
  std::unique_ptr<ZBackLog> CreateBackLog() override { return std::make_unique<RecBackLog>(events); }
  std::unique_ptr<ZFontManagerInterface> CreateFontManager(const std::string&, ZTextDraw&) override {
    return std::make_unique<RecFonts>(events);
  }
  std::unique_ptr<ZGameHostInterface> CreateGameHost(const ZGameHostServices& services) override {
    // The engine state is dereferenced here, so services.app must not be null.
    auto p = std::make_unique<RecHost>(events, *services.app);
    host = p.get();
    return p;
  }

  // The events without the per-frame updates.
  Events Calls() const {
    // Drops each event with ".Update" in it, such as "bgm.Update" or "input.Update", and keeps the
    // rest in order. Without this, expected lists would depend on how many frames ran.
    Events out;
    for (const std::string& e : events)
      if (e.find(".Update") == std::string::npos) out.push_back(e);
    return out;
  }

  // The components refer to this list and write to it as they are deleted, so the factory has to
  // live longer than the engine that owns them.
  Events events;
  std::set<int> escapeFrames;
  std::set<int> leftFrames;
  // This pointer and the two after it are null until the matching Create call.
  RecLayerBase* layers = nullptr;
  RecInput* input = nullptr;
  RecHost* host = nullptr;
};

}  // namespace zvn::testing
