// The audio device the sound device plays through: SDL in the program, an
// offline renderer in tests. The device asks for 44100 Hz stereo signed
// 16-bit and calls back for interleaved frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ZAudioBackend {
 public:
  using Callback = std::function<void(std::int16_t* stereo, int frames)>;
  virtual ~ZAudioBackend() = default;
  // 0; 1 when audio cannot start, 2 when the device cannot open.
  virtual int Open(Callback callback) = 0;
  virtual void Close() = 0;
  // The device went away since Open (unplugged).
  virtual bool IsRemoved() = 0;
  // The device writes what it plays to a file (a headless run's record),
  // so every block already due must reach it before it closes.
  virtual bool WritesFile() const { return false; }
};

// SDL_OpenAudioDevice in callback mode with a buffer of kDeviceFrames; SDL's
// disk driver is stood in for by a thread that writes each block the
// callback fills to the file, and nothing else.
inline constexpr int kDeviceFrames = 512;  // 11.6 ms: a Play is heard within two
std::unique_ptr<ZAudioBackend> CreateSdlAudioBackend();

// Nothing plays until Pull asks for frames.
class ZOfflineAudioBackend : public ZAudioBackend {
 public:
  int Open(Callback callback) override;
  void Close() override { m_Callback = nullptr; }
  bool IsRemoved() override { return removed; }
  bool IsOpen() const { return static_cast<bool>(m_Callback); }
  // The next frames of the mix (silence while closed).
  std::vector<std::int16_t> Pull(int frames);

  int failOpen = 0;  // Open's result when nonzero
  bool removed = false;

 private:
  Callback m_Callback;
};
