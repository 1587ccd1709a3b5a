// ZAvDecoder: one FFmpeg audio decoder whose output is signed 16-bit
// interleaved PCM at the stream's own rate with at most two channels (more
// are mixed down to stereo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/wave_format.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace zvn {

// FFmpeg's own messages go nowhere: a broken file costs the caller's one line.
void QuietFfmpeg();

// A container over bytes in memory as FFmpeg's only input: no protocol and
// no nested open, so no file can make it read anything else (a playlist or
// concatenation naming other files). The bytes stay the caller's.
class ZAvMemoryInput {
 public:
  ZAvMemoryInput() = default;
  ~ZAvMemoryInput() { Close(); }
  ZAvMemoryInput(const ZAvMemoryInput&) = delete;
  ZAvMemoryInput& operator=(const ZAvMemoryInput&) = delete;

  // The opened container (its header read), or null.
  AVFormatContext* Open(const std::uint8_t* data, std::size_t size);
  void Close();

 private:
  static int Read(void* self, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* self, std::int64_t offset, int whence);

  const std::uint8_t* m_Data = nullptr;
  std::int64_t m_Size = 0;
  std::int64_t m_Offset = 0;
  AVIOContext* m_Io = nullptr;
  AVFormatContext* m_Container = nullptr;
};

// FFmpeg's sample count for a packet of that many bytes; 0 when unknown.
std::uint32_t PacketSamples(const AVCodecParameters* parameters, std::uint32_t bytes);
// The samples of data made of whole blocks (and a last partial one) of a
// codec whose block tells its sample count; 0 when it does not.
std::uint64_t BlockSamples(const AVCodecParameters* parameters, std::uint32_t dataSize);

class ZAvDecoder {
 public:
  ZAvDecoder() = default;
  ~ZAvDecoder();
  ZAvDecoder(const ZAvDecoder&) = delete;
  ZAvDecoder& operator=(const ZAvDecoder&) = delete;

  // False when the decoder does not open or gives no rate or channels.
  bool Open(const AVCodec* codec, const AVCodecParameters* parameters);
  // Decodes one packet (null data: drains) and appends its PCM to out.
  // False when the decoder refuses the packet; the next packet may work.
  bool Decode(const std::uint8_t* data, int size, std::vector<std::uint8_t>& out);
  // Forgets buffered data, for a seek.
  void Flush();
  const WAVEFORMATEX& GetFormat() const { return m_Format; }

 private:
  bool Drain(std::vector<std::uint8_t>& out);
  bool Convert(std::vector<std::uint8_t>& out);

  AVCodecContext* m_Context = nullptr;
  SwrContext* m_Resampler = nullptr;
  AVFrame* m_Frame = nullptr;
  AVPacket* m_Packet = nullptr;
  int m_InFormat = -1;
  int m_InChannels = 0;
  WAVEFORMATEX m_Format{};
};

}  // namespace zvn
