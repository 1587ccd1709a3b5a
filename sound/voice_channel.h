// The voice channel: one spoken voice at a time, loaded as the ready voice
// and made current by Play, which ends the voice before it. Voices of
// characters the user silenced (a file-name prefix per character, a switch
// letter per character) become current without sound.
#pragma once

#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "script/services_sound.h"
#include "sound/audio_mixer.h"
#include "sound/sound.h"

class ZSerializer;

class ZVoiceChannel : public ZVoiceChannelInterface {
 public:
  ZVoiceChannel() = default;
  ZVoiceChannel(const ZVoiceChannel&) = delete;
  ZVoiceChannel& operator=(const ZVoiceChannel&) = delete;

  void Update() override;
  bool Load(const std::string& name) override;
  bool Play(bool loop) override;
  void Stop() override;
  void FadeOut(int ms) override;
  bool IsPlay() override { return m_Current->IsPlay(); }
  void SetWait(int ms) override { m_TimedWait = ms; }
  void WaitEnd(int ms) override;
  bool IsWaiting() override { return m_WaitEnd || m_TimedWait > 0; }
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return m_Enabled; }
  void SetFadeSpeed(int ms) override { m_FadeSpeed = ms; }
  int GetFadeSpeed() const override { return m_FadeSpeed; }
  bool IsFading() const { return m_Fader.IsFading(); }

  // Group "VOI", as the BGM channel's.
  void SaveState(ZSerializer& s);
  void LoadState(ZSerializer& s);
  static void TrialLoad(ZSerializer& s);

  // Whether a switch letter 'E' silences the voice file name: its prefix
  // matches, ASCII letters of single-byte characters folded.
  static bool IsSilenced(const std::string& name, const std::vector<std::string>& prefixes,
                         const std::string& switches);

  const std::string& GetFileName() const { return m_FileName; }
  CSound& CurrentPlayer() { return *m_Current; }

 private:
  CStopwatch m_Watch;
  std::string m_FileName;
  std::string m_FileNameReady;
  CSound m_SoundA;
  CSound m_SoundB;
  CSound* m_Current = &m_SoundA;
  CSound* m_Ready = &m_SoundB;
  bool m_HasReady = false;
  bool m_IsPlay = false;
  bool m_Enabled = true;
  int m_FadeSpeed = 2000;
  bool m_Fading = false;
  CSoundFader m_Fader;
  bool m_WaitEnd = false;
  int m_TimedWait = 0;
};
