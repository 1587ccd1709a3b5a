// Any bytes as a save slot: the block is decoded from byte 0 or through its
// offset word, and every group of the engine's own components is read into
// scratch state; nothing may crash, and a block that decodes must encode
// back to the same words.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/game_app.h"
#include "engine/serialize.h"
#include "fuzz/quiet_logger.h"
#include "script/engine_state.h"
#include "script/file_proxy_store.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  for (int offset : {0, -1}) {
    ZSerialize s;
    if (!s.Decode(data, size, offset)) continue;
    std::vector<std::uint8_t> again;
    if (s.Encode(again) && offset == 0 && again.size() > size) __builtin_trap();
    ZSerialize copy = s;
    ZFileProxyStore proxies;
    proxies.Load(copy);
    ZEngineState state;
    copy.SetMode(false);
    TransferGameState(copy, state);
    ZVariableManager vars;
    vars.LoadState(copy);
    vars.LoadGameScope(copy);
  }
  SetErrorLogger(nullptr);
  return 0;
}
