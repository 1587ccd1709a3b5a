// PCM readers turn one sound file into signed PCM in a WAVEFORMATEX the
// sound buffers take, and the factory picks the reader for a file.
//
// Read never logs and touches nothing shared, so the sound device may decode
// on a thread of its own; Open and the other operations belong to the thread
// that made the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/wave_format.h"

class CPCMReaderBase {
 public:
  virtual ~CPCMReaderBase() = default;
  virtual void Release() { delete this; }
  // False when this reader cannot take the file.
  virtual bool Open(const std::string& name) = 0;
  // Fills the buffer with PCM; see each reader for what follows the end.
  virtual std::uint32_t Read(void* buffer, std::uint32_t bytes) = 0;
  // Milliseconds.
  virtual std::uint32_t GetLength() = 0;
  virtual std::uint32_t GetCurrentPos() = 0;
  // A PCM byte offset.
  virtual bool SetCurrentPos(std::uint32_t bytes) = 0;
  virtual void SetLoopMode(bool loop) = 0;
  // Samples; end 0 is the end of the data.
  virtual void SetLoopPos(std::uint32_t start, std::uint32_t end) = 0;
  virtual const WAVEFORMATEX* GetFormat() = 0;
  // Bytes of PCM in the whole file.
  virtual std::uint32_t GetPCMLength() = 0;
  virtual std::uint32_t SecToBytes(std::uint32_t seconds) = 0;
  virtual std::uint32_t MsToBytes(std::uint32_t ms) = 0;
  virtual std::uint32_t BytesToMs(std::uint32_t bytes) = 0;
};

// Releases a reader that may be null.
struct ZReleaseReader {
  void operator()(CPCMReaderBase* reader) const {
    if (reader) reader->Release();
  }
};
using ZPCMReaderPtr = std::unique_ptr<CPCMReaderBase, ZReleaseReader>;

class CPCMReaderFactory {
 public:
  virtual ~CPCMReaderFactory() = default;
  // Ogg Vorbis, plain WAVE, other files FFmpeg decodes, then compressed WAVE
  // and MP3: the first reader that opens the file, or null after the line
  // "CPCMReaderFactory::CreateReader Openできない-<name>". Release the reader.
  virtual CPCMReaderBase* CreateReader(const std::string& name);
};

CPCMReaderBase* CreateOggPCMReader();
CPCMReaderBase* CreateRawWave();
CPCMReaderBase* CreateDirectShowPCMReader();
CPCMReaderBase* CreateACMtoPCM();

namespace zvn {

// The read loop of the Ogg and raw readers. decode(chunk, n) -> bytes got
// fills from the data; a pass ends at the end of the data or at the loop end
// (samples, 0 none). With loop on, seek() moves back to the loop start and
// the fill goes on; a pass that yields nothing straight after a move back
// (an empty source, an empty loop) ends it. The rest of the buffer is
// zero-filled; the result is the bytes decoded.
struct ZLoopState {
  bool loop = false;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t position = 0;  // PCM bytes since the last seek
};

template <class Decode, class Seek>
std::uint32_t ReadWithLoops(ZLoopState& s, std::uint32_t blockAlign, std::uint8_t* buffer, std::uint32_t bytes,
                            Decode decode, Seek seek) {
  std::uint32_t done = 0;
  bool justSought = false;
  while (done < bytes) {
    std::uint32_t chunk = bytes - done;
    bool atLoopEnd = false;
    if (s.loop && s.loopEnd > 0) {
      const std::uint64_t limit = std::uint64_t{s.loopEnd} * blockAlign;
      const std::uint64_t left = limit > s.position ? limit - s.position : 0;
      if (left <= chunk) {
        chunk = static_cast<std::uint32_t>(left);
        atLoopEnd = true;
      }
    }
    const std::uint32_t got = chunk ? decode(buffer + done, chunk) : 0;
    done += got;
    s.position += got;
    if (got > 0) justSought = false;
    if (got == chunk && !atLoopEnd) continue;
    if (!s.loop || (got == 0 && justSought) || !seek()) break;
    justSought = true;
  }
  std::fill(buffer + done, buffer + bytes, std::uint8_t{0});
  return done;
}

// Decoded PCM not yet handed out.
struct ZPendingPcm {
  std::vector<std::uint8_t> bytes;
  std::size_t offset = 0;
  std::size_t Left() const { return bytes.size() - offset; }
  void Clear() {
    bytes.clear();
    offset = 0;
  }
};

// The read loop of the FFmpeg and ACM readers: hands out pending PCM and
// has decodeMore() (false at the end of the data) refill it; at the end,
// with loop on, seekToStart() moves back and the fill goes on, unless the
// last move back gave nothing. The result is the bytes written.
template <class DecodeMore, class SeekToStart>
std::uint32_t ReadPieces(ZPendingPcm& pending, bool loop, std::uint8_t* out, std::uint32_t bytes,
                         DecodeMore decodeMore, SeekToStart seekToStart) {
  std::uint32_t done = 0;
  bool justSought = false;
  while (done < bytes) {
    if (pending.Left() > 0) {
      const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(pending.Left(), bytes - done));
      std::copy_n(pending.bytes.data() + pending.offset, n, out + done);
      pending.offset += n;
      done += n;
      continue;
    }
    pending.Clear();
    if (decodeMore(pending.bytes)) {
      justSought = false;
      continue;
    }
    if (!loop || justSought || !seekToStart()) break;
    justSought = true;
  }
  return done;
}

}  // namespace zvn
