// Costs of our software mixer. Mixing 32 playing voices (16-bit stereo at
// 44.1 kHz and 8-bit mono at 22.05 kHz, resampled, at changed frequencies,
// looping) must take under 2% of one core: the counter cpu_share is mix
// time over the audio time it made, so real time is the reference. Stopping
// 32 playing sounds must take under 1 ms in all (stop_32_ms). On SDL's dummy
// driver, from a Play call to the callback that mixes its first sample,
// plus one device buffer, must be under 50 ms (play_latency_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/render_share.h"
#include "sound/audio_backend.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"
#include "tests/testing/memory_pcm_reader.h"
#include "tests/testing/sound_encoders.h"

namespace {

using namespace zvn::testing;
using Clock = std::chrono::steady_clock;

constexpr int kVoices = 32;
constexpr int kBlock = 1024;

// 32 looping sounds, half of each kind, all playing.
struct Voices {
  explicit Voices(const CLinkedPtr<CPCMReaderFactory>& factory) {
    auto& f = static_cast<MemoryReaderFactory&>(*factory);
    f.sounds["stereo"] = {PcmFormat(2, 44100, 16), PcmBytes(Tone(2, 44100, 2.0))};
    std::string mono;
    for (std::int16_t s : Tone(1, 22050, 2.0, 330)) mono.push_back(static_cast<char>((s >> 8) + 128));
    f.sounds["mono"] = {PcmFormat(1, 22050, 8), mono};
    for (int i = 0; i < kVoices; ++i) {
      auto s = std::make_unique<CSound>();
      s->SetReaderFactory(factory);
      s->Load(i % 2 ? "mono" : "stereo");
      s->SetLoopMode(true);
      s->SetVolume(-100 * i);
      s->SetFrequency(i % 4 < 2 ? 0 : 20000 + 1000 * i);
      sounds.push_back(std::move(s));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // decoded
  }
  void PlayAll() {
    for (auto& s : sounds) s->Play();
  }
  std::vector<std::unique_ptr<CSound>> sounds;
};

void BM_Mix32Voices(benchmark::State& state) {
  ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  {
    CLinkedPtr<CPCMReaderFactory> factory(new MemoryReaderFactory);
    Voices voices(factory);
    voices.PlayAll();
    RenderAndCountShare(state, backend, kBlock);
  }
  CDirectSound::SetBackend(nullptr);
}
BENCHMARK(BM_Mix32Voices);

void BM_Stop32Sounds(benchmark::State& state) {
  ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  {
    CLinkedPtr<CPCMReaderFactory> factory(new MemoryReaderFactory);
    Voices voices(factory);
    double worst = 0;
    for (auto _ : state) {
      state.PauseTiming();
      voices.PlayAll();
      backend.Pull(kBlock);
      state.ResumeTiming();
      const auto t0 = Clock::now();
      for (auto& s : voices.sounds) s->Stop();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      state.PauseTiming();
      backend.Pull(kBlock * 2);  // the tails die
      state.ResumeTiming();
    }
    state.counters["stop_32_ms_worst"] = worst;
  }
  CDirectSound::SetBackend(nullptr);
}
BENCHMARK(BM_Stop32Sounds)->Iterations(200);

void BM_PlayLatencyOnTheDummyDriver(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    CLinkedPtr<CPCMReaderFactory> factory(new MemoryReaderFactory);
    static_cast<MemoryReaderFactory&>(*factory).sounds["tone"] = {PcmFormat(2, 44100, 16),
                                                                  PcmBytes(Tone(2, 44100, 1.0))};
    CSound s;
    s.SetReaderFactory(factory);
    if (s.Load("tone") != 0) {
      state.SkipWithError("the dummy driver did not open");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double buffer = 1000.0 * kDeviceFrames / zvn::kMixRate;
    double worst = 0;
    double sum = 0;
    for (auto _ : state) {
      s.Stop();
      const auto t0 = Clock::now();
      s.Play();
      while (s.GetCurrentPos() == 0) std::this_thread::yield();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() + buffer;
      worst = std::max(worst, ms);
      sum += ms;
    }
    state.counters["play_latency_ms_worst"] = worst;
    state.counters["play_latency_ms_mean"] = sum / static_cast<double>(state.iterations());
  }
  unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_PlayLatencyOnTheDummyDriver)->Iterations(50)->UseRealTime();

}  // namespace
