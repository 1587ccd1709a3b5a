// Pixel stores shared by the picture decoders: the surface a decoder draws
// into and the picture a decoder keeps after decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zvn {

// A 32-bit surface to draw on: rows top-down, `pitch` bytes apart. Pictures
// are drawn at (0, 0) and clipped to width x height.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;

  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
  }
};

// A decoded picture: width x height pixels 0x00RRGGBB, rows top-down.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels;

  // Copies the picture to (0, 0) of the target, clipped to the target.
  void DrawTo(const PixelTarget& target) const;
};

// The largest picture side any decoder accepts; planes refuse larger ones.
constexpr int kMaxPictureSide = 16384;

}  // namespace zvn
