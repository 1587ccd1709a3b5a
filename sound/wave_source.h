// Wave sources: the raw sample bytes of one sound file with their format.
// The PCM readers move through them; positions count from the first data
// byte and never leave the data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sound/wave_format.h"

class CWaveSourceBase {
 public:
  // Gives up the file; false when nothing was open.
  virtual bool Close() = 0;
  virtual bool Open(const std::string& name) = 0;
  virtual ~CWaveSourceBase() = default;
  // Bytes read, never past the end of the data.
  virtual std::uint32_t Read(void* buffer, std::uint32_t bytes) = 0;
  // Back to the first data byte.
  virtual int Reset() = 0;
  // Moves from the current position, held inside the data.
  virtual int Skip(std::int32_t bytes) = 0;
  virtual std::uint32_t GetCurrentPos() = 0;
  // Owned by the source; cbSize codec bytes follow it. Null when closed.
  virtual const WAVEFORMATEX* GetFormat() = 0;
  virtual std::uint32_t GetSize() = 0;
  // Bytes a decoder needs in front of the data (an MP3 source's first frame
  // header); empty for most sources.
  virtual std::string_view GetDecoderPrefix() const { return {}; }
};

// A RIFF WAVE file (loose, archived or a memory name), else an MP3 file on
// disk; null when neither opens.
CWaveSourceBase* OpenWaveSource(const std::string& name);
CWaveSourceBase* CreateMmioFile();
CWaveSourceBase* CreateMp3File();
