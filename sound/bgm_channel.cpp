/*
 * Drives a CD drive, two stream slots and one MIDI player as a single channel with a current and a
 * ready item. Load prepares the ready side; Play stops the current item, swaps the ready one in
 * and starts it, and the other controls branch on m_Kind to reach the right player and fader.
 * Finished fades and waits are noticed in Update, so it has to be called regularly. Saving stores
 * names and flags, and restoring goes back through Load and Play.
 */
#include "sound/bgm_channel.h"

#include "platform/error_logger.h"
#include "platform/memory_file.h"
#include "platform/sj.h"
#include "script/field_readers.h"
#include "script/ini_file.h"
#include "sound/channel_state.h"
#include "sound/sound_settings.h"

namespace {

constexpr int kMidiLine = 2;
constexpr int kCDLine = 3;

// There is one drive per machine: once it failed to open, ":N" names go
// to the track files for the rest of the run.
bool g_CDMissing = false;

bool FileExists(const std::string& name) { return CMemoryFile().Exists(ZPath(name)) == 0; }

}  // namespace

bool ZBgmChannel::IsCDMissing() { return g_CDMissing; }
void ZBgmChannel::ForgetCDMissing() { g_CDMissing = false; }

ZBgmChannel::ZBgmChannel() = default;

ZBgmChannel::~ZBgmChannel() {
  StopCurrent();
  m_CD.Close();
}

// The first character is skipped as the colon, so ":07" gives 7. The 0 for a wrong length is no
// disc track, and CCDDA::Play refuses it.
int ZBgmChannel::ParseTrackNo(const std::string& name) {
  if (name.size() < 2 || name.size() > 4) {
    ErrorLogger().Out("%s", "トラック番号の指定に誤りがある"_sj);
    return 0;
  }
  int n = 0;
  for (std::size_t i = 1; i < name.size(); ++i) n = n * 10 + (name[i] - '0');
  return n;
}

std::string ZBgmChannel::TrackToFile(int n) {
  std::string base = "Track/";
  // Writes three digits, so 42 becomes "042". Adding 10 before the last remainder keeps a negative
  // n a digit too: -8 gives 2 in the last place.
  for (int div : {100, 10, 1}) base.push_back(static_cast<char>('0' + (n / div % 10 + 10) % 10));
  base.push_back('.');
  // The loop files come first, so a track that has both is played with its loop points.
  for (const char* ext : {"ogg.sli", "wav.sli", "ogg", "wav", "mid"})
    if (FileExists(base + ext)) return base + ext;
  return {};
}

bool ZBgmChannel::Load(const std::string& given) {
  if (!m_Enabled) return true;
  if (given.empty()) return false;
  // Keeps the name as given, not the track file it may turn into, so a restored save chooses
  // between drive and file again.
  m_FileNameReady = given;
  std::string name = given;
  if (name[0] == ':' && SoundSettings().useCD && !g_CDMissing && !m_CD.IsOpen()) {
    if (m_CD.Open(SoundSettings().cdDrive) != 0) g_CDMissing = true;
  }
  // Also true when the open just above failed, so the same call goes on with the track file: ":7"
  // may become "Track/007.ogg" and load as a stream below.
  if (name[0] == ':' && (!SoundSettings().useCD || g_CDMissing)) {
    const int track = ParseTrackNo(name);
    name = TrackToFile(track);
    if (name.empty()) {
      ErrorLogger().Out("BGM track %d has no file under Track/.", track);
      m_ReadyKind = kNone;
      return false;
    }
  }
  if (name[0] == ':') {
    m_Track = ParseTrackNo(name);
    m_ReadyKind = kCD;
    return m_CD.IsOpen();
  }
  const std::string ext = GetLowerExtension(name);
  if (ext == "mid") {
    // The ready and the current item share one MIDI player, so a tune still playing has to stop
    // before the next is opened.
    if (m_Midi.IsPlay()) m_Midi.Stop();
    m_ReadyKind = kMidi;
    return m_Midi.Open(name.c_str()) == 0;
  }
  if (ext == "wav" || ext == "ogg" || ext == "mp3") return LoadStream(name, "");
  if (ext == "sli") {
    // Dropping the four characters of ".sli" leaves the sound's name: "Track/007.ogg.sli" names
    // "Track/007.ogg".
    const std::string audio = name.substr(0, name.size() - 4);
    const std::string inner = GetLowerExtension(audio);
    if (inner != "wav" && inner != "ogg") return false;
    return LoadStream(audio, name);
  }
  return false;
}

// A loop file's region repeats once the first pass reaches its end; keys
// that do not fit the sound loop the whole of it.
bool ZBgmChannel::LoadStream(const std::string& name, const std::string& loopFile) {
  m_ReadyKind = kStream;
  if (m_Ready->Load(name) != 0) return false;
  if (loopFile.empty()) return true;
  int start = 0, length = 0;
  const bool hasStart = ZIniFile::ReadInt(ZPath(loopFile), "LoopStart", start);
  const bool hasLength = ZIniFile::ReadInt(ZPath(loopFile), "LoopLength", length);
  if (!hasStart && !hasLength) return true;
  const auto frames = static_cast<std::int64_t>(m_Ready->GetFrameCount());
  // Summed in 64 bits, as two large ints from the file could overflow. The end is exclusive and
  // may equal the frame count: start 200 and length 800 fit a sound of 1000 frames.
  const std::int64_t end = std::int64_t(start) + length;
  if (!hasStart || !hasLength || start < 0 || length <= 0 || end > frames) {
    ErrorLogger().Out("The loop points of %s (start %d, length %d) do not fit its %lld samples; the whole sound loops.",
                      loopFile.c_str(), start, length, static_cast<long long>(frames));
    return true;
  }
  m_Ready->SetLoopRegion(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end));
  return true;
}

// Leaves m_Kind and the item in place, so a Play with nothing ready starts the same item again.
void ZBgmChannel::StopCurrent() {
  switch (m_Kind) {
    case kCD:
      if (m_CD.IsOpen()) m_CD.Stop();
      m_MixerFader.StopLine(kCDLine);
      break;
    case kStream:
      m_Current->Stop();
      m_Fader.level = SoundSettings().musicMaxVolume;
      m_Fader.Stop();
      break;
    case kMidi:
      m_Midi.Stop();
      m_MixerFader.StopLine(kMidiLine);
      break;
    default:
      break;
  }
}

bool ZBgmChannel::Play(bool loop) {
  if (!m_Enabled) return true;
  if (m_ReadyKind != kNone) {
    // This and the release below need the old m_Kind and m_Current, so they come before the swap.
    StopCurrent();
    if (m_Kind == kStream) m_Current->ReleaseBuffer();
    std::swap(m_Current, m_Ready);
    m_Kind = m_ReadyKind;
    m_ReadyKind = kNone;
    m_FileName = std::exchange(m_FileNameReady, {});
  }
  int result = 0;
  switch (m_Kind) {
    case kCD:
      if (m_CD.IsOpen()) {
        m_CD.SetLoop(loop);
        result = m_CD.PlayTrack(m_Track);
      }
      break;
    case kStream:
      // The swap may have changed which slot is current, so the fader is pointed at it again on
      // each start.
      m_Fader.target = m_Current;
      m_Fader.level = SoundSettings().musicMaxVolume;
      m_Fader.Stop();
      m_Current->SetLoopMode(loop);
      result = m_Current->Play();
      break;
    case kMidi:
      m_Midi.SetLoopMode(loop);
      result = m_Midi.Play();
      break;
    default:
      break;
  }
  // The drive is let go once another kind plays; Load opens it again for the next ":N" name.
  if (m_CD.IsOpen() && m_Kind != kCD) m_CD.Close();
  m_Watch.Reset();
  // Holds whether the item loops, not whether it sounds: a one-shot item is saved as not playing.
  m_IsPlay = loop;
  m_Fading = false;
  return result == 0;
}

void ZBgmChannel::Stop() {
  StopCurrent();
  m_Fading = false;
  m_IsPlay = false;
}

void ZBgmChannel::FadeOut(int ms) {
  if (ms < 0) ms = m_FadeSpeed;
  switch (m_Kind) {
    case kCD:
      m_MixerFader.FadeOutLine(kCDLine, ms);
      break;
    case kStream:
      m_Fader.FadeOut(ms);
      break;
    case kMidi:
      m_MixerFader.FadeOutLine(kMidiLine, ms);
      break;
    default:
      break;
  }
  // Tells Update that a fade was asked for, since IsFading alone is false both before a fade and
  // after it.
  m_Fading = true;
}

bool ZBgmChannel::IsFading() {
  switch (m_Kind) {
    case kCD:
      return m_MixerFader.IsFading(kCDLine);
    case kStream:
      return m_Fader.IsFading();
    case kMidi:
      return m_MixerFader.IsFading(kMidiLine);
    default:
      return false;
  }
}

bool ZBgmChannel::IsPlay() {
  switch (m_Kind) {
    case kCD:
      return m_CD.IsPlay();
    case kStream:
      return m_Current->IsPlay();
    case kMidi:
      return m_Midi.IsPlay();
    default:
      return false;
  }
}

void ZBgmChannel::Update() {
  if (m_Fading && !IsFading()) {
    Stop();
    m_Fading = false;
  }
  if (m_WaitEnd && !IsPlay()) m_WaitEnd = false;
  // The watch is reset in Play, so a timed wait counts from the last Play, not from the call that
  // set it.
  if (m_TimedWait > 0 && m_Watch.GetTime() > static_cast<std::uint32_t>(m_TimedWait)) m_TimedWait = 0;
}

// With an item playing, ms is ignored and the wait lasts until it stops; otherwise ms becomes a
// timed wait.
void ZBgmChannel::WaitEnd(int ms) {
  if (IsPlay())
    m_WaitEnd = true;
  else
    m_TimedWait = ms;
}

// Stops the music in both directions. While disabled, Load and Play report success and do nothing.
void ZBgmChannel::SetEnabled(bool enabled) {
  Stop();
  m_Enabled = enabled;
}

void ZBgmChannel::SaveState(ZSerializer& s) {
  // An item that is fading out is saved as not playing, so it does not come back at full length.
  ZChannelState state{m_FileName, m_FileNameReady, m_FadeSpeed, m_IsPlay && !m_Fading, m_Enabled};
  state.Save(s, "BGM");
}

void ZBgmChannel::LoadState(ZSerializer& s) {
  // Comes before the group is looked for, so the music is stopped even when the save has none.
  Stop();
  ZChannelState state;
  if (!state.Load(s, "BGM")) return;
  m_WaitEnd = false;
  m_TimedWait = 0;
  RestoreItems(*this, state);
}

void ZBgmChannel::TrialLoad(ZSerializer& s) {
  ZChannelState scratch;
  scratch.Load(s, "BGM");
}
