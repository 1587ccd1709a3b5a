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
#include "fuzz/small_wave.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/reporter.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/sound.h"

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
  std::ofstream(folder / "m.wav", std::ios::binary) << SmallWave(frames);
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
