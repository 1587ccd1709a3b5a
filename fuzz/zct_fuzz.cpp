// Any bytes as a counter layer file, then counters set, shown, moved and
// hidden, numbers and animations shown once, with arguments from the input.
#include "layer_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return layer_file_fuzz::Run(data, size, 7, "zct", [](ZLayerFile& file, layer_file_fuzz::Args& args) {
    const int counter = args.Small();
    switch (args.Byte() % 8) {
      case 0: file.CounterSetFormat(counter, args.Small()); break;
      case 1: file.CounterSetValue(counter, args.Fixed()); break;
      case 2: file.CounterShow(counter); break;
      case 3: file.CounterHide(counter); break;
      case 4: file.CounterSetPos(counter, args.Int(), args.Int()); break;
      case 5: file.OneShotNumber(args.Small(), args.Small(), args.Small(), args.Fixed()); break;
      case 6: file.OneShotAnime(args.Small(), args.Small(), args.Small()); break;
      default:
        file.StaticCounterSetValueInt(counter, args.Int());
        file.StaticCounterShow(args.Small());
        if (args.Byte() % 4 == 0) file.OneShotClear();
        break;
    }
    file.CounterSetValueInt(counter, args.Int());
  });
}
