// The classic 4096-byte-ring LZSS decoder of the folder archives and the
// engine's own image reader (matches of 3 to 18 bytes, first write position
// 4078, one flag byte per eight items read lowest bit first).
#pragma once

#include <cstddef>
#include <cstdint>

class CLzssDecoder {
 public:
  static constexpr int kRingSize = 4096;

  // Unpacks exactly length bytes from at most sourceSize source bytes. With
  // allocate set, output receives a new block from std::malloc (the caller
  // frees it with std::free); otherwise output names a block of length bytes.
  // 0 done; 1 length 0 (nothing written); 2 the source ended early (nothing
  // is read past it; an allocated block is freed and output set to null);
  // 3 the block could not be allocated.
  int Decode(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t*& output, std::uint32_t length,
             bool allocate);

 private:
  std::uint8_t m_Ring[kRingSize + 17];
};
