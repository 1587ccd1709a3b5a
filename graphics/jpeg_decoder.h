// JPEG pictures through libjpeg-turbo: grey, colour and CMYK, decoded whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/picture_pixels.h"

namespace zvn {

// The data begin with a JPEG start-of-image marker.
bool IsJpeg(const std::uint8_t* data, std::size_t size);

// Decodes the picture into `image` (0x00RRGGBB). False for damaged or cut
// data and for a side above kMaxPictureSide, checked before any pixel
// memory is taken. EXIF orientation is not applied.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelImage* image);

}  // namespace zvn
