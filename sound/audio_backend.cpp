#include "sound/audio_backend.h"

#include <SDL.h>

#include <cstring>

namespace {

class ZSdlAudioBackend : public ZAudioBackend {
 public:
  ~ZSdlAudioBackend() override { Close(); }

  int Open(Callback callback) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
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
    if (m_Device == 0) return;
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool WritesFile() const override {
    const char* driver = SDL_GetCurrentAudioDriver();
    return m_Device != 0 && driver != nullptr && std::strcmp(driver, "disk") == 0;
  }

  // SDL stops a device it reports removed.
  bool IsRemoved() override { return m_Device != 0 && SDL_GetAudioDeviceStatus(m_Device) == SDL_AUDIO_STOPPED; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<ZSdlAudioBackend*>(self)->m_Callback(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
  }

  Callback m_Callback;
  SDL_AudioDeviceID m_Device = 0;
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
