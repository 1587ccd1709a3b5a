// Numbered sound effects. The engine has one manager; every cell control
// has its own for the sounds of its buttons.
//
// Channels are made from one sound file or from the "$SEF" line of a
// sound-effect definition file. Their players and per-channel settings
// come with the sound device; until then a channel holds its file name and
// plays nothing.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/services_sound.h"

class ZScriptFile;

class ZSeChannel {
 public:
  explicit ZSeChannel(std::string fileName) : m_FileName(std::move(fileName)) {}
  const std::string& GetFileName() const { return m_FileName; }

 private:
  std::string m_FileName;
};

class ZSeManager : public ZSeManagerInterface {
 public:
  ZSeManager() = default;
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
  // One channel per string of "$SEF", relative to the file's folder; an
  // empty string makes a channel without a file.
  void LoadDefinition(ZScriptFile& file);
  // Removes every channel, last first, and forgets the file name.
  void Clear();

  // Channels hold no players yet, so nothing sounds and nothing is to stop
  // or step; the last numbers asked for are kept for TakePlayedNumbers.
  void Play(int n) override {
    if (m_Played.size() >= kPlayedKept) m_Played.erase(m_Played.begin());
    m_Played.push_back(n);
  }
  void PlayLoop(int) override {}
  void Stop(int) override {}
  void FadeOut(int, int) override {}
  void StopAll() override {}
  void Update() override {}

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
