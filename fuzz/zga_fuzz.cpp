// ZGA files, stored and packed, into a plane.
#include <cstddef>
#include <cstdint>

#include "graphics/dib_plane.h"
#include "graphics/zga.h"

namespace {

std::int32_t S32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Planes above 4 M pixels are valid but only slow the search down.
  if (size >= kZgaHeaderSize && static_cast<long long>(S32(data + 4)) * S32(data + 8) > (1 << 22)) return 0;
  CDIBPlane plane;
  const int result = ReadZga(plane.Impl(), data, size);
  int width = 0, height = 0;
  plane.GetSize(&width, &height);
  if (result == 0 && (!plane.IsLoaded() || !plane.HasAlpha() || width <= 0 || height <= 0)) __builtin_trap();
  if (result != 0 && plane.IsLoaded()) __builtin_trap();
  return 0;
}
