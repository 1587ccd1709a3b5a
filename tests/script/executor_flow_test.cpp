// The executor's frame loop, waits, jumps, subroutines and the flow,
// variable and debug commands, run as small scenarios.
#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"
#include "testing/script_fakes.h"

namespace {

using zvn::kFixedOne;
using zvn::testing::ScenarioTest;

// Runs small scripts frame by frame and judges them by markers: a line @SEP n logs "SE.Play n",
// which tells whether that line was reached and in which frame. Start runs its lines as main.zsn,
// and other files are written first so that jumps and calls can find them. The fixture's runner
// keeps its variables between starts, so looped tests reset what they compare, while others build
// a new runner for each case. Expected error reports are built by joining a common prefix and the
// message text, which must match exactly.
std::string Error(const std::string& text) { return "【エラー】 "_sj + text; }

class ExecutorFlowTest : public ScenarioTest {
 protected:
  zvn::testing::ReportCapture capture;
};

// Even lines that do nothing count toward the limit: 2500 labels take 999, 999 and 502 lines, so
// three frames. Run returns the frames used, fewer than requested once the script has ended.
TEST_F(ExecutorFlowTest, LabelLinesRunAtMost999PerFrame) {
  std::vector<std::string> lines(2500, ":a");
  Start(lines);
  EXPECT_EQ(runner.Run(10), 3);
  EXPECT_TRUE(runner.ended);
}

TEST_F(ExecutorFlowTest, EndAsTheLastLineOfAFullFrameEndsInThatFrame) {
  std::vector<std::string> lines(998, ":a");
  lines.push_back("@CED ");
  lines.push_back("@SEP 1");
  Start(lines);
  EXPECT_EQ(runner.Run(10), 1);
  EXPECT_TRUE(runner.ended);
  EXPECT_TRUE(Calls().empty());
}

// Since 999 divides by 3, each frame stops between two turns and #n counts whole turns, 333 a
// frame. Run returns 3 here because its frames ran out, not because the script ended.
TEST_F(ExecutorFlowTest, ALoopWithoutWaitsStillGivesBackEveryFrame) {
  DeclareWork("#n");
  Start({":L", "@CSS #n,#n+1", "@CJP \":L\""});
  EXPECT_EQ(runner.Run(3), 3);
  EXPECT_FALSE(runner.ended);
  // Three lines a turn, 999 fetches a frame, over three frames.
  EXPECT_EQ(Number("#n"), 333 * 3 * kFixedOne);
}

TEST_F(ExecutorFlowTest, LoopsThroughNewFramesStillYieldAfter999Lines) {
  // Each jump or call starts a frame that counts its own lines from 0.
  struct Case {
    // Contents of loop.zsn: a call into itself, a jump to its own start, and a jump back and forth
    // with b.zsn. If the limit were kept per stack frame alone, each of them would restart it and
    // Run would not return.
    std::vector<std::string> lines;
  } cases[] = {
      {{":L", "@SBC \"loop.zsn\",\":L\""}},
      {{"@CJP \"loop.zsn\""}},
      {{"@CJP \"b.zsn\""}},
  };
  Write("b.zsn", {"@CJP \"loop.zsn\""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    ZScenarioRunner r;
    Write("loop.zsn", c.lines);
    r.Start("loop.zsn");
    EXPECT_EQ(r.Run(3), 3);
    EXPECT_FALSE(r.ended);
  }
}

TEST_F(ExecutorFlowTest, RecursiveCallsGrowTheStackBy999LinesAFrame) {
  Start({":L", "@SBC \"main.zsn\",\":L\""});
  runner.Run(1);
  // 999 lines: the first label, then call and label by turns.
  EXPECT_EQ(runner.executor.Stack().Size(), 1 + 499);
}

TEST_F(ExecutorFlowTest, TimedWaitsCountTheFrameTime) {
  struct Case {
    const char* wait;
    // Frame in which the second marker is logged. The wait starts in frame 1 and is rounded up to
    // whole frames: 20 ms resumes in frame 2, 21 ms in frame 3 and 100 ms in frame 6. Zero and
    // negative times still give up the rest of the current frame.
    int resumeFrame;
  } cases[] = {{"@CWT 0", 2}, {"@CWT -5", 2}, {"@CWT 10", 2}, {"@CWT 20", 2}, {"@CWT 21", 3}, {"@CWT 100", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    ZScenarioRunner r;
    Write("wait.zsn", {"@SEP 1", c.wait, "@SEP 2"});
    r.Start("wait.zsn");
    r.Run(20);
    std::vector<std::string> trace = r.TraceLines();
    EXPECT_EQ(trace, (std::vector<std::string>{"1 SE.Play 1", std::to_string(c.resumeFrame) + " SE.Play 2"}));
  }
}

// The click comes long before the 3000 ms are over. LastSelect 1 tells the script that a click
// ended the wait, where the next test expects 0 for time running out.
TEST_F(ExecutorFlowTest, ClickOrTimeWaitEndsAtAClickWithLastSelectOne) {
  runner.clickFrames = {10};
  Start({"@CCT 3000", "@SEP 1"});
  runner.Run(20);
  EXPECT_EQ(FrameOf("SE.Play 1"), 10);
  EXPECT_EQ(runner.app.LastSelect, 1);
}

TEST_F(ExecutorFlowTest, ClickOrTimeWaitRunsOutWithLastSelectZero) {
  Start({"@CCT 3000", "@SEP 1"});
  runner.Run(200);
  // 150 frames of 20 ms after the frame of the command.
  EXPECT_EQ(FrameOf("SE.Play 1"), 151);
  EXPECT_EQ(runner.app.LastSelect, 0);
}

// Unlike @CCT, a plain click wait has a single way to end, so it must leave an earlier choice in
// LastSelect alone. The 7 is planted to show that.
TEST_F(ExecutorFlowTest, ClickWaitKeepsLastSelect) {
  runner.app.LastSelect = 7;
  runner.clickFrames = {40};
  Start({"@CCW ", "@SEP 1"});
  runner.Run(60);
  EXPECT_EQ(FrameOf("SE.Play 1"), 40);
  EXPECT_EQ(runner.app.LastSelect, 7);
}

// The click falls in frame 1, where @CCW itself runs, and clicks count only from the following
// frame. Otherwise one click could pass through several waits.
TEST_F(ExecutorFlowTest, ClickOfTheCommandsOwnFrameDoesNotEndTheWait) {
  runner.clickFrames = {1};
  Start({"@CCW ", "@SEP 1"});
  runner.Run(30);
  EXPECT_EQ(FrameOf("SE.Play 1"), -1);
}

// A target starting with a colon is a label in the current file, and any other is a file entered
// at its top. A jump leaves nothing to return to, so the end of other.zsn ends the program and
// marker 3 is not reached.
TEST_F(ExecutorFlowTest, JumpsToLabelsAndFiles) {
  Write("other.zsn", {"@SEP 9", "@CJP \":Z\"", "@SEP 10", ":Z", "@SEP 11"});
  Start({"@CJP \":B\"", "@SEP 1", ":B", "@SEP 2", "@CJP \"other.zsn\"", "@SEP 3"});
  runner.Run(5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SE.Play 2", "SE.Play 9", "SE.Play 11"}));
  EXPECT_TRUE(runner.ended);
}

// The failed jump does not fall through to the next line: the file ends there, and with it the
// program.
TEST_F(ExecutorFlowTest, JumpToAMissingLabelIsReportedAndEndsTheFile) {
  Start({"@CJP \":NO\"", "@SEP 1"});
  runner.Run(5);
  EXPECT_TRUE(runner.ended);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(capture.lines, std::vector<std::string>{Error("ファイル main.zsn にラベル :NO がありません."_sj)});
}

// @CJC cuts its number to a whole one, so 1.9 picks the second label, and -1 picks the first. @CJS
// adds LastSelect to its number: -1 with 2 gives 1, the second label. Twice 2147483647 overflows a
// 32-bit int and must still count as past the end. @CIF tests before any cut, so 0.5 and -0.1 both
// jump.
TEST_F(ExecutorFlowTest, ComputedJumpsPickTargetsFromZeroAndFallThroughPastTheEnd) {
  struct Case {
    const char* line;
    int lastSelect;
    const char* reached;
  } cases[] = {
      {"@CJC 0,\":A\",\":B\"", -1, "SE.Play 1"},  {"@CJC 1,\":A\",\":B\"", -1, "SE.Play 2"},
      {"@CJC 2,\":A\",\":B\"", -1, "SE.Play 0"},  {"@CJC -1,\":A\",\":B\"", -1, "SE.Play 1"},
      {"@CJC 1.9,\":A\",\":B\"", -1, "SE.Play 2"}, {"@CJC 99,\":A\",\":B\"", -1, "SE.Play 0"},
      {"@CJS -1,\":A\",\":B\"", 2, "SE.Play 2"},  {"@CJS 0,\":A\",\":B\"", 1, "SE.Play 2"},
      {"@CJS 0,\":A\",\":B\"", 2, "SE.Play 0"},   {"@CJS 2147483647,\":A\",\":B\"", 2147483647, "SE.Play 0"},
      {"@CIF 0.5,\":A\"", -1, "SE.Play 1"},       {"@CIF 0,\":A\"", -1, "SE.Play 0"},
      {"@CIF -0.1,\":A\"", -1, "SE.Play 1"},      {"@CJP \"\"", -1, "SE.Play 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    runner.log.Clear();
    runner.app.LastSelect = c.lastSelect;
    // Falling through reaches marker 0, and each branch ends before the next one, so exactly one
    // marker is logged per case.
    Start({c.line, "@SEP 0", "@CED ", ":A", "@SEP 1", "@CED ", ":B", "@SEP 2"});
    runner.Run(3);
    EXPECT_EQ(Calls(), std::vector<std::string>{c.reached});
  }
}

// The argument 5 arrives in #p and comes back doubled as 10, and "abc" comes back as "abc!". The
// third return value, 7, has no variable and is dropped. After the return, both the call stack and
// the local scopes must be back to one entry, or each call would leave something behind.
TEST_F(ExecutorFlowTest, SubroutinePassesValuesAndReturnsThem) {
  DeclareWork("#x");
  DeclareWork("#p");
  DeclareWork("$q");
  DeclareWork("#r");
  DeclareWork("$s");
  runner.vars.SetNumberByName(5 * kFixedOne, "#x", 0);
  Write("sub.zsn", {"@SEP 0", ":S", "@SBA #p,$q", "@SBR #p*2,$q+\"!\",7"});
  Start({"@SBC \"sub.zsn\",\":S\",#x,\"abc\"", "@SBG #r,$s", "@SEP 1"});
  runner.Run(3);
  EXPECT_EQ(Number("#p"), 5 * kFixedOne);
  EXPECT_EQ(String("$q"), "abc");
  EXPECT_EQ(Number("#r"), 10 * kFixedOne);
  EXPECT_EQ(String("$s"), "abc!");
  // The label, not the top of the file, is where the subroutine starts.
  EXPECT_EQ(Calls(), std::vector<std::string>{"SE.Play 1"});
  EXPECT_EQ(runner.executor.Stack().Size(), 1);
  EXPECT_EQ(runner.vars.LocalScope.size(), 1u);
}

// The call passes 5 and "abc". In the first case both variables have the wrong kind, yet one
// report is expected, because the copy stops at the first mismatch. In the second, #p takes 5
// before "abc" fails on #r.
TEST_F(ExecutorFlowTest, SubroutineArgumentsOfTheWrongKindStopTheCopy) {
  struct Case {
    const char* fetch;
    std::string report;
  } cases[] = {
      {"@SBA $p,#q", Error("引数が数値なのに引数を取得する変数が文字変数です."_sj)},
      {"@SBA #p,#r", Error("引数が文字なのに引数を取得する変数が数値変数です."_sj)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fetch);
    capture.lines.clear();
    Write("sub.zsn", {":S", "@CDF #p,$q,#r", c.fetch, "@SEP 1"});
    Start({"@SBC \"sub.zsn\",\":S\",5,\"abc\""});
    runner.Run(2);
    ASSERT_FALSE(capture.lines.empty());
    EXPECT_EQ(capture.lines, std::vector<std::string>{c.report});
  }
}

// Of the three values just the first is stored, and the surplus is not reported as an error. #b is
// not named in the fetch and must stay 0.
TEST_F(ExecutorFlowTest, FetchingReturnsKeepsOnlyAsManyAsThereAreVariables) {
  DeclareWork("#a");
  DeclareWork("#b", 2);
  Write("sub.zsn", {":S", "@SBR 1,2,3"});
  Start({"@SBC \"sub.zsn\",\":S\"", "@SBG #a", "@SEP 1"});
  runner.Run(3);
  EXPECT_EQ(Number("#a"), kFixedOne);
  EXPECT_EQ(Number("#b"), 0);
  EXPECT_TRUE(capture.lines.empty());
}

// The main script's own stack frame and local scope must not be popped by a stray @SBR, or the
// lines after it would have nothing to run in.
TEST_F(ExecutorFlowTest, ReturnWithoutACallIsReportedAndTheScriptGoesOn) {
  runner.vars.DefineLocal("#k", 1);
  Start({"@SBR 1", "@SEP 1"});
  runner.Run(2);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SE.Play 1"});
  EXPECT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(runner.executor.Stack().Size(), 1);
  EXPECT_EQ(runner.vars.LocalScope.size(), 1u);
}

// @CED does not act as a return: neither the rest of the subroutine nor the caller's next line
// runs, and it all ends in frame 1.
TEST_F(ExecutorFlowTest, EndInsideASubroutineEndsTheProgram) {
  Write("sub.zsn", {":S", "@CED ", "@SEP 9"});
  Start({"@SBC \"sub.zsn\",\":S\"", "@SEP 1"});
  EXPECT_EQ(runner.Run(10), 1);
  EXPECT_TRUE(runner.ended);
  EXPECT_TRUE(Calls().empty());
}

// A declared size of 0 still gives one entry, as #b shows. @CSA writes three values from #t[2],
// starting at 1 with step 0.5, so 1, 1.5 and 2, where 150000000 is 1.5 in fixed point. The
// negative start index in #c[-4] is taken as 0.
TEST_F(ExecutorFlowTest, DeclarationsAndArrayFills) {
  Start({"@CDF #a,#b[0],#c[3],#t[6]", "@CSA #t[2],3,1,0.5", "@CSS #c[-4],7,8", "@CSS #a[0],9", "@CED "});
  runner.Run(2);
  const ZScope& local = runner.vars.LocalScope.back();
  EXPECT_EQ(local.Vars().at(MakeNameKey("#a")).numbers.size(), 1u);
  EXPECT_EQ(local.Vars().at(MakeNameKey("#b")).numbers.size(), 1u);
  EXPECT_EQ(local.Vars().at(MakeNameKey("#c")).numbers.size(), 3u);
  EXPECT_EQ(local.Vars().at(MakeNameKey("#t")).numbers,
            (std::vector<ZFixed>{0, 0, kFixedOne, 150000000, 2 * kFixedOne, 0}));
  EXPECT_EQ(local.Vars().at(MakeNameKey("#c")).numbers, (std::vector<ZFixed>{7 * kFixedOne, 8 * kFixedOne, 0}));
  EXPECT_EQ(local.Vars().at(MakeNameKey("#a")).numbers, std::vector<ZFixed>{9 * kFixedOne});
  EXPECT_TRUE(capture.lines.empty());
}

// An omitted step counts as 0.
TEST_F(ExecutorFlowTest, FillWithoutAStepRepeatsTheValue) {
  DeclareWork("#t", 3);
  Start({"@CSA #t,3,4"});
  runner.Run(1);
  EXPECT_EQ(runner.vars.WorkScope().Vars().at(MakeNameKey("#t")).numbers,
            (std::vector<ZFixed>{4 * kFixedOne, 4 * kFixedOne, 4 * kFixedOne}));
}

// From #t[1] on, three values fit and the fourth write is out of range. The fill has to stop at
// that failure, because going on would add reports for nearly two billion writes. The script
// itself continues.
TEST_F(ExecutorFlowTest, HugeFillCountReportsTheRangeOnceInsteadOfLooping) {
  DeclareWork("#t", 4);
  Start({"@CSA #t[1],2000000000,1,1", "@SEP 1"});
  runner.Run(1);
  EXPECT_EQ(runner.vars.WorkScope().Vars().at(MakeNameKey("#t")).numbers,
            (std::vector<ZFixed>{0, kFixedOne, 2 * kFixedOne, 3 * kFixedOne}));
  // One write past the end, with the variable manager's reports for it.
  EXPECT_EQ(capture.lines.size(), 2u);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SE.Play 1"});
}

TEST_F(ExecutorFlowTest, RandomNumbersStayBelowTheirBound) {
  DeclareWork("#r", 3);
  for (int i = 0; i < 200; ++i) {
    // Bounds 0 and 1 can both yield only 0, so -1 is planted first to prove that the command
    // stored it.
    runner.vars.SetNumberByName(-kFixedOne, "#r", 0);
    runner.vars.SetNumberByName(-kFixedOne, "#r", 1);
    Start({"@FRD #r[0],0", "@FRD #r[1],1", "@FRD #r[2],6"});
    runner.Run(1);
    EXPECT_EQ(Number("#r", 0), 0);
    EXPECT_EQ(Number("#r", 1), 0);
    const ZFixed v = Number("#r", 2);
    // A bound of 6 allows the whole numbers 0 to 5, and the remainder test rejects a fraction in
    // the fixed-point value.
    EXPECT_TRUE(v >= 0 && v <= 5 * kFixedOne && v % kFixedOne == 0) << v;
  }
}

// @EOP joins its values with commas and prints numbers without needless decimals, so 1.5, x and
// -2. The same script runs with warnings off and on, and with them off neither the output nor the
// pause box may appear.
TEST_F(ExecutorFlowTest, DebugOutputAndPauseOnlyWithWarningsShown) {
  DeclareWork("#v");
  runner.vars.SetNumberByName(-2 * kFixedOne, "#v", 0);
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    capture.lines.clear();
    runner.log.Clear();
    SetReportShowWarning(show);
    Start({"@EOP 1.5,\"x\",#v", "@EBP "});
    runner.Run(1);
    SetReportShowWarning(false);
    // Other reports can be captured while warnings are on, so only lines with the debug marker are
    // compared.
    std::vector<std::string> output;
    for (const std::string& l : capture.lines)
      if (l.find("■"_sj) != std::string::npos) output.push_back(l);
    if (show) {
      EXPECT_EQ(output, std::vector<std::string>{"■デバッグ出力■ 1.5, x, -2"_sj});
      EXPECT_EQ(Calls(), std::vector<std::string>{"APP.MessageBox " + std::string("一時停止"_sj) + " " +
                                                  "一時停止中です.\n[OK]をクリックすると続行します."_sj});
    } else {
      EXPECT_TRUE(output.empty());
      EXPECT_TRUE(Calls().empty());
    }
  }
}

// Command names are case-sensitive, so @sep is as unknown as @XYZ. None of these lines may end the
// script or use up the frame, and the last one still runs in frame 1.
TEST_F(ExecutorFlowTest, LinesWithoutHandlersAndFailedLinesAreSkipped) {
  Start({"@CLR ", "@CDW #a", "@ACS 1", "@SEA 1", "@XYZ 1", "@sep 1", "@SEP 1"});
  runner.Run(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SE.Play 1"});
}

// A command with too few arguments still runs with these defaults: @LLP 2 both loads and sets its
// position to 0 0.
TEST_F(ExecutorFlowTest, MissingArgumentsReadAsZeroAndEmptyText) {
  Start({"@LLD 1", "@SEF 3", "@LLP 2", "@CSM \"a\"", "@CED "});
  runner.Run(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"L1.LoadReadyFile ", "SE.FadeOut 3 0", "L2.LoadReadyFile ",
                                               "L2.SetPos 0 0"}));
  EXPECT_EQ(runner.app.SaveMessage[0], "a");
  EXPECT_EQ(runner.app.SaveMessage[1], "");
}

// Waiting for a click here would block the script for good, as no window could take the input. A
// single frame is run, so the marker shows that the script did not pause.
TEST_F(ExecutorFlowTest, TextWithoutATextWindowIsDroppedWithoutWaiting) {
  SetReportShowWarning(true);
  Start({"hello", "@SEP 1"});
  runner.Run(1);
  SetReportShowWarning(false);
  EXPECT_EQ(Calls(), std::vector<std::string>{"SE.Play 1"});
  EXPECT_NE(std::find(capture.lines.begin(), capture.lines.end(),
                      "【警告】 文字を表示できるレイヤーが無いのに文字を表示しようとしています."_sj),
            capture.lines.end());
}

// Layer 9 is higher but holds a .zbt file, which is no text window, so the text goes to 7, the
// higher of the two .ztx layers. The script then waits there and goes on in the frame of the
// click.
TEST_F(ExecutorFlowTest, TextGoesToTheTopTextWindowAndWaitsForItsInput) {
  runner.clickFrames = {5};
  Start({"@LLD 2,\"a.ztx\"", "@LLD 7,\"b.ztx\"", "@LLD 9,\"c.zbt\"", "hello#", "@SEP 1"});
  runner.Run(8);
  EXPECT_EQ(CallsStartingWith("L7."), (std::vector<std::string>{"L7.LoadReadyFile b.ztx", "L7.PutText hello# 0",
                                                                  "L7.StartInput"}));
  EXPECT_EQ(FrameOf("SE.Play 1"), 5);
}

}  // namespace
