// zvn_script_dump FILE [BASE]: prints a script or definition file as the
// engine stores it (lines, codes, postfix arguments, definition lines,
// labels) with the error lines that loading raised. FILE is a game-data
// name resolved against BASE (default: the current folder); names that
// begin with ':' are the built-in files.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "script/script_dump.h"
#include "script/script_file.h"

namespace {

class CollectingSink : public ZReportSink {
 public:
  bool Exists() const override { return true; }
  void Open() override {}
  void Out(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zvn_script_dump FILE [BASE]\n");
    return 2;
  }
  if (argc == 3)
    SetBaseFolder(argv[2]);
  else
    InitBaseFolder();
  CollectingSink sink;
  SetReportSink(&sink);
  SetReportStderr(false);
  ZScriptFile file;
  // File names on the command line are UTF-8; the engine's are CP932.
  std::string name = zvn::Utf8ToCp932(argv[1]);
  bool loaded = file.Load(name, -1);
  SetReportSink(nullptr);
  if (!loaded) {
    std::fprintf(stderr, "zvn_script_dump: cannot read %s\n", argv[1]);
    return 1;
  }
  std::fputs(zvn::Cp932ToUtf8(DumpScriptFile(file, sink.lines)).c_str(), stdout);
  return 0;
}
