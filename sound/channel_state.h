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
