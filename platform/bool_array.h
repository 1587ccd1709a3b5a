// Bit containers: ZBoolArray, a growable array of flags packed into 32-bit
// words, and the flag-word helpers for single bits of a plain word.
#pragma once

#include <cstdint>
#include <vector>

class ZBoolArray {
 public:
  ZBoolArray() = default;

  // 0 clears; otherwise the count becomes n and bits at or above n are 0.
  void Resize(std::uint32_t n);
  void Clear();
  // Bits at or past the count are never changed and read false.
  void Set(std::uint32_t n, bool on);
  bool Get(std::uint32_t n) const;

  std::uint32_t GetBitCount() const { return m_BitCount; }
  // The serializer stores the words as they are; after writing them it must
  // keep the count's words (Resize first) and the bits above the count clear.
  const std::vector<std::uint32_t>& GetWords() const { return m_Words; }
  std::vector<std::uint32_t>& GetWords() { return m_Words; }

 private:
  std::vector<std::uint32_t> m_Words;
  std::uint32_t m_BitCount = 0;
};

// Sets or clears bit n of *word (nothing for n of 32 or more); returns word.
std::uint32_t* SetFlagBit(std::uint32_t* word, std::uint32_t n, bool on);
bool TestFlagBit(std::uint32_t word, std::uint32_t n);
