/*
 * Slides one image in from the left on a layer and later fades it out. Show and ShowTimed only set
 * the state; ExecuteLoop must be called repeatedly to advance it. A plain message rests in state
 * -1 until Show gets a negative image, while a timed one holds in state 21 and then fades by
 * itself.
 */
#include "mahjong/match/view/simple_message.h"

#include <algorithm>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "platform/os/frame_timer.h"
#include "script/services_layers.h"

namespace {

constexpr int kSlideFrames = 30;
constexpr int kHoldMs = 4000;

}  // namespace

void ZMJSimpleMessage::Show(int image, int y) {
  if (m_Layer < 0 || !MJServices().layers) return;
  m_Y = y;
  if (image < 0) {
    // A repeated hide request must not restart a fade already running.
    if (m_State != 10) {
      m_State = 10;
      m_Counter = 255;
    }
    return;
  }
  ZLayerInterface& layer = *MJServices().layers->GetLayer(m_Layer);
  layer.AnimSet(0, image);
  layer.DrawSetAlpha(0, 255);
  layer.AnimSetPos(0, -500, y);
  layer.AnimStart(0);
  m_State = 0;
  m_Counter = 0;
}

void ZMJSimpleMessage::ShowTimed(int image, int y) {
  Show(image, y);
  if (m_State == 0) m_State = 20;
}

void ZMJSimpleMessage::ExecuteLoop() {
  if (m_Layer < 0 || !MJServices().layers || m_State < 0) return;
  ZLayerInterface& layer = *MJServices().layers->GetLayer(m_Layer);
  switch (m_State) {
    case 0:
    case 20: {
      m_Counter = std::min(m_Counter + 1, kSlideFrames);
      const int left = kSlideFrames - m_Counter;
      // The slide slows towards x 0: the first step gives -467, the thirtieth 0.
      layer.AnimSetPos(0, (left * -left * 500 / kSlideFrames) / kSlideFrames, m_Y);
      if (m_Counter == kSlideFrames) {
        m_State = m_State == 0 ? -1 : 21;
        m_Counter = kHoldMs;
      }
      break;
    }
    case 21: {
      const ZFrameRateManager* rate = MJServices().frameRate;
      // Without a frame rate service the time stands still, and only a click ends the hold.
      m_Counter -= rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
      ZEngineInput* input = MJServices().input;
      if (m_Counter < 0 || (input && (input->IsLeftPush() || input->IsRightPush()))) {
        m_State = 10;
        m_Counter = 255;
      }
      break;
    }
    case 10:
      // From 255 the fade takes 15 calls.
      m_Counter = std::max(m_Counter - 17, 0);
      layer.DrawSetAlpha(0, m_Counter);
      if (m_Counter == 0) {
        layer.AnimPlay(0, -1);
        layer.DrawSetAlpha(0, 255);
        m_State = -1;
      }
      break;
    default:
      break;
  }
}
