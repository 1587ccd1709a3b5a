// The save group the BGM and the voice channel share: the current and the
// ready item, the fade time, whether the item plays looped, the switch.
#pragma once

#include <string>

class ZSerializer;

struct ZChannelState {
  std::string fileName;
  std::string fileNameReady;
  int fadeSpeed = 2000;
  bool isPlay = false;
  bool enabled = true;

  void Save(ZSerializer& s, const char* tag);
  // False when the group is missing.
  bool Load(ZSerializer& s, const char* tag);
};

// The switch and the fade time read back, then the item loaded again:
// playing from its start when it played looped, else loaded and stopped;
// then the ready item.
template <class Channel>
void RestoreItems(Channel& channel, const ZChannelState& state) {
  channel.SetFadeSpeed(state.fadeSpeed);
  channel.SetEnabled(state.enabled);
  channel.Load(state.fileName);
  if (state.isPlay)
    channel.Play(true);
  else
    channel.Stop();
  channel.Load(state.fileNameReady);
}
