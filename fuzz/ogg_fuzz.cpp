// Ogg Vorbis files as a memory name through the Ogg reader: a straight read,
// then loop points and seeks taken from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/quiet_logger.h"
#include "platform/memory_file.h"
#include "sound/ogg_pcm_reader.h"

// Registers the input under a memory name, opens it with the reader, and traps if the format or
// the length of the straight read breaks a rule. Input that does not open goes directly to the
// clean-up. The looping pass checks no results, so it can only expose crashes or hangs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  static std::vector<std::uint8_t> pcm(1 << 20);
  SetErrorLogger(&quiet);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = RegisterMemoryView(bytes.data(), static_cast<std::uint32_t>(size));
  COggPCMReader reader;
  if (reader.Open(name)) {
    const WAVEFORMATEX* f = reader.GetFormat();
    if (f->nChannels == 0 || f->nSamplesPerSec == 0 || f->nBlockAlign != f->nChannels * 2) __builtin_trap();
    reader.SetLoopMode(false);
    // Capped at the size of pcm, 1048576 bytes, so a huge claimed length cannot overrun the
    // buffer.
    const std::uint32_t want = std::min<std::uint32_t>(reader.GetPCMLength(), 1 << 20);
    if (reader.Read(pcm.data(), want) > want) __builtin_trap();
    // Counts back from the end: at(1) is the last byte, and an input too short for the position
    // gives 0.
    const auto at = [&](std::size_t back) { return size >= back ? static_cast<std::uint32_t>(data[size - back]) : 0u; };
    reader.SetLoopMode(true);
    // The two values are independent and may come out in either order: a last byte of 10 after a 2
    // gives 310 and 194.
    reader.SetLoopPos(at(1) * 31, at(2) * 97);
    reader.SetCurrentPos(at(3) * 400);
    reader.Read(pcm.data(), 1 << 18);
    reader.GetLength();
    reader.GetCurrentPos();
  }
  UnregisterMemoryView(name);
  SetErrorLogger(nullptr);
  return 0;
}
