/*
 * Keeps the play, pause and position state of a song on top of one shared synthesizer. Open only
 * loads the bytes; OpenDevice later parses them into m_Song, whose presence stands for an open
 * device. The synthesizer reports no end of song, so state calls poll for it through CheckEnd,
 * which turns an end into a stop. A new front runs the device test first, then creates the device
 * that the test chose.
 */
#include "sound/midi_player.h"

#include <filesystem>

#include "platform/error_logger.h"
#include "platform/sj.h"
#include "sound/midi_synth.h"

namespace {

constexpr int kNullDevice = 0;
constexpr int kSynthDevice = 2;

int g_DeviceKind = kSynthDevice;
bool g_TestPending = true;
bool g_FontGiven = false;
std::string g_Font;

zvn::ZMidiSynth* Synth() { return zvn::ZMidiSynth::Current(); }

}  // namespace

// ---- the synthesizer device

CMIDIOutputMCI::~CMIDIOutputMCI() { Close(); }

int CMIDIOutputMCI::Open(const char* name) {
  // OpenDevice returns early while a song is held, so the old one must go before new bytes are
  // read.
  Close();
  if (m_File.Read(ZPath(name)) != 0) {
    ErrorLogger().Out("%s%s", "CMIDIOutputMCI::Openで読み込むファイルが無い"_sj, name ? name : "");
    return 1;
  }
  return 0;
}

int CMIDIOutputMCI::OpenDevice() {
  if (m_Song) return 0;
  auto song = std::make_shared<CSmfReader>();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_File.GetMemory());
  if (!Synth() || !song->Read(bytes, bytes ? m_File.GetSize() : 0)) {
    ErrorLogger().Out("%s", "CMIDIOutput::MIDIデバイスがオープンできない。"_sj);
    if (!song->Error().empty()) ErrorLogger().Out("%s: %s", m_File.GetFileName().c_str(), song->Error().c_str());
    return 1;
  }
  // Set only when a synthesizer exists, which is why code that has checked m_Song or m_Playing
  // calls Synth() without a null test.
  m_Song = std::move(song);
  return 0;
}

int CMIDIOutputMCI::Close() {
  m_File.Close();
  if (!m_Song) return 0;
  if (m_Playing) Stop();
  // What still rings of an ended song goes too.
  Synth()->Halt(this);
  m_Song.reset();
  m_SavedPos = 0;
  m_Position = 0;
  return 0;
}

int CMIDIOutputMCI::Play() {
  m_PauseCount = 0;
  if (OpenDevice() != 0) return 1;
  Stop();
  if (!Synth()->Start(this, m_Song, 0, m_Loop)) return 2;
  m_Playing = true;
  return 0;
}

void CMIDIOutputMCI::CheckEnd() {
  // Also true once another owner has started a song: PositionMs then gives -1, which StopDevice
  // logs and saves as 0.
  if (m_Playing && !Synth()->IsPlaying(this)) StopDevice();
}

int CMIDIOutputMCI::Stop() {
  CheckEnd();
  return StopDevice();
}

int CMIDIOutputMCI::StopDevice() {
  // Stops nest. Play, Stop, Stop takes the count to 1 and then 2; the first Resume only lowers it
  // to 1, and the second starts the song at m_SavedPos.
  if (m_PauseCount > 0)
    ++m_PauseCount;
  else if (m_PauseCount < 0)
    --m_PauseCount;
  if (!m_Song) return 1;
  if (!m_Playing) return 0;
  m_PauseCount = 1;
  m_SavedPos = Synth()->PositionMs(this);
  if (m_SavedPos < 0) {
    ErrorLogger().Out("%s", "CMIDIOutput::MIDIデバイスステータスが読み出せない。"_sj);
    m_SavedPos = 0;
  }
  // A song at its end has stopped already; its last notes ring out.
  if (Synth()->IsPlaying(this)) Synth()->Halt(this);
  m_Playing = false;
  m_Position = m_SavedPos;
  return 0;
}

int CMIDIOutputMCI::Resume() {
  CheckEnd();
  if (m_PauseCount == 0) return 0;
  if (--m_PauseCount != 0) return 0;
  if (OpenDevice() != 0) return 1;
  // Play over a running song leaves the count at 1 through its own Stop, so Resume can get here
  // with the song still playing.
  if (m_Playing) return 0;
  if (!Synth()->Start(this, m_Song, m_SavedPos, m_Loop)) return 2;
  m_PauseCount = 0;
  m_Playing = true;
  return 0;
}

bool CMIDIOutputMCI::IsPlay() {
  CheckEnd();
  return m_Playing;
}

int CMIDIOutputMCI::SetLoopMode(bool loop) {
  m_Loop = loop;
  if (m_Playing) Synth()->SetLoop(this, loop);
  return 0;
}

int CMIDIOutputMCI::GetCurrentPos() {
  CheckEnd();
  if (!m_Song) return -1;
  if (!m_Playing) return m_Position;
  const int ms = Synth()->PositionMs(this);
  if (ms < 0) ErrorLogger().Out("%s", "CMIDIOutputMCI::GetCurrentPosでMCI_STATUS(MCI_STATUS_POSITION)に失敗"_sj);
  return ms;
}

int CMIDIOutputMCI::SetCurrentPos(int ms) {
  CheckEnd();
  if (!m_Song) return -1;
  if (ms < 0 || ms > m_Song->LengthMs()) {
    ErrorLogger().Out("%s", "Err SetCurrentPos");
    return -1;
  }
  if (!m_Playing) {
    m_Position = ms;
    return 0;
  }
  // A seek during playback is a fresh start at ms, which also silences the notes now sounding.
  return Synth()->Start(this, m_Song, ms, m_Loop) ? 0 : 2;
}

int CMIDIOutputMCI::GetLength() { return m_Song ? m_Song->LengthMs() : -1; }

// ---- the front

CMidiPlayer::CMidiPlayer() {
  TestDevice();
  CreateDevice();
}

std::string CMidiPlayer::FindSoundFont() {
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

void CMidiPlayer::SetSoundFont(const std::string& path) {
  g_Font = path;
  g_FontGiven = true;
  g_TestPending = true;
}

void CMidiPlayer::TestDevice() {
  if (!g_TestPending) return;
  // Cleared before the test, so a font that fails is not tried again until SetSoundFont asks for
  // it.
  g_TestPending = false;
  const std::string font = g_FontGiven ? g_Font : FindSoundFont();
  if (!font.empty() && zvn::ZMidiSynth::Open(font)) {
    g_DeviceKind = kSynthDevice;
    return;
  }
  g_DeviceKind = kNullDevice;
  ErrorLogger().Out("No General MIDI sound font loads (%s): MIDI music is silent.", font.empty() ? "none found" : font.c_str());
}

// Needs TestDevice to have run, since g_DeviceKind starts out as the synthesizer.
void CMidiPlayer::CreateDevice() {
  if (g_DeviceKind == kSynthDevice)
    m_Device = std::make_unique<CMIDIOutputMCI>();
  else
    m_Device = std::make_unique<CMidiNullDevice>();
}
