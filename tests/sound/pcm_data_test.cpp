// Decoded data on the shared decoding threads: a chunk at a turn, so a
// short sound is ready while long ones are still decoding, and data
// dropped while it decodes leaves no thread touching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "sound/sound_mixer.h"
#include "testing/memory_pcm_reader.h"

namespace {

using zvn::ZPcmData;
using zvn::testing::MemoryPCMReader;
using zvn::testing::MemorySound;
using zvn::testing::PcmFormat;
using zvn::testing::Samples16;

// A reader that takes a millisecond for every read.
class SlowReader : public MemoryPCMReader {
 public:
  using MemoryPCMReader::MemoryPCMReader;
  std::uint32_t Read(void* buffer, std::uint32_t bytes) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return MemoryPCMReader::Read(buffer, bytes);
  }
};

constexpr std::uint32_t kChunkFrames = 32768;

// Mono 16-bit frames whose sample is the frame number (mod 2^15).
std::unique_ptr<ZPcmData> Data(std::uint32_t frames, bool slow) {
  std::vector<std::int16_t> samples(frames);
  for (std::uint32_t i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>(i & 0x7FFF);
  MemorySound sound{PcmFormat(1, 44100, 16), Samples16(samples)};
  ZPCMReaderPtr reader(slow ? new SlowReader(sound) : new MemoryPCMReader(sound));
  return std::make_unique<ZPcmData>(std::move(reader), sound.format, frames);
}

bool WaitDone(const ZPcmData& d) {
  for (int i = 0; i < 10000 && !d.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return d.IsDone();
}

TEST(PcmData, AShortSoundIsReadyWhileLongOnesDecode) {
  std::vector<std::unique_ptr<ZPcmData>> longs;
  for (int i = 0; i < 3; ++i) longs.push_back(Data(40 * kChunkFrames, true));
  auto shortOne = Data(1000, false);
  ASSERT_TRUE(WaitDone(*shortOne));
  // Each long one needs 40 turns of a millisecond or more; the short one
  // waited for at most one turn of each.
  for (const auto& d : longs) EXPECT_FALSE(d->IsDone());
  EXPECT_EQ(shortOne->Decoded(), 1000u);
  EXPECT_EQ(shortOne->Sample(999, 0), 999);
  for (const auto& d : longs) {
    ASSERT_TRUE(WaitDone(*d));
    EXPECT_EQ(d->Frames(), 40u * kChunkFrames);
    EXPECT_EQ(d->Sample(40 * kChunkFrames - 1, 0), static_cast<std::int16_t>((40 * kChunkFrames - 1) & 0x7FFF));
  }
}

TEST(PcmData, DataDroppedWhileDecodingReleasesItsReader) {
  const int live = MemoryPCMReader::Live();
  std::vector<std::unique_ptr<ZPcmData>> all;
  for (int i = 0; i < 24; ++i) all.push_back(Data((1 + i % 4) * kChunkFrames, true));
  std::mt19937 random(7);
  std::shuffle(all.begin(), all.end(), random);
  // Dropped at every stage: queued, mid-chunk, between turns, done.
  for (auto& d : all) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    d.reset();
  }
  EXPECT_EQ(MemoryPCMReader::Live(), live);
  // The threads go on serving new data.
  auto after = Data(2 * kChunkFrames, false);
  ASSERT_TRUE(WaitDone(*after));
  EXPECT_EQ(after->Frames(), 2u * kChunkFrames);
  EXPECT_EQ(MemoryPCMReader::Live(), live);
}

}  // namespace
