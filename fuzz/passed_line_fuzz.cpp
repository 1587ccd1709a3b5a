// Any bytes as the already-read file: loading must never crash; a file it
// accepts saves to a file that loads to the same marks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/passed_line.h"
#include "fuzz/quiet_logger.h"
#include "platform/reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  static const std::string path = "/tmp/zvn_ipl_fuzz_" + std::to_string(::getpid()) + ".IPL";
  static const std::string again = path + ".again";
  SetErrorLogger(&quiet);
  SetReportStderr(false);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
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
  SetErrorLogger(nullptr);
  return 0;
}
