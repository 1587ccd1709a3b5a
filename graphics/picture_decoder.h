// The decoder of every picture that is not in the engine's own format: a
// BMP is used in place, JPEG and GIF (recognised by their content) are
// decoded whole. There are no image plug-ins on this system, so any other
// format fails to load with 1, as a missing plug-in does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/bmp_decoder.h"
#include "graphics/picture_pixels.h"

class CPictureDecoderFactory;

// Holds one picture at a time. A BMP stays in the caller's memory, which
// must live and stay unchanged while the decoder is used.
class CPictureDecoder {
 public:
  virtual ~CPictureDecoder();
  CPictureDecoder(const CPictureDecoder&) = delete;
  CPictureDecoder& operator=(const CPictureDecoder&) = delete;

  // LoadBMP, else LoadOLEPicture: 0 as soon as one takes the data, else 1.
  virtual int Load(const std::uint8_t* data, std::size_t size);
  // 0 with the picture's size (a BMP's header values as they are); 1 when
  // nothing is loaded.
  virtual int GetSize(int* width, int* height);
  // Draws the picture at (0, 0) of the target as 0x00RRGGBB, clipped to the
  // target; pixels a BMP's RLE runs skip keep their value. 0, or 1 when
  // nothing that can be drawn is loaded.
  virtual int Draw(const zvn::PixelTarget& target);
  // An uncompressed 24-bit BMP straight into 32-bit rows `pitch` bytes
  // apart: 0; 1 without a BMP, 2 for a compressed BMP, 3 for other depths.
  virtual int GetPixels32(std::uint32_t* dest, int pitch);
  // Forgets the picture; 0.
  virtual int Release();
  // A BMP whose headers, colour table and rows lie within the data: 0; else 1.
  virtual int LoadBMP(const std::uint8_t* data, std::size_t size);
  // JPEG or GIF, decoded at once: 0; 1 when the data are neither, 2 when
  // they fail to decode.
  virtual int LoadOLEPicture(const std::uint8_t* data, std::size_t size);

 private:
  friend class CPictureDecoderFactory;
  CPictureDecoder() = default;

  bool m_HasBmp = false;
  zvn::BmpView m_Bmp;
  zvn::PixelImage m_Picture;
};

// The process-wide maker of decoders.
class CPictureDecoderFactory {
 public:
  virtual ~CPictureDecoderFactory() = default;
  // A new, empty decoder owned by the caller.
  virtual CPictureDecoder* CreateDecoder();
};

CPictureDecoderFactory& PictureDecoderFactory();
