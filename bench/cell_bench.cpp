// A cell control drawing a full screen (640 x 480): a background and 64
// sprites of 64 x 64, with everything dirty or only a few tiles; and the
// scaled copies of a screen capture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_blits.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Stage {
  CDIBPlane target;
  ZDirtyRectGrid grid;
  ZCellControl cells;

  // mode: 0 opaque, 1 keyed, 2 translucent, 3 additive and translucent.
  explicit Stage(int mode) {
    zvn::SetScreenSize(kWidth, kHeight);
    target.CreateFilled(kWidth, kHeight, 0);
    grid.Init(kWidth, kHeight);
    zvn::SetDrawTarget(&target);
    zvn::SetDirtyGrid(&grid);
    cells.CellAdd(2, 0);
    cells.CellCreateFill(0, kWidth, kHeight, 0x00204060, false);
    cells.CellCreateFill(1, 64, 64, 0x00C08040, false);
    std::mt19937 rng(7);
    for (int y = 0; y < 64; y += 3) {
      for (int x = 0; x < 64; x += 2) cells.CellSetPixel(1, x, y, static_cast<uint32_t>(rng()) & 0xFFFFFF);
    }
    cells.CellSetKeyColor(1, 0x00C08040);
    cells.CellSetKeyed(1, mode == 1);
    if (mode == 3) cells.CellSetDrawMode(1, 1);
    cells.DrawSetCellPos(0, 0, 0, 0);
    for (int i = 0; i < 64; ++i) {
      cells.DrawSetCellPos(i + 1, 1, static_cast<int>(rng() % (kWidth - 64)), static_cast<int>(rng() % (kHeight - 64)));
      if (mode >= 2) cells.DrawSetAlpha(i + 1, 160);
    }
  }
  ~Stage() {
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
  }
};

void BM_DrawWholeScreen(benchmark::State& state) {
  Stage s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.grid.Reset();
    s.grid.SetAllDirty();
    s.cells.Draw();
    benchmark::DoNotOptimize(s.target.GetPixels());
  }
  state.SetItemsProcessed(state.iterations() * 65);
}
BENCHMARK(BM_DrawWholeScreen)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// Four scattered 40 x 40 tiles dirty: most handles are skipped.
void BM_DrawFewTiles(benchmark::State& state) {
  Stage s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.grid.Reset();
    s.grid.AddRect(41, 41, 30, 30);
    s.grid.AddRect(321, 201, 30, 30);
    s.grid.AddRect(561, 81, 30, 30);
    s.grid.AddRect(121, 401, 30, 30);
    s.cells.Draw();
    benchmark::DoNotOptimize(s.target.GetPixels());
  }
}
BENCHMARK(BM_DrawFewTiles)->Arg(0)->Arg(3);

// A full-screen additive light at half opacity over twelve scattered
// dirty tiles: only the parts under the runs are multiplied.
void BM_DrawLightOverlay(benchmark::State& state) {
  Stage s(0);
  s.cells.CellAdd(1, 0);
  s.cells.CellCreateFill(2, kWidth, kHeight, 0x00302010, false);
  s.cells.CellSetDrawMode(2, 1);
  s.cells.DrawSetCellPos(65, 2, 0, 0);
  s.cells.DrawSetAlpha(65, 128);
  for (auto _ : state) {
    s.grid.Reset();
    for (int i = 0; i < 12; ++i) s.grid.AddRect(i * 53 % 600 + 1, i * 97 % 440 + 1, 20, 20);
    s.cells.Draw();
    benchmark::DoNotOptimize(s.target.GetPixels());
  }
}
BENCHMARK(BM_DrawLightOverlay);

void BM_ScalePlaneRect(benchmark::State& state) {
  CDIBPlane src, dst;
  src.CreateUncleared(kWidth, kHeight);
  std::mt19937 rng(3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) src.Impl().GetRow(y)[x] = static_cast<uint32_t>(rng());
  }
  dst.Create(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScalePlaneRect(&src.Impl(), &dst.Impl(), nullptr, nullptr, nullptr, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
// Box averages (thumbnail), bilinear down and up.
BENCHMARK(BM_ScalePlaneRect)->Args({160, 120})->Args({400, 300})->Args({800, 600});

}  // namespace
