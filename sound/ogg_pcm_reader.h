// COggPCMReader: Ogg Vorbis through vorbisfile over the whole file held in
// memory, so loose files, archive members and memory names all open.
#pragma once

#include <vorbis/vorbisfile.h>

#include "platform/memory_file.h"
#include "sound/pcm_reader.h"

class COggPCMReader : public CPCMReaderBase {
 public:
  COggPCMReader();
  ~COggPCMReader() override;
  COggPCMReader(const COggPCMReader&) = delete;
  COggPCMReader& operator=(const COggPCMReader&) = delete;

  // Refuses streams that cannot seek and chains whose links differ in rate
  // or channels.
  bool Open(const std::string& name) override;
  // Zero-fills behind the end (loop off); returns the bytes decoded.
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
  std::uint32_t GetLength() override;
  std::uint32_t GetCurrentPos() override;
  bool SetCurrentPos(std::uint32_t bytes) override;
  void SetLoopMode(bool loop) override { m_Loop.loop = loop; }
  void SetLoopPos(std::uint32_t start, std::uint32_t end) override;
  const WAVEFORMATEX* GetFormat() override { return &m_Format; }
  // Whole frames: ov_pcm_total times the block align.
  std::uint32_t GetPCMLength() override;
  std::uint32_t SecToBytes(std::uint32_t seconds) override;
  std::uint32_t MsToBytes(std::uint32_t ms) override;
  std::uint32_t BytesToMs(std::uint32_t bytes) override;

 private:
  static std::size_t ReadCallback(void* out, std::size_t size, std::size_t count, void* self);
  static int SeekCallback(void* self, ogg_int64_t offset, int whence);
  static int CloseCallback(void* self);
  static long TellCallback(void* self);
  void Reset();
  bool IsLoaded() const { return m_Loaded; }

  WAVEFORMATEX m_Format{};
  zvn::ZLoopState m_Loop;
  OggVorbis_File m_Vorbis{};
  int m_Section = 0;
  CMemoryFile m_File;
  std::uint32_t m_ReadOffset = 0;
  bool m_Loaded = false;
};
