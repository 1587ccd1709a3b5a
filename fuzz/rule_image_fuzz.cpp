// Any bytes as the rule image of a rule-image transition. The first four
// bytes give the screen's width and height (1 to 256 each), the vague value,
// and the step with, in its low bit, the file's type (ZGA or another
// picture format, which the loader tells by its extension); the rest is the
// rule file. The rule
// is prepared and the transition runs a few frames: nothing may crash, a
// loaded rule has the screen's size and grey values only, and a rule that
// does not load shows the change at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/picture_decoder.h"
#include "graphics/zga.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"

namespace {

// Pictures above this many pixels are valid but only slow the search down.
constexpr long long kMostPixels = 1 << 20;

long long S32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = data[0] + 1, height = data[1] + 1, vague = data[2], step = (data[3] >> 1) + 1;
  const bool zga = (data[3] & 1) != 0;
  const std::uint8_t* file = data + 4;
  const std::size_t fileSize = size - 4;
  std::unique_ptr<CPictureDecoder> decoder(PictureDecoderFactory().CreateDecoder());
  int pw = 0, ph = 0;
  if (decoder->Load(file, fileSize) == 0 && decoder->GetSize(&pw, &ph) == 0 &&
      static_cast<long long>(pw) * ph > kMostPixels)
    return 0;
  if (fileSize >= kZgaHeaderSize && S32(file + 4) * S32(file + 8) > kMostPixels) return 0;

  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("zvn_rule_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  const std::string name = zga ? "rule.zga" : "rule.bmp";
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(fileSize));
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(folder.string() + "/");
  zvn::SetScreenSize(width, height);
  CDIBPlane target;
  target.Create(width, height);
  zvn::SetDrawTarget(&target);
  {
    ZLayerBase layers;
    layers.CreateWorkPlanes();
    layers.SetUnivTransRule(200, name, vague);
    layers.SetScreenTrans(200, step);
    layers.StartScreenTrans();
    const ZTransRules& rules = layers.GetTransRules();
    if (rules.loaded == 0) {
      const CDIBPlane& image = *rules.images[0];
      int w = 0, h = 0;
      image.GetSize(&w, &h);
      if (w != width || h != height) __builtin_trap();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (image.GetPixel(x, y) > 255) __builtin_trap();
        }
      }
      if (layers.GetCurrentMode() != 200 || layers.GetProgress() != -vague) __builtin_trap();
    } else if (rules.loaded != -1 || layers.GetCurrentMode() != 0) {
      __builtin_trap();
    }
    for (int frame = 0; frame < 4; ++frame) layers.Update();
  }
  zvn::SetDrawTarget(nullptr);
  zvn::SetScreenSize(640, 480);
  SetBaseFolder(oldBase);
  SetErrorLogger(nullptr);
  return 0;
}
