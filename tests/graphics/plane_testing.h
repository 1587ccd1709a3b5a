// Shared pieces of the plane and blit tests: the configurations every blit
// runs in (both rule sets on every backend) and small plane helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "platform/cpu.h"

namespace zvn::testing {

struct PlaneConfig {
  BlitSemantics semantics;
  BlitBackend backend;
};

inline std::string ConfigName(const ::testing::TestParamInfo<PlaneConfig>& info) {
  std::string s = info.param.semantics == BlitSemantics::Plain ? "Plain" : "Mmx";
  switch (info.param.backend) {
    case BlitBackend::Scalar:
      return s + "Scalar";
    case BlitBackend::Sse2:
      return s + "Sse2";
    case BlitBackend::Avx2:
      return s + "Avx2";
  }
  return s;
}

inline std::vector<PlaneConfig> AllPlaneConfigs() {
  std::vector<PlaneConfig> v;
  for (BlitSemantics s : {BlitSemantics::Plain, BlitSemantics::Mmx}) {
    for (BlitBackend b : {BlitBackend::Scalar, BlitBackend::Sse2, BlitBackend::Avx2}) v.push_back({s, b});
  }
  return v;
}

// Planes made while it lives take the configuration's rules and backend.
class ScopedPlaneConfig {
 public:
  explicit ScopedPlaneConfig(const PlaneConfig& c) {
    ForceCpuLevel(c.semantics == BlitSemantics::Plain ? 2 : 4);
    ForceBlitBackend(c.backend);
  }
  ~ScopedPlaneConfig() {
    ForceCpuLevel(0);
    ResetBlitBackend();
  }
};

// A fixture over every configuration; unsupported backends are skipped.
class PlaneConfigTest : public ::testing::TestWithParam<PlaneConfig> {
 protected:
  void SetUp() override {
    if (!BlitBackendSupported(GetParam().backend)) GTEST_SKIP() << "backend not available here";
    m_Config = std::make_unique<ScopedPlaneConfig>(GetParam());
  }
  void TearDown() override { m_Config.reset(); }
  BlitSemantics Semantics() const { return GetParam().semantics; }

 private:
  std::unique_ptr<ScopedPlaneConfig> m_Config;
};

inline void Fill(CDIBPlane& p, uint32_t (*f)(int x, int y)) {
  RECT r = p.GetRect();
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) p.Impl().GetRow(y)[x] = f(x, y);
  }
}

// Pixels in row order, for whole-plane comparisons.
inline std::vector<uint32_t> Pixels(const CDIBPlane& p) {
  RECT r = p.GetRect();
  return std::vector<uint32_t>(p.GetPixels(), p.GetPixels() + static_cast<size_t>(r.right) * r.bottom);
}

// The source index of the destination pixels skip..dst-1 of a stretch of
// src source pixels starting at first onto dst pixels whose first skip
// pixels are clipped off, by the error stepping the blits document: the
// error starts at -dst; a clip of skip pixels adds src * skip and, when that
// is positive, moves on by error / dst + 1 pixels; then the error drops by
// one and every carry past zero takes one more step. Mirrored blits read
// from first + src - 1 leftwards and sample pixel centres (numerator and
// denominator doubled, the start error unchanged); where that would step one
// pixel past the far end they hold the last pixel. Unscaled blits just skip.
inline std::vector<int> ModelSteps(int first, int src, int dst, bool mirror, bool scaled, int skip) {
  std::vector<int> out;
  const int dir = mirror ? -1 : 1;
  const int64_t start = mirror ? first + src - 1 : first;
  if (!scaled) {
    for (int i = skip; i < dst; ++i) out.push_back(static_cast<int>(start + dir * i));
    return out;
  }
  const int64_t f = mirror ? 2 : 1;
  const int64_t num = f * src, den = f * dst;
  const int64_t step = num / den, rem = num % den;
  int64_t e = -int64_t{dst};
  int64_t at = start;
  if (skip > 0) {
    e += num * skip;
    if (e > 0) {
      const int64_t q = e / den + 1;
      at += dir * q;
      e -= den * q;
    }
  }
  e -= 1;
  for (int i = skip; i < dst; ++i) {
    out.push_back(static_cast<int>(std::clamp<int64_t>(at, first, first + src - 1)));
    at += dir * step;
    e += rem;
    if (e >= 0) {
      at += dir;
      e -= den;
    }
  }
  return out;
}

// Rows go downwards; those of mirrored blits with the pixel-centre stepping.
inline std::vector<int> ModelRowSteps(int first, int src, int dst, bool mirror, bool scaled, int skip) {
  std::vector<int> rows = ModelSteps(0, src, dst, mirror, scaled, skip);
  for (int& r : rows) r = mirror ? first + (src - 1 - r) : first + r;
  return rows;
}

}  // namespace zvn::testing
