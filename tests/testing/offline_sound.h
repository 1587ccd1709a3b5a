// Sound tests on our mixer rendered offline on the virtual clock: a game
// folder, the test's clock and an offline device, every mixer line at full
// volume and unmuted, the sound settings at their defaults.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"
#include "sound/sound_settings.h"
#include "testing/script_fakes.h"

namespace zvn::testing {

inline void ResetMixerLines() {
  for (int line = 0; line < zvn::kMixerLines; ++line) {
    zvn::MixerLine(line).left = 0xFFFF;
    zvn::MixerLine(line).right = 0xFFFF;
    zvn::MixerLine(line).mute = false;
  }
}

class OfflineSoundTest : public ::testing::Test {
 protected:
  static constexpr int kFrameSamples = 882;  // a 20 ms frame at 44.1 kHz

  void SetUp() override {
    SetBaseFolder(m_Folder.Path().string() + "/");
    SetClock(&m_Clock);
    CDirectSound::SetBackend(&m_Backend);
    ResetMixerLines();
    SoundSettings() = ZSoundSettings{};
    ZBgmChannel::ForgetCDMissing();
  }
  void TearDown() override {
    CDirectSound::SetBackend(nullptr);
    SetClock(nullptr);
    SoundSettings() = ZSoundSettings{};
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((m_Folder.Path() / name).parent_path());
    std::ofstream(m_Folder.Path() / name, std::ios::binary) << bytes;
  }
  // One frame: the clock moves 20 ms and the idle pass runs; the mixed
  // output is kept, left channel only.
  void Frame() {
    m_Clock.Advance(20);
    RunIdleTasks();
    const std::vector<std::int16_t> mix = m_Backend.Pull(kFrameSamples);
    for (int i = 0; i < kFrameSamples; ++i) m_Out.push_back(mix[2 * i]);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  TempFolder m_Folder;
  ZVirtualClock m_Clock;
  ZOfflineAudioBackend m_Backend;
  std::vector<std::int16_t> m_Out;
};

}  // namespace zvn::testing
