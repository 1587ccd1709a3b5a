// How the program ends and what it leaves: a stop signal in the middle of a
// scenario goes through the normal shutdown, a second start is refused with
// its own status, damaged files are set aside before they are replaced,
// writers' debris of ended processes is removed at start, and a game whose
// folders cannot be written says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_app.h"
#include "engine/program_main.h"
#include "booted_game.h"
#include "engine_test_support.h"
#include "platform/os/clock.h"
#include "platform/os/single_instance.h"
#include "platform/sj.h"
#include "recording_services.h"
#include "script/variables.h"
#include "testing/report_capture.h"

namespace {

using zvn::testing::RunZvn;

class ShutdownTest : public zvn::testing::BootedGameTest {
 protected:
  // A game that keeps variables, read marks and a setting.
  void PersistentGame(const std::vector<std::string>& scenario) {
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDG #sav[3]"});
    Write("GAME/Game.ZMN", {"$MNS = \"File\", \".Skip\"", "#MNF = 0, 33"});
    Write("main.zsn", scenario);
  }
};

TEST_F(ShutdownTest, StopSignalInTheMiddleOfAScenarioWritesEverything) {
  PersistentGame({"@CSS #sav[0],4", "@FWN \"flag\",7", ":L", "@CSS #sav[1],#sav[1]+1", "@CWT 20", "@CJP \":L\""});
  SetClock(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(RunZvn({"--headless", "100000000", ProgramPath()}));
  // The setting reaches the file at the end of the frame that wrote it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Read("GAME.INI").find("Game.flag=7\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(Has("GAME.SGV"));
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(Has("GAME.SGV"));
  ASSERT_TRUE(Has("GAME.IPL"));
  EXPECT_NE(Read("GAME.INI").find("Game.flag=7\r\n"), std::string::npos);
  EXPECT_NE(Read("GAME.INI").find("System.ScreenMode="), std::string::npos);

  SetClock(&clock);
  zvn::testing::ReportCapture capture;
  Boot();
  EXPECT_EQ(app->Variables()->GetNumberByName("#sav", 0), 4 * zvn::kFixedOne);
  EXPECT_GT(app->Variables()->GetNumberByName("#sav", 1), 0);
  ASSERT_EQ(app->PassedLine()->Files().size(), 1u);
  EXPECT_TRUE(app->PassedLine()->Marks()[0].Get(0));
  Quit();
  EXPECT_FALSE(capture.Has("壊れている"_sj));
}

TEST_F(ShutdownTest, SecondStartEndsWithStatusThreeAndSaysWhy) {
  CSingleInstanceGuard running(ProgramPath());
  ASSERT_TRUE(running.IsFirstInstance());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunZvn({"--headless", "5", ProgramPath()}), kExitAlreadyRunning);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(ProgramPath() + " is already running (process " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  EXPECT_FALSE(Has("GAME.INI"));  // nothing ran
}

TEST_F(ShutdownTest, DamagedFilesAreSetAsideBeforeTheyAreReplaced) {
  PersistentGame({"@CSS #sav[0],4", "@CWT 100000"});
  Boot();
  Run(2);
  Quit();
  const std::vector<std::uint8_t> junk{'J', 'U', 'N', 'K'};
  for (const char* name : {"GAME.SGV", "GAME.IPL"}) {
    zvn::testing::WriteBytes(Program() / name, junk);
    zvn::testing::WriteBytes(Program() / (std::string(name) + ".bad"), {'o', 'l', 'd'});
  }
  zvn::testing::ReportCapture capture;
  Boot();
  for (const char* name : {"GAME.SGV", "GAME.IPL"}) {
    const std::string aside = (Program() / (std::string(name) + ".bad")).string();
    EXPECT_TRUE(capture.Has(aside)) << name;
    EXPECT_EQ(zvn::testing::ReadBytes(aside), junk) << name;  // the older copy is replaced
  }
  EXPECT_TRUE(capture.Has("GAME.SGV は壊れているため変数を読み込みませんでした."_sj));
  Run(2);
  Quit();
  // The new files load; the set-aside copies stay as they are.
  capture.lines.clear();
  Boot();
  EXPECT_EQ(app->Variables()->GetNumberByName("#sav", 0), 4 * zvn::kFixedOne);
  Quit();
  EXPECT_FALSE(capture.Has("壊れている"_sj));
  EXPECT_EQ(zvn::testing::ReadBytes(Program() / "GAME.SGV.bad"), junk);
}

// A settings file too large to read (a sparse 5 GB file here) is refused
// and kept as "GAME.INI.bad"; the settings are then written anew.
TEST_F(ShutdownTest, UnreadableSettingsFileIsSetAside) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@FWN \"flag\",7", "@CWT 100000"});
  Write("GAME.INI", {});
  std::filesystem::resize_file(Program() / "GAME.INI", 5ull << 30);
  zvn::testing::ReportCapture capture;
  Boot();
  EXPECT_TRUE(capture.Has("GAME.INI は読み込めないため設定を読み込みませんでした. 元のファイルは "_sj));
  EXPECT_EQ(std::filesystem::file_size(Program() / "GAME.INI.bad"), 5ull << 30);
  Run(2);
  Quit();
  EXPECT_NE(Read("GAME.INI").find("Game.flag=7\r\n"), std::string::npos);
}

TEST_F(ShutdownTest, StartRemovesOnlyDebrisOfEndedWriters) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@CWT 100000"});
  Write("GAME.INI.zvn-tmp-" + dead + "-AbC09z", {"debris"});
  Write("GAME.SGV.zvn-tmp-" + std::to_string(::getpid()) + "-AbC09z", {"being written"});
  Write("GAME.INI.Xy12Ab", {"not ours"});
  Boot();
  EXPECT_FALSE(Has("GAME.INI.zvn-tmp-" + dead + "-AbC09z"));
  EXPECT_TRUE(Has("GAME.SGV.zvn-tmp-" + std::to_string(::getpid()) + "-AbC09z"));
  EXPECT_TRUE(Has("GAME.INI.Xy12Ab"));
  Quit();
}

TEST_F(ShutdownTest, UnwritableFoldersAreReportedOnceAtStart) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@FWN \"flag\",7", "@CWT 100000"});
  ::testing::internal::CaptureStderr();
  Boot();
  Run(3);
  Quit();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("will not be kept"), std::string::npos);

  probe.readOnly = {Program().string(), (folder.Path() / "data").string()};
  std::filesystem::remove(Program() / "GAME.INI");
  ::testing::internal::CaptureStderr();
  Boot();
  Run(3);
  Quit();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("zvn: neither " + Program().string() + "/ nor " + (folder.Path() / "data").string() +
                      "/ can be written: settings and saves will not be kept."),
            0u)
      << said;
  EXPECT_EQ(said.find("will not be kept", said.find("will not be kept") + 1), std::string::npos);
  EXPECT_FALSE(Has("GAME.INI"));
}

}  // namespace
