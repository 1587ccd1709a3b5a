// One frame of the options screen (native mode 990) while a volume bar is
// dragged, and one frame of the maker logo (999, restarted whenever it
// ends): the host's step, the layer manager's update and the composition
// of the 800 x 600 screen, nothing presented, with the pages as recording
// layer files over an 800 x 600 background. Target: each frame with the
// whole screen dirty under 2 ms (a tenth of a frame), reported beside the
// unscaled 800 x 600 blit it cannot do without.
//
// And the bench's capture: the 800 x 850 capture plane encoded as a
// quality-95 JPEG and written (temporary file, sync, rename) into a
// folder. Target: under 20 ms, one frame, reported beside a copy of the
// plane's memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "graphics/jpeg_encoder.h"
#include "mahjong/match/debug_capture.h"
#include "match_screen_scene.h"
#include "platform/sj.h"

namespace {

using zvn::bench::kH;
using zvn::bench::kW;

class ScreenScene : public zvn::bench::MatchScreenScene {
 public:
  explicit ScreenScene(int mode) : MatchScreenScene("zvn_screens_bench_"), m_Mode(mode) {
    m_Rig->WriteOptionFiles(m_Folder, true);
    zvn::testing::MatchRig::WritePicture(m_Folder / zvn::testing::kOptionBack, kW, kH);
    std::filesystem::create_directories(m_Folder / "System");
    for (const char* name : {"System/ころぽ工房キャラ.zmb"_sj, "System/ころぽ工房ロゴ.zan"_sj})
      std::ofstream(m_Folder / name, std::ios::binary) << "; logo\r\n";
    m_Rig->layers.CreateWorkPlanes();
    m_Rig->app.SystemMode = mode;
    for (int i = 0; i < 40; ++i) Frame();
  }

  bool IsRunning() const { return m_Rig->app.SystemMode == m_Mode; }

  void Frame() {
    if (m_Mode == 990) {
      // Along the BGM bar with the left button held.
      m_Tick = (m_Tick + 1) % 260;
      m_Rig->input.leftHoldFrames = {m_Rig->input.frame + 1};
      m_Rig->input.SetMousePos(133 + m_Tick, 134);
    } else if (m_Rig->app.SystemMode == 0) {
      m_Rig->app.SystemMode = m_Mode;
    }
    m_Grid.SetAllDirty();
    m_Rig->Frame();
  }

 private:
  int m_Mode;
  int m_Tick = 0;
};

void BM_ScreenFrame(benchmark::State& state) {
  ScreenScene scene(static_cast<int>(state.range(0)));
  if (!scene.IsRunning()) {
    state.SkipWithError("the screen did not open");
    return;
  }
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_ScreenFrame)->ArgName("mode")->Arg(990)->Arg(999)->Unit(benchmark::kMicrosecond);

// A screen-like picture: soft gradients under sharp bars, in the plane's
// top, and its band below, as the capture holds it.
void PaintScreen(CDIBPlane& screen) {
  screen.Create(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool bar = (y / 20) % 4 == 1 && (x / 40) % 3 == 0;
      const auto r = static_cast<std::uint32_t>(bar ? 250 : x * 200 / (kW - 1));
      const auto g = static_cast<std::uint32_t>(bar ? 250 : y * 200 / (kH - 1));
      screen.GetPixels()[y * kW + x] = r << 16 | g << 8 | static_cast<std::uint32_t>(bar ? 30 : (x ^ y) & 0x7F);
    }
}

void BM_CaptureEncodeAndWrite(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zvn_capture_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  CDIBPlane screen;
  PaintScreen(screen);
  ZMJDebugCapture capture;
  // A new minute for every capture, so that no name is searched.
  int minute = 0;
  capture.SetClock([&minute] {
    std::tm t{};
    t.tm_mon = minute / (60 * 24 * 28) % 12;
    t.tm_mday = minute / (60 * 24) % 28 + 1;
    t.tm_hour = minute / 60 % 24;
    t.tm_min = minute % 60;
    return t;
  });
  capture.Begin(&screen);
  capture.CopyBand(&screen);
  const std::string dir = folder.string() + "/";
  for (auto _ : state) {
    const std::string path = capture.Write(dir);
    if (path.empty()) {
      state.SkipWithError("the capture was not written");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove(path);
    ++minute;
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_CaptureEncodeAndWrite)->Unit(benchmark::kMillisecond);

// Its encoding alone, without the file.
void BM_CaptureEncode(benchmark::State& state) {
  CDIBPlane screen;
  PaintScreen(screen);
  ZMJDebugCapture capture;
  capture.Begin(&screen);
  capture.CopyBand(&screen);
  const CDIBPlane& plane = capture.Plane();
  std::vector<std::uint8_t> jpeg;
  for (auto _ : state) {
    zvn::EncodeJpeg(plane.GetPixels(), ZMJDebugCapture::kWidth, ZMJDebugCapture::kHeight, plane.Impl().GetPitch(),
                    ZMJDebugCapture::kQuality, &jpeg);
    benchmark::DoNotOptimize(jpeg.data());
  }
}
BENCHMARK(BM_CaptureEncode)->Unit(benchmark::kMillisecond);

// The reference: one copy of the capture plane's memory.
void BM_CapturePlaneMemcpy(benchmark::State& state) {
  std::vector<std::uint32_t> from(ZMJDebugCapture::kWidth * ZMJDebugCapture::kHeight, 0x123456u), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_CapturePlaneMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

