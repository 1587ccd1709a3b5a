// WAVE files as a memory name through the RIFF walk and the raw and ACM
// readers: up to 1 MiB of PCM read straight and with loops.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/quiet_logger.h"
#include "platform/memory_file.h"
#include "sound/acm_to_pcm.h"
#include "sound/raw_wave.h"

namespace {

// Loop points and a start position come from the input's last bytes.
void ReadAll(CPCMReaderBase& r, bool loop, const std::string& bytes) {
  static std::vector<std::uint8_t> pcm(1 << 20);
  r.SetLoopMode(loop);
  if (loop && bytes.size() >= 8) {
    r.SetLoopPos(static_cast<std::uint8_t>(bytes[bytes.size() - 1]) * 7u, static_cast<std::uint8_t>(bytes[bytes.size() - 2]) * 13u);
    r.SetCurrentPos(static_cast<std::uint8_t>(bytes[bytes.size() - 3]) * 5u);
  }
  const std::uint32_t want = loop ? static_cast<std::uint32_t>(pcm.size()) : std::min<std::uint32_t>(r.GetPCMLength(), 1 << 20);
  if (r.Read(pcm.data(), want) > want) __builtin_trap();
  r.GetLength();
  r.GetCurrentPos();
  r.MsToBytes(1999);
  r.BytesToMs(1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = RegisterMemoryView(bytes.data(), static_cast<std::uint32_t>(size));
  for (bool loop : {false, true}) {
    CvxRawWave raw;
    if (raw.Open(name)) {
      // The data are cut to what the file holds.
      if (raw.GetPCMLength() > size) __builtin_trap();
      ReadAll(raw, loop, bytes);
    }
    vxACMtoPCM acm;
    if (acm.Open(name)) ReadAll(acm, loop, bytes);
  }
  UnregisterMemoryView(name);
  SetErrorLogger(nullptr);
  return 0;
}
