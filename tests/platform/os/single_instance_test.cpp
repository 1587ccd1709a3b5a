/*
 * Checks that a lock file's path follows from the program's real location, and that a lock already
 * held turns away a second holder, first with the mutex alone and then with the guard a program
 * takes at start. The fixture points XDG_RUNTIME_DIR at a directory of its own, so the expected
 * paths lie there, and puts the old value back afterwards. The last test makes the second claim
 * from a forked process.
 */
#include "platform/os/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time in separate directories.
    m_Dir = std::filesystem::temp_directory_path() / ("zvn_single_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Dir / "games" / "foo");
    const char* old = getenv("XDG_RUNTIME_DIR");
    m_OldRuntime = old ? old : "";
    // Tells an unset variable from an empty one, so that TearDown removes it instead of leaving it
    // set to "".
    m_HadRuntime = old != nullptr;
    setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
  }
  void TearDown() override {
    if (m_HadRuntime) {
      setenv("XDG_RUNTIME_DIR", m_OldRuntime.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(m_Dir);
  }
  std::filesystem::path m_Dir;
  std::string m_OldRuntime;
  bool m_HadRuntime = false;
};

TEST_F(SingleInstanceTest, LockFileIsNamedAfterTheRealProgramPath) {
  std::string program = (m_Dir / "games" / "foo" / "." / "FOO.EXE").string();
  std::string path = zvn::SingleInstanceLockPath(program);
  // Only the directory goes through canonical(), which throws for a missing path: FOO.EXE is never
  // created.
  std::string real = std::filesystem::canonical(m_Dir / "games" / "foo").string() + "/FOO.EXE";
  std::string name = real;
  // A program /tmp/a/FOO.EXE thus gets the lock name zvn+tmp+a+FOO.EXE.lock.
  for (char& c : name) c = c == '/' ? '+' : c;
  EXPECT_EQ(path, m_Dir.string() + "/zvn" + name + ".lock");
  // Two spellings of one program share the lock.
  EXPECT_EQ(zvn::SingleInstanceLockPath((m_Dir / "games" / "foo" / ".." / "foo" / "FOO.EXE").string()), path);
  EXPECT_NE(zvn::SingleInstanceLockPath((m_Dir / "games" / "foo" / "BAR.EXE").string()), path);
}

TEST_F(SingleInstanceTest, OverlongNamesAreHashed) {
  // The name alone has 304 characters, past the 255 bytes checked below. The variant with "2"
  // differs only at its very end, so the shortened name must still depend on the tail.
  std::string program = (m_Dir / "games" / "foo").string() + "/" + std::string(300, 'G') + ".EXE";
  std::string path = zvn::SingleInstanceLockPath(program);
  std::string file = std::filesystem::path(path).filename().string();
  EXPECT_LE(file.size(), 255u);
  EXPECT_EQ(file.rfind("zvn+", 0), 0u);
  EXPECT_NE(zvn::SingleInstanceLockPath(program + "2"), path);
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstCloses) {
  std::string name = (m_Dir / "x.lock").string();
  CNamedMutex first, second;
  EXPECT_EQ(first.Open(name), 0);
  EXPECT_EQ(second.Open(name), 1);
  EXPECT_FALSE(second.IsHeld());
  first.Close();
  EXPECT_EQ(second.Open(name), 0);
}

TEST_F(SingleInstanceTest, SecondInstanceExitsAtOnce) {
  std::string program = (m_Dir / "games" / "foo" / "FOO.EXE").string();
  CSingleInstanceGuard first(program);
  ASSERT_TRUE(first.IsFirstInstance());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // What the program does at start: a later instance leaves with 0.
    CSingleInstanceGuard again(program);
    // _exit leaves without running destructors or the test framework's cleanup in the copied
    // process. The 3 marks a wrongly granted claim.
    _exit(again.IsFirstInstance() ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
