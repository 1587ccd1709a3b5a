// The user's sound settings as the channels read them at each use: the
// engine fills the one record at start-up and keeps it current while the
// options screen, the volume dialog and scripts change them; tests set
// their own.
#pragma once

#include <string>
#include <vector>

struct ZSoundSettings {
  // Full volumes in hundredths of a decibel.
  int musicMaxVolume = -1200;
  int voiceMaxVolume = 0;
  int seMaxVolume = -1200;
  bool useCD = false;
  std::string cdDrive;
  // One file-name prefix per character, and one letter per character:
  // 'E' silences that character's voices.
  std::vector<std::string> voicePrefixes;
  std::string voiceSwitches;
};

ZSoundSettings& SoundSettings();
