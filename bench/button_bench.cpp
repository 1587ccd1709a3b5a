// Buttons: one frame of button input over a page of 64 region-mask buttons
// with the pointer moving every frame (budget 50 us, a quarter of a percent
// of a frame), and building an 800 x 600 clickable map of 63 regions from
// its two pictures (budget 20 ms, one frame: it runs when the map loads).
// The reference copies one 800 x 600 screen with memcpy in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/files/zcm_file.h"
#include "platform/file_path.h"
#include "script/script_file.h"
#include "tests/testing/fake_frame_input.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

void BM_ButtonUpdate64RegionButtons(benchmark::State& state) {
  ZDirtyRectGrid grid;
  grid.Init(kWidth, kHeight);
  zvn::SetDirtyGrid(&grid);
  zvn::testing::FakeFrameInput input;
  zvn::SetFrameInput(&input);
  ZCellControl cells;
  // A keyed 60 x 60 disc per button, on an 8 x 8 grid of 70-pixel steps.
  cells.CellAdd(1, 0);
  cells.CellCreateFill(0, 60, 60, 0x000000, false);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if ((x - 30) * (x - 30) + (y - 30) * (y - 30) < 900) cells.CellSetPixel(0, x, y, 0x804020);
  cells.CellSetKeyColor(0, 0);
  cells.CellSetKeyed(0, true);
  cells.DrawAdd(64, 0);
  for (int n = 0; n < 64; ++n) {
    ZButtonInfo b;
    b.m_Number = n;
    b.m_X = n % 8 * 70;
    b.m_Y = n / 8 * 70;
    b.m_HitMode = 2;
    b.m_MapCell = 0;
    b.m_Images[1] = b.m_Images[2] = 0;
    cells.SetButton(n, &b);
  }
  cells.ButtonEnableInput(true);
  int frame = 0;
  for (auto _ : state) {
    // Diagonally across the page, through discs and the gaps between them.
    const int t = frame++ % 560;
    input.Move(t, (t * 3) % 560);
    grid.Reset();
    cells.ButtonUpdate();
    benchmark::DoNotOptimize(cells.GetButtonState().m_Focused);
    benchmark::ClobberMemory();
  }
  // The centre of button 9's disc, then a corner outside it.
  input.Move(105, 105);
  cells.ButtonUpdate();
  const int inside = cells.GetButtonState().m_Focused;
  input.Move(71, 71);
  cells.ButtonUpdate();
  if (inside != 9 || cells.GetButtonState().m_Focused != -1) state.SkipWithError("wrong focus");
  zvn::SetFrameInput(nullptr);
  zvn::SetDirtyGrid(nullptr);
}
BENCHMARK(BM_ButtonUpdate64RegionButtons)->Unit(benchmark::kMicrosecond);

uint32_t RegionColour(int x, int y) {
  // 8 x 8 blocks, the 63 regions 1 to 63 (the block of region 0 stays 0).
  const int k = (y * 8 / kHeight) * 8 + x * 8 / kWidth;
  if (k == 0) return 0;
  return static_cast<uint32_t>((k >> 4) * 64 + 32) << 16 | static_cast<uint32_t>(((k >> 2) & 3) * 64 + 32) << 8 |
         static_cast<uint32_t>((k & 3) * 64 + 32);
}

void BM_BuildClickableMap800x600(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zvn_button_bench";
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(dir.string() + "/");
  write("map.bmp", zvn::EncodeBitmap24(kWidth, kHeight, RegionColour));
  write("disp.bmp", zvn::EncodeBitmap24(kWidth, kHeight, [](int x, int y) { return static_cast<uint32_t>(x ^ y); }));
  std::ofstream(dir / "map.zcm", std::ios::binary) << "$CMG=\"map.bmp\",\"disp.bmp\"\r\n";
  ZScriptFile file;
  file.Load("map.zcm", -1);
  int buttons = 0;
  for (auto _ : state) {
    ZCellControl cells;
    BuildClickableMap(file, cells);
    buttons = 0;
    for (int k = 1; k < 64; ++k) buttons += cells.ButtonFind(k) >= 0;
    benchmark::ClobberMemory();
  }
  if (buttons != 63) state.SkipWithError("not 63 regions");
  SetBaseFolder(oldBase);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildClickableMap800x600)->Unit(benchmark::kMillisecond);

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
