// Stand-ins for the layer manager, the sound channels, the text back log,
// the font manager and the game host while those subsystems are not part
// of the program yet. Each says once, in the error log, that it is not
// there; none keeps state. The null layer manager shows the back buffer
// as it stands; the null game host ends every native mode one frame after
// it began, without a result.
#pragma once

#include <memory>
#include <string>

#include "engine/service_factory.h"
#include "script/engine_state.h"
#include "script/services_host.h"
#include "script/services_layers.h"
#include "script/services_sound.h"
#include "script/services_text.h"

class ZNullLayer : public ZLayerInterface {
 public:
  void LoadReadyFile(const std::string&) override {}
  void ClearReadyFile() override {}
  void SetPos(int, int) override {}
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

class ZNullLayerBase : public ZLayerBaseInterface {
 public:
  ZNullLayerBase();
  void SetScreen(CDIBDraw* screen) override { m_Screen = screen; }
  void CreateWorkPlanes() override {}
  void SetUnivTransRule(int, const std::string&, int) override {}
  void LoadSystemLayer(const std::string&, int, int) override {}
  void ShowSystemLayer(int) override {}
  void SystemHide() override {}
  // Shows the back buffer as it stands.
  void Update() override { Present(); }
  void Present() override;
  int GetState() const override { return kStateIdle; }
  ZLayerInterface* GetLayer(int) override { return &m_Layer; }
  int FindTopLayerByType(int) override { return -1; }
  bool IsAnyLayerWaiting() override { return false; }
  void ClearAllReadyFiles() override {}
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

 private:
  CDIBDraw* m_Screen = nullptr;
  ZNullLayer m_Layer;
};

// Serves as BGM or voice channel: nothing ever plays.
class ZNullChannel : public ZBgmChannelInterface, public ZVoiceChannelInterface {
 public:
  explicit ZNullChannel(const char* name);
  void Update() override {}
  bool Load(const std::string&) override { return false; }
  bool Play(bool) override { return false; }
  void Stop() override {}
  void FadeOut(int) override {}
  bool IsPlay() override { return false; }
  void SetWait(int) override {}
  void WaitEnd(int) override {}
  bool IsWaiting() override { return false; }
};

class ZNullSeManager : public ZSeManagerInterface {
 public:
  ZNullSeManager();
  void Update() override {}
  void SetFile(const std::string&) override {}
  void Play(int) override {}
  void PlayLoop(int) override {}
  void Stop(int) override {}
  void FadeOut(int, int) override {}
  void StopAll() override {}
};

class ZNullBackLog : public ZBackLogInterface {
 public:
  ZNullBackLog();
  void Reset() override {}
};

class ZNullFontManager : public ZFontManagerInterface {
 public:
  ZNullFontManager();
  void AddLoad(const std::string&) override {}
};

class ZNullGameHost : public ZGameHostInterface {
 public:
  explicit ZNullGameHost(ZEngineState& app);
  void ResetNativeMode() override { m_Seen = 0; }
  void NativeModeStep() override;

 private:
  ZEngineState& m_App;
  // The mode seen in the frame before; it ends in this one.
  int m_Seen = 0;
};

// What the program links until the real subsystems land; input from the
// application window, or none in headless runs.
class ZNullServiceFactory : public ZServiceFactory {
 public:
  explicit ZNullServiceFactory(bool windowInput) : m_WindowInput(windowInput) {}
  std::unique_ptr<ZLayerBaseInterface> CreateLayerBase() override { return std::make_unique<ZNullLayerBase>(); }
  std::unique_ptr<ZEngineInput> CreateInput(const ZFrameRateManager& frameRate, ZCursorVisibility& cursor) override;
  std::unique_ptr<ZBgmChannelInterface> CreateBgmChannel() override { return std::make_unique<ZNullChannel>("BGM"); }
  std::unique_ptr<ZVoiceChannelInterface> CreateVoiceChannel() override {
    return std::make_unique<ZNullChannel>("voice");
  }
  std::unique_ptr<ZSeManagerInterface> CreateSeManager() override { return std::make_unique<ZNullSeManager>(); }
  std::unique_ptr<ZBackLogInterface> CreateBackLog() override { return std::make_unique<ZNullBackLog>(); }
  std::unique_ptr<ZFontManagerInterface> CreateFontManager() override { return std::make_unique<ZNullFontManager>(); }
  std::unique_ptr<ZGameHostInterface> CreateGameHost(ZEngineState& app) override {
    return std::make_unique<ZNullGameHost>(app);
  }

 private:
  bool m_WindowInput;
};
