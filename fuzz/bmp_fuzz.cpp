// BMP files of any depth and compression into planes.
#include <cstddef>
#include <cstdint>

#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  picture_fuzz::LoadPicture(data, size);
  return 0;
}
