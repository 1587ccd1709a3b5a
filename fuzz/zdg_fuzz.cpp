// Any bytes as a dialog and its question (see text_frames.h): the dialog
// is loaded, given the text, and its buttons run frame by frame until it
// has an answer.
#include <cstddef>
#include <cstdint>

#include "fuzz/text_frames.h"
#include "text/windows/zdg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TextFuzzInput in = SplitTextFuzzInput(data, size);
  TextFuzzRig rig;
  const std::string name = RegisterMemoryView(in.definition.data(), static_cast<std::uint32_t>(in.definition.size()));
  {
    ZCellControl cells;
    ZZdgFile file;
    file.SetCellControl(&cells);
    file.Load(name);
    file.PutText(in.text.c_str(), 0);
    file.StartInput();
    rig.Run(cells, file, in, [] {});
  }
  UnregisterMemoryView(name);
  return 0;
}
