/*
 * Checks the table of passed script lines. Register turns a file name and line count into an
 * index, which SetPassed and IsPassed then take with a line number, so registering comes first.
 * The last test carries a table through a file into a fresh one, then loads shortened and absent
 * files.
 */
#include "engine/passed_line.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace {

using zvn::testing::ScopedRecordingLogger;
using zvn::testing::TempFolder;

TEST(PassedLine, OneEntryPerLowerCasedName) {
  ZPassedLine marks;
  const int a = marks.Register("Scenario/A.ZSN", 10);
  marks.SetPassed(a, 3);
  EXPECT_EQ(marks.Register("scenario/a.zsn", 10), a);
  EXPECT_TRUE(marks.IsPassed(a, 3));
  // Trail bytes stay as they are: 0x83 0x41 is not "a" lower-cased twice.
  EXPECT_NE(marks.Register("\x83\x41.zsn", 1), marks.Register("\x83\x61.zsn", 1));
  // A changed line count loses the file's marks.
  EXPECT_EQ(marks.Register("SCENARIO/A.zsn", 11), a);
  EXPECT_FALSE(marks.IsPassed(a, 3));
  marks.SetPassed(a, 50);  // past the lines: ignored
  EXPECT_FALSE(marks.IsPassed(a, 50));
}

TEST(PassedLine, BadIndexesAreLogged) {
  ScopedRecordingLogger log;
  ZPassedLine marks;
  EXPECT_FALSE(marks.IsPassed(0, 0));
  marks.SetPassed(-1, 0);
  // Comparing the whole list proves one message for each bad call, in call order; index 0 is bad
  // here because nothing is registered yet.
  EXPECT_EQ(log.messages, (std::vector<std::string>{"ZPassedLine::IsPassed 0", "ZPassedLine::SetPassed -1"}));
}

TEST(PassedLine, SavedMarksLoadBackAndDamagedFilesChangeNothing) {
  TempFolder folder;
  const ZPath file = ZPath::Absolute((folder.Path() / "G.IPL").string());
  ZPassedLine marks;
  marks.SetPassed(marks.Register("a.zsn", 40), 39);
  marks.SetPassed(marks.Register("b.zsn", 3), 0);
  marks.Save(file);
  ZPassedLine back;
  back.Load(file);
  ASSERT_EQ(back.Files(), marks.Files());
  EXPECT_TRUE(back.IsPassed(0, 39));
  EXPECT_FALSE(back.IsPassed(0, 38));
  EXPECT_TRUE(back.IsPassed(1, 0));

  std::vector<std::uint8_t> bytes = zvn::testing::ReadBytes(folder.Path() / "G.IPL");
  const std::size_t cuts[] = {4, 8, 12, bytes.size() - 4};
  for (std::size_t cut : cuts) {
    std::vector<std::uint8_t> damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    zvn::testing::WriteBytes(folder.Path() / "G.IPL", damaged);
    ZPassedLine kept;
    // The table holds a mark before loading, so a Load that cleared or half filled it on a damaged
    // file would show.
    kept.SetPassed(kept.Register("c.zsn", 2), 1);
    kept.Load(file);
    ASSERT_EQ(kept.Files().size(), 1u) << cut;
    EXPECT_TRUE(kept.IsPassed(0, 1)) << cut;
  }
  ZPassedLine missing;
  missing.Load(ZPath::Absolute((folder.Path() / "none.IPL").string()));
  EXPECT_TRUE(missing.Files().empty());
}

}  // namespace
