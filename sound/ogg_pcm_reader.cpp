/*
 * Decodes Ogg Vorbis to 16-bit PCM from a copy of the file held in memory. Open reads the file and
 * hands vorbisfile four callbacks that work on m_File through m_ReadOffset, then checks the stream
 * and fills m_Format. Read passes a decode and a seek step to the shared loop, which tracks the
 * place in m_Loop. Positions come in three units: PCM bytes for SetCurrentPos, samples for the
 * loop points and milliseconds for GetCurrentPos.
 */
#include "sound/ogg_pcm_reader.h"

#include <algorithm>
#include <cstring>

CPCMReaderBase* CreateOggPCMReader() { return new COggPCMReader; }

COggPCMReader::COggPCMReader() = default;

COggPCMReader::~COggPCMReader() { Reset(); }

void COggPCMReader::Reset() {
  // m_Loaded guards ov_clear, which calls CloseCallback and so must run while m_File and m_Vorbis
  // are still intact.
  if (m_Loaded) ov_clear(&m_Vorbis);
  m_Loaded = false;
  m_Vorbis = {};
  m_Format = {};
  m_File.Close();
  m_ReadOffset = 0;
  // The loop points go but the loop flag stays, so SetLoopMode holds across Open while SetLoopPos
  // has to follow it.
  m_Loop.position = m_Loop.loopStart = m_Loop.loopEnd = 0;
}

std::size_t COggPCMReader::ReadCallback(void* out, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<COggPCMReader*>(self);
  if (size == 0) return 0;
  // A seek may have left the offset behind the end. With 1000 bytes and offset 1200 the min gives
  // 1000, so left is 0 instead of wrapping.
  const std::size_t left = r->m_File.GetSize() - std::min<std::size_t>(r->m_ReadOffset, r->m_File.GetSize());
  const std::size_t n = std::min(size * count, left);
  if (n == 0) return 0;
  std::memcpy(out, r->m_File.GetMemory() + r->m_ReadOffset, n);
  r->m_ReadOffset += static_cast<std::uint32_t>(n);
  return n / size;
}

int COggPCMReader::SeekCallback(void* self, ogg_int64_t offset, int whence) {
  auto* r = static_cast<COggPCMReader*>(self);
  ogg_int64_t to;
  switch (whence) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = r->m_ReadOffset + offset; break;
    case SEEK_END: to = r->m_File.GetSize() + offset; break;
    default: return -1;
  }
  // The read callback cuts at the end; a place before the start is no place.
  if (to < 0 || to > 0xFFFFFFFFll) return -1;
  r->m_ReadOffset = static_cast<std::uint32_t>(to);
  return 0;
}

int COggPCMReader::CloseCallback(void* self) { return static_cast<COggPCMReader*>(self)->m_File.Close() == 0 ? 0 : -1; }

long COggPCMReader::TellCallback(void* self) { return static_cast<long>(static_cast<COggPCMReader*>(self)->m_ReadOffset); }

bool COggPCMReader::Open(const std::string& name) {
  Reset();
  if (m_File.Read(ZPath(name)) != 0) {
    Reset();
    return false;
  }
  const ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
  if (ov_open_callbacks(this, &m_Vorbis, nullptr, 0, callbacks) != 0) {
    // After a failed open there is nothing for ov_clear to free, and m_Loaded is still false, so
    // Reset only closes the file.
    m_Vorbis = {};
    Reset();
    return false;
  }
  // Set before the checks below, so that Reset in each of them also frees the vorbisfile state.
  m_Loaded = true;
  if (!ov_seekable(&m_Vorbis)) {
    Reset();
    return false;
  }
  const vorbis_info* info = ov_info(&m_Vorbis, -1);
  // Every link is read in one format: a chain that changes it is refused.
  for (long link = 0; info && link < ov_streams(&m_Vorbis); ++link) {
    // Setting info to null both ends the loop and makes the test below refuse the file.
    const vorbis_info* other = ov_info(&m_Vorbis, static_cast<int>(link));
    if (!other || other->channels != info->channels || other->rate != info->rate) info = nullptr;
  }
  if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0) {
    Reset();
    return false;
  }
  // vorbisfile can leave a chain whose first link is one page long at its
  // last link after opening; every reader starts at the first sample.
  if (ov_pcm_tell(&m_Vorbis) != 0 && ov_pcm_seek(&m_Vorbis, 0) != 0) {
    Reset();
    return false;
  }
  m_Format = Pcm16Format(info->channels, info->rate);
  return true;
}

std::uint32_t COggPCMReader::Read(void* buffer, std::uint32_t bytes) {
  if (!buffer || bytes == 0 || !IsLoaded()) return 0;
  auto decode = [this](std::uint8_t* out, std::uint32_t n) {
    std::uint32_t got = 0;
    while (got < n) {
      const int max = static_cast<int>(std::min<std::uint32_t>(n - got, 1u << 30));
      // The arguments ask for little-endian, 2-byte, signed samples. One call may give far less
      // than asked, hence the loop; zero or an error ends the pass short, which ReadWithLoops
      // takes as the end of the data.
      const long r = ov_read(&m_Vorbis, reinterpret_cast<char*>(out + got), max, 0, 2, 1, &m_Section);
      if (r <= 0) break;
      got += static_cast<std::uint32_t>(r);
    }
    return got;
  };
  auto seek = [this] { return SetCurrentPos(m_Loop.loopStart * m_Format.nBlockAlign); };
  return zvn::ReadWithLoops(m_Loop, m_Format.nBlockAlign, static_cast<std::uint8_t*>(buffer), bytes, decode, seek);
}

bool COggPCMReader::SetCurrentPos(std::uint32_t bytes) {
  if (!IsLoaded()) return false;
  // vorbisfile seeks by sample: at 4 bytes a block, byte 4000 is sample 1000. A failed seek leaves
  // m_Loop.position alone and ends a looping Read.
  if (ov_pcm_seek(&m_Vorbis, bytes / m_Format.nBlockAlign) != 0) return false;
  m_Loop.position = bytes;
  return true;
}

void COggPCMReader::SetLoopPos(std::uint32_t start, std::uint32_t end) {
  m_Loop.loopStart = start;
  m_Loop.loopEnd = end;
}

std::uint32_t COggPCMReader::GetLength() {
  return IsLoaded() ? static_cast<std::uint32_t>(ov_time_total(&m_Vorbis, -1) * 1000) : 0;
}

std::uint32_t COggPCMReader::GetCurrentPos() {
  return IsLoaded() ? static_cast<std::uint32_t>(ov_time_tell(&m_Vorbis) * 1000) : 0;
}

std::uint32_t COggPCMReader::GetPCMLength() {
  if (!IsLoaded()) return 0;
  const ogg_int64_t samples = ov_pcm_total(&m_Vorbis, -1);
  return samples > 0 ? static_cast<std::uint32_t>(samples * m_Format.nBlockAlign) : 0;
}

std::uint32_t COggPCMReader::SecToBytes(std::uint32_t seconds) {
  return IsLoaded() ? seconds * m_Format.nAvgBytesPerSec : 0;
}

std::uint32_t COggPCMReader::MsToBytes(std::uint32_t ms) {
  return static_cast<std::uint32_t>(m_Format.nAvgBytesPerSec * static_cast<double>(ms) * 0.001);
}

std::uint32_t COggPCMReader::BytesToMs(std::uint32_t bytes) {
  if (m_Format.nAvgBytesPerSec == 0) return 0;
  // The product needs 64 bits, as 32 would overflow from about 4.3 million bytes on. At 176400
  // bytes a second, 88200 bytes give 500 ms.
  return static_cast<std::uint32_t>(std::uint64_t{bytes} * 1000 / m_Format.nAvgBytesPerSec);
}
