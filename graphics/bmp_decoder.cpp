/*
 * Decoding runs in two steps that share a BmpView. ParseBmp checks the headers, the colour table
 * and the extent of uncompressed rows once; DrawBmp and CopyBmp24 then read through the view
 * without checking those bounds again. The view points into the caller's buffer, which has to stay
 * alive and unchanged until drawing ends. Uncompressed rows go through DrawRow, with Channel
 * turning masked fields into 8 bits. RLE streams go through DrawRle, which watches for the end of
 * the data as it reads, since their decoded extent is not known beforehand.
 */
#include "graphics/bmp_decoder.h"

#include <algorithm>
#include <bit>

namespace zvn {
namespace {

// Little-endian, at any alignment. The top byte is made unsigned before the shift, because 0x80 or
// more shifted by 24 does not fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

bool KnownHeaderSize(std::uint32_t size) {
  // BITMAPINFOHEADER, its two bit-field extensions, BITMAPV4HEADER and
  // BITMAPV5HEADER; the 12-byte OS/2 header reads differently and is refused.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool KnownFormat(int bitCount, std::uint32_t compression) {
  switch (compression) {
    case kBmpRgb:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
             bitCount == 24 || bitCount == 32;
    case kBmpRle8:
      return bitCount == 8;
    case kBmpRle4:
      return bitCount == 4;
    case kBmpBitFields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

// Rows are padded to four bytes, so the bits are rounded up to a multiple of 32: width 3 at 24
// bits gives (72 + 31) / 32 * 4 = 12. The width must be positive, or the cast makes it huge.
std::uint64_t RowStride(int width, int bitCount) {
  return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
}

// One colour channel of a 16- or 32-bit pixel: its mask, and the field
// widened (fewer than 8 bits, by repeating its bits) or narrowed to 8 bits.
class Channel {
 public:
  explicit Channel(std::uint32_t mask) : m_Mask(mask) {
    // A zero mask leaves the width at 0 and the table all zero, so Get gives 0 for every pixel.
    if (mask == 0) return;
    m_Shift = std::countr_zero(mask);
    m_Width = 32 - std::countl_zero(mask) - m_Shift;
    if (m_Width <= 8) {
      for (std::uint32_t v = 0; v < (1u << m_Width); ++v) {
        std::uint32_t out = 0;
        // Copies of the field are laid down from bit 7 until 8 bits are filled, the last one cut
        // by a right shift. With 5 bits, 16 gives 16 << 3 = 128 plus 16 >> 2 = 4, so 132, and 31
        // gives 255.
        for (int s = 8; s > 0;) {
          s -= m_Width;
          out |= s >= 0 ? v << s : v >> -s;
        }
        m_Table[v] = static_cast<std::uint8_t>(out);
      }
    }
  }
  std::uint32_t Get(std::uint32_t pixel) const {
    std::uint32_t v = (pixel & m_Mask) >> m_Shift;
    return m_Width > 8 ? (v >> (m_Width - 8)) & 0xFF : m_Table[v];
  }

 private:
  std::uint32_t m_Mask;
  int m_Shift = 0;
  int m_Width = 0;
  std::uint8_t m_Table[256] = {};
};

void DrawRow(const BmpView& v, const std::uint8_t* src, std::uint32_t* dst, int count,
             const Channel* channels) {
  switch (v.bitCount) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0.
      for (int x = 0; x < count; ++x) dst[x] = v.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int x = 0; x < count; ++x) dst[x] = v.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
      break;
    case 8:
      for (int x = 0; x < count; ++x) dst[x] = v.palette[src[x]];
      break;
    case 16:
      for (int x = 0; x < count; ++x) {
        std::uint32_t p = U16(src + 2 * x);
        dst[x] = (channels[0].Get(p) << 16) | (channels[1].Get(p) << 8) | channels[2].Get(p);
      }
      break;
    case 24:
      // The file stores blue, green, red, so the first byte lands in the low bits.
      for (int x = 0; x < count; ++x, src += 3) dst[x] = src[0] | (src[1] << 8) | (src[2] << 16);
      break;
    case 32:
      if (v.compression == kBmpRgb) {
        for (int x = 0; x < count; ++x) dst[x] = U32(src + 4 * x) & 0xFFFFFF;
      } else {
        for (int x = 0; x < count; ++x) {
          std::uint32_t p = U32(src + 4 * x);
          dst[x] = (channels[0].Get(p) << 16) | (channels[1].Get(p) << 8) | channels[2].Get(p);
        }
      }
      break;
  }
}

// RLE4 and RLE8: runs, end of line, end of picture, deltas and absolute
// runs. Row r counts from the bottom. Runs past the right edge are cut,
// rows past the top end the picture, and so does data that runs out.
void DrawRle(const BmpView& v, const PixelTarget& target) {
  const bool rle8 = v.compression == kBmpRle8;
  const std::uint8_t* p = v.file + v.bitsOffset;
  const std::uint8_t* end = v.file + v.size;
  const int clipWidth = std::min(v.width, target.width);
  int x = 0;
  int r = 0;
  // The loop keeps r below the height, so y is never negative. Pixels outside the target are
  // dropped here while x and r still advance, which keeps the stream in step.
  auto put = [&](int column, int index) {
    int y = v.height - 1 - r;
    if (column < clipWidth && y < target.height) target.Row(y)[column] = v.palette[index];
  };
  while (end - p >= 2 && r < v.height) {
    const int count = p[0];
    const int value = p[1];
    p += 2;
    if (count > 0) {
      // x never passes the width, so n falls to 0 at the right edge and the rest of the run is
      // consumed unseen.
      const int n = std::min(count, v.width - x);
      // An RLE4 run alternates its two nibbles: count 3 with value 0x12 draws 1, 2, 1.
      for (int i = 0; i < n; ++i) put(x + i, rle8 ? value : ((i & 1) ? value & 15 : value >> 4));
      x += n;
    } else if (value == 0) {
      x = 0;
      ++r;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (end - p < 2) break;
      // Clamping x keeps v.width - x from going negative in later runs; a row moved past the top
      // is caught by the loop condition.
      x = std::min(x + p[0], v.width);
      r += p[1];
      p += 2;
    } else {
      // RLE4 packs two pixels to a byte, so 5 pixels take 3 bytes.
      const int bytes = rle8 ? value : (value + 1) / 2;
      if (end - p < bytes) break;
      const int n = std::min(value, v.width - x);
      for (int i = 0; i < n; ++i) put(x + i, rle8 ? p[i] : ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4));
      x += n;
      // Absolute runs are padded to an even length, 3 bytes to 4. The cap keeps p from passing the
      // end when the final pad byte is absent.
      p += std::min<std::ptrdiff_t>((bytes + 1) & ~1, end - p);
    }
  }
}

}  // namespace

bool ParseBmp(const std::uint8_t* data, std::size_t size, BmpView* view) {
  if (data == nullptr || size < kBmpMinSize || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint32_t headerSize = U32(data + 14);
  if (!KnownHeaderSize(headerSize) || 14 + static_cast<std::uint64_t>(headerSize) > size) return false;
  // Filled locally and copied out at the end, so a refused file leaves *view untouched.
  BmpView v;
  v.file = data;
  v.size = size;
  v.bitsOffset = U32(data + 10);
  v.width = S32(data + 18);
  v.height = S32(data + 22);
  v.bitCount = U16(data + 28);
  v.compression = U32(data + 30);
  if (!KnownFormat(v.bitCount, v.compression) || v.bitsOffset > size) return false;

  if (v.bitCount <= 8) {
    const std::uint32_t most = 1u << v.bitCount;
    std::uint32_t used = U32(data + 46);
    // A count of 0 means the full table; a larger one is cut to what the depth can index, which
    // also fits the palette array.
    if (used == 0 || used > most) used = most;
    const std::uint64_t table = 14 + static_cast<std::uint64_t>(headerSize);
    if (table + used * 4 > size) return false;
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::uint8_t* q = data + table + 4 * i;
      v.palette[i] = q[0] | (q[1] << 8) | (q[2] << 16);
    }
  } else if (v.compression == kBmpBitFields) {
    // The masks follow a 40-byte header and are part of the longer ones: at
    // file offset 54 either way.
    if (size < kBmpMinSize + 12) return false;
    for (int i = 0; i < 3; ++i) v.masks[i] = U32(data + 54 + 4 * i);
  } else if (v.bitCount == 16) {
    v.masks[0] = 0x7C00;
    v.masks[1] = 0x03E0;
    v.masks[2] = 0x001F;
  }

  if ((v.compression == kBmpRgb || v.compression == kBmpBitFields) && v.width > 0 && v.height > 0) {
    // The last row may lack its padding; every pixel must be there.
    const std::uint64_t lastRow = (static_cast<std::uint64_t>(v.width) * v.bitCount + 7) / 8;
    // A 3 x 2 picture at 24 bits with its pixels at offset 54 needs 54 + 12 + 9 = 75 bytes. The
    // sum fits 64 bits even for the largest sizes.
    const std::uint64_t need =
        v.bitsOffset + RowStride(v.width, v.bitCount) * static_cast<std::uint64_t>(v.height - 1) + lastRow;
    if (need > size) return false;
  }
  *view = v;
  return true;
}

bool DrawBmp(const BmpView& v, const PixelTarget& target) {
  if (v.file == nullptr || v.width <= 0 || v.height <= 0) return false;
  if (v.compression == kBmpRle8 || v.compression == kBmpRle4) {
    DrawRle(v, target);
    return true;
  }
  // Built once per picture, so that the lookup tables are not made again for each row.
  const Channel channels[3] = {Channel(v.masks[0]), Channel(v.masks[1]), Channel(v.masks[2])};
  const std::uint64_t stride = RowStride(v.width, v.bitCount);
  const int clipWidth = std::min(v.width, target.width);
  const int rows = std::min(v.height, target.height);
  for (int y = 0; y < rows; ++y) {
    // The file's last row is the picture's top one, so a target that is too short loses the bottom
    // rows.
    const std::uint8_t* src = v.file + v.bitsOffset + stride * static_cast<std::uint64_t>(v.height - 1 - y);
    DrawRow(v, src, target.Row(y), clipWidth, channels);
  }
  return true;
}

void CopyBmp24(const BmpView& v, std::uint32_t* dest, int pitch) {
  if (v.file == nullptr || v.width <= 0 || v.height <= 0) return;
  const std::uint64_t stride = RowStride(v.width, 24);
  // The target takes the picture's own size, so nothing is clipped: dest must hold v.height rows
  // of v.width pixels each.
  PixelTarget target{dest, pitch, v.width, v.height};
  for (int i = 0; i < v.height; ++i) {
    const std::uint8_t* src = v.file + v.bitsOffset + stride * static_cast<std::uint64_t>(v.height - 1 - i);
    std::uint32_t* dst = target.Row(i);
    for (int x = 0; x < v.width; ++x, src += 3) dst[x] = src[0] | (src[1] << 8) | (src[2] << 16);
  }
}

}  // namespace zvn
