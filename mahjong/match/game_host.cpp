/*
 * Steps one native mode at a time through the member function pointer m_State. NativeModeIdle
 * chooses a start state from SystemMode, which leads to a run state, then to EndNativeMode and
 * back to idle through ResetNativeMode. A match has a second machine inside RunMatch: Main
 * advances m_Step by one frame and returns a positive result when the match is over. The
 * constructor publishes the host's members and shared objects to the match code, and the
 * destructor withdraws them.
 */
#include "mahjong/match/game_host.h"

#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_records.h"
#include "platform/memory_file.h"
#include "platform/os/frame_timer.h"
#include "platform/random.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "script/services_layers.h"
#include "script/services_sound.h"
#include "script/variables.h"

namespace {

// Modes 100 to 130 start the match machine at step 0; for the others SetupMatchMode uses the mode
// number itself as the first step.
bool IsMatchMode(int mode) {
  return mode == 100 || mode == 110 || mode == 120 || mode == 130 || mode == 650 || mode == 980 ||
         (mode >= 800 && mode <= 899);
}

}  // namespace

ZMJGameHost::ZMJGameHost(const ZGameHostServices& services)
    : m_Services(services), m_Variables(*services.vars) {
  SetMJServices(&m_Services);
  SetMJVariables(&m_Variables);
  SetMJMeta(&MJMetaCtrl());
  SetDebugMonitor(&MJDebugMonitor());
  SetMJHandDrawPos(&MJDraw());
}

ZMJGameHost::~ZMJGameHost() {
  RestoreSound();
  // The installed pointers lead partly into this object's own members, so they are taken back
  // before those members are destroyed.
  SetMJHandDrawPos(nullptr);
  SetDebugMonitor(nullptr);
  SetMJMeta(nullptr);
  SetMJVariables(nullptr);
  SetMJServices(nullptr);
}

void ZMJGameHost::ResetNativeMode() {
  if (m_Services.frameRate) m_Services.frameRate->UseAlternatePeriod(false);
  m_Services.app->SystemMode = 0;
  m_Services.app->SystemStr.clear();
  m_State = &ZMJGameHost::NativeModeIdle;
  RestoreSound();
}

void ZMJGameHost::NativeModeStep() {
  ZEngineState& app = *m_Services.app;
  // Tested before the layer state, so an abort also ends a mode while a transition is running.
  if (app.AbortFlag) {
    app.InnerResult = -1;
    ResetNativeMode();
    return;
  }
  // A mode does not advance while a transition or wait runs.
  if (m_Services.layers->GetState() != ZLayerBaseInterface::kStateIdle) return;
  (this->*m_State)();
}

void ZMJGameHost::SetRandomSeed(std::uint32_t seed) { EngineRandom().SetSeed(seed); }

void ZMJGameHost::SetAutoPlayHands(int hands) { m_AutoPlayHands = hands; }

// Only selects the state; it runs on the next step that is not held up. An unknown mode, 0
// included, goes straight to the reset.
void ZMJGameHost::NativeModeIdle() {
  const int mode = m_Services.app->SystemMode;
  if (IsMatchMode(mode))
    m_State = &ZMJGameHost::StartMatch;
  else if (mode == 990)
    m_State = &ZMJGameHost::StartOptions;
  else if (mode == 999)
    m_State = &ZMJGameHost::StartLogo;
  else
    m_State = &ZMJGameHost::ResetNativeMode;
}

void ZMJGameHost::StartMatch() {
  m_Services.app->InnerResult = 0;
  m_Services.bgm->SetFadeSpeed(200);
  SetupMatchMode(m_Services.app->SystemMode);
  // The transition keeps the layers from being idle, so RunMatch gets its first frame after it has
  // finished.
  m_Services.layers->StartScreenTrans();
  m_State = &ZMJGameHost::RunMatch;
}

void ZMJGameHost::RunMatch() {
  const int r = Main();
  if (r > 0) {
    m_Services.app->InnerResult = r;
    m_State = &ZMJGameHost::EndNativeMode;
  }
}

void ZMJGameHost::StartOptions() {
  m_Services.layers->SetScreenTrans(46, 16);
  m_OptionScreen.Open();
  m_State = &ZMJGameHost::RunOptions;
}

void ZMJGameHost::RunOptions() {
  const int r = m_OptionScreen.ExecuteLoop();
  if (r > 0) {
    m_Services.app->InnerResult = r;
    m_State = &ZMJGameHost::EndNativeMode;
  }
}

void ZMJGameHost::StartLogo() {
  m_LogoScreen.Open();
  m_State = &ZMJGameHost::RunLogo;
}

void ZMJGameHost::RunLogo() {
  // The logo leaves the result as it was.
  if (m_LogoScreen.ExecuteLoop() > 0) m_State = &ZMJGameHost::EndNativeMode;
}

void ZMJGameHost::EndNativeMode() { ResetNativeMode(); }

// A hand limit set by the program wins in any mode. With -1, mode 120 stops after 2 hands and the
// others get 0, meaning no limit.
void ZMJGameHost::SetupMatchMode(int mode) {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  // The program's hand limit, else two hands in the automatic test mode.
  m_HandLimit = m_AutoPlayHands >= 0 ? m_AutoPlayHands : mode == 120 ? 2 : 0;
  m_HandCount = 0;
  if (mode >= 100 && mode <= 130 && mode % 10 == 0) {
    m_Step = 0;
    meta.FreePlay = mode == 110;
    meta.AutoPlay = mode == 120;
    meta.Debug = mode == 130;
    // Settings of the test modes never reach a story match.
    meta.ComSelect = false;
    meta.ComOpen = false;
    if (mode == 130) meta.Assist = true;
    if (mode == 120) {
      // Records just the channels that were on, so one already off stays off afterwards. The ||
      // keeps an earlier record if this mode is set up again while the sound is still off.
      m_SoundOff[0] = m_SoundOff[0] || m_Services.bgm->IsEnabled();
      m_SoundOff[1] = m_SoundOff[1] || m_Services.voice->IsEnabled();
      m_SoundOff[2] = m_SoundOff[2] || m_Services.se->IsEnabled();
      m_Services.bgm->SetEnabled(false);
      m_Services.voice->SetEnabled(false);
      m_Services.se->SetEnabled(false);
    }
    // A program limit turns on automatic play in modes 100 to 130, but the sound goes off only in
    // mode 120.
    if (m_AutoPlayHands >= 0) meta.AutoPlay = true;
  } else if (mode >= 800 && mode <= 899) {
    m_Step = mode;
    meta.ComSelect = true;
    meta.ComOpen = true;
  } else {
    m_Step = mode;
  }
}

void ZMJGameHost::RestoreSound() {
  if (m_SoundOff[0]) m_Services.bgm->SetEnabled(true);
  if (m_SoundOff[1]) m_Services.voice->SetEnabled(true);
  if (m_SoundOff[2]) m_Services.se->SetEnabled(true);
  // Forgetting the record makes a repeated call harmless; both the mode reset and the destructor
  // call this.
  m_SoundOff[0] = m_SoundOff[1] = m_SoundOff[2] = false;
}

int ZMJGameHost::Main() {
  MainPrologue();
  int result = 0;
  // The phases are tried in order, and the one that owns the current step ends the frame. A turn
  // step has no result to pass on, so it returns 0.
  if (StepStart(result)) return result;
  if (StepTurn()) return 0;
  if (StepSettle(result)) return result;
  switch (m_Step) {
    case 980:
      MJRule().OpenRuleScreen(false);
      m_Step = 981;
      return 0;
    case 981:
      // The screen's own positive value is replaced by the fixed result 98.
      return MJRule().ExecuteRuleScreen() > 0 ? kRuleScreenResult : 0;
    default:
      // The test bench's steps; any other step has no action: the match
      // stays where it is.
      if (m_Step >= 800 && m_Step <= 899) m_Step = m_Bench.Main(m_Step);
      return 0;
  }
}

bool ZMJGameHost::LoadMatchLayer(int layer, const std::string& fileName) {
  ZLayerInterface* target = MJServices().layers->GetLayer(layer);
  // Exists returns 0 for a file that is there.
  if (CMemoryFile().Exists(ZPath(fileName)) != 0) {
    ReportErrorF("%s%s", fileName.c_str(), "が見つかりません."_sj);
    target->ClearReadyFile();
    return false;
  }
  target->LoadReadyFile(fileName);
  return true;
}
