/*
 * Recognises marked file images and maps their content in place, through two lookup tables built
 * at compile time from a pair of inverse byte functions. The maps neither write nor skip the
 * marker, so the caller passes the bytes behind it.
 */
#include "platform/scramble.h"

#include <cstring>

namespace zvn {

namespace {

constexpr std::uint8_t kKey = 0xA5;

constexpr std::uint8_t ScrambleByte(std::uint8_t b) {
  // Byte 0x00 turns into 0xA5, which rotated left by three bits is 0x2D; UnscrambleByte takes 0x2D
  // back to 0xA5 and then 0x00.
  unsigned x = b ^ kKey;
  return static_cast<std::uint8_t>((x << 3 | x >> 5) & 0xFF);
}

constexpr std::uint8_t UnscrambleByte(std::uint8_t s) {
  unsigned x = static_cast<unsigned>(s >> 3 | s << 5) & 0xFF;
  return static_cast<std::uint8_t>(x ^ kKey);
}

struct Tables {
  std::uint8_t scramble[256];
  std::uint8_t unscramble[256];
  constexpr Tables() : scramble(), unscramble() {
    // The counter is an int because a uint8_t would wrap to 0 and never reach 256.
    for (int i = 0; i < 256; ++i) {
      scramble[i] = ScrambleByte(static_cast<std::uint8_t>(i));
      unscramble[i] = UnscrambleByte(static_cast<std::uint8_t>(i));
    }
  }
};

constexpr Tables kTables;

}  // namespace

bool HasScrambleMarker(const void* data, std::size_t size) {
  // The size test comes before the compare, so a shorter image is not read past its end.
  return data && size >= 4 && std::memcmp(data, kScrambleMarker, 4) == 0;
}

void Scramble(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) data[i] = kTables.scramble[data[i]];
}

void Unscramble(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) data[i] = kTables.unscramble[data[i]];
}

}  // namespace zvn
