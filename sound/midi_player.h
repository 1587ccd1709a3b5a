// MIDI music. The front forwards every operation to its device; the only
// device here is the null device, which accepts everything and plays
// nothing.
#pragma once

#include <memory>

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

class CMidiPlayer : public CSoundBase {
 public:
  CMidiPlayer() : m_Device(std::make_unique<CMidiNullDevice>()) {}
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

 private:
  std::unique_ptr<CSoundBase> m_Device;
};
