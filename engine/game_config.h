// The configuration record: the game's fixed properties from its boot
// definition file, the user settings, and the engine's run-time flags.
#pragma once

#include <climits>
#include <string>
#include <vector>

class ZGamePaths;

class ZGameConfig {
 public:
  ZGameConfig();

  // True once after each change of the skip-read (auto) mode.
  bool SkipModeChanged();
  bool AutoModeChanged();
  int GetLetterInterval() const { return m_TextSpeed * m_TextSpeed / 4; }
  int GetAutoWaitPerLetter() const { return m_TextAutoWait * 8; }

  std::string m_AboutText;
  int m_TextAntialias = 1;
  int m_GscValue = 0;
  std::string m_GckText;
  std::string m_GameFont;
  int m_DefaultScreenMode = 0;
  bool m_GameUsesCD = true;
  std::vector<int> m_TransMethods;
  std::vector<std::string> m_TransRuleFiles;
  std::vector<int> m_TransVagues;
  bool m_BackLogEnabled = true;
  int m_SaveScreenX = 0;
  int m_SaveScreenY = 0;

  bool m_FullScreenRequested = false;
  bool m_FullScreenCurrent = false;
  bool m_SkipStop = false;
  bool m_FastForward = false;
  int m_MenuCode = 0;
  bool m_RewindRequest = false;
  bool m_NextMessageRequest = false;
  bool m_ScreenModeShown = false;

  std::string m_TextFont;
  int m_TextFontIsDefault = 1;
  int m_TextSpeed = 0;
  int m_TextAutoWait = 0;
  bool m_SkipRead = false;
  bool m_AutoMode = false;
  std::string m_CDDrive;
  bool m_UseCD = true;
  bool m_UseCDSetting = true;
  int m_WindowPosX = INT_MAX;
  int m_WindowPosY = INT_MAX;
  std::string VoiceSwitches;
  int m_MusicMaxVolume = -1200;
  int m_VoiceMaxVolume = 0;
  int m_SEffectMaxVolume = -1200;
  int m_SaveLatest = 0;
  bool m_SerializeLog = false;
  bool m_ShowWarning = false;
  bool m_SkipReadShown = false;
  bool m_AutoModeShown = false;
};

// Reads the boot definition file named in paths into config, paths and
// the four values of the engine application.
void ReadGameDefinition(ZGameConfig& config, ZGamePaths& paths, std::string& cursorFile, std::string& caption,
                        int& screenWidth, int& screenHeight);
