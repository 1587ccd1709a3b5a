/*
 * Saves and loads a channel's state through one shared list of fields: the mode set before Start
 * decides the direction, so both keep the same names and order.
 */
#include "sound/channel_state.h"

#include "script/serializer.h"

namespace {

void Transfer(ZSerializer& s, ZChannelState& state) {
  // The flags pass through the serializer as ints and are copied back afterwards, which changes
  // nothing when saving.
  int isPlay = state.isPlay ? 1 : 0;
  int enabled = state.enabled ? 1 : 0;
  s.Set(state.fileName, "m_FileName");
  s.Set(state.fileNameReady, "m_FileNameReady");
  s.Set(state.fadeSpeed, "m_FadeSpeed");
  s.Set(isPlay, "is_play");
  s.Set(enabled, "m_Enabled");
  state.isPlay = isPlay != 0;
  state.enabled = enabled != 0;
}

}  // namespace

void ZChannelState::Save(ZSerializer& s, const char* tag) {
  s.SetMode(true);
  s.Start(tag, 0);
  Transfer(s, *this);
  s.End();
}

bool ZChannelState::Load(ZSerializer& s, const char* tag) {
  s.SetMode(false);
  if (!s.Start(tag, 0)) return false;
  Transfer(s, *this);
  s.End();
  return true;
}
