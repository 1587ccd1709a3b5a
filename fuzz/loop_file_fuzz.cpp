// Any bytes as a loop file for a sound whose length comes from the first
// two bytes: the BGM channel loads it, loops it and steps frames; keys
// that do not fit must loop the whole sound, never read past it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/quiet_logger.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/reporter.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/sound.h"

namespace {

std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  return s;
}

std::string Wave(std::uint32_t frames) {
  const std::string fmt = Le(1, 2) + Le(1, 2) + Le(44100, 4) + Le(88200, 4) + Le(2, 2) + Le(16, 2);
  std::string data(frames * 2, '\x10');
  return "RIFF" + Le(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4) + "WAVE" + "fmt " +
         Le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt + "data" + Le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  SetReportStderr(false);
  static ZVirtualClock clock;
  SetClock(&clock);
  static ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("zvn_loop_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    SetBaseFolder(f.string() + "/");
    return f;
  }();
  const std::uint32_t frames = size >= 2 ? (data[0] | data[1] << 8) % 5000 : 0;
  std::ofstream(folder / "m.wav", std::ios::binary) << Wave(frames);
  std::ofstream(folder / "m.wav.sli", std::ios::binary)
      .write(reinterpret_cast<const char*>(data) + (size >= 2 ? 2 : 0), static_cast<std::streamsize>(size >= 2 ? size - 2 : 0));
  {
    ZBgmChannel bgm;
    bgm.Load("m.wav.sli");
    bgm.Play(true);
    for (int f = 0; f < 8; ++f) {
      clock.Advance(20);
      RunIdleTasks();
      backend.Pull(882);
      bgm.Update();
    }
    bgm.Load("m.wav.sli");
    bgm.Play(false);
    clock.Advance(20);
    backend.Pull(882);
  }
  return 0;
}
