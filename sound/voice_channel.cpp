/*
 * Plays voices through two players that swap roles: Load fills the ready one while the current one
 * may still sound, and Play releases the current one and swaps. Update has to run regularly, since
 * it ends a finished fade and clears the waits that IsWaiting reports. While the channel is
 * disabled, Load and Play report success and touch neither player.
 */
#include "sound/voice_channel.h"

#include <algorithm>

#include "sound/channel_state.h"
#include "sound/sound_settings.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name begins with prefix, compared character by character: a
// double-byte character's trail byte is compared exactly, so two kanji
// never match through a folded letter.
bool HasPrefix(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // A lead byte that ends the prefix has no trail byte and falls through to the single-byte
    // comparison.
    if (IsLeadByte(static_cast<unsigned char>(prefix[i])) && i + 1 < prefix.size()) {
      if (name[i] != prefix[i] || name[i + 1] != prefix[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(name[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool ZVoiceChannel::IsSilenced(const std::string& name, const std::vector<std::string>& prefixes,
                               const std::string& switches) {
  // Only a character with both a prefix and a letter counts; an empty prefix with 'E' matches
  // every name.
  const std::size_t n = std::min(prefixes.size(), switches.size());
  for (std::size_t i = 0; i < n; ++i)
    if (switches[i] == 'E' && HasPrefix(name, prefixes[i])) return true;
  return false;
}

bool ZVoiceChannel::Load(const std::string& name) {
  if (!m_Enabled) return true;
  if (name.empty()) return false;
  m_FileNameReady = name;
  const int result = m_Ready->Load(name);
  // Set even when the load failed, so the next Play still ends the old voice and takes over this
  // name.
  m_HasReady = true;
  return result == 0;
}

bool ZVoiceChannel::Play(bool loop) {
  if (!m_Enabled) return true;
  if (m_HasReady) {
    m_Current->ReleaseBuffer();
    std::swap(m_Current, m_Ready);
    m_FileName = std::exchange(m_FileNameReady, {});
    m_HasReady = false;
  }
  int result = 0;
  const ZSoundSettings& settings = SoundSettings();
  // A silenced voice skips the player, so result stays 0 and Play succeeds.
  if (!IsSilenced(m_FileName, settings.voicePrefixes, settings.voiceSwitches)) {
    m_Fader.target = m_Current;
    m_Fader.level = settings.voiceMaxVolume;
    m_Fader.Stop();
    m_Current->SetLoopMode(loop);
    result = m_Current->Play();
  }
  m_Watch.Reset();
  // Only a looped voice is remembered as playing; SaveState then drops it too while it fades.
  m_IsPlay = loop;
  m_Fading = false;
  return result == 0;
}

void ZVoiceChannel::Stop() {
  m_Current->Stop();
  m_Fader.level = SoundSettings().voiceMaxVolume;
  m_Fader.Stop();
  m_Fading = false;
  m_IsPlay = false;
}

void ZVoiceChannel::FadeOut(int ms) {
  m_Fader.FadeOut(ms < 0 ? m_FadeSpeed : ms);
  m_Fading = true;
}

void ZVoiceChannel::Update() {
  if (m_Fading && !m_Fader.IsFading()) {
    Stop();
    m_Fading = false;
  }
  if (m_WaitEnd && !m_Current->IsPlay()) m_WaitEnd = false;
  // The stopwatch restarts in Play, so a timed wait counts from there: 500 set 300 ms after Play
  // ends about 200 ms later.
  if (m_TimedWait > 0 && m_Watch.GetTime() > static_cast<std::uint32_t>(m_TimedWait)) m_TimedWait = 0;
}

void ZVoiceChannel::WaitEnd(int ms) {
  if (m_Current->IsPlay())
    m_WaitEnd = true;
  else
    m_TimedWait = ms;
}

void ZVoiceChannel::SetEnabled(bool enabled) {
  Stop();
  m_Enabled = enabled;
}

void ZVoiceChannel::SaveState(ZSerializer& s) {
  ZChannelState state{m_FileName, m_FileNameReady, m_FadeSpeed, m_IsPlay && !m_Fading, m_Enabled};
  state.Save(s, "VOI");
}

void ZVoiceChannel::LoadState(ZSerializer& s) {
  Stop();
  ZChannelState state;
  // On a failed load the channel stays stopped, with its names and waits as they were.
  if (!state.Load(s, "VOI")) return;
  m_WaitEnd = false;
  m_TimedWait = 0;
  RestoreItems(*this, state);
}

void ZVoiceChannel::TrialLoad(ZSerializer& s) {
  ZChannelState scratch;
  scratch.Load(s, "VOI");
}
