// Main-thread costs of the sound channels against the 20 ms frame, with
// the device on SDL's dummy driver (its own audio thread, real time):
// - sml_smp: SML and SMP of a three-minute Ogg Vorbis BGM, then the frames
//   up to two seconds later; max_frame_ms (the worst frame's channel work)
//   must stay under frame_budget_ms;
// - sel_16: SEL of a definition with 16 preloaded channels, under 20 ms;
// - stop_all_16: StopAll of 16 playing channels, under 1 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_path.h"
#include "platform/os/idle_task.h"
#include "sound/bgm_channel.h"
#include "sound/se_manager.h"
#include "tests/testing/sound_encoders.h"

namespace {

using namespace zvn::testing;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double CpuMs(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto f = std::filesystem::temp_directory_path() / ("zvn_channels_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    SetBaseFolder(f.string() + "/");
    std::ofstream(f / "long.ogg", std::ios::binary) << EncodeOgg(Tone(2, 44100, 180.0), 2, 44100, 0.3f);
    WaveFmt fmt;
    fmt.channels = 2;
    fmt.rate = 44100;
    std::string list;
    for (int i = 0; i < 16; ++i) {
      const std::string name = "se" + std::to_string(i) + ".wav";
      std::ofstream(f / name, std::ios::binary) << MakeWave(fmt, PcmBytes(Tone(2, 44100, 1.0, 200.0 + 50 * i)));
      list += (i ? ",\"" : "\"") + name + "\"";
    }
    std::ofstream(f / "set.zse", std::ios::binary) << "$SEF = " << list << "\r\n";
    return f;
  }();
  return folder;
}

void BM_BgmLoadAndPlayThreeMinuteOgg(benchmark::State& state) {
  Folder();
  double worst = 0, loadPlay = 0;
  for (auto _ : state) {
    ZBgmChannel bgm;
    const auto frame0 = Clock::now();
    bgm.Load("long.ogg");
    bgm.Play(true);
    loadPlay = std::max(loadPlay, Ms(frame0));
    worst = std::max(worst, loadPlay);
    for (int f = 0; f < 100; ++f) {
      const auto start = Clock::now();
      RunIdleTasks();
      bgm.Update();
      worst = std::max(worst, Ms(start));
      std::this_thread::sleep_until(start + std::chrono::milliseconds(20));
    }
    if (!bgm.IsPlay()) state.SkipWithError("the BGM does not play");
  }
  state.counters["max_frame_ms"] = worst;
  state.counters["sml_smp_ms"] = loadPlay;
  state.counters["frame_budget_ms"] = 20;
}
BENCHMARK(BM_BgmLoadAndPlayThreeMinuteOgg)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SeLoadSixteenPreloaded(benchmark::State& state) {
  Folder();
  // The device stays open, as in the program, where the BGM channel's
  // sounds hold it from start-up to the end.
  ZBgmChannel bgm;
  double worst = 0, worstCpu = 0;
  long worstWaits = 0, worstPreempted = 0;
  for (auto _ : state) {
    ZSeManager se;
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    const auto start = Clock::now();
    se.SetFile("set.zse");
    const double ms = Ms(start);
    getrusage(RUSAGE_THREAD, &after);
    if (ms > worst) {
      // What the worst one spent running, and how often it waited for a
      // lock or was put aside for another process.
      worst = ms;
      worstCpu = CpuMs(after) - CpuMs(before);
      worstWaits = after.ru_nvcsw - before.ru_nvcsw;
      worstPreempted = after.ru_nivcsw - before.ru_nivcsw;
    }
    if (se.GetChannelCount() != 16 || se.GetChannel(15)->GetPlayerCount() != 1) state.SkipWithError("not preloaded");
    state.PauseTiming();
    se.Clear();
    state.ResumeTiming();
  }
  state.counters["sel_16_max_ms"] = worst;
  state.counters["max_cpu_ms"] = worstCpu;
  state.counters["max_waits"] = static_cast<double>(worstWaits);
  state.counters["max_preempted"] = static_cast<double>(worstPreempted);
  state.counters["frame_budget_ms"] = 20;
}
BENCHMARK(BM_SeLoadSixteenPreloaded)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_StopAllSixteenPlaying(benchmark::State& state) {
  Folder();
  ZSeManager se;
  se.SetFile("set.zse");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // decoded
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 0; n < 16; ++n) se.PlayLoop(n);
    state.ResumeTiming();
    const auto start = Clock::now();
    se.StopAll();
    worst = std::max(worst, Ms(start));
  }
  state.counters["stop_all_16_max_ms"] = worst;
  state.counters["limit_ms"] = 1;
}
BENCHMARK(BM_StopAllSixteenPlaying)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
