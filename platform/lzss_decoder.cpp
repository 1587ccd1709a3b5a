/*
 * Flag bits choose between copying one source byte and repeating earlier output from the ring,
 * which takes in each byte as it is written.
 */
#include "platform/lzss_decoder.h"

#include <cstdlib>
#include <cstring>

int CLzssDecoder::Decode(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t*& output,
                         std::uint32_t length, bool allocate) {
  if (length == 0) return 1;
  if (allocate) {
    output = static_cast<std::uint8_t*>(std::malloc(length));
    if (!output) return 3;
  }
  std::memset(m_Ring, 0, sizeof m_Ring);
  std::uint8_t* out = output;
  const std::uint8_t* const end = source + sourceSize;
  std::uint32_t written = 0;
  unsigned r = kRingSize - 18;
  unsigned flags = 0;
  bool early = false;
  while (written < length) {
    flags >>= 1;
    // The ones set above a loaded flag byte count its uses: bit 8 stays set through seven shifts
    // and the eighth clears it, so a new flag byte is read.
    if ((flags & 0x100) == 0) {
      if (source == end) {
        early = true;
        break;
      }
      flags = *source++ | 0xFF00u;
    }
    if (flags & 1) {
      if (source == end) {
        early = true;
        break;
      }
      std::uint8_t c = *source++;
      out[written++] = c;
      m_Ring[r] = c;
      r = (r + 1) & (kRingSize - 1);
    } else {
      if (end - source < 2) {
        early = true;
        break;
      }
      unsigned b0 = source[0], b1 = source[1];
      source += 2;
      // The position counts from the ring's start, not back from r: bytes 0x34 0x12 give position
      // 0x134 and count 5.
      unsigned pos = b0 | ((b1 & 0xF0u) << 4);
      unsigned count = (b1 & 0x0Fu) + 3;
      for (unsigned k = 0; k < count && written < length; ++k) {
        // Copied singly because a match may run into bytes it has just written.
        std::uint8_t c = m_Ring[(pos + k) & (kRingSize - 1)];
        out[written++] = c;
        m_Ring[r] = c;
        r = (r + 1) & (kRingSize - 1);
      }
    }
  }
  if (!early) return 0;
  if (allocate) {
    std::free(output);
    output = nullptr;
  }
  return 2;
}
