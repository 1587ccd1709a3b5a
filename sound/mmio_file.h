// vxMmioFile: a RIFF WAVE file held whole in memory. The "fmt " chunk is
// kept (at least 18 bytes, zero-padded) and reads stay inside "data".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_file.h"
#include "sound/wave_source.h"

class vxMmioFile : public virtual CWaveSourceBase {
 public:
  vxMmioFile() = default;
  ~vxMmioFile() override;
  vxMmioFile(const vxMmioFile&) = delete;
  vxMmioFile& operator=(const vxMmioFile&) = delete;

  bool Close() override;
  bool Open(const std::string& name) override;
  // The same walk over bytes the caller keeps alive while the source is open.
  bool OpenImage(const std::uint8_t* image, std::uint32_t size);
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  int Reset() override;
  int Skip(std::int32_t bytes) override;
  std::uint32_t GetCurrentPos() override;
  const WAVEFORMATEX* GetFormat() override;
  std::uint32_t GetSize() override { return m_DataSize; }

 private:
  bool IsOpen() const { return m_Image != nullptr; }

  std::string m_FileName;
  const std::uint8_t* m_Image = nullptr;  // the file's memory while open
  std::uint32_t m_DataSize = 0;
  std::vector<std::uint8_t> m_FormatBlock;
  std::uint32_t m_DataStart = 0;
  std::uint32_t m_Position = 0;  // offset into the image
  CMemoryFile m_File;
};
