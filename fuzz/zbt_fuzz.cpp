// Any bytes as a button layer file, the last 32 of them (when there are
// more) as 16 frames of pointer and key input: the page is built, its
// input started, and every frame updates the control and asks the page
// whether it still waits. Bad lines must give error lines and nothing worse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/button_frames.h"
#include "fuzz/quiet_logger.h"
#include "layers/files/zbt_file.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static QuietLogger logger;
  SetErrorLogger(&logger);
  zvn::SetFrameTime(20);
  const std::size_t events = size > 64 ? 32 : 0;
  static const std::uint8_t empty = 0;
  const std::string name = RegisterMemoryView(size ? data : &empty, static_cast<std::uint32_t>(size - events));
  {
    ZCellControl cells;
    ZZbtFile file;
    file.SetCellControl(&cells);
    file.Load(name);
    RunButtonFrames(cells, file, data + size - events, events);
    file.SetDrawPattern(static_cast<int>(size % 7) - 1, 3);
    file.SetDrawPatternPos(static_cast<int>(size % 5), 1, 2);
  }
  UnregisterMemoryView(name);
  return 0;
}
