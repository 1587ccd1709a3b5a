// Stand-ins for the BGM and voice channels while those subsystems are not
// part of the program yet. Each says once, in the error log, that it is not
// there; the channels keep only their switch and fade time.
#pragma once

#include <memory>
#include <string>

#include "script/services_sound.h"
#include "script/services_text.h"

// Four mixer lines that only remember: full volume, centred, not muted at
// first; what is set and stored is kept. The user's system volume is never
// touched.
class ZStandInMixer : public ZAudioMixerInterface {
 public:
  int GetVolume(int line, int& volume, int& balance) override;
  int SetVolume(int line, int volume, int balance) override;
  int GetMute(int line, bool& muted) override;
  int SetMute(int line, bool muted) override;
  int StoreVolumes() override;
  int StoreMutes() override;

  struct Line {
    int volume = 65535;
    int balance = 0;
    bool muted = false;
  };
  // What each line holds now and what was last stored.
  Line current[kLines];
  Line stored[kLines];
};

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
  ZAudioMixerInterface* GetMixer() override { return &m_Mixer; }

 private:
  bool m_Enabled = true;
  int m_FadeSpeed = 0;
  ZStandInMixer m_Mixer;
};

