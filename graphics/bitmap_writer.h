// Writing 24-bit BMP files (captures, thumbnails, plane dumps) and stored
// ZGA files (pictures with an alpha channel that tools and tests make).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zvn {

// The file bytes of a 24-bit bottom-up BMP of width x height whose pixel
// (x, y) is pixel(x, y) as 0x..RRGGBB (the top byte is dropped). Rows are
// padded to a multiple of 4 bytes; 3780 pixels per metre.
std::vector<uint8_t> EncodeBitmap24(int width, int height,
                                    const std::function<uint32_t(int x, int y)>& pixel);

// The file bytes of a stored (unpacked) ZGA of width x height whose pixel
// (x, y) is pixel(x, y) as 0xAARRGGBB, rows top-down.
std::vector<uint8_t> EncodeZgaStored(int width, int height,
                                     const std::function<uint32_t(int x, int y)>& pixel);

}  // namespace zvn
