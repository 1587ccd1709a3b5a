/*
 * Hands out the bytes of a wave source as they are, with no decoding. Open gets the source for a
 * name and OpenSource keeps it only if its format is plain PCM; before that, Read and the size
 * queries give 0. Read runs the shared loop over the source, and a loop goes back through
 * SetCurrentPos.
 */
#include "sound/raw_wave.h"

#include "platform/error_logger.h"
#include "platform/sj.h"

CPCMReaderBase* CreateRawWave() { return new CvxRawWave; }

// Looping is on until SetLoopMode(false), unlike in the Ogg reader.
CvxRawWave::CvxRawWave() { m_Loop.loop = true; }

CvxRawWave::~CvxRawWave() = default;

bool CvxRawWave::Open(const std::string& name) {
  CWaveSourceBase* source = OpenWaveSource(name);
  return source && OpenSource(source);
}

bool CvxRawWave::OpenSource(CWaveSourceBase* source) {
  // Ownership is taken before the checks, so a refused source is deleted on return, and a source
  // held from before stays in use.
  std::unique_ptr<CWaveSourceBase> held(source);
  const WAVEFORMATEX* format = held->GetFormat();
  if (!format) {
    ErrorLogger().Out("%s", "CvxRawWave:getWaveFotmat失敗"_sj);
    return false;
  }
  if (format->wFormatTag != WAVE_FORMAT_PCM) return false;
  m_Source = std::move(held);
  m_Format = format;
  m_Loop.position = m_Loop.loopStart = m_Loop.loopEnd = 0;
  return true;
}

std::uint32_t CvxRawWave::Read(void* buffer, std::uint32_t bytes) {
  if (!buffer || bytes == 0 || !m_Source) return 0;
  auto decode = [this](std::uint8_t* out, std::uint32_t n) { return m_Source->Read(out, n); };
  auto seek = [this] { return SetCurrentPos(m_Loop.loopStart * m_Format->nBlockAlign); };
  return zvn::ReadWithLoops(m_Loop, m_Format->nBlockAlign, static_cast<std::uint8_t*>(buffer), bytes, decode, seek);
}

bool CvxRawWave::SetCurrentPos(std::uint32_t bytes) {
  if (!m_Source) return false;
  m_Source->Reset();
  // Skip moves on from the place Reset leaves and takes a signed count, hence the cap.
  if (bytes != 0) m_Source->Skip(static_cast<std::int32_t>(std::min<std::uint32_t>(bytes, 0x7FFFFFFF)));
  m_Loop.position = bytes;
  return true;
}

void CvxRawWave::SetLoopPos(std::uint32_t start, std::uint32_t end) {
  m_Loop.loopStart = start;
  m_Loop.loopEnd = end;
}

std::uint32_t CvxRawWave::GetSourceSize() { return m_Source ? m_Source->GetSize() : 0; }

std::uint32_t CvxRawWave::GetPCMLength() { return GetSourceSize(); }

std::uint32_t CvxRawWave::GetLength() { return BytesToMs(GetPCMLength()); }

std::uint32_t CvxRawWave::GetCurrentPos() { return m_Source ? BytesToMs(m_Source->GetCurrentPos()) : 0; }

std::uint32_t CvxRawWave::SecToBytes(std::uint32_t seconds) {
  return m_Format ? m_Format->nBlockAlign * m_Format->nSamplesPerSec * seconds : 0;
}

std::uint32_t CvxRawWave::MsToBytes(std::uint32_t ms) { return ms / 1000 * BytesPerSec(); }

std::uint32_t CvxRawWave::BytesToMs(std::uint32_t bytes) {
  if (BytesPerSec() == 0) return 0;
  return static_cast<std::uint32_t>(std::uint64_t{bytes} * 1000 / BytesPerSec());
}
