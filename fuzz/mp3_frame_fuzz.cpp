// MP3 files: the ID3 and frame-header parse over the bytes, then libmpg123
// over the data through the ACM reader, straight and looping.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/quiet_logger.h"
#include "sound/acm_to_pcm.h"
#include "sound/mp3_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  static std::vector<std::uint8_t> pcm(1 << 20);
  SetErrorLogger(&quiet);
  auto* source = new vxMp3File;
  if (!source->OpenImage(data, static_cast<std::uint32_t>(size))) {
    delete source;
    SetErrorLogger(nullptr);
    return 0;
  }
  // The data lie inside the file, behind the first header.
  if (source->GetSize() + 4 > size || source->GetDecoderPrefix().size() != 4) __builtin_trap();
  vxACMtoPCM reader;
  if (reader.OpenSource(source)) {
    reader.SetLoopMode(false);
    const std::uint32_t want = std::min<std::uint32_t>(reader.GetPCMLength(), 1 << 20);
    if (reader.Read(pcm.data(), want) != want) __builtin_trap();
    reader.SetLoopMode(true);
    reader.SetCurrentPos(size > 0 ? data[size - 1] * 1000u : 0);
    reader.Read(pcm.data(), 1 << 18);
    reader.GetLength();
    reader.GetCurrentPos();
    reader.BytesToMs(1000);
  }
  SetErrorLogger(nullptr);
  return 0;
}
