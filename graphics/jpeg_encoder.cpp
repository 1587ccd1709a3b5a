#include "graphics/jpeg_encoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zvn {
namespace {

// libjpeg's own handler ends the process; ours returns to the encode call.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

void OnOutput(j_common_ptr) {}

// Only trivially destructible locals live here: OnError jumps back into it.
// The library's memory destination grows its buffer with malloc; the caller
// frees it in every case.
bool Run(jpeg_compress_struct* cinfo, ErrorManager* err, const std::uint32_t* pixels, int width, int height,
         int pitch, int quality, unsigned char** buffer, unsigned long* size) {
  if (setjmp(err->jump)) {
    jpeg_destroy_compress(cinfo);
    return false;
  }
  jpeg_create_compress(cinfo);
  jpeg_mem_dest(cinfo, buffer, size);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 4;
  // 0x00RRGGBB words are B, G, R, X bytes in memory.
  cinfo->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const auto* base = reinterpret_cast<const unsigned char*>(pixels);
  while (cinfo->next_scanline < cinfo->image_height) {
    // The library only reads the rows it is given.
    JSAMPROW row = const_cast<JSAMPROW>(base + static_cast<std::ptrdiff_t>(cinfo->next_scanline) * pitch);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  return true;
}

}  // namespace

bool EncodeJpeg(const std::uint32_t* pixels, int width, int height, int pitch, int quality,
                std::vector<std::uint8_t>* out) {
  out->clear();
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) return false;
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnOutput;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
  const bool ok = Run(&cinfo, &err, pixels, width, height, pitch, q, &buffer, &size);
  if (ok && buffer) out->assign(buffer, buffer + size);
  std::free(buffer);
  return ok && !out->empty();
}

}  // namespace zvn
