// A BGM or voice channel that plays nothing and keeps only its switch and
// fade time: for tests of callers that need a channel but no sound.
#pragma once

#include <string>

#include "script/services_sound.h"

namespace zvn::testing {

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

 private:
  bool m_Enabled = true;
  int m_FadeSpeed = 0;
};

}  // namespace zvn::testing
