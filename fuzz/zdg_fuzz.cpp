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
  // The cells outlive the file, as a layer's do.
  ZCellControl cells;
  {
    ZZdgFile file;
    rig.Load(cells, file, in);
    file.PutText(in.text.c_str(), 0);
    file.StartInput();
    rig.Run(cells, file, in, [] {});
  }
  return 0;
}
