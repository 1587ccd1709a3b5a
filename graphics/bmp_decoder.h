// Our BMP reader: checks a Windows bitmap file against its own data and
// draws it, every depth and compression the picture decoder takes (1, 4 and
// 8 bits with a colour table, RLE4 and RLE8, 16 bits 5-5-5 or bit fields,
// 24 bits, 32 bits plain or bit fields).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/picture_pixels.h"

namespace zvn {

// Compression values of the info header.
enum : std::uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

// A checked view of a BMP file held in memory (the file is not copied).
struct BmpView {
  const std::uint8_t* file = nullptr;
  std::size_t size = 0;
  int width = 0;   // biWidth
  int height = 0;  // biHeight; negative for top-down rows, which nothing draws
  int bitCount = 0;
  std::uint32_t compression = kBmpRgb;
  std::uint32_t bitsOffset = 0;  // bfOffBits
  std::uint32_t palette[256] = {};  // 0x00RRGGBB; entries past the table are black
  std::uint32_t masks[3] = {};      // red, green, blue for 16 and 32 bits
};

// The smallest file taken as a BMP: the file header and a 40-byte info header.
constexpr std::size_t kBmpMinSize = 54;

// True when the data are a BMP whose header, colour table and pixel rows
// lie within the data; fills `view`. Sizes that no plane can take (a width
// or height of 0 or below, top-down rows) pass here and fail at allocation.
bool ParseBmp(const std::uint8_t* data, std::size_t size, BmpView* view);

// Draws the picture with its bottom row at the target's row height - 1,
// clipped to the target, as 0x00RRGGBB. Pixels an RLE stream skips keep
// their value. False when the picture has no positive size.
bool DrawBmp(const BmpView& view, const PixelTarget& target);

// Copies an uncompressed 24-bit picture into 32-bit rows `pitch` bytes
// apart, top row first; the caller has checked the depth.
void CopyBmp24(const BmpView& view, std::uint32_t* dest, int pitch);

}  // namespace zvn
