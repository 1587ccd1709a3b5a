// 1,000 animated handles of one control, each looping ADR and CWT 20 (and
// the ALP back to its label), stepped once a frame at 20 ms: the budget is
// 1 ms a frame, a twentieth of it. The reference copies one 640 x 480
// screen with memcpy in the same run. The counters show that a control
// does not carry the 17,576-slot command table itself.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/memory_file.h"
#include "script/script_file.h"

namespace {

constexpr int kHandles = 1000;
constexpr int kWidth = 640, kHeight = 480;

void BM_AnimStep1000Handles(benchmark::State& state) {
  static const char kLines[] = ":1\r\n@ADR 0,10,20\r\n@CWT 20\r\n@ALP\r\n:2\r\n@ADR 1,30,40\r\n@CWT 20\r\n@ALP\r\n";
  const std::string name = RegisterMemoryView(reinterpret_cast<const std::uint8_t*>(kLines), sizeof(kLines) - 1);
  ZScriptFile file;
  file.Load(name, -1);
  ZDirtyRectGrid grid;
  grid.Init(kWidth, kHeight);
  zvn::SetDirtyGrid(&grid);
  zvn::SetFrameTime(20);
  ZCellControl cells;
  cells.SetDefinitionFile(&file);
  cells.CellAdd(2, 0);
  cells.CellCreateFill(0, 16, 16, 0xFF102030, true);
  cells.CellCreateFill(1, 16, 16, 0xFF405060, true);
  for (int h = 0; h < kHandles; ++h) {
    cells.AnimRequest(h, 1 + h % 2);
    cells.AnimSetPos(h, h % 600, h / 600 * 20);
  }
  for (auto _ : state) {
    grid.Reset();
    cells.Update();
    benchmark::ClobberMemory();
  }
  if (!cells.AnimIsPlaying(kHandles - 1) || cells.AnimGetNumber(kHandles - 1) != 2) state.SkipWithError("not running");
  state.counters["control_bytes"] = static_cast<double>(sizeof(ZCellControl));
  state.counters["table_bytes"] = static_cast<double>(sizeof(ZCellControl::AnimCommandTable));
  state.counters["state_bytes"] = static_cast<double>(sizeof(ZAnimInfo));
  zvn::SetDirtyGrid(nullptr);
  UnregisterMemoryView(name);
}
BENCHMARK(BM_AnimStep1000Handles)->Unit(benchmark::kMicrosecond);

void BM_ReferenceScreenMemcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kWidth * kHeight, 0x11223344), to(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceScreenMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
