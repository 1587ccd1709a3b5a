// The user settings over a whole settings file from hostile bytes: reading
// them, writing them back and reading again must never crash; once written,
// the settings read back as they were written (the first write may bring a
// number beyond what the file's numbers hold into their range), and lines
// of other keys are kept. The file is held, so nothing is synced to disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_config.h"
#include "engine/user_settings.h"
#include "fuzz/fuzz_folder.h"
#include "script/ini_file.h"

namespace {

bool Same(const ZGameConfig& a, const ZGameConfig& b) {
  return a.m_FullScreenRequested == b.m_FullScreenRequested && a.m_TextFont == b.m_TextFont &&
         a.m_TextFontIsDefault == b.m_TextFontIsDefault && a.m_TextSpeed == b.m_TextSpeed &&
         a.m_TextAutoWait == b.m_TextAutoWait && a.m_CDDrive == b.m_CDDrive && a.m_UseCD == b.m_UseCD &&
         a.m_UseCDSetting == b.m_UseCDSetting && a.VoiceSwitches == b.VoiceSwitches &&
         a.m_MusicMaxVolume == b.m_MusicMaxVolume && a.m_VoiceMaxVolume == b.m_VoiceMaxVolume &&
         a.m_SEffectMaxVolume == b.m_SEffectMaxVolume && a.m_WindowPosX == b.m_WindowPosX &&
         a.m_WindowPosY == b.m_WindowPosY && a.m_SaveLatest == b.m_SaveLatest &&
         a.m_SerializeLog == b.m_SerializeLog && a.m_ShowWarning == b.m_ShowWarning;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ZPath ini = ZPath::Absolute(PutFuzzFile("GAME.INI", data, size));
  if (ZIniFile::Hold(ini) != 0) std::abort();
  // As the boot definition leaves it: the game's font is the text font.
  ZGameConfig first;
  first.m_GameFont = first.m_TextFont;
  ReadUserSettings(first, ini);
  WriteUserSettings(first, ini, first.m_FullScreenRequested);
  ZGameConfig second;
  second.m_GameFont = second.m_TextFont;
  ReadUserSettings(second, ini);
  WriteUserSettings(second, ini, second.m_FullScreenRequested);
  ZGameConfig third;
  third.m_GameFont = third.m_TextFont;
  ReadUserSettings(third, ini);
  if (!Same(second, third)) std::abort();
  std::string value;
  if (ZIniFile::ReadString(ini, "Game.fuzz", value)) {
    WriteUserSettings(third, ini, third.m_FullScreenRequested);
    std::string after;
    if (!ZIniFile::ReadString(ini, "Game.fuzz", after) || after != value) std::abort();
  }
  return 0;
}
