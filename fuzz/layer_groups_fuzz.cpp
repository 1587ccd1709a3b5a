// Any bytes as the layer groups of a save: the block is restored into a
// scratch layer manager on a small screen, which then runs frames with the
// restored filters and, after a screen update, the restored pan. Nothing
// may crash or read outside a plane, whatever the counts, orders, kinds,
// options and rectangles say.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/serialize.h"
#include "fuzz/quiet_logger.h"
#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"
#include "platform/file_writer.h"

namespace {

// A game folder holding "p.bmp", the picture the corpus pans over; gone
// when the run ends.
struct GameFolder {
  GameFolder() : dir(std::filesystem::temp_directory_path() / ("zvn_layer_fuzz_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(
        96, 72, [](int x, int y) { return static_cast<std::uint32_t>(x << 16 | y << 8 | (x ^ y)); });
    zvn::WriteFileReplacing((dir / "p.bmp").string(), bmp.data(), bmp.size());
    SetBaseFolder(dir.string() + "/");
  }
  ~GameFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  static const GameFolder folder;
  constexpr int kW = 64, kH = 48;
  zvn::SetScreenSize(kW, kH);
  zvn::SetFrameTime(20);
  ZDirtyRectGrid grid;
  grid.Init(kW, kH);
  CDIBPlane target;
  target.Create(kW, kH);
  zvn::SetDrawTarget(&target);
  zvn::SetDirtyGrid(&grid);
  ZFilterShared::Reset();
  ZSerialize s;
  if (s.Decode(data, size, 0)) {
    ZLayerBase scratch;
    scratch.CreateWorkPlanes();
    scratch.Restore(s);
    for (int frame = 0; frame < 8; ++frame) scratch.Update();
    scratch.StartScreenTrans();
    for (int frame = 0; frame < 8; ++frame) scratch.Update();
  }
  zvn::SetDrawTarget(nullptr);
  zvn::SetDirtyGrid(nullptr);
  SetErrorLogger(nullptr);
  return 0;
}
