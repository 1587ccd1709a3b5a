// Any bytes as a string layer file and a label text (see text_frames.h):
// the labels are loaded, then every frame one of them gets the text or a
// new place or is hidden, and all are drawn again.
#include <cstddef>
#include <cstdint>

#include "fuzz/text_frames.h"
#include "text/zst_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TextFuzzInput in = SplitTextFuzzInput(data, size);
  TextFuzzRig rig;
  // The cells outlive the file, as a layer's do.
  ZCellControl cells;
  {
    ZZstFile file;
    rig.Load(cells, file, in);
    int frame = 0;
    rig.Run(cells, file, in, [&] {
      const int label = frame % 4 - 1;
      switch (frame++ % 3) {
        case 0: file.LabelSetText(label, in.text.c_str()); break;
        case 1: file.LabelSetPos(label, frame * 7 - 40, frame * 3); break;
        default: file.LabelSetVisible(label, frame % 2 == 0); break;
      }
      file.LabelDrawAll();
      int w = 0, h = 0;
      file.LabelGetSize(label, &w, &h);
    });
  }
  return 0;
}
