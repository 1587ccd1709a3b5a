/*
 * Provides silent replacements for sound channels and a mixer that works in memory only. Setters
 * change the current line values, getters read them back, and the two store calls copy them to a
 * second set. A line number out of range makes a getter or setter return -1 and change nothing.
 */
#include "engine/null_services.h"

#include "platform/error_logger.h"

namespace {

void SayMissing(const char* what) {
  ErrorLogger().Out("%s is not part of this program yet; it does nothing.", what);
}

}  // namespace

namespace {

bool IsLine(int line) { return line >= 0 && line < ZAudioMixerInterface::kLines; }

}  // namespace

int ZStandInMixer::GetVolume(int line, int& volume, int& balance) {
  if (!IsLine(line)) return -1;
  volume = current[line].volume;
  balance = current[line].balance;
  return 0;
}

int ZStandInMixer::SetVolume(int line, int volume, int balance) {
  // All values are checked before either is written, so a refused call never leaves a new volume
  // beside an old balance.
  if (!IsLine(line) || volume < 0 || volume > 65535 || balance < -0x7FFF || balance > 0x8000) return -1;
  current[line].volume = volume;
  current[line].balance = balance;
  return 0;
}

int ZStandInMixer::GetMute(int line, bool& muted) {
  if (!IsLine(line)) return -1;
  muted = current[line].muted;
  return 0;
}

int ZStandInMixer::SetMute(int line, bool muted) {
  if (!IsLine(line)) return -1;
  current[line].muted = muted;
  return 0;
}

int ZStandInMixer::StoreVolumes() {
  // Mutes are left alone here and volumes in StoreMutes, so the two can be stored at different
  // times.
  for (int i = 0; i < kLines; ++i) {
    stored[i].volume = current[i].volume;
    stored[i].balance = current[i].balance;
  }
  return 0;
}

int ZStandInMixer::StoreMutes() {
  for (int i = 0; i < kLines; ++i) stored[i].muted = current[i].muted;
  return 0;
}

ZNullChannel::ZNullChannel(const char* name) {
  const std::string what = std::string("The ") + name + " channel";
  SayMissing(what.c_str());
}

