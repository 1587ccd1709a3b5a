// CvxRawWave: plain PCM WAVE straight from its wave source.
#pragma once

#include <memory>

#include "sound/pcm_reader.h"
#include "sound/wave_source.h"

class CvxRawWave : public virtual CPCMReaderBase {
 public:
  CvxRawWave();
  ~CvxRawWave() override;
  CvxRawWave(const CvxRawWave&) = delete;
  CvxRawWave& operator=(const CvxRawWave&) = delete;

  // Format tag 1 only.
  bool Open(const std::string& name) override;
  // Takes an open source (owned from then on); the same checks as Open.
  bool OpenSource(CWaveSourceBase* source);
  // Zero-fills behind the end (loop off); returns the bytes read.
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  std::uint32_t GetLength() override;
  std::uint32_t GetCurrentPos() override;
  bool SetCurrentPos(std::uint32_t bytes) override;
  void SetLoopMode(bool loop) override { m_Loop.loop = loop; }
  void SetLoopPos(std::uint32_t start, std::uint32_t end) override;
  const WAVEFORMATEX* GetFormat() override { return m_Format; }
  // The data chunk's bytes.
  std::uint32_t GetPCMLength() override;
  std::uint32_t SecToBytes(std::uint32_t seconds) override;
  std::uint32_t MsToBytes(std::uint32_t ms) override;
  std::uint32_t BytesToMs(std::uint32_t bytes) override;
  virtual std::uint32_t GetSourceSize();

 private:
  std::uint32_t BytesPerSec() const { return m_Format ? m_Format->nAvgBytesPerSec : 0; }

  const WAVEFORMATEX* m_Format = nullptr;
  std::unique_ptr<CWaveSourceBase> m_Source;
  zvn::ZLoopState m_Loop;
};
