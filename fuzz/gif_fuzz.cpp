// GIF files into planes; other data only take the quick refusals.
#include <cstddef>
#include <cstdint>

#include "graphics/gif_decoder.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zvn::IsGif(data, size) || size < 10) return 0;
  // Screens above the harness limit are valid but slow the search down.
  const long long width = data[6] | (data[7] << 8), height = data[8] | (data[9] << 8);
  if (width * height > picture_fuzz::kMostPixels) return 0;
  picture_fuzz::LoadPicture(data, size);
  return 0;
}
