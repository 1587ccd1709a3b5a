// vxACMtoPCM: compressed WAVE and MP3 from a wave source, decoded by the
// decoder the source's format tag names: libmpg123 for MPEG audio (tags
// 0x55 and 0x50), else the libavcodec decoder of FFmpeg's RIFF table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/pcm_reader.h"
#include "sound/wave_source.h"

class vxACMtoPCM : public virtual CPCMReaderBase {
 public:
  // Turns the source's bytes into PCM in pieces.
  class Decoder;

  vxACMtoPCM();
  ~vxACMtoPCM() override;
  vxACMtoPCM(const vxACMtoPCM&) = delete;
  vxACMtoPCM& operator=(const vxACMtoPCM&) = delete;

  // Any format tag but 1 that a decoder takes.
  bool Open(const std::string& name) override;
  // Takes an open source (owned from then on); the same steps as Open.
  bool OpenSource(CWaveSourceBase* source);
  // Silence behind the end (loop off) counts as read: the request is filled.
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  std::uint32_t GetLength() override;
  std::uint32_t GetCurrentPos() override;
  bool SetCurrentPos(std::uint32_t bytes) override;
  void SetLoopMode(bool loop) override { m_Loop = loop; }
  // Loops always run over the whole data.
  void SetLoopPos(std::uint32_t, std::uint32_t) override {}
  const WAVEFORMATEX* GetFormat() override { return &m_PcmFormat; }
  // MP3 from libmpg123's frame scan; block formats from their block count;
  // else FFmpeg's estimate.
  std::uint32_t GetPCMLength() override;
  std::uint32_t SecToBytes(std::uint32_t seconds) override;
  std::uint32_t MsToBytes(std::uint32_t ms) override;
  std::uint32_t BytesToMs(std::uint32_t bytes) override;
  // PCM bytes that one block of the source yields; 0 when unknown.
  std::uint32_t GetBlockSize() const { return m_BlockSize; }

 private:
  std::uint32_t SourceBytesPerSec() const { return m_SourceFormat ? m_SourceFormat->nAvgBytesPerSec : 0; }

  const WAVEFORMATEX* m_SourceFormat = nullptr;
  WAVEFORMATEX m_PcmFormat{};
  std::unique_ptr<Decoder> m_Decoder;
  zvn::ZPendingPcm m_Output;
  std::uint32_t m_BlockSize = 0;
  std::unique_ptr<CWaveSourceBase> m_Source;
  bool m_Loop = true;
};
