// The blits' speed: every blit unscaled, stretched 2x up, 0.5x down and
// mirrored, and the colour add and subtract, at 640x480, 40x40 and 16x16,
// on every backend this processor runs. Besides Google Benchmark's own
// time, each reports x_memcpy: the best time of the blit over the best time
// of copying the destination's bytes row by row between the same buffers,
// both warm; stretched and mirrored blits also report x_unscaled, their best
// time over that of the same blit unscaled onto the same destination.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/best_rounds.h"
#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"

namespace {

using zvn::BlitBackend;
using zvn::BlitOp;

struct OpInfo {
  BlitOp op;
  const char* name;
};

// Registrar pairs each row with the four shapes and three sizes, so one row adds 12 benchmarks per
// supported backend and the 16 rows make 192.
const OpInfo kOps[] = {
    {zvn::kOpBlt, "Blt"},
    {zvn::kOpBltFast, "BltFast"},
    {zvn::kOpBlendHalf, "BlendHalf"},
    {zvn::kOpBlendHalfFast, "BlendHalfFast"},
    {zvn::kOpBlendBlt, "BlendBlt"},
    {zvn::kOpBlendBltFast, "BlendBltFast"},
    {zvn::kOpAddBlt, "AddBlt"},
    {zvn::kOpAddBltFast, "AddBltFast"},
    {zvn::kOpSubBlt, "SubBlt"},
    {zvn::kOpSubBltFast, "SubBltFast"},
    {zvn::kOpBltRGB, "BltRGB"},
    {zvn::kOpBltRGBFast, "BltRGBFast"},
    {zvn::kOpAlphaBlendBlt, "AlphaBlendBlt"},
    {zvn::kOpAlphaBlt, "AlphaBlt"},
    {zvn::kOpBltKeepAlpha, "BltKeepAlpha"},
    {zvn::kOpBltKeepAlphaFast, "BltKeepAlphaFast"},
};

// Up2 and Down2 change the source's size, while the destination stays w x h for all four shapes.
// Mirrored keeps the source at w x h and only sets the blit's mirror flag.
enum class Shape { Unscaled, Up2, Down2, Mirrored };

const char* ShapeName(Shape s) {
  switch (s) {
    case Shape::Unscaled:
      return "unscaled";
    case Shape::Up2:
      return "up2x";
    case Shape::Down2:
      return "down0.5x";
    case Shape::Mirrored:
      return "mirrored";
  }
  // Reached only by a value outside the enumerators, since the switch returns for all four.
  return "";
}

const char* BackendName(BlitBackend b) {
  switch (b) {
    case BlitBackend::Scalar:
      return "scalar";
    case BlitBackend::Sse2:
      return "sse2";
    case BlitBackend::Avx2:
      return "avx2";
  }
  return "";
}

// Takes the first "model name" line of /proc/cpuinfo. Where the file can't be opened the first
// getline fails, the loop never runs and the result is "unknown".
std::string ProcessorName() {
  std::ifstream f("/proc/cpuinfo");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(colon + 2);
    }
  }
  return "unknown";
}

// A fixed seed gives the same pixels on every run, so times stay comparable. About one pixel in 16
// has its low four bits zero and loses its top byte: 0x12345670 becomes 0x00345670.
void FillRandom(CDIBPlane& p, uint32_t seed) {
  std::mt19937 rng(seed);
  RECT r = p.GetRect();
  for (int y = 0; y < r.bottom; ++y) {
    uint32_t* row = p.Impl().GetRow(y);
    for (int x = 0; x < r.right; ++x) {
      uint32_t v = rng();
      if ((v & 15) == 0) v &= 0xFFFFFF;  // a share of keyed pixels (key 0x00 ...)
      row[x] = v;
    }
  }
}

// The forced backend stays in effect for every Blit until the reset on the last line, so an early
// return added in between must reset it too.
void BenchBlit(benchmark::State& state, OpInfo info, Shape shape, int w, int h, BlitBackend backend) {
  zvn::ForceBlitBackend(backend);
  // The source is sized from the destination: for 640x480, Up2 reads 320x240 and Down2 reads
  // 1280x960. The max keeps a one-pixel destination from asking for an empty source.
  const int sw = shape == Shape::Up2 ? std::max(1, w / 2) : shape == Shape::Down2 ? w * 2 : w;
  const int sh = shape == Shape::Up2 ? std::max(1, h / 2) : shape == Shape::Down2 ? h * 2 : h;
  CDIBPlane src, dst, copy;
  src.Create(sw, sh);
  dst.Create(w, h);
  copy.Create(w, h);
  FillRandom(src, 1);
  FillRandom(dst, 2);
  FillRandom(copy, 3);
  // The key is taken from the source's own corner pixel, so at least that colour occurs in the
  // image; a fixed key might match nothing in random data.
  src.SetColorKeyRGB(src.GetPixel(0, 0) & 0xFFFFFF);
  const SIZE size{w, h};
  // Only the stretched shapes pass a destination size; unscaled and mirrored blits pass null.
  const SIZE* sizeArg = shape == Shape::Up2 || shape == Shape::Down2 ? &size : nullptr;
  const bool mirror = shape == Shape::Mirrored;
  auto blit = [&] {
    dst.Impl().Blit(info.op, mirror, src.Impl(), 0, 0, 0x404040, 0xC0C0C0, nullptr, sizeArg, nullptr);
  };
  // Copies into the same dst the blit writes, four bytes a pixel, so both sides of x_memcpy touch
  // the same destination memory. The clobber keeps the compiler from dropping the copies as
  // unused.
  auto memcopy = [&] {
    for (int y = 0; y < h; ++y) std::memcpy(dst.Impl().GetRow(y), copy.Impl().GetRow(y), size_t(w) * 4);
    benchmark::ClobberMemory();
  };
  // This loop yields only Google Benchmark's own time; the counters come from the separate BestNs
  // rounds below.
  for (auto _ : state) {
    blit();
    benchmark::ClobberMemory();
  }
  // Scales the repetitions so that each size handles roughly six million pixels: 19 for 640x480,
  // 3750 for 40x40 and 23437 for 16x16. The max guards planes above six million pixels, where the
  // division gives 0.
  const int reps = std::max(1, 6000000 / (w * h));
  if (shape == Shape::Unscaled) {
    // The results follow the order of the callables, so t[0] is the blit and t[1] the copy.
    // Reordering the arguments means reordering the indices.
    const std::vector<double> t = BestNs(reps, blit, memcopy);
    state.counters["x_memcpy"] = t[0] / t[1];
    state.counters["best_ns"] = t[0];
    state.counters["memcpy_ns"] = t[1];
  } else {
    // The same blit unscaled onto the same destination, timed in the same
    // rounds: the stretched and mirrored targets are ratios to it.
    CDIBPlane plain;
    plain.Create(w, h);
    // Seed 1 is also the source's seed, so the first random value, at row 0 and column 0, is the
    // same in both planes and the source's key fits this one. For Mirrored the sizes match too,
    // and the pixels are identical.
    FillRandom(plain, 1);
    plain.SetColorKeyRGB(src.GetPixel(0, 0) & 0xFFFFFF);
    auto unscaled = [&] {
      dst.Impl().Blit(info.op, false, plain.Impl(), 0, 0, 0x404040, 0xC0C0C0, nullptr, nullptr, nullptr);
    };
    const std::vector<double> t = BestNs(reps, blit, memcopy, unscaled);
    state.counters["x_memcpy"] = t[0] / t[1];
    // A stretched blit at 300 ns against 200 ns unscaled reports 1.5.
    state.counters["x_unscaled"] = t[0] / t[2];
    state.counters["best_ns"] = t[0];
    state.counters["memcpy_ns"] = t[1];
  }
  zvn::ResetBlitBackend();
}

// AddColor and SubColor rows over a whole plane in place.
void BenchColor(benchmark::State& state, bool add, int w, int h, BlitBackend backend) {
  // The kernels are asked for by backend here, so this benchmark needs no ForceBlitBackend and no
  // reset. The pointer is dereferenced at once, which relies on Registrar registering supported
  // backends only.
  const zvn::BlitKernels& k = *zvn::GetBlitKernels(zvn::BlitSemantics::Mmx, backend);
  const zvn::ColorRowFn row = add ? k.addColor : k.subColor;
  CDIBPlane dst, copy;
  dst.Create(w, h);
  copy.Create(w, h);
  FillRandom(dst, 2);
  FillRandom(copy, 3);
  // Works in place without refilling dst, so each pass starts from the pixels the previous pass or
  // copy left there.
  auto apply = [&] {
    for (int y = 0; y < h; ++y) row(dst.Impl().GetRow(y), w, 0x203040);
    benchmark::ClobberMemory();
  };
  auto memcopy = [&] {
    for (int y = 0; y < h; ++y) std::memcpy(dst.Impl().GetRow(y), copy.Impl().GetRow(y), size_t(w) * 4);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) apply();
  const int reps = std::max(1, 6000000 / (w * h));
  const std::vector<double> t = BestNs(reps, apply, memcopy);
  state.counters["x_memcpy"] = t[0] / t[1];
  state.counters["best_ns"] = t[0];
  state.counters["memcpy_ns"] = t[1];
}

// Registers everything from its constructor, which runs during static initialisation, so the list
// is complete before main starts the benchmarks.
struct Registrar {
  Registrar() {
    benchmark::AddCustomContext("processor", ProcessorName());
    const int sizes[][2] = {{640, 480}, {40, 40}, {16, 16}};
    for (BlitBackend backend : {BlitBackend::Scalar, BlitBackend::Sse2, BlitBackend::Avx2}) {
      // Skipped backends leave no entry at all, so reports from two processors can differ in
      // length. A supported one adds 198 entries: for each of three sizes, two colour operations
      // and 64 blits.
      if (!zvn::BlitBackendSupported(backend)) continue;
      for (const auto& s : sizes) {
        for (bool add : {true, false}) {
          const std::string name = std::string(add ? "AddColor" : "SubColor") + "/" + std::to_string(s[0]) + "x" +
                                   std::to_string(s[1]) + "/" + BackendName(backend);
          benchmark::RegisterBenchmark(name.c_str(), BenchColor, add, s[0], s[1], backend)->MinTime(0.02);
        }
        for (Shape shape : {Shape::Unscaled, Shape::Up2, Shape::Down2, Shape::Mirrored}) {
          for (const OpInfo& op : kOps) {
            const std::string name = std::string(op.name) + "/" + ShapeName(shape) + "/" + std::to_string(s[0]) +
                                     "x" + std::to_string(s[1]) + "/" + BackendName(backend);
            // Names read like "Blt/up2x/640x480/sse2", so a filter can pick an operation, shape,
            // size or backend. The short minimum time keeps a run over hundreds of entries
            // bearable.
            benchmark::RegisterBenchmark(name.c_str(), BenchBlit, op, shape, s[0], s[1], backend)->MinTime(0.02);
          }
        }
      }
    }
  }
};

const Registrar g_Registrar;

}  // namespace
