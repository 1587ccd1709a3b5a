/*
 * Produces 32-bit random numbers from a block of state words. Get hands the words out one by one,
 * scrambling each, and calls Generate when the block is used up. There is no locking, so callers
 * sharing a generator must take turns.
 */
#include "platform/random.h"

namespace {

constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr int kShift = 397;

}  // namespace

void CMersenneTwister::SetSeed(std::uint32_t seed) {
  std::uint32_t x = seed;
  for (std::uint32_t& word : m_State) {
    // Each word takes the upper halves of two successive x values.
    word = x & 0xFFFF0000u;
    x = x * 69069u + 1u;
    word |= (x & 0xFFFF0000u) >> 16;
    x = x * 69069u + 1u;
  }
  m_Index = kStateWords;
}

void CMersenneTwister::Generate() {
  constexpr int n = kStateWords;
  for (int k = 0; k < n; ++k) {
    std::uint32_t y = (m_State[k] & kUpperMask) | (m_State[(k + 1) % n] & kLowerMask);
    // From k = 227 on, k + 397 wraps to words already renewed in this pass, so the loop must run
    // upward.
    m_State[k] = m_State[(k + kShift) % n] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  m_Index = 0;
}

std::uint32_t CMersenneTwister::Get() {
  if (m_Index >= kStateWords) {
    if (m_Index == kStateWords + 1) SetSeed(4357);
    Generate();
  }
  std::uint32_t y = m_State[m_Index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

CMersenneTwister& EngineRandom() {
  static CMersenneTwister generator;
  return generator;
}
