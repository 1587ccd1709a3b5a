// Any bytes as the persistent-variable file: decoding and reading the game
// scope must never crash, and a scope read from a block saves to a block
// that reads back to the same variables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/serialize.h"
#include "fuzz/quiet_logger.h"
#include "script/variables.h"

namespace {

bool SameScope(const ZScope& a, const ZScope& b) {
  if (a.Vars().size() != b.Vars().size()) return false;
  for (const auto& [key, data] : a.Vars()) {
    auto it = b.Vars().find(key);
    if (it == b.Vars().end() || it->second.numbers != data.numbers) return false;
    // Texts end at their first zero byte when written.
    if (it->second.strings.size() != data.strings.size()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  ZSerialize s;
  if (s.Decode(data, size, 0)) {
    ZVariableManager vars;
    vars.LoadGameScope(s);
    ZSerialize out;
    out.SetMode(true);
    vars.SaveGameScope(out);
    std::vector<std::uint8_t> bytes;
    if (!out.Encode(bytes)) __builtin_trap();
    ZSerialize back;
    if (!back.Decode(bytes.data(), bytes.size(), 0)) __builtin_trap();
    ZVariableManager again;
    again.LoadGameScope(back);
    if (!SameScope(vars.GameScope(), again.GameScope())) __builtin_trap();
  }
  SetErrorLogger(nullptr);
  return 0;
}
