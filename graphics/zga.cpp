#include "graphics/zga.h"

#include <cstring>
#include <memory>

#include "graphics/dib_plane_impl.h"
#include "graphics/picture_decoder.h"
#include "platform/file_path.h"
#include "platform/lzss_decoder.h"
#include "platform/memory_file.h"

namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One flag byte and eight two-byte references give at most 8 x 18 bytes
// for 17 bytes read: no stream yields more than 9 bytes per byte.
constexpr std::uint64_t kLzssMostPerByte = 9;

void Loaded(CDIBPlaneImpl& plane, bool hasAlpha) {
  plane.m_ColorKey = plane.GetPixel(0, 0) & 0xFFFFFF;
  plane.m_Loaded = true;
  plane.m_HasAlpha = hasAlpha;
}

int LoadThroughDecoder(CDIBPlaneImpl& plane, const std::string& fileName) {
  CMemoryFile file;
  file.Read(fileName);  // a failed read leaves no data, which the decoder refuses
  std::unique_ptr<CPictureDecoder> decoder(PictureDecoderFactory().CreateDecoder());
  if (decoder == nullptr ||
      decoder->Load(reinterpret_cast<const std::uint8_t*>(file.GetMemory()), file.GetSize()) != 0)
    return 1;
  int width = 0, height = 0;
  if (decoder->GetSize(&width, &height) != 0) return 2;
  // Cleared, so that pixels an RLE picture skips are 0.
  if (plane.Create(width, height) != 0) return 3;
  if (decoder->GetPixels32(plane.GetPixels(), plane.GetPitch()) != 0 &&
      decoder->Draw(zvn::PixelTarget{plane.GetPixels(), plane.GetPitch(), width, height}) != 0)
    return 4;
  // Both ways give alpha bytes 0.
  Loaded(plane, false);
  return 0;
}

}  // namespace

int ReadZga(CDIBPlaneImpl& plane, const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kZgaHeaderSize) return 1;
  const std::int32_t width = static_cast<std::int32_t>(U32(data + 4));
  const std::int32_t height = static_cast<std::int32_t>(U32(data + 8));
  const bool packed = U32(data + 12) != 0;
  const std::uint32_t length = U32(data + 16);
  const std::uint64_t payload = size - kZgaHeaderSize;
  // Every check against the data comes before the pixels are taken.
  if (width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) return 2;
  const std::uint64_t full = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  if (length > full) return 3;
  if (!packed && length > payload) return 1;
  if (packed && (length == 0 || length > payload * kLzssMostPerByte)) return 3;
  // Data that fill the plane overwrite every pixel; shorter data leave the
  // rest cleared.
  if ((length == full ? plane.CreateUncleared(width, height) : plane.Create(width, height)) != 0) return 2;
  std::uint8_t* pixels = reinterpret_cast<std::uint8_t*>(plane.GetPixels());
  if (!packed) {
    std::memcpy(pixels, data + kZgaHeaderSize, length);
  } else {
    CLzssDecoder lzss;
    if (lzss.Decode(data + kZgaHeaderSize, payload, pixels, length, false) != 0) {
      plane.Clear(0, nullptr);  // no half-unpacked pixels stay behind
      return 3;
    }
  }
  Loaded(plane, true);
  return 0;
}

int LoadPlaneFile(CDIBPlaneImpl& plane, const std::string& fileName, bool palette) {
  plane.Release();
  std::string suffix = GetPathSuffix(fileName);
  ToLowerInPlace(suffix);
  if (suffix == "zga") {
    CMemoryFile file;
    if (file.Read(fileName) != 0) return 1;
    return ReadZga(plane, reinterpret_cast<const std::uint8_t*>(file.GetMemory()), file.GetSize());
  }
  // A plane in plain memory mode took other formats through a picture
  // section of its own and reported every failure of that as 1. Planes are
  // plain memory either way here, so both modes decode straight into the
  // plane and give the same pixels.
  const int result = LoadThroughDecoder(plane, fileName);
  return plane.m_UseDIBSection || result == 0 ? result : 1;
}
