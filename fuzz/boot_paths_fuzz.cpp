// The boot file "GAME.BOT" from hostile bytes, through the resolution of
// the game's paths: it must never crash, the boot definition always lies
// in the game folder (the named one when it exists there, else
// "Game.ZVN"), and the writable files are named after the program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game_paths.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"

namespace {

// Every file is usable; nothing is created.
class AnyProbe : public ZWritabilityProbe {
 public:
  bool IsUsable(const std::string&) override { return true; }
  std::string DataFolder() override { return ""; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  static const bool laidOut = [] {
    const std::uint8_t boot[] = "$GSS = \"main.zsn\"\r\n";
    PutFuzzFile("GAME/Other.ZVN", boot, sizeof boot - 1);
    PutFuzzFile("GAME/Game.ZMN", boot, 0);
    return true;
  }();
  (void)laidOut;
  PutFuzzFile("GAME.BOT", data, size);
  AnyProbe probe;
  ZGamePaths paths;
  paths.ResolvePaths(FuzzFolder() + "/GAME.EXE", probe);
  paths.BuildFileNames();
  if (paths.m_BootFile.rfind("GAME/", 0) != 0) __builtin_trap();
  const std::string prefix = FuzzFolder() + "/GAME.";
  if (paths.m_IniFile != prefix + "INI" || paths.m_SgvFile != prefix + "SGV") __builtin_trap();
  return 0;
}
