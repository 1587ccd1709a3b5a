// The engine application object: the engine state that belongs to no
// single component, the paths, the configuration record, the frame-rate
// manager and the random generator; it creates the engine's components in
// a fixed order, runs the per-frame engine step and drawing the frame loop
// calls, carries out deferred system-function requests at a safe point of
// the next frame, and deletes everything again in a fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_config.h"
#include "engine/game_paths.h"
#include "engine/passed_line.h"
#include "engine/save_archive.h"
#include "engine/service_factory.h"
#include "platform/os/frame_timer.h"
#include "platform/os/input_manager.h"
#include "platform/random.h"
#include "script/engine_state.h"
#include "script/services_engine.h"

class CDIBDraw;
class ZDirtyRectGrid;
class ZEngineInput;
class ZScriptExecutor;
class ZVariableManager;
class ZLayerBaseInterface;
class ZBgmChannelInterface;
class ZVoiceChannelInterface;
class ZSeManagerInterface;
class ZBackLogInterface;
class ZTextDraw;
class ZFontManagerInterface;
class ZGameHostInterface;

class ZGameApp : public ZEngineState, public ZEngineServices, public ZCursorVisibility {
 public:
  ZGameApp(ZServiceFactory& factory, ZWritabilityProbe& probe, ZLauncher& launcher);
  ~ZGameApp() override;
  ZGameApp(const ZGameApp&) = delete;
  ZGameApp& operator=(const ZGameApp&) = delete;

  // Before the window exists: paths, game definition, settings, frame
  // timer, random seed.
  void LoadConfiguration(const std::string& programPath);
  // screen may be null (nothing is drawn).
  void Start(CDIBDraw* screen);
  // False ends the program: Esc held, or the top scenario ended.
  bool Step();
  void Draw();
  bool StepWithoutDraw();
  bool CanDraw();
  // Persistent variables, already-read marks and settings written, then
  // every component deleted. Safe to call twice.
  void Shutdown();

  // Group GAM.
  void SaveState(ZSerialize& s);
  void LoadState(ZSerialize& s);

  void ShowMouseCursor() override;
  void HideMouseCursor() override;
  void SetCaptionF(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // System functions (21 to 23, 33 to 37; 11 to 14 and 24 are on the state record).
  void ToggleSkipRead();
  void StartFastForward() { m_Config.m_FastForward = true; }
  void RequestRewind() { m_Config.m_RewindRequest = true; }
  void RequestNextMessage() { m_Config.m_NextMessageRequest = true; }
  void ToggleAutoMode();

  // --- ZEngineServices ---
  void SetCaption(const std::string& text) override;
  void SetCursorFile(const std::string& fileName) override;
  void HideCursor() override;
  void UnhideCursor() override;
  bool IsLeftPush() const override;
  std::uint32_t GetElapsedTime() const override { return m_FrameRate.GetElapsedTime(); }
  void ToggleFullScreen() override;
  void RequestScreenMode(bool fullScreen) override;
  void OpenHelp() override { m_Paths.OpenHelp(m_Launcher); }
  void OpenHomePage() override { m_Paths.OpenHomePage(m_Launcher); }
  void TakeSnapshot() override { m_Archive.TakeSnapshot(); }
  ZPath GetSettingsFile() const override { return ZPath::Absolute(m_Paths.m_IniFile); }
  void SetVoiceSwitches(const std::string& switches) override {
    m_Config.VoiceSwitches = switches;
    SyncSoundSettings();
  }
  void ShowMessageBox(const std::string& caption, const std::string& text) override;

  ZGamePaths& Paths() { return m_Paths; }
  ZGameConfig& Config() { return m_Config; }
  ZSaveArchive& Archive() { return m_Archive; }
  ZFrameRateManager& FrameRate() { return m_FrameRate; }
  const std::string& ProgramFolder() const { return m_ProgramFolder; }
  int ScreenWidth() const { return m_ScreenWidth; }
  int ScreenHeight() const { return m_ScreenHeight; }
  CDIBDraw* Screen() const { return m_Screen; }
  // Null outside Start .. Shutdown.
  ZScriptExecutor* Executor() const { return m_Executor.get(); }
  ZVariableManager* Variables() const { return m_Variables.get(); }
  ZLayerBaseInterface* Layers() const { return m_Layers.get(); }
  ZEngineInput* Input() const { return m_Input.get(); }
  ZPassedLine* PassedLine() const { return m_PassedLine.get(); }
  ZGameHostInterface* GameHost() const { return m_GameHost.get(); }
  ZBgmChannelInterface* Bgm() const { return m_Bgm.get(); }
  // The game host lives from after Start to before Shutdown (the main routine's part).
  void CreateGameHost();
  void DestroyGameHost();

 private:
  // The sound channels read the settings record at each use.
  void SyncSoundSettings();
  class StatePart;
  class ExecutorPart;
  class VariablesPart;
  class ProxyPart;
  class LayerHost;
  class TextHost;
  void RunPendingCommand();
  void HoldSettingsFile();

  ZServiceFactory& m_Factory;
  ZWritabilityProbe& m_Probe;
  ZLauncher& m_Launcher;
  int m_ScreenWidth = 640;
  int m_ScreenHeight = 480;
  std::string m_ProgramFolder;
  ZGamePaths m_Paths;
  ZGameConfig m_Config;
  ZFrameRateManager m_FrameRate;
  ZSaveArchive m_Archive;
  CDIBDraw* m_Screen = nullptr;
  bool m_Started = false;

  std::unique_ptr<ZDirtyRectGrid> m_DirtyGrid;
  std::unique_ptr<LayerHost> m_LayerHost;
  std::unique_ptr<TextHost> m_TextHost;
  std::unique_ptr<ZLayerBaseInterface> m_Layers;
  std::unique_ptr<ZEngineInput> m_Input;
  std::unique_ptr<ZTextDraw> m_TextDraw;
  std::unique_ptr<ZBgmChannelInterface> m_Bgm;
  std::unique_ptr<ZVoiceChannelInterface> m_Voice;
  std::unique_ptr<ZSeManagerInterface> m_Se;
  std::unique_ptr<ZVariableManager> m_Variables;
  std::unique_ptr<ZScriptExecutor> m_Executor;
  std::unique_ptr<ZPassedLine> m_PassedLine;
  std::unique_ptr<ZBackLogInterface> m_BackLog;
  std::unique_ptr<ZFontManagerInterface> m_Fonts;
  std::unique_ptr<ZGameHostInterface> m_GameHost;
  std::unique_ptr<StatePart> m_StatePart;
  std::unique_ptr<ExecutorPart> m_ExecutorPart;
  std::unique_ptr<VariablesPart> m_VariablesPart;
  std::unique_ptr<ProxyPart> m_ProxyPart;
};

// Group GAM of a state record, both directions (the serializer's mode decides).
void TransferGameState(ZSerialize& s, ZEngineState& state);
