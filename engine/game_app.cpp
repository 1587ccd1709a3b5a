/*
 * Builds the engine's components, ties them together with plain pointers and drives them frame by
 * frame. LoadConfiguration comes first, then Start; after that each frame runs Step, followed by
 * Draw, or StepWithoutDraw does both jobs, until Shutdown. Step reads input, updates sound,
 * carries out a pending request and lets the scenario advance only while the layer manager is
 * idle. The nested host classes let the layer manager and text window reach this object, and the
 * nested part classes let the archive save, load and trial-load each piece of state.
 */
#include "engine/game_app.h"

#include <cstdarg>
#include <cstdio>

#include "engine/engine_input.h"
#include "engine/system_file.h"
#include "engine/user_settings.h"
#include "graphics/dirty_grid.h"
#include "graphics/screen.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/file_writer.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/debug_window.h"
#include "platform/os/message_box.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/executor.h"
#include "script/file_proxy_store.h"
#include "script/ini_file.h"
#include "script/services_host.h"
#include "script/services_layers.h"
#include "script/services_sound.h"
#include "script/services_text.h"
#include "script/variables.h"
#include "sound/sound_settings.h"
#include "text/back_log.h"
#include "text/text_services.h"
#include "text/text_draw.h"

// Saving and loading share this one list, so the two directions cannot drift apart. The caller
// sets the serializer's mode first.
void TransferGameState(ZSerialize& s, ZEngineState& st) {
  s.Start("GAM", 0);
  s.Set(st.SystemMode, "SystemMode");
  s.Set(st.SystemStr, "SystemStr");
  s.Set(st.InnerResult, "InnerResult");
  s.Set(st.InnerResultMsg, "InnerResultMsg");
  s.Set(st.LastSelect, "LastSelect");
  s.Set(&st.LastOnButton, "LastOnButton");
  s.Set(st.LastSelectX, "LastSelectX");
  s.Set(st.LastSelectY, "LastSelectY");
  s.Set(st.ClickInterruptFlag, "ClickInterruptFlag");
  s.Set(st.ClickInterruptFile, "ClickInterruptFile");
  s.Set(st.SaveMessage[0], "SaveMessage[0]");
  s.Set(st.SaveMessage[1], "SaveMessage[1]");
  s.Set(st.SaveMosaic, "SaveMosaic");
  s.Set(st.CursorFileName, "CursorFileName");
  s.Set(st.CursorVisible, "CursorVisible");
  s.Set(st.SystemCaption, "SystemCaption");
  s.Set(st.AbortFlag, "AbortFlag");
  s.End();
}

// --- the snapshot parts the engine owns ---

void ZGameApp::SyncSoundSettings() {
  // The shared record holds copies, so a changed volume is not heard of there until the next call:
  // from Start, from Step, or from SetVoiceSwitches.
  ZSoundSettings& sound = SoundSettings();
  sound.musicMaxVolume = m_Config.m_MusicMaxVolume;
  sound.voiceMaxVolume = m_Config.m_VoiceMaxVolume;
  sound.seMaxVolume = m_Config.m_SEffectMaxVolume;
  sound.useCD = m_Config.m_UseCD;
  sound.cdDrive = m_Config.m_CDDrive;
  sound.voiceSwitches = m_Config.VoiceSwitches;
  // Step comes through here nearly every frame; comparing first avoids copying the list when it
  // has not changed.
  if (sound.voicePrefixes != m_Paths.m_VoicePrefixes) sound.voicePrefixes = m_Paths.m_VoicePrefixes;
}

class ZGameApp::ProxyPart : public ZSnapshotPart {
 public:
  void SaveState(ZSerialize& s) override { FileProxyStore().Save(s); }
  void LoadState(ZSerialize& s) override { FileProxyStore().Load(s); }
  void TrialLoad(ZSerialize& s) override {
    // The trial works on a copy of the store, so a record that fails half way leaves the live
    // proxies as they were.
    ZFileProxyStore scratch = FileProxyStore();
    scratch.Load(s);
  }
};

class ZGameApp::StatePart : public ZSnapshotPart {
 public:
  explicit StatePart(ZGameApp& app) : m_App(app) {}
  void SaveState(ZSerialize& s) override { m_App.SaveState(s); }
  void LoadState(ZSerialize& s) override { m_App.LoadState(s); }
  void TrialLoad(ZSerialize& s) override {
    // Copies just the ZEngineState base out of the application. The trial therefore changes no
    // live field and skips what LoadState does afterwards to the cursor, caption and frame timer.
    ZEngineState scratch = m_App;
    s.SetMode(false);
    TransferGameState(s, scratch);
  }

 private:
  ZGameApp& m_App;
};

class ZGameApp::ExecutorPart : public ZSnapshotPart {
 public:
  explicit ExecutorPart(ZScriptExecutor& executor) : m_Executor(executor) {}
  void SaveState(ZSerialize& s) override { m_Executor.SaveState(s); }
  void LoadState(ZSerialize& s) override { m_Executor.LoadState(s); }
  void TrialLoad(ZSerialize& s) override {
    // These values are read to move through the record and then dropped; the script stack is read
    // after them from the same stream.
    std::string name;
    int callNum = 0, count = 0;
    s.SetMode(false);
    Transfer(s, name, callNum, count);
    ZScriptStack scratch;
    scratch.Load(s);
  }

 private:
  // The executor's own group, read into scratch values.
  static void Transfer(ZSerialize& s, std::string& name, int& callNum, int& count) {
    s.Start("ZSN", 0);
    s.Set(name, "ZdtFName");
    s.Set(callNum, "ZdtCallNum");
    s.Set(count, "ZdtCnt");
    s.End();
  }
  ZScriptExecutor& m_Executor;
};

class ZGameApp::VariablesPart : public ZSnapshotPart {
 public:
  explicit VariablesPart(ZVariableManager& vars) : m_Vars(vars) {}
  void SaveState(ZSerialize& s) override { m_Vars.SaveState(s); }
  void LoadState(ZSerialize& s) override { m_Vars.LoadState(s); }
  void TrialLoad(ZSerialize& s) override {
    // A copy takes the trial values, so the live variables keep theirs. The executor holds the
    // live manager's address, which is why that object is never swapped.
    ZVariableManager scratch = m_Vars;
    scratch.LoadState(s);
  }

 private:
  ZVariableManager& m_Vars;
};

// The engine as the layer manager sees it; every component it reaches is
// made before the layer manager's first frame and deleted after its last.
class ZGameApp::LayerHost : public ZLayerHost {
 public:
  explicit LayerHost(ZGameApp& app) : m_App(app) {}
  // Start makes the layer manager before the input, and Shutdown deletes it before the input, so a
  // missing input has to read as "nothing pushed".
  bool IsLeftPush() override { return m_App.m_Input && m_App.m_Input->IsLeftPush(); }
  bool IsRightPush() override { return m_App.m_Input && m_App.m_Input->IsRightPush(); }
  bool IsSkipPress() override { return m_App.m_Input && m_App.m_Input->IsSkipPress(); }
  void UpdateInput() override {
    if (m_App.m_Input) m_App.m_Input->Update();
  }
  void HideCursor() override { m_App.HideCursor(); }
  void UnhideCursor() override { m_App.UnhideCursor(); }
  bool IsNativeModeRunning() override { return m_App.SystemMode > 0; }
  // Both conditions must hold: saving is enabled in the engine state, and the archive already has
  // a snapshot to write.
  bool CanSave() override { return m_App.SaveLoadEnabled && m_App.m_Archive.HasSnapshot(); }
  void EnableMenuItem(int item, bool enable) override { m_App.m_Paths.m_Menu.EnableItem(item, enable); }
  void StopSounds() override {
    if (m_App.m_Bgm) m_App.m_Bgm->Stop();
    if (m_App.m_Voice) m_App.m_Voice->Stop();
    if (m_App.m_Se) m_App.m_Se->StopAll();
  }
  void ClearFrameRequests() override {
    m_App.m_Config.m_RewindRequest = false;
    m_App.m_Config.m_NextMessageRequest = false;
  }

 private:
  ZGameApp& m_App;
};

// The engine as the text window sees it; it lives as long as the layer
// manager.
class ZGameApp::TextHost : public ZTextHost {
 public:
  explicit TextHost(ZGameApp& app) : m_App(app) {}
  int GetFramePeriod() override { return static_cast<int>(m_App.m_FrameRate.GetFramePeriod()); }
  int GetLetterInterval() override { return m_App.m_Config.GetLetterInterval(); }
  int GetAutoWaitPerLetter() override { return m_App.m_Config.GetAutoWaitPerLetter(); }
  bool IsSkipRead() override { return m_App.m_Config.m_SkipRead; }
  bool IsAutoMode() override { return m_App.m_Config.m_AutoMode; }
  bool IsFastForward() override { return m_App.m_Config.m_FastForward; }
  void SetSkipStop(bool on) override { m_App.m_Config.m_SkipStop = on; }
  bool IsBackLogEnabled() override { return m_App.m_Config.m_BackLogEnabled; }
  bool IsRewindRequested() override { return m_App.m_Config.m_RewindRequest; }
  bool IsNextMessageRequested() override { return m_App.m_Config.m_NextMessageRequest; }
  bool IsFullScreen() override { return m_App.m_Config.m_FullScreenCurrent; }
  void RequestFullScreen(bool on) override {
    // ToggleFullScreen only knows how to ask for the opposite of the current mode, so it is called
    // just when the wanted mode differs. Asking for full screen while already in it does nothing.
    if (on != m_App.m_Config.m_FullScreenCurrent) m_App.ToggleFullScreen();
  }
  void RunSystemFunction(int number) override {
    // The same numbers name the menu items, as with 33, 37, 51 and 52 elsewhere in this code.
    // Requests 11 to 14 and 24 wait for RunPendingCommand in a later Step; the others act on the
    // settings or the launcher at once. Unknown numbers are ignored.
    switch (number) {
      case 11: m_App.RequestLoadScreen(); break;
      case 12: m_App.RequestSaveScreen(); break;
      case 13: m_App.RequestQuickLoad(); break;
      case 14: m_App.RequestQuickSave(); break;
      case 21: m_App.ToggleFullScreen(); break;
      case 24: m_App.RequestSystemHide(); break;
      case 33: m_App.ToggleSkipRead(); break;
      case 34: m_App.StartFastForward(); break;
      case 36: m_App.RequestNextMessage(); break;
      case 37: m_App.ToggleAutoMode(); break;
      case 51: m_App.OpenHelp(); break;
      case 52: m_App.OpenHomePage(); break;
      default: break;
    }
  }
  ZVoiceChannelInterface& Voice() override { return m_App.m_Voice ? *m_App.m_Voice : ZTextHost::Voice(); }
  ZSeManagerInterface& SoundEffects() override { return m_App.m_Se ? *m_App.m_Se : ZTextHost::SoundEffects(); }
  void StartFilters() override {
    if (m_App.m_Layers) m_App.m_Layers->StartFilters();
  }
  void EndFilters() override {
    if (m_App.m_Layers) m_App.m_Layers->EndFilters();
  }
  void SystemHide() override {
    if (m_App.m_Layers) m_App.m_Layers->SystemHide();
  }
  std::string SaveSlotFileName(int slot) override {
    // An empty data prefix means no folder could be written, so no slot has a file name.
    return m_App.m_Paths.m_DataPrefix.empty() ? std::string() : m_App.m_Archive.SaveSlotFileName(slot);
  }
  bool SaveSlot(int slot, const std::vector<std::uint8_t>& header) override {
    return m_App.m_Archive.SaveSlot(slot, header);
  }
  bool LoadSlot(int slot) override { return m_App.m_Archive.LoadSlot(slot); }
  int GetSaveLatest() override { return m_App.m_Config.m_SaveLatest; }
  void SetSaveLatest(int slot) override { m_App.m_Config.m_SaveLatest = slot; }

 private:
  ZGameApp& m_App;
};

// --- the application ---

ZGameApp::ZGameApp(ZServiceFactory& factory, ZWritabilityProbe& probe, ZLauncher& launcher)
    : m_Factory(factory), m_Probe(probe), m_Launcher(launcher) {}

ZGameApp::~ZGameApp() {
  // The game host holds plain pointers to components that Shutdown deletes, so it has to go first.
  DestroyGameHost();
  Shutdown();
}

void ZGameApp::LoadConfiguration(const std::string& programPath) {
  m_ProgramFolder = m_Paths.ResolvePaths(programPath, m_Probe);
  // The program still runs without a writable folder; the player is told on stderr that nothing
  // will be kept.
  if (m_Paths.m_DataPrefix.empty()) {
    const std::string data = m_Probe.DataFolder();
    std::fprintf(stderr, "zvn: neither %s nor %s can be written: settings and saves will not be kept.\n",
                 m_ProgramFolder.c_str(), data.empty() ? "a user data folder" : data.c_str());
  } else {
    // What a process killed while writing left beside the files it wrote.
    zvn::RemoveStaleTemporaries(m_Paths.m_DataPrefix.substr(0, m_Paths.m_DataPrefix.rfind('/') + 1));
  }
  // The user's settings are read into the same record after the game definition, so what they set
  // replaces the game's values.
  ReadGameDefinition(m_Config, m_Paths, CursorFileName, SystemCaption, m_ScreenWidth, m_ScreenHeight);
  m_Paths.BuildFileNames();
  ReadUserSettings(m_Config, ZPath::Absolute(m_Paths.m_IniFile));
  m_FrameRate.Init();
  EngineRandom().SetSeed(GetTime());
  SetReportShowWarning(m_Config.m_ShowWarning);
}

// The order of creation matters here, because each component is handed the addresses of ones made
// earlier. The zvn setters and SetRenderer store pointers that Shutdown clears again.
void ZGameApp::Start(CDIBDraw* screen) {
  m_Screen = screen;
  SetCursorFile(CursorFileName);

  m_DirtyGrid = std::make_unique<ZDirtyRectGrid>();
  m_DirtyGrid->Init(m_ScreenWidth, m_ScreenHeight);
  zvn::SetDirtyGrid(m_DirtyGrid.get());
  zvn::SetScreenSize(m_ScreenWidth, m_ScreenHeight);
  m_LayerHost = std::make_unique<LayerHost>(*this);
  m_Layers = m_Factory.CreateLayerBase(*m_LayerHost);
  m_Layers->SetScreen(screen);
  m_Input = m_Factory.CreateInput(m_FrameRate, *this);
  zvn::SetFrameInput(m_Input.get());
  m_TextDraw = std::make_unique<ZTextDraw>();
  ZTextDrawInfo::SetRenderer(m_TextDraw.get());
  zvn::SetEngineState(this);
  // Done before the channels are made, so that they find the configured volumes from the
  // beginning.
  SyncSoundSettings();
  m_TextHost = std::make_unique<TextHost>(*this);
  zvn::SetTextHost(m_TextHost.get());
  m_Bgm = m_Factory.CreateBgmChannel();
  m_Voice = m_Factory.CreateVoiceChannel();
  m_Se = m_Factory.CreateSeManager();
  // The executor keeps the variables' address, so they are made before it.
  m_Variables = std::make_unique<ZVariableManager>();
  zvn::SetTextVariables(m_Variables.get());
  zvn::SetTextAntialias(m_Config.m_TextAntialias);
  ZScriptServices services;
  services.vars = m_Variables.get();
  services.app = this;
  services.engine = this;
  services.layers = m_Layers.get();
  services.bgm = m_Bgm.get();
  services.voice = m_Voice.get();
  services.se = m_Se.get();
  m_Executor = std::make_unique<ZScriptExecutor>(services);
  m_PassedLine = std::make_unique<ZPassedLine>();
  SetPassedLineMarks(m_PassedLine.get());
  // The text code takes the concrete type while the member holds the interface, so the pointer is
  // passed on before the move. Moving leaves the object at the same address.
  std::unique_ptr<ZBackLog> backLog = m_Factory.CreateBackLog();
  zvn::SetTextBackLog(backLog.get());
  m_BackLog = std::move(backLog);
  m_BackLog->Reset();
  m_Fonts = m_Factory.CreateFontManager(m_Config.m_TextFont, *m_TextDraw);
  // Every component that Step, Draw and Shutdown use without a null check exists from here on.
  // What follows loads files and connects the archive.
  m_Started = true;

  m_PassedLine->Load(ZPath::Absolute(m_Paths.m_IplFile));
  HoldSettingsFile();
  for (const std::string& font : m_Paths.m_GraphicFonts) m_Fonts->AddLoad(font);
  if (m_Config.m_ShowWarning && CAppManager::GetApp()) OpenDebugWindow();
  LoadSystemFile(m_Paths, *m_Variables, m_Config.m_SerializeLog);
  m_Paths.m_Menu.EnableItem(51, !m_Paths.m_HelpFile.empty());
  m_Paths.m_Menu.EnableItem(52, zvn::IsWebAddress(m_Paths.m_HomePage));
  m_Layers->CreateWorkPlanes();
  // One index runs through three lists, bounded by the length of the first, so the rule files and
  // vague values must have at least as many entries as the methods.
  for (std::size_t i = 0; i < m_Config.m_TransMethods.size(); ++i)
    m_Layers->SetUnivTransRule(m_Config.m_TransMethods[i], m_Config.m_TransRuleFiles[i], m_Config.m_TransVagues[i]);
  if (!m_Paths.m_SaveScreenFile.empty())
    m_Layers->LoadSystemLayer(m_Paths.m_SaveScreenFile, m_Config.m_SaveScreenX, m_Config.m_SaveScreenY);

  m_ProxyPart = std::make_unique<ProxyPart>();
  m_StatePart = std::make_unique<StatePart>(*this);
  m_ExecutorPart = std::make_unique<ExecutorPart>(*m_Executor);
  m_VariablesPart = std::make_unique<VariablesPart>(*m_Variables);
  // The archive gets plain pointers, so the parts must stay alive until Shutdown gives it an empty
  // list. A factory may return null for the layer or sound parts, and those are left out.
  std::vector<ZSnapshotPart*> parts{m_ProxyPart.get(), m_StatePart.get()};
  if (ZSnapshotPart* p = m_Factory.LayerSnapshot()) parts.push_back(p);
  parts.push_back(m_ExecutorPart.get());
  parts.push_back(m_VariablesPart.get());
  for (ZSnapshotPart* p : {m_Factory.BgmSnapshot(), m_Factory.VoiceSnapshot(), m_Factory.SeSnapshot()})
    if (p) parts.push_back(p);
  m_Archive.SetParts(std::move(parts));
  m_Archive.SetDataPrefix(m_Paths.m_DataPrefix);
  m_Archive.SetDebug(m_Config.m_SerializeLog);

  // The jump comes last so that the first scenario finds the system file loaded, the work planes
  // made and the archive ready.
  m_Executor->JumpToFile(m_Paths.m_StartScenario);
}

void ZGameApp::CreateGameHost() {
  // The host receives addresses, not ownership, and the caption callback captures this object. It
  // must therefore be destroyed before Shutdown.
  ZGameHostServices services;
  services.app = this;
  services.layers = m_Layers.get();
  services.bgm = m_Bgm.get();
  services.voice = m_Voice.get();
  services.se = m_Se.get();
  services.input = m_Input.get();
  services.frameRate = &m_FrameRate;
  services.vars = m_Variables.get();
  services.config = &m_Config;
  services.setCaption = [this](const std::string& text) { SetCaption(text); };
  services.screen = m_Screen;
  // Keeps everything up to and including the last slash: "data/zz" has it at index 4, so the first
  // 5 characters, "data/", remain. With no slash, npos + 1 wraps to 0 and the folder is empty.
  services.dataFolder = m_Paths.m_DataPrefix.substr(0, m_Paths.m_DataPrefix.rfind('/') + 1);
  m_GameHost = m_Factory.CreateGameHost(services);
  m_GameHost->ResetNativeMode();
}

void ZGameApp::DestroyGameHost() { m_GameHost.reset(); }

bool ZGameApp::Step() {
  if (!m_Started) return false;
  if (m_Screen) zvn::SetDrawTarget(m_Screen->GetSecondary());
  zvn::SetFrameTime(static_cast<int>(m_FrameRate.GetElapsedTime()));
  // Input is read once, ahead of every test below, so the whole step judges the same state of the
  // buttons.
  m_Input->Update();
  if (m_Input->IsEscapePress()) return false;
  // While a movie plays, sound updates, requests and the scenario are all passed over. A pending
  // request is kept until the movie has ended.
  if (m_Layers->GetState() == ZLayerBaseInterface::kStateMovie) return true;
  // The options screen and the volume dialog change the settings in play.
  SyncSoundSettings();
  m_Bgm->Update();
  m_Voice->Update();
  m_Se->Update();

  const bool left = m_Input->IsLeftPush();
  // A click during an idle moment sends the scenario to the interrupt file and silences all sound.
  // The flag is cleared so that one click fires once. Returning here leaves AbortFlag set through
  // this frame's drawing; the next Step that gets past this point clears it.
  if (ClickInterruptFlag != 0 && m_Layers->GetState() == ZLayerBaseInterface::kStateIdle &&
      (left || m_Input->IsRightPush())) {
    m_Executor->JumpToFile(ClickInterruptFile);
    AbortFlag = true;
    m_Layers->ClearAllReadyFiles();
    m_Bgm->Stop();
    m_Voice->Stop();
    m_Se->StopAll();
    ClickInterruptFlag = 0;
    return true;
  }
  AbortFlag = false;
  // Reached only when the click was not used up by the interrupt above. Fast-forward ends on any
  // left push, but read-text skipping ends only if m_SkipStop has been set.
  if (m_Config.m_FastForward && left) m_Config.m_FastForward = false;
  if (m_Config.m_SkipStop && left) {
    m_Config.m_SkipRead = false;
    m_Config.m_SkipStop = false;
  }

  if (m_Config.m_ShowWarning) {
    // With warnings on but no debug window, as in a run without an application object, nothing
    // changes here and warnings stay on. Closing the window turns them off; Shift+F12 brings both
    // back in a later frame.
    if (GetDebugWindow() && IsDebugWindowClosed()) {
      DeleteDebugWindow();
      m_Config.m_ShowWarning = false;
      SetReportShowWarning(false);
    }
  } else if (m_Input->GetShiftFunctionKey() == 12 && CAppManager::GetApp()) {
    OpenDebugWindow();
    m_Config.m_ShowWarning = true;
    SetReportShowWarning(true);
  }

  RunPendingCommand();
  // The modes may have been changed by the click handling above or by other components writing to
  // the configuration, so the menu ticks are brought into line here once a frame.
  if (m_Config.SkipModeChanged()) m_Paths.m_Menu.CheckItem(33, m_Config.m_SkipRead);
  if (m_Config.AutoModeChanged()) m_Paths.m_Menu.CheckItem(37, m_Config.m_AutoMode);

  // The layer state is asked for again because the command just run may have opened a system
  // layer, and the scenario must then wait. A false result from the executor ends the program.
  if (SystemMode <= 0 && m_Layers->GetState() == ZLayerBaseInterface::kStateIdle) return m_Executor->Step();
  return true;
}

void ZGameApp::RunPendingCommand() {
  // A request made while a native mode runs is dropped.
  if (SystemMode == 0) {
    switch (PendingSystemCommand) {
      case kLoadScreen: m_Layers->ShowSystemLayer(0); break;
      case kSaveScreen: m_Layers->ShowSystemLayer(1); break;
      case kQuickLoad:
        // Without a quick-save file the request quietly does nothing.
        if (m_Archive.QuickSaveExists()) m_Layers->ShowSystemLayer(2);
        break;
      case kQuickSave: m_Layers->ShowSystemLayer(3); break;
      case kSystemHide: m_Layers->SystemHide(); break;
      default: break;
    }
  }
  // Cleared whether or not the command ran, so an old request cannot take effect at some later
  // moment.
  PendingSystemCommand = 0;
}

// Settings written by a scenario are kept in memory and reach the file once
// a frame; a file that exists but cannot be read is set aside first, since
// the first write would replace it.
void ZGameApp::HoldSettingsFile() {
  if (m_Paths.m_IniFile.empty()) return;
  // A result above 1 is taken to mean that the file exists but could not be read; 0 and 1 are both
  // accepted.
  if (ZIniFile::Hold(ZPath::Absolute(m_Paths.m_IniFile)) > 1) {
    ReportErrorF("%s%s%s", m_Paths.m_IniFile.c_str(), " は読み込めないため設定を読み込みませんでした."_sj,
                 zvn::SetDamagedFileAside(m_Paths.m_IniFile).c_str());
    // The damaged file is out of the way by now, so holding the same path again starts afresh and
    // later writes do not replace the player's data.
    ZIniFile::Hold(ZPath::Absolute(m_Paths.m_IniFile));
  }
}

void ZGameApp::Draw() {
  if (!m_Started) return;
  // The layer manager ends the one-frame requests of its frame itself.
  m_Layers->Update();
  // Cleared after the layer manager's update, so a menu code lasts for one drawn frame at most.
  m_Config.m_MenuCode = 0;
  ZIniFile::Flush();
  // During a movie this loop does not hold the frame back, though the frame is still counted as
  // ended.
  if (m_Layers->GetState() != ZLayerBaseInterface::kStateMovie) m_FrameRate.Wait();
  m_FrameRate.EndFrame();
}

bool ZGameApp::StepWithoutDraw() {
  // The result is kept until the end, so that even the last frame is presented and its settings
  // are flushed before the caller hears false. Present stands in for Update here, and m_MenuCode
  // is left for the next Draw.
  const bool result = Step();
  if (m_Started) m_Layers->Present();
  ZIniFile::Flush();
  m_FrameRate.Wait();
  return result;
}

// With no screen the answer is true, so a run without a display still goes through Draw and its
// layer updates.
bool ZGameApp::CanDraw() { return !(m_Screen && m_Screen->IsMenuBarShown()); }

void ZGameApp::Shutdown() {
  if (!m_Started) return;
  // The files are written first, while the variables, read marks and configuration are all still
  // there. The settings are written before the held files are released.
  SaveSystemFile(m_Paths, *m_Variables, m_Config.m_SerializeLog);
  m_PassedLine->Save(ZPath::Absolute(m_Paths.m_IplFile));
  WriteUserSettings(m_Config, ZPath::Absolute(m_Paths.m_IniFile), m_Config.m_ScreenModeShown);
  ZIniFile::ReleaseAll();

  // The archive lets go of its part pointers before the parts are deleted, and the parts go before
  // the components they refer to.
  m_Archive.SetParts({});
  m_ProxyPart.reset();
  m_StatePart.reset();
  m_ExecutorPart.reset();
  m_VariablesPart.reset();
  zvn::SetDrawTarget(nullptr);
  // The layer manager goes before its host, the input and the sound components, since it may reach
  // any of them through the host.
  m_Layers.reset();
  m_LayerHost.reset();
  // Each global pointer is cleared before the object behind it is deleted, here and in the pairs
  // below.
  zvn::SetFrameInput(nullptr);
  zvn::SetEngineState(nullptr);
  zvn::SetTextHost(nullptr);
  m_TextHost.reset();
  m_Input.reset();
  ZTextDrawInfo::SetRenderer(nullptr);
  m_TextDraw.reset();
  m_Bgm.reset();
  m_Voice.reset();
  m_Se.reset();
  // The executor keeps the variables' address, so it is deleted well before them.
  m_Executor.reset();
  SetPassedLineMarks(nullptr);
  m_PassedLine.reset();
  zvn::SetTextBackLog(nullptr);
  m_BackLog.reset();
  // The text renderer was given a plain pointer to these fonts, so it has already been deleted
  // above.
  m_Fonts.reset();
  zvn::SetTextVariables(nullptr);
  m_Variables.reset();
  zvn::SetDirtyGrid(nullptr);
  m_DirtyGrid.reset();
  m_FrameRate.Release();
  // A second call, such as the destructor's after an explicit Shutdown, returns at the first line
  // because of this.
  m_Started = false;
}

void ZGameApp::SaveState(ZSerialize& s) {
  s.SetMode(true);
  TransferGameState(s, *this);
}

void ZGameApp::LoadState(ZSerialize& s) {
  s.SetMode(false);
  TransferGameState(s, *this);
  // Reading the record only fills the fields; the cursor, its visibility and the caption are then
  // applied through the usual setters.
  SetCursorFile(CursorFileName);
  if (CursorVisible)
    ShowMouseCursor();
  else
    HideMouseCursor();
  SetCaption(SystemCaption);
  // This flag is not part of the saved group, so it has to be set by hand after a load.
  SaveLoadEnabled = true;
  m_FrameRate.Recompute();
}

void ZGameApp::ShowMouseCursor() {
  // The flag is updated even when there is no window, so a state saved in a headless run still
  // records the right visibility.
  CursorVisible = true;
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow().ShowCursor(true);
}

void ZGameApp::HideMouseCursor() {
  CursorVisible = false;
  if (CApplication* app = CAppManager::GetApp()) app->GetWindow().ShowCursor(false);
}

// Only the text is recorded; no window is touched here.
void ZGameApp::SetCaption(const std::string& text) { SystemCaption = text; }

void ZGameApp::SetCaptionF(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 511 bytes plus the terminating zero.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  SetCaption(buffer);
}

// Start and LoadState pass CursorFileName itself; assigning a string to itself leaves it
// unchanged.
void ZGameApp::SetCursorFile(const std::string& fileName) { CursorFileName = fileName; }

void ZGameApp::HideCursor() {
  if (m_Input) m_Input->HideCursor();
}

void ZGameApp::UnhideCursor() {
  if (m_Input) m_Input->UnhideCursor();
}

bool ZGameApp::IsLeftPush() const { return m_Input && m_Input->IsLeftPush(); }

// The opposite of the current mode is requested, not of the last request. From a window, two
// toggles before the switch happens both ask for full screen, and RequestScreenMode drops the
// second as a repeat.
void ZGameApp::ToggleFullScreen() { RequestScreenMode(!m_Config.m_FullScreenCurrent); }

void ZGameApp::RequestScreenMode(bool fullScreen) {
  if (m_Config.m_FullScreenRequested == fullScreen) return;
  m_Config.m_FullScreenRequested = fullScreen;
  if (fullScreen) {
    // The debug list and warning boxes would sit over a full-screen display.
    if (GetDebugWindow()) DeleteDebugWindow();
    // Going back to a window does not turn warnings on again; that takes Shift+F12 in Step.
    m_Config.m_ShowWarning = false;
    SetReportShowWarning(false);
  }
}

void ZGameApp::ToggleSkipRead() {
  m_Config.m_SkipRead = !m_Config.m_SkipRead;
  // The tick is set at once here, without waiting for the check in the next Step.
  if (m_Config.SkipModeChanged()) m_Paths.m_Menu.CheckItem(33, m_Config.m_SkipRead);
}

void ZGameApp::ToggleAutoMode() {
  m_Config.m_AutoMode = !m_Config.m_AutoMode;
  if (m_Config.AutoModeChanged()) m_Paths.m_Menu.CheckItem(37, m_Config.m_AutoMode);
}

// The leading :: picks the platform function; a plain name would find this two-argument member and
// fail to compile.
void ZGameApp::ShowMessageBox(const std::string& caption, const std::string& text) {
  ::ShowMessageBox(caption, text, ZMessageBoxButtons::Ok);
}
