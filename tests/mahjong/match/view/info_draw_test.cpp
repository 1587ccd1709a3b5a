// The info panel on a recording panel file: digits, clamps, the animated
// point change with its change numbers, the round and the seat markers.
#include <gtest/gtest.h>

#include "table_test_support.h"

#include "mahjong/match/view/info_draw.h"

namespace {

using zvn::testing::RecordingErrorLogger;
using zvn::testing::CountingSe;
using zvn::testing::TableTest;

// Operations are logged under this name, so the same string loads the layer and picks the panel's
// entries out of the log.
const std::string kPanelFile = "MJ/麻雀情報.zan"_sj;

// Each test sets the scores or the round, calls the shared MJInfoDraw() and reads the result from
// the panel's log, the sounds in se9 and the stored values. One Tick goes with one loop call, so
// the counts of calls below are counts of frames.
class InfoPanel : public TableTest {
 protected:
  InfoPanel() {
    layers.GetLayer(1)->LoadReadyFile(kPanelFile);
    layers.StartScreenTrans();
    Frames(20);
    // Drops what the loading logged, since many tests compare the whole list of operations or
    // expect it to be empty.
    files.log.clear();
    // A copy of the current services in which only the sound player is replaced, so the other
    // services keep working as before.
    services = MJServices();
    services.se = &se9;
    SetMJServices(&services);
    // The drawer remembers the numbers it last drew and skips unchanged ones. Without this reset a
    // test would depend on what the test before it had drawn.
    MJInfoDraw().Init();
    MJItem().m_ItemPoint = 0;
  }
  // services and se9 die with this object, so the global pointer has to go back to the rig's
  // services first.
  ~InfoPanel() override {
    SetMJServices(&rig.services);
    MJInfoDraw().Init();
    MJItem().m_ItemPoint = 0;
  }
  // An unfinished number such as "AnimPlay(2" also takes in handles 20 to 29; a comma after the
  // number pins one handle.
  std::vector<std::string> Panel(const std::string& op = "") const { return Ops(kPanelFile, op); }
  // Frames of the count until it ends (at most limit); the frames run.
  int RunCount(int limit = 1000) {
    int n = 0;
    while (n < limit) {
      Tick();
      ++n;
      // n is raised before this check, so the frame that reports the end is counted too.
      if (MJInfoDraw().TensuExecuteLoop() < 0) break;
    }
    return n;
  }

  ZGameHostServices services;
  CountingSe se9;
};

// A digit d is image 50 + d and -1 blanks a leading place: 100 gives three blanks, then 51, 50,
// 50. The ones place is drawn even for 0. Values above 999900 are shown as 999900 and negative
// ones as 0.
TEST_F(InfoPanel, PointDigitsAreRightAlignedAndClamped) {
  struct Case {
    int points;
    std::vector<std::string> ops;
  };
  // Handles 22..27 the places, 28 the unit image.
  const Case cases[] = {
      {0, {"AnimPlay(22,-1)", "AnimPlay(23,-1)", "AnimPlay(24,-1)", "AnimPlay(25,-1)", "AnimPlay(26,-1)", "AnimPlay(27,50)"}},
      {9, {"AnimPlay(22,-1)", "AnimPlay(23,-1)", "AnimPlay(24,-1)", "AnimPlay(25,-1)", "AnimPlay(26,-1)", "AnimPlay(27,59)"}},
      {100, {"AnimPlay(22,-1)", "AnimPlay(23,-1)", "AnimPlay(24,-1)", "AnimPlay(25,51)", "AnimPlay(26,50)", "AnimPlay(27,50)"}},
      {99999, {"AnimPlay(22,-1)", "AnimPlay(23,59)", "AnimPlay(24,59)", "AnimPlay(25,59)", "AnimPlay(26,59)", "AnimPlay(27,59)"}},
      {100000, {"AnimPlay(22,51)", "AnimPlay(23,50)", "AnimPlay(24,50)", "AnimPlay(25,50)", "AnimPlay(26,50)", "AnimPlay(27,50)"}},
      {999900, {"AnimPlay(22,59)", "AnimPlay(23,59)", "AnimPlay(24,59)", "AnimPlay(25,59)", "AnimPlay(26,50)", "AnimPlay(27,50)"}},
      {1000000, {"AnimPlay(22,59)", "AnimPlay(23,59)", "AnimPlay(24,59)", "AnimPlay(25,59)", "AnimPlay(26,50)", "AnimPlay(27,50)"}},
      {-500, {"AnimPlay(22,-1)", "AnimPlay(23,-1)", "AnimPlay(24,-1)", "AnimPlay(25,-1)", "AnimPlay(26,-1)", "AnimPlay(27,50)"}},
  };
  for (const Case& c : cases) {
    // Neighbouring cases share digits, for example the five blanks of 0 and 9. Without the reset
    // those places would count as unchanged and be missing from the log.
    MJInfoDraw().Init();
    files.log.clear();
    MJInfoDraw().TensuDraw(c.points, 0, 0);
    std::vector<std::string> user;
    // The filter also lets through handle 2 and the unit 28. Character 10 is the second digit of
    // the handle, so 2 to 7 there leaves just the six places.
    for (const std::string& op : Panel("AnimPlay(2"))
      if (op[10] >= '2' && op[10] <= '7') user.push_back(op);
    EXPECT_EQ(user, c.ops) << c.points;
  }
  // Positions: place k at 638 + 22k, the unit after the six places.
  EXPECT_EQ(Panel("AnimSetPos(27,"), std::vector<std::string>{"AnimSetPos(27,748,371)"});
  // The ones are place 5, at 638 + 110 = 748, and the unit takes the next step, 770. The log holds
  // only the last case here, hence one operation each.
  EXPECT_EQ(Panel("AnimSetPos(28,"), std::vector<std::string>{"AnimSetPos(28,770,371)"});
  EXPECT_EQ(Panel("AnimPlay(35,"), std::vector<std::string>{"AnimPlay(35,81)"});
  // Unchanged numbers are not drawn again.
  files.log.clear();
  MJInfoDraw().TensuDraw(-500, 0, 0);
  EXPECT_TRUE(Panel().empty());
}

// The item points have four places, handles 36 to 39, with images 70 + digit. 12345 comes out as
// 79, 79, 79, 70, so the display stops at 9990.
TEST_F(InfoPanel, ItemPointsClampAndHideWithoutItems) {
  MJInfoDraw().TensuDraw(0, 0, 12345);
  const std::vector<std::string> all = Panel("AnimPlay(3");
  // "AnimPlay(3" also matches handles of the second player's score, which are drawn earlier, so
  // only the last four entries are compared.
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), (std::vector<std::string>{"AnimPlay(36,79)", "AnimPlay(37,79)", "AnimPlay(38,79)",
                                                          "AnimPlay(39,70)"}));
  EXPECT_EQ(Panel("AnimPlay(40,"), std::vector<std::string>{"AnimPlay(40,82)"});
  // The first pass sets NoStack alone and the second FreePlay alone; either one is enough to hide
  // the item points.
  for (bool noStack : {true, false}) {
    MJInfoDraw().Init();
    MJMetaCtrl().NoStack = noStack;
    MJMetaCtrl().FreePlay = !noStack;
    files.log.clear();
    MJInfoDraw().TensuDraw(0, 0, 500);
    MJInfoDraw().TensuDeltaDraw(0, 0, 30);
    // Handles 36 and 40 may not be touched at all, not even cleared, while 53 is only refused with
    // its visible image 83.
    for (const std::string& op : Panel("AnimPlay("))
      EXPECT_TRUE(op.rfind("AnimPlay(36", 0) != 0 && op.rfind("AnimPlay(40", 0) != 0 && op != "AnimPlay(53,83)") << op;
  }
}

// With nothing to count, the first loop call already returns -1, and neither a drawing nor a sound
// is made.
TEST_F(InfoPanel, ZeroChangeEndsAtOnce) {
  MJInfoDraw().TensuPointAdd(0, 0, 0);
  EXPECT_EQ(MJInfoDraw().TensuExecuteLoop(), -1);
  EXPECT_TRUE(Panel().empty());
  EXPECT_TRUE(se9.played.empty());
}

// The count moves 100 points a step, so 12000 points take 120 steps. The first falls on frame 1
// and the others two frames apart, which puts the last on frame 1 + 2 * 119 = 239.
TEST_F(InfoPanel, LossCountsInStepsWithASoundEachAndAHeldButtonFinishes) {
  MJPlayer(0).m_Status.m_Tensu = 25000;
  MJPlayer(1).m_Status.m_Tensu = 25000;
  MJInfoDraw().TensuPointAdd(-12000, 12000, 0);
  int steps = 0;
  while (MJPlayer(0).m_Status.m_Tensu > 13000 && steps < 1000) {
    Tick();
    MJInfoDraw().TensuExecuteLoop();
    ++steps;
  }
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 13000);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 37000);
  // A step, then a 10 ms wait that ends on the next 20 ms frame.
  EXPECT_EQ(steps, 2 * 120 - 1);
  EXPECT_EQ(se9.played, std::vector<int>(119, 9));  // the last step has nothing pending
  // 200 ms are ten frames of 20 ms, and the end is reported on the eleventh.
  EXPECT_EQ(RunCount(), 11);                        // then 200 ms
  // The change numbers last sixty frames, so the sign has long been cleared when the count ends.
  EXPECT_EQ(Panel("AnimPlay(41,").back(), "AnimPlay(41,-1)");

  // Held from the first frame: it arms only once let go on a counting frame
  // (every other frame waits 10 ms), then the next hold finishes the count.
  const int base = input.frame;
  // Frame 1 steps to 12900 with the button held. Frame 3 steps to 12800 with it up, which arms it;
  // frames 2 and 4 only wait. Frame 5 finds it held again and takes the remaining 11800 at once.
  input.leftHoldFrames = {base + 1, base + 5};
  MJInfoDraw().TensuPointAdd(-12000, 0, 0);
  for (int i = 0; i < 4; ++i) {
    Tick();
    MJInfoDraw().TensuExecuteLoop();
  }
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 12800);
  Tick();
  MJInfoDraw().TensuExecuteLoop();
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 1000);
}

// Only the drawn number stops at 0; the stored score really becomes 300 - 8000 = -7700. The steps
// to 200, 100 and 0 each sound, while the final jump leaves nothing pending and is silent.
TEST_F(InfoPanel, RecordBelowZeroShowsZero) {
  MJPlayer(1).m_Status.m_Tensu = 300;
  MJInfoDraw().TensuPointAdd(0, -8000, 0);
  RunCount();
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, -7700);
  // Three steps to 0, then the rest at once.
  EXPECT_EQ(se9.played.size(), 3u);
  EXPECT_EQ(Panel("AnimPlay(34,").back(), "AnimPlay(34,60)");
}

TEST_F(InfoPanel, ChangeNumbersRiseFourteenPixelsAndVanishAfterSixtyFrames) {
  MJInfoDraw().TensuPointAdd(-12000, 0, 50);
  // Sign offset 0 for 12000: 84 at 638; digits 1 2 0 0 0 in the negative images.
  EXPECT_EQ(Panel("AnimPlay(4"), (std::vector<std::string>{"AnimPlay(41,84)", "AnimPlay(42,101)", "AnimPlay(43,102)",
                                                          "AnimPlay(44,100)", "AnimPlay(45,100)", "AnimPlay(46,100)",
                                                          "AnimPlay(47,-1)", "AnimPlay(48,-1)", "AnimPlay(49,-1)"}));
  EXPECT_EQ(Panel("AnimSetPos(41,"), std::vector<std::string>{"AnimSetPos(41,638,361)"});
  EXPECT_EQ(Panel("AnimPlay(53,"), std::vector<std::string>{"AnimPlay(53,83)"});
  EXPECT_EQ(Panel("AnimSetPos(53,"), std::vector<std::string>{"AnimSetPos(53,682,321)"});
  files.log.clear();
  for (int frame = 1; frame <= 60; ++frame) {
    Tick();
    MJInfoDraw().TensuExecuteLoop();
  }
  const std::vector<std::string> sign = Panel("AnimSetPos(41,");
  // Frames 1 to 59 each place the sign; the sixtieth clears it instead.
  ASSERT_EQ(sign.size(), 59u);
  EXPECT_EQ(sign.front(), "AnimSetPos(41,638,361)");
  EXPECT_EQ(sign.back(), "AnimSetPos(41,638,347)");
  // 59 * 59 * 255 / 3600 is 246 in whole numbers, which leaves an alpha of 9 just before the sign
  // goes.
  EXPECT_EQ(Panel("DrawSetAlpha(41,").back(), "DrawSetAlpha(41," + std::to_string(255 - 59 * 59 * 255 / 3600) + ")");
  // Covers every handle of the three changes, so places that never showed a digit must end cleared
  // as well.
  for (int h = 41; h <= 56; ++h) EXPECT_EQ(Panel("AnimPlay(" + std::to_string(h) + ",").back(), Op("AnimPlay", {h, -1}));
}

// A second change first applies what is left of the running one, here up to 15000 points and 40
// item points, before its own count starts. Otherwise the uncounted rest would be lost.
TEST_F(InfoPanel, NewChangeDuringACountKeepsTheOldRest) {
  MJPlayer(0).m_Status.m_Tensu = 10000;
  MJInfoDraw().TensuPointAdd(5000, 0, 40);
  Tick();
  MJInfoDraw().TensuExecuteLoop();
  MJInfoDraw().TensuPointAdd(-1000, 0, 0);
  // Checked before another frame runs, so the call itself must have applied the rest.
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 15000);
  EXPECT_EQ(MJItem().m_ItemPoint, 40);
  RunCount();
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 14000);
}

TEST_F(InfoPanel, OddChangesAreLoggedAndApplied) {
  struct Case {
    int pc, com, item;
    std::vector<std::string> logged;
  };
  // 99900 and 990 pass without a line, while 100000 and -1000 are logged. 150 is no multiple of
  // 100 and 5 none of 10. The number in brackets tells which of the three arguments was odd.
  const Case cases[] = {
      {-1000, 1000, 50, {}},
      {99900, -99900, 990, {}},
      {150, 0, 0, {"ZMJInfoDraw::TensuPointAdd(1)"}},
      {0, 100000, 0, {"ZMJInfoDraw::TensuPointAdd(2)"}},
      {0, 0, 5, {"ZMJInfoDraw::TensuPointAdd(3)"}},
      {0, 0, -1000, {"ZMJInfoDraw::TensuPointAdd(3)"}},
  };
  for (const Case& c : cases) {
    RecordingErrorLogger log;
    // High enough that no case gets down to zero, where the rest of a count is taken at once.
    MJPlayer(0).m_Status.m_Tensu = MJPlayer(1).m_Status.m_Tensu = 200000;
    MJItem().m_ItemPoint = 5000;
    MJInfoDraw().TensuPointAdd(c.pc, c.com, c.item);
    // At the pace of the loss test, 99900 points need 999 steps and about 2000 frames, more than
    // the default limit.
    RunCount(5000);
    EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 200000 + c.pc);
    EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 200000 + c.com);
    EXPECT_EQ(MJItem().m_ItemPoint, 5000 + c.item);
    EXPECT_EQ(log.m_Lines, c.logged) << c.pc << " " << c.com << " " << c.item;
  }
}

TEST_F(InfoPanel, RoundHonbaAndDepositsClampTo99) {
  MJRound().m_Bakaze = 1;
  MJRound().m_Kyoku = 3;
  MJRound().m_Honba = 100;
  MJRound().m_ReachBou = 7;
  MJRule().m_Slot[2] = 1;
  MJInfoDraw().KyokuDraw();
  // The clamp is written back to the round, not just applied to the drawing.
  EXPECT_EQ(MJRound().m_Honba, 99);
  EXPECT_EQ(Panel("AnimPlay("), (std::vector<std::string>{"AnimPlay(2,16)", "AnimPlay(3,26)", "AnimPlay(4,39)",
                                                         "AnimPlay(5,39)", "AnimPlay(6,30)", "AnimPlay(7,37)"}));
  files.log.clear();
  MJInfoDraw().KyokuDraw();
  EXPECT_TRUE(Panel().empty());
  // Going back to the starting rules clears handle 3; the other values are unchanged, so nothing
  // else is logged.
  MJRule().SetStartValues();
  MJInfoDraw().KyokuDraw();
  EXPECT_EQ(Panel(), std::vector<std::string>{"AnimPlay(3,-1)"});
  files.log.clear();
  MJInfoDraw().RestDraw(7);
  // The rest keeps its leading zero, 0 and 7, as the deposits do above with 30 and 37; the scores
  // blank theirs.
  EXPECT_EQ(Panel("AnimPlay("), (std::vector<std::string>{"AnimPlay(0,0)", "AnimPlay(1,7)"}));
}

TEST_F(InfoPanel, SeatMarkersEnterFirstAndSwapOnlyWhenAWindChanges) {
  // Counts the frame that reports the end, like RunCount. The limit of 500 is well above the
  // longest run here, 214 frames.
  auto run = [&] {
    int frames = 0;
    while (frames < 500) {
      Tick();
      ++frames;
      if (MJInfoDraw().SeatExecuteLoop() < 0) break;
    }
    return frames;
  };
  MJPlayer(0).m_Status.m_Kaze = 0;
  MJPlayer(1).m_Status.m_Kaze = 1;
  // Compares the winds with those last shown and prepares the run, so it has to follow the setting
  // of both winds.
  MJInfoDraw().SeatCheck();
  // Entry: show, 92 frames of shrinking in, 4 flash frames, 400 ms.
  EXPECT_EQ(run(), 1 + 92 + 4 + 21);
  EXPECT_EQ(Panel("AnimPlay(10,"), std::vector<std::string>{"AnimPlay(10,40)"});
  EXPECT_EQ(Panel("AnimPlay(11,"), std::vector<std::string>{"AnimPlay(11,41)"});
  // 91 * 91 * 57 / 10000 is 47 in whole numbers, so the marker starts at 104 pixels and shrinks
  // towards 57.
  EXPECT_EQ(Panel("DrawSetSize(10,").front(), Op("DrawSetSize", {10, 57 + 91 * 91 * 57 / 10000, 57 + 91 * 91 * 57 / 10000}));
  EXPECT_EQ(Panel("AnimSetPos(10,").back(), "AnimSetPos(10,8,534)");
  EXPECT_EQ(Panel("AnimPlay(8,"), (std::vector<std::string>{"AnimPlay(8,47)", "AnimPlay(8,46)", "AnimPlay(8,45)",
                                                           "AnimPlay(8,44)"}));
  // No change: nothing to run.
  files.log.clear();
  MJInfoDraw().SeatCheck();
  EXPECT_EQ(MJInfoDraw().SeatExecuteLoop(), -1);
  EXPECT_TRUE(Panel().empty());
  // A dealer change: flash, fly off, come in.
  MJPlayer(0).m_Status.m_Kaze = 1;
  MJPlayer(1).m_Status.m_Kaze = 0;
  MJInfoDraw().SeatCheck();
  EXPECT_EQ(run(), 4 + 92 + 1 + 92 + 4 + 21);
  // The old marker is cleared once it has flown off, and only then does the same handle come back
  // with the new wind's image.
  EXPECT_EQ(Panel("AnimPlay(10,"), (std::vector<std::string>{"AnimPlay(10,-1)", "AnimPlay(10,41)"}));
  const int s = 9 * 9;
  // Each term is divided on its own and loses its fraction: 81 * 368 / 10000 is 2, 81 * 268 /
  // 10000 is 2 and 81 * 57 / 20000 is 0. The first place of the flight is therefore (742, 0).
  EXPECT_EQ(Panel("AnimSetPos(11,").front(), Op("AnimSetPos", {11, 744 - s * 368 / 10000 - s * 57 / 20000,
                                                               -2 + s * 268 / 10000 - s * 57 / 20000}));
}

}  // namespace
