// Any bytes as an animation layer file: the cell lines build the cells of
// a fresh control, then a few handles run the file's animations for 50
// frames, with requests queued while they run. Bad lines must give error
// or warning lines and nothing worse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "layers/draw_context.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"
#include "script/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  SetReportShowWarning(true);
  zvn::SetFrameTime(20);
  static const std::uint8_t empty = 0;
  const std::string name = RegisterMemoryView(size ? data : &empty, static_cast<std::uint32_t>(size));
  {
    ZScriptFile file;
    file.Load(name, -1);
    ZCellControl cells;
    cells.SetDefinitionFile(&file);
    LoadCellDefinitions(file, cells, 1);
    constexpr int kHandles = 4;
    for (int h = 0; h < kHandles; ++h) cells.AnimRequest(h, static_cast<int>((size + static_cast<std::size_t>(h) * 3) % 10));
    for (int step = 0; step < 50; ++step) {
      cells.Update();
      if (step % 10 == 9) {
        for (int h = 0; h < kHandles; ++h) {
          cells.AnimRequest(h, (step + h) % 10);
          cells.AnimSetPos(h, step, -step);
        }
      }
    }
  }
  UnregisterMemoryView(name);
  return 0;
}
