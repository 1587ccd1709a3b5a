// Any bytes as a sound-effect definition file beside two small sounds,
// then plays, looped plays, fades, stops and frames of every channel
// number on an offline device: nothing may crash, leak a player or read
// out of bounds.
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
#include "sound/se_manager.h"
#include "sound/sound.h"

namespace {

// The static's initializer runs on the first call only, so the folder, both sounds and the base
// folder are set up once per process. The process id in the name keeps fuzzers running side by
// side apart.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("zvn_zse_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    std::ofstream(f / "a.wav", std::ios::binary) << SmallWave(900);
    std::ofstream(f / "b.wav", std::ios::binary) << SmallWave(3000);
    SetBaseFolder(f.string() + "/");
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietLogger quiet;
  SetErrorLogger(&quiet);
  SetReportStderr(false);
  // Static, as are the logger and the backend, because their pointers stay installed after the run
  // returns.
  static ZVirtualClock clock;
  SetClock(&clock);
  static ZOfflineAudioBackend backend;
  CDirectSound::SetBackend(&backend);
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // SetFile opens it.
  std::ofstream(Folder() / "set.zse", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    ZSeManager se;
    se.SetFile("set.zse");
    const int count = se.GetChannelCount();
    for (int round = 0; round < 3; ++round) {
      // Starts one below zero and ends at the count itself, to try numbers just outside the range
      // too.
      for (int n = -1; n <= count; ++n) {
        // The round shifts the action: number 0 gets Play, PlayLoop, then FadeOut. For n = -1 in
        // round 0 the remainder is -1, which lands in default.
        switch ((n + round) % 4) {
          case 0: se.Play(n); break;
          case 1: se.PlayLoop(n); break;
          case 2: se.FadeOut(n, round * 30 - 1); break;
          default: se.Play(n); se.Play(n); break;
        }
      }
      for (int f = 0; f < 4; ++f) {
        clock.Advance(20);
        RunIdleTasks();
        backend.Pull(882);
        se.Update();
      }
      if (round == 1) se.Stop(count / 2);
    }
    se.StopAll();
  }
  // The manager is already destroyed here, so a task that survives this last pass counts as a
  // leaked player.
  RunIdleTasks();
  if (GetIdleTaskCount() != 0) __builtin_trap();
  return 0;
}
