/*
 * Decodes sounds on worker threads and mixes them with streams into 16-bit stereo. ZDecodeQueue
 * has the ZPcmData objects fill their chunks, ZVoice::Mix resamples those chunks onto a float bus,
 * and ZSoundMixer guards voices and streams with m_Lock. On a real clock Fill mixes straight into
 * the device's block. On a virtual clock, commands such as Play first call Sync, which mixes up to
 * the present into m_Pending, and Fill hands that out once it is due. Start sets the mode and
 * zeroes the counts before a device opens; Finish ends the run and frees a waiting Fill.
 */
#include "sound/sound_mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/os/clock.h"

namespace zvn {

namespace {

constexpr int kTailMs = 25;
constexpr int kSilence = -10000;

std::uint64_t Fixed(std::uint64_t frame) { return frame << 32; }

}  // namespace

std::array<float, 2> ZMixerLine::Gain() const {
  if (mute.load()) return {0.0f, 0.0f};
  return {static_cast<float>(left.load()) / 65535.0f, static_cast<float>(right.load()) / 65535.0f};
}

ZMixerLine& MixerLine(int line) {
  static ZMixerLine lines[kMixerLines];
  return lines[line];
}

// Hundredths of a decibel to a factor: -2000 gives 0.1 and -600 about 0.5. At kSilence and below
// it is exactly 0, where the formula would leave 0.00001.
float VolumeToGain(int volume) {
  if (volume <= kSilence) return 0.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// ---- decoded data

namespace {

// The threads that decode every sound, each data a chunk at a turn in
// order of arrival. Made at the first sound and never destroyed: data
// alive at exit still takes itself off the queue safely.
class ZDecodeQueue {
 public:
  static ZDecodeQueue& Get() {
    static ZDecodeQueue* queue = new ZDecodeQueue;
    return *queue;
  }
  void Add(ZPcmData* data) {
    {
      std::lock_guard lock(m_Lock);
      m_Jobs.push_back(data);
    }
    m_Wake.notify_one();
  }
  void Remove(ZPcmData* data) {
    std::unique_lock lock(m_Lock);
    // A chunk in progress puts the data back on the queue when it ends, so
    // it leaves the queue only once no thread holds it.
    m_Idle.wait(lock, [&] { return std::find(m_Running.begin(), m_Running.end(), data) == m_Running.end(); });
    std::erase(m_Jobs, data);
  }

 private:
  static constexpr int kThreads = 2;

  ZDecodeQueue() {
    for (int i = 0; i < kThreads; ++i) std::thread(&ZDecodeQueue::Work, this).detach();
  }
  void Work() {
    std::unique_lock lock(m_Lock);
    for (;;) {
      m_Wake.wait(lock, [&] { return !m_Jobs.empty(); });
      // The data moves from m_Jobs to m_Running under one lock, so Remove finds it in one of them.
      // It is queued again only after its chunk ends, so two threads never decode the same data
      // and DecodeChunk needs no lock for its reader.
      ZPcmData* data = m_Jobs.front();
      m_Jobs.pop_front();
      m_Running.push_back(data);
      lock.unlock();
      const bool more = data->DecodeChunk();
      lock.lock();
      std::erase(m_Running, data);
      if (more) m_Jobs.push_back(data);
      m_Idle.notify_all();
    }
  }

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::condition_variable m_Idle;
  std::deque<ZPcmData*> m_Jobs;
  std::vector<ZPcmData*> m_Running;
};

}  // namespace

ZPcmData::ZPcmData(ZPCMReaderPtr reader, const WAVEFORMATEX& format, std::uint64_t claimFrames)
    : m_Channels(format.nChannels),
      m_Rate(format.nSamplesPerSec),
      m_Claim(claimFrames),
      m_Reader(std::move(reader)),
      m_Format(format) {
  // One slot for each chunk of the claim, rounded up. The vector keeps its size from here, so the
  // mixer can read finished chunks while a worker fills later ones.
  m_Chunks.resize((claimFrames + kChunkFrames - 1) >> kChunkShift);
  if (claimFrames == 0 || !m_Reader) {
    m_Reader.reset();
    m_Done = true;
    return;
  }
  m_Queued = true;
  // Comes last, because a worker may call DecodeChunk before this returns.
  ZDecodeQueue::Get().Add(this);
}

ZPcmData::~ZPcmData() {
  // Also when done: the thread that finished it may still be signalling.
  if (m_Queued) ZDecodeQueue::Get().Remove(this);
}

// Also returns when decoding ends before frame, so the caller has to look at the length again.
void ZPcmData::WaitFor(std::uint64_t frame) const {
  std::unique_lock lock(m_WaitLock);
  m_Progress.wait(lock, [&] { return IsDone() || Decoded() > frame; });
}

bool ZPcmData::DecodeChunk() {
  const int bytesPerSample = m_Format.wBitsPerSample / 8;
  const std::uint32_t align = m_Format.nBlockAlign;
  const std::uint64_t done = Decoded();
  if (m_NextChunk >= m_Chunks.size()) {
    Finish();
    return false;
  }
  m_Raw.resize(kChunkFrames * align);
  const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(kChunkFrames, m_Claim - done));
  const std::uint32_t got = m_Reader->Read(m_Raw.data(), want * align) / align;
  if (got == 0) {
    Finish();
    return false;
  }
  auto chunk = std::make_unique<std::int16_t[]>(kChunkFrames * m_Channels);
  for (std::uint32_t f = 0; f < got; ++f)
    for (int ch = 0; ch < m_Channels; ++ch) {
      const std::uint8_t* s = m_Raw.data() + f * align + ch * bytesPerSample;
      std::int16_t v;
      // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
      // 32512.
      if (bytesPerSample == 1)
        v = static_cast<std::int16_t>((s[0] - 128) * 256);
      else  // the top 16 bits of a little-endian sample
        v = static_cast<std::int16_t>(s[bytesPerSample - 1] << 8 | s[bytesPerSample - 2]);
      chunk[f * m_Channels + ch] = v;
    }
  // The chunk goes into its slot before m_Decoded is raised with release order; the mixer reads
  // only frames below that count and so never meets an empty slot.
  m_Chunks[m_NextChunk++] = std::move(chunk);
  {
    // Held for the store so that WaitFor cannot miss it between testing the count and going to
    // sleep.
    std::lock_guard lock(m_WaitLock);
    m_Decoded.store(done + got, std::memory_order_release);
  }
  m_Progress.notify_all();
  // A short read counts as the end of the data. So only the last chunk can be partly filled, and a
  // frame number still leads straight to its chunk.
  if (got < want || m_NextChunk >= m_Chunks.size()) {
    Finish();
    return false;
  }
  return true;
}

// The reader and its buffer go as soon as the data is read.
void ZPcmData::Finish() {
  m_Reader.reset();
  std::vector<std::uint8_t>().swap(m_Raw);
  {
    std::lock_guard lock(m_WaitLock);
    m_Done.store(true, std::memory_order_release);
  }
  m_Progress.notify_all();
}

// ---- ring buffer stream

std::size_t ZRingBufferStream::Write(const std::int16_t* stereo, std::size_t frames) {
  std::lock_guard lock(m_Lock);
  const std::size_t capacity = m_Ring.size() / 2;
  // Takes what fits and returns that count, so the caller has to offer the rest again.
  const std::size_t n = std::min(frames, capacity - m_Count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = (m_Read + m_Count + i) % capacity;
    m_Ring[at * 2] = stereo[i * 2];
    m_Ring[at * 2 + 1] = stereo[i * 2 + 1];
  }
  m_Count += n;
  return n;
}

void ZRingBufferStream::Render(float* stereo, int frames) {
  std::lock_guard lock(m_Lock);
  const std::size_t capacity = m_Ring.size() / 2;
  const std::size_t n = std::min<std::size_t>(frames, m_Count);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = (m_Read + i) % capacity;
    stereo[i * 2] += m_Ring[at * 2];
    stereo[i * 2 + 1] += m_Ring[at * 2 + 1];
  }
  if (capacity) m_Read = (m_Read + n) % capacity;
  m_Count -= n;
}

// ---- voices

struct ZVoice {
  std::shared_ptr<const ZPcmData> data;
  bool playing = false;
  bool loop = false;
  std::uint64_t position = 0;  // frames, 32.32 fixed point
  int volume = 0;
  float gain = 1.0f;
  std::uint32_t frequency = 0;
  std::uint64_t loopStart = 0;
  std::uint64_t loopEnd = 0;
  // A stopped voice's fade: the frames it has played since Stop.
  bool tail = false;
  int tailStep = 0;
  std::uint64_t tailFrames = 0;
  int tailMs = -1;  // the millisecond its gain was worked out for

  std::uint64_t Frame() const { return position >> 32; }

  // Adds frames of this voice to the stereo bus with the line gains g.
  void Mix(float* bus, int frames, std::array<float, 2> g, bool waitForData) {
    const ZPcmData& d = *data;
    const std::uint32_t rate = frequency ? frequency : d.Rate();
    // Source frames per output frame: a file at half of kMixRate steps by 0x80000000, half a
    // frame.
    const std::uint64_t step = (std::uint64_t{rate} << 32) / kMixRate;
    const int right = d.Channels() == 2 ? 1 : 0;
    for (int i = 0; i < frames && playing; ++i) {
      if (tail) {
        const auto ms = static_cast<int>(tailFrames * 1000 / kMixRate);
        if (ms >= kTailMs) {
          playing = false;
          break;
        }
        // The gain is worked out once a millisecond. From volume 0 the step is 400, so at 10 ms
        // the volume is -4000 and the gain 0.01.
        if (ms != tailMs) gain = VolumeToGain(volume - tailStep * (tailMs = ms));
        ++tailFrames;
      }
      // Read again on each pass, since the length can drop from the claim to what was really
      // decoded.
      const std::uint64_t all = d.Frames();
      const std::uint64_t end = loop && loopEnd > 0 ? std::min(all, loopEnd) : all;
      std::uint64_t f = Frame();
      if (f >= end) {
        if (!loop || loopStart >= end) {
          playing = false;
          position = Fixed(std::min(f, all));
          break;
        }
        // Keeps the overshoot: in a loop of 100 to 200, position 200.5 becomes 100.5. A position
        // set far past the end, such as 350, would still be outside at 250 and starts at loopStart
        // instead.
        position -= Fixed(end - loopStart);
        f = Frame();
        if (f >= end) position = Fixed(loopStart), f = loopStart;
      }
      std::uint64_t decoded = d.Decoded();
      if (f >= decoded) {
        // On a real clock the rest of this voice's block stays silent and its position holds. On
        // the virtual clock the mix waits, so the output does not depend on decoding speed.
        if (!waitForData) break;  // decoding lags: this voice waits
        d.WaitFor(f);
        // This frame again: the data may have ended before f.
        --i;
        if (tail) --tailFrames;
        continue;
      }
      // The run of frames up to the end, the decoded data or the block's
      // end (or a tail's next millisecond), where nothing changes.
      const std::uint64_t limit = std::min(end, decoded);
      int run = frames - i;
      if (tail) run = 1;
      const float l = gain * g[0];
      const float r = gain * g[1];
      for (; run > 0; --run, ++i) {
        f = Frame();
        if (f >= limit) break;
        std::uint64_t next = f + 1;
        // The neighbour to interpolate with: past the end it is the loop's first frame, or this
        // frame again when nothing loops.
        if (next >= end) next = loop && loopStart < end ? loopStart : f;
        if (next >= decoded) next = f;
        const float frac = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const float a0 = d.Sample(f, 0);
        const float b0 = d.Sample(next, 0);
        const float a1 = d.Sample(f, right);
        const float b1 = d.Sample(next, right);
        bus[i * 2] += (a0 + (b0 - a0) * frac) * l;
        bus[i * 2 + 1] += (a1 + (b1 - a1) * frac) * r;
        position += step;
      }
      --i;  // the outer loop steps on
    }
  }
};

ZSoundMixer& SoundMixer() {
  static ZSoundMixer mixer;
  return mixer;
}

ZSoundMixer::~ZSoundMixer() = default;

ZVoice* ZSoundMixer::CreateVoice(std::shared_ptr<const ZPcmData> data) {
  std::lock_guard lock(m_Lock);
  Sync();
  Collect();
  auto voice = std::make_unique<ZVoice>();
  voice->data = std::move(data);
  m_Voices.push_back(std::move(voice));
  // The pointer stays valid until DestroyVoice: the vector may move its unique_ptrs, but not the
  // voices.
  return m_Voices.back().get();
}

void ZSoundMixer::DestroyVoice(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  Sync();
  std::erase_if(m_Voices, [&](const std::unique_ptr<ZVoice>& v) { return v.get() == voice; });
}

void ZSoundMixer::Play(ZVoice* voice, bool loop) {
  std::lock_guard lock(m_Lock);
  Sync();
  Collect();
  voice->position = 0;
  voice->loop = loop;
  voice->playing = true;
}

void ZSoundMixer::Resume(ZVoice* voice, bool loop) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->loop = loop;
  voice->playing = true;
}

void ZSoundMixer::Halt(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->playing = false;
}

void ZSoundMixer::Stop(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  Sync();
  Collect();
  if (voice->playing && voice->volume > kSilence) {
    // Copies the position before it is cleared, so the fade goes on from the frame being heard
    // while the voice itself can start again at once.
    auto tail = std::make_unique<ZVoice>(*voice);
    tail->tail = true;
    tail->tailStep = (voice->volume + 10000) / kTailMs;
    m_Voices.push_back(std::move(tail));
  }
  voice->playing = false;
  voice->position = 0;
}

bool ZSoundMixer::IsPlaying(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  // On the virtual clock this mixes up to now first, so a voice that has run out by now reads as
  // stopped.
  Sync();
  return voice->playing;
}

std::uint64_t ZSoundMixer::GetFrame(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  Sync();
  return voice->Frame();
}

void ZSoundMixer::SetFrame(ZVoice* voice, std::uint64_t frame) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->position = Fixed(frame);
}

void ZSoundMixer::SetVolume(ZVoice* voice, int volume) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->volume = volume;
  voice->gain = VolumeToGain(volume);
}

int ZSoundMixer::GetVolume(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  return voice->volume;
}

void ZSoundMixer::SetFrequency(ZVoice* voice, std::uint32_t hz) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->frequency = hz;
}

std::uint32_t ZSoundMixer::GetFrequency(ZVoice* voice) {
  std::lock_guard lock(m_Lock);
  return voice->frequency;
}

void ZSoundMixer::SetLoopRegion(ZVoice* voice, std::uint64_t start, std::uint64_t end) {
  std::lock_guard lock(m_Lock);
  Sync();
  voice->loopStart = start;
  voice->loopEnd = end;
}

void ZSoundMixer::HaltAll() {
  std::lock_guard lock(m_Lock);
  std::erase_if(m_Voices, [](const std::unique_ptr<ZVoice>& v) { return v->tail; });
  for (auto& v : m_Voices) v->playing = false;
}

void ZSoundMixer::AddStream(ZAudioStream* stream, int line) {
  std::lock_guard lock(m_Lock);
  Sync();
  // The stream is not owned; it has to be removed before it is destroyed.
  m_Streams.push_back({stream, line});
}

void ZSoundMixer::RemoveStream(ZAudioStream* stream) {
  std::lock_guard lock(m_Lock);
  Sync();
  // Mixing holds the same lock, so once this returns Render is no longer called on the stream.
  std::erase_if(m_Streams, [&](const StreamEntry& e) { return e.stream == stream; });
}

void ZSoundMixer::Apply(const std::function<void()>& command) {
  std::lock_guard lock(m_Lock);
  Sync();
  command();
}

void ZSoundMixer::Start(bool virtualClock) {
  std::lock_guard lock(m_Lock);
  m_Virtual = virtualClock;
  m_Finished = false;
  m_StartTime = Clock().Now();
  m_Mixed = 0;
  m_Pending.clear();
}

void ZSoundMixer::DrainDue(int blockFrames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::unique_lock lock(m_Lock);
  // Waits while a whole block is due but not handed out, for about two seconds of real time at
  // most. With 2048 frames delivered, blocks of 1024 and the clock at 3100, one more is due; at
  // 3072 the next would end at 4096 and the wait is over.
  while (m_Virtual && !m_Finished && m_Mixed - m_Pending.size() / 2 + blockFrames <= ClockFrames() &&
         std::chrono::steady_clock::now() < deadline)
    m_ClockMoved.wait_for(lock, std::chrono::milliseconds(1));
}

void ZSoundMixer::Finish() {
  {
    std::lock_guard lock(m_Lock);
    m_Finished = true;
    m_Virtual = false;
    // Nothing plays on a closed device: what was fading is gone.
    std::erase_if(m_Voices, [](const std::unique_ptr<ZVoice>& v) { return v->tail; });
  }
  m_ClockMoved.notify_all();
}

std::uint64_t ZSoundMixer::ClockFrames() const {
  // Subtracted in 32 bits, so a count that wraps in between still works: from 0xFFFFFF00 to 0x10
  // is 272 ms.
  const std::uint32_t ms = Clock().Now() - m_StartTime;
  return std::uint64_t{ms} * kMixRate / 1000;
}

void ZSoundMixer::Sync() {
  if (!m_Virtual) return;
  // What is due is mixed with the state as it was, so the caller's change takes effect at the
  // present clock time. The caller holds m_Lock.
  const std::uint64_t target = ClockFrames();
  if (target <= m_Mixed) return;
  const auto n = static_cast<std::size_t>(target - m_Mixed);
  std::vector<std::int16_t> block(n * 2);
  MixInto(block.data(), static_cast<int>(n));
  m_Pending.insert(m_Pending.end(), block.begin(), block.end());
}

void ZSoundMixer::Fill(std::int16_t* out, int frames) {
  std::unique_lock lock(m_Lock);
  if (!m_Virtual) {
    MixInto(out, frames);
    return;
  }
  // The block goes out once the clock has passed its end; the clock moves
  // on another thread, so it is looked at every millisecond.
  const std::uint64_t end = m_Mixed - m_Pending.size() / 2 + frames;
  while (!m_Finished && ClockFrames() < end) m_ClockMoved.wait_for(lock, std::chrono::milliseconds(1));
  if (m_Finished) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
    return;
  }
  Sync();
  std::copy_n(m_Pending.begin(), frames * 2, out);
  m_Pending.erase(m_Pending.begin(), m_Pending.begin() + frames * 2);
}

std::uint64_t ZSoundMixer::Delivered() {
  std::lock_guard lock(m_Lock);
  return m_Mixed - m_Pending.size() / 2;
}

void ZSoundMixer::MixInto(std::int16_t* out, int frames) {
  m_Bus.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  const auto master = MixerLine(kMasterLine).Gain();
  const auto wave = MixerLine(kWaveLine).Gain();
  const std::array<float, 2> waveGain{wave[0] * master[0], wave[1] * master[1]};
  for (auto& v : m_Voices)
    if (v->playing) v->Mix(m_Bus.data(), frames, waveGain, m_Virtual);
  for (const StreamEntry& e : m_Streams) {
    // Rendered on its own cleared bus, so the line gain touches this stream alone and a stream
    // that gives too little is silent for the rest.
    m_StreamBus.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    e.stream->Render(m_StreamBus.data(), frames);
    const auto line = MixerLine(e.line).Gain();
    for (int i = 0; i < frames * 2; ++i) m_Bus[i] += m_StreamBus[i] * line[i & 1] * master[i & 1];
  }
  // Clipping waits until everything is summed, so loud parts may cancel first; a sum of 40000 ends
  // as 32767.
  for (int i = 0; i < frames * 2; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(m_Bus[i]), -32768L, 32767L));
  m_Mixed += frames;
}

// Tails that died go on the command thread, so the mixing thread never
// drops the last hold on decoded data.
void ZSoundMixer::Collect() {
  std::erase_if(m_Voices, [](const std::unique_ptr<ZVoice>& v) { return v->tail && !v->playing; });
}

}  // namespace zvn
