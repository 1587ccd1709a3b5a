/*
 * Turns the first frame of an in-memory GIF into 32-bit pixels with giflib. DecodeGif checks the
 * signature, opens the data through ReadBytes and walks the records until an image descriptor,
 * from where DrawFrame reads the rows. The picture is built in a local and moved to the caller
 * only on success, so a failure leaves the caller's picture as it was.
 */
#include "graphics/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <gif_lib.h>

namespace zvn {
namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

// Copies no more than what is left, and the short count tells giflib that the data ended. As pos
// never passes size, the subtraction cannot wrap.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
  Reader* r = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(length < 0 ? 0 : length), r->size - r->pos);
  std::memcpy(buffer, r->data + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

// Lets the unique_ptr close the decoder on every way out of DecodeGif.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Draws the frame just described into the screen-sized picture.
bool DrawFrame(GifFileType* gif, int transparent, PixelImage* image) {
  const GifImageDesc& desc = gif->Image;
  // The frame's own colour table takes precedence over the screen's.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr || desc.Width <= 0 || desc.Height <= 0) return false;
  // All 256 values of a byte index have an entry, so no lookup can leave the array, whatever the
  // table's size.
  std::uint32_t palette[256] = {};
  const int colours = std::min(map->ColorCount, 256);
  for (int i = 0; i < colours; ++i) {
    const GifColorType& c = map->Colors[i];
    palette[i] = (c.Red << 16) | (c.Green << 8) | c.Blue;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  // Interlaced frames store rows 0, 8, 16..., then 4, 12..., 2, 6..., 1, 3...
  static constexpr int kStart[4] = {0, 4, 2, 1};
  // For 10 rows the passes visit 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? kStart[pass] : 0;
    const int step = desc.Interlace ? kStep[pass] : 1;
    for (int row = start; row < desc.Height; row += step) {
      // Lines come in stored order, so a row off the screen must still be read before it is
      // skipped; otherwise later rows would get its pixels.
      if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
      const long y = static_cast<long>(desc.Top) + row;
      if (y < 0 || y >= image->height) continue;
      std::uint32_t* dst = image->pixels.get() + y * image->width;
      for (int x = 0; x < desc.Width; ++x) {
        const long sx = static_cast<long>(desc.Left) + x;
        if (sx >= image->width) break;
        // Pixels are unsigned bytes, so a transparent value of -1 matches none of them.
        if (sx < 0 || line[x] == transparent) continue;
        dst[sx] = palette[line[x]];
      }
    }
  }
  return true;
}

}  // namespace

bool IsGif(const std::uint8_t* data, std::size_t size) {
  return data != nullptr && size >= 6 &&
         (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool DecodeGif(const std::uint8_t* data, std::size_t size, PixelImage* image) {
  if (!IsGif(data, size)) return false;
  // Declared before the giflib handle so that it is destroyed after it, as the handle keeps a
  // pointer to it.
  Reader reader{data, size, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadBytes, &error));
  if (!gif) return false;
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;

  // Records one by one up to the first frame; the last graphic control
  // extension before it gives the transparent index.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return false;
      // The block's first byte is its length; bit 0 of the next says whether the index in block[4]
      // is in use.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
        transparent = (block[1] & 1) ? block[4] : -1;
      // The remaining sub-blocks must be read through before the next record can be fetched.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return false;
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return false;
      PixelImage out;
      out.width = width;
      out.height = height;
      out.pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height]());
      if (out.pixels == nullptr || !DrawFrame(gif.get(), transparent, &out)) return false;
      *image = std::move(out);
      return true;
    } else {
      return false;  // the trailer before any frame
    }
  }
}

}  // namespace zvn
