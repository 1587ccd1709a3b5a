/*
 * Builds whole picture files in memory: a header whose fields are put low byte first at fixed
 * offsets, then the pixels, fetched from the callback once each, row by row from the top. The
 * buffers start zeroed, so header fields left at zero and row padding are never written
 * explicitly.
 */
#include "graphics/bitmap_writer.h"

namespace zvn {

namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBitmap24(int width, int height,
                                    const std::function<uint32_t(int x, int y)>& pixel) {
  // Rounds the row up to a multiple of 4: width 5 gives 15 bytes, 15 + 3 = 18, masked to 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t size = static_cast<size_t>(height) * stride + 54;
  std::vector<uint8_t> out(size, 0);
  uint8_t* h = out.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<uint32_t>(size));
  Put32(h + 10, 54);
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(width));
  Put32(h + 22, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(h + 26, 1);
  Put16(h + 28, 24);
  Put32(h + 38, 3780);
  Put32(h + 42, 3780);
  for (int y = 0; y < height; ++y) {
    // Picture row 0 goes last in the file: with height 2 it starts at 54 + stride, and row 1 at
    // 54.
    uint8_t* row = h + 54 + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixel(x, y);
      row[3 * x] = static_cast<uint8_t>(c);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return out;
}

std::vector<uint8_t> EncodeZgaStored(int width, int height,
                                     const std::function<uint32_t(int x, int y)>& pixel) {
  // The cast comes first so that the whole product is computed in size_t, not int.
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  std::vector<uint8_t> out(24 + bytes, 0);
  uint8_t* h = out.data();
  h[0] = 'Z';
  h[1] = 'G';
  h[2] = 'A';
  h[3] = '1';
  Put32(h + 4, static_cast<uint32_t>(width));
  Put32(h + 8, static_cast<uint32_t>(height));
  Put32(h + 16, static_cast<uint32_t>(bytes));  // stored: no packing
  // Low byte first, 0xAARRGGBB lands in the file as blue, green, red, alpha.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put32(h + 24 + (static_cast<size_t>(y) * width + x) * 4, pixel(x, y));
  return out;
}

}  // namespace zvn
