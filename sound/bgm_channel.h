// The one music channel. A script or the match loads an item as the ready
// item and plays it, which makes it current and stops the item before it.
// Items are CD tracks (":N"), streams (WAVE, Ogg Vorbis, MP3, or a loop
// file ".sli" naming a WAVE or Ogg file) and MIDI files.
#pragma once

#include <string>

#include "platform/os/clock.h"
#include "script/services_sound.h"
#include "sound/audio_mixer.h"
#include "sound/cdda.h"
#include "sound/midi_player.h"
#include "sound/sound.h"

class ZSerializer;

class ZBgmChannel : public ZBgmChannelInterface {
 public:
  ZBgmChannel();
  ~ZBgmChannel() override;
  ZBgmChannel(const ZBgmChannel&) = delete;
  ZBgmChannel& operator=(const ZBgmChannel&) = delete;

  void Update() override;
  bool Load(const std::string& name) override;
  bool Play(bool loop) override;
  void Stop() override;
  void FadeOut(int ms) override;
  bool IsPlay() override;
  void SetWait(int ms) override { m_TimedWait = ms; }
  void WaitEnd(int ms) override;
  bool IsWaiting() override { return m_WaitEnd || m_TimedWait > 0; }
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return m_Enabled; }
  void SetFadeSpeed(int ms) override { m_FadeSpeed = ms; }
  int GetFadeSpeed() const override { return m_FadeSpeed; }
  // The mixer of the volume dialog.
  ZAudioMixerInterface* GetMixer() override { return &m_MixerFader.Mixer(); }
  // The fade of the current kind runs.
  bool IsFading();

  // Group "BGM". Loading restores a looped item playing from its start
  // and a one-shot item loaded and stopped.
  void SaveState(ZSerializer& s);
  void LoadState(ZSerializer& s);
  // Reads the group into scratch state only; the serializer counts faults.
  static void TrialLoad(ZSerializer& s);

  // ':' and one to three digits; any other length is logged and gives 0.
  static int ParseTrackNo(const std::string& name);
  // The first existing "Track/NNN." + ogg.sli, wav.sli, ogg, wav, mid; "".
  static std::string TrackToFile(int n);
  // Whether a CD open was tried and failed in this run.
  static bool IsCDMissing();
  static void ForgetCDMissing();

  const std::string& GetFileName() const { return m_FileName; }
  // The stream player of the current item.
  CSound& CurrentStream() { return *m_Current; }

 private:
  enum Kind { kNone = -1, kCD = 0, kStream = 1, kMidi = 2 };

  bool LoadStream(const std::string& name, const std::string& loopFile);
  void StopCurrent();

  CStopwatch m_Watch;
  std::string m_FileName;
  std::string m_FileNameReady;
  CSound m_StreamA;
  CSound m_StreamB;
  CSound* m_Current = &m_StreamA;
  CSound* m_Ready = &m_StreamB;
  CMidiPlayer m_Midi;
  CCDDA m_CD;
  int m_Track = 1;
  int m_Kind = kNone;
  int m_ReadyKind = kNone;
  bool m_IsPlay = false;
  bool m_Enabled = true;
  int m_FadeSpeed = 2000;
  bool m_Fading = false;
  CSoundFader m_Fader;
  CMixerFader m_MixerFader;
  bool m_WaitEnd = false;
  int m_TimedWait = 0;
};
