// Bytes as a clickable map: two length bytes, that many bytes of
// definition text, 32 bytes of input (16 frames of pointer and keys), and
// the rest a picture used as both the map and the display. The map is
// built, its input started, and every frame updates the control and asks
// the map whether it still waits. Bad data must give error lines and
// nothing worse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/button_frames.h"
#include "fuzz/quiet_logger.h"
#include "layers/files/zcm_file.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static QuietLogger logger;
  SetErrorLogger(&logger);
  zvn::SetFrameTime(20);
  if (size < 2) return 0;
  const std::size_t textSize = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::size_t eventSize = std::min<std::size_t>(32, size - 2 - textSize);
  const std::uint8_t* text = data + 2;
  const std::uint8_t* events = text + textSize;
  const std::uint8_t* picture = events + eventSize;
  const std::size_t pictureSize = size - 2 - textSize - eventSize;
  static const std::uint8_t empty = 0;
  const std::string pictureName =
      RegisterMemoryView(pictureSize ? picture : &empty, static_cast<std::uint32_t>(pictureSize));
  const std::string lines = "$CMG=\"" + pictureName + "\",\"" + pictureName + "\"\r\n" +
                            std::string(reinterpret_cast<const char*>(text), textSize);
  const std::string name = RegisterMemoryView(lines.data(), static_cast<std::uint32_t>(lines.size()));
  {
    ZCellControl cells;
    ZZcmFile file;
    file.SetCellControl(&cells);
    file.Load(name);
    RunButtonFrames(cells, file, events, eventSize);
  }
  UnregisterMemoryView(name);
  UnregisterMemoryView(pictureName);
  return 0;
}
