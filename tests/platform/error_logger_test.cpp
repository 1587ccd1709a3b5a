/*
 * Checks the logger's last message, its result codes and the files it writes in mode 1. A subclass
 * with a fixed clock makes stamps and file names predictable, and the fixture runs its tests
 * inside a temporary folder because the logger writes to relative names.
 */
#include "platform/error_logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "file_fixture.h"

namespace {

// A logger whose clock stands at 5 March, 14:07:09.
class FixedClockLogger : public CErrorLogger {
 protected:
  // tm_mon counts from 0, so 2 gives the 03 in "03/05".
  std::tm LocalTime() const override {
    std::tm tm{};
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    return tm;
  }
};

class ErrorLoggerTest : public zvn::testing::FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    ASSERT_EQ(chdir(m_Root.c_str()), 0);  // the lists go to the current folder
  }
  // Leaves the folder before the base class deletes it.
  void TearDown() override {
    ASSERT_EQ(chdir("/"), 0);
    FileFixture::TearDown();
  }
};

TEST_F(ErrorLoggerTest, ModeZeroKeepsOnlyTheLastMessage) {
  FixedClockLogger log;
  EXPECT_EQ(log.Out("Err. ZSerialize::Set(int &)"), 0);
  EXPECT_EQ(log.GetLastMessage(), "Err. ZSerialize::Set(int &)");
  EXPECT_EQ(log.WriteLines({"a"}, "list.txt"), 0);
  EXPECT_EQ(EntriesIn(m_Root), 0u);
}

TEST_F(ErrorLoggerTest, ModeOneAppendsStampedLines) {
  FixedClockLogger log;
  log.SetMode(1);
  EXPECT_EQ(log.Out("first %d", 1), 0);
  // The argument is not formatted a second time, so its percent sign survives.
  EXPECT_EQ(log.Out("%s", "100% data"), 0);
  EXPECT_EQ(Slurp(m_Root + "/ErrorLog.txt"), "03/05 14:07:09 : first 1\n03/05 14:07:09 : 100% data\n");
  // The stamp goes into the file name, as month and day, hour and minute, then second; the lines
  // stay bare.
  EXPECT_EQ(log.WriteLinesStamped({"x", "y"}, "log", "csv"), 0);
  EXPECT_EQ(Slurp(m_Root + "/log0305-1407-09.csv"), "x\ny\n");
  EXPECT_EQ(log.WriteLines({"a"}, "no/such/folder.txt"), 1);
  log.SetMode(7);  // any other mode behaves like 0
  log.Out("quiet");
  EXPECT_EQ(Slurp(m_Root + "/ErrorLog.txt").find("quiet"), std::string::npos);
}

TEST_F(ErrorLoggerTest, NumbersAndLists) {
  CErrorLogger log;
  struct Case {
    std::vector<int> values;
    const char* title;
    const char* want;
  };
  const Case cases[] = {
      {{3, 1, 4}, "", "[3] 3 1 4"},
      {{}, "", "[0]"},
      {{-2}, "hand", "hand[1] -2"},
  };
  for (const Case& c : cases) {
    log.OutIntArrayTitled(c.values, c.title);
    EXPECT_EQ(log.GetLastMessage(), c.want);
  }
  log.OutIntArray({3, 1, 4});
  EXPECT_EQ(log.GetLastMessage(), "[3] 3 1 4");
  log.OutNumber(-17);
  EXPECT_EQ(log.GetLastMessage(), "-17");
  // One byte of the buffer goes to the closing zero.
  log.Out("%s", std::string(3000, 'x').c_str());
  EXPECT_EQ(log.GetLastMessage().size(), 2047u);  // cut to the 2048-byte buffer
}

TEST(ErrorLoggerGlobal, TestsInstallTheirOwn) {
  FixedClockLogger mine;
  SetErrorLogger(&mine);
  ErrorLogger().Out("to mine");
  EXPECT_EQ(mine.GetLastMessage(), "to mine");
  // The global logger is held by address, so it must be reset before mine goes out of scope.
  SetErrorLogger(nullptr);
  EXPECT_NE(&ErrorLogger(), &mine);
}

}  // namespace
