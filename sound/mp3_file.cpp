/*
 * Serves an MP3 held in memory as a wave source. OpenImage steps over a leading ID3v2 tag, turns
 * the first frame header into m_Format and marks out the data, which begins right after that
 * 4-byte header; GetDecoderPrefix gives the header itself. Read, Reset and Skip move m_Position,
 * which stays between m_DataStart and the end of the data.
 */
#include "sound/mp3_file.h"

#include <algorithm>
#include <cstring>

#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// kbit/s by [MPEG-1][layer I, II, III][index]; index 0 is free format, 15 forbidden.
constexpr int kBitrates[2][3][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};
// By [MPEG-1][index]; index 3 has no entry and is refused before the lookup.
constexpr std::uint32_t kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};

}  // namespace

vxMp3File::~vxMp3File() { Close(); }

bool vxMp3File::Open(const std::string& name) {
  Close();
  if (m_File.Read(ZPath(name)) != 0) return false;
  // Contents from an archive or a memory view are refused before the header is looked at.
  if (m_File.IsFromArchive() || m_File.IsMemoryView() ||
      !OpenImage(reinterpret_cast<const std::uint8_t*>(m_File.GetMemory()), m_File.GetSize())) {
    m_File.Close();
    return false;
  }
  return true;
}

bool vxMp3File::OpenImage(const std::uint8_t* image, std::uint32_t size) {
  // The ID3v1 check below looks at the last 128 bytes, so they must exist.
  if (size <= 128) return false;
  std::uint32_t tagLength = 0;
  if (image[0] == 'I') {
    if (image[1] != 'D' || image[2] != '3') return false;
    // Seven bits a byte: 0, 0, 2, 1 is 2 * 128 + 1 = 257. The 10-byte tag header comes on top, and
    // a footer flagged from version 4 on adds 10 more.
    tagLength = ((image[6] * 128u + image[7]) * 128u + image[8]) * 128u + image[9];
    tagLength += image[3] >= 4 && (image[5] & 0x10) ? 20 : 10;
    // Leaves more than 128 bytes after the tag, so the frame header lies inside the image.
    if (std::uint64_t{tagLength} + 128 >= size) return false;
  }
  const std::uint8_t* h = image + tagLength;
  if (h[0] != 0xFF || (h[1] & 0xF8) == 0) return false;
  const int mpeg1 = h[1] & 0x08 ? 1 : 0;
  const int layer = (h[1] >> 1) & 3;  // 3 = I, 2 = II, 1 = III
  if (layer == 0) {
    ErrorLogger().Out("%s", "vxMp3File::Open MP3が無効なレイヤ"_sj);
    return false;
  }
  const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
  // Neither is a frame header; the rate would be divided by below.
  if (bitrateIndex == 15 || rateIndex == 3) return false;
  // The layer bits count down while the table counts up: layer III has bits 1 and takes row 2.
  const auto bitrate = static_cast<std::uint32_t>(kBitrates[mpeg1][3 - layer][bitrateIndex]);
  const std::uint32_t rate = kRates[mpeg1][rateIndex];

  m_Format = {};
  WAVEFORMATEX& f = m_Format.wfx;
  f.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  f.nChannels = (h[3] >> 6) == 3 ? 1 : 2;
  f.nSamplesPerSec = rate;
  f.nAvgBytesPerSec = bitrate * 1000 / 8;
  f.nBlockAlign = 1;
  f.wBitsPerSample = 0;
  f.cbSize = sizeof(MPEGLAYER3WAVEFORMAT) - sizeof(WAVEFORMATEX);
  m_Format.wID = MPEGLAYER3_ID_MPEG;
  m_Format.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  // Rounded down: 128 kbit/s at 44100 Hz gives 417 bytes. Free format has bitrate 0 and so a block
  // size of 0.
  m_Format.nBlockSize = static_cast<std::uint16_t>(bitrate * 144000 / rate);
  m_Format.nFramesPerBlock = 1;
  m_Format.nCodecDelay = 1393;

  std::uint32_t end = size;
  if (std::memcmp(image + size - 128, "TAG", 3) == 0) end -= 128;
  m_Image = image;
  m_DataStart = tagLength + 4;
  // An ID3v1 tag over the header itself leaves no data.
  m_DataSize = end > m_DataStart ? end - m_DataStart : 0;
  m_Position = m_DataStart;
  m_Open = true;
  return true;
}

bool vxMp3File::Close() {
  if (!m_Open) return false;
  m_Open = false;
  m_Image = nullptr;
  m_DataSize = m_DataStart = m_Position = 0;
  m_File.Close();
  return true;
}

std::uint32_t vxMp3File::Read(void* buffer, std::uint32_t bytes) {
  if (!m_Open) return 0;
  // Cannot wrap below zero, as m_Position never passes the end of the data; at the end it gives 0.
  const std::uint32_t n = std::min(bytes, m_DataStart + m_DataSize - m_Position);
  std::memcpy(buffer, m_Image + m_Position, n);
  m_Position += n;
  return n;
}

int vxMp3File::Reset() {
  if (!m_Open) return -1;
  m_Position = m_DataStart;
  return 0;
}

int vxMp3File::Skip(std::int32_t bytes) {
  if (bytes == 0) return 0;
  if (!m_Open) return -1;
  // Signed 64 bits let a long backward skip go negative and clamp to the start instead of
  // wrapping.
  const std::int64_t to = std::int64_t{m_Position} + bytes;
  m_Position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(to, m_DataStart, m_DataStart + m_DataSize));
  // An offset into the image, not into the data: without a tag, skipping 100 from the start
  // returns 104.
  return static_cast<int>(m_Position);
}

std::string_view vxMp3File::GetDecoderPrefix() const {
  if (!m_Open) return {};
  // m_DataStart is at least 4 while open. The view points into the image and lasts no longer than
  // it.
  return {reinterpret_cast<const char*>(m_Image) + m_DataStart - 4, 4};
}
