/*
 * Holds the one process-wide settings record, built on first call.
 */
#include "sound/sound_settings.h"

ZSoundSettings& SoundSettings() {
  static ZSoundSettings settings;
  return settings;
}
