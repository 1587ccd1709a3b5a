// Scrambled file images: the marker "ZPK1" followed by the content with every
// byte mapped on its own. The map XORs the byte with the constant 0xA5 and
// rotates it left by three bits; unscrambling rotates right and XORs again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvn {

inline constexpr char kScrambleMarker[4] = {'Z', 'P', 'K', '1'};

bool HasScrambleMarker(const void* data, std::size_t size);
void Scramble(std::uint8_t* data, std::size_t size);
void Unscramble(std::uint8_t* data, std::size_t size);

}  // namespace zvn
