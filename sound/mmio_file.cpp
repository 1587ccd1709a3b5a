#include "sound/mmio_file.h"

#include <algorithm>
#include <cstring>

#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Chunk {
  std::uint32_t id = 0;
  std::uint32_t start = 0;  // first byte behind the 8-byte header
  std::uint32_t size = 0;   // as stored; may reach past the file
};

constexpr std::uint32_t FourCc(const char (&s)[5]) {
  return static_cast<std::uint8_t>(s[0]) | static_cast<std::uint8_t>(s[1]) << 8 |
         static_cast<std::uint8_t>(s[2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24;
}

// Walks the chunks from `from` to `end` for the first with the id (and, for
// "RIFF", the form type); chunks of odd size are followed by a pad byte.
bool FindChunk(const std::uint8_t* image, std::uint32_t from, std::uint32_t end, std::uint32_t id,
               std::uint32_t form, Chunk& out) {
  std::uint64_t at = from;
  while (at + 8 <= end) {
    Chunk c{Le32(image + at), static_cast<std::uint32_t>(at + 8), Le32(image + at + 4)};
    if (c.id == id && (form == 0 || (c.start + 4 <= end && Le32(image + c.start) == form))) {
      out = c;
      return true;
    }
    at = std::uint64_t{c.start} + c.size + (c.size & 1);
  }
  return false;
}

// PCM needs channels, bits and rate, and gets a missing block align or byte
// rate worked out from them; compressed data need channels, rate and block
// align. Nothing downstream divides by a zero.
bool CheckFormat(WAVEFORMATEX& f) {
  if (f.nChannels == 0 || f.nSamplesPerSec == 0) return false;
  if (f.wFormatTag != WAVE_FORMAT_PCM) return f.nBlockAlign != 0;
  if (f.wBitsPerSample == 0) return false;
  if (f.nBlockAlign == 0 || f.nAvgBytesPerSec == 0) {
    const std::uint64_t align = std::uint64_t{f.nChannels} * ((f.wBitsPerSample + 7u) / 8u);
    const std::uint64_t rate = align * f.nSamplesPerSec;
    if (align > 0xFFFF || rate > 0xFFFFFFFFu) return false;
    f.nBlockAlign = static_cast<std::uint16_t>(align);
    f.nAvgBytesPerSec = static_cast<std::uint32_t>(rate);
  }
  return true;
}

}  // namespace

vxMmioFile::~vxMmioFile() { Close(); }

bool vxMmioFile::Open(const std::string& name) {
  Close();
  m_FileName = name;
  if (m_File.Read(ZPath(name)) != 0) {
    ErrorLogger().Out("%s%s%s", "vxMmioFile::open ", name.c_str(), "のファイル読み込み時のエラー"_sj);
    return false;
  }
  if (!OpenImage(reinterpret_cast<const std::uint8_t*>(m_File.GetMemory()), m_File.GetSize())) {
    Close();
    return false;
  }
  return true;
}

bool vxMmioFile::OpenImage(const std::uint8_t* image, std::uint32_t size) {
  Chunk riff, fmt, data;
  if (!FindChunk(image, 0, size, FourCc("RIFF"), FourCc("WAVE"), riff)) return false;
  const auto riffEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{riff.start} + riff.size, size));
  if (!FindChunk(image, riff.start + 4, riffEnd, FourCc("fmt "), 0, fmt)) {
    ErrorLogger().Out("%s", "CSound::LoadWaveFile : fmtチャンクが指定できない"_sj);
    return false;
  }
  const std::uint32_t fmtHeld = std::min(fmt.size, riffEnd - fmt.start);
  std::vector<std::uint8_t> block(std::max<std::uint32_t>(fmtHeld, sizeof(WAVEFORMATEX)), 0);
  std::memcpy(block.data(), image + fmt.start, fmtHeld);
  const std::uint64_t afterFmt = std::uint64_t{fmt.start} + fmt.size + (fmt.size & 1);
  if (afterFmt > riffEnd ||
      !FindChunk(image, static_cast<std::uint32_t>(afterFmt), riffEnd, FourCc("data"), 0, data)) {
    ErrorLogger().Out("%s", "CSound::LoadWaveFile : データチャンクに行けない"_sj);
    return false;
  }
  WAVEFORMATEX format;
  std::memcpy(&format, block.data(), sizeof format);
  if (!CheckFormat(format)) return false;
  // Codec bytes beyond the chunk are not there to hand on.
  format.cbSize = static_cast<std::uint16_t>(std::min<std::size_t>(format.cbSize, block.size() - sizeof format));
  std::memcpy(block.data(), &format, sizeof format);

  m_Image = image;
  m_FormatBlock = std::move(block);
  m_DataStart = data.start;
  // A damaged size would have the caller allocate what the file never holds.
  m_DataSize = std::min(data.size, size - data.start);
  m_Position = m_DataStart;
  return true;
}

bool vxMmioFile::Close() {
  if (!IsOpen()) return false;
  m_Image = nullptr;
  m_FormatBlock.clear();
  m_DataSize = m_DataStart = m_Position = 0;
  m_File.Close();
  return true;
}

std::uint32_t vxMmioFile::Read(void* buffer, std::uint32_t bytes) {
  if (!IsOpen()) return 0;
  const std::uint32_t n = std::min(bytes, m_DataStart + m_DataSize - m_Position);
  std::memcpy(buffer, m_Image + m_Position, n);
  m_Position += n;
  return n;
}

int vxMmioFile::Reset() {
  if (!IsOpen()) return 0;
  m_Position = m_DataStart;
  return static_cast<int>(m_Position);
}

int vxMmioFile::Skip(std::int32_t bytes) {
  if (!IsOpen()) return 0;
  const std::int64_t to = std::int64_t{m_Position} + bytes;
  m_Position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(to, m_DataStart, m_DataStart + m_DataSize));
  return static_cast<int>(m_Position);
}

std::uint32_t vxMmioFile::GetCurrentPos() {
  if (!IsOpen()) return static_cast<std::uint32_t>(-1);
  ErrorLogger().Out("gcp dwDataPos %d", static_cast<int>(m_DataStart));
  return m_Position - m_DataStart;
}

const WAVEFORMATEX* vxMmioFile::GetFormat() {
  return IsOpen() ? reinterpret_cast<const WAVEFORMATEX*>(m_FormatBlock.data()) : nullptr;
}
