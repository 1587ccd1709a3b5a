// Stand-ins for the BGM and voice channels, the text back log and the font
// manager while those subsystems are not part of the program yet. Each
// says once, in the error log, that it is not there; the channels keep only
// their switch and fade time.
#pragma once

#include <memory>
#include <string>

#include "script/services_sound.h"
#include "script/services_text.h"

// Serves as BGM or voice channel: nothing ever plays.
class ZNullChannel : public ZBgmChannelInterface, public ZVoiceChannelInterface {
 public:
  explicit ZNullChannel(const char* name);
  void Update() override {}
  bool Load(const std::string&) override { return false; }
  bool Play(bool) override { return false; }
  void Stop() override {}
  void FadeOut(int) override {}
  bool IsPlay() override { return false; }
  void SetWait(int) override {}
  void WaitEnd(int) override {}
  bool IsWaiting() override { return false; }
  void SetEnabled(bool enabled) override { m_Enabled = enabled; }
  bool IsEnabled() const override { return m_Enabled; }
  void SetFadeSpeed(int ms) override { m_FadeSpeed = ms; }
  int GetFadeSpeed() const override { return m_FadeSpeed; }

 private:
  bool m_Enabled = true;
  int m_FadeSpeed = 0;
};

class ZNullBackLog : public ZBackLogInterface {
 public:
  ZNullBackLog();
  void Reset() override {}
};

class ZNullFontManager : public ZFontManagerInterface {
 public:
  ZNullFontManager();
  void AddLoad(const std::string&) override {}
};
