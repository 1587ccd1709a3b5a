// Any bytes as a trail layer file, then trails made, rebuilt and driven by
// every command kind, with arguments from the input.
#include "layer_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return layer_file_fuzz::Run(data, size, 9, "zmb", [](ZLayerFile& file, layer_file_fuzz::Args& args) {
    const int trail = args.Small() % 16;
    switch (args.Byte() % 11) {
      case 0: file.DrawReserve(args.Small() % 16); break;
      case 1: file.TrailSet(trail, args.Small(), args.Int(), args.Small(), args.Byte() & 1); break;
      case 2: file.AnimSet(trail, args.Small()); break;
      case 3: file.AnimRequest(trail, args.Small()); break;
      case 4: file.AnimPlay(trail, args.Small()); break;
      case 5: file.AnimSetPos(trail, args.Int(), args.Int()); break;
      case 6: file.DrawSetSize(trail, args.Small(), args.Small()); break;
      case 7: file.DrawResetSize(trail); break;
      case 8: file.AnimStart(trail); break;
      case 9: file.AnimStop(trail); break;
      default: file.AnimSuspend(trail); break;
    }
    file.AnimIsPlaying(trail);
  });
}
