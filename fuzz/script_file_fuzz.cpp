// Any bytes as a script file: the reader, the line parser with its command
// table and constant folding, the fetch loop and run-time argument
// evaluation must neither crash nor read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/memory_file.h"
#include "platform/reporter.h"
#include "script/script_file.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static const std::uint8_t empty = 0;
  std::string name = RegisterMemoryView(size ? data : &empty, static_cast<std::uint32_t>(size));
  ZScriptFile file;
  if (file.Load(name, -1)) {
    ZVariableManager vars;
    vars.DefineWork("#a", 4);
    vars.DefineWork("$a", 4);
    int code;
    unsigned index;
    for (int guard = 0; guard < 4 && !file.IsEnded(); ++guard)
      while (file.FetchNextLine(code, index)) file.EvaluateArguments(static_cast<int>(index), vars);
    for (const auto& [key, entry] : file.Definitions()) {
      file.SelectDefinition(NameKeyToText(key));
      ZFixed values[3];
      std::string texts[3];
      file.NextNumbers(values, 3);
      file.NextStrings(texts, 3);
    }
    for (int n = 0; n < 3600; n += 97) file.FindNumberedLabel(n);
  }
  UnregisterMemoryView(name);
  return 0;
}
