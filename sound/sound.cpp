/*
 * Plays decoded files through the shared mixer and runs the audio device that pulls the mix. A
 * CSound turns its calls into commands on one mixer voice and converts milliseconds to frames and
 * back, while CDirectSound opens a backend whose callback asks the mixer for blocks. The count of
 * live sounds creates the device with the first and destroys it with the last. The set of sounds
 * lets Load share data already held and lets the device release buffers before it closes.
 */
#include "sound/sound.h"

#include <cstdlib>

#include "platform/error_logger.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/sj.h"
#include "sound/audio_backend.h"
#include "sound/sound_mixer.h"

namespace {

constexpr int kSilence = -10000;

int g_SoundCount = 0;
std::unique_ptr<CDirectSound> g_Device;
ZAudioBackend* g_Backend = nullptr;

// Integer PCM of one or two channels whose frames hold their samples.
bool IsMixable(const WAVEFORMATEX& f) {
  // A block align of 0 passes because Load fills it in; any other must cover the samples, since
  // the decoder reads them at offsets inside a frame.
  return f.wFormatTag == WAVE_FORMAT_PCM && f.nSamplesPerSec != 0 && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16 || f.wBitsPerSample == 24 || f.wBitsPerSample == 32) &&
         (f.nBlockAlign == 0 || f.nBlockAlign >= f.nChannels * f.wBitsPerSample / 8);
}

}  // namespace

// 3725042 ms gives 1 h, 2 m, 5 s and 42 ms. A negative ms leaves the outputs untouched.
int CSoundBase::ConvertMsToTime(int ms, int& h, int& m, int& s, int& rest) {
  if (ms < 0) return -1;
  h = ms / 3600000;
  m = ms / 60000 % 60;
  s = ms / 1000 % 60;
  rest = ms % 1000;
  return 0;
}

int CSoundBase::ConvertTimeToMs(int& total, int h, int m, int s, int ms) {
  if (h < 0 || m < 0 || s < 0 || ms < 0) return -1;
  total = h * 3600000 + m * 60000 + s * 1000 + ms;
  return 0;
}

// ---- CSound

std::set<CSound*> CSound::s_Sounds;

CSound::CSound() : m_Factory(new CPCMReaderFactory) {
  if (++g_SoundCount == 1) {
    g_Device.reset();
    g_Device = std::make_unique<CDirectSound>();
  }
  s_Sounds.insert(this);
}

// The sound leaves the set before the device goes, because closing an open device walks the set
// through ReleaseAll.
CSound::~CSound() {
  ReleaseBuffer();
  s_Sounds.erase(this);
  if (--g_SoundCount == 0) g_Device.reset();
}

CDirectSound* CSound::Device() { return g_Device.get(); }

int CSound::Load(const std::string& name) {
  if (!g_Device || !g_Device->IsOpen()) return 1;
  // Done before the new file is tried, so a failed load leaves the sound empty rather than on its
  // old file.
  ReleaseBuffer();
  if (name.empty()) return 0;
  for (CSound* other : s_Sounds) {
    if (other == this || other->m_FileName != name) continue;
    if (!other->m_Data) return 1;
    m_Data = other->m_Data;
    m_BytesPerSec = other->m_BytesPerSec;
    m_BlockAlign = other->m_BlockAlign;
    m_Voice = zvn::SoundMixer().CreateVoice(m_Data);
    m_FileName = name;
    return 0;
  }
  if (!m_Factory.Get()) m_Factory.Reset(new CPCMReaderFactory);
  ZPCMReaderPtr reader(m_Factory->CreateReader(name));
  if (!reader) {
    ErrorLogger().Out("%s", ("CSound::Load "_sj + name + "のファイル読み込み時のエラー"_sj).c_str());
    return 1;
  }
  const WAVEFORMATEX* given = reader->GetFormat();
  if (!given || !IsMixable(*given)) {
    ErrorLogger().Out("%s", "CSound::LoadのCreateSoundBuffer()で失敗！"_sj);
    return 7;
  }
  WAVEFORMATEX format = *given;
  // A header without block align or byte rate gets them from the sample
  // format: the length and positions divide by them.
  if (format.nBlockAlign == 0) format.nBlockAlign = static_cast<std::uint16_t>(format.nChannels * format.wBitsPerSample / 8);
  m_BlockAlign = format.nBlockAlign;
  m_BytesPerSec = format.nAvgBytesPerSec ? format.nAvgBytesPerSec : format.nBlockAlign * format.nSamplesPerSec;
  reader->SetLoopMode(false);
  // The length has to be read before the move below; ZPcmData owns the reader from there and may
  // decode on a worker at once. A partial last frame is dropped.
  const std::uint64_t claim = reader->GetPCMLength() / m_BlockAlign;
  m_Data = std::make_shared<zvn::ZPcmData>(std::move(reader), format, claim);
  m_Voice = zvn::SoundMixer().CreateVoice(m_Data);
  m_FileName = name;
  return 0;
}

int CSound::ReleaseBuffer() {
  if (!m_Voice) return 0;
  // Stop leaves the mixer a short fading copy with its own hold on the data, so the sound fades
  // out although its voice and m_Data go.
  if (IsPlay()) Stop();
  zvn::SoundMixer().DestroyVoice(m_Voice);
  m_Voice = nullptr;
  m_Data.reset();
  m_FileName.clear();
  return 0;
}

int CSound::RestoreBuffer() {
  if (!m_FileName.empty()) return m_Voice ? 0 : 1;
  ReleaseBuffer();
  return 0;
}

int CSound::Play() {
  m_PauseCount = 0;
  if (!m_Voice) return 1;
  zvn::SoundMixer().Play(m_Voice, m_Loop);
  return 0;
}

int CSound::Stop() {
  if (m_Voice) zvn::SoundMixer().Stop(m_Voice);
  return 0;
}

// Pauses nest: two calls to Pause need two to Resume before the voice runs on from its halted
// position. A sound that is neither playing nor paused stays as it is.
int CSound::Pause() {
  if (m_PauseCount > 0) ++m_PauseCount;
  if (IsPlay()) {
    m_PauseCount = 1;
    zvn::SoundMixer().Halt(m_Voice);
  }
  return 0;
}

int CSound::Resume() {
  if (m_PauseCount == 0) return 0;
  if (--m_PauseCount == 0 && m_Voice) zvn::SoundMixer().Resume(m_Voice, m_Loop);
  return 0;
}

bool CSound::IsPlay() { return m_Voice && zvn::SoundMixer().IsPlaying(m_Voice); }

int CSound::SetLoopMode(bool loop) {
  // Reaches the voice with the next Play or Resume.
  m_Loop = loop;
  return 0;
}

// 44100 frames of 4 bytes at 176400 bytes a second are 1000 ms. The file's rate counts here,
// whatever SetFrequency has set.
std::int64_t CSound::FramesToMs(std::uint64_t frames) const {
  return static_cast<std::int64_t>(frames * m_BlockAlign * 1000 / m_BytesPerSec);
}

int CSound::GetCurrentPos() {
  if (!m_Voice || m_BytesPerSec == 0) return -1;
  return static_cast<int>(FramesToMs(zvn::SoundMixer().GetFrame(m_Voice)));
}

int CSound::SetCurrentPos(int ms) {
  if (!m_Voice || m_BytesPerSec == 0 || ms < 0) return -1;
  // 10 ms at 176400 bytes a second are 1764 bytes, or frame 441 with 4-byte frames; dividing by
  // the align last lands on a whole frame.
  const std::uint64_t frame = std::uint64_t(ms) * m_BytesPerSec / 1000 / m_BlockAlign;
  if (frame > m_Data->Frames()) return 2;
  zvn::SoundMixer().SetFrame(m_Voice, frame);
  return 0;
}

// While decoding: the reader's claim; then what the data really held.
int CSound::GetLength() { return m_Data ? static_cast<int>(FramesToMs(m_Data->Frames())) : 0; }

int CSound::SetVolume(int volume) {
  if (!m_Voice) return 1;
  if (volume < kSilence || volume > 0) return 2;
  zvn::SoundMixer().SetVolume(m_Voice, volume);
  return 0;
}

int CSound::GetVolume() { return m_Voice ? zvn::SoundMixer().GetVolume(m_Voice) : 1; }

int CSound::GetFrequency() {
  if (!m_Voice) return -1;
  const int hz = zvn::SoundMixer().GetFrequency(m_Voice);
  return hz ? hz : static_cast<int>(m_Data->Rate());
}

int CSound::SetFrequency(int hz) {
  if (!m_Voice) return 1;
  if (hz != 0 && (hz < 100 || hz > 100000)) return 2;
  zvn::SoundMixer().SetFrequency(m_Voice, static_cast<std::uint32_t>(hz));
  return 0;
}

std::uint64_t CSound::GetFrameCount() const { return m_Data ? m_Data->Frames() : 0; }

int CSound::SetLoopRegion(std::uint32_t start, std::uint32_t end) {
  if (!m_Voice) return 1;
  zvn::SoundMixer().SetLoopRegion(m_Voice, start, end);
  return 0;
}

int CSound::ReleaseAll() {
  for (CSound* s : std::set<CSound*>(s_Sounds)) s->ReleaseBuffer();
  return 0;
}

int CSound::RestoreAll() {
  for (CSound* s : std::set<CSound*>(s_Sounds)) s->RestoreBuffer();
  return 0;
}

// ---- CDirectSound

void CDirectSound::SetBackend(ZAudioBackend* backend) { g_Backend = backend; }

CDirectSound::CDirectSound() {
  if (Initialize() == 0) {
    AddMessageHook(this);
    m_Hooked = true;
  }
}

CDirectSound::~CDirectSound() {
  Release();
  if (m_Hooked) RemoveMessageHook(this);
}

int CDirectSound::Initialize() {
  Release();
  if (g_Backend) {
    m_Backend = g_Backend;
  } else {
    m_Owned = CreateSdlAudioBackend();
    m_Backend = m_Owned.get();
  }
  const int result = OpenBackend();
  if (result == 1) {
    ErrorLogger().Out("%s", "CDirectSound objectの作成に失敗"_sj);
    return 2;
  }
  if (result != 0) {
    ErrorLogger().Out("%s", "CDirectSound::Initializeに失敗"_sj);
    return 3;
  }
  m_Open = true;
  return 0;
}

// Sounds stop first, while the mixer still runs for the device. A backend that writes a file then
// gets the blocks already due, and Finish frees a callback waiting on the virtual clock before
// Close. m_Owned goes last because m_Backend may point to it.
void CDirectSound::Release() {
  if (m_Open) CSound::ReleaseAll();
  if (m_Backend) {
    if (m_Backend->WritesFile()) zvn::SoundMixer().DrainDue(kDeviceFrames);
    zvn::SoundMixer().Finish();
    m_Backend->Close();
  }
  m_Open = false;
  m_Backend = nullptr;
  m_Owned.reset();
}

// wParam is nonzero when the program comes to the front. If the device does not open again, m_Open
// turns false and later loads return 1.
LRESULT CDirectSound::OnMessage(ZWindowHandle, unsigned message, WPARAM wParam, LPARAM) {
  if (message != WM_ACTIVATEAPP || wParam == 0 || !m_Open || !m_Backend->IsRemoved()) return 0;
  // What played stays stopped, as for buffers lost to another program.
  zvn::SoundMixer().HaltAll();
  zvn::SoundMixer().Finish();
  m_Backend->Close();
  m_Open = OpenBackend() == 0;
  return 0;
}

int CDirectSound::OpenBackend() {
  // On the virtual clock the mix follows the clock, sample for sample.
  zvn::SoundMixer().Start(dynamic_cast<ZVirtualClock*>(&Clock()) != nullptr);
  // Start comes first, since the callback may ask for a block as soon as the backend is open.
  return m_Backend->Open([](std::int16_t* out, int frames) { zvn::SoundMixer().Fill(out, frames); });
}
