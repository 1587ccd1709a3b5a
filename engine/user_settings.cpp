/*
 * Moves the user's choices between the settings file and ZGameConfig. Reading expects the game's
 * own values (default screen mode, CD use) to be in the config already, since they fill in for
 * missing choices. The defaults given in the two functions belong together: writing deletes a key
 * that equals its default, so a default changed on one side only would alter the user's setting at
 * the next start.
 */
#include "engine/user_settings.h"

#include <climits>
#include <string>

#include "engine/game_config.h"
#include "script/fixed.h"
#include "script/ini_file.h"

namespace {

// Stands for "no window position" in the file, where the config uses INT_MAX; reading and writing
// swap the two.
constexpr int kNoPosition = 1000000000;

ZFixed Fix(int n) { return zvn::IntToFixed(n); }

// Without a settings file every default applies.
bool ReadNumber(const ZPath& ini, const char* key, ZFixed& v) { return !ini.IsEmpty() && ZIniFile::ReadNumber(ini, key, v); }

void ReadString(const ZPath& ini, const char* key, std::string& v) {
  if (!ini.IsEmpty()) ZIniFile::ReadString(ini, key, v);
}

int ReadInt(const ZPath& ini, const char* key, int defaultValue) {
  ZFixed v = Fix(defaultValue);
  ReadNumber(ini, key, v);
  return zvn::FixedToInt(v);
}

}  // namespace

void ReadUserSettings(ZGameConfig& config, const ZPath& ini) {
  const int screenMode = ReadInt(ini, "System.ScreenMode", config.m_DefaultScreenMode);
  ReadString(ini, "System.TextFont", config.m_TextFont);
  config.m_TextFontIsDefault = ReadInt(ini, "System.TextFontIsDefault", 1);
  config.m_TextSpeed = ReadInt(ini, "System.TextSpeed", 8);
  config.m_TextAutoWait = ReadInt(ini, "System.TextAutoWait", 8);
  ReadString(ini, "System.CDDrive", config.m_CDDrive);
  ZFixed cd = Fix(2);
  ReadNumber(ini, "System.CDUse", cd);
  // 2, the starting value, means the user has not chosen, and the game's setting decides; below
  // that, 0 is off and anything else is on.
  config.m_UseCD = cd >= Fix(2) ? config.m_GameUsesCD : cd != 0;
  // Kept apart from m_UseCD because this is the value written back; a later change to m_UseCD
  // alone does not reach the file.
  config.m_UseCDSetting = config.m_UseCD;
  config.m_SaveLatest = ReadInt(ini, "System.SaveLatest", 0);
  ReadString(ini, "System.IgnoreSound", config.VoiceSwitches);
  config.m_MusicMaxVolume = ReadInt(ini, "System.MusicMaxVolume", -1200);
  config.m_VoiceMaxVolume = ReadInt(ini, "System.VoiceMaxVolume", 0);
  config.m_SEffectMaxVolume = ReadInt(ini, "System.SEffectMaxVolume", -1200);
  // Whole numbers: the no-position mark lies beyond what a script number holds.
  int x = kNoPosition, y = kNoPosition;
  // These calls go to ZIniFile directly, past the helpers that check for an empty path, so the
  // check is made here.
  if (!ini.IsEmpty()) {
    ZIniFile::ReadInt(ini, "System.WindowPosX", x);
    ZIniFile::ReadInt(ini, "System.WindowPosY", y);
  }
  config.m_WindowPosX = x == kNoPosition ? INT_MAX : x;
  config.m_WindowPosY = y == kNoPosition ? INT_MAX : y;
  ZFixed flag = 0;
  ReadNumber(ini, "Debug.SerializeLog", flag);
  config.m_SerializeLog = flag != 0;
  // Reset, so that the log flag does not carry over when the next key is not there.
  flag = 0;
  ReadNumber(ini, "Debug.ShowWarning", flag);
  config.m_ShowWarning = flag != 0;
  // Only ever switched on here; mode 0 leaves the request as it was.
  if (screenMode != 0) config.m_FullScreenRequested = true;
}

void WriteUserSettings(const ZGameConfig& config, const ZPath& ini, bool fullScreenShown) {
  if (ini.IsEmpty()) return;
  // Written even when 0: with the key missing, reading falls back to the game's default mode,
  // which may be full screen.
  ZIniFile::WriteNumber(ini, "System.ScreenMode", Fix(fullScreenShown ? 1 : 0));
  ZIniFile::WriteStringOrDelete(ini, "System.CDDrive", config.m_CDDrive, "");
  ZIniFile::WriteStringOrDelete(ini, "System.TextFont", config.m_TextFont, config.m_GameFont);
  ZIniFile::WriteNumberOrDelete(ini, "System.TextFontIsDefault", Fix(config.m_TextFontIsDefault), Fix(1));
  ZIniFile::WriteNumberOrDelete(ini, "System.TextSpeed", Fix(config.m_TextSpeed), Fix(8));
  ZIniFile::WriteNumberOrDelete(ini, "System.TextAutoWait", Fix(config.m_TextAutoWait), Fix(8));
  ZIniFile::WriteStringOrDelete(ini, "System.IgnoreSound", config.VoiceSwitches, "");
  ZIniFile::WriteNumber(ini, "System.MusicMaxVolume", Fix(config.m_MusicMaxVolume));
  ZIniFile::WriteNumber(ini, "System.VoiceMaxVolume", Fix(config.m_VoiceMaxVolume));
  ZIniFile::WriteNumber(ini, "System.SEffectMaxVolume", Fix(config.m_SEffectMaxVolume));
  // Always 0 or 1, so after the first write the user's setting no longer follows the game's.
  ZIniFile::WriteNumber(ini, "System.CDUse", Fix(config.m_UseCDSetting ? 1 : 0));
  // Written as text, because the mark does not fit the fixed-point number that WriteNumber takes.
  ZIniFile::WriteString(ini, "System.WindowPosX",
                        std::to_string(config.m_WindowPosX == INT_MAX ? kNoPosition : config.m_WindowPosX));
  ZIniFile::WriteString(ini, "System.WindowPosY",
                        std::to_string(config.m_WindowPosY == INT_MAX ? kNoPosition : config.m_WindowPosY));
  ZIniFile::WriteNumberOrDelete(ini, "System.SaveLatest", Fix(config.m_SaveLatest), Fix(0));
  // Debug.SerializeLog is read but not written, so its line in the file stays as it is.
  ZIniFile::WriteNumberOrDelete(ini, "Debug.ShowWarning", Fix(config.m_ShowWarning ? 1 : 0), Fix(0));
}
