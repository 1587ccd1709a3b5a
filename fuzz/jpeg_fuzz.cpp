// JPEG files into planes; other data only take the quick refusals.
#include <cstddef>
#include <cstdint>

#include "graphics/jpeg_decoder.h"
#include "picture_fuzz.h"

namespace {

// Every frame header's size: frames above the harness limit are valid but
// decode for a long time (a cut scan decodes as grey to the end).
bool Small(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 9 <= size; ++i) {
    const std::uint8_t m = data[i + 1];
    if (data[i] != 0xFF || m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC) continue;
    const long long height = (data[i + 5] << 8) | data[i + 6];
    const long long width = (data[i + 7] << 8) | data[i + 8];
    if (width * height > picture_fuzz::kMostPixels) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!zvn::IsJpeg(data, size) || !Small(data, size)) return 0;
  picture_fuzz::LoadPicture(data, size);
  return 0;
}
