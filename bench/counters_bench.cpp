// One frame of the counter, trail and progress-bar layer files at
// 800 x 600: 16 counters of 8 digits change value, 8 trails of 3 copies
// move, 4 bars of 400 x 32 take new values; then Update and Draw of the
// three controls. The budget is 2 ms a frame, a tenth of it. The reference
// copies one 800 x 600 screen with memcpy in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "best_rounds.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "tests/testing/zga_writer.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kCounters = 16, kTrails = 8, kBars = 4;
constexpr int kBarW = 400, kBarH = 32;

// Fills the picture with one colour. The cast widens w before the multiplication, so the pixel
// count is worked out in size_t and not in int.
void WriteZga(const std::filesystem::path& path, int w, int h, uint32_t colour) {
  zvn::testing::WriteZga(path, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour));
}

// Binary mode keeps the \r\n line ends exactly as the callers spell them.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The file works on the control through a pointer. Members are destroyed in reverse order, so
// declaring cells first keeps the control alive until the file is gone.
struct Layer {
  ZCellControl cells;
  std::unique_ptr<ZLayerFile> file;

  // The name alone selects the kind of layer file. The control is attached before Load, and the
  // base folder must already point at the folder with the written files, since the callers pass
  // bare names.
  void Open(const std::string& name) {
    file = CreateLayerFile(GetLayerFileType(name), name);
    file->SetCellControl(&cells);
    file->Load(name);
  }
};

void BM_CountersTrailsBarsFrame(benchmark::State& state) {
  SetReportStderr(false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zvn_counters_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteZga(dir / "digits.zga", 100, 16, 0xFF80C040);
  WriteZga(dir / "dot.zga", 16, 16, 0xFFE04020);
  WriteZga(dir / "base.zga", kBarW, kBarH, 0xFF3060C0);
  WriteZga(dir / "mask.zga", kBarW, kBarH, 0xC0000000);
  std::string zct = "$CGF=\"digits.zga\"\r\n#UNT=0,0,10,1\r\n$NMF=\"X8D0\"\r\n#NMD=0,10,0,7,0,-1,-1\r\n";
  // Writes one label per digit: d = 3 appends ":3", "@ADR 3,0,0" and a wait of 100000.
  for (int d = 0; d < 10; ++d)
    zct.append(":").append(std::to_string(d)).append("\r\n@ADR ").append(std::to_string(d)).append(",0,0\r\n@CWT 100000\r\n");
  WriteText(dir / "count.zct", zct);
  WriteText(dir / "trail.zmb", "$CGF=\"dot.zga\"\r\n#ALL=0,0\r\n:1\r\n@ADR 0,0,0\r\n@CWT 100000\r\n");
  std::string zpb = "$CGF=\"base.zga\",\"mask.zga\"\r\n#ALL=0,0,1,1\r\n#PBD=";
  // Each bar adds ten values to the same #PBD line, with a comma before every group but the first,
  // so four bars give 40 values.
  for (int j = 0; j < kBars; ++j) zpb += std::string(j ? "," : "") + "0,1,100,0,100,1,0,0,-400,0";
  WriteText(dir / "bar.zpb", zpb + "\r\n");

  CDIBPlane target;
  target.CreateFilled(kW, kH, 0xFF000000);
  ZDirtyRectGrid grid;
  grid.Init(kW, kH);
  zvn::SetScreenSize(kW, kH);
  zvn::SetDrawTarget(&target);
  zvn::SetDirtyGrid(&grid);
  zvn::SetFrameTime(20);
  Layer counters, trails, bars;
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(dir.string() + "/");
  counters.Open("count.zct");
  trails.Open("trail.zmb");
  bars.Open("bar.zpb");
  // Lays the counters out four to a row: counter 5 lands at x = 20 + 100 = 120, y = 20 + 30 = 50.
  for (int i = 0; i < kCounters; ++i) {
    counters.file->CounterSetFormat(i, 0);
    counters.file->CounterSetPos(i, 20 + (i % 4) * 100, 20 + (i / 4) * 30);
    counters.file->CounterShow(i);
  }
  for (int t = 0; t < kTrails; ++t) {
    trails.file->TrailSet(t, 2, 50, 1, false);
    trails.file->AnimPlay(t, 1);
  }
  for (int j = 0; j < kBars; ++j) bars.file->BarShow(j, 380, 160 + j * 50);

  int frame = 0;
  // The benchmark loop and BestNs share this lambda and its frame number, so the movement carries
  // on from one to the other.
  auto run = [&] {
    ++frame;
    grid.Reset();
    // The remainder keeps values within eight digits: in frame 1 counter 0 gets 7919 and counter 1
    // gets 131376.
    for (int i = 0; i < kCounters; ++i) counters.file->CounterSetValueInt(i, (frame * 7919 + i * 123457) % 100000000);
    for (int t = 0; t < kTrails; ++t) trails.file->AnimSetPos(t, (frame * 7 + t * 40) % 760, 400 + t * 20);
    for (int j = 0; j < kBars; ++j) bars.file->BarSetValueInt(j, (frame + j * 25) % 101);
    for (Layer* layer : {&counters, &trails, &bars}) {
      layer->file->Update();
      layer->cells.Update();
    }
    // Drawing waits until all three layers are updated, because they share one dirty grid.
    for (Layer* layer : {&counters, &trails, &bars}) layer->cells.Draw();
    benchmark::ClobberMemory();
  };
  for (auto _ : state) run();
  std::vector<uint32_t> from(size_t{kW} * kH, 0x11223344), to(from.size());
  auto memcopy = [&] {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  };
  // Runs 15 rounds of one warm-up and 20 timed calls, 315 more frames in all. Results come in
  // argument order in nanoseconds per call, hence the division by 1e6 for milliseconds.
  const std::vector<double> t = BestNs(20, run, memcopy);
  state.counters["frame_ms"] = t[0] / 1e6;
  state.counters["memcpy_ms"] = t[1] / 1e6;
  state.counters["x_memcpy"] = t[0] / t[1];
  state.counters["budget_ms"] = 2.0;
  // Expects 128, 24 and 8 draw handles. Without this check, layers that failed to load would pass
  // for a very fast frame.
  if (counters.cells.GetDrawCount() != kCounters * 8 || trails.cells.GetDrawCount() != kTrails * 3 ||
      bars.cells.GetDrawCount() != 2 * kBars) {
    state.SkipWithError("the files did not load");
  }
  // The target and the grid are locals of this function, so the global pointers to them are
  // cleared before it returns.
  zvn::SetDrawTarget(nullptr);
  zvn::SetDirtyGrid(nullptr);
  SetBaseFolder(oldBase);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CountersTrailsBarsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
