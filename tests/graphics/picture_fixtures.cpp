/*
 * Each builder returns a complete picture file as a byte vector, so a test can alter single bytes
 * before use. BMP and ZGA files are laid out by hand from little-endian fields, while JPEG and GIF
 * go through the library encoders writing to memory. LzssPack makes a stream that can serve as a
 * ZGA payload. DecodePicture runs such bytes through a new decoder and returns codes, pixels and
 * decoder together, and TempDir puts them on disk for code that loads by file name.
 */
#include "picture_fixtures.h"

#include <gif_lib.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace picture_fixtures {
namespace {

// Low byte first; bits above 16 are dropped, which lets Put32 pass its halves. 0x12345678 comes
// out as 78 56 34 12.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Bytes MakeBmp(const BmpLayout& s) {
  Bytes info;
  Put32(info, s.headerSize);
  // The casts keep the bit pattern, so a negative height such as -2 is stored as 0xFFFFFFFE and
  // still reads back as -2.
  Put32(info, static_cast<std::uint32_t>(s.width));
  Put32(info, static_cast<std::uint32_t>(s.height));
  Put16(info, 1);
  Put16(info, static_cast<std::uint32_t>(s.bitCount));
  Put32(info, s.compression);
  Put32(info, static_cast<std::uint32_t>(s.bits.size()));
  Put32(info, 2835);
  Put32(info, 2835);
  Put32(info, s.colorsUsed);
  Put32(info, 0);
  // The fields above take 40 bytes. With headerSize 40 three masks make 52 bytes and no padding
  // follows; with a longer header they fall inside it and zeros fill the rest.
  for (std::uint32_t m : s.masks) Put32(info, m);  // inside a long header, or after a short one
  while (info.size() < s.headerSize) info.push_back(0);
  for (std::uint32_t c : s.palette) Put32(info, c & 0xFFFFFF);
  Bytes file = {'B', 'M'};
  // Pixels follow the 14-byte file header, the info header, masks and palette: five colours after
  // a 40-byte header give 14 + 40 + 20 = 74.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size());
  Put32(file, static_cast<std::uint32_t>(offset + s.bits.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.bits.begin(), s.bits.end());
  return file;
}

Bytes MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
  BmpLayout s;
  s.width = width;
  s.height = height;
  // Rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12.
  const int stride = (width * 3 + 3) & ~3;
  s.bits.assign(static_cast<std::size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      // The input is top-down and the file bottom-up, so row 0 goes to the last stored row.
      // Padding keeps the zeros from assign.
      std::uint8_t* d = s.bits.data() + static_cast<std::size_t>(height - 1 - y) * stride + 3 * x;
      d[0] = p & 0xFF;
      d[1] = (p >> 8) & 0xFF;
      d[2] = (p >> 16) & 0xFF;
    }
  return MakeBmp(s);
}

Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality, bool progressive,
               const Bytes& app1) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The standard handler ends the process on a fatal encoder error, so no error codes are checked
  // below.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  // Must be set before jpeg_set_defaults, which picks the stored colour space from it.
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Extra markers are only accepted between jpeg_start_compress and the first scanline.
  if (!app1.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() +
                                        static_cast<std::size_t>(c.next_scanline) * width * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Flushes the rest of the data and sets the final out and outSize, so the copy has to come after
  // it.
  jpeg_finish_compress(&c);
  Bytes bytes(out, out + outSize);
  jpeg_destroy_compress(&c);
  // jpeg_mem_dest allocated this buffer with malloc; destroying the compressor doesn't release it.
  free(out);
  return bytes;
}

namespace {

// giflib's output callback: UserData is the vector given to EGifOpen, and returning less than
// length would signal a write error.
int WriteGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  Bytes* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

ColorMapObject* MakeMap(const std::vector<std::uint32_t>& colours) {
  if (colours.empty()) return nullptr;
  // giflib only takes tables with a power of two entries, so 5 colours become 8, the added ones
  // black. A single colour still gets 2.
  int count = 2;
  while (count < static_cast<int>(colours.size())) count *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(count), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i)
    entries[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                              static_cast<GifByteType>(colours[i])};
  return GifMakeMapObject(count, entries.data());
}

}  // namespace

Bytes MakeGif(const GifLayout& s) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGifBytes, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen");
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MakeMap(s.globalColors);
  ColorMapObject* local = MakeMap(s.localColors);
  EGifPutScreenDesc(gif, s.screenWidth, s.screenHeight, 8, 0, global);
  if (s.transparent >= 0) {
    // Flag 1 marks the transparent index as valid, the two zeros are the delay. The block must
    // precede the image it applies to.
    const GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(s.transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
  }
  EGifPutImageDesc(gif, s.left, s.top, s.width, s.height, s.interlaced, local);
  std::vector<int> order;
  if (s.interlaced) {
    // giflib stores rows in the order it gets them, so the passes are made here. Height 11 gives 0
    // 8, 4, 2 6 10, 1 3 5 7 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = start[p]; y < s.height; y += step[p]) order.push_back(y);
  } else {
    for (int y = 0; y < s.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // EGifPutLine wants a writable row, and the layout is const.
    Bytes row(s.indexes.begin() + static_cast<std::ptrdiff_t>(y) * s.width,
              s.indexes.begin() + static_cast<std::ptrdiff_t>(y + 1) * s.width);
    EGifPutLine(gif, row.data(), s.width);
  }
  // Writes the last bytes and the trailer, so out is complete only now. giflib kept its own copies
  // of the maps; ours are freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  return out;
}

Bytes MakeZga(int width, int height, std::uint32_t packed, std::uint32_t dataLength, const Bytes& payload) {
  // 4 bytes of signature and five fields make 24. packed and dataLength are written as given,
  // without comparing them to the payload.
  Bytes b = {'Z', 'G', 'A', '1'};
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put32(b, packed);
  Put32(b, dataLength);
  Put32(b, 0);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Six 'a' bytes pack to 01 61 EE F2: flags, one literal, then a match of length 5 that overlaps
// its own output.
Bytes LzssPack(const Bytes& data) {
  // Greedy matches within the output so far, found through a hash chain.
  constexpr int kWindow = 4096, kMaxLen = 18, kMinLen = 3, kChain = 32;
  const int n = static_cast<int>(data.size());
  std::vector<int> head(1 << 16, -1), prev(static_cast<std::size_t>(n), -1);
  // Reads three bytes, so callers check that i + 2 is below n. Collisions only cost time, as
  // matches are compared byte by byte.
  auto hash = [&](int i) { return ((data[i] << 8) ^ (data[i + 1] << 4) ^ data[i + 2]) & 0xFFFF; };
  Bytes out;
  std::size_t flagAt = 0;
  int item = 8;
  int i = 0;
  auto insert = [&](int at) {
    if (at + 2 < n) {
      const int h = hash(at);
      prev[at] = head[h];
      head[h] = at;
    }
  };
  while (i < n) {
    if (item == 8) {
      // An index, not a pointer: out may reallocate before the flag bits are set.
      flagAt = out.size();
      out.push_back(0);
      item = 0;
    }
    int bestLen = 0, bestAt = 0;
    if (i + kMinLen <= n) {
      int chain = kChain;
      // The chain runs from the newest position back, so the first one outside the window ends the
      // search.
      for (int j = head[hash(i)]; j >= 0 && i - j < kWindow && chain-- > 0; j = prev[j]) {
        int len = 0;
        while (len < kMaxLen && i + len < n && data[j + len] == data[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestAt = j;
        }
      }
    }
    if (bestLen >= kMinLen) {
      // Output byte 0 lies at window slot 4078, and slots wrap: bestAt 20 becomes slot 2.
      const int pos = (4078 + bestAt) & (kWindow - 1);
      out.push_back(pos & 0xFF);
      // The high 4 bits of the slot share this byte with length - 3, so lengths 3 to 18 fit in 4
      // bits.
      out.push_back(((pos >> 4) & 0xF0) | (bestLen - kMinLen));
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      // A set bit means literal, lowest bit first; references leave it 0.
      out[flagAt] |= 1 << item;
      out.push_back(data[i]);
      insert(i);
      ++i;
    }
    ++item;
  }
  return out;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvn_pictures_XXXXXX").string();
  // mkdtemp creates the folder and replaces the X's in the string itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  m_Path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_Path, ec);
}

std::string TempDir::Write(const std::string& name, const Bytes& data) const {
  const std::string path = Path(name);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return path;
}

Decoded DecodePicture(const Bytes& file, std::uint32_t background) {
  Decoded r;
  r.decoder.reset(PictureDecoderFactory().CreateDecoder());
  r.load = r.decoder->Load(file.data(), file.size());
  // On failure pixels stays empty and draw stays -1. The size check comes before the allocation
  // below.
  if (r.load != 0 || r.decoder->GetSize(&r.width, &r.height) != 0 || r.width <= 0 || r.height <= 0) return r;
  // Pixels the decoder leaves alone keep the background, so a test can tell them from drawn zeros.
  r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, background);
  r.draw = r.decoder->Draw(zvn::PixelTarget{r.pixels.data(), r.width * 4, r.width, r.height});
  return r;
}

}  // namespace picture_fixtures
