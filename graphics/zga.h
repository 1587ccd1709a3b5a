// Filling planes from image files. Files with the extension "zga" (in any
// case) are the engine's own 32-bit format with alpha; every other file is
// decoded by the picture decoder, whatever its extension. After a load the
// plane's colour key is the colour of its top-left pixel.
//
// The ZGA file: 24 bytes of header (little-endian: tag, width, height,
// packed flag, data length, reserved), then the pixel data, stored as
// width x height pixels 0xAARRGGBB top-down, or LZSS-packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDIBPlaneImpl;

constexpr std::size_t kZgaHeaderSize = 24;

// Loads the named file into the plane, which is released first. The palette
// flag asked the display for the picture's palette and has no effect here.
// ZGA: 1 the file cannot be read, is shorter than its header or its stored
// data; 2 a width or height of 0 or below or above the largest plane side,
// or no memory; 3 packed data that cannot give the data length (0, a stream
// that ends early) or a data length above width x height x 4.
// Other formats, a plane in DIB-section mode: 1 the decoder refuses the
// file; 2 no size; 3 the plane cannot be made at that size; 4 the picture
// cannot be drawn. A plane in plain memory mode: 1 for any of these.
int LoadPlaneFile(CDIBPlaneImpl& plane, const std::string& fileName, bool palette);

// A ZGA file held in memory into the plane, with the codes above; sets the
// key, the loaded flag and the has-alpha flag on success.
int ReadZga(CDIBPlaneImpl& plane, const std::uint8_t* data, std::size_t size);
