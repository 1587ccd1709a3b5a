// A graphic-font file from the input over a small generated image, then
// letters and records from the rest of the input measured and drawn with
// the real faces: no crash, no access outside a plane.
//
// Input: the font's definition lines up to the first 0 byte (after a fixed
// first line naming the image), then 8 bytes per record: font, size,
// flags, level, shadow x, shadow y and two bytes of text.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/dib_plane.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "quiet_logger.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("zvn_zft_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    CDIBPlane image;
    image.CreateFilled(32, 16, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) image.Impl().GetRow(y)[x] = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
    image.SaveBitmap((d / "g.bmp").string(), nullptr);
    SetBaseFolder(d.string() + "/");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  const std::filesystem::path& dir = Folder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = std::min(input.find('\0'), input.size());
  std::ofstream(dir / "f.zft", std::ios::binary) << "$CGF=\"g.bmp\"\r\n" << input.substr(0, end);

  std::string textFont = "ＭＳ ゴシック"_sj;
  ZZftFile fonts(textFont);
  fonts.AddLoad("f.zft");
  fonts.AddLoad("f.zft");
  ZTextDraw draw(&fonts);
  for (std::size_t at = end + 1; at + 8 <= size; at += 8) {
    const std::uint8_t* b = data + at;
    ZTextDrawInfo r;
    r.m_Font = b[0] % 6 - 2;
    r.m_Size = b[1] % 70 - 3;
    r.m_Bold = b[2] & 1;
    r.m_Italic = b[2] >> 1 & 1;
    r.m_Underline = b[2] >> 2 & 1;
    r.m_StrikeOut = b[2] >> 3 & 1;
    r.m_Shadow = b[2] >> 4 & 1;
    r.m_Outline = b[2] >> 5 & 1;
    r.m_UseSecondColor = b[2] >> 6 & 1;
    r.m_SecondColor = b[7] * 0x010203;
    r.m_Color = b[6] * 0x030201;
    r.m_Antialias = b[3] % 5 - 1;
    r.m_ShadowX = static_cast<int8_t>(b[4]) % 9;
    r.m_ShadowY = static_cast<int8_t>(b[5]) % 9;
    r.m_Text = std::string(reinterpret_cast<const char*>(b + 6), b[6] < 0x80 ? 1 : 2);
    if (b[2] & 0x80) r.m_Ruby = {r.m_Text, std::string(1, static_cast<char>(b[7]))};
    int w = 0, h = 0;
    draw.Measure(r, &w, &h);
    CDIBPlane plane;
    // Draws clip to the plane, so a small one exercises the edges too.
    plane.CreateFilled(std::clamp(w, 1, 300), std::clamp(h, 1, 300), 0);
    draw.Draw(r, plane);
  }
  SetErrorLogger(nullptr);
  return 0;
}
