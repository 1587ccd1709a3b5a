/*
 * Packs flag n into bit n % 32 of word n / 32, with the array's own count check in front of the
 * single-bit helpers.
 */
#include "platform/bool_array.h"

void ZBoolArray::Resize(std::uint32_t n) {
  if (n == 0) {
    Clear();
    return;
  }
  m_BitCount = n;
  m_Words.resize((static_cast<std::size_t>(n) + 31) / 32, 0u);
  // Stale high bits would turn into set flags on a later growth; n = 35 keeps bits 0 to 2 of the
  // second word.
  if (n % 32 != 0) m_Words.back() &= (1u << (n % 32)) - 1u;
}

void ZBoolArray::Clear() {
  m_Words.clear();
  m_BitCount = 0;
}

void ZBoolArray::Set(std::uint32_t n, bool on) {
  if (n >= m_BitCount) return;
  SetFlagBit(&m_Words[n / 32], n % 32, on);
}

bool ZBoolArray::Get(std::uint32_t n) const { return n < m_BitCount && TestFlagBit(m_Words[n / 32], n % 32); }

std::uint32_t* SetFlagBit(std::uint32_t* word, std::uint32_t n, bool on) {
  if (n >= 32) return word;
  if (on)
    *word |= 1u << n;
  else
    *word &= ~(1u << n);
  return word;
}

bool TestFlagBit(std::uint32_t word, std::uint32_t n) { return n < 32 && (word >> n & 1u) != 0; }
