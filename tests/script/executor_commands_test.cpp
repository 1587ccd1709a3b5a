// Every layer, animation, button, label, counter, bar and sound command
// reaches its service with its arguments; layer numbers outside 0 to 999
// never do.
#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"
#include "testing/script_fakes.h"

namespace {

using zvn::kFixedOne;
using zvn::testing::ScenarioTest;

// Runs short scripts through a runner whose services are fakes that log each call as text, and
// compares that log, the script's variables and the captured reports with what is expected. A test
// writes its script, plans clicks and dialog choices in the fakes where it needs them, and then
// advances a given number of frames. Tests that compare frames rely on the script starting in
// frame 1 and on frames of 20 ms. Table tests that need untouched state build their own runner,
// and the others share the fixture's and clear it between cases.
class ExecutorCommandsTest : public ScenarioTest {
 protected:
  zvn::testing::ReportCapture capture;
};

// One script line and the complete log it must produce, in order, so an extra or swapped call
// fails as surely as an absent one.
struct CallCase {
  const char* line;
  std::vector<std::string> calls;
};

TEST_F(ExecutorCommandsTest, EachCommandCallsItsServiceWithItsArguments) {
  const CallCase cases[] = {
      // Layers and the screen.
      {"@LLD 3,\"bg.bmp\"", {"L3.LoadReadyFile bg.bmp"}},
      {"@LLP 4,10,20,\"ch.zan\"", {"L4.LoadReadyFile ch.zan", "L4.SetPos 10 20"}},
      {"@LCL 999", {"L999.ClearReadyFile"}},
      {"@LUT 5,1.9", {"LB.SetScreenTrans 5 1"}},
      {"@LUD ", {"LB.StartScreenTrans"}},
      {"@LFA 2,3,4,5", {"LB.AddFilter 2 3 4 5 0 []"}},
      {"@LFA 2,3,4,5,6,7,8", {"LB.AddFilter 2 3 4 5 6 [7,8]"}},
      {"@LFS ", {"LB.StartFilters"}},
      {"@LFE ", {"LB.EndFilters"}},
      {"@LPG \"pan.bmp\"", {"LB.SetPanImage pan.bmp"}},
      {"@LPA 1,2000,0,0,640,480,10,20,330,260,3", {"LB.AddPanSegment 1 2000 (0 0 640 480) (10 20 330 260) 3"}},
      {"@LDG 10,20,\":TWO.zdg\",\"sure?\"", {"LB.OpenDialog :TWO.zdg 10 20 sure?"}},
      {"@LDB 1,2,\"m.zbt\",0,5,1", {"LB.OpenButtonPage m.zbt 1 2 [0,5,1]"}},
      {"@LDT 3,16", {"LB.SetDialogTrans 3 16"}},
      {"@MVP \"op.mpg\",1,2", {"LB.PlayMovie op.mpg 1 1"}},
      {"@MVP \"op.mpg\",0,0", {"LB.PlayMovie op.mpg 0 0"}},
      // Animation handles.
      {"@ANC 1,4,7,10,20", {"L1.DrawReserve 5", "L1.AnimRequest 4 7", "L1.AnimSetPos 4 10 20"}},
      {"@ANB 1,2,3,4,5,6,70,8,1",
       {"L1.TrailSet 2 6 70 8 1", "L1.AnimRequest 2 3", "L1.AnimSetPos 2 4 5"}},
      {"@ANL 1,2,3,4", {"L1.AnimSetPos 2 3 4"}},
      {"@ANP 1,2", {"L1.AnimStart 2"}},
      {"@ANS 1,2", {"L1.AnimStop 2"}},
      {"@AND 1,2", {"L1.AnimSet 2 -1"}},
      {"@TAP 1,2,3,4,5", {"L1.AnimPlayAt 2 3 4 5"}},
      // Buttons.
      {"@BCO 1,2,1", {"L1.ButtonSetCheck 2 1"}},
      {"@BCE 1,2,0.5", {"L1.ButtonSetEnable 2 0"}},
      {"@BCE 1,2,-3", {"L1.ButtonSetEnable 2 1"}},
      {"@BCH 1,2,1", {"L1.ButtonSetVisible 2 0"}},
      {"@BCH 1,2,0", {"L1.ButtonSetVisible 2 1"}},
      {"@BCR 1,2,1", {"L1.ButtonSetReturn 2 1"}},
      {"@BCP 1,2,3", {"L1.SetDrawPattern 2 3"}},
      // Labels.
      {"@TUD 6", {"L6.LabelDrawAll"}},
      {"@TCT 6,1,\"name\"", {"L6.LabelSetText 1 name"}},
      {"@TCP 6,1,30,40", {"L6.LabelSetPos 1 30 40"}},
      {"@TCV 6,1,0", {"L6.LabelSetVisible 1 0"}},
      // Counters and one-shot output: values pass whole.
      {"@NSS 7,1.9", {"L7.StaticCounterShow 1"}},
      {"@NSH 7,2", {"L7.StaticCounterHide 2"}},
      {"@NSV 7,1,1.25", {"L7.StaticCounterSetValue 1 1.25"}},
      {"@NCC 7,1,2,3,4", {"L7.CounterSetFormat 1 2", "L7.CounterSetPos 1 3 4"}},
      {"@NCS 7,1", {"L7.CounterShow 1"}},
      {"@NCH 7,1", {"L7.CounterHide 1"}},
      {"@NCV 7,1,-0.5", {"L7.CounterSetValue 1 -0.5"}},
      {"@NDS 7,1,2,3,99.5", {"L7.OneShotNumber 1 2 3 99.5"}},
      {"@NDM 7,5,2,3", {"L7.OneShotAnime 5 2 3"}},
      {"@NDD 7", {"L7.OneShotClear"}},
      // Progress bars.
      {"@PBV 8,1,0.75", {"L8.BarSetValue 1 0.75"}},
      {"@PBS 8,1,2,3", {"L8.BarShow 1 2 3"}},
      {"@PBH 8,1", {"L8.BarHide 1"}},
      // Music, voices and sound effects.
      {"@SML \"a.ogg\"", {"BGM.Load a.ogg"}},
      {"@SMD \"a.ogg\"", {"BGM.Load a.ogg", "BGM.Play 1"}},
      {"@SMP ", {"BGM.Play 0"}},
      {"@SME ", {"BGM.Play 1"}},
      {"@SMS ", {"BGM.Stop"}},
      {"@SMF 1500.7", {"BGM.FadeOut 1500"}},
      {"@SMF -1", {"BGM.FadeOut -1"}},
      {"@SVL \"v.ogg\"", {"VOICE.Load v.ogg"}},
      {"@SVD \"v.ogg\"", {"VOICE.Load v.ogg", "VOICE.Play 0"}},
      {"@SVP ", {"VOICE.Play 0"}},
      {"@SVE ", {"VOICE.Play 1"}},
      {"@SVS ", {"VOICE.Stop"}},
      {"@SVF -1", {"VOICE.FadeOut -1"}},
      {"@SVN 1,0,2", {"APP.SetVoiceSwitches EDE"}},
      {"@SVN 0", {"APP.SetVoiceSwitches D"}},
      {"@SEL \"se.zse\"", {"SE.SetFile se.zse"}},
      {"@SED \"hit.wav\"", {"SE.SetFile hit.wav", "SE.Play 0"}},
      {"@SEP 3", {"SE.Play 3"}},
      {"@SEE 3", {"SE.PlayLoop 3"}},
      {"@SES 3", {"SE.Stop 3"}},
      {"@SEF 3,-1", {"SE.FadeOut 3 -1"}},
      // The system's own services.
      {"@CWC \"title\"", {"APP.SetCaption title"}},
      {"@MCL \"c.cur\"", {"APP.SetCursorFile c.cur"}},
      {"@MCH ", {"INPUT.HideCursor"}},
      {"@MCS ", {"INPUT.UnhideCursor"}},
      {"@LCA ", {"LB.ClearAllReadyFiles", "APP.TakeSnapshot"}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh runner each: a dialog keeps its layer manager busy.
    ZScenarioRunner r;
    // The fixture's Start would drive the shared runner, so the script is written by hand and
    // started on the local one. @CED ends it right after the command under test.
    Write("case.zsn", {c.line, "@CED "});
    r.Start("case.zsn");
    r.Run(3);
    EXPECT_EQ(r.log.Calls(), c.calls);
  }
  // Checked once after the loop, because the capture outlives the runners and so covers the whole
  // table.
  EXPECT_TRUE(capture.lines.empty());
}

// The cases sit just beyond both ends of the range, plus 5000000000, which does not fit a 32-bit
// int and must still be refused.
TEST_F(ExecutorCommandsTest, LayerNumbersOutsideTheTableNeverReachTheLayers) {
  const char* lines[] = {"@LLD -1,\"a.bmp\"", "@LLD 1000,\"a.bmp\"", "@LCL 5000000000", "@ANC -2,0,0,0,0",
                         "@TCT 1000,0,\"x\"", "@PBH -1", "@LFA 1000,1,1,1"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // The runner and the capture are shared by all cases, so both are emptied, or the count of one
    // report below would include earlier ones.
    runner.log.Clear();
    capture.lines.clear();
    Start({line, "@CED "});
    runner.Run(2);
    EXPECT_TRUE(Calls().empty());
    // A fatal check, since the next line indexes the first report.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].rfind("【エラー】 レイヤー番号 "_sj, 0), 0u);
  }
}

// The new list replaces the old one instead of adding to it: 3,5,9 over {1,2,3} leaves {9,5,3},
// and the command without arguments leaves nothing.
TEST_F(ExecutorCommandsTest, SystemHideListIsReversed) {
  runner.layers.m_SystemHideLayer = {1, 2, 3};
  Start({"@LSH 3,5,9", "@CED "});
  runner.Run(1);
  EXPECT_EQ(runner.layers.m_SystemHideLayer, (std::vector<int>{9, 5, 3}));
  Start({"@LSH ", "@CED "});
  runner.Run(1);
  EXPECT_TRUE(runner.layers.m_SystemHideLayer.empty());
}

TEST_F(ExecutorCommandsTest, AnimationValueOfAHandleWithoutAnimationIsMinusOne) {
  DeclareWork("#v", 2);
  Start({"@ANV 1,0,#v[0]", "@ANC 1,1,3,0,0", "@ANV 1,1,#v[1]", "@CED "});
  // No script line has touched layer 1 yet, so it is requested here before the next line writes
  // through its pointer.
  runner.layers.GetLayer(1);
  runner.layers.Layer(1)->animValues[1] = 42 * kFixedOne;
  runner.Run(1);
  // Handle 0 got no @ANC, hence -1. Handle 1 got one earlier in the same frame, so its planted 42
  // comes through.
  EXPECT_EQ(Number("#v", 0), -kFixedOne);
  EXPECT_EQ(Number("#v", 1), 42 * kFixedOne);
}

// Each query follows a play or stop command in the same frame, so the state has to be visible at
// once, without a frame in between.
TEST_F(ExecutorCommandsTest, PlayStateQueriesStoreOneOrZero) {
  DeclareWork("#m", 3);
  DeclareWork("#v", 2);
  Start({"@SMD \"a.ogg\"", "@SMI #m[0]", "@SMS ", "@SMI #m[1]", "@SVD \"v.ogg\"", "@SVI #v[0]", "@CED "});
  runner.Run(1);
  EXPECT_EQ(Number("#m", 0), kFixedOne);
  EXPECT_EQ(Number("#m", 1), 0);
  EXPECT_EQ(Number("#v", 0), kFixedOne);
}

TEST_F(ExecutorCommandsTest, SoundWaitsHoldTheScript) {
  struct Case {
    std::vector<std::string> lines;
    // Frame in which the marker @SEP 1 must be logged. With sound started in frame 1, 200 ms is 10
    // frames and gives 11, and 60 ms gives 4. With nothing playing, 100 ms already ends in frame
    // 5.
    int resumeFrame;
  } cases[] = {
      // Nothing plays: the time counted by the channel since its start.
      {{"@SMW 100", "@SEP 1"}, 5},
      {{"@SMD \"a.ogg\"", "@SMY 200", "@SEP 1"}, 11},
      // A voice of 1000 ms played once: its end.
      {{"@SVD \"v.ogg\"", "@SVW 0", "@SEP 1"}, 51},
      {{"@SVD \"v.ogg\"", "@SVY 60", "@SEP 1"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    ZScenarioRunner r;
    Write("wait.zsn", c.lines);
    r.Start("wait.zsn");
    r.Run(80);
    // Stays -1 if the marker is not reached within 80 frames, which no case expects.
    int frame = -1;
    for (const ZTraceLog::Entry& e : r.log.Entries())
      if (e.call == "SE.Play 1") frame = e.frame;
    EXPECT_EQ(frame, c.resumeFrame);
  }
}

// @SMD starts music looped, unlike @SVD, which plays its voice once, so waiting for the end has
// nothing to end it. The 200 frames are 4 seconds.
TEST_F(ExecutorCommandsTest, MusicLoopedBySmdKeepsAnEndWaitPending) {
  Start({"@SMD \"a.ogg\"", "@SMW 0", "@SEP 1"});
  runner.Run(200);
  EXPECT_EQ(FrameOf("SE.Play 1"), -1);
  EXPECT_TRUE(runner.executor.WaitForBgm);
}

// With just a .ztx file loaded there is nothing to press, so @BSW warns and lets the script go on
// in the same frame instead of waiting for input that cannot come.
TEST_F(ExecutorCommandsTest, ButtonWaitNeedsAButtonOrMapLayer) {
  SetReportShowWarning(true);
  Start({"@LLD 2,\"w.ztx\"", "@BSW ", "@SEP 1", "@CED "});
  runner.Run(1);
  // The switch is not part of the runner, so it is put back before the checks to keep it from
  // leaking into other tests.
  SetReportShowWarning(false);
  EXPECT_EQ(FrameOf("SE.Play 1"), 1);
  std::vector<std::string> warnings;
  for (const std::string& l : capture.lines)
    if (l.rfind("【警告】"_sj, 0) == 0) warnings.push_back(l);
  EXPECT_EQ(warnings, std::vector<std::string>{
                               "【警告】 ZBTファイルかZCMファイルがレイヤーに読み込まれてないのにボタン入力をしようとしています."_sj});
}

// The top layer is the one with the highest number, 8, not the last loaded, 5. The click in frame
// 4 delivers choice 2, which @CLS stores and @CJS 0 adds to its base, picking the third label, :C,
// within that frame.
TEST_F(ExecutorCommandsTest, ButtonWaitUsesTheTopButtonLayerAndItsChoice) {
  runner.layers.choices = {2};
  runner.clickFrames = {4};
  DeclareWork("#c");
  Start({"@LLD 3,\"a.zbt\"", "@LLD 8,\"m.zcm\"", "@LLD 5,\"b.zbt\"", "@BSW ", "@CLS #c",
         "@CJS 0,\":A\",\":B\",\":C\"", ":A", "@CED ", ":B", "@CED ", ":C", "@SEP 1", "@CED "});
  runner.Run(10);
  EXPECT_EQ(FrameOf("L8.StartInput"), 1);
  EXPECT_EQ(FrameOf("SE.Play 1"), 4);
  EXPECT_EQ(Number("#c"), 2 * kFixedOne);
}

// @LDG holds the script by itself, with no wait command after it. The click comes in frame 6 and
// the script resumes in frame 7, one frame later than a button wait would.
TEST_F(ExecutorCommandsTest, DialogKeepsTheScriptUntilItsChoice) {
  runner.layers.choices = {1};
  runner.clickFrames = {6};
  DeclareWork("#c");
  Start({"@LDG 0,0,\":TWO.zdg\",\"q\"", "@CLS #c", "@SEP 1", "@CED "});
  runner.Run(10);
  EXPECT_EQ(FrameOf("SE.Play 1"), 7);
  EXPECT_EQ(Number("#c"), kFixedOne);
}

}  // namespace
