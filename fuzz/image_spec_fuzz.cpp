// Image names with load options from hostile bytes: the input up to its
// first NUL is the name ("[:opt:]file" or "<w*h:RRGGBB:alpha>"), the bytes
// after it the file "img" in the game folder that the name may point at.
// Parsing and loading into a run of cells must never crash; a filled image
// that parses loads at the size it parsed to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/image_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  // A small screen keeps the filled images that default to its size small.
  zvn::SetScreenSize(64, 48);
  const NamedInput in = SplitAtNul(data, size);
  const std::string& name = in.name;
  PutFuzzFile("img", in.content, in.contentSize);

  ZImageSpec spec;
  const bool parsed = ParseImageSpec(name, &spec);
  // A fill may be as large as a plane; those above 4 megapixels are not
  // drawn here, so that runs stay fast.
  if (parsed && spec.m_FileName.empty() &&
      static_cast<std::uint64_t>(spec.m_Width) * static_cast<std::uint64_t>(spec.m_Height) > (1u << 22)) {
    return 0;
  }
  ZCellControl cells;
  cells.CellAdd(3, 0);
  const SIZE loaded = LoadImageSpec(0, 3, name, cells);
  if (!parsed && (loaded.cx != 0 || loaded.cy != 0)) __builtin_trap();
  if (parsed && spec.m_FileName.empty() && (loaded.cx != spec.m_Width || loaded.cy != spec.m_Height))
    __builtin_trap();
  return 0;
}
