// zvn_play [--headless] GAME EVENT...: plays game-data sound files of the
// game folder GAME on the sound device. Each EVENT is MS:VOLUME:HZ:NAME: at
// MS milliseconds the file NAME (loose or in a folder archive) starts at
// VOLUME (hundredths of a decibel, 0 full) and HZ (0: its own rate). The
// run ends once every sound has played out. --headless runs on the virtual
// clock, so with SDL_AUDIODRIVER=disk and SDL_DISKAUDIODELAY=0 the output
// file holds each sound at its exact sample. Exit 1 when a sound cannot be
// loaded, 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "sound/audio_backend.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"

namespace {

struct Event {
  std::uint32_t at = 0;
  int volume = 0;
  int hz = 0;
  std::string name;
};

bool ParseEvent(const std::string& text, Event& e) {
  std::size_t a = text.find(':');
  std::size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  std::size_t c = b == std::string::npos ? b : text.find(':', b + 1);
  if (c == std::string::npos || c + 1 >= text.size()) return false;
  char* end = nullptr;
  e.at = static_cast<std::uint32_t>(std::strtoul(text.c_str(), &end, 10));
  if (end != text.c_str() + a) return false;
  e.volume = static_cast<int>(std::strtol(text.c_str() + a + 1, &end, 10));
  if (end != text.c_str() + b) return false;
  e.hz = static_cast<int>(std::strtol(text.c_str() + b + 1, &end, 10));
  if (end != text.c_str() + c) return false;
  e.name = zvn::Utf8ToCp932(text.substr(c + 1));
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: zvn_play [--headless] GAME MS:VOLUME:HZ:NAME...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool headless = argc > 1 && std::string(argv[1]) == "--headless";
  if (headless) ++first;
  if (argc - first < 2) return Usage();
  std::vector<Event> events(argc - first - 1);
  for (std::size_t i = 0; i < events.size(); ++i)
    if (!ParseEvent(argv[first + 1 + i], events[i])) return Usage();
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.at < y.at; });
  SetBaseFolder(argv[first]);

  ZVirtualClock virtualClock;
  if (headless) SetClock(&virtualClock);
  int status = 0;
  {
    CSound device;  // the device opens at 0 ms
    std::vector<std::unique_ptr<CSound>> sounds;
    const std::uint32_t start = Clock().Now();
    std::size_t next = 0;
    for (;;) {
      const std::uint32_t now = Clock().Now() - start;
      for (; next < events.size() && events[next].at <= now; ++next) {
        const Event& e = events[next];
        auto s = std::make_unique<CSound>();
        if (s->Load(e.name) != 0 || s->SetVolume(e.volume) != 0 || s->SetFrequency(e.hz) != 0) {
          std::fprintf(stderr, "zvn_play: cannot play %s: %s\n", zvn::Cp932ToUtf8(e.name).c_str(),
                       zvn::Cp932ToUtf8(ErrorLogger().GetLastMessage()).c_str());
          status = 1;
          continue;
        }
        s->Play();
        sounds.push_back(std::move(s));
      }
      const bool playing = std::any_of(sounds.begin(), sounds.end(), [](const auto& s) { return s->IsPlay(); });
      if (next == events.size() && !playing) break;
      Clock().Sleep(10);
    }
    if (headless) {
      // 100 ms of silence after the end, then wait in real time until the
      // device has written every whole block the clock has passed.
      Clock().Sleep(100);
      const std::uint64_t passed = std::uint64_t{Clock().Now() - start} * zvn::kMixRate / 1000;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (zvn::SoundMixer().Delivered() + kDeviceFrames <= passed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  SetClock(nullptr);
  return status;
}
