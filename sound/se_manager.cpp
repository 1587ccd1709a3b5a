/*
 * Plays numbered sound effects through channels, each with a list of players for one file. SetFile
 * or LoadDefinition builds the channels, Play and PlayLoop start them, and Update has to run once
 * a frame, because it starts queued repeats, ends finished fades, drops finished players and
 * counts the spacing between plays. Saving and loading share one transfer routine, so both handle
 * the fields in the same order.
 */
#include "sound/se_manager.h"

#include "script/field_readers.h"
#include "script/fixed.h"
#include "script/script_file.h"
#include "script/serializer.h"
#include "sound/sound_settings.h"

// ---- ZSeChannel

ZSeChannel::~ZSeChannel() {
  // A fader sets its target's volume as it goes.
  for (Player& p : m_Players) p.fader.reset();
  m_Players.clear();
}

void ZSeChannel::Load() {
  if (m_FileName.empty() || !m_Players.empty()) return;
  auto sound = std::make_unique<CSound>();
  if (sound->Load(m_FileName) != 0) {
    // Without a name later calls to Load and Play return at once, so a file that failed is not
    // tried again.
    m_FileName.clear();
    return;
  }
  m_Players.push_back({std::move(sound), nullptr});
}

void ZSeChannel::Preload() {
  if (preload) Load();
  // Counts the spacing as already over. With a spacing of 5 the first play would otherwise wait
  // for Update to count up from 1.
  m_SinceNewPlayer = spacing;
}

void ZSeChannel::StartPlayer(CSound& sound, bool loop) {
  sound.SetLoopMode(loop);
  sound.SetVolume(SoundSettings().seMaxVolume);
  sound.Play();
}

// With singlePlayer the main player does all the work and repeats are queued. Otherwise each
// accepted play gets a player of its own and the main one stays idle.
void ZSeChannel::Play(bool loop) {
  if (m_FileName.empty()) return;
  if (m_Players.empty()) {
    Load();
    if (m_Players.empty()) return;
  }
  if (singlePlayer) {
    CSound& main = *m_Players.front().sound;
    // A queued looped repeat holds every play back until Stop.
    if (!m_SingleLoop && main.IsPlay()) {
      // A negative limit queues without bound and 0 queues nothing. With a limit of 2, three plays
      // during one sound leave two queued.
      if (repeatLimit < 0 || m_Queued < repeatLimit) ++m_Queued;
      m_SingleLoop = loop;
    } else if (!m_SingleLoop) {
      StartPlayer(main, loop);
    }
  } else if (m_SinceNewPlayer >= spacing) {
    auto sound = std::make_unique<CSound>();
    sound->Load(m_FileName);
    StartPlayer(*sound, loop);
    m_Players.push_back({std::move(sound), nullptr});
    m_SinceNewPlayer = 0;
  }
  if (loop) m_LoopRequested = true;
  // A new play calls off the stop that Update would make once the fade is over.
  m_Fading = false;
}

void ZSeChannel::Stop() {
  for (Player& p : m_Players) p.sound->Stop();
  // The faders go after the players have stopped, since a fader sets its target's volume as it
  // goes.
  for (Player& p : m_Players) p.fader.reset();
  m_Fading = false;
  m_LoopRequested = false;
  m_SingleLoop = false;
  m_Queued = 0;
}

void ZSeChannel::FadeOut(int ms) {
  if (ms < 0) ms = fadeTime;
  for (Player& p : m_Players) {
    p.fader = std::make_unique<CSoundFader>();
    p.fader->target = p.sound.get();
    p.fader->level = SoundSettings().seMaxVolume;
    p.fader->Stop();
    p.fader->FadeOut(ms);
  }
  // Tells Update to stop the whole channel once no fader is running any more.
  m_Fading = true;
}

void ZSeChannel::DeleteFinished() {
  if (m_Players.size() < 2) return;
  std::erase_if(m_Players, [this](Player& p) {
    if (&p == &m_Players.front() || p.sound->IsPlay()) return false;
    // erase_if moves later players onto this one, and that assignment replaces the sound before
    // the fader. The fader must be gone by then, or it would write to a deleted sound.
    p.fader.reset();
    return true;
  });
}

void ZSeChannel::Update() {
  if (singlePlayer && m_Queued > 0 && !m_Players.empty() && !m_Players.front().sound->IsPlay()) {
    StartPlayer(*m_Players.front().sound, m_SingleLoop);
    // A plain repeat uses up one place in the queue. A looped one empties it, and m_SingleLoop
    // stays set, so Play starts nothing more until Stop.
    m_Queued = m_SingleLoop ? 0 : m_Queued - 1;
  }
  if (!m_Fading) {
    DeleteFinished();
  } else if (!IsFading()) {
    Stop();
    DeleteFinished();
  }
  // Counts frames up to the spacing and no further: after a play sets it to 0, a spacing of 3 lets
  // the next one through after three updates.
  if (m_SinceNewPlayer < spacing) ++m_SinceNewPlayer;
}

bool ZSeChannel::IsPlay() const {
  for (const Player& p : m_Players)
    if (p.sound->IsPlay()) return true;
  return false;
}

bool ZSeChannel::IsFading() const {
  for (const Player& p : m_Players)
    if (p.fader && p.fader->IsFading()) return true;
  return false;
}

// ---- ZSeManager

ZSeManager::~ZSeManager() { Clear(); }

void ZSeManager::SetEnabled(bool enabled) {
  StopAll();
  m_Enabled = enabled;
}

const ZSeChannel* ZSeManager::GetChannel(int n) const { return IsChannel(n) ? m_Channels[n].get() : nullptr; }

void ZSeManager::SetFile(const std::string& fileName) {
  if (!m_Enabled || fileName.empty()) return;
  Clear();
  const std::string ext = GetLowerExtension(fileName);
  if (ext == "zse") {
    ZScriptFile file;
    file.Load(fileName, -1);
    LoadDefinition(file);
    // Set after LoadDefinition, whose Clear would wipe it.
    m_FileName = fileName;
  } else if (ext == "wav" || ext == "ogg" || ext == "mp3") {
    // The name is kept so that a save brings this channel back.
    m_Channels.push_back(std::make_unique<ZSeChannel>(fileName));
    m_FileName = fileName;
  }
}

namespace {

// Pairs of channel number and value of one number line into set; false
// when a pair was incomplete.
template <class Set>
bool ReadPairs(ZScriptFile& file, const char* key, int channels, Set set) {
  file.SelectDefinition(key);
  for (;;) {
    ZFixed pair[2] = {0, 0};
    const int r = file.NextNumbers(pair, 2);
    if (r == 1) return true;
    if (r < 0) return false;
    const int n = zvn::FixedToInt(pair[0]);
    // A pair for a channel that does not exist is skipped and the line goes on. Pairs set before
    // an incomplete one keep their effect.
    if (n >= 0 && n < channels) set(n, zvn::FixedToInt(pair[1]));
  }
}

template <class Set>
void ReadList(ZScriptFile& file, const char* key, int channels, Set set) {
  file.SelectDefinition(key);
  ZFixed v = 0;
  while (file.NextNumbers(&v, 1) == 0) {
    const int n = zvn::FixedToInt(v);
    if (n >= 0 && n < channels) set(n);
  }
}

}  // namespace

void ZSeManager::LoadDefinition(ZScriptFile& file) {
  Clear();
  file.SelectDefinition("$SEF");
  std::string name;
  while (file.NextString(name, "")) {
    // An empty string still takes a number, so the channels after it keep theirs.
    m_Channels.push_back(std::make_unique<ZSeChannel>(name.empty() ? name : file.GetFolder() + name));
  }
  const int count = GetChannelCount();
  if (count == 0) return;
  auto& ch = m_Channels;
  ReadList(file, "#SEE", count, [&](int n) { ch[n]->singlePlayer = true; });
  // An incomplete pair here, in "#SEM" or in "#SEG" ends the whole definition, preloads included;
  // one in "#SET" ends only its own line.
  if (!ReadPairs(file, "#SES", count, [&](int n, int v) { ch[n]->repeatLimit = v; })) return;
  if (!ReadPairs(file, "#SEM", count, [&](int n, int v) { ch[n]->spacing = v; })) return;
  ReadPairs(file, "#SET", count, [&](int n, int v) { ch[n]->fadeTime = v; });
  ReadList(file, "#SEP", count, [&](int n) { ch[n]->preload = false; });
  if (!ReadPairs(file, "#SEG", count, [&](int n, int v) { ch[n]->group = v; })) return;
  // Comes last because Preload depends on the preload flag and the spacing read above.
  for (int n = count - 1; n >= 0; --n) ch[n]->Preload();
}

void ZSeManager::Clear() {
  // No pause before the buffers go: the mixer ends each voice on its own.
  StopAll();
  while (!m_Channels.empty()) m_Channels.pop_back();
  m_FileName.clear();
}

void ZSeManager::Play(int n) {
  if (m_Played.size() >= kPlayedKept) m_Played.erase(m_Played.begin());
  // The number is noted even when the manager is disabled or has no such channel; at 64 entries
  // the oldest makes room.
  m_Played.push_back(n);
  if (!m_Enabled || !IsChannel(n)) return;
  const int group = m_Channels[n]->group;
  if (group != -1) {
    // The channel itself belongs to the group, so if it is playing it is stopped too, and its
    // queue is emptied before it plays again.
    for (int i = GetChannelCount() - 1; i >= 0; --i)
      if (m_Channels[i]->group == group && m_Channels[i]->IsPlay()) m_Channels[i]->Stop();
  }
  m_Channels[n]->Play(false);
}

void ZSeManager::PlayLoop(int n) {
  if (IsChannel(n)) m_Channels[n]->Play(true);
}

void ZSeManager::Stop(int n) {
  if (IsChannel(n)) m_Channels[n]->Stop();
}

void ZSeManager::FadeOut(int n, int ms) {
  if (IsChannel(n)) m_Channels[n]->FadeOut(ms);
}

void ZSeManager::StopAll() {
  for (int i = GetChannelCount() - 1; i >= 0; --i) m_Channels[i]->Stop();
}

void ZSeManager::Update() {
  for (int i = GetChannelCount() - 1; i >= 0; --i) m_Channels[i]->Update();
}

namespace {

struct SeState {
  bool enabled = true;
  std::string fileName;
  std::vector<int> isPlay;
  std::vector<int> fadeSpeed;
};

void SetInts(ZSerializer& s, std::vector<int>& values, const char* name, bool save) {
  int count = static_cast<int>(values.size());
  s.Set(count, name);
  if (save) {
    for (int& v : values) s.Set(v, name);
    return;
  }
  values.clear();
  for (int i = 0; i < count; ++i) {
    // A value past the end is still read, so that the fault counts.
    const bool empty = s.IsGroupEmpty();
    int v = 0;
    s.Set(v, name);
    // Ends a count that is too large: with 5 announced and 3 present, the fourth read finds the
    // group empty and three values are kept.
    if (empty) return;
    values.push_back(v);
  }
}

bool TransferSe(ZSerializer& s, SeState& state, bool save) {
  s.SetMode(save);
  if (!s.Start("SND", 0)) return false;
  int enabled = state.enabled ? 1 : 0;
  s.Set(enabled, "m_Enabled");
  s.Set(state.fileName, "m_FileName");
  SetInts(s, state.isPlay, "IsPlayTable", save);
  SetInts(s, state.fadeSpeed, "FadeSpeedTable", save);
  s.End();
  state.enabled = enabled != 0;
  return true;
}

}  // namespace

void ZSeManager::SaveState(ZSerializer& s) {
  SeState state{m_Enabled, m_FileName, {}, {}};
  for (const auto& c : m_Channels) {
    // A loop that is fading out is saved as not playing, so it does not come back on load.
    state.isPlay.push_back(c->IsLoopRequested() && !c->IsFading() ? 1 : 0);
    state.fadeSpeed.push_back(c->fadeTime);
  }
  TransferSe(s, state, true);
}

void ZSeManager::LoadState(ZSerializer& s) {
  StopAll();
  SeState state;
  if (!TransferSe(s, state, false)) return;
  SetFile(state.fileName);
  // Restored after SetFile, which ignores names while the manager is disabled.
  m_Enabled = state.enabled;
  for (std::size_t i = 0; i < state.fadeSpeed.size() && i < m_Channels.size(); ++i)
    m_Channels[i]->fadeTime = state.fadeSpeed[i];
  for (std::size_t i = 0; i < state.isPlay.size() && i < m_Channels.size(); ++i)
    if (state.isPlay[i] == 1) m_Channels[i]->Play(true);
}

// Reads the same fields into a scratch state, so the serializer meets their faults while no
// manager changes.
void ZSeManager::TrialLoad(ZSerializer& s) {
  SeState scratch;
  TransferSe(s, scratch, false);
}
