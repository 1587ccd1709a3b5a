/*
 * Decodes a whole JPEG held in memory through libjpeg-turbo. DecodeJpeg installs the error
 * callbacks and hands over to Run, which reads the header, checks the size, picks an output format
 * and converts row by row. A library error jumps back to the setjmp in Run, which destroys the
 * decoder and reports false. Pixels collect in a local of DecodeJpeg, so the caller's picture
 * changes only on success.
 */
#include "graphics/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace zvn {
namespace {

// Limits for hostile data: progressive pictures with thousands of scans
// take minutes, and their coefficient buffers may be large.
constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 512L << 20;

// libjpeg's own handler ends the process; ours returns to the decode call.
// A cut-off stream counts as an error too, so that a short file is refused
// rather than padded with grey.
struct ErrorManager {
  // Must stay the first member: the library holds a pointer to it, which OnError casts back to the
  // whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Negative levels are warnings; those other than the early end of data are ignored and decoding
// goes on.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

// Replaces the default output, which writes messages to stderr.
void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  // Scan 501 is the first to stop the decoding.
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) OnError(cinfo);
}

// Adobe writes CMYK inverted; everyone else plain.
void CmykRowToRgb(const JSAMPLE* src, std::uint32_t* dst, int width, bool inverted) {
  for (int x = 0; x < width; ++x, src += 4) {
    unsigned c = src[0], m = src[1], y = src[2], k = src[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Here 255 means no ink, so colour times black gives the light left: plain c 0 and k 55 become
    // 255 and 200, and red is 200.
    const unsigned r = c * k / 255, g = m * k / 255, b = y * k / 255;
    dst[x] = (r << 16) | (g << 8) | b;
  }
}

// Only trivially destructible locals live here: OnError jumps back into it.
bool Run(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_progress_mgr* progress,
         const std::uint8_t* data, std::size_t size, PixelImage* image) {
  // Must be set before the first library call that can fail, since OnError needs a valid place to
  // return to.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  // The memory manager exists only after the create call, which also clears the struct apart from
  // the error handler, so these settings must follow it.
  cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
  progress->progress_monitor = OnProgress;
  cinfo->progress = progress;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > kMaxPictureSide ||
      cinfo->image_height > kMaxPictureSide) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // The library turns YCCK into CMYK but neither into RGB, so CmykRowToRgb does the last step.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(cinfo);
  const int width = static_cast<int>(cinfo->output_width);
  const int height = static_cast<int>(cinfo->output_height);
  image->width = width;
  image->height = height;
  image->pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height]);
  if (image->pixels == nullptr) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // This row belongs to the decoder's image pool and goes with jpeg_destroy_decompress, also after
  // an error jump.
  JSAMPARRAY cmykRow =
      cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * 4, 1)
           : nullptr;
  while (cinfo->output_scanline < cinfo->output_height) {
    std::uint32_t* dst = image->pixels.get() + static_cast<std::size_t>(cinfo->output_scanline) * width;
    if (cmyk) {
      jpeg_read_scanlines(cinfo, cmykRow, 1);
      CmykRowToRgb(cmykRow[0], dst, width, cinfo->saw_Adobe_marker);
    } else {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(dst);
      jpeg_read_scanlines(cinfo, &row, 1);
      // The fourth byte of each pixel is filler, cleared here to give 0x00RRGGBB.
      for (int x = 0; x < width; ++x) dst[x] &= 0xFFFFFF;
    }
  }
  jpeg_finish_decompress(cinfo);
  jpeg_destroy_decompress(cinfo);
  return true;
}

}  // namespace

bool IsJpeg(const std::uint8_t* data, std::size_t size) {
  return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelImage* image) {
  if (!IsJpeg(data, size)) return false;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = OnOutput;
  PixelImage out;
  if (!Run(&cinfo, &err, &progress, data, size, &out)) return false;
  *image = std::move(out);
  return true;
}

}  // namespace zvn
