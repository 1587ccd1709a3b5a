// A stored (unpacked) ZGA picture for fixtures: pixels 0xAARRGGBB row by
// row. Header only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zvn::testing {

inline void WriteZga(const std::filesystem::path& path, int w, int h, const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> b = {'Z', 'G', 'A', '1'};
  auto put = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(w));
  put(static_cast<std::uint32_t>(h));
  put(0);
  put(static_cast<std::uint32_t>(pixels.size() * 4));
  put(0);
  for (std::uint32_t p : pixels) put(p);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace zvn::testing
