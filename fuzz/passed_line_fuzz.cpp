// Any bytes as the already-read file: loading must never crash; a file it
// accepts saves to a file that loads to the same marks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/passed_line.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  static const std::string again = FuzzFolder() + "/AGAIN.IPL";
  const std::string path = PutFuzzFile("GAME.IPL", data, size);
  ZPassedLine marks;
  marks.Load(ZPath::Absolute(path));
  if (!marks.Files().empty()) {
    marks.Save(ZPath::Absolute(again));
    ZPassedLine back;
    back.Load(ZPath::Absolute(again));
    if (back.Files() != marks.Files()) __builtin_trap();
    for (std::size_t i = 0; i < marks.Marks().size(); ++i)
      if (back.Marks()[i].GetBitCount() != marks.Marks()[i].GetBitCount() ||
          back.Marks()[i].GetWords() != marks.Marks()[i].GetWords())
        __builtin_trap();
  }
  return 0;
}
