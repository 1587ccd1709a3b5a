// A layer's file from hostile bytes: the input up to its first NUL is the
// name, the bytes after it the file of that name in the game folder. The
// type lookup must give a known type or -1, and an image layer file must
// load it (any picture format, any load option) without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/layer_file.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  zvn::SetScreenSize(64, 48);
  const NamedInput in = SplitAtNul(data, size);
  const std::string& name = in.name;
  const int type = GetLayerFileType(name);
  if (type < -1 || type > 10) __builtin_trap();
  // The content goes under the name's last component when it is a plain
  // file name, so the load can find it.
  const std::size_t cut = name.find_last_of("/\\:");
  const std::string base = name.substr(cut == std::string::npos ? 0 : cut + 1);
  std::string native;
  if (in.content && !base.empty() && base != "." && base != ".." && zvn::TryCp932ToUtf8(base, native) &&
      native.find('/') == std::string::npos && native.size() < 200)
    PutFuzzFile(native, in.content, in.contentSize);
  if (type == 0) {
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(type, name);
    if (!file) __builtin_trap();
    ZCellControl cells;
    file->SetCellControl(&cells);
    file->Load(name);
    int w = -1, h = -1;
    file->GetImageSize(&w, &h);
    file->Update();
  }
  if (!native.empty()) std::remove((FuzzFolder() + "/" + native).c_str());
  return 0;
}
