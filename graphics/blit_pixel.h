// The reference per-pixel rules: one function per blit and semantics,
// written channel by channel exactly as the rules read. The vector kernels
// use them for their row tails; they have internal linkage so that a copy
// compiled for a wider instruction set never serves another file.
#pragma once

#include <cstdint>

#include "graphics/blit_kernels.h"

namespace zvn::pixel {
namespace {

inline uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

inline uint32_t BlendHalf(uint32_t s, uint32_t d) {
  return (s & d) + (((s ^ d) >> 1) & 0x7F7F7F);
}

// min(255, floor(d_c * dstMul_c / 256) + floor(s_c * srcMul_c / 256)), alpha 0.
inline uint32_t BlendMul(uint32_t s, uint32_t d, uint32_t dstMul, uint32_t srcMul) {
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t v = ((Channel(d, c) * Channel(dstMul, c)) >> 8) + ((Channel(s, c) * Channel(srcMul, c)) >> 8);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  return r;
}

template <BlitSemantics S>
inline uint32_t Add(uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t v = Channel(s, c) + Channel(d, c);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  uint32_t a = Channel(s, 3) + Channel(d, 3);
  if constexpr (S == BlitSemantics::Mmx) {
    a = a > 255 ? 255 : a;
  } else {
    a &= 0xFF;
  }
  return r | (a << 24);
}

template <BlitSemantics S>
inline uint32_t Sub(uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    int v = static_cast<int>(Channel(d, c)) - static_cast<int>(Channel(s, c));
    r |= static_cast<uint32_t>(v < 0 ? 0 : v) << (8 * c);
  }
  int a = static_cast<int>(Channel(d, 3)) - static_cast<int>(Channel(s, 3));
  if constexpr (S == BlitSemantics::Mmx) {
    a = a < 0 ? 0 : a;
  } else {
    a &= 0xFF;
  }
  return r | (static_cast<uint32_t>(a) << 24);
}

// Weights tabulated per alpha value and channel: the source weight
// floor(a * srcMul_c / 256), the destination weight
// 255 - floor(a * (255 - dstMul_c) / 256); alpha 255 takes the multipliers
// themselves.
inline uint32_t AlphaBlend(uint32_t s, uint32_t d, uint32_t dstMul, uint32_t srcMul) {
  uint32_t a = Channel(s, 3);
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t sm = Channel(srcMul, c);
    uint32_t dm = Channel(dstMul, c);
    uint32_t ws = a < 255 ? (a * sm) >> 8 : sm;
    uint32_t wd = a < 255 ? 255 - ((a * (255 - dm)) >> 8) : dm;
    uint32_t v = ((Channel(s, c) * ws) >> 8) + ((Channel(d, c) * wd) >> 8);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  return r;
}

template <BlitSemantics S>
inline uint32_t Alpha(uint32_t s, uint32_t d) {
  uint32_t a = Channel(s, 3);
  uint32_t ws = a == 255 ? 256 : a;
  uint32_t wd;
  if constexpr (S == BlitSemantics::Mmx) {
    wd = a == 0 ? 256 : 256 - ws;
  } else {
    wd = a == 0 ? 256 : 255 - a;
  }
  uint32_t r = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t v = ((Channel(s, c) * ws) >> 8) + ((Channel(d, c) * wd) >> 8);
    r |= (v > 255 ? 255 : v) << (8 * c);
  }
  return r;
}

// One pixel of any blit; the new destination value (the old one when keyed).
template <BlitSemantics S, int Op>
inline uint32_t Apply(uint32_t s, uint32_t d, const BlitParams& p) {
  if constexpr (Op == kOpBlt) return s == p.key ? d : s;
  if constexpr (Op == kOpBltFast) return s;
  if constexpr (Op == kOpBlendHalf) return s == p.key ? d : BlendHalf(s, d);
  if constexpr (Op == kOpBlendHalfFast) return BlendHalf(s, d);
  if constexpr (Op == kOpBlendBlt) return s == p.key ? d : BlendMul(s, d, p.dstMul, p.srcMul);
  if constexpr (Op == kOpBlendBltFast) return BlendMul(s, d, p.dstMul, p.srcMul);
  if constexpr (Op == kOpAddBlt) return s == p.key ? d : Add<S>(s, d);
  if constexpr (Op == kOpAddBltFast) return Add<S>(s, d);
  if constexpr (Op == kOpSubBlt) return s == p.key ? d : Sub<S>(s, d);
  if constexpr (Op == kOpSubBltFast) return Sub<S>(s, d);
  if constexpr (Op == kOpBltRGB) return (s & 0xFFFFFF) == p.key ? d : s & 0xFFFFFF;
  if constexpr (Op == kOpBltRGBFast) return s & 0xFFFFFF;
  if constexpr (Op == kOpAlphaBlendBlt) return AlphaBlend(s, d, p.dstMul, p.srcMul);
  if constexpr (Op == kOpAlphaBlt) return Alpha<S>(s, d);
  if constexpr (Op == kOpBltKeepAlpha) return s == p.key ? d : (s & 0xFFFFFF) | (d & 0xFF000000);
  if constexpr (Op == kOpBltKeepAlphaFast) return (s & 0xFFFFFF) | (d & 0xFF000000);
  return d;
}

}  // namespace
}  // namespace zvn::pixel
