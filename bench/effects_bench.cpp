// Full-screen (640 x 480) plane effects and geometric blits. The pictures
// are random pixels: the worst case for the HSL adjustment, whose branches
// follow the colours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "graphics/plane_effects.h"
#include "graphics/plane_geometry.h"
#include "graphics/plane_hsl.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Screen {
  CDIBPlane picture;  // the untouched picture, copied back where an effect changes it
  CDIBPlane plane;
  Screen() {
    picture.CreateUncleared(kWidth, kHeight);
    plane.CreateUncleared(kWidth, kHeight);
    std::mt19937 rng(1);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) picture.Impl().GetRow(y)[x] = static_cast<uint32_t>(rng());
    }
    Restore();
  }
  void Restore() {
    std::memcpy(plane.GetPixels(), picture.GetPixels(), size_t{kWidth} * kHeight * 4);
  }
};

// Runs an in-place effect on a fresh copy of the picture each time.
template <typename Effect>
void RunOnFreshPicture(benchmark::State& state, Effect effect) {
  Screen s;
  for (auto _ : state) {
    state.PauseTiming();
    s.Restore();
    state.ResumeTiming();
    effect(s.plane.Impl());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_AdjustHSL_Adjust(benchmark::State& state) {
  RunOnFreshPicture(state, [](CDIBPlaneImpl& p) { zvn::AdjustHSL(p, 0, 300, 80, -40, nullptr); });
}
BENCHMARK(BM_AdjustHSL_Adjust)->Unit(benchmark::kMillisecond);

// The same on processors without AVX2.
void BM_AdjustHSL_AdjustScalar(benchmark::State& state) {
  zvn::ForceBlitBackend(zvn::BlitBackend::Scalar);
  RunOnFreshPicture(state, [](CDIBPlaneImpl& p) { zvn::AdjustHSL(p, 0, 300, 80, -40, nullptr); });
  zvn::ResetBlitBackend();
}
BENCHMARK(BM_AdjustHSL_AdjustScalar)->Unit(benchmark::kMillisecond);

void BM_AdjustHSL_Colorize(benchmark::State& state) {
  RunOnFreshPicture(state, [](CDIBPlaneImpl& p) { zvn::AdjustHSL(p, 1, 700, 200, 30, nullptr); });
}
BENCHMARK(BM_AdjustHSL_Colorize)->Unit(benchmark::kMillisecond);

void BM_Mosaic8(benchmark::State& state) {
  RunOnFreshPicture(state, [](CDIBPlaneImpl& p) { zvn::Mosaic(p, 8, nullptr); });
}
BENCHMARK(BM_Mosaic8)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state) {
  RunOnFreshPicture(state, [](CDIBPlaneImpl& p) { zvn::Blur(p, nullptr); });
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

// The cost of these does not depend on the pixels.
template <typename Effect>
void RunInPlace(benchmark::State& state, Effect effect) {
  Screen s;
  for (auto _ : state) {
    effect(s.plane.Impl());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Negative(benchmark::State& state) {
  RunInPlace(state, [](CDIBPlaneImpl& p) { zvn::Negative(p, nullptr); });
}
BENCHMARK(BM_Negative)->Unit(benchmark::kMillisecond);

void BM_AddColor(benchmark::State& state) {
  RunInPlace(state, [](CDIBPlaneImpl& p) { zvn::AddColor(p, 0x102030, nullptr); });
}
BENCHMARK(BM_AddColor)->Unit(benchmark::kMillisecond);

void BM_SubColor(benchmark::State& state) {
  RunInPlace(state, [](CDIBPlaneImpl& p) { zvn::SubColor(p, 0x302010, nullptr); });
}
BENCHMARK(BM_SubColor)->Unit(benchmark::kMillisecond);

void BM_FadeColor(benchmark::State& state) {
  RunInPlace(state, [](CDIBPlaneImpl& p) { zvn::FadeColor(p, 200, nullptr); });
}
BENCHMARK(BM_FadeColor)->Unit(benchmark::kMillisecond);

// A page-turn quad over the whole screen, keyed and unkeyed.
void BM_QuadFromRect(benchmark::State& state) {
  Screen s;
  CDIBPlane dst;
  dst.Create(kWidth, kHeight);
  const POINT quad[4] = {{40, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 41, kHeight - 1}};
  const bool keyed = state.range(0) != 0;
  for (auto _ : state) {
    if (keyed) {
      zvn::BltQuadFromRect(dst.Impl(), s.picture.Impl(), nullptr, quad, nullptr);
    } else {
      zvn::BltQuadFastFromRect(dst.Impl(), s.picture.Impl(), nullptr, quad, nullptr);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_QuadFromRect)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A turn of about 32 degrees about the centre at full size.
void BM_RotateZoom(benchmark::State& state) {
  Screen s;
  CDIBPlane dst;
  dst.Create(kWidth, kHeight);
  for (auto _ : state) {
    zvn::BltRotateZoom(dst.Impl(), s.picture.Impl(), nullptr, 0, 0, 45, 65536, 4, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RotateZoom)->Unit(benchmark::kMillisecond);

// For scale: one plain copy of the screen.
void BM_Memcpy(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    std::memcpy(s.plane.GetPixels(), s.picture.GetPixels(), size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace
