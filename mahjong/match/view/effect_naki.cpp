/*
 * Plays the effects of a match as small state machines: a start method sets the state and, for
 * most effects, prepares the layer handles, then the matching loop method is called once per frame
 * and advances one step. No call waits. Some steps count calls and others elapsed milliseconds, so
 * the frame rate changes the speed of the first kind alone. Each effect keeps its own state, and
 * the call effect runs the cut-in inside its own loop. The call word and the popup share a layer
 * but use separate handles, 0 to 40 and 55 to 66.
 */
#include "mahjong/match/view/effect_naki.h"

#include <algorithm>
#include <string>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/os/frame_timer.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

constexpr int kStickLayer = 6, kStickEffectLayer = 7, kRyukyokuLayer = 9, kNakiLayer = 15, kCutInLayer = 16;

// Particle pictures are numbered base + variant + frame * variants. The sets are packed end to
// end: 3 * 6 pictures from 0, 2 * 6 from 18 and 2 * 6 from 30, followed by the words from 42.
struct NakiKind {
  int word, base, variants, frames, size, se;
};
constexpr NakiKind kKinds[6] = {{42, 0, 3, 6, 150, 6},  {43, 0, 3, 6, 150, 6},  {44, 18, 2, 6, 120, 3},
                                {45, 18, 2, 6, 120, 3}, {46, 18, 2, 6, 120, 3}, {47, 30, 2, 6, 150, 4}};
constexpr int kWordX[2] = {280, 260}, kWordY[2] = {376, 76}, kParticleY[2] = {426, 126};

// By player index (0 the user, 1 the computer).
constexpr int kTenpaiX[2] = {400, 400}, kTenpaiY[2] = {451, 121};
// A plate starts at its rest position plus the travel: the user's comes in from the left, the
// computer's from the right.
constexpr int kPlateX[2] = {0, 200}, kPlateY[2] = {467, 137}, kPlateTravel[2] = {-600, 600};

constexpr int kStickX[2] = {14, 668}, kStickY[2] = {344, 232};
constexpr int kStickStart[2] = {1100, -1100}, kStickSmall[2] = {-4, 4};

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

void Put(ZLayerInterface& layer, int handle, int anime, int x, int y) {
  layer.AnimPlay(handle, anime);
  layer.AnimSetPos(handle, x, y);
}

// Without a frame rate manager this is 0, so steps timed in milliseconds stand still while those
// counted in calls go on.
int FrameMs() {
  const ZFrameRateManager* rate = MJServices().frameRate;
  return rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
}

void PlaySe(int index) {
  if (ZSeManagerInterface* se = MJServices().se) se->Play(index);
}

bool ButtonHeld() {
  ZEngineInput* input = MJServices().input;
  return input && (input->IsLeftPress() || input->IsRightPress());
}

bool Clicked() {
  ZEngineInput* input = MJServices().input;
  return input && (input->IsLeftPush() || input->IsRightPush());
}

void PlayVoice(const std::string& file) {
  if (ZVoiceChannelInterface* voice = MJServices().voice) {
    voice->Load(file);
    PlayVoiceOnce();
  }
}

int Random(int n) { return static_cast<int>(GetRandomBelow(EngineRandom(), static_cast<std::uint32_t>(n))); }

// The fade-out alpha of the cut-in's last 150 ms.
int FadeAlpha(int t) { return (150 - t) * 255 / 150; }

}  // namespace

void ZMJEffectCutIn::Start(int charaId) {
  // The hundreds of the state give the character and the rest the step, so 102 is step 2 of
  // character 1.
  m_State = charaId == 0 || charaId == 1 ? 100 * charaId : -1;
  m_Counter = 0;
  m_Emission = 0;
  // The ages have no initial value; -1 marks a slot as unused, and the state of -1 keeps the loop
  // away from them until this has run.
  std::fill(std::begin(m_Age), std::end(m_Age), -1);
}

void ZMJEffectCutIn::Emit(int x, int y, int anime, int interval) {
  m_Emission += FrameMs();
  if (m_Emission < interval) return;
  // A long frame emits one sprite; the rest of its time is no backlog for
  // the frames after it.
  m_Emission = (m_Emission - interval) % interval;
  for (int i = 0; i < kSlots; ++i) {
    if (m_Age[i] >= 0) continue;
    m_Age[i] = 0;
    // Trail handles run from 10 to 299, between the low handles 0 to 2 and the figure and strip at
    // 300 and 301.
    Put(Layer(kCutInLayer), 10 + i, anime, x, y);
    return;
  }
}

int ZMJEffectCutIn::Age(int limit) {
  bool active = false;
  for (int i = 0; i < kSlots; ++i) {
    if (m_Age[i] < 0) continue;
    active = true;
    // Age runs after Emit in the same frame, so a new sprite is charged with that frame's time at
    // once.
    m_Age[i] += FrameMs();
    if (m_Age[i] > limit) {
      m_Age[i] = -1;
      Layer(kCutInLayer).AnimPlay(10 + i, -1);
    }
  }
  return active ? 0 : -1;
}

void ZMJEffectCutIn::ClearTrail() {
  for (int i = 0; i < kSlots; ++i) {
    if (m_Age[i] < 0) continue;
    m_Age[i] = -1;
    Layer(kCutInLayer).AnimPlay(10 + i, -1);
  }
}

int ZMJEffectCutIn::ExecuteLoop() {
  if (m_State < 0) return -1;
  ZLayerInterface& layer = Layer(kCutInLayer);
  const int chara = m_State >= 100 ? 1 : 0;
  const int figure = chara == 0 ? 300 : 1;
  // The first call only sets things up, with the figure off to one side and handle 0 fully
  // transparent; movement starts with the next call.
  if (m_State == 0 || m_State == 100) {
    const int x = chara == 0 ? -600 : 800;
    Put(layer, 0, 0, 0, 0);
    layer.DrawSetAlpha(0, 0);
    Put(layer, figure, 1, x, 0);
    Put(layer, 2, 2, x, 0);
    layer.AnimPlay(301, 3);
    layer.DrawSetSize(301, 2400, 600);
    layer.AnimSetPos(301, 0, 0);
    PlaySe(16);
    m_Counter = 0;
    ++m_State;
    return 0;
  }
  const int step = m_State % 100;
  // The strip is 2400 wide, so even a shift of 800 to the left leaves 1600 pixels of it.
  if (step == 1 || step == 2) layer.AnimSetPos(301, -Random(800), 0);
  switch (m_State) {
    case 1: {
      m_Counter = std::min(m_Counter + FrameMs(), 1000);
      const int t = m_Counter;
      // The alpha stops at 216, which is 255 * 85 / 100, so the fade-out of step 3 takes over
      // without a jump.
      layer.DrawSetAlpha(0, t <= 500 ? t * 432 / 1000 : 216);
      // The slide slows towards its end: x is -600 at t = 0, 0 at 500 and 200 at 1000. The largest
      // product, 1000000 * 800, still fits an int.
      const int e = ((1000 - t) * (t - 1000) + 1000000) * 800 / 1000000 - 600;
      layer.AnimSetPos(300, e, 0);
      layer.AnimSetPos(2, e, 0);
      Emit(e, 0, 4, 50);
      Age(500);
      if (t == 1000) {
        m_State = 2;
        m_Counter = 0;
      }
      break;
    }
    case 2:
    case 102:
      // The cap makes the test for equality below dependable, however long a frame is.
      m_Counter = std::min(m_Counter + FrameMs(), 800);
      if (m_State == 2) {
        Age(500);
      } else {
        // The drift from 100 to 50 joins the end of state 101 to the start of state 103, which
        // carries on from 50 to -50.
        layer.AnimSetPos(1, 100 - m_Counter * 50 / 800, 0);
        layer.AnimSetPos(2, 100 - m_Counter * 50 / 800, 0);
      }
      if (m_Counter == 800) {
        layer.AnimPlay(301, -1);
        layer.AnimPlay(2, -1);
        ++m_State;
        m_Counter = 0;
      }
      break;
    case 3:
    case 103:
      m_Counter = std::min(m_Counter + FrameMs(), 150);
      layer.DrawSetAlpha(0, FadeAlpha(m_Counter) * 85 / 100);
      layer.DrawSetAlpha(figure, FadeAlpha(m_Counter));
      if (m_State == 3) {
        ClearTrail();
      } else {
        layer.AnimSetPos(1, 50 - m_Counter * 100 / 150, 0);
      }
      if (m_Counter == 150) {
        layer.AnimPlay(0, -1);
        layer.AnimPlay(figure, -1);
        m_State = -1;
      }
      break;
    case 101:
      // This step counts calls, 16 at a time, and so takes 16 calls at any frame rate.
      m_Counter = std::min(m_Counter + 16, 255);
      layer.DrawSetAlpha(0, m_Counter * 85 / 100);
      layer.AnimSetPos(1, 800 - m_Counter * 700 / 255, 0);
      layer.AnimSetPos(2, 800 - m_Counter * 700 / 255, 0);
      if (m_Counter == 255) {
        m_State = 102;
        m_Counter = 0;
      }
      break;
    default:
      m_State = -1;
      break;
  }
  return m_State < 0 ? -1 : 0;
}

void ZMJEffectNaki::NakiDrawStart(int row, int kind, int charaId) {
  row = row == 1 ? 1 : 0;
  std::fill(std::begin(m_ParticleAnime), std::end(m_ParticleAnime), -1);
  // A negative progress is a delay. In row 0 the burst runs from the left, in row 1 from the
  // right, each start being blurred by a random part.
  for (int i = 0; i < kParticles; ++i)
    m_Progress[i] = row == 0 ? -i - Random(40) : i - Random(40) - (kParticles - 1);
  // The word's delay matches that of the particle at its near edge, random part aside: particle 14
  // at x = 280 has -14, and in row 1 particle 27 at x = 540 has -12.
  m_WordCounter = row == 0 ? -14 : (kWordX[1] + kWordX[0]) / 20 - (kParticles - 1);
  m_Row = row;
  m_Kind = kind;
  m_CharaId = charaId;
  m_NakiState = row == 1 && kind == 5 && (charaId == 0 || charaId == 1) ? 0 : 100;
  ZLayerInterface& layer = Layer(kNakiLayer);
  layer.AnimSet(0, kind >= 0 && kind < 6 ? kKinds[kind].word : -1);
  layer.DrawSetAlpha(0, 0);
  layer.AnimSetPos(0, kWordX[row], kWordY[row]);
  layer.AnimStart(0);
}

void ZMJEffectNaki::NakiDrawExecuteLoopOne(int row, int i, int kind, int progress) {
  if (kind < 0 || kind >= 6) {
    // An unknown kind is logged for each particle on each call, but the caller still advances the
    // progress, so the effect ends as usual.
    ErrorLogger().Out("ZMJEffectNaki::NakiDrawExecuteLoopOne");
    return;
  }
  const NakiKind& k = kKinds[kind];
  // Particle 5 of kind 2 at progress 50 gets 1 + 3 * 2 + 18 = 25. Progress 98 still gives frame 5,
  // the last one.
  const int anime = progress >= 0 && progress <= 98 ? i % k.variants + progress * k.frames / 99 * k.variants + k.base : -1;
  ZLayerInterface& layer = Layer(kNakiLayer);
  // The animation is restarted only when the picture changes; size and position follow on each
  // visible step.
  if (anime != m_ParticleAnime[i]) {
    m_ParticleAnime[i] = anime;
    if (anime < 0) {
      layer.AnimPlay(i + 1, -1);
    } else {
      layer.AnimSet(i + 1, anime);
      layer.DrawSetSize(i + 1, k.size, k.size);
      layer.AnimStart(i + 1);
    }
  }
  if (anime < 0) return;
  // The size grows from a third towards k.size and slows down: the bracket is 4900 at progress 0
  // and would reach 14701 at 99. Dividing by 29402 gives half the size, which centres the particle
  // on its point.
  const int m = ((198 - progress) * progress + 4900) * k.size;
  layer.DrawSetSize(i + 1, m / 14701, m / 14701);
  layer.AnimSetPos(i + 1, 20 * i - m / 29402, kParticleY[row] - m / 29402);
}

int ZMJEffectNaki::NakiDrawExecuteLoop() {
  ZLayerInterface& layer = Layer(kNakiLayer);
  switch (m_NakiState) {
    case 0:
      m_CutIn.Start(m_CharaId);
      m_NakiState = 1;
      break;
    case 1:
      if (m_CutIn.ExecuteLoop() < 0) m_NakiState = 100;
      break;
    case 100:
      // The sound waits for this state so that it comes after the cut-in, together with the word.
      if (m_Kind >= 0 && m_Kind < 6) PlaySe(kKinds[m_Kind].se);
      m_NakiState = 101;
      break;
    case 101: {
      if (m_WordCounter < 84) m_WordCounter += 8;
      if (m_WordCounter >= 84) {
        layer.DrawSetAlpha(0, 255);
      } else if (m_WordCounter >= 0) {
        layer.DrawSetAlpha(0, m_WordCounter * 255 / 84);
      }
      bool done = true;
      for (int i = 0; i < kParticles; ++i) {
        // All particles advance before the end is judged. One that starts at -78 needs 23 calls to
        // pass 99.
        m_Progress[i] += 8;
        NakiDrawExecuteLoopOne(m_Row, i, m_Kind, m_Progress[i]);
        done = done && m_Progress[i] > 99;
      }
      if (done) {
        for (int h = 1; h <= kParticles; ++h) layer.AnimPlay(h, -1);
        m_WordCounter = 0;
        m_NakiState = 102;
      }
      break;
    }
    case 102:
      m_WordCounter += FrameMs();
      if (m_WordCounter >= 201) {
        m_WordCounter = 0;
        m_NakiState = 103;
      }
      break;
    case 103:
      m_WordCounter = std::min(m_WordCounter + 43, 255);
      layer.DrawSetAlpha(0, 255 - m_WordCounter);
      if (m_WordCounter == 255) {
        layer.AnimPlay(0, -1);
        // The handle is hidden by now; its alpha is put back so that its next use does not start
        // transparent.
        layer.DrawSetAlpha(0, 255);
        m_NakiState = -1;
      }
      break;
    default:
      break;
  }
  return m_NakiState < 0 ? -1 : 0;
}

void ZMJEffectNaki::RyukyokuDrawStart(int announcement, bool flag) {
  // An unknown announcement leaves a running one untouched.
  if (announcement < 0 || announcement > 3) return;
  ZLayerInterface& layer = Layer(kRyukyokuLayer);
  m_RyukyokuCounter = 0;
  if (announcement == 0) {
    Put(layer, 0, 0, 400, 236);
    layer.DrawSetAlpha(0, 0);
    PlaySe(10);
    PlayVoice("Voice/他_R02.ogg"_sj);
    m_RyukyokuState = 0;
  } else if (announcement < 3) {
    const int p = announcement == 1 ? 1 : 0;
    m_RyukyokuPlayer = p;
    // The offset of (100, 25) is half the final size of 200 by 50, which state 10 shrinks to
    // around the same centre.
    Put(layer, 3 + p, flag ? 1 : 2, kTenpaiX[p] - 100, kTenpaiY[p] - 25);
    layer.DrawSetAlpha(3 + p, 0);
    Put(layer, 1 + p, 3 + p, kPlateX[p] + kPlateTravel[p], kPlateY[p]);
    PlayVoice(flag ? "Voice/他_R00.ogg"_sj : "Voice/他_R01.ogg"_sj);
    m_RyukyokuState = 10;
  } else {
    m_RyukyokuState = 30;
  }
}

int ZMJEffectNaki::RyukyokuDrawExecuteLoop() {
  ZLayerInterface& layer = Layer(kRyukyokuLayer);
  int& c = m_RyukyokuCounter;
  switch (m_RyukyokuState) {
    case 0:
      c = std::min(c + 16, 84);
      layer.DrawSetAlpha(0, c * 255 / 84);
      layer.DrawSetSize(0, c * 280 / 84, 10);
      // The bar widens around x = 400: c * 280 / 168 is half its width. State 1 then opens it from
      // 10 to 100 high around y = 286.
      layer.AnimSetPos(0, 400 - c * 280 / 168, 281);
      if (c == 84) {
        m_RyukyokuState = 1;
        c = 0;
      }
      break;
    case 1: {
      c = std::min(c + 8, 84);
      const int h = c * 90 / 84 + 10;
      layer.DrawSetSize(0, 280, h);
      layer.AnimSetPos(0, 260, 286 - h / 2);
      if (c == 84) {
        m_RyukyokuState = 90;
        m_RyukyokuTimer = 1000;
      }
      break;
    }
    case 10: {
      const int p = m_RyukyokuPlayer;
      c = std::min(c + 1, 10);
      const int w = (20 - c) * 20, h = (20 - c) * 5;
      layer.DrawSetAlpha(3 + p, c * 255 / 10);
      layer.DrawSetSize(3 + p, w, h);
      layer.AnimSetPos(3 + p, kTenpaiX[p] - w / 2, kTenpaiY[p] - h / 2);
      // The squared remainder slows the plate as it arrives: of a travel of -600, -486 is left at
      // c = 1, -150 at 5 and 0 at 10.
      layer.AnimSetPos(1 + p, kPlateX[p] + kPlateTravel[p] * (10 - c) * (10 - c) / 100, kPlateY[p]);
      if (c == 10) {
        m_RyukyokuState = 90;
        m_RyukyokuTimer = 900;
      }
      break;
    }
    case 30:
      // A button still down from before has to be released first, or it would end the wait of
      // state 31 at once.
      if (ButtonHeld()) break;
      m_RyukyokuTimer = MJMeta().IsAutoPlay() ? 1000 : 2000;
      m_RyukyokuState = 31;
      break;
    case 31:
      m_RyukyokuTimer -= FrameMs();
      if (m_RyukyokuTimer < 0 || ButtonHeld()) {
        m_RyukyokuState = 32;
        c = 0;
      }
      break;
    case 32:
      c = std::min(c + 32, 255);
      // The closing covers the handles of all announcements, whichever were shown: title and words
      // fade while the plates slide back out.
      for (int h : {0, 3, 4}) layer.DrawSetAlpha(h, 255 - c);
      for (int p = 0; p < 2; ++p) layer.AnimSetPos(1 + p, kPlateX[p] + kPlateTravel[p] * c / 255, kPlateY[p]);
      if (c == 255) {
        for (int h = 0; h <= 4; ++h) {
          layer.DrawSetAlpha(h, 255);
          layer.AnimPlay(h, -1);
        }
        m_RyukyokuState = -1;
      }
      break;
    case 90:
      m_RyukyokuTimer -= FrameMs();
      // The announcement ends here but its images stay on the layer until the closing takes them
      // off.
      if (m_RyukyokuTimer < 0) m_RyukyokuState = -1;
      break;
    default:
      break;
  }
  return m_RyukyokuState < 0 ? -1 : 0;
}

void ZMJEffectNaki::PopupStart(bool win) {
  ZLayerInterface& layer = Layer(kNakiLayer);
  const int images[2][2] = {{55, 64}, {66, win ? 60 : 61}};
  for (const auto& [handle, anime] : images) {
    layer.AnimSet(handle, anime);
    layer.AnimSetPos(handle, 0, 0);
    layer.DrawSetAlpha(handle, 0);
    layer.AnimStart(handle);
  }
  m_PopupWin = win;
  m_PopupState = 0;
  m_PopupCounter = 0;
}

int ZMJEffectNaki::PopupExecuteLoop() {
  ZLayerInterface& layer = Layer(kNakiLayer);
  if (m_PopupState == 0) {
    const int c = m_PopupCounter = std::min(m_PopupCounter + 1, 10);
    layer.DrawSetAlpha(55, c * 153 / 10);
    layer.DrawSetAlpha(66, c * 255 / 10);
    // The picture shrinks onto the centre (400, 300), from 448 by 224 at c = 1 to 160 by 80 at c =
    // 10.
    const int e = 75 - 5 * c, w = e * 64 / 10, h = e * 32 / 10;
    layer.DrawSetSize(66, w, h);
    layer.AnimSetPos(66, 400 - w / 2, 300 - h / 2);
    // Each step puts one more image at the same place, on handles 56 to 65, which fill the gap
    // between the popup's two other handles.
    Put(layer, 55 + c, m_PopupWin ? 62 : 63, 100, 200);
    if (c == 10) {
      m_PopupState = 2;
      m_PopupCounter = 4500;
    }
  } else if (m_PopupState == 2) {
    m_PopupCounter -= FrameMs();
    if (m_PopupCounter < 0 || Clicked()) m_PopupState = -1;
  }
  return m_PopupState < 0 ? -1 : 0;
}

void ZMJEffectNaki::ReachBouStart(int player, bool special) {
  m_ReachPlayer = player == 1 ? 1 : 0;
  m_ReachSpecial = special;
  m_ReachState = 0;
  m_ReachCount = 0;
}

int ZMJEffectNaki::ReachBouExecuteLoop() {
  const int p = m_ReachPlayer;
  ZLayerInterface& stick = Layer(kStickLayer);
  switch (m_ReachState) {
    case 0:
      stick.AnimPlay(p, 0);
      stick.DrawSetSize(p, 354, 30);
      // This is the pose of state 1 for m = 400: three times the size of 118 by 10 and the full
      // start offset, centred where the stick will lie.
      stick.AnimSetPos(p, kStickX[p] + kStickStart[p] + kStickSmall[p] + 59 - 177, kStickY[p] + 5 - 15);
      Layer(kStickEffectLayer).AnimPlay(p, -1);
      m_ReachState = 1;
      break;
    case 1: {
      const int n = m_ReachCount++;
      // m falls from 361 to 0 over 20 calls, so the stick slows down and shrinks to 118 by 10,
      // still 4 pixels off its place.
      const int m = (19 - n) * (19 - n);
      const int w = m * 236 / 400 + 118, h = m * 20 / 400 + 10;
      stick.AnimSetPos(p, m * kStickStart[p] / 400 + kStickSmall[p] + kStickX[p] - w / 2 + 59, kStickY[p] - h / 2 + 5);
      stick.DrawSetSize(p, w, h);
      if (m_ReachCount == 20) m_ReachState = 2;
      break;
    }
    case 2: {
      // The last 4 pixels are taken in one jump, and the landing effect starts on the layer above
      // at the same moment.
      stick.AnimSetPos(p, kStickX[p], kStickY[p]);
      stick.DrawResetSize(p);
      ZLayerInterface& effect = Layer(kStickEffectLayer);
      effect.AnimSet(p, m_ReachSpecial ? 1 : 0);
      effect.AnimSetPos(p, kStickX[p], kStickY[p]);
      effect.AnimStart(p);
      m_ReachState = -1;
      break;
    }
    default:
      break;
  }
  return m_ReachState < 0 ? -1 : 0;
}

// A landed stick and its effect stay on their layers after the loop has finished, so both players'
// handles are cleared here.
void ZMJEffectNaki::ReachBouClear() {
  for (int layer : {kStickLayer, kStickEffectLayer})
    for (int h = 0; h < 2; ++h) Layer(layer).AnimPlay(h, -1);
}
