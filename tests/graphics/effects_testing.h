// Small plane helpers of the effect and geometry tests.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/dib_plane.h"

namespace zvn::testing {

// A plane of w x h whose pixel (x, y) is f(x, y).
template <typename F>
std::unique_ptr<CDIBPlane> MakePlane(int w, int h, F f) {
  auto p = std::make_unique<CDIBPlane>();
  p->CreateUncleared(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p->Impl().GetRow(y)[x] = f(x, y);
  }
  return p;
}

inline std::unique_ptr<CDIBPlane> MakeFilled(int w, int h, uint32_t value) {
  return MakePlane(w, h, [value](int, int) { return value; });
}

inline std::unique_ptr<CDIBPlane> MakeRandom(int w, int h, std::mt19937& rng) {
  return MakePlane(w, h, [&rng](int, int) { return static_cast<uint32_t>(rng()); });
}

inline uint32_t At(const CDIBPlane& p, int x, int y) { return p.Impl().GetRow(y)[x]; }

inline std::vector<uint32_t> AllPixels(const CDIBPlane& p) {
  const RECT r = p.GetRect();
  return std::vector<uint32_t>(p.GetPixels(), p.GetPixels() + static_cast<size_t>(r.right) * r.bottom);
}

inline bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace zvn::testing
