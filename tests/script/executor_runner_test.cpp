// The headless runner's transcript, and what reaches the text window of a
// line read before.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/sj.h"
#include "report_capture.h"
#include "script/command_table.h"
#include "script/passed_line_marks.h"
#include "testing/script_fakes.h"

namespace {

using zvn::testing::ScenarioTest;

class ExecutorRunnerTest : public ScenarioTest {
 protected:
  zvn::testing::ReportCapture capture;
};

// The '#' of "hello#" starts an input wait that the click in frame 3 ends, so the native mode is
// logged in frame 3 and the script ends in frame 4. @CIR stores the host's 7 in #r and @CSS adds
// 1, hence 8. The two empty elements of $n are joined by ", ", and a name without a declaration is
// listed as such.
TEST_F(ExecutorRunnerTest, TranscriptListsCallsByFrameThenTheEndAndTheVariables) {
  runner.host.result = 7;
  runner.clickFrames = {3};
  DeclareWork("#r");
  DeclareWork("$n", 2);
  Start({"@LLD 3,\"win.ztx\"", "@SMD \"bgm.ogg\"", "hello#", "@CIP 100,\"vs\"", "@CIR #r", "@CSS #r[0],#r+1",
         "@CED "});
  runner.Run(100);
  EXPECT_EQ(runner.Transcript({"#r", "$n", "#zz"}),
            (std::vector<std::string>{"1 L3.LoadReadyFile win.ztx", "1 BGM.Load bgm.ogg", "1 BGM.Play 1",
                                      "1 L3.PutText hello# 0", "1 L3.StartInput", "3 HOST.NativeMode 100 vs -> 7",
                                      "end 4", "#r = 8", "$n = , ", "#zz undeclared"}));
}

// No click frame is set, so the wait of @CCW outlasts all five frames and the transcript closes
// with the frame count instead of an end.
TEST_F(ExecutorRunnerTest, ScriptThatKeepsWaitingIsReportedAsRunning) {
  Start({"@CCW ", "@CED "});
  runner.Run(5);
  EXPECT_EQ(runner.Transcript({}), std::vector<std::string>{"running 5"});
}

// Marks kept in memory, as the engine's already-read file would keep them.
class MemoryMarks : public ZPassedLineMarks {
 public:
  int Register(const std::string& fileName, int) override {
    // The size is taken before the insertion, so new names are numbered 0, 1, 2 and so on. A name
    // registered again keeps its first number, because emplace leaves an existing entry alone.
    auto it = m_Files.emplace(fileName, static_cast<int>(m_Files.size())).first;
    return it->second;
  }
  bool IsPassed(int file, int line) override { return m_Passed.count({file, line}) != 0; }
  void SetPassed(int file, int line) override { m_Passed.insert({file, line}); }

 private:
  std::map<std::string, int> m_Files;
  std::set<std::pair<int, int>> m_Passed;
};

TEST_F(ExecutorRunnerTest, TextReadBeforeCarriesItsMark) {
  MemoryMarks marks;
  SetPassedLineMarks(&marks);
  runner.clickFrames = {2, 3, 4};
  DeclareWork("#n");
  // #n counts the passes: after the first it is 1 and @CIF jumps back to :L, after the second it
  // is 2 and the script ends. The same line is thus shown twice, first with mark 0 and then with
  // mark 1.
  Start({"@LLD 1,\"w.ztx\"", ":L", "once#", "@CSS #n,#n+1", "@CIF #n<2,\":L\"", "@CED "});
  runner.Run(10);
  // The marks are a local object registered by address, so they must be taken out before the test
  // returns.
  SetPassedLineMarks(nullptr);
  EXPECT_EQ(CallsStartingWith("L1.PutText"), (std::vector<std::string>{"L1.PutText once# 0", "L1.PutText once# 1"}));
}

}  // namespace

namespace {

TEST(ExecutorHandlerTable, EveryAcceptedCommandButTheSeventeenHasAHandler) {
  ZScenarioRunner runner;
  std::set<std::string> unhandled;
  int handled = 0;
  for (int code = 0; code < ZCommandTable::kSize; ++code) {
    // Turns the code back into three letters, in base 26 with A as 0. Code 1575 gives 1575/676 = 2
    // (C), 60 % 26 = 8 (I) and 1575 % 26 = 15 (P), which is CIP.
    const std::string name{static_cast<char>('A' + code / 676), static_cast<char>('A' + code / 26 % 26),
                           static_cast<char>('A' + code % 26)};
    if (!CommandTable().Exists(code)) {
      EXPECT_FALSE(runner.executor.HasHandler(code)) << name;
    } else if (runner.executor.HasHandler(code)) {
      ++handled;
    } else {
      unhandled.insert(name);
    }
  }
  // Both totals are pinned, so accepting a new command means updating either this count or the set
  // below.
  EXPECT_EQ(handled, 113);
  EXPECT_EQ(unhandled, (std::set<std::string>{"CDW", "CDG", "ACS", "ADA", "ADR", "AER", "AES", "AGP", "ALD", "ALP",
                                              "CCP", "DBL", "DSC", "CLR", "LTB", "LTT", "SEA"}));
}

}  // namespace
