// Our software mixer: 44100 Hz stereo, signed 16-bit. Sound buffers are
// voices over shared, immutable PCM that a worker thread decodes; streams
// (MIDI, a movie's sound) are inputs rendered on demand. Every input goes
// through its mixer line and the master line.
//
// Two timelines: in real time the device callback pulls the mixer and a
// command takes effect at the next buffer; on the virtual clock every
// command takes effect at the sample of the clock reading when it was made,
// and the callback hands out a block only once the clock has passed its end,
// so the output is the same on every run.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/pcm_reader.h"
#include "sound/wave_format.h"

namespace zvn {

inline constexpr int kMixRate = 44100;

// The four lines of our mixer, process-wide: 0 master (acts on everything),
// 1 wave (sound buffers, a movie's sound), 2 synth (MIDI), 3 CD. Each side
// is 0 to 0xFFFF; a muted line gives 0.
inline constexpr int kMixerLines = 4;
inline constexpr int kMasterLine = 0;
inline constexpr int kWaveLine = 1;
inline constexpr int kSynthLine = 2;
inline constexpr int kCdLine = 3;

struct ZMixerLine {
  std::atomic<std::uint32_t> left{0xFFFF};
  std::atomic<std::uint32_t> right{0xFFFF};
  std::atomic<bool> mute{false};
  // Left and right gains.
  std::array<float, 2> Gain() const;
};
ZMixerLine& MixerLine(int line);

// Hundredths of a decibel to a gain: 10^(v/2000), -10000 exactly 0.
float VolumeToGain(int volume);

// The decoded PCM of one file, 16 bits per sample, one or two channels. A
// few shared decoding threads append chunks and publish the decoded frame
// count; readers look only below it. Memory follows the data, not the
// reader's claim.
class ZPcmData {
 public:
  // Queues reader (8- to 32-bit integer PCM of format, at most claimFrames
  // frames) for decoding, a chunk at a turn so that a short sound is not
  // held up behind a long one; the reader is released once it is read.
  ZPcmData(ZPCMReaderPtr reader, const WAVEFORMATEX& format, std::uint64_t claimFrames);
  // Takes the data off the queue, waiting for a chunk in progress.
  ~ZPcmData();
  ZPcmData(const ZPcmData&) = delete;
  ZPcmData& operator=(const ZPcmData&) = delete;

  int Channels() const { return m_Channels; }
  std::uint32_t Rate() const { return m_Rate; }
  bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
  std::uint64_t Decoded() const { return m_Decoded.load(std::memory_order_acquire); }
  // The end: the claim while decoding, then the frames the data really had.
  std::uint64_t Frames() const { return IsDone() ? Decoded() : m_Claim; }
  // frame < Decoded().
  std::int16_t Sample(std::uint64_t frame, int channel) const {
    return m_Chunks[frame >> kChunkShift][(frame & (kChunkFrames - 1)) * m_Channels + channel];
  }
  // Blocks until frame is decoded or the data ends before it.
  void WaitFor(std::uint64_t frame) const;

  // The next chunk, on a decoding thread; false once the data is done.
  bool DecodeChunk();

 private:
  static constexpr int kChunkShift = 15;
  static constexpr std::uint64_t kChunkFrames = std::uint64_t{1} << kChunkShift;

  void Finish();

  int m_Channels;
  std::uint32_t m_Rate;
  std::uint64_t m_Claim;
  ZPCMReaderPtr m_Reader;
  WAVEFORMATEX m_Format;
  std::vector<std::uint8_t> m_Raw;
  std::size_t m_NextChunk = 0;
  bool m_Queued = false;
  std::vector<std::unique_ptr<std::int16_t[]>> m_Chunks;
  std::atomic<std::uint64_t> m_Decoded{0};
  std::atomic<bool> m_Done{false};
  mutable std::mutex m_WaitLock;
  mutable std::condition_variable m_Progress;
};

// An input rendered on demand, added to the mix under one line: the MIDI
// synthesizer, a movie's sound. Render is called on the mixing thread with
// the mixer locked and adds (never stores) interleaved stereo.
class ZAudioStream {
 public:
  virtual ~ZAudioStream() = default;
  virtual void Render(float* stereo, int frames) = 0;
};

// A stream fed by a producer (a movie's decoder) through a ring buffer of
// interleaved stereo 16-bit frames; it plays silence when it runs dry.
class ZRingBufferStream : public ZAudioStream {
 public:
  explicit ZRingBufferStream(std::size_t frames) : m_Ring(frames * 2) {}
  // Frames taken (fewer when the ring is full).
  std::size_t Write(const std::int16_t* stereo, std::size_t frames);
  void Render(float* stereo, int frames) override;

 private:
  std::mutex m_Lock;
  std::vector<std::int16_t> m_Ring;
  std::size_t m_Read = 0;
  std::size_t m_Count = 0;  // frames held
};

struct ZVoice;

class ZSoundMixer {
 public:
  ZSoundMixer() = default;
  ~ZSoundMixer();
  ZSoundMixer(const ZSoundMixer&) = delete;
  ZSoundMixer& operator=(const ZSoundMixer&) = delete;

  // Voices: one per sound buffer, stopped at frame 0, volume 0, its file's
  // rate. The handle stays valid until DestroyVoice.
  ZVoice* CreateVoice(std::shared_ptr<const ZPcmData> data);
  void DestroyVoice(ZVoice* voice);
  // From frame 0.
  void Play(ZVoice* voice, bool loop);
  // From where it is.
  void Resume(ZVoice* voice, bool loop);
  // Stops where it is, at once.
  void Halt(ZVoice* voice);
  // Stops and rewinds at once; what played fades out in 25 ms on its own.
  void Stop(ZVoice* voice);
  bool IsPlaying(ZVoice* voice);
  std::uint64_t GetFrame(ZVoice* voice);
  void SetFrame(ZVoice* voice, std::uint64_t frame);
  void SetVolume(ZVoice* voice, int volume);
  int GetVolume(ZVoice* voice);
  // 0: the file's own rate.
  void SetFrequency(ZVoice* voice, std::uint32_t hz);
  std::uint32_t GetFrequency(ZVoice* voice);
  // Frames [start, end) repeat while looping; end 0 is the end of the data.
  void SetLoopRegion(ZVoice* voice, std::uint64_t start, std::uint64_t end);
  // Every voice halts (a reopened device), no tails.
  void HaltAll();

  void AddStream(ZAudioStream* stream, int line);
  void RemoveStream(ZAudioStream* stream);
  // Runs command with the mixer locked once the mix has caught up with the
  // clock: a stream's state changes at the sample of the clock reading.
  void Apply(const std::function<void()>& command);

  // The device side. Start begins a timeline at the current clock reading;
  // Finish releases a callback waiting for the clock.
  void Start(bool virtualClock);
  // On the virtual clock the device thread may lag the clock: waits (two
  // seconds at most) until every whole block of blockFrames already due has
  // been handed out.
  void DrainDue(int blockFrames);
  void Finish();
  // The device callback: interleaved stereo frames.
  void Fill(std::int16_t* out, int frames);
  // Frames handed to the device since Start.
  std::uint64_t Delivered();

 private:
  struct StreamEntry {
    ZAudioStream* stream;
    int line;
  };

  std::uint64_t ClockFrames() const;
  // On the virtual clock, mixes up to the clock's sample before a command.
  void Sync();
  void MixInto(std::int16_t* out, int frames);
  void Collect();

  std::mutex m_Lock;
  std::condition_variable m_ClockMoved;
  std::vector<std::unique_ptr<ZVoice>> m_Voices;  // tails included
  std::vector<StreamEntry> m_Streams;
  std::vector<float> m_Bus;
  std::vector<float> m_StreamBus;
  bool m_Virtual = false;
  bool m_Finished = false;
  std::uint32_t m_StartTime = 0;
  std::uint64_t m_Mixed = 0;  // frames mixed since Start
  std::deque<std::int16_t> m_Pending;  // mixed, not yet handed out
};

// The mixer every sound buffer and stream plays through.
ZSoundMixer& SoundMixer();

}  // namespace zvn
