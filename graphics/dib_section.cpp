/*
 * Holds a zeroed top-down pixel block and fills it from a picture file. Load reads the file into
 * memory, lets a decoder find the size, makes the block with Create and only then has the decoder
 * write into it.
 */
#include "graphics/dib_section.h"

#include <memory>
#include <new>

#include "graphics/dib_plane_impl.h"
#include "graphics/picture_decoder.h"
#include "platform/memory_file.h"

int CDIBSection::Create(int width, int height, int bitDepth) {
  Release();
  if (width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide) return 1;
  if (bitDepth != 24 && bitDepth != 32) return 1;
  // Rounds the row up to 4 bytes: 3 pixels of 24 bits take 9 bytes and get a pitch of 12.
  const int pitch = (width * bitDepth / 8 + 3) & ~3;
  m_Bits.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pitch) * height]());
  if (m_Bits == nullptr) return 1;
  m_Width = width;
  m_Height = height;
  m_BitDepth = bitDepth;
  m_Pitch = pitch;
  return 0;
}

int CDIBSection::Release() {
  m_Bits.reset();
  m_Width = m_Height = m_BitDepth = m_Pitch = 0;
  return 0;
}

int CDIBSection::GetSize(int* width, int* height) const {
  if (m_Bits == nullptr) return 1;
  *width = m_Width;
  *height = m_Height;
  return 0;
}

// Codes 1 and 2 leave an earlier picture in place, because Create has not run yet. After code 4
// the new section remains, with its size set.
int CDIBSection::Load(const std::string& fileName, int bitDepth) {
  CMemoryFile file;
  // A failed read leaves no data, which the decoder then refuses.
  file.Read(fileName);
  std::unique_ptr<CPictureDecoder> decoder(PictureDecoderFactory().CreateDecoder());
  if (decoder == nullptr ||
      decoder->Load(reinterpret_cast<const std::uint8_t*>(file.GetMemory()), file.GetSize()) != 0)
    return 1;
  int width = 0, height = 0;
  if (decoder->GetSize(&width, &height) != 0) return 2;
  if (Create(width, height, bitDepth) != 0) return 3;
  // A direct copy of the pixels is tried first, and drawing is the fallback. Both write 32-bit
  // pixels, so a 24-bit section gets neither.
  if (bitDepth == 32 && decoder->GetPixels32(reinterpret_cast<std::uint32_t*>(GetBits()), m_Pitch) == 0)
    return 0;
  if (bitDepth != 32 ||
      decoder->Draw(zvn::PixelTarget{reinterpret_cast<std::uint32_t*>(GetBits()), m_Pitch, width, height}) != 0)
    return 4;
  return 0;
}
