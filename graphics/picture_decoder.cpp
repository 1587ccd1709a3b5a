/*
 * Holds one picture, either a view of a BMP in the caller's memory or pixels decoded from JPEG or
 * GIF, and m_HasBmp tells which. Both loaders call Release first, so a failed load also drops the
 * previous picture.
 */
#include "graphics/picture_decoder.h"

#include <new>

#include "graphics/gif_decoder.h"
#include "graphics/jpeg_decoder.h"

CPictureDecoder::~CPictureDecoder() { Release(); }

// A damaged JPEG gives 2 from LoadOLEPicture but 1 here.
int CPictureDecoder::Load(const std::uint8_t* data, std::size_t size) {
  if (LoadBMP(data, size) == 0) return 0;
  if (LoadOLEPicture(data, size) == 0) return 0;
  return 1;
}

int CPictureDecoder::LoadBMP(const std::uint8_t* data, std::size_t size) {
  Release();
  m_HasBmp = zvn::ParseBmp(data, size, &m_Bmp);
  return m_HasBmp ? 0 : 1;
}

int CPictureDecoder::LoadOLEPicture(const std::uint8_t* data, std::size_t size) {
  Release();
  bool decoded;
  if (zvn::IsJpeg(data, size))
    decoded = zvn::DecodeJpeg(data, size, &m_Picture);
  else if (zvn::IsGif(data, size))
    decoded = zvn::DecodeGif(data, size, &m_Picture);
  else
    return 1;
  if (decoded) return 0;
  // Returns the decoder to the empty state, so GetSize and Draw answer 1 after a failed decode.
  Release();
  return 2;
}

int CPictureDecoder::GetSize(int* width, int* height) {
  if (m_HasBmp) {
    *width = m_Bmp.width;
    *height = m_Bmp.height;
    return 0;
  }
  if (m_Picture.pixels != nullptr) {
    *width = m_Picture.width;
    *height = m_Picture.height;
    return 0;
  }
  return 1;
}

int CPictureDecoder::Draw(const zvn::PixelTarget& target) {
  if (m_HasBmp) return zvn::DrawBmp(m_Bmp, target) ? 0 : 1;
  if (m_Picture.pixels == nullptr) return 1;
  m_Picture.DrawTo(target);
  return 0;
}

int CPictureDecoder::GetPixels32(std::uint32_t* dest, int pitch) {
  // A decoded JPEG or GIF also ends here, as only a BMP can be copied this way.
  if (!m_HasBmp) return 1;
  if (m_Bmp.compression != zvn::kBmpRgb) return 2;
  if (m_Bmp.bitCount != 24) return 3;
  zvn::CopyBmp24(m_Bmp, dest, pitch);
  return 0;
}

int CPictureDecoder::Release() {
  m_HasBmp = false;
  m_Bmp = zvn::BmpView();
  m_Picture = zvn::PixelImage();
  return 0;
}

// Gives null when memory runs out instead of throwing.
CPictureDecoder* CPictureDecoderFactory::CreateDecoder() { return new (std::nothrow) CPictureDecoder(); }

CPictureDecoderFactory& PictureDecoderFactory() {
  static CPictureDecoderFactory factory;
  return factory;
}
