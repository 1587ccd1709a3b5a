// Native modes, selections, the click interrupt, save-screen texts, system
// functions and the named settings, run as small scenarios.
#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"
#include "testing/script_fakes.h"

namespace {

using zvn::kFixedOne;
using zvn::testing::ScenarioTest;

class ExecutorSystemTest : public ScenarioTest {
 protected:
  zvn::testing::ReportCapture capture;
};

// @CIR and @CIS fetch the number and the text the mode left behind, and they run in frame 2, after
// the wait. The host's plain 3 arrives as 3 * kFixedOne, because script numbers are fixed point.
TEST_F(ExecutorSystemTest, NativeModeHoldsTheScriptAndLeavesItsResult) {
  runner.host.result = 3;
  runner.app.InnerResultMsg = "done";
  DeclareWork("#r");
  DeclareWork("$m");
  Start({"@CIP 100,\"vs\"", "@SEP 1", "@CIR #r", "@CIS $m", "@CED "});
  runner.Run(1);
  // The mode starts in the frame of the command and the script waits.
  EXPECT_EQ(Calls(), std::vector<std::string>{"HOST.NativeMode 100 vs -> 3"});
  runner.Run(5);
  EXPECT_EQ(FrameOf("SE.Play 1"), 2);
  EXPECT_EQ(Number("#r"), 3 * kFixedOne);
  EXPECT_EQ(String("$m"), "done");
}

// The second @CIP gives a mode but no string, so the "old" of the first one must still be there.
TEST_F(ExecutorSystemTest, NativeModeWithoutAParameterKeepsTheLastOne) {
  Start({"@CIP 0,\"old\"", "@CIP 0", "@CED "});
  runner.Run(3);
  EXPECT_EQ(runner.app.SystemStr, "old");
  EXPECT_EQ(runner.app.SystemMode, 0);
}

TEST_F(ExecutorSystemTest, SelectionAfterAClickOrTimeWaitThatRanOut) {
  DeclareWork("#s");
  // A value other than 0 is put in first, so that the 0 read at the end can come only from the
  // wait that ran out without a click.
  runner.app.LastSelect = 5;
  Start({"@CCT 40", "@CLS #s", "@CED "});
  runner.Run(10);
  EXPECT_EQ(Number("#s"), 0);
}

TEST_F(ExecutorSystemTest, EngineStateCommands) {
  Start({"@CIT \"intr.zsn\"", "@CSM \"first\",\"second\",8.9", "@CSD ", "@CED "});
  // None of these commands waits, so one frame runs the whole script.
  runner.Run(1);
  EXPECT_EQ(runner.app.ClickInterruptFlag, 1);
  EXPECT_EQ(runner.app.ClickInterruptFile, "intr.zsn");
  EXPECT_EQ(runner.app.SaveMessage[0], "first");
  EXPECT_EQ(runner.app.SaveMessage[1], "second");
  // The 8.9 loses its fraction; it is not rounded to 9.
  EXPECT_EQ(runner.app.SaveMosaic, 8);
  EXPECT_FALSE(runner.app.SaveLoadEnabled);
  // The second script starts on the same runner, so it meets the flags the first one set and has
  // to undo them.
  Start({"@CIE ", "@CSE ", "@CWC \"cap\"", "@CED "});
  runner.Run(1);
  EXPECT_EQ(runner.app.ClickInterruptFlag, 0);
  EXPECT_TRUE(runner.app.SaveLoadEnabled);
  EXPECT_EQ(runner.app.SystemCaption, "cap");
}

TEST_F(ExecutorSystemTest, SystemFunctionsYieldAndRequest) {
  // pending is the request expected in PendingSystemCommand, with 0 for none, and calls is the
  // expected log after one frame. Numbers 12 and 14 request nothing while saving and loading are
  // disabled, whereas 24 is requested regardless.
  struct Case {
    int number;
    bool saveLoad;
    int pending;
    std::vector<std::string> calls;
  } cases[] = {
      {11, true, 11, {}}, {12, true, 12, {}}, {13, true, 13, {}}, {14, true, 14, {}},
      {12, false, 0, {}}, {14, false, 0, {}}, {24, false, 24, {}}, {21, true, 0, {"APP.ToggleFullScreen"}},
      {22, true, 0, {"APP.RequestScreenMode window"}}, {23, true, 0, {"APP.RequestScreenMode full"}},
      {51, true, 0, {"APP.OpenHelp"}}, {52, true, 0, {"APP.OpenHomePage"}},
      {33, true, 0, {}}, {34, true, 0, {}}, {35, true, 0, {}}, {37, true, 0, {}}, {0, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ZScenarioRunner r;
    r.app.SaveLoadEnabled = c.saveLoad;
    Write("mnf.zsn", {"@MNF " + std::to_string(c.number), "@SEP 1"});
    r.Start("mnf.zsn");
    r.Run(1);
    // The log must not hold the sound yet: @MNF ends the frame even for a number that does
    // nothing, such as 0, and @SEP follows in the next one.
    EXPECT_EQ(r.log.Calls(), c.calls);
    EXPECT_EQ(r.app.PendingSystemCommand, c.pending);
    r.Run(1);
    EXPECT_EQ(r.log.Calls().back(), "SE.Play 1");
  }
}

TEST_F(ExecutorSystemTest, SaveJumpOnlyWhileSavingIsAllowed) {
  // While saving is disabled the first @CSJ falls through and sound 1 plays. After @CSE the second
  // one jumps to :A, so sound 2 is skipped.
  Start({"@CSD ", "@CSJ \":A\"", "@SEP 1", "@CSE ", "@CSJ \":A\"", "@SEP 2", ":A", "@SEP 3", "@CED "});
  runner.Run(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SE.Play 1", "SE.Play 3"}));
}

TEST_F(ExecutorSystemTest, NamedSettingsRoundTripThroughTheSettingsFile) {
  DeclareWork("#n", 2);
  DeclareWork("$s", 2);
  // Preset values show that reading a missing setting leaves the variable as it was. The later
  // reads go to element 1 and find what @FWN and @FWS wrote in between.
  runner.vars.SetNumberByName(-9 * kFixedOne, "#n", 0);
  runner.vars.SetStringByName("keep", "$s", 0);
  Start({"@FRN \"Score\",#n[0]", "@FRS \"Name\",$s[0]", "@FWN \"Score\",12.5", "@FWS \"Name\",\"Taro\"",
         "@FRN \"Score\",#n[1]", "@FRS \"Name\",$s[1]", "@CED "});
  runner.Run(1);
  EXPECT_EQ(Number("#n", 0), -9 * kFixedOne);
  EXPECT_EQ(runner.vars.GetString(ZValue(0, "$s")), "keep");
  EXPECT_EQ(Number("#n", 1), 1250000000);
  EXPECT_EQ(runner.vars.GetString(ZValue(kFixedOne, "$s")), "Taro");
  // Script settings get the prefix "Game." in the file, and 12.5 is written in its shortest form.
  EXPECT_EQ(folder.ReadAll("GAME.INI"), "Game.Score=12.5\r\nGame.Name=Taro\r\n");
}

TEST_F(ExecutorSystemTest, SettingsNamesAndValuesThatWouldBreakALineAreRefused) {
  // System.X stands for the engine's own settings, which a script must not reach. A line break in
  // a name or value would start a new line such as "System.X=9", and an '=' in a name would shift
  // the point where name and value are split.
  folder.Write("GAME.INI", {"Game.A=1", "System.X=2"});
  const std::string before = folder.ReadAll("GAME.INI");
  DeclareWork("#n");
  DeclareWork("$s");
  const char* lines[] = {
      "@FWN \"A=B\",5",   "@FWN \"A\"+$cr+\"System.X\",5", "@FWS \"A\",\"x\"+$lf+\"System.X=9\"",
      "@FWS \"A\"+$lf,\"x\"", "@FRN \"A=1\",#n",             "@FRS \"A\"+$cr,$s",
  };
  DeclareWork("$cr");
  DeclareWork("$lf");
  // The line breaks reach the commands through variables, set once here and still valid after each
  // Start in the loop.
  runner.vars.SetStringByName("\r", "$cr", 0);
  runner.vars.SetStringByName("\n", "$lf", 0);
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    capture.lines.clear();
    Start({line, "@CED "});
    runner.Run(1);
    EXPECT_EQ(folder.ReadAll("GAME.INI"), before);
    ASSERT_EQ(capture.lines.size(), 1u);
    // rfind from position 0 tests the beginning of the message and leaves the rest open.
    EXPECT_EQ(capture.lines[0].rfind("【エラー】 設定"_sj, 0), 0u);
  }
  EXPECT_EQ(Number("#n"), 0);
}

}  // namespace
