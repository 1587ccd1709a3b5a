// A BGM or voice channel that plays nothing and keeps only its switch and
// fade time, with four mixer lines that only remember: for tests of callers
// that need a channel or a mixer but no sound.
#pragma once

#include <string>

#include "script/services_sound.h"

namespace zvn::testing {

// Full volume, centred and not muted at first; what is set and stored is
// kept. The user's system volume is never touched.
class FakeMixer : public ZAudioMixerInterface {
 public:
  int GetVolume(int line, int& volume, int& balance) override {
    if (!IsLine(line)) return -1;
    volume = current[line].volume;
    balance = current[line].balance;
    return 0;
  }
  int SetVolume(int line, int volume, int balance) override {
    if (!IsLine(line) || volume < 0 || volume > 65535 || balance < -0x7FFF || balance > 0x8000) return -1;
    current[line].volume = volume;
    current[line].balance = balance;
    return 0;
  }
  int GetMute(int line, bool& muted) override {
    if (!IsLine(line)) return -1;
    muted = current[line].muted;
    return 0;
  }
  int SetMute(int line, bool muted) override {
    if (!IsLine(line)) return -1;
    current[line].muted = muted;
    return 0;
  }
  int StoreVolumes() override {
    for (int i = 0; i < kLines; ++i) {
      stored[i].volume = current[i].volume;
      stored[i].balance = current[i].balance;
    }
    return 0;
  }
  int StoreMutes() override {
    for (int i = 0; i < kLines; ++i) stored[i].muted = current[i].muted;
    return 0;
  }

  struct Line {
    int volume = 65535;
    int balance = 0;
    bool muted = false;
  };
  // What each line holds now and what was last stored.
  Line current[kLines];
  Line stored[kLines];

 private:
  static bool IsLine(int line) { return line >= 0 && line < kLines; }
};

class FakeChannel : public ZBgmChannelInterface, public ZVoiceChannelInterface {
 public:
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
  FakeMixer m_Mixer;
};

}  // namespace zvn::testing
