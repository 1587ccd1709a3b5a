// Sound objects: the interface the channels and the faders drive, the sound
// buffer that holds one file's decoded PCM, and the sound device.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/os/window_hook.h"
#include "sound/linked_ptr.h"
#include "sound/pcm_reader.h"

class ZAudioBackend;
namespace zvn {
class ZPcmData;
struct ZVoice;
}  // namespace zvn

// Volumes are hundredths of a decibel: 0 full, -10000 silent.
class CSoundBase {
 public:
  virtual ~CSoundBase() = default;
  virtual int Open(const char* name) = 0;
  virtual int Close() = 0;
  virtual int Play() = 0;
  virtual int Resume() = 0;
  virtual int Stop() = 0;
  virtual int Pause() = 0;
  virtual bool IsPlay() = 0;
  virtual bool GetLoopMode() = 0;
  virtual int SetLoopMode(bool loop) = 0;
  // ms; -1 when there is none.
  virtual int GetCurrentPos() = 0;
  virtual int SetCurrentPos(int ms) = 0;
  virtual int GetLength() = 0;
  virtual int SetVolume(int volume) = 0;
  virtual int GetVolume() = 0;
  // -1 for a negative ms.
  virtual int ConvertMsToTime(int ms, int& h, int& m, int& s, int& rest);
  // -1 when any part is negative.
  virtual int ConvertTimeToMs(int& total, int h, int m, int s, int ms);
};

class CDirectSound;

// One file's whole PCM as a voice of our mixer. Sounds loaded by the same
// name share the data. Load opens the reader at once and decodes on a
// worker thread; a voice waits for data still decoding.
class CSound : public CSoundBase {
 public:
  CSound();
  ~CSound() override;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  int Open(const char* name) override { return Load(name); }
  int Close() override { return ReleaseBuffer(); }
  int Play() override;
  int Resume() override;
  int Stop() override;
  int Pause() override;
  bool IsPlay() override;
  bool GetLoopMode() override { return m_Loop; }
  int SetLoopMode(bool loop) override;
  int GetCurrentPos() override;
  int SetCurrentPos(int ms) override;
  int GetLength() override;
  int SetVolume(int volume) override;
  int GetVolume() override;

  // 0; 1 without a device or a reader, or an empty sound to share; 7 for a
  // format the mixer cannot take.
  virtual int Load(const std::string& name);
  virtual int ReleaseBuffer();
  // Buffers are never lost: only an empty name reloads (to nothing).
  virtual int RestoreBuffer();
  // Hz; -1 without a buffer.
  virtual int GetFrequency();
  // 0 the file's rate, 100 to 100000; 2 for any other value.
  virtual int SetFrequency(int hz);
  virtual void SetReaderFactory(const CLinkedPtr<CPCMReaderFactory>& factory) { m_Factory = factory; }
  virtual CLinkedPtr<CPCMReaderFactory> GetReaderFactory() { return m_Factory; }
  // Frames [start, end) repeat while looping; end 0 is the end of the data.
  // 1 without a buffer.
  int SetLoopRegion(std::uint32_t start, std::uint32_t end);
  // Frames of the data: the reader's claim while decoding; 0 without one.
  std::uint64_t GetFrameCount() const;

  const std::string& GetFileName() const { return m_FileName; }

  static int ReleaseAll();
  static int RestoreAll();
  // The device of the live sounds; null when there are none.
  static CDirectSound* Device();

 private:
  std::int64_t FramesToMs(std::uint64_t frames) const;

  std::shared_ptr<zvn::ZPcmData> m_Data;
  zvn::ZVoice* m_Voice = nullptr;
  std::string m_FileName;
  int m_PauseCount = 0;
  bool m_Loop = false;
  std::uint32_t m_BytesPerSec = 0;
  std::uint32_t m_BlockAlign = 0;
  CLinkedPtr<CPCMReaderFactory> m_Factory;

  static std::set<CSound*> s_Sounds;
};

// The one audio device, opened with the first sound and closed with the
// last.
class CDirectSound : public CWindowHookBase {
 public:
  CDirectSound();
  ~CDirectSound() override;
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  // 0; 2 when audio cannot start, 3 when the device cannot open (logged).
  int Initialize();
  void Release();
  bool IsOpen() const { return m_Open; }
  // A device removed while the program was in the background opens again.
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;

  // The backend devices open on from then on (not owned); null: SDL.
  static void SetBackend(ZAudioBackend* backend);

 private:
  int OpenBackend();

  std::unique_ptr<ZAudioBackend> m_Owned;
  ZAudioBackend* m_Backend = nullptr;
  bool m_Open = false;
  bool m_Hooked = false;
};
