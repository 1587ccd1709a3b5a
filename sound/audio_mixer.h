// The mixer lines as the program sees them, and the faders that move
// volumes over time as idle tasks of the message pump.
//
// CAudioMixer works on our own mixer's four lines (the system mixer is
// never touched): it stores every line's volumes and mutes when it opens
// and puts them back when it closes, so changes do not outlive it.
#pragma once

#include <array>

#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "script/services_sound.h"

class CSoundBase;

class CAudioMixer : public ZAudioMixerInterface {
 public:
  CAudioMixer() { m_Opened = Open() == 0; }
  ~CAudioMixer() override { Close(); }
  CAudioMixer(const CAudioMixer&) = delete;
  CAudioMixer& operator=(const CAudioMixer&) = delete;

  int Open();
  int Close();
  bool IsOpened() const { return m_Opened; }

  // volume clamped to 0xFFFF, balance to -0x7FFF ... 0x8000.
  int SetVolume(int line, int volume, int balance) override;
  int GetVolume(int line, int& volume, int& balance) override;
  // Scales the stored values (the louder side by rate), keeping their
  // balance moved by offset.
  int SetVolumeRate(int line, double rate, int offset);
  int RestoreVolume(int line);
  int SetMute(int line, bool on) override;
  int GetMute(int line, bool& on) override;
  int RestoreMute(int line);
  int StoreVolumes() override;
  int StoreMutes() override;

 private:
  struct Stored {
    unsigned first = 0xFFFF;
    unsigned second = 0xFFFF;
    bool mute = false;
  };

  bool m_Open = false;
  bool m_Opened = false;
  std::array<Stored, 4> m_Stored{};
};

// Fades one sound object from its level to silence.
class CSoundFader : public CIdleTask {
 public:
  CSoundFader() = default;
  ~CSoundFader() override;

  int FadeOut(int ms);
  void Stop();
  bool IsFading() const { return m_FadeOut; }
  void OnIdle() override;

  // Set by the owner before Stop or FadeOut.
  CSoundBase* target = nullptr;
  int level = 0;

 private:
  CStopwatch m_Watch;
  bool m_FadeOut = false;
  unsigned m_Duration = 0;
};

struct CMixerFaderLine {
  CStopwatch watch;
  int duration = 0;
  bool fadeOut = false;
};

// Fades whole mixer lines (how MIDI and CD music fade) from their stored
// values to silence.
class CMixerFader : public CIdleTask {
 public:
  void FadeOutLine(int line, int ms);
  void StopLine(int line);
  bool IsFading(int line) const;
  void OnIdle() override;
  CAudioMixer& Mixer() { return m_Mixer; }

 private:
  CAudioMixer m_Mixer;
  std::array<CMixerFaderLine, 4> m_Lines;
};
