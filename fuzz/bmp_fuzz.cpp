// BMP files of any depth and compression into planes; other data only take
// the quick refusals (the JPEG and GIF targets search those).
#include <cstddef>
#include <cstdint>

#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return 0;
  picture_fuzz::LoadPicture(data, size);
  return 0;
}
