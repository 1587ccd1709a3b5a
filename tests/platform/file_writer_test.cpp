/*
 * Checks that WriteFileReplacing puts a whole new file in place of the old one, and that its
 * leftovers can be recognised and removed. The writer fills a temporary in the target's folder and
 * renames it; the temporary's name carries the writer's pid. RemoveStaleTemporaries relies on that
 * pid to clear only what ended processes left. The last test joins the two: it kills writers at
 * varied moments, then cleans up.
 */
#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_fixture.h"

namespace {

using zvn::testing::FileFixture;

class FileWriterTest : public FileFixture {
 protected:
  mode_t ModeOf(const std::string& path) const {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  // The pid of a process that has ended.
  static pid_t DeadPid() {
    // _exit ends the child without running the test program's exit handlers. Waiting for it
    // matters: until then the ended child is a zombie that still holds its pid.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
  }
};

TEST_F(FileWriterTest, ReplacesAndKeepsTheModeOfAnExistingFile) {
  const std::string path = Put("save.dat", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(zvn::WriteFileReplacing(path, "newer", 5), 0);
  EXPECT_EQ(Slurp(path), "newer");
  EXPECT_EQ(ModeOf(path), 0600u);

  // A fixed mask makes the mode of a new file predictable: 0666 without 022 is 0644. The old mask
  // is put back because it belongs to the whole process.
  const mode_t mask = ::umask(022);
  const std::string fresh = m_Root + "/fresh.dat";
  EXPECT_EQ(zvn::WriteFileReplacing(fresh, "", 0), 0);
  ::umask(mask);
  EXPECT_EQ(Slurp(fresh), "");
  EXPECT_EQ(ModeOf(fresh), 0644u);
  EXPECT_EQ(EntriesIn(m_Root), 2u);
}

TEST_F(FileWriterTest, FailuresLeaveNothingBehind) {
  EXPECT_EQ(zvn::WriteFileReplacing("", "x", 1), 1);
  EXPECT_EQ(zvn::WriteFileReplacing(m_Root + "/no/such/file", "x", 1), 1);
  // A folder in the way of the rename.
  Put("taken/inner", "");
  // The temporary can be written, but a file cannot be renamed over a folder; code 3 tells this
  // from the earlier failures, which give 1.
  EXPECT_EQ(zvn::WriteFileReplacing(m_Root + "/taken", "x", 1), 3);
  EXPECT_EQ(EntriesIn(m_Root), 1u);
}

TEST(FileWriterNames, RecognisesOnlyTheTemporaryForm) {
  struct Case {
    const char* name;
    bool temporary;
    long pid;
  } cases[] = {
      {"a.ini.zvn-tmp-1234-AbC09z", true, 1234},
      {"SAVE.SGV.zvn-tmp-7-xxxxxx", true, 7},
      {"a.ini.zvn-tmp-1234-AbC09", false, 0},    // suffix too short
      {"a.ini.zvn-tmp-1234-AbC09zz", false, 0},  // too long
      {"a.ini.zvn-tmp--AbC09z", false, 0},        // no pid
      {"a.ini.zvn-tmp-0-AbC09z", false, 0},
      {"a.ini.zvn-tmp-12x4-AbC09z", false, 0},
      {"a.ini.zvn-tmp-1234-AbC.9z", false, 0},
      {".zvn-tmp-1234-AbC09z", false, 0},  // no name in front
      {"a.ini.XXXXXX", false, 0},
      {"a.ini", false, 0},
  };
  for (const Case& c : cases) {
    long pid = 0;
    EXPECT_EQ(zvn::IsWriterTemporaryName(c.name, pid), c.temporary) << c.name;
    if (c.temporary) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

TEST_F(FileWriterTest, RemovesOnlyTemporariesOfEndedProcesses) {
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(::getpid());
  Put("a.ini.zvn-tmp-" + dead + "-AbC09z", "debris");
  Put("b.sgv.zvn-tmp-" + dead + "-q1w2e3", "debris");
  Put("c.ipl.zvn-tmp-" + alive + "-AbC09z", "being written");
  Put("d.ini.zvn-tmp-" + dead + "-short", "not ours");
  Put("e.ini.XXXXXX", "not ours");
  Put("sub/f.ini.zvn-tmp-" + dead + "-AbC09z", "below the folder");
  // Counts a.ini and b.sgv only: c belongs to this running process, d and e lack the form, and f
  // lies in a subfolder, which is not searched.
  EXPECT_EQ(zvn::RemoveStaleTemporaries(m_Root), 2);
  EXPECT_FALSE(Present(m_Root + "/a.ini.zvn-tmp-" + dead + "-AbC09z"));
  EXPECT_TRUE(Present(m_Root + "/c.ipl.zvn-tmp-" + alive + "-AbC09z"));
  EXPECT_TRUE(Present(m_Root + "/d.ini.zvn-tmp-" + dead + "-short"));
  EXPECT_TRUE(Present(m_Root + "/e.ini.XXXXXX"));
  EXPECT_TRUE(Present(m_Root + "/sub/f.ini.zvn-tmp-" + dead + "-AbC09z"));
  EXPECT_EQ(zvn::RemoveStaleTemporaries(m_Root + "/no-such-folder"), 0);
}

// Version k of a file: its size and every byte tell k, so a torn or mixed
// file is seen.
std::string Version(int k) { return std::string(4096 + 997 * (k % 64), static_cast<char>('A' + k % 26)); }

bool IsSomeVersion(const std::string& s) {
  for (int k = 0; k < 64; ++k)
    if (s == Version(k)) return true;
  return false;
}

TEST_F(FileWriterTest, AKilledWriterLeavesACompleteFileAndOnlyItsOwnDebris) {
  const std::vector<std::string> targets{m_Root + "/GAME.INI", m_Root + "/GAME.SGV", m_Root + "/GAME.IPL"};
  // Each target exists before the first kill, so reading it must yield a complete file even if the
  // child never got to write.
  for (const std::string& t : targets) ASSERT_EQ(zvn::WriteFileReplacing(t, Version(0).data(), Version(0).size()), 0);
  std::mt19937 random(46);
  for (int round = 0; round < 100; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child loops until it is killed and so never returns into the test framework.
      for (int k = 1;; ++k)
        for (const std::string& t : targets) zvn::WriteFileReplacing(t, Version(k).data(), Version(k).size());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 8000));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once waitpid returns, the writer is gone: nothing changes the files while they are read, and
    // its pid counts as ended for the clean-up below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const std::string& t : targets) ASSERT_TRUE(IsSomeVersion(Slurp(t))) << t << " after round " << round;
  }
  // The number removed depends on where the kills fell, so only the three targets are counted
  // afterwards.
  zvn::RemoveStaleTemporaries(m_Root);
  EXPECT_EQ(EntriesIn(m_Root), targets.size());
}

}  // namespace
