// Renders the mix through the offline device block by block for every
// iteration, and reports cpu_share: the render time over the audio time it
// made, so real time is the reference.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "sound/audio_backend.h"
#include "sound/sound_mixer.h"

inline void RenderAndCountShare(benchmark::State& state, ZOfflineAudioBackend& backend, int block) {
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(backend.Pull(block).data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double audio = static_cast<double>(state.iterations()) * block / zvn::kMixRate;
  state.counters["cpu_share"] = seconds / audio;
}
