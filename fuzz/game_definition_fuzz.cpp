// The boot definition from hostile bytes: the input is "GAME/Game.ZVN".
// Reading the definition and the declaration pass of the persistent
// variables must never crash; the screen size stays in its bounds and
// every transition rule read is complete.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game_config.h"
#include "engine/game_paths.h"
#include "engine/system_file.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"
#include "script/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  PutFuzzFile("GAME/Game.ZVN", data, size);
  ZGameConfig config;
  ZGamePaths paths;
  paths.m_BootFile = "GAME/Game.ZVN";
  // A variable file that does not exist: the pass declares, reads nothing.
  paths.m_SgvFile = FuzzFolder() + "/NONE.SGV";
  std::string cursor, caption;
  int width = 640, height = 480;
  ReadGameDefinition(config, paths, cursor, caption, width, height);
  if (width < 1 || width > 8192 || height < 1 || height > 8192) __builtin_trap();
  if (config.m_TransMethods.size() != config.m_TransRuleFiles.size() ||
      config.m_TransMethods.size() != config.m_TransVagues.size())
    __builtin_trap();
  for (int method : config.m_TransMethods)
    if (method < 200 || method > 299) __builtin_trap();
  ZVariableManager vars;
  LoadSystemFile(paths, vars, false);
  return 0;
}
