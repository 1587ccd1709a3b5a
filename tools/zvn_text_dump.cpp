// zvn_text_dump [--width N] FILE [BASE]: lays out every text line of a
// scenario (or definition) file with its $TKY keywords, $TMC markup
// characters and $TDF default format in an area N pixels wide (default
// 640), letters measured fixed-width (the size for a double-byte letter,
// half of it for a single-byte one), and prints each page's items: kind,
// x, y, width, height, line height, gap and the letter or tag. FILE is a
// game-data name resolved against BASE (default: the current folder).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "script/script_file.h"
#include "text/text_dump.h"
#include "text/text_services.h"

int main(int argc, char** argv) {
  int width = 640;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "--width") == 0) {
    width = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (argc - arg < 1 || argc - arg > 2 || width <= 0) {
    std::fprintf(stderr, "usage: zvn_text_dump [--width N] FILE [BASE]\n");
    return 2;
  }
  if (argc - arg == 2)
    SetBaseFolder(argv[arg + 1]);
  else
    InitBaseFolder();
  ZScriptFile file;
  // File names on the command line are UTF-8; the engine's are CP932.
  if (!file.Load(zvn::Utf8ToCp932(argv[arg]), -1)) {
    std::fprintf(stderr, "zvn_text_dump: cannot read %s\n", argv[arg]);
    return 1;
  }
  zvn::ZFixedWidthMeasurer measurer;
  zvn::SetTextMeasurer(&measurer);
  std::fputs(zvn::Cp932ToUtf8(DumpTextScenario(file, width)).c_str(), stdout);
  zvn::SetTextMeasurer(nullptr);
  return 0;
}
