// What the script executor and the engine need of the sound channels. The
// BGM channel, the voice channel and the sound-effect manager implement
// these; milliseconds and indices arrive as integers.
#pragma once

#include <string>

// The four lines of the system mixer the volume dialog shows: 0 master,
// 1 wave output, 2 MIDI synthesizer, 3 CD audio. Volumes run from 0 to
// 65535, balances from -0x7FFF (left) to 0x8000 (right); the line
// operations answer 0, or -1 when the line has no such control. The stored
// values are what the mixer puts back when it closes.
class ZAudioMixerInterface {
 public:
  static constexpr int kLines = 4;
  virtual ~ZAudioMixerInterface() = default;
  virtual int GetVolume(int line, int& volume, int& balance) = 0;
  virtual int SetVolume(int line, int volume, int balance) = 0;
  virtual int GetMute(int line, bool& muted) = 0;
  virtual int SetMute(int line, bool muted) = 0;
  virtual int StoreVolumes() = 0;
  virtual int StoreMutes() = 0;
};

class ZBgmChannelInterface {
 public:
  virtual ~ZBgmChannelInterface() = default;
  virtual void Update() = 0;
  // Prepares the next item; false when nothing could be prepared.
  virtual bool Load(const std::string& fileName) = 0;
  // The prepared item replaces the current one; the wait stopwatch restarts.
  virtual bool Play(bool loop) = 0;
  virtual void Stop() = 0;
  // ms < 0: the channel's own fade time.
  virtual void FadeOut(int ms) = 0;
  virtual bool IsPlay() = 0;
  // A timed wait counted from the last Play.
  virtual void SetWait(int ms) = 0;
  // Waits for the end of the current item; the timed wait when none plays.
  virtual void WaitEnd(int ms) = 0;
  virtual bool IsWaiting() = 0;
  // A disabled channel plays nothing; the match's automatic mode turns it
  // off and the end of the mode on again.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // The channel's own fade time in ms (FadeOut with a negative time).
  virtual void SetFadeSpeed(int ms) = 0;
  virtual int GetFadeSpeed() const = 0;
  // The mixer whose lines the volume dialog sets; null when there is none.
  virtual ZAudioMixerInterface* GetMixer() = 0;
};

class ZVoiceChannelInterface {
 public:
  virtual ~ZVoiceChannelInterface() = default;
  virtual void Update() = 0;
  virtual bool Load(const std::string& fileName) = 0;
  virtual bool Play(bool loop) = 0;
  virtual void Stop() = 0;
  virtual void FadeOut(int ms) = 0;
  // Whether the current voice sounds.
  virtual bool IsPlay() = 0;
  virtual void SetWait(int ms) = 0;
  virtual void WaitEnd(int ms) = 0;
  virtual bool IsWaiting() = 0;
  // A disabled channel plays nothing; the match's automatic mode turns it
  // off and the end of the mode on again.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // The channel's own fade time in ms (FadeOut with a negative time).
  virtual void SetFadeSpeed(int ms) = 0;
  virtual int GetFadeSpeed() const = 0;
};

class ZSeManagerInterface {
 public:
  virtual ~ZSeManagerInterface() = default;
  virtual void Update() = 0;
  // A definition file or a single audio file becomes the set of channels.
  virtual void SetFile(const std::string& fileName) = 0;
  // An index no channel has is ignored.
  virtual void Play(int index) = 0;
  virtual void PlayLoop(int index) = 0;
  virtual void Stop(int index) = 0;
  virtual void FadeOut(int index, int ms) = 0;
  virtual void StopAll() = 0;
  // Disabling stops every channel first.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
};
