// The shared driver of the layer-file fuzz targets: the first kOpBytes
// bytes of the input choose the operations' arguments, the rest is the
// definition text, loaded into a file of the given type over a fresh cell
// control; then a few frames of operations run, each frame ending with the
// file's and the control's updates and a draw. Bad lines and arguments
// must give error lines and nothing worse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"

namespace layer_file_fuzz {

constexpr std::size_t kOpBytes = 32;
constexpr int kFrames = 12;

// The argument bytes, read in a cycle.
class Args {
 public:
  Args(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
  // -128 to 127: numbers of handles, counters, bars and formats, near the
  // ones a file defines and past them on both sides.
  int Small() { return static_cast<std::int8_t>(Byte()); }
  int Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return static_cast<std::int32_t>(v);
  }
  std::int64_t Fixed() { return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Int())) << 32 | static_cast<std::uint32_t>(Int())); }
  std::uint8_t Byte() { return m_Size == 0 ? 0 : m_Data[m_Next++ % m_Size]; }

 private:
  const std::uint8_t* m_Data;
  std::size_t m_Size;
  std::size_t m_Next = 0;
};

template <typename Operations>
int Run(const std::uint8_t* data, std::size_t size, int type, const char* extension, Operations operations) {
  SetReportStderr(false);
  zvn::SetFrameTime(20);
  const std::size_t split = size < kOpBytes ? size : kOpBytes;
  Args args(data, split);
  static const std::uint8_t empty = 0;
  const std::string view =
      RegisterMemoryView(size > split ? data + split : &empty, static_cast<std::uint32_t>(size - split));
  {
    CDIBPlane target;
    target.CreateFilled(160, 120, 0);
    ZDirtyRectGrid grid;
    grid.Init(160, 120);
    zvn::SetDrawTarget(&target);
    zvn::SetDirtyGrid(&grid);
    ZCellControl cells;
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(type, std::string("fuzz.") + extension);
    file->SetCellControl(&cells);
    file->Load(view);
    for (int frame = 0; frame < kFrames; ++frame) {
      operations(*file, args);
      file->Update();
      cells.Update();
      grid.SetAllDirty();
      cells.Draw();
    }
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
  }
  UnregisterMemoryView(view);
  return 0;
}

}  // namespace layer_file_fuzz
