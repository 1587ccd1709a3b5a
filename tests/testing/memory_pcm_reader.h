// PCM readers over bytes in memory and a factory that hands them out by
// name, counting what it opened: sound buffers tested without files.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sound/pcm_reader.h"

namespace zvn::testing {

// Feeds sound code from strings: a name is looked up in the factory's map, the entry found is
// copied into a new reader, and Read then walks through that copy from its own position. Two
// readers of one name therefore advance independently, and a later change to the map does not
// reach a reader already made. Entries must be in the map before their name is asked for, since
// other names go to the base factory.
struct MemorySound {
  WAVEFORMATEX format{};
  std::string pcm;
  // What GetPCMLength claims; 0: the size of pcm.
  std::uint32_t claim = 0;
};

inline WAVEFORMATEX PcmFormat(int channels, std::uint32_t rate, int bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<std::uint16_t>(channels);
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = static_cast<std::uint16_t>(bits);
  // Bytes of one sample across all channels: 2 channels at 16 bits give 4, and at 44100 Hz the
  // next line then gives 176400 bytes a second.
  f.nBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

inline std::string Samples16(const std::vector<std::int16_t>& s) {
  // The explicit byte length keeps zero bytes in the string; samples stay in the machine's own
  // byte order.
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

class MemoryPCMReader : public CPCMReaderBase {
 public:
  explicit MemoryPCMReader(MemorySound sound) : m_Sound(std::move(sound)) { ++Live(); }
  ~MemoryPCMReader() override { --Live(); }
  // Readers not yet released.
  static std::atomic<int>& Live() {
    static std::atomic<int> live{0};
    return live;
  }
  bool Open(const std::string&) override { return true; }
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override {
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, m_Sound.pcm.size() - m_At));
    std::memcpy(buffer, m_Sound.pcm.data() + m_At, n);
    // The rest of the buffer becomes silence while the return value counts real bytes only: with
    // 10 bytes of sound, reads of 8 return 8, then 2 with 6 zeros after them, then 0.
    std::memset(static_cast<char*>(buffer) + n, 0, bytes - n);
    m_At += n;
    return n;
  }
  std::uint32_t GetLength() override { return 0; }
  std::uint32_t GetCurrentPos() override { return 0; }
  // Seeking is refused, so the position moves only through Read.
  bool SetCurrentPos(std::uint32_t) override { return false; }
  void SetLoopMode(bool) override {}
  void SetLoopPos(std::uint32_t, std::uint32_t) override {}
  const WAVEFORMATEX* GetFormat() override { return &m_Sound.format; }
  std::uint32_t GetPCMLength() override {
    return m_Sound.claim ? m_Sound.claim : static_cast<std::uint32_t>(m_Sound.pcm.size());
  }
  std::uint32_t SecToBytes(std::uint32_t) override { return 0; }
  std::uint32_t MsToBytes(std::uint32_t) override { return 0; }
  std::uint32_t BytesToMs(std::uint32_t) override { return 0; }

 private:
  MemorySound m_Sound;
  std::size_t m_At = 0;
};

// Shared by every sound of a test through SetReaderFactory.
class MemoryReaderFactory : public CPCMReaderFactory {
 public:
  CPCMReaderBase* CreateReader(const std::string& name) override {
    auto it = sounds.find(name);
    if (it == sounds.end()) return CPCMReaderFactory::CreateReader(name);
    // Counted only for names in the map, not for those passed to the base factory.
    ++opened;
    return new MemoryPCMReader(it->second);
  }
  std::map<std::string, MemorySound> sounds;
  int opened = 0;
};

}  // namespace zvn::testing
