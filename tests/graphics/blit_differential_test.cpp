// The vector backends against the scalar reference: random blits of every
// kind must leave identical planes.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "graphics/dib_plane.h"
#include "plane_testing.h"
#include "testing/scale.h"

namespace {

using zvn::BlitBackend;
using zvn::BlitSemantics;
using zvn::testing::Pixels;
using zvn::testing::PlaneConfig;

struct BlitCase {
  int op;
  bool mirror;
  bool aliased;
  int srcW, srcH, dstW, dstH;
  bool hasSrcRect;
  RECT srcRect;
  bool scaled;
  SIZE size;
  int x, y;
  bool hasClip;
  RECT clip;
  uint32_t dstMul, srcMul;
  uint32_t seed;
};

BlitCase RandomCase(std::mt19937& rng) {
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  BlitCase c{};
  c.op = uni(0, zvn::kBlitOpCount - 1);
  c.mirror = uni(0, 1);
  c.aliased = uni(0, 7) == 0;
  c.srcW = uni(0, 9) == 0 ? 640 : uni(0, 70);
  c.srcH = uni(1, 24);
  c.dstW = c.aliased ? c.srcW : uni(0, 9) == 0 ? 640 : uni(0, 70);
  c.dstH = c.aliased ? c.srcH : uni(1, 24);
  c.hasSrcRect = uni(0, 2) != 0;
  // Mostly inside the source, sometimes reaching out of it.
  c.srcRect.left = uni(-3, c.srcW);
  c.srcRect.right = c.srcRect.left + uni(0, c.srcW + 3);
  c.srcRect.top = uni(-2, c.srcH);
  c.srcRect.bottom = c.srcRect.top + uni(0, c.srcH + 2);
  const int sw = c.hasSrcRect ? c.srcRect.right - c.srcRect.left : c.srcW;
  const int sh = c.hasSrcRect ? c.srcRect.bottom - c.srcRect.top : c.srcH;
  // Scale factors from 1/3 to 5, primes among them; 7/15 and 9/10 mix the
  // ways the vector kernels gather a group of columns within one row.
  static const int kScales[][2] = {{1, 3}, {7, 15}, {1, 2}, {2, 3}, {3, 5}, {9, 10}, {1, 1}, {7, 5},
                                   {3, 2}, {2, 1}, {7, 3}, {3, 1}, {11, 3}, {5, 1}, {13, 7}, {17, 11}};
  constexpr int kLast = static_cast<int>(std::size(kScales)) - 1;
  c.scaled = uni(0, 2) != 0;
  const auto& f = kScales[uni(0, kLast)];
  c.size = SIZE{std::max(1, sw * f[0] / f[1]), std::max(1, sh * kScales[uni(0, kLast)][0] / kScales[uni(0, kLast)][1])};
  if (uni(0, 20) == 0) c.size.cx = 0;
  c.x = uni(-40, c.dstW + 5) | 1;
  c.y = uni(-10, c.dstH + 3);
  c.hasClip = uni(0, 1);
  c.clip = RECT{uni(-5, c.dstW), uni(-3, c.dstH), 0, 0};
  c.clip.right = c.clip.left + uni(0, c.dstW + 8);
  c.clip.bottom = c.clip.top + uni(0, c.dstH + 5);
  const uint32_t muls[] = {0, 0x010101, 0x7F7F7F, 0x808080, 0xFEFEFE, 0xFFFFFF};
  c.dstMul = uni(0, 1) ? muls[uni(0, 5)] : rng() & 0xFFFFFF;
  c.srcMul = uni(0, 1) ? muls[uni(0, 5)] : rng() & 0xFFFFFF;
  c.seed = rng();
  return c;
}

// Random pixels of every alpha value, with keyed pixels (alpha 0) and the
// key's colour under other alpha values.
void Paint(CDIBPlane& p, uint32_t seed, uint32_t key) {
  std::mt19937 rng(seed);
  RECT r = p.GetRect();
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) {
      uint32_t v = rng();
      switch (v % 8) {
        case 0:
          v = key;
          break;
        case 1:
          v = key | (v & 0xFF000000);
          break;
        case 2:
          v &= 0x00FFFFFF;
          break;
        case 3:
          v |= 0xFF000000;
          break;
        default:
          break;
      }
      p.Impl().GetRow(y)[x] = v;
    }
  }
}

std::vector<uint32_t> RunCase(const BlitCase& c, BlitSemantics semantics, BlitBackend backend) {
  zvn::testing::ScopedPlaneConfig config({semantics, backend});
  CDIBPlane src, dst;
  const uint32_t key = c.seed & 0xFFFFFF;
  src.Create(c.srcW, c.srcH);
  Paint(src, c.seed, key);
  src.SetColorKeyRGB(key);
  CDIBPlane& target = c.aliased ? src : dst;
  if (!c.aliased) {
    dst.Create(c.dstW, c.dstH);
    Paint(dst, c.seed ^ 0x5555, key);
  }
  RECT clip = c.clip;
  target.Impl().Blit(static_cast<zvn::BlitOp>(c.op), c.mirror, src.Impl(), c.x, c.y, c.dstMul, c.srcMul,
                     c.hasSrcRect ? &c.srcRect : nullptr, c.scaled ? &c.size : nullptr, c.hasClip ? &clip : nullptr);
  std::vector<uint32_t> out = target.GetPixels() ? Pixels(target) : std::vector<uint32_t>();
  out.push_back(uint32_t(clip.left));
  out.push_back(uint32_t(clip.top));
  out.push_back(uint32_t(clip.right));
  out.push_back(uint32_t(clip.bottom));
  return out;
}

class BlitDifferentialTest : public ::testing::TestWithParam<PlaneConfig> {};

TEST_P(BlitDifferentialTest, RandomBlitsMatchTheScalarReference) {
  const PlaneConfig config = GetParam();
  if (!zvn::BlitBackendSupported(config.backend)) GTEST_SKIP() << "backend not available here";
  std::mt19937 rng(5150 + static_cast<int>(config.semantics));
  const int cases = zvn::testing::Samples(4000);
  for (int n = 0; n < cases; ++n) {
    const BlitCase c = RandomCase(rng);
    const std::vector<uint32_t> want = RunCase(c, config.semantics, BlitBackend::Scalar);
    const std::vector<uint32_t> got = RunCase(c, config.semantics, config.backend);
    ASSERT_EQ(got, want) << "case " << n << ": op " << c.op << (c.mirror ? " mirrored" : "")
                         << (c.aliased ? " aliased" : "") << " source " << c.srcW << "x" << c.srcH << " destination "
                         << c.dstW << "x" << c.dstH << " at " << c.x << "," << c.y << " size " << c.size.cx << "x"
                         << c.size.cy << (c.scaled ? "" : " (unscaled)");
  }
}

// Stretches whose columns run to the source row's last pixel, where a
// vector gather's window would pass the row's end, and rows whose groups of
// columns are gathered in different ways.
TEST_P(BlitDifferentialTest, StretchesToTheRowsEndMatchTheScalarReference) {
  const PlaneConfig config = GetParam();
  if (!zvn::BlitBackendSupported(config.backend)) GTEST_SKIP() << "backend not available here";
  struct Shape {
    int srcW, left, dstW, x;
  };
  const Shape shapes[] = {
      {320, 0, 640, 1}, {321, 1, 640, 1}, {67, 3, 128, 1},  // twice the size
      {640, 0, 320, 1}, {641, 1, 320, 1}, {131, 1, 65, 1},  // half the size, even and odd first columns
      {640, 0, 576, 1}, {643, 5, 571, 1},                   // nine tenths: one window or two
      {640, 0, 298, 1}, {97, 2, 44, 1},                     // under half: two windows or one by one
      {99, 0, 48, -1},  {165, 1, 80, -1}, {133, 0, 64, 1},  // every other pixel, windows not evenly apart
      {9, 0, 40, 1},    {17, 1, 8, 1},    {15, 0, 7, 1},    // rows barely wider than a window
  };
  for (const Shape& shape : shapes) {
    for (int op : {int{zvn::kOpBlt}, int{zvn::kOpBltFast}, int{zvn::kOpAlphaBlt}}) {
      for (bool mirror : {false, true}) {
        BlitCase c{};
        c.op = op;
        c.mirror = mirror;
        c.srcW = shape.srcW;
        c.srcH = 3;
        c.dstW = shape.dstW + 1;
        c.dstH = 4;
        c.hasSrcRect = true;
        c.srcRect = RECT{shape.left, 0, shape.srcW, 3};
        c.scaled = true;
        c.size = SIZE{shape.dstW, 4};
        c.x = shape.x;
        c.seed = static_cast<uint32_t>(shape.srcW * 31 + shape.dstW);
        EXPECT_EQ(RunCase(c, config.semantics, config.backend), RunCase(c, config.semantics, BlitBackend::Scalar))
            << "source " << shape.srcW << " from " << shape.left << " to " << shape.dstW << " op " << op
            << (mirror ? " mirrored" : "");
      }
    }
  }
}

// AlphaBlt rows all clear or all opaque, and rows one pixel short of that
// at the start, the middle or the end (inside a vector or in the row's
// tail), at every width up to five vectors.
TEST_P(BlitDifferentialTest, ClearAndOpaqueAlphaRowsMatchTheScalarReference) {
  const PlaneConfig config = GetParam();
  if (!zvn::BlitBackendSupported(config.backend)) GTEST_SKIP() << "backend not available here";
  auto run = [](BlitSemantics semantics, BlitBackend backend, int w, uint32_t alpha, int odd, uint32_t oddAlpha) {
    zvn::testing::ScopedPlaneConfig scoped({semantics, backend});
    CDIBPlane src, dst;
    src.Create(w, 1);
    dst.Create(w, 1);
    Paint(src, static_cast<uint32_t>(w), 0);
    Paint(dst, static_cast<uint32_t>(w) + 99, 0);
    uint32_t* row = src.Impl().GetRow(0);
    for (int x = 0; x < w; ++x) row[x] = (row[x] & 0xFFFFFF) | (x == odd ? oddAlpha : alpha) << 24;
    dst.AlphaBlt(&src, 0, 0, nullptr, nullptr, nullptr);
    return Pixels(dst);
  };
  for (int w = 1; w <= 40; ++w) {
    for (uint32_t alpha : {0u, 255u}) {
      for (int odd : {-1, 0, w / 2, w - 1}) {
        for (uint32_t oddAlpha : {1u, 128u, 254u, 255u - alpha}) {
          EXPECT_EQ(run(config.semantics, config.backend, w, alpha, odd, oddAlpha),
                    run(config.semantics, BlitBackend::Scalar, w, alpha, odd, oddAlpha))
              << "width " << w << " alpha " << alpha << " but " << oddAlpha << " at " << odd;
        }
      }
    }
  }
}

std::vector<PlaneConfig> VectorConfigs() {
  std::vector<PlaneConfig> v;
  for (BlitSemantics s : {BlitSemantics::Plain, BlitSemantics::Mmx}) {
    for (BlitBackend b : {BlitBackend::Sse2, BlitBackend::Avx2}) v.push_back({s, b});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Backends, BlitDifferentialTest, ::testing::ValuesIn(VectorConfigs()),
                         zvn::testing::ConfigName);

}  // namespace
