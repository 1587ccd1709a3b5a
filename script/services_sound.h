// What the script executor and the engine need of the sound channels. The
// BGM channel, the voice channel and the sound-effect manager implement
// these; milliseconds and indices arrive as integers.
#pragma once

#include <string>

// The four mixer lines: 0 master, 1 wave, 2 MIDI, 3 CD. Volumes 0 to 65535,
// balances -0x7FFF to 0x8000; results 0, or -1 for a line that has none.
class ZAudioMixerInterface {
 public:
  virtual ~ZAudioMixerInterface() = default;
  virtual int GetVolume(int line, int& volume, int& balance) = 0;
  virtual int SetVolume(int line, int volume, int balance) = 0;
  virtual int GetMute(int line, bool& on) = 0;
  virtual int SetMute(int line, bool on) = 0;
  // The present values become the ones restored at the end.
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
