// Picture files made by the tests: BMP of any layout, JPEG through
// libjpeg's encoder, GIF through giflib's encoder, ZGA stored or packed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/picture_decoder.h"

namespace picture_fixtures {

using Bytes = std::vector<std::uint8_t>;

// A BMP with the given header fields; `bits` are the pixel rows exactly as
// stored (bottom row first, padded), `palette` 0x00RRGGBB entries written
// as the colour table, `masks` written after a 40-byte header (or inside a
// longer one) for bit fields.
struct BmpLayout {
  int width = 1;
  int height = 1;
  int bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint32_t> masks;
  Bytes bits;
};
Bytes MakeBmp(const BmpLayout& layout);

// Top-down 0x00RRGGBB rows as an uncompressed 24-bit BMP.
Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

// Encodes 8-bit samples (1 component grey, 3 RGB, 4 CMYK) at the quality.
// `app1` non-empty is written as an APP1 marker (EXIF data).
Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality,
               bool progressive = false, const Bytes& app1 = {});

// One frame of indexes; `transparent` -1 for none. Interlaced frames are
// written in the interlaced row order.
struct GifLayout {
  int screenWidth = 1;
  int screenHeight = 1;
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
  bool interlaced = false;
  int transparent = -1;
  std::vector<std::uint32_t> globalColors;  // 0x00RRGGBB; empty for none
  std::vector<std::uint32_t> localColors;
  Bytes indexes;  // width x height, top-down
};
Bytes MakeGif(const GifLayout& layout);

// A ZGA file: the 24-byte header, then `payload` (pixels or a packed stream).
Bytes MakeZga(int width, int height, std::uint32_t packed, std::uint32_t dataLength, const Bytes& payload);
// LZSS as the ZGA reader unpacks it; literals and window references.
Bytes LzssPack(const Bytes& data);

// A picture file loaded and drawn by the decoder the factory makes, onto a
// target filled with `background`; the decoder stays for further queries.
struct Decoded {
  int load = -1;
  int width = 0;
  int height = 0;
  int draw = -1;  // not drawn when loading or sizing failed
  std::vector<std::uint32_t> pixels;
  std::unique_ptr<CPictureDecoder> decoder;
};
Decoded DecodePicture(const Bytes& file, std::uint32_t background);

// A scratch folder for files, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return m_Path + "/" + name; }
  std::string Write(const std::string& name, const Bytes& data) const;

 private:
  std::string m_Path;
};

}  // namespace picture_fixtures
