// Loading a 640 x 480 picture into a plane, per format: bytes_per_second is
// the plane's pixel bytes made per second, file_bytes_per_second the file's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/zga.h"
#include "platform/file_path.h"
// The tests' picture writers (BMP, JPEG, GIF, ZGA and LZSS) make the files.
#include "tests/graphics/picture_fixtures.cpp"

namespace {

using picture_fixtures::Bytes;

// Both dimensions matter to the encoders below: 640 is a multiple of four, so an 8-bit BMP row
// needs no padding bytes.
constexpr int kW = 640;
constexpr int kH = 480;

// Something like a game background: gradients, flat shapes and some grain.
std::uint32_t Scene(int x, int y) {
  std::uint32_t r = 255 * x / kW, g = 255 * y / kH, b = 96;
  if ((x - 320) * (x - 320) + (y - 240) * (y - 240) < 120 * 120) r = 240, g = 200, b = 40;
  if (x > 60 && x < 200 && y > 300 && y < 420) r = g = b = 30;
  // The grain depends only on x and y, so each run encodes the same picture. It is 0 to 7 and is
  // XORed into the low three bits of each channel, so no channel can spill into its neighbour.
  const std::uint32_t grain = ((x * 7919u + y * 104729u) >> 3) & 7;
  return ((r ^ grain) << 16) | ((g ^ grain) << 8) | (b ^ grain);
}

// 3-3-2 colour cube for the indexed formats.
std::uint8_t Index(std::uint32_t c) { return static_cast<std::uint8_t>(((c >> 16) & 0xE0) | ((c >> 11) & 0x1C) | ((c >> 6) & 3)); }
// Inverse of Index, with the dropped low bits left zero. The disc's 0xF0C828 gives index 0xF8,
// which comes back as 0xE0C000.
std::uint32_t CubeColour(int i) {
  return (static_cast<std::uint32_t>(i & 0xE0) << 16) | (static_cast<std::uint32_t>((i << 3) & 0xE0) << 8) |
         static_cast<std::uint32_t>((i << 6) & 0xC0);
}

// Encodes one scene into each format once, so the timings differ by format and not by picture
// content. The folder lives as long as this object, and loads by bare name depend on it.
struct Files {
  picture_fixtures::TempDir dir;
  std::vector<std::pair<std::string, std::size_t>> sizes;

  Files() {
    std::vector<std::uint32_t> pixels;
    Bytes rgb, indexes, argb;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t c = Scene(x, y);
        pixels.push_back(c);
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
        indexes.push_back(Index(c));
        // Scene leaves the top byte zero, so the OR sets alpha outright. It repeats every 256
        // columns: x = 300 gives 44.
        const std::uint32_t a = c | (static_cast<std::uint32_t>(x & 0xFF) << 24);
        // Lowest byte first, so each pixel is stored as blue, green, red, alpha.
        for (int i = 0; i < 4; ++i) argb.push_back(static_cast<std::uint8_t>(a >> (8 * i)));
      }
    std::vector<std::uint32_t> cube;
    for (int i = 0; i < 256; ++i) cube.push_back(CubeColour(i));

    Add("bg24.bmp", picture_fixtures::MakeBmp24(kW, kH, pixels));
    picture_fixtures::BmpLayout s8;
    s8.width = kW;
    s8.height = kH;
    s8.bitCount = 8;
    s8.palette = cube;
    // BMP stores its bottom row first while indexes runs from the top, so the rows are copied in
    // reverse. The GIF takes the same indexes unreversed.
    for (int y = kH - 1; y >= 0; --y) s8.bits.insert(s8.bits.end(), indexes.begin() + y * kW, indexes.begin() + (y + 1) * kW);
    Add("bg8.bmp", picture_fixtures::MakeBmp(s8));
    Add("bg.jpg", picture_fixtures::MakeJpeg(kW, kH, 3, rgb, 90));
    picture_fixtures::GifLayout g;
    g.screenWidth = g.width = kW;
    g.screenHeight = g.height = kH;
    g.globalColors = cube;
    g.indexes = indexes;
    Add("bg.gif", picture_fixtures::MakeGif(g));
    Add("stored.zga", picture_fixtures::MakeZga(kW, kH, 0, static_cast<std::uint32_t>(argb.size()), argb));
    // The size passed is the unpacked one, 640 * 480 * 4 = 1228800 bytes, as for the stored file,
    // although the data is packed.
    Add("packed.zga",
        picture_fixtures::MakeZga(kW, kH, 1, static_cast<std::uint32_t>(argb.size()), picture_fixtures::LzssPack(argb)));
    SetBaseFolder(dir.Path(""));
  }

  void Add(const std::string& name, const Bytes& file) {
    dir.Write(name, file);
    sizes.emplace_back(name, file.size());
  }

  // An unknown name gives 0, which would show as a zero file rate, not as an error.
  std::size_t Size(const std::string& name) const {
    for (const auto& [n, s] : sizes)
      if (n == name) return s;
    return 0;
  }
};

// Built on the first call and shared by all the benchmarks here until the process exits.
Files& TheFiles() {
  static Files files;
  return files;
}

void BM_LoadPicture(benchmark::State& state, const std::string& name, bool dibSection) {
  // Called before the loop so that encoding is not timed and the base folder is set before the
  // first load.
  Files& files = TheFiles();
  CDIBPlane plane;
  plane.SetUseDIBSection(dibSection);
  for (auto _ : state) {
    if (LoadPlaneFile(plane.Impl(), name, false) != 0) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(plane.GetPixels());
  }
  // Counts four bytes per plane pixel whatever the file's depth, so the formats compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kW * kH * 4);
  state.counters["file_bytes_per_second"] = benchmark::Counter(
      static_cast<double>(files.Size(name)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate,
      benchmark::Counter::kIs1024);
}

BENCHMARK_CAPTURE(BM_LoadPicture, bmp24, "bg24.bmp", false)->Unit(benchmark::kMillisecond);
// Same file as bmp24, so the gap between the two is the effect of the DIB section flag.
BENCHMARK_CAPTURE(BM_LoadPicture, bmp24_dib_section, "bg24.bmp", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, bmp8, "bg8.bmp", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, jpeg_q90, "bg.jpg", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, gif, "bg.gif", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, zga_stored, "stored.zga", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPicture, zga_packed, "packed.zga", false)->Unit(benchmark::kMillisecond);

}  // namespace
