// The format records of sound data as RIFF WAVE files store them: the
// 18-byte WAVEFORMATEX (codec-specific bytes may follow it) and the MPEG
// layer-3 form that MP3 sources describe their frames with.
#pragma once

#include <cstdint>

#pragma pack(push, 2)
struct WAVEFORMATEX {
  std::uint16_t wFormatTag;
  std::uint16_t nChannels;
  std::uint32_t nSamplesPerSec;
  std::uint32_t nAvgBytesPerSec;
  std::uint16_t nBlockAlign;
  std::uint16_t wBitsPerSample;
  std::uint16_t cbSize;
};

struct MPEGLAYER3WAVEFORMAT {
  WAVEFORMATEX wfx;
  std::uint16_t wID;
  std::uint32_t fdwFlags;
  std::uint16_t nBlockSize;
  std::uint16_t nFramesPerBlock;
  std::uint16_t nCodecDelay;
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(sizeof(MPEGLAYER3WAVEFORMAT) == 30);

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_MPEG = 0x50;
inline constexpr std::uint16_t WAVE_FORMAT_MPEGLAYER3 = 0x55;
inline constexpr std::uint16_t MPEGLAYER3_ID_MPEG = 1;
inline constexpr std::uint32_t MPEGLAYER3_FLAG_PADDING_OFF = 2;

// Signed 16-bit PCM of the given channels and rate.
inline WAVEFORMATEX Pcm16Format(int channels, long rate) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<std::uint16_t>(channels);
  f.nSamplesPerSec = static_cast<std::uint32_t>(rate);
  f.wBitsPerSample = 16;
  f.nBlockAlign = static_cast<std::uint16_t>(channels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
  return f;
}
