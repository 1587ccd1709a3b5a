// The sound device on real SDL drivers: the disk driver on the virtual
// clock writes each sound at its exact sample; without a usable driver the
// game runs silent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/file_fixture.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "sound/audio_backend.h"
#include "sound/sound.h"
#include "testing/recording_logger.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

// Both the SDL driver choice and the clock are process-wide, so a test that set them would change
// the ones after it; TearDown puts both back before the file fixture goes.
class SoundDeviceTest : public FileFixture {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    SetClock(nullptr);
    FileFixture::TearDown();
  }
};

TEST_F(SoundDeviceTest, TheDiskDriverHoldsEachSoundAtItsSample) {
  const std::string out = m_Root + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const auto tone = Tone(2, 44100, 0.3);
  Put("tone.wav", MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(tone)));
  ZVirtualClock clock;
  SetClock(&clock);
  {
    CSound s;
    ASSERT_EQ(s.Load("tone.wav"), 0);
    ASSERT_EQ(s.SetVolume(-600), 0);
    // The 100 ms before Play put the first sample of the tone at frame 44100 * 0.1 = 4410, where
    // the check below looks for it.
    clock.Advance(100);
    ASSERT_EQ(s.Play(), 0);
    // Another 500 ms of virtual time: the tone ends near 400 ms, so the 20480 frames checked (464
    // ms) also hold the silence after it.
    for (int frame = 0; frame < 25; ++frame) clock.Sleep(20);
    // The device writes blocks as the clock passes them: 20480 frames lie
    // well before 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    // The file grows in real time, so steady_clock bounds this wait and not the virtual clock. 20
    // blocks of 1024 frames of 4 bytes are 81920 bytes.
    while (std::filesystem::file_size(out, ec) < 20 * 4096 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string raw = Slurp(out);
  ASSERT_GE(raw.size(), 20u * 4096);
  const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
  const double gain = std::pow(10.0, -600 / 2000.0);
  for (std::size_t i = 0; i < 20 * 1024 * 2; ++i) {
    // i counts interleaved samples, two per frame, hence the doubled 4410. The gain is 10^-0.3,
    // about 0.501, and the tolerance of 1 leaves room for rounding.
    const double expected = i < 4410 * 2 || i >= 4410 * 2 + tone.size() ? 0.0 : tone[i - 4410 * 2] * gain;
    ASSERT_NEAR(samples[i], expected, 1.0) << "sample " << i / 2;
  }
}

TEST_F(SoundDeviceTest, TheDiskDriverFileHoldsTheCallbacksBlocksAndNothingElse) {
  const std::string out = m_Root + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  // SDL runs the callback on its own thread while the test polls the count, so it must be atomic.
  std::atomic<int> blocks{0};
  {
    auto backend = CreateSdlAudioBackend();
    ASSERT_EQ(backend->Open([&](std::int16_t* stereo, int frames) {
      ASSERT_EQ(frames, kDeviceFrames);
      // Counting from 1 keeps the first block apart from silence, and a block lost, doubled or out
      // of order shows in the file as a wrong number.
      const int n = ++blocks;
      for (int i = 0; i < frames * 2; ++i) stereo[i] = static_cast<std::int16_t>(n);
    }), 0);
    EXPECT_TRUE(backend->WritesFile());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (blocks < 50 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Blocks can still come after the 50th. The count and the file are compared after Close, when
    // they no longer move against each other.
    backend->Close();
    EXPECT_FALSE(backend->WritesFile());
  }
  // Block k of the file is the callback's k-th, the first one first.
  const std::string raw = Slurp(out);
  ASSERT_EQ(raw.size(), static_cast<std::size_t>(blocks) * kDeviceFrames * 4);
  const auto* samples = reinterpret_cast<const std::int16_t*>(raw.data());
  for (std::size_t i = 0; i < raw.size() / 2; ++i)
    ASSERT_EQ(samples[i], static_cast<std::int16_t>(i / (kDeviceFrames * 2) + 1)) << "sample " << i;
}

TEST_F(SoundDeviceTest, WithoutADriverTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The file does exist, so the failing Load comes from the device.
  Put("tone.wav", MakeWave(WaveFormat(1, 2, 44100, 0, 0, 16), PcmBytes(Tone(2, 44100, 0.01))));
  ScopedRecordingLogger log;
  CSound a;
  CSound b;
  // The whole list is compared: two sounds are made, but the failure is logged once.
  EXPECT_EQ(log.messages, std::vector<std::string>({"CDirectSound objectの作成に失敗"_sj}));
  EXPECT_EQ(a.Load("tone.wav"), 1);
  EXPECT_EQ(a.Play(), 1);
  EXPECT_FALSE(a.IsPlay());
  // 1 lies outside the volume range of -10000 to 0, so it cannot be mistaken for a volume.
  EXPECT_EQ(b.GetVolume(), 1);
}

}  // namespace
