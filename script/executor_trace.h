// Recording stand-ins for the services the script executor drives, on a
// virtual clock: every call is logged as one trace line, and just enough
// behaviour is kept for a scenario to run headless (text windows and
// button pages wait for a click, dialogs keep the layer manager busy until
// a click, music and voices play for a set time, timed sound waits count
// the virtual frame time). The headless runner and the tests use them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/engine_state.h"
#include "script/services_engine.h"
#include "script/services_host.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

// The virtual frame: its number, its duration and its input.
struct ZTraceClock {
  int frame = 0;
  std::uint32_t elapsedMs = 20;
  bool leftPush = false;
};

class ZTraceLog {
 public:
  struct Entry {
    int frame;
    std::string call;
  };
  explicit ZTraceLog(const ZTraceClock& clock) : m_Clock(clock) {}
  void Add(const std::string& call) { m_Entries.push_back({m_Clock.frame, call}); }
  const std::vector<Entry>& Entries() const { return m_Entries; }
  // The calls alone, in order.
  std::vector<std::string> Calls() const;
  void Clear() { m_Entries.clear(); }

 private:
  const ZTraceClock& m_Clock;
  std::vector<Entry> m_Entries;
};

class ZTraceLayer : public ZLayerInterface {
 public:
  ZTraceLayer(int index, ZTraceLog& log) : m_Index(index), m_Log(log) {}

  void LoadReadyFile(const std::string& fileName) override;
  void ClearReadyFile() override;
  void SetPos(int x, int y) override;
  bool IsWaiting() override { return m_Waiting; }
  void StartInput() override;
  void PutText(const char* text, int option) override;
  void DrawReserve(int count) override;
  void AnimSet(int handle, int anime) override;
  void AnimRequest(int handle, int anime) override;
  void AnimPlayAt(int handle, int anime, int x, int y) override;
  void AnimSetPos(int handle, int x, int y) override;
  void AnimStart(int handle) override;
  void AnimStop(int handle) override;
  ZFixed AnimGetValue(int handle) override;
  void TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) override;
  void SetDrawPattern(int drawNo, int anime) override;
  void ButtonSetCheck(int button, bool check) override;
  void ButtonSetEnable(int button, bool enable) override;
  void ButtonSetVisible(int button, bool visible) override;
  void ButtonSetReturn(int button, bool ret) override;
  void LabelDrawAll() override;
  void LabelSetText(int label, const char* text) override;
  void LabelSetPos(int label, int x, int y) override;
  void LabelSetVisible(int label, bool visible) override;
  void StaticCounterShow(int index) override;
  void StaticCounterHide(int index) override;
  void StaticCounterSetValue(int index, ZFixed value) override;
  void CounterSetFormat(int counter, int format) override;
  void CounterSetPos(int counter, int x, int y) override;
  void CounterShow(int counter) override;
  void CounterHide(int counter) override;
  void CounterSetValue(int counter, ZFixed value) override;
  void OneShotNumber(int format, int x, int y, ZFixed value) override;
  void OneShotAnime(int anime, int x, int y) override;
  void OneShotClear() override;
  void BarSetValue(int bar, ZFixed value) override;
  void BarShow(int bar, int x, int y) override;
  void BarHide(int bar) override;

  // The type of the file loaded last (by its extension); -1 when empty.
  int PageType() const { return m_PageType; }
  void EndInput() override { m_Waiting = false; }
  // What AnimGetValue answers for a handle that has an animation.
  std::map<int, ZFixed> animValues;

 private:
  void Log(const std::string& call);

  int m_Index;
  ZTraceLog& m_Log;
  int m_PageType = -1;
  bool m_Waiting = false;
  std::map<int, int> m_Anims;
};

class ZTraceLayerBase : public ZLayerBaseInterface {
 public:
  ZTraceLayerBase(ZTraceLog& log, const ZTraceClock& clock, ZEngineState& app);
  ~ZTraceLayerBase() override;

  void SetScreen(CDIBDraw* screen) override;
  void CreateWorkPlanes() override;
  void SetUnivTransRule(int number, const std::string& ruleFile, int vague) override;
  void LoadSystemLayer(const std::string& fileName, int x, int y) override;
  void ShowSystemLayer(int mode) override;
  void SystemHide() override;
  // Ends a dialog, a button page or a waiting page at a click; counts down
  // a transition.
  void Update() override;
  void Present() override {}
  int GetState() const override { return m_State; }
  ZLayerInterface* GetLayer(int index) override;
  int FindTopLayerByType(int type) override;
  bool IsAnyLayerWaiting() override;
  void ClearAllReadyFiles() override;
  void SetScreenTrans(int mode, int step) override;
  void SetDialogTrans(int mode, int step) override;
  void StartScreenTrans() override;
  void AddFilter(int layer, int kind, int p1, int p2, int p3, const std::vector<int>& options) override;
  void StartFilters() override;
  void EndFilters() override;
  void SetPanImage(const std::string& fileName) override;
  void AddPanSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) override;
  void OpenDialog(const std::string& fileName, int x, int y, const std::string& text) override;
  void OpenButtonPage(const std::string& fileName, int x, int y, const std::vector<int>& pairs) override;
  void PlayMovie(const std::string& fileName, int fitMode, bool clickSkip) override;

  ZTraceLayer* Layer(int index) { return m_Layers[static_cast<std::size_t>(index)].get(); }
  // The choices that button pages, dialogs and button files store in
  // LastSelect, one per ended input, in order; 0 once they run out.
  std::vector<int> choices;
  // Frames a screen transition keeps the manager busy.
  int transitionFrames = 0;

 private:
  int NextChoice();

  ZTraceLog& m_Log;
  const ZTraceClock& m_Clock;
  ZEngineState& m_App;
  std::array<std::unique_ptr<ZTraceLayer>, kLayerCount> m_Layers;
  int m_State = kStateIdle;
  int m_BusyFrames = 0;
  std::size_t m_NextChoice = 0;
};

// A music or voice channel: an item plays for itemLengthMs unless it loops.
class ZTraceChannel : public ZBgmChannelInterface, public ZVoiceChannelInterface {
 public:
  ZTraceChannel(const char* name, ZTraceLog& log, const ZTraceClock& clock) : m_Name(name), m_Log(log), m_Clock(clock) {}

  void Update() override;
  bool Load(const std::string& fileName) override;
  bool Play(bool loop) override;
  void Stop() override;
  void FadeOut(int ms) override;
  bool IsPlay() override { return m_Playing; }
  void SetWait(int ms) override;
  void WaitEnd(int ms) override;
  bool IsWaiting() override { return m_WaitForEnd || m_WaitMs > 0; }
  void SetEnabled(bool enabled) override { m_Enabled = enabled; }
  bool IsEnabled() const override { return m_Enabled; }
  void SetFadeSpeed(int ms) override { m_FadeSpeed = ms; }
  int GetFadeSpeed() const override { return m_FadeSpeed; }
  ZAudioMixerInterface* GetMixer() override { return nullptr; }

  int itemLengthMs = 1000;

 private:
  void Log(const std::string& call);

  const char* m_Name;
  ZTraceLog& m_Log;
  const ZTraceClock& m_Clock;
  std::string m_Ready;
  bool m_Playing = false;
  bool m_Loop = false;
  std::int64_t m_SincePlayMs = 0;
  int m_WaitMs = 0;
  bool m_WaitForEnd = false;
  bool m_Enabled = true;
  int m_FadeSpeed = 0;
};

class ZTraceSeManager : public ZSeManagerInterface {
 public:
  explicit ZTraceSeManager(ZTraceLog& log) : m_Log(log) {}
  void Update() override {}
  void SetFile(const std::string& fileName) override;
  void Play(int index) override;
  void PlayLoop(int index) override;
  void Stop(int index) override;
  void FadeOut(int index, int ms) override;
  void StopAll() override;
  void SetEnabled(bool enabled) override { m_Enabled = enabled; }
  bool IsEnabled() const override { return m_Enabled; }

 private:
  ZTraceLog& m_Log;
  bool m_Enabled = true;
};

class ZTraceEngine : public ZEngineServices {
 public:
  ZTraceEngine(ZTraceLog& log, const ZTraceClock& clock, ZEngineState& app) : m_Log(log), m_Clock(clock), m_App(app) {}

  void SetCaption(const std::string& text) override;
  void SetCursorFile(const std::string& fileName) override;
  void HideCursor() override;
  void UnhideCursor() override;
  bool IsLeftPush() const override { return m_Clock.leftPush; }
  std::uint32_t GetElapsedTime() const override { return m_Clock.elapsedMs; }
  void ToggleFullScreen() override;
  void RequestScreenMode(bool fullScreen) override;
  void OpenHelp() override;
  void OpenHomePage() override;
  void TakeSnapshot() override;
  ZPath GetSettingsFile() const override { return ZPath::Absolute(settingsFile); }
  void SetVoiceSwitches(const std::string& switches) override;
  void ShowMessageBox(const std::string& caption, const std::string& text) override;

  std::string settingsFile;
  std::string voiceSwitches;
  int snapshots = 0;

 protected:
  ZTraceLog& m_Log;

 private:
  const ZTraceClock& m_Clock;
  ZEngineState& m_App;
};

// Ends every native mode in its first frame with result.
class ZTraceGameHost : public ZGameHostInterface {
 public:
  ZTraceGameHost(ZTraceLog& log, ZEngineState& app) : m_Log(log), m_App(app) {}
  void ResetNativeMode() override;
  void NativeModeStep() override;
  void SetRandomSeed(std::uint32_t) override {}
  void SetAutoPlayHands(int) override {}

  int result = 0;

 private:
  ZTraceLog& m_Log;
  ZEngineState& m_App;
};
