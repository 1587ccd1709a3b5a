#include "sound/audio_backend.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// What SDL's disk driver would do, done here: SDL starts every device
// paused and writes a block of silence to the file each time its thread
// comes round before the device is unpaused, so under load the record
// began with a varying number of silent blocks. Here every block in the
// file is one the callback filled, the first one first.
class ZDiskWriter {
 public:
  using Callback = ZAudioBackend::Callback;

  ~ZDiskWriter() { Close(); }

  // The file and pace the disk driver takes: SDL_DISKAUDIOFILE (else
  // sdlaudio.raw) and SDL_DISKAUDIODELAY milliseconds between blocks (else
  // a block's length).
  bool Open(Callback callback) {
    const char* name = std::getenv("SDL_DISKAUDIOFILE");
    m_File = std::fopen(name ? name : "sdlaudio.raw", "wb");
    if (!m_File) return false;
    const char* delay = std::getenv("SDL_DISKAUDIODELAY");
    const Uint32 ms = delay ? static_cast<Uint32>(std::atoi(delay)) : kDeviceFrames * 1000 / 44100;
    m_Stop = false;
    m_Thread = std::thread([this, callback = std::move(callback), ms] {
      std::vector<std::int16_t> block(static_cast<std::size_t>(kDeviceFrames) * 2);
      while (!m_Stop) {
        callback(block.data(), kDeviceFrames);
        std::fwrite(block.data(), sizeof block[0], block.size(), m_File);
        std::fflush(m_File);
        SDL_Delay(ms);
      }
    });
    return true;
  }

  bool IsOpen() const { return m_File != nullptr; }

  // A callback waiting for the mix must have been released.
  void Close() {
    if (!m_File) return;
    m_Stop = true;
    m_Thread.join();
    std::fclose(m_File);
    m_File = nullptr;
  }

 private:
  std::FILE* m_File = nullptr;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

class ZSdlAudioBackend : public ZAudioBackend {
 public:
  ~ZSdlAudioBackend() override { Close(); }

  int Open(Callback callback) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    if (IsDiskDriver()) {
      if (m_Disk.Open(std::move(callback))) return 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return 2;
    }
    m_Callback = std::move(callback);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &ZSdlAudioBackend::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return 2;
    }
    SDL_PauseAudioDevice(m_Device, 0);
    return 0;
  }

  void Close() override {
    if (m_Disk.IsOpen()) {
      m_Disk.Close();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    if (m_Device == 0) return;
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool WritesFile() const override { return m_Disk.IsOpen(); }

  // SDL stops a device it reports removed.
  bool IsRemoved() override { return m_Device != 0 && SDL_GetAudioDeviceStatus(m_Device) == SDL_AUDIO_STOPPED; }

 private:
  static bool IsDiskDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr && std::strcmp(driver, "disk") == 0;
  }
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<ZSdlAudioBackend*>(self)->m_Callback(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
  }

  Callback m_Callback;
  SDL_AudioDeviceID m_Device = 0;
  ZDiskWriter m_Disk;
};

}  // namespace

std::unique_ptr<ZAudioBackend> CreateSdlAudioBackend() { return std::make_unique<ZSdlAudioBackend>(); }

int ZOfflineAudioBackend::Open(Callback callback) {
  if (failOpen) return failOpen;
  m_Callback = std::move(callback);
  removed = false;
  return 0;
}

std::vector<std::int16_t> ZOfflineAudioBackend::Pull(int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  if (m_Callback) m_Callback(out.data(), frames);
  return out;
}
