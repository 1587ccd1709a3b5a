// GIF pictures through giflib: the first frame on the logical screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/picture_pixels.h"

namespace zvn {

// The data begin with "GIF87a" or "GIF89a".
bool IsGif(const std::uint8_t* data, std::size_t size);

// Decodes the first frame onto a cleared picture of the logical screen's
// size: the frame is clipped to the screen, its transparent pixels and the
// screen outside it stay 0x00000000, and indexes past the colour table give
// black. False for damaged data, a screen side of 0 or above
// kMaxPictureSide, no colour table, or no frame at all.
bool DecodeGif(const std::uint8_t* data, std::size_t size, PixelImage* image);

}  // namespace zvn
