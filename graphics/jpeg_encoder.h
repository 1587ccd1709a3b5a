// JPEG files through libjpeg-turbo: baseline, 4:2:0, from 32-bit planes.
#pragma once

#include <cstdint>
#include <vector>

namespace zvn {

// Encodes width x height pixels 0x..RRGGBB (the top byte is ignored), rows
// top-down `pitch` bytes apart, at quality 1 to 100 into `out` (replaced).
// False, with `out` empty, for an empty picture or a failure of the library.
bool EncodeJpeg(const std::uint32_t* pixels, int width, int height, int pitch, int quality,
                std::vector<std::uint8_t>* out);

}  // namespace zvn
