// MT19937 with the seeding of the 1998 reference implementation (a linear
// congruential fill with multiplier 69069), not std::mt19937's seeding, so
// that a given seed gives the reference sequence.
#pragma once

#include <cstdint>

class CMersenneTwister {
 public:
  static constexpr int kStateWords = 624;

  CMersenneTwister() = default;
  virtual ~CMersenneTwister() = default;

  void SetSeed(std::uint32_t seed);
  // The next value; a generator that was never seeded seeds itself with 4357.
  std::uint32_t Get();

 private:
  void Generate();

  std::uint32_t m_State[kStateWords] = {};
  int m_Index = kStateWords + 1;  // 625: never seeded
};

// The engine's one generator: script random numbers, layer filters,
// transitions and the mahjong game all draw from it.
CMersenneTwister& EngineRandom();
