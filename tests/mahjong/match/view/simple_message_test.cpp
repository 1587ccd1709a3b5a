// The banner on a recording banner file: slide, hold, click and fade.
#include <gtest/gtest.h>

#include "table_test_support.h"

#include "mahjong/match/view/simple_message.h"

namespace {

using zvn::testing::TableTest;

const std::string kBannerFile = "MJ/麻雀簡易メッセージ.zan"_sj;

// The banner is one global object, so the fixture resets it before and after each test; otherwise
// a layer or fade left by one test would reach the next. The log is cleared after loading, so it
// holds only the banner's own calls.
class Banner : public TableTest {
 protected:
  Banner() {
    layers.GetLayer(14)->LoadReadyFile(kBannerFile);
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
    MJSimpleMessage() = ZMJSimpleMessage();
  }
  ~Banner() override { MJSimpleMessage() = ZMJSimpleMessage(); }
  std::vector<std::string> Log(const std::string& op = "") const { return Ops(kBannerFile, op); }
  // Frames until the banner is idle (at most limit).
  int Run(int limit = 1000) {
    int n = 0;
    // A negative state means idle, which also covers a banner standing still on screen. A result
    // equal to limit means it never settled.
    while (MJSimpleMessage().GetState() >= 0 && n < limit) {
      Tick();
      MJSimpleMessage().ExecuteLoop();
      ++n;
    }
    return n;
  }
};

TEST_F(Banner, SlidesInThirtyFramesAndStays) {
  MJSimpleMessage().Show(4, 463);
  EXPECT_EQ(Log(), (std::vector<std::string>{"AnimSet(0,4)", "DrawSetAlpha(0,255)", "AnimSetPos(0,-500,463)",
                                            "AnimStart(0)"}));
  files.log.clear();
  EXPECT_EQ(Run(), 30);
  const std::vector<std::string> moves = Log("AnimSetPos(");
  ASSERT_EQ(moves.size(), 30u);
  // The distance left shrinks with the square of the frames left: 29 left gives -467, 15 left
  // gives -125, cut to whole pixels by the two divisions.
  EXPECT_EQ(moves[0], Op("AnimSetPos", {0, -29 * 29 * 500 / 30 / 30, 463}));
  EXPECT_EQ(moves[14], Op("AnimSetPos", {0, -15 * 15 * 500 / 30 / 30, 463}));
  EXPECT_EQ(moves[29], "AnimSetPos(0,0,463)");
  // Taken away: 15 frames of fading by 17, then cleared.
  MJSimpleMessage().Show(-1, 463);
  files.log.clear();
  EXPECT_EQ(Run(), 15);
  const std::vector<std::string> alpha = Log("DrawSetAlpha(");
  EXPECT_EQ(alpha.front(), "DrawSetAlpha(0,238)");
  // 15 steps of 17 use up exactly 255. Index 14 is needed because clearing then logs one more
  // alpha, 255.
  EXPECT_EQ(alpha[14], "DrawSetAlpha(0,0)");
  EXPECT_EQ(Log("AnimPlay("), std::vector<std::string>{"AnimPlay(0,-1)"});
  EXPECT_EQ(alpha.back(), "DrawSetAlpha(0,255)");
}

TEST_F(Banner, TakingAwayDuringAFadeDoesNotRestartIt) {
  MJSimpleMessage().Show(1, 463);
  Run();
  MJSimpleMessage().Show(-1, 463);
  for (int i = 0; i < 5; ++i) MJSimpleMessage().ExecuteLoop();
  MJSimpleMessage().Show(-1, 463);
  // Five of the 15 fade frames have already run; a restarted fade would take 15 again.
  EXPECT_EQ(Run(), 10);
}

TEST_F(Banner, TimedBannerHoldsFourSecondsOrUntilAClick) {
  MJSimpleMessage().ShowTimed(3, 550);
  EXPECT_EQ(Run(), 30 + 201 + 15);  // 4000 ms of 20 ms frames end below 0 on the 201st
  EXPECT_EQ(Log("AnimSetPos(").back(), "AnimSetPos(0,0,550)");

  MJSimpleMessage().ShowTimed(3, 463);
  // The slide ends at frame 30, so this click falls in the hold and cuts it short.
  input.leftFrames = {input.frame + 40};
  EXPECT_EQ(Run(), 40 + 15);
}

TEST_F(Banner, DoesNothingWithoutALayer) {
  MJSimpleMessage().SetLayer(-1);
  MJSimpleMessage().ShowTimed(3, 463);
  MJSimpleMessage().ExecuteLoop();
  EXPECT_EQ(MJSimpleMessage().GetState(), -1);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
