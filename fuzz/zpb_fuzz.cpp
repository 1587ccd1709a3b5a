// Any bytes as a progress-bar layer file, then bars shown, hidden and set
// to values from the input.
#include "layer_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return layer_file_fuzz::Run(data, size, 4, "zpb", [](ZLayerFile& file, layer_file_fuzz::Args& args) {
    const int bar = args.Small() % 8;
    switch (args.Byte() % 4) {
      case 0: file.BarShow(bar, args.Int(), args.Int()); break;
      case 1: file.BarHide(bar); break;
      case 2: file.BarSetValueInt(bar, args.Int()); break;
      default: file.BarSetValue(bar, args.Fixed()); break;
    }
    int x = 0, y = 0;
    file.BarGetMarkPos(bar, &x, &y);
  });
}
