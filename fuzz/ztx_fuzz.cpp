// Any bytes as a text window and a text line for it (see text_frames.h):
// the window is loaded, given the text and its input started, and run
// frame by frame. Bad lines and markup must give error lines and nothing
// worse, and the window must not wait for ever on its own.
#include <cstddef>
#include <cstdint>

#include "fuzz/text_frames.h"
#include "text/windows/ztx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TextFuzzInput in = SplitTextFuzzInput(data, size);
  TextFuzzRig rig;
  // The cells outlive the file, as a layer's do.
  ZCellControl cells;
  {
    ZZtxFile file;
    rig.Load(cells, file, in);
    file.PutText(in.text.c_str(), static_cast<int>(size & 1));
    file.StartInput();
    rig.Run(cells, file, in, [&file] {
      if (!file.IsWaiting()) file.LabelDrawAll();
    });
  }
  return 0;
}
