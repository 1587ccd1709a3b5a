// MIDI music. The front forwards every operation to its device: a
// CMIDIOutputMCI, which plays through the process's FluidSynth synthesizer,
// when a General MIDI sound font loads, else the null device, which accepts
// everything and plays nothing. The test is made once per process, by the
// first front.
#pragma once

#include <memory>
#include <string>

#include "platform/memory_file.h"
#include "sound/smf_reader.h"
#include "sound/sound.h"

class CMidiNullDevice : public CSoundBase {
 public:
  int Open(const char*) override { return 0; }
  int Close() override { return 0; }
  int Play() override { return 0; }
  int Resume() override { return 0; }
  int Stop() override { return 0; }
  int Pause() override { return 0; }
  bool IsPlay() override { return false; }
  bool GetLoopMode() override { return m_Loop; }
  int SetLoopMode(bool loop) override {
    m_Loop = loop;
    return 0;
  }
  int GetCurrentPos() override { return -1; }
  int SetCurrentPos(int) override { return -1; }
  int GetLength() override { return -1; }
  int SetVolume(int) override { return -1; }
  int GetVolume() override { return -10000; }

 private:
  bool m_Loop = false;
};

// A song read whole into memory (a loose file, an archive member or a
// memory view) and played by the synthesizer from those bytes. The device
// opens at the first Play or Resume, when our reader checks the song. No
// window message tells of the song's end: the synthesizer finds it, and the
// device then reads as stopped there.
class CMIDIOutputMCI : public CSoundBase {
 public:
  CMIDIOutputMCI() = default;
  ~CMIDIOutputMCI() override;
  CMIDIOutputMCI(const CMIDIOutputMCI&) = delete;
  CMIDIOutputMCI& operator=(const CMIDIOutputMCI&) = delete;

  // 0; 1 the file cannot be read (logged).
  int Open(const char* name) override;
  // 0; 1 the song cannot be played (logged).
  int OpenDevice();
  int Close() override;
  // 0; 1 the device did not open; 2 the synthesizer refused the song.
  int Play() override;
  // Counts pauses; 0, or 1 without a device.
  int Stop() override;
  int Pause() override { return Stop(); }
  // 0 (also while a pause is still counted); 1 without a device; 2 the
  // synthesizer refused the song.
  int Resume() override;
  bool IsPlay() override;
  bool GetLoopMode() override { return m_Loop; }
  int SetLoopMode(bool loop) override;
  int GetCurrentPos() override;
  int SetCurrentPos(int ms) override;
  int GetLength() override;
  // Loudness goes through the synth line of the mixer only.
  int SetVolume(int) override { return -1; }
  int GetVolume() override { return 0; }

 private:
  // The song reached its end without looping: as a stop there.
  void CheckEnd();
  int StopDevice();

  CMemoryFile m_File;
  int m_SavedPos = 0;  // ms, where Stop or Pause left off
  std::shared_ptr<const CSmfReader> m_Song;  // the open device
  int m_PauseCount = 0;
  bool m_Loop = false;
  bool m_Playing = false;
  int m_Position = 0;  // ms, while not playing
};

class CMidiPlayer : public CSoundBase {
 public:
  CMidiPlayer();
  ~CMidiPlayer() override = default;
  CMidiPlayer(const CMidiPlayer&) = delete;
  CMidiPlayer& operator=(const CMidiPlayer&) = delete;

  int Open(const char* name) override { return m_Device->Open(name); }
  int Close() override { return m_Device->Close(); }
  int Play() override { return m_Device->Play(); }
  int Resume() override { return m_Device->Resume(); }
  int Stop() override { return m_Device->Stop(); }
  int Pause() override { return m_Device->Pause(); }
  bool IsPlay() override { return m_Device->IsPlay(); }
  bool GetLoopMode() override { return m_Device->GetLoopMode(); }
  int SetLoopMode(bool loop) override { return m_Device->SetLoopMode(loop); }
  int GetCurrentPos() override { return m_Device->GetCurrentPos(); }
  int SetCurrentPos(int ms) override { return m_Device->SetCurrentPos(ms); }
  int GetLength() override { return m_Device->GetLength(); }
  int SetVolume(int volume) override { return m_Device->SetVolume(volume); }
  int GetVolume() override { return m_Device->GetVolume(); }

  // Once per process: passes when a General MIDI sound font is found and
  // the synthesizer loads it.
  static void TestDevice();
  void CreateDevice();
  // The sound font the next device test loads (empty: the system's), and
  // that test pending again. For tests.
  static void SetSoundFont(const std::string& path);
  // Debian's FluidR3_GM when installed, else TimGM6mb; empty when neither is.
  static std::string FindSoundFont();
  bool HasNullDevice() const { return dynamic_cast<CMidiNullDevice*>(m_Device.get()) != nullptr; }

 private:
  std::unique_ptr<CSoundBase> m_Device;
};
