// vxMp3File: an MP3 file on disk described by its first frame header as an
// MPEG layer-3 format. The data run from behind that header to the ID3v1
// tag, or the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory_file.h"
#include "sound/wave_source.h"

class vxMp3File : public virtual CWaveSourceBase {
 public:
  vxMp3File() = default;
  ~vxMp3File() override;
  vxMp3File(const vxMp3File&) = delete;
  vxMp3File& operator=(const vxMp3File&) = delete;

  bool Close() override;
  // Loose files only: archive members and memory names are refused.
  bool Open(const std::string& name) override;
  // The same parse over bytes the caller keeps alive while the source is open.
  bool OpenImage(const std::uint8_t* image, std::uint32_t size);
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  int Reset() override;
  int Skip(std::int32_t bytes) override;
  std::uint32_t GetCurrentPos() override { return m_Open ? m_Position - m_DataStart : 0; }
  const WAVEFORMATEX* GetFormat() override { return m_Open ? &m_Format.wfx : nullptr; }
  const MPEGLAYER3WAVEFORMAT& GetMp3Format() const { return m_Format; }
  std::uint32_t GetSize() override { return m_DataSize; }
  // The first frame's header, which the data leave out.
  std::string_view GetDecoderPrefix() const override;

 private:
  bool m_Open = false;
  const std::uint8_t* m_Image = nullptr;
  MPEGLAYER3WAVEFORMAT m_Format{};
  std::uint32_t m_DataSize = 0;
  std::uint32_t m_DataStart = 0;
  std::uint32_t m_Position = 0;  // offset into the image
  CMemoryFile m_File;
};
