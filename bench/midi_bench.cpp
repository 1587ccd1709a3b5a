// Costs of MIDI music on the FluidSynth synthesizer with the system's
// General MIDI sound font (TimGM6mb here), loaded once before timing.
//
// BM_DenseSong renders a dense song through our mixer: 48 notes held on 15
// channels and struck again every 0.5 s, reverb and chorus sends full. The
// counter cpu_share is render time over the audio time it made (real time
// is the reference); it must stay under 0.25 on one core.
//
// BM_LoadAndPlay50KB is SML then SMP of a 50 KB song through the BGM
// channel, and the render of the first 20 ms frame after it, where
// FluidSynth reads the song: sml_smp_ms must stay under 20 ms, a frame;
// frame_share is the first frame's whole cost over the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/file_path.h"
#include "bench/render_share.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/midi_player.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"
#include "tests/testing/smf_writer.h"

namespace {

using namespace zvn::testing;
using Clock = std::chrono::steady_clock;

constexpr int kBlock = 1024;
constexpr int kFrame = 882;

// 15 channels (the drum channel left out) of three or four held notes,
// 48 in all, struck every 240 ticks (0.5 s) for 8 s.
std::string DenseSong() {
  SmfTrack t;
  for (int ch = 0; ch < 16; ++ch) {
    if (ch == 9) continue;
    t.Program(0, ch, (ch * 8 + 1) % 128).Control(0, ch, 91, 127).Control(0, ch, 93, 127);
    const int count = ch < 3 ? 4 : 3;
    for (std::uint32_t at = 0; at < 3840; at += 240)
      for (int k = 0; k < count; ++k) t.Note(at, 239, ch, 40 + ch * 3 + k * 4, 90);
  }
  t.End(3840);
  return Smf(240, {t});  // 120 beats a minute: 240 ticks are 0.5 s
}

// About 50 KB: a melody of short notes on four channels.
std::string FiftyKBSong() {
  SmfTrack t;
  for (int ch = 0; ch < 4; ++ch) t.Program(0, ch, ch * 16);
  for (std::uint32_t i = 0; i < 6400; ++i) t.Note(i * 24, 20, static_cast<int>(i % 4), 48 + static_cast<int>(i * 7 % 36));
  return Smf(96, {t});
}

struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("zvn_midi_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
    SetBaseFolder(path.string() + "/");
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::filesystem::path path;
};

void BM_DenseSong(benchmark::State& state) {
  if (CMidiPlayer::FindSoundFont().empty()) {
    state.SkipWithError("no General MIDI sound font installed");
    return;
  }
  Folder folder;
  folder.Write("dense.mid", DenseSong());
  ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  {
    ZBgmChannel bgm;
    bgm.Load("dense.mid");
    bgm.Play(true);
    for (int i = 0; i < 100; ++i) backend.Pull(kBlock);  // past the first strikes
    RenderAndCountShare(state, backend, kBlock);
  }
  CDirectSound::SetBackend(nullptr);
}
BENCHMARK(BM_DenseSong)->Iterations(2000);

void BM_LoadAndPlay50KB(benchmark::State& state) {
  if (CMidiPlayer::FindSoundFont().empty()) {
    state.SkipWithError("no General MIDI sound font installed");
    return;
  }
  Folder folder;
  const std::string song = FiftyKBSong();
  folder.Write("song.mid", song);
  ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  {
    ZBgmChannel bgm;  // the font loads here, before timing
    double load = 0, frame = 0;
    for (auto _ : state) {
      const auto t0 = Clock::now();
      bgm.Load("song.mid");
      bgm.Play(true);
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(backend.Pull(kFrame).data());
      const auto t2 = Clock::now();
      load += std::chrono::duration<double, std::milli>(t1 - t0).count();
      frame += std::chrono::duration<double, std::milli>(t2 - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["song_bytes"] = static_cast<double>(song.size());
    state.counters["sml_smp_ms"] = load / n;
    state.counters["first_frame_ms"] = frame / n;
    state.counters["frame_share"] = frame / n / 20.0;
  }
  CDirectSound::SetBackend(nullptr);
}
BENCHMARK(BM_LoadAndPlay50KB)->Iterations(50);

}  // namespace
