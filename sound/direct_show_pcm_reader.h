// CDirectShowPCMReader: any other sound file on disk that FFmpeg decodes.
// The file is read whole and reaches FFmpeg only through an I/O context over
// that memory; FFmpeg may open nothing else (no nested files or addresses).
// Archive members and memory names are not files for it, and MPEG audio is
// left to the ACM reader so that every MP3 decodes through libmpg123.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory_file.h"
#include "sound/av_decoder.h"
#include "sound/pcm_reader.h"

struct AVFormatContext;
struct AVPacket;

class CDirectShowPCMReader : public virtual CPCMReaderBase {
 public:
  CDirectShowPCMReader();
  ~CDirectShowPCMReader() override;
  CDirectShowPCMReader(const CDirectShowPCMReader&) = delete;
  CDirectShowPCMReader& operator=(const CDirectShowPCMReader&) = delete;

  bool Open(const std::string& name) override;
  // The bytes decoded: at the end (loop off) the rest is left as it was.
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  std::uint32_t GetLength() override;
  std::uint32_t GetCurrentPos() override;
  bool SetCurrentPos(std::uint32_t bytes) override;
  void SetLoopMode(bool loop) override { m_Loop = loop; }
  void SetLoopPos(std::uint32_t, std::uint32_t) override {}
  const WAVEFORMATEX* GetFormat() override { return &m_Format; }
  // Exact for a WAVE of whole blocks (ADPCM, A-law...); else the stream's
  // duration in whole samples, the container's estimate.
  std::uint32_t GetPCMLength() override;
  std::uint32_t SecToBytes(std::uint32_t seconds) override;
  std::uint32_t MsToBytes(std::uint32_t ms) override;
  std::uint32_t BytesToMs(std::uint32_t bytes) override;

 private:
  // Decodes the next packets of the stream into pcm; false at the end.
  bool DecodeMore(std::vector<std::uint8_t>& pcm);
  void Close();

  WAVEFORMATEX m_Format{};
  CMemoryFile m_File;
  zvn::ZAvMemoryInput m_Input;
  AVFormatContext* m_Container = nullptr;  // m_Input's
  AVPacket* m_Packet = nullptr;
  int m_Stream = -1;
  zvn::ZAvDecoder m_Decoder;
  zvn::ZPendingPcm m_Output;
  bool m_Drained = false;
  std::uint64_t m_BlockSamples = 0;  // from the data chunk; 0 unknown
  std::uint64_t m_Position = 0;  // samples decoded, from the last seek target
  bool m_Loop = true;
};
