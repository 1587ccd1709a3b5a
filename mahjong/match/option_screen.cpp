/*
 * Runs two screens that are polled: Open loads the layers and sets the first state, then
 * ExecuteLoop is called until it returns 1. The option screen turns the stored options and volumes
 * into checked buttons and bars, follows the mouse, and writes everything back when it is left.
 * The logo screen needs no input and moves through a slide, a pause, a cross-fade and a final
 * wait.
 */
#include "mahjong/match/option_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/game_config.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_services.h"
#include "platform/os/frame_timer.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "layers/frame_input.h"
#include "script/services_layers.h"

namespace {

constexpr int kButtonLayer = 1;
constexpr int kBarLayer = 2;
constexpr int kOkButton = 200;
constexpr int kCancelled = -2;
constexpr long long kOne = 100000000;
constexpr int kOptions = 4;
constexpr int kBarY[3] = {134, 164, 194};
constexpr int kBarX = 162;

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

// Bars 0, 1 and 2 are music, voice and sound effects, and the index is not checked. Null means
// there is no configuration, which callers must test.
int* Volume(int bar) {
  ZGameConfig* config = MJServices().config;
  if (!config) return nullptr;
  int* volumes[3] = {&config->m_MusicMaxVolume, &config->m_VoiceMaxVolume, &config->m_SEffectMaxVolume};
  return volumes[bar];
}

// Without a frame timer no time passes, so the waits of the logo screen do not advance.
int ElapsedMs() {
  const ZFrameRateManager* rate = MJServices().frameRate;
  return rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
}

const char* ButtonFile() {
  static const std::string name = "MJ/オプション.zbt"_sj;
  return name.c_str();
}

}  // namespace

// The bar is logarithmic: volume 0 gives 200, -5000 about 20 and -10000 about 2.
int ZMJOptionScreen::VolumeToBar(int volume) {
  return static_cast<int>(std::pow(10.0, volume * 0.0002) * 200.0);
}

int ZMJOptionScreen::BarToVolume(int bar) {
  // The logarithm of 0 does not exist, so an empty bar is answered first. Bar 1 would give about
  // -11505 and is held to -10000 below.
  if (bar <= 0) return -10000;
  return std::max(-10000, static_cast<int>(std::log10(bar * 0.005) * 5000.0));
}

int ZMJOptionScreen::BarAt(int x, int y) {
  // The area is wider than the bar itself, x 133 to 391 against 162 to 362, so that both ends are
  // easy to reach. ExecuteLoop clamps the rest.
  if (x <= 132 || x >= 392) return -1;
  for (int i = 0; i < 3; ++i)
    if (y > kBarY[i] - 10 && y < kBarY[i] + 18) return i;
  return -1;
}

void ZMJOptionScreen::Open() {
  ZLayerBaseInterface& layers = *MJServices().layers;
  layers.SetScreenTrans(46, 43);
  layers.ClearAllReadyFiles();
  ZMJGameHost::LoadMatchLayer(0, "MJ/オプション背景.jpg"_sj);
  const bool buttons = ZMJGameHost::LoadMatchLayer(kButtonLayer, ButtonFile());
  ZMJGameHost::LoadMatchLayer(kBarLayer, "MJ/オプションVOL.zpb"_sj);
  for (int i = 0; i < kOptions; ++i) {
    // A value that is no choice checks nothing, so it stores as 2.
    const long long v = MJVariables().GetNumberByName("#opt", i) / kOne;
    // Buttons 6 to 9 stand for value 0, 16 to 19 for 1 and 26 to 29 for 2. Option 2 with value 1
    // checks button 18.
    if (v >= 0 && v <= 2) Layer(kButtonLayer).ButtonSetCheck(6 + 10 * static_cast<int>(v) + i, true);
  }
  for (int i = 0; i < 3; ++i) {
    const int* volume = Volume(i);
    // With no configuration the volume counts as 0, which shows a full bar.
    m_Bars[i] = VolumeToBar(volume ? *volume : 0);
    Layer(kBarLayer).BarSetValueInt(i, m_Bars[i]);
    Layer(kBarLayer).BarShow(i, kBarX, kBarY[i]);
  }
  layers.StartScreenTrans();
  // Without its OK button the screen could never be left: it closes at
  // the next step and stores nothing.
  m_State = buttons ? 0 : -1;
}

// State -1 is closed, 0 waits for its first step and 1 takes input. Input starts only after the OK
// button has been found.
int ZMJOptionScreen::ExecuteLoop() {
  if (m_State < 0) return 1;
  ZLayerInterface& buttons = Layer(kButtonLayer);
  if (m_State == 0) {
    if (!buttons.HasButton(kOkButton)) {
      ReportErrorF("%s%s%d%s", ButtonFile(), "にボタン"_sj, kOkButton, "がありません."_sj);
      m_State = -1;
      return 1;
    }
    buttons.StartInput();
    m_State = 1;
    return 0;
  }
  const int r = buttons.ButtonGetResult();
  // Cancelling stores the settings just as OK does.
  if (r == kOkButton || r == kCancelled) {
    Save();
    return 1;
  }
  ZEngineInput* input = MJServices().input;
  if (input && input->IsLeftPress()) {
    int x = -1, y = -1;
    input->GetMousePos(x, y);
    const int bar = BarAt(x, y);
    if (bar >= 0) {
      // The bar follows the mouse while the button is held: x 262 gives 100. The volume itself
      // changes in Save.
      m_Bars[bar] = std::clamp(x - kBarX, 0, 200);
      Layer(kBarLayer).BarSetValueInt(bar, m_Bars[bar]);
    }
  }
  return 0;
}

void ZMJOptionScreen::Save() {
  ZLayerInterface& buttons = Layer(kButtonLayer);
  for (int i = 0; i < kOptions; ++i) {
    // With neither the first nor the second button checked the value is 2, so the third button
    // need not be asked.
    const int v = buttons.ButtonGetCheck(6 + i) ? 0 : buttons.ButtonGetCheck(16 + i) ? 1 : 2;
    MJVariables().SetNumberByName(v * kOne, "#opt", i);
  }
  for (int i = 0; i < 3; ++i)
    if (int* volume = Volume(i)) *volume = BarToVolume(m_Bars[i]);
  buttons.EndInput();
  m_State = -1;
}

void ZMJLogoScreen::Open() {
  ZLayerBaseInterface& layers = *MJServices().layers;
  layers.ClearAllReadyFiles();
  Layer(0).LoadReadyFile("<:FFFFFF:>");
  ZMJGameHost::LoadMatchLayer(1, "System/ころぽ工房キャラ.zmb"_sj);
  ZMJGameHost::LoadMatchLayer(2, "System/ころぽ工房ロゴ.zan"_sj);
  ZLayerInterface& character = Layer(1);
  character.TrailSet(0, 2, 50, 2, true);
  character.AnimSet(0, 0);
  character.AnimSetPos(0, -520, 45);
  character.AnimStart(0);
  Layer(2).DrawReserve(2);
  layers.StartScreenTrans();
  m_State = 0;
  // The counter has three uses: steps left in the slide, milliseconds in the pauses and steps done
  // in the fade. Each change of state resets it.
  m_Counter = 45;
}

int ZMJLogoScreen::ExecuteLoop() {
  switch (m_State) {
    case 0: {
      // The character slides in from the left, slowing onto x 335.
      Layer(1).AnimSetPos(0, 335 - m_Counter * m_Counter / 2, 45);
      // The offset is half the square of the counter: 45 gives x -677, 10 gives 285 and 0 gives
      // 335. The step at 0 is still drawn before the state changes.
      if (m_Counter-- <= 0) {
        m_State = 1;
        m_Counter = 0;
      }
      return 0;
    }
    case 1:
      m_Counter += ElapsedMs();
      if (m_Counter > 500) {
        Layer(1).Hide();
        ZLayerInterface& logo = Layer(2);
        // Part 1 starts invisible, and part 0 stands fully visible where the character stopped, so
        // the change of layer does not jump.
        logo.AnimSet(1, 0);
        logo.DrawSetAlpha(1, 0);
        logo.AnimSetPos(1, 94, 140);
        logo.AnimSet(0, 1);
        logo.DrawSetAlpha(0, 255);
        logo.AnimSetPos(0, 335, 45);
        logo.AnimStart(1);
        logo.AnimStart(0);
        m_State = 2;
        m_Counter = 0;
      }
      return 0;
    case 2: {
      ZLayerInterface& logo = Layer(2);
      // Over the counts 0 to 30 part 0 fades from 255 to 105, while part 1 rises from 0 to 255.
      logo.DrawSetAlpha(0, (51 - m_Counter) * 5);
      logo.DrawSetAlpha(1, m_Counter * 255 / 30);
      if (++m_Counter > 30) {
        m_State = 3;
        m_Counter = 0;
      }
      return 0;
    }
    default:
      m_Counter += ElapsedMs();
      return m_Counter > 2000 ? 1 : 0;
  }
}
