// The native-mode dispatcher: which modes run what, results, aborts,
// transitions, resets and the settings each mahjong mode sets.
#include <gtest/gtest.h>

#include "match_test_support.h"
#include "platform/random.h"

namespace {

using zvn::testing::MatchTest;
using GameHost = MatchTest;

// The mode survives its first frame and is ended in the second. InnerResult starts at 42 so that
// any result written on the way out would show, while the mode string is cleared with the mode.
TEST_F(GameHost, AnUnknownModeEndsTheNextFrameWithoutAResult) {
  app.InnerResult = 42;
  app.SystemMode = 500;
  app.SystemStr = "param";
  Frame();
  EXPECT_EQ(app.SystemMode, 500);
  Frame();
  EXPECT_EQ(app.SystemMode, 0);
  EXPECT_EQ(app.SystemStr, "");
  EXPECT_EQ(app.InnerResult, 42);
}

TEST_F(GameHost, AClickInterruptEndsAMatchAtOnceAndKeepsItsLayers) {
  WriteRuleFiles();
  app.SystemMode = 980;
  Frames(20);
  // Twenty frames take the match to step 981 with the mode still running, so the abort below hits
  // a live match and not its start or a transition.
  ASSERT_EQ(host->GetStep(), 981);
  ASSERT_EQ(app.SystemMode, 980);
  frameRate.UseAlternatePeriod(true);
  app.AbortFlag = true;
  Frame();
  EXPECT_EQ(app.InnerResult, -1);
  EXPECT_EQ(app.SystemMode, 0);
  EXPECT_EQ(frameRate.GetFramePeriod(), 20u);
  ASSERT_NE(layers.FindLayer(11), nullptr);
  EXPECT_EQ(layers.FindLayer(11)->GetPageName(), zvn::testing::kRuleButtons);
}

// The first frame picks the match and the second starts its transition. From then on the step has
// to stay at 980 until the layers are idle again, and only the frame after that may move it to
// 981.
TEST_F(GameHost, NoStateRunsWhileATransitionRuns) {
  WriteRuleFiles();
  layers.SetScreenTrans(46, 43);
  app.SystemMode = 980;
  Frame();  // idle: the match is chosen
  Frame();  // the match starts its transition
  EXPECT_EQ(app.InnerResult, 0);
  EXPECT_EQ(bgm.GetFadeSpeed(), 200);
  int frames = 0;
  while (layers.GetState() != ZLayerBase::kStateIdle && frames < 50) {
    EXPECT_EQ(host->GetStep(), 980);
    Frame();
    ++frames;
  }
  // Without a transition of more than one frame the loop above would have checked next to nothing.
  // Its bound of 50 stops a transition that never ends.
  EXPECT_GT(frames, 1);
  Frame();
  EXPECT_EQ(host->GetStep(), 981);
}

TEST_F(GameHost, EveryEndLeavesTheAlternateFramePeriod) {
  WriteRuleFiles();
  files.buttonResults[zvn::testing::kRuleButtons] = {200};
  // An unknown mode, a result, an abort.
  for (int mode : {500, 980, 120}) {
    frameRate.UseAlternatePeriod(true);
    app.SystemMode = mode;
    for (int i = 0; i < 60 && app.SystemMode != 0; ++i) {
      // Mode 120 is stopped by an abort raised before its fourth frame (i == 3). The other two
      // modes must end by themselves within the 60 frames.
      if (mode == 120 && i == 3) app.AbortFlag = true;
      Frame();
      frameRate.UseAlternatePeriod(app.SystemMode != 0);
    }
    app.AbortFlag = false;
    EXPECT_EQ(app.SystemMode, 0) << mode;
    EXPECT_EQ(frameRate.GetFramePeriod(), 20u) << mode;
  }
}

TEST_F(GameHost, EachMatchModeSetsItsFlagsAndFirstStep) {
  struct Case {
    int mode;
    int step;
    bool freePlay, autoPlay, debug, comSelect, comOpen, assist, soundOff;
  };
  // Before each mode every flag is the opposite of the first row.
  const Case cases[] = {
      {100, 0, false, false, false, false, false, false, false},
      {110, 0, true, false, false, false, false, false, false},
      {120, 0, false, true, false, false, false, false, true},
      {130, 0, false, false, true, false, false, true, false},
      {650, 650, true, true, true, true, true, false, false},
      {980, 980, true, true, true, true, true, false, false},
      {800, 800, true, true, true, true, true, false, false},
      {899, 899, true, true, true, true, true, false, false},
  };
  // Modes 100 to 130 write the flags, while from 650 on the rows expect the values set just before
  // the call, so those modes must leave them alone.
  for (const Case& c : cases) {
    ZMJMetaCtrl& meta = MJMetaCtrl();
    meta.FreePlay = meta.AutoPlay = meta.Debug = meta.ComSelect = meta.ComOpen = true;
    meta.Assist = false;
    host->SetupMatchMode(c.mode);
    EXPECT_EQ(host->GetStep(), c.step) << c.mode;
    EXPECT_EQ(meta.FreePlay, c.freePlay) << c.mode;
    EXPECT_EQ(meta.AutoPlay, c.autoPlay) << c.mode;
    EXPECT_EQ(meta.Debug, c.debug) << c.mode;
    EXPECT_EQ(meta.ComSelect, c.comSelect) << c.mode;
    EXPECT_EQ(meta.ComOpen, c.comOpen) << c.mode;
    EXPECT_EQ(meta.Assist, c.assist) << c.mode;
    // The left side is true only when all three channels are off, so a row with soundOff false
    // still passes if just some of them are on.
    EXPECT_EQ(!bgm.IsEnabled() && !voice.IsEnabled() && !se.IsEnabled(), c.soundOff) << c.mode;
    // The reset has to give the sound back, otherwise mode 120 would leave the channels off for
    // the rows after it.
    host->ResetNativeMode();
    EXPECT_TRUE(bgm.IsEnabled() && voice.IsEnabled() && se.IsEnabled()) << c.mode;
  }
}

TEST_F(GameHost, TheAutomaticModeGivesBackOnlyTheChannelsItTurnedOff) {
  // Voice is off before the mode starts. The abort must therefore bring back bgm and se but not
  // voice, which a plain switching on of all channels would get wrong.
  voice.SetEnabled(false);
  app.SystemMode = 120;
  Frames(3);
  EXPECT_FALSE(bgm.IsEnabled());
  EXPECT_FALSE(se.IsEnabled());
  app.AbortFlag = true;
  Frame();
  EXPECT_TRUE(bgm.IsEnabled());
  EXPECT_TRUE(se.IsEnabled());
  EXPECT_FALSE(voice.IsEnabled());
}

TEST_F(GameHost, AutomaticPlayTurnsOnlyTheStoryModesAutomatic) {
  host->SetAutoPlayHands(3);
  EXPECT_EQ(host->GetAutoPlayHands(), 3);
  for (int mode : {100, 110, 130}) {
    host->SetupMatchMode(mode);
    EXPECT_TRUE(MJMetaCtrl().AutoPlay) << mode;
  }
  // Sound stays as the mode sets it.
  EXPECT_TRUE(bgm.IsEnabled());
  // The loop left the flag true. It is cleared here because mode 800 does not write it, so a true
  // afterwards could only come from the hand count.
  MJMetaCtrl().AutoPlay = false;
  host->SetupMatchMode(800);
  EXPECT_FALSE(MJMetaCtrl().AutoPlay);
}

TEST_F(GameHost, TheSeedMakesTheGeneratorRepeat) {
  host->SetRandomSeed(1234);
  const std::uint32_t first = EngineRandom().Get();
  host->SetRandomSeed(1234);
  EXPECT_EQ(EngineRandom().Get(), first);
}

TEST(MatchHelpers, RandomBelowZeroDrawsNothing) {
  // b is the reference for a: both start from the same seed, so a value drawn for the bound 0
  // would put a one step ahead and the comparison below would fail.
  CMersenneTwister a, b;
  a.SetSeed(7);
  b.SetSeed(7);
  EXPECT_EQ(GetRandomBelow(a, 0), 0u);
  // a drew nothing: both give the same next value.
  EXPECT_EQ(GetRandomBelow(a, 1000), b.Get() % 1000);
  for (int i = 0; i < 100; ++i) EXPECT_LT(GetRandomBelow(a, 6), 6u);
}

}  // namespace
