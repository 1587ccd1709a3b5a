/*
 * Checks frame pacing, elapsed time and the stopwatch against a virtual clock, so the expected
 * times are exact and no test really sleeps. The fixture installs the clock globally, and the
 * timers, like GetTime, read it from there. A test plays the frame's work with Advance, then Wait
 * moves the clock on to the next frame boundary if that is still ahead.
 */
#include "platform/os/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/clock.h"

namespace {

// SetUp installs the clock before a test body creates its timers, as they already depend on the
// time when constructed.
class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&m_Clock); }
  void TearDown() override { SetClock(nullptr); }
  ZVirtualClock m_Clock{100000};
};

// The first length runs from the moment of the call, so pass a timer that was just created.
// Unsigned subtraction stays correct even if the millisecond count wraps.
std::vector<std::uint32_t> FrameLengths(CFrameTimer& timer, int frames) {
  std::vector<std::uint32_t> lengths;
  std::uint32_t last = GetTime();
  for (int i = 0; i < frames; ++i) {
    std::uint32_t boundary = timer.Wait();
    lengths.push_back(boundary - last);
    last = boundary;
  }
  return lengths;
}

TEST_F(FrameTimerTest, FiftyFramesASecondAreTwentyMillisecondsEach) {
  CFrameTimer timer;
  timer.SetFPS(50);
  for (std::uint32_t len : FrameLengths(timer, 100)) EXPECT_EQ(len, 20u);
}

TEST_F(FrameTimerTest, SixtyFramesASecondCarryTheFraction) {
  CFrameTimer timer;
  // Periods are kept in 1/65536 ms: 65536000 / 60 is 1092266.67, cut to 1092266.
  EXPECT_EQ(timer.GetPeriod(), 1092266u);  // the constructor's 60 fps
  std::uint32_t start = GetTime();
  std::vector<std::uint32_t> lengths = FrameLengths(timer, 60);
  std::vector<std::uint32_t> head(lengths.begin(), lengths.begin() + 8);
  // Boundaries are the running sum cut to whole milliseconds: 16, 33, 49, 66, 83, 99, 116, 133.
  // The third is 49 because three cut periods fall just short of 50.
  EXPECT_EQ(head, (std::vector<std::uint32_t>{16, 17, 16, 17, 17, 16, 17, 17}));
  // The part below 1/65536 ms is lost: 60 frames take 999 ms.
  EXPECT_EQ(GetTime() - start, 999u);
}

TEST_F(FrameTimerTest, LateFrameIsNotCaughtUp) {
  CFrameTimer timer;
  timer.SetInterval(20);
  std::uint32_t b0 = timer.Wait();
  m_Clock.Advance(35);  // the frame's work overran
  std::uint32_t b1 = timer.Wait();
  EXPECT_EQ(b1 - b0, 35u);  // no sleep; the boundary is now
  m_Clock.Advance(5);
  std::uint32_t b2 = timer.Wait();
  // The 5 ms of work count towards the period, so Wait adds 15. Catching up would have put this
  // boundary only 5 ms after b1.
  EXPECT_EQ(b2 - b1, 20u);  // a full period from the late boundary
}

TEST_F(FrameTimerTest, IntervalZeroActsAsOneMillisecond) {
  CFrameTimer timer;
  timer.SetInterval(0);
  EXPECT_EQ(timer.GetPeriod(), 65536u);
  EXPECT_EQ(timer.GetFPS(), 1000);
  std::uint32_t b0 = timer.Wait();
  EXPECT_EQ(timer.Wait() - b0, 1u);
}

// A rate of 0 is ignored and the earlier 20 ms period stays.
TEST_F(FrameTimerTest, FpsZeroChangesNothingElse) {
  CFrameTimer timer;
  timer.SetFPS(50);
  timer.SetFPS(0);
  EXPECT_EQ(timer.GetPeriod(), 20u * 65536u);
}

TEST_F(FrameTimerTest, ElapsedFollowsDrawnFrames) {
  ZFrameRateManager frames;
  frames.Init();
  frames.SetFPS(50);
  EXPECT_EQ(frames.GetFramePeriod(), 20u);
  // With no finished frame to measure, the period itself is reported.
  EXPECT_EQ(frames.GetElapsedTime(), 20u);  // before the first frame
  for (int i = 0; i < 5; ++i) {
    m_Clock.Advance(3);
    frames.Wait();
    frames.EndFrame();
    // Wait absorbs the 3 ms of work, so the frame still lasts 20 ms.
    EXPECT_EQ(frames.GetElapsedTime(), 20u);
  }
  m_Clock.Advance(150);  // a slow frame under the limit counts as it is
  frames.Wait();
  frames.EndFrame();
  EXPECT_EQ(frames.GetElapsedTime(), 150u);
}

// A long stall must not reach the program as one huge time step: 1000 ms is replaced by the 20 ms
// period, while the 150 ms in the test above is kept.
TEST_F(FrameTimerTest, StallOfOneSecondCountsAsOnePeriod) {
  ZFrameRateManager frames;
  frames.Init();
  frames.SetFPS(50);
  frames.Wait();
  frames.EndFrame();
  m_Clock.Advance(1000);
  frames.Wait();
  frames.EndFrame();
  EXPECT_EQ(frames.GetElapsedTime(), 20u);
  frames.Wait();
  frames.EndFrame();
  EXPECT_EQ(frames.GetElapsedTime(), 20u);  // and the next one is normal again
}

TEST_F(FrameTimerTest, AlternatePeriodIsReportedAsIs) {
  ZFrameRateManager frames;
  frames.Init();
  frames.SetFPS(50);
  frames.UseAlternatePeriod(true);
  EXPECT_EQ(frames.GetFramePeriod(), 50u);
  m_Clock.Advance(500);
  frames.Wait();
  frames.EndFrame();
  // The alternate period replaces the measured time, so the 500 ms that passed do not show.
  EXPECT_EQ(frames.GetElapsedTime(), 50u);
  frames.UseAlternatePeriod(false);
  EXPECT_EQ(frames.GetFramePeriod(), 20u);
}

TEST_F(FrameTimerTest, StopwatchCountsFromReset) {
  CStopwatch watch;
  m_Clock.Advance(250);
  // Counting starts at construction, before any Reset.
  EXPECT_EQ(watch.GetTime(), 250u);
  watch.Reset();
  m_Clock.Advance(7);
  EXPECT_EQ(watch.GetTime(), 7u);
}

// The count is compared with its starting value because it is shared by the whole process. The
// Begin here also balances the extra End, leaving the count as it was for other tests.
TEST(TimerPeriodTest, EndWithoutBeginGoesNegative) {
  int before = GetTimerPeriodCount();
  EndTimerPeriod();
  EXPECT_EQ(GetTimerPeriodCount(), before - 1);
  EXPECT_EQ(BeginTimerPeriod(), 1);
  EXPECT_EQ(GetTimerPeriodCount(), before);
}

}  // namespace
