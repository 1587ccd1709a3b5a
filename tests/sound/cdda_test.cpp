// CD audio on a fake drive with a track table and end notifications, and
// on the program's backend, which has no drive.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sj.h"
#include "sound/cdda.h"
#include "testing/recording_logger.h"

namespace {

using namespace zvn::testing;

// Ten tracks of four minutes from 0:02, track 2 at 4:30 and so on; the
// disc lasts 40 minutes.
class FakeCD : public ZCDBackend {
 public:
  FakeCD() {
    for (int t = 1; t <= 10; ++t) {
      const int at = 2 + (t - 1) * 268;  // seconds
      starts.push_back(MakeMsf(at / 60, at % 60, 7));
      lengths.push_back(MakeMsf(4, 0, 3));
    }
  }
  int Open(const std::string& element) override {
    opens.push_back(element);
    if (failOpens > 0) {
      --failOpens;
      return -1;
    }
    return kId;
  }
  void Close(int id) override { closes.push_back(id); }
  bool TrackCount(int, int& count) override {
    count = trackCount >= 0 ? trackCount : static_cast<int>(starts.size());
    return failQuery != 2;
  }
  bool DiscLength(int, ZMsf& length) override {
    length = MakeMsf(40, 0);
    return failQuery != 3;
  }
  bool TrackStart(int, int track, ZMsf& start) override {
    start = track <= static_cast<int>(starts.size()) ? starts[track - 1] : MakeMsf(70, 0);
    return failQuery != 4;
  }
  bool TrackLength(int, int track, ZMsf& length) override {
    length = track <= static_cast<int>(lengths.size()) ? lengths[track - 1] : MakeMsf(1, 0);
    return failQuery != 5;
  }
  bool Play(int, ZMsf from, std::int64_t to) override {
    plays.emplace_back(from, to);
    return !failPlay;
  }
  void Stop(int) override { ++stops; }

  static constexpr int kId = 7;
  std::vector<ZMsf> starts, lengths;
  int trackCount = -1;  // -1: the table's
  int failOpens = 0;
  int failQuery = 0;  // 2 count, 3 disc length, 4 start, 5 track length
  bool failPlay = false;
  std::vector<std::string> opens;
  std::vector<int> closes;
  std::vector<std::pair<ZMsf, std::int64_t>> plays;
  int stops = 0;
};

// The end of the play the fake started, as the window would deliver it.
LRESULT EndOfPlay(CCDDA& cd, WPARAM code = MCI_NOTIFY_SUCCESSFUL, LPARAM id = FakeCD::kId) {
  return cd.OnMessage(nullptr, MM_MCINOTIFY, code, id);
}

TEST(CDAudio, PlaysRangesOfTheTrackTable) {
  FakeCD fake;
  const std::int64_t end = -1;
  struct Case {
    int first, last, result;
    std::int64_t from, to;  // the play asked of the drive; from -1: none
  };
  const Case cases[] = {
      {10, 10, 0, fake.starts[9], end},            // the last track: to the end of the disc
      {3, 3, 0, fake.starts[2], fake.starts[3]},   // stops at the start of track 4
      {2, 5, 0, fake.starts[1], fake.starts[5]},
      {9, 10, 0, fake.starts[8], end},
      {1, 1, 0, fake.starts[0], fake.starts[1]},
      {11, 11, 2, -1, 0},
      {3, 11, 2, -1, 0},
      {0, 0, 2, -1, 0},  // a bad ":N" name gives track 0
      {-1, 3, 2, -1, 0},
      {12, 3, 2, -1, 0},
  };
  CCDDA cd(&fake);
  ASSERT_EQ(cd.Open("E"), 0);
  for (const Case& c : cases) {
    fake.plays.clear();
    ScopedRecordingLogger log;
    EXPECT_EQ(cd.Play(c.first, c.last), c.result) << c.first << "-" << c.last;
    if (c.from < 0) {
      EXPECT_TRUE(fake.plays.empty());
      EXPECT_TRUE(log.Contains("CCDDA::Playで再生トラックが最大トラック数を超えています"_sj));
      continue;
    }
    ASSERT_EQ(fake.plays.size(), 1u);
    EXPECT_EQ(fake.plays[0].first, static_cast<ZMsf>(c.from)) << c.first;
    EXPECT_EQ(fake.plays[0].second, c.to) << c.first;
    EXPECT_TRUE(cd.IsPlay());
  }
  fake.failPlay = true;
  ScopedRecordingLogger log;
  EXPECT_EQ(cd.PlayTrack(4), 3);
  EXPECT_TRUE(log.Contains("CCDDA::PlayでMCI_PLAYに失敗"_sj));
}

TEST(CDAudio, ALoopingTrackRestartsAtItsEndAndAOnceTrackStops) {
  FakeCD fake;
  CCDDA cd(&fake);
  ASSERT_EQ(cd.Open(""), 0);
  cd.SetLoop(true);
  ASSERT_EQ(cd.PlayTrack(3), 0);
  // Other codes and other devices' notifications are not this play's end.
  EXPECT_EQ(EndOfPlay(cd, 4), 0);
  EXPECT_EQ(EndOfPlay(cd, MCI_NOTIFY_SUCCESSFUL, FakeCD::kId + 1), 0);
  EXPECT_EQ(cd.OnMessage(nullptr, WM_ACTIVATEAPP, MCI_NOTIFY_SUCCESSFUL, FakeCD::kId), 0);
  EXPECT_EQ(fake.plays.size(), 1u);
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(EndOfPlay(cd), 1);
  ASSERT_EQ(fake.plays.size(), 3u);
  EXPECT_EQ(fake.plays[2], fake.plays[0]);
  EXPECT_TRUE(cd.IsPlay());
  EXPECT_EQ(fake.stops, 0);

  cd.SetLoop(false);
  ASSERT_EQ(cd.PlayTrack(10), 0);
  EXPECT_EQ(EndOfPlay(cd), 1);
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(fake.stops, 1);
  EXPECT_EQ(fake.plays.size(), 4u);
  EXPECT_EQ(cd.Stop(), 2);  // not playing
  // A play of a range of positions loops that range; a kept range stays.
  cd.SetLoop(true);
  ASSERT_EQ(cd.PlayDW(MakeMsf(1, 0), MakeMsf(2, 0), false), 0);
  ASSERT_EQ(cd.PlayDW(MakeMsf(5, 0), -1, true), 0);
  EndOfPlay(cd);
  EXPECT_EQ(fake.plays.back(), (std::pair<ZMsf, std::int64_t>{MakeMsf(1, 0), MakeMsf(2, 0)}));
  EXPECT_EQ(cd.PlayDW(MakeMsf(3, 0), MakeMsf(3, 0), false), 0);  // an empty range plays nothing
  EXPECT_EQ(fake.plays.size(), 7u);
}

TEST(CDAudio, ConvertsBetweenDiscPositionsAndTrackTimes) {
  FakeCD fake;
  CCDDA cd(&fake);
  ZMsf p = 0;
  int track = 0, h = 0, m = 0, s = 0, ms = 0;
  EXPECT_EQ(cd.TrackTimeToPosition(p, 2, 0, 1, 5), -1);  // not open
  EXPECT_EQ(cd.PositionToTrackTime(MakeMsf(5, 35), track, h, m, s, ms), -1);
  ASSERT_EQ(cd.Open("E"), 0);
  struct ToPosition {
    int track, h, m, s, result;
    ZMsf expected;
  };
  const ToPosition toPosition[] = {
      {2, 0, 1, 5, 0, MakeMsf(5, 35)},  // track 2 starts at 4:30
      {1, 0, 0, 0, 0, MakeMsf(0, 2)},
      {2, 0, 4, 0, 0, MakeMsf(8, 30)},  // its whole length
      {2, 0, 4, 1, -1, 0},              // past its end
      {10, 0, 2, 0, 0, MakeMsf(42, 14)},
      {11, 0, 0, 0, -1, 0},
      {0, 0, 0, 0, -1, 0},
      {-1, 0, 0, 0, -1, 0},
  };
  for (const ToPosition& c : toPosition) {
    p = 0;
    EXPECT_EQ(cd.TrackTimeToPosition(p, c.track, c.h, c.m, c.s), c.result) << c.track;
    EXPECT_EQ(p, c.expected) << c.track << " " << c.m << ":" << c.s;
  }
  struct ToTime {
    ZMsf position;
    int track, h, m, s;
  };
  const ToTime toTime[] = {
      {MakeMsf(5, 35, 40), 2, 0, 5, 35},
      {MakeMsf(0, 1), 0, 0, 0, 1},      // before track 1
      {MakeMsf(4, 30), 2, 0, 4, 30},    // a track's first second is its own
      {MakeMsf(75, 10), 10, 1, 15, 10},  // after the last start; hours from minutes
  };
  for (const ToTime& c : toTime) {
    ASSERT_EQ(cd.PositionToTrackTime(c.position, track, h, m, s, ms), 0);
    EXPECT_EQ(std::vector<int>({track, h, m, s, ms}), std::vector<int>({c.track, c.h, c.m, c.s, 0}))
        << MsfMinute(c.position) << ":" << MsfSecond(c.position);
  }
}

TEST(CDAudio, OpensTheDriveLetterOrTheDefaultDevice) {
  struct Case {
    std::string drive, element;
  };
  for (const Case& c : {Case{"Q", "Q:"}, Case{"QRS", "Q:"}, Case{"", ""}}) {
    FakeCD fake;
    CCDDA cd(&fake);
    EXPECT_EQ(cd.Open(c.drive), 0);
    EXPECT_EQ(fake.opens, std::vector<std::string>{c.element}) << c.drive;
  }
  // One failed open is tried again; the stored drive opens at a play.
  FakeCD fake;
  fake.failOpens = 1;
  CCDDA cd(&fake);
  ASSERT_EQ(cd.PlayTrack(2), 0);
  EXPECT_EQ(fake.opens, (std::vector<std::string>{"", ""}));
  // The tables hold 99 tracks.
  FakeCD many;
  many.trackCount = 150;
  CCDDA big(&many);
  ASSERT_EQ(big.Open("E"), 0);
  EXPECT_EQ(big.PlayTrack(99), 0);
  EXPECT_EQ(big.PlayTrack(100), 2);
}

TEST(CDAudio, FailedOpensAreLoggedAndLeaveTheDeviceClosed) {
  struct Case {
    int failOpens, failQuery, result;
    std::string line;
  };
  const Case cases[] = {
      {2, 0, 1, "CCDDA::OpenでMCI_OPENに失敗"_sj},
      {0, 2, 2, "CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗"_sj},
      {0, 3, 3, "CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗"_sj},
      {0, 4, 4, "CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗"_sj},
      {0, 5, 4, "CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗"_sj},
  };
  for (const Case& c : cases) {
    FakeCD fake;
    fake.failOpens = c.failOpens;
    fake.failQuery = c.failQuery;
    CCDDA cd(&fake);
    ScopedRecordingLogger log;
    EXPECT_EQ(cd.Open("E"), c.result) << c.line;
    EXPECT_FALSE(cd.IsOpen());
    EXPECT_EQ(log.messages, std::vector<std::string>{c.line});
    EXPECT_EQ(fake.closes.size(), c.failQuery ? 1u : 0u);
  }
}

TEST(CDAudio, TheProgramsBackendHasNoDrive) {
  ScopedRecordingLogger log;
  CCDDA cd;
  EXPECT_EQ(cd.Open("D"), 1);
  EXPECT_FALSE(cd.IsOpen());
  EXPECT_EQ(log.messages, std::vector<std::string>{"CCDDA::OpenでMCI_OPENに失敗"_sj});
  log.messages.clear();
  EXPECT_EQ(cd.PlayDW(0, -1, false), 1);
  EXPECT_EQ(cd.Stop(), 1);
  EXPECT_EQ(cd.PlayTrack(1), 1);
  const std::vector<std::string> lines{"CCDDA::PlayDWが、Openされていないのに呼び出されました"_sj,
                                       "CCDDA::Stopが、Openされていないのに呼び出されました"_sj,
                                       "CCDDA::OpenでMCI_OPENに失敗"_sj, "CCDDA::Playで、Openに失敗。"_sj};
  EXPECT_EQ(log.messages, lines);
  EXPECT_FALSE(cd.IsPlay());
  EXPECT_EQ(cd.Close(), 0);
}

}  // namespace
