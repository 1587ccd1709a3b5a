// Sound buffers through our mixer, rendered offline on the virtual clock:
// every command lands at the sample of its clock reading, so each test
// knows its output sample for sample.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/sj.h"
#include "sound/audio_backend.h"
#include "sound/audio_mixer.h"
#include "sound/sound_mixer.h"
#include "testing/memory_pcm_reader.h"
#include "testing/offline_sound.h"
#include "testing/recording_logger.h"

namespace {

using namespace zvn::testing;

// At 44100 Hz, 10 ms is the shortest span of whole milliseconds that holds a whole number of
// frames, which is why Mix counts in tens.
constexpr int kFramesPerMs = 441;  // per 10 ms

// A ramp that differs per side: left i, right -i (times scale).
std::vector<std::int16_t> Ramp(int frames, int channels, int scale = 1) {
  // Values past 32767 wrap in the cast. Ramp(44100, 2) does so from frame 32768 on, and the tests
  // using it check early frames or times, not those samples.
  std::vector<std::int16_t> s;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.push_back(static_cast<std::int16_t>((c ? -i : i) * scale));
  return s;
}

// Nothing here runs by itself: time moves and samples are made when a test calls Mix, so the
// position of every voice follows from the calls before it.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&m_Clock);
    CDirectSound::SetBackend(&m_Backend);
    ResetMixerLines();
  }
  // The sounds are locals of the test bodies and are gone by now. The clock and the backend are
  // members, so the global pointers are cleared before their targets die.
  void TearDown() override {
    CDirectSound::SetBackend(nullptr);
    SetClock(nullptr);
  }

  MemoryReaderFactory& Factory() { return static_cast<MemoryReaderFactory&>(*m_Factory); }

  // A sound of the factory loaded into s.
  void Load(CSound& s, const std::string& name, const MemorySound& sound) {
    // The sound must be in the factory before Load asks for it by name. A failed ASSERT_EQ leaves
    // this helper, not the calling test, which goes on.
    Factory().sounds[name] = sound;
    s.SetReaderFactory(m_Factory);
    ASSERT_EQ(s.Load(name), 0);
  }
  void Load16(CSound& s, const std::string& name, const std::vector<std::int16_t>& samples, int channels = 2,
              std::uint32_t rate = 44100) {
    Load(s, name, {PcmFormat(channels, rate, 16), Samples16(samples)});
  }

  // The next tens of milliseconds of the mix, interleaved.
  std::vector<std::int16_t> Mix(int tensOfMs) {
    // The clock moves first, then the frames of that span are pulled. A command given before Mix
    // carries the time at which the span starts and lands on its first frame: a Play at 10 ms is
    // heard at out[0] of the Mix that goes to 20 ms.
    m_Clock.Advance(10 * tensOfMs);
    return m_Backend.Pull(kFramesPerMs * tensOfMs);
  }

  ZVirtualClock m_Clock;
  ZOfflineAudioBackend m_Backend;
  CLinkedPtr<CPCMReaderFactory> m_Factory{new MemoryReaderFactory};
};

TEST_F(SoundTest, VolumeIsAGainInHundredthsOfADecibel) {
  // The scale of 50 takes the ramp to 440 * 50 = 22000, loud enough to show a wrong gain and still
  // within 16 bits.
  const auto ramp = Ramp(441, 2, 50);
  for (int volume : {0, -600, -2000, -10000}) {
    SCOPED_TRACE(volume);
    CSound s;
    Load16(s, "ramp", ramp);
    ASSERT_EQ(s.SetVolume(volume), 0);
    ASSERT_EQ(s.Play(), 0);
    const auto out = Mix(1);
    // -2000 gives a gain of 0.1. At -10000 the formula would give 0.00001, less than one step even
    // at 22000, and the volume counts as silence.
    const double gain = volume == -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
    for (int i = 0; i < 441 * 2; ++i) ASSERT_NEAR(out[i], ramp[i] * gain, 1.0) << i;
  }
  CSound s;
  Load16(s, "ramp", ramp);
  ASSERT_EQ(s.SetVolume(-300), 0);
  // One step outside either end of the range is refused, and the volume set before stays.
  for (int refused : {1, -10001}) {
    EXPECT_NE(s.SetVolume(refused), 0);
    EXPECT_EQ(s.GetVolume(), -300);
  }
}

TEST_F(SoundTest, SampleFormatsAndMono) {
  struct Case {
    int channels, bits;
    // One frame of little-endian sample bytes. Those with zero bytes need the explicit length, as
    // a plain literal would end at the first zero.
    std::string pcm;
    // 8-bit samples are unsigned around 0x80: 0xC0 becomes 0x40 * 256 and 0x00 becomes -32768.
    // Wider samples keep their top 16 bits: the bytes 99 34 12 are 0x123499 and give 0x1234. A
    // mono sample goes to both sides.
    std::int16_t left, right;
  } cases[] = {
      {1, 16, Samples16({1000}), 1000, 1000},
      {1, 8, std::string("\xC0", 1), 0x40 * 256, 0x40 * 256},
      {2, 8, std::string("\x00\xFF", 2), -32768, 127 * 256},
      {2, 24, std::string("\x99\x34\x12\x00\x00\x80", 6), 0x1234, -32768},
      {1, 32, std::string("\x00\x00\xCD\xAB", 4), static_cast<std::int16_t>(0xABCD), static_cast<std::int16_t>(0xABCD)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CSound s;
    Load(s, "one", {PcmFormat(c.channels, 44100, c.bits), c.pcm});
    s.Play();
    const auto out = Mix(1);
    EXPECT_EQ(out[0], c.left);
    EXPECT_EQ(out[1], c.right);
    // The data hold one frame, so the second is already silence.
    EXPECT_EQ(out[2], 0);
  }
}

TEST_F(SoundTest, FrequencyResamplesLinearly) {
  CSound s;
  // Source frame i holds 4 * i. At 22050 Hz each output frame moves half a source frame, so output
  // i is 2 * i, and output 1 is 2, midway between 0 and 4.
  const auto ramp = Ramp(4410, 1, 4);
  Load16(s, "ramp", ramp, 1, 22050);
  EXPECT_EQ(s.GetFrequency(), 22050);
  // Just outside 100 to 100000, and a negative: each is refused with 2 and leaves the rate alone.
  for (int hz : {99, 100001, -5}) {
    EXPECT_EQ(s.SetFrequency(hz), 2) << hz;
    EXPECT_EQ(s.GetFrequency(), 22050);
  }
  // 0 comes last because it means the sound's own rate, which undoes the two rates accepted before
  // it.
  for (int hz : {100, 100000, 0}) EXPECT_EQ(s.SetFrequency(hz), 0) << hz;
  EXPECT_EQ(s.GetFrequency(), 22050);
  s.Play();
  auto out = Mix(1);
  for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2], 2 * i) << i;  // halfway samples interpolated
  // Twice the output rate takes two source frames per output frame, hence 8 * i. The second Play
  // starts again from frame 0; without it the ramp would go on from the middle.
  ASSERT_EQ(s.SetFrequency(88200), 0);
  EXPECT_EQ(s.GetFrequency(), 88200);
  s.Play();
  out = Mix(1);
  for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2 + 1], 8 * i) << i;
}

TEST_F(SoundTest, LoopsAndTheEndOfAOneShotPlay) {
  const auto ramp = Ramp(100, 2);
  {
    // Each sound lives in its own block, so a looping one is gone before the next mix.
    CSound s;
    Load16(s, "short", ramp);
    EXPECT_EQ(s.GetLength(), 2);  // 100 frames: 2.26 ms
    s.Play();
    const auto out = Mix(1);
    for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2], i < 100 ? i : 0) << i;
    EXPECT_FALSE(s.IsPlay());
    // A sound that ran out stays at its end, unlike one that was stopped, which reports 0.
    EXPECT_EQ(s.GetCurrentPos(), 2);
  }
  {
    CSound s;
    Load16(s, "short", ramp);
    s.SetLoopMode(true);
    s.Play();
    const auto out = Mix(1);
    for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2], i % 100) << i;
    EXPECT_TRUE(s.IsPlay());
  }
  {
    CSound s;
    Load16(s, "short", ramp);
    s.SetLoopMode(true);
    // The region is in frames and its end is exclusive. The first pass plays 0 to 59 with the
    // lead-in, then 20 to 59 repeats: output 60 is frame 20 and so is output 100.
    ASSERT_EQ(s.SetLoopRegion(20, 60), 0);
    s.Play();
    const auto out = Mix(1);
    for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2], i < 60 ? i : 20 + (i - 60) % 40) << i;
  }
}

TEST_F(SoundTest, PlayRestartsAPlayingSound) {
  CSound s;
  const auto ramp = Ramp(4410, 2);
  Load16(s, "ramp", ramp);
  s.Play();
  Mix(1);
  // Play on a playing sound moves its voice back to 0. A voice that went on would give 441 at
  // out[0], and one left to fade would add to the ramp.
  s.Play();
  const auto out = Mix(1);
  for (int i = 0; i < 441; ++i) ASSERT_EQ(out[i * 2], i) << i;
}

TEST_F(SoundTest, PausesNestAndPlayClearsThem) {
  CSound s;
  Load16(s, "ramp", Ramp(4410, 2));
  s.Play();
  Mix(1);
  s.Pause();
  // Two pauses need two resumes; after the first Resume the sound is still silent, and the 10 ms
  // mixed meanwhile do not move its position.
  s.Pause();
  EXPECT_FALSE(s.IsPlay());
  s.Resume();
  EXPECT_FALSE(s.IsPlay());
  EXPECT_EQ(Mix(1)[0], 0);
  s.Resume();
  EXPECT_TRUE(s.IsPlay());
  EXPECT_EQ(Mix(1)[0], 441);  // on from where it stopped
  s.Pause();
  s.Pause();
  s.Play();
  EXPECT_TRUE(s.IsPlay());
  // Play has cleared both pauses, so this Resume has none to undo and must not disturb the voice,
  // which starts at 0.
  s.Resume();
  EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(SoundTest, StopReturnsAtOnceAndItsTailDiesWithin25Ms) {
  CSound s;
  // A constant level, so any fall in the output comes from the fade and not from the sound.
  Load16(s, "dc", std::vector<std::int16_t>(44100 * 2, 10000));
  s.SetVolume(-400);
  s.SetLoopMode(true);
  s.Play();
  Mix(1);
  ASSERT_EQ(s.Stop(), 0);
  EXPECT_FALSE(s.IsPlay());
  // The sound reports itself stopped and rewound while its tail is still to be mixed, and the fade
  // does not show in its volume.
  EXPECT_EQ(s.GetCurrentPos(), 0);
  EXPECT_EQ(s.GetVolume(), -400);
  const auto tail = Mix(3);
  const double full = 10000 * std::pow(10.0, -400 / 2000.0);
  EXPECT_NEAR(tail[0], full, 1.0);
  // 25 ms are 1102.5 frames, so from frame 1103 on the output must be exactly 0. Until then it may
  // hold its level but not rise. Full level is 10000 * 10^-0.2, about 6310.
  for (int i = 1; i < 1103; ++i) ASSERT_LE(tail[i * 2], tail[i * 2 - 2]) << i;
  EXPECT_LT(tail[1100 * 2], full / 10);
  for (int i = 1103; i < 1323; ++i) ASSERT_EQ(tail[i * 2], 0) << i;

  // A Play right after starts from 0 while the tail dies under it.
  Load16(s, "ramp", Ramp(4410, 2));
  s.Play();
  Mix(1);
  s.Stop();
  s.Play();
  const auto both = Mix(1);
  EXPECT_NEAR(both[0], 441, 1);
  // Index 200 is the left side of frame 100. The new play gives 100; the tail is at ramp frame 541
  // and has lost 400 hundredths of a decibel for each of 2 whole milliseconds, so 541 * 0.398 is
  // about 215, together about 315. Both parts are at full gain: the -400 set earlier does not
  // carry over to the newly loaded sound.
  EXPECT_NEAR(both[200], 100 + (441 + 100) * std::pow(10.0, -(10000 / 25) * 2 / 2000.0), 2);
}

TEST_F(SoundTest, ASecondLoadOfTheSameNameSharesTheData) {
  CSound a;
  CSound b;
  const auto ramp = Ramp(441, 2);
  Load16(a, "ramp", ramp);
  b.SetReaderFactory(m_Factory);
  ASSERT_EQ(b.Load("ramp"), 0);
  // The second Load found the name already loaded and asked for no second reader.
  EXPECT_EQ(Factory().opened, 1);
  EXPECT_EQ(b.GetLength(), a.GetLength());
  b.Play();
  const auto out = Mix(1);
  for (int i = 0; i < 441 * 2; ++i) ASSERT_EQ(out[i], ramp[i]) << i;
  // a loaded the data first, yet releasing it must not take them from b.
  a.ReleaseBuffer();  // b keeps the data
  b.Play();
  EXPECT_EQ(Mix(1)[2], 1);
}

TEST_F(SoundTest, LoadFailuresAndOddFormats) {
  ScopedRecordingLogger log;
  CSound s;
  s.SetReaderFactory(m_Factory);
  // An empty name is no error, while a missing file gives 1 and a format no buffer can be made
  // from gives 7.
  EXPECT_EQ(s.Load(""), 0);
  EXPECT_EQ(s.Load("missing"), 1);
  EXPECT_TRUE(log.Contains("CSound::Load missingのファイル読み込み時のエラー"_sj));

  // Without a rate, channels or bits the buffer cannot be made; the reader
  // is released on the way out.
  WAVEFORMATEX shortFrames = PcmFormat(2, 44100, 16);
  // Two channels of 16 bits need 4 bytes a frame.
  shortFrames.nBlockAlign = 2;  // frames smaller than their samples
  WAVEFORMATEX floats = PcmFormat(2, 44100, 32);
  // 32-bit PCM plays, as SampleFormatsAndMono shows, so here the format tag alone causes the
  // refusal.
  floats.wFormatTag = 3;
  for (auto broken : {PcmFormat(2, 0, 16), PcmFormat(0, 44100, 16), PcmFormat(2, 44100, 0), PcmFormat(3, 44100, 16),
                      shortFrames, floats}) {
    Factory().sounds["broken"] = {broken, Samples16({1, 2})};
    EXPECT_EQ(s.Load("broken"), 7);
    EXPECT_EQ(s.GetFileName(), "");
    EXPECT_EQ(MemoryPCMReader::Live(), 0);
  }
  EXPECT_TRUE(log.Contains("CSound::LoadのCreateSoundBuffer()で失敗！"_sj));

  // No byte rate: it comes from block align x rate.
  WAVEFORMATEX noRate = PcmFormat(2, 44100, 16);
  // With 4 * 44100 = 176400 bytes per second the 176400 bytes last 1000 ms; dividing by the 0 of
  // the header would give no time at all.
  noRate.nAvgBytesPerSec = 0;
  Load(s, "norate", {noRate, Samples16(Ramp(44100, 2))});
  EXPECT_EQ(s.GetLength(), 1000);
  EXPECT_EQ(s.SetCurrentPos(500), 0);
  EXPECT_EQ(s.GetCurrentPos(), 500);
}

TEST_F(SoundTest, ASoundShorterThanItsClaimEndsWithItsData) {
  CSound s;
  // The header claims 10 s; the data hold 100 frames.
  Load(s, "short", {PcmFormat(2, 44100, 16), Samples16(Ramp(100, 2)), 44100 * 4 * 10});
  s.Play();
  const auto out = Mix(1);
  EXPECT_EQ(out[99 * 2], 99);
  EXPECT_EQ(out[100 * 2], 0);
  EXPECT_FALSE(s.IsPlay());
  // Asked after the data have run out, the length follows the 100 frames and not the 10000 ms of
  // the header.
  EXPECT_EQ(s.GetLength(), 2);
}

TEST_F(SoundTest, TimeConversions) {
  CSound s;
  int total = 0;
  EXPECT_EQ(s.ConvertTimeToMs(total, 1, 0, 0, 0), 0);
  EXPECT_EQ(total, 3600000);
  int h, m, sec, rest;
  // 3723004 is 3600000 + 2 * 60000 + 3 * 1000 + 4.
  EXPECT_EQ(s.ConvertMsToTime(3723004, h, m, sec, rest), 0);
  EXPECT_EQ(std::vector<int>({h, m, sec, rest}), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(s.ConvertMsToTime(-1, h, m, sec, rest), -1);
  // One negative part at a time with the rest 0, so a check missing for any of the four shows.
  for (auto [a, b, c, d] : {std::array{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}})
    EXPECT_EQ(s.ConvertTimeToMs(total, a, b, c, d), -1);
}

TEST_F(SoundTest, LinesScaleWhatPlaysUnderThem) {
  CSound s;
  Load16(s, "dc", std::vector<std::int16_t>(44100 * 2, 20000));
  s.SetLoopMode(true);
  s.Play();
  CAudioMixer mixer;
  struct Case {
    int line, volume, balance;
    bool mute;
    double left, right;
  } cases[] = {
      {1, 0xFFFF, 0, false, 20000, 20000},      {1, 0x8000, 0, false, 10000.3, 10000.3},
      {1, 0xFFFF, -0x4000, false, 9999, 20000}, {1, 0xFFFF, 0x4000, false, 20000, 9999.7},
      {1, 0xFFFF, 0, true, 0, 0},               {0, 0x8000, 0, false, 10000.3, 10000.3},
      {2, 0, 0, false, 20000, 20000},           {3, 0, 0, true, 20000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line * 10 + c.volume);
    ASSERT_EQ(mixer.SetVolume(c.line, c.volume, c.balance), 0);
    mixer.SetMute(c.line, c.mute);
    const auto out = Mix(1);
    EXPECT_NEAR(out[0], c.left, 1.5);
    EXPECT_NEAR(out[1], c.right, 1.5);
    // Restoring the line keeps one case from scaling the next.
    mixer.RestoreVolume(c.line);
    mixer.RestoreMute(c.line);
  }
  // The master line scales with the wave line.
  mixer.SetVolume(0, 0x8000, 0);
  mixer.SetVolume(1, 0x8000, 0);
  EXPECT_NEAR(Mix(1)[0], 5000, 1.5);
}

TEST_F(SoundTest, StreamsPlayUnderTheirLine) {
  class Tone : public zvn::ZAudioStream {
   public:
    void Render(float* stereo, int frames) override {
      // Render adds to what is already in the buffer; assigning would wipe out voices mixed before
      // it. n lives in the object, so the phase goes on from one call to the next.
      for (int i = 0; i < frames; ++i) stereo[i * 2] += static_cast<float>(1000 * std::sin(n++ * 0.1));
    }
    int n = 0;
  } tone;
  CSound s;  // opens the device
  CAudioMixer mixer;
  mixer.SetVolume(2, 0x8000, 0);
  zvn::SoundMixer().AddStream(&tone, zvn::kSynthLine);
  const auto out = Mix(1);
  // The mixer was given the address of a local, so the stream must be taken out before it goes out
  // of scope.
  zvn::SoundMixer().RemoveStream(&tone);
  for (int i = 0; i < 441; ++i) ASSERT_NEAR(out[i * 2], 1000 * std::sin(i * 0.1) * 0x8000 / 0xFFFF, 1) << i;
  EXPECT_EQ(Mix(1)[0], 0);

  zvn::ZRingBufferStream ring(4);
  const std::vector<std::int16_t> frames = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
  // Write counts in frames and returns how many it took; the fifth finds no room and is dropped.
  // In the mix, silence follows the fourth frame once the ring is empty.
  EXPECT_EQ(ring.Write(frames.data(), 5), 4u);  // full after 4
  zvn::SoundMixer().AddStream(&ring, zvn::kWaveLine);
  const auto movie = Mix(1);
  zvn::SoundMixer().RemoveStream(&ring);
  EXPECT_EQ(std::vector<std::int16_t>(movie.begin(), movie.begin() + 10),
            std::vector<std::int16_t>({1, -1, 2, -2, 3, -3, 4, -4, 0, 0}));
}

TEST_F(SoundTest, WithoutADeviceEveryLoadFails) {
  ScopedRecordingLogger log;
  for (int failure : {1, 2}) {
    // Set before the CSound is made, since that is when the device opens. The sound of the first
    // round is gone by the second, so the open is tried again and fails in the other way.
    m_Backend.failOpen = failure;
    CSound s;
    EXPECT_TRUE(log.Contains(failure == 1 ? "CDirectSound objectの作成に失敗"_sj : "CDirectSound::Initializeに失敗"_sj));
    Factory().sounds["x"] = {PcmFormat(2, 44100, 16), Samples16({1, 2})};
    s.SetReaderFactory(m_Factory);
    EXPECT_EQ(s.Load("x"), 1);
    EXPECT_EQ(s.Play(), 1);
    EXPECT_FALSE(s.IsPlay());
    EXPECT_EQ(s.GetCurrentPos(), -1);
  }
  // Load gave up before it asked the factory for a reader.
  EXPECT_EQ(Factory().opened, 0);
}

TEST_F(SoundTest, AReactivatedProgramReopensARemovedDevice) {
  CSound s;
  Load16(s, "ramp", Ramp(44100, 2));
  s.Play();
  Mix(1);
  m_Backend.removed = true;
  // A wParam of 1 says the program became active, and that is when the lost device is opened
  // again.
  CSound::Device()->OnMessage(ZWindowHandle{}, WM_ACTIVATEAPP, 1, 0);
  EXPECT_FALSE(m_Backend.removed);
  EXPECT_FALSE(s.IsPlay());  // stays stopped
  // Play works without a new Load, so the sample data came through the reopening.
  s.Play();
  EXPECT_EQ(Mix(1)[2], 1);
}

}  // namespace

// Decoding that lags behind the real-time mix: Load returns at once, the
// voice waits at the decoded data, and a duplicate shares what is still
// decoding.
TEST(SoundRealTime, AVoiceWaitsForDataStillDecoding) {
  // Its readers hold back every Read until the test opens the gate, which keeps the decoding
  // unfinished for as long as the test wants.
  class GatedFactory : public CPCMReaderFactory {
   public:
    class Reader : public MemoryPCMReader {
     public:
      Reader(MemorySound s, std::shared_future<void> gate) : MemoryPCMReader(std::move(s)), m_Gate(std::move(gate)) {}
      // Load returns while the gate is shut, so this runs on another thread; on the caller's own
      // it would block the test for good.
      std::uint32_t Read(void* buffer, std::uint32_t bytes) override {
        m_Gate.wait();
        return MemoryPCMReader::Read(buffer, bytes);
      }

     private:
      std::shared_future<void> m_Gate;
    };
    CPCMReaderBase* CreateReader(const std::string&) override {
      ++opened;
      return new Reader({PcmFormat(2, 44100, 16), Samples16(Ramp(4410, 2))}, gate);
    }
    std::shared_future<void> gate;
    int opened = 0;
  };
  std::promise<void> open;
  // The raw pointer is kept to read the opened count; the linked pointer below owns the factory.
  auto* gated = new GatedFactory;
  gated->gate = open.get_future().share();
  CLinkedPtr<CPCMReaderFactory> factory(gated);
  ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  {
    CSound a;
    CSound b;
    a.SetReaderFactory(factory);
    b.SetReaderFactory(factory);
    ASSERT_EQ(a.Load("ramp"), 0);
    EXPECT_EQ(a.GetLength(), 100);  // known from the reader at once
    ASSERT_EQ(b.Load("ramp"), 0);
    EXPECT_EQ(gated->opened, 1);
    a.Play();
    // Frame 1 of the ramp would give 1 here. The voice has no data yet: it stays silent at
    // position 0 but counts as playing.
    EXPECT_EQ(backend.Pull(441)[2], 0);
    EXPECT_EQ(a.GetCurrentPos(), 0);
    EXPECT_TRUE(a.IsPlay());
    open.set_value();
    std::vector<std::int16_t> out;
    // Ends with the first pull in which a moved, so out holds the start of the ramp. Going on for
    // one pull more would break the sums below, which need a at frame 441.
    for (int tries = 0; tries < 2000 && a.GetCurrentPos() == 0; ++tries) {
      out = backend.Pull(441);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(a.GetCurrentPos(), 0);
    EXPECT_EQ(out[0], 0);  // from its first frame on
    EXPECT_EQ(out[2], 1);
    b.Play();
    out = backend.Pull(441);
    EXPECT_EQ(out[0], 441);  // a at 441, b at 0
    EXPECT_EQ(out[2], 442 + 1);
  }
  // The backend is a local, so the global pointer must be cleared before it goes.
  CDirectSound::SetBackend(nullptr);
}
