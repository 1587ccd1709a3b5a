// A stored (unpacked) ZGA picture for fixtures: pixels 0xAARRGGBB row by
// row. Header only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/bitmap_writer.h"

namespace zvn::testing {

inline void WriteZga(const std::filesystem::path& path, int w, int h, const std::vector<std::uint32_t>& pixels) {
  const std::vector<std::uint8_t> b = zvn::EncodeZgaStored(
      w, h, [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; });
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace zvn::testing
