// The shared body of the picture fuzz targets: the data as a file loaded
// into planes of both modes, the way the cell control loads pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dib_plane.h"
#include "graphics/picture_decoder.h"
#include "graphics/zga.h"
#include "platform/memory_file.h"

namespace picture_fuzz {

// Pictures above this many pixels are valid but only slow the search down.
constexpr long long kMostPixels = 1 << 20;

inline void LoadPicture(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<CPictureDecoder> decoder(PictureDecoderFactory().CreateDecoder());
  int width = 0, height = 0;
  if (decoder->Load(data, size) == 0 && decoder->GetSize(&width, &height) == 0 &&
      static_cast<long long>(width) * height > kMostPixels)
    return;
  const std::string name = RegisterMemoryView(data, static_cast<std::uint32_t>(size));
  for (bool dib : {false, true}) {
    CDIBPlane plane;
    plane.SetUseDIBSection(dib);
    if (LoadPlaneFile(plane.Impl(), name, false) == 0 && !plane.IsLoaded()) __builtin_trap();
  }
  UnregisterMemoryView(name);
}

}  // namespace picture_fuzz
