// Any bytes as a save/load screen definition (see text_frames.h for the
// split into definition and frame input): the screen is opened in a mode
// the text's first byte chooses and runs frame by frame with the input,
// with no slot files and no archive behind it.
#include <cstddef>
#include <cstdint>

#include "fuzz/text_frames.h"
#include "text/windows/zsv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TextFuzzInput in = SplitTextFuzzInput(data, size);
  TextFuzzRig rig;
  FuzzScreen screen;
  {
    ZCellControl cells;
    ZZsvFile file;
    rig.Load(cells, file, in);
    const int choice = in.text.empty() ? 0 : static_cast<unsigned char>(in.text[0]);
    file.SetMode(choice % 6 - 1);
    file.StartInput();
    rig.Run(cells, file, in, [&] { screen.Draw(cells); });
    // The internal steps with arguments from the text.
    for (std::size_t i = 1; i + 1 < in.text.size() && i < 16; i += 2) {
      const int a = static_cast<signed char>(in.text[i]), b = static_cast<signed char>(in.text[i + 1]);
      file.LoadPage(a);
      file.ShowConfirm(a, b);
      file.MoveCursorTo(b * 3, a);
      file.SetNavigation(b);
    }
    file.ClearPage();
    file.RestoreButtons();
    file.FindLatestSlot();
  }
  return 0;
}
