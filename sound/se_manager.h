// Numbered sound effects. The engine has one manager; every cell control
// has its own for the sounds of its buttons.
//
// Channels are made from one sound file or from the "$SEF" line of a
// sound-effect definition file, whose number lines set per channel how
// overlapping plays behave: a new player per play at a minimum spacing in
// frames, or one player whose repeats are queued; an exclusion group; a
// fade time; whether the file is loaded in advance.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/services_sound.h"
#include "sound/audio_mixer.h"
#include "sound/sound.h"

class ZScriptFile;
class ZSerializer;

class ZSeChannel {
 public:
  explicit ZSeChannel(std::string fileName) : m_FileName(std::move(fileName)) {}
  ~ZSeChannel();
  ZSeChannel(const ZSeChannel&) = delete;
  ZSeChannel& operator=(const ZSeChannel&) = delete;

  const std::string& GetFileName() const { return m_FileName; }
  // Nothing without a file or with a player; a file no reader takes leaves
  // the channel without a file.
  void Load();
  // Load when the preload flag is on; the first play is never held back.
  void Preload();
  void Play(bool loop);
  void Stop();
  // ms < 0: the channel's fade time.
  void FadeOut(int ms);
  void Update();
  bool IsPlay() const;
  bool IsFading() const;
  int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }

  bool singlePlayer = false;
  int repeatLimit = 0;
  bool preload = true;
  int spacing = 1;
  int fadeTime = 2000;
  int group = -1;
  // A looped play was asked for since the last Stop.
  bool IsLoopRequested() const { return m_LoopRequested; }

 private:
  // A player and the fader that writes to it, gone before the player.
  struct Player {
    std::unique_ptr<CSound> sound;
    std::unique_ptr<CSoundFader> fader;
  };

  void StartPlayer(CSound& sound, bool loop);
  // Every player but the main one that no longer plays.
  void DeleteFinished();

  std::string m_FileName;
  // The first is the main player.
  std::vector<Player> m_Players;
  bool m_LoopRequested = false;
  int m_Queued = 0;
  bool m_SingleLoop = false;
  int m_SinceNewPlayer = 1;
  bool m_Fading = false;
};

class ZSeManager : public ZSeManagerInterface {
 public:
  ZSeManager() = default;
  ~ZSeManager() override;
  ZSeManager(const ZSeManager&) = delete;
  ZSeManager& operator=(const ZSeManager&) = delete;

  bool IsEnabled() const override { return m_Enabled; }
  void SetEnabled(bool enabled) override;
  const std::string& GetFileName() const { return m_FileName; }
  int GetChannelCount() const { return static_cast<int>(m_Channels.size()); }
  const ZSeChannel* GetChannel(int n) const;

  // Nothing while disabled or for an empty name. "zse": the definition
  // file; "wav", "ogg", "mp3": one channel; any other extension: none.
  void SetFile(const std::string& fileName) override;
  // One channel per string of "$SEF", relative to the file's folder (an
  // empty string makes a channel without a file), then the number lines,
  // then the preloads.
  void LoadDefinition(ZScriptFile& file);
  // Removes every channel, last first, and forgets the file name.
  void Clear();

  // A channel of a group stops the playing channels of its group first.
  void Play(int n) override;
  // Neither the switch nor the groups hold a looped play back.
  void PlayLoop(int n) override;
  void Stop(int n) override;
  void FadeOut(int n, int ms) override;
  void StopAll() override;
  void Update() override;

  // Group "SND": the looped channels come back playing, one-shot plays not.
  void SaveState(ZSerializer& s);
  void LoadState(ZSerializer& s);
  static void TrialLoad(ZSerializer& s);

  // The numbers given to Play since the last call.
  std::vector<int> TakePlayedNumbers() { return std::exchange(m_Played, {}); }

 private:
  // Nobody may ever take them: the list stays small.
  static constexpr size_t kPlayedKept = 64;

  bool IsChannel(int n) const { return n >= 0 && n < GetChannelCount(); }

  bool m_Enabled = true;
  std::string m_FileName;
  std::vector<std::unique_ptr<ZSeChannel>> m_Channels;
  std::vector<int> m_Played;
};
