// A ten-second 640 x 480, 30 fps movie with sound (MPEG-1 with MP2 in a
// program stream; MPEG-4 with MP3 in AVI for the record), generated with a
// moving grain, played on an 800 x 600 headless screen 1:1 (fit 0) and
// stretched (fit 3). Each iteration plays the whole movie on the virtual
// clock, as a headless run does: Update, its copy or stretch and the present
// of the movie's rectangle, fifty frames a second. The counter
// cpu_per_movie_time is the process's CPU time (all threads: the decode
// thread and its conversions included) over the movie's time, so real time
// is the reference; it must stay under 0.30 (30% of one core).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/headless_display.h"
#include "graphics/screen.h"
#include "platform/os/clock.h"
#include "sound/movie/movie_ds.h"
#include "tests/testing/movie_encoder.h"

namespace {

constexpr double kSeconds = 10;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Encode(const char* container, AVCodecID video, AVCodecID audio) {
  movie_testing::MovieSpec spec;
  spec.container = container;
  spec.video = video;
  spec.audio = audio;
  spec.width = 640;
  spec.height = 480;
  spec.fps = 30;
  spec.seconds = kSeconds;
  spec.grain = true;
  spec.colour = [](double t) { return static_cast<std::uint32_t>(t * 25) << 16 | 0x4080u; };
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zvn_movie_bench_" + std::to_string(::getpid()) + "." + container);
  std::string bytes;
  if (movie_testing::WriteMovie(path.string(), spec)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(path);
  return bytes;
}

void Play(benchmark::State& state, const std::string& movie) {
  if (movie.empty()) {
    state.SkipWithError("the movie could not be encoded");
    return;
  }
  const int fit = static_cast<int>(state.range(0));
  CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
  screen.SetDisplay(false, 800, 600, 32);
  ZVirtualClock clock(1000);
  SetClock(&clock);
  double cpu = 0;
  int movieMs = 0;
  for (auto _ : state) {
    ZMovieDS player;
    player.SetScreen(&screen, nullptr);
    if (!player.OpenMemory(reinterpret_cast<const std::uint8_t*>(movie.data()), movie.size(), "bench", fit)) {
      state.SkipWithError("the movie did not open");
      break;
    }
    const double start = CpuSeconds();
    const std::uint32_t from = clock.Now();
    player.Play();
    while (player.IsPlay()) {
      player.Update();
      const RECT rect = player.GetRect();
      screen.OnDraw(&rect, 0);
    }
    cpu += CpuSeconds() - start;
    movieMs += static_cast<int>(clock.Now() - from);
    player.Close();
  }
  SetClock(nullptr);
  state.counters["cpu_per_movie_time"] = movieMs > 0 ? cpu / (movieMs / 1000.0) : 0;
  state.counters["movie_s"] = movieMs / 1000.0 / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["kbit_per_s"] = static_cast<double>(movie.size()) * 8 / kSeconds / 1000;
}

void BM_Mpeg1Mp2(benchmark::State& state) {
  static const std::string movie = Encode("mpeg", AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MP2);
  Play(state, movie);
}
BENCHMARK(BM_Mpeg1Mp2)->ArgName("fit")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Mpeg4Mp3Avi(benchmark::State& state) {
  static const std::string movie = Encode("avi", AV_CODEC_ID_MPEG4, AV_CODEC_ID_MP3);
  Play(state, movie);
}
BENCHMARK(BM_Mpeg4Mp3Avi)->ArgName("fit")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
