/*
 * Copies a decoded picture row by row onto a target surface, whose pitch may differ from the
 * picture's width.
 */
#include "graphics/picture_pixels.h"

#include <algorithm>
#include <cstring>

namespace zvn {

void PixelImage::DrawTo(const PixelTarget& target) const {
  const int w = std::min(width, target.width);
  const int h = std::min(height, target.height);
  // A negative w would become a huge memcpy size.
  if (pixels == nullptr || w <= 0) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(target.Row(y), pixels.get() + static_cast<std::size_t>(y) * width, sizeof(std::uint32_t) * w);
}

}  // namespace zvn
