// Numbered sound effects. The engine has one manager; every cell control
// has its own for the sounds of its buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One numbered effect. Its players come with the sound device; until then
// a channel holds its file name only.
class ZSeChannel {
 public:
  std::string m_FileName;
};

class ZSeManager {
 public:
  ZSeManager() = default;
  ZSeManager(const ZSeManager&) = delete;
  ZSeManager& operator=(const ZSeManager&) = delete;

  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled) { m_Enabled = enabled; }
  const std::string& GetFileName() const { return m_FileName; }
  int GetChannelCount() const { return static_cast<int>(m_Channels.size()); }

  // Removes every channel, last first, and forgets the file name.
  void Clear();
  // The frame step of the channels; channels without players have none.
  void Update() {}

 private:
  bool m_Enabled = true;
  std::string m_FileName;
  std::vector<std::unique_ptr<ZSeChannel>> m_Channels;
};
