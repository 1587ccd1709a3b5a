// GIF files into planes; other data only take the quick refusals.
#include <cstddef>
#include <cstdint>

#include "graphics/gif_decoder.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zvn::IsGif(data, size)) return 0;
  picture_fuzz::LoadPicture(data, size);
  return 0;
}
