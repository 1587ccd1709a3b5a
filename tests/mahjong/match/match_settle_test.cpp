// The end of a hand and of a match, each from a prepared table: a win's
// payment, deposits, counts and renchan; the exhaustive draw's last chance,
// nagashi mangan and tenpai payments; the abortive draw; the next hand;
// the match results; the continue screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "graphics/bitmap_writer.h"
#include "mahjong/match/settlement.h"
#include "mahjong/rules/ai_assist.h"
#include "match_steps_support.h"

namespace {

using zvn::testing::MatchSteps;
using zvn::testing::RecordingErrorLogger;

const std::string kDialogFile = "MJ/麻雀ダイアログ.zbt"_sj;
const std::string kContinueFile = "MJ/麻雀コンティニュー.zbt"_sj;
// Script variables hold numbers scaled by this factor: 7 is stored as 7 * kOne, and Var divides by
// it to read 7 back.
constexpr long long kOne = 100000000;

// Thirteen tiles in the hand and the drawn one apart from them. A tile number divided by ten gives
// its kind, so 150 is 5p; the last digit plays no part in that.
struct TestHand {
  std::vector<HaiID> tehai;
  HaiID tumo;
};
// 1m-9m, 1p 2p 3p and 5p 5p: a plain closed hand (no limit).
const TestHand kPlainWin = {{10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 150}, 150};
// All characters: a limit hand below yakuman.
const TestHand kFlushWin = {{10, 20, 30, 40, 50, 60, 70, 80, 90, 20, 30, 40, 50}, 50};
// Thirteen orphans.
const TestHand kYakumanWin = {{10, 90, 110, 190, 210, 290, 310, 320, 330, 340, 350, 360, 370}, 10};
// Waits on 5p alone.
const std::vector<HaiID> kTenpai = {10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 150};
// The single 320 and 330 belong to no pair or sequence, so this hand waits on nothing and no
// single drawn tile completes it.
const std::vector<HaiID> kNoten = {10, 20, 30, 40, 40, 50, 170, 180, 190, 310, 310, 320, 330};

// Each test lays out a table with Table, overwrites the hands, points or rules it needs, and jumps
// into the flow with SetStep. Frames then run until a given step or the end of the mode, so a test
// covers only its own stretch of the hand. Row 0 is the user and row 1 the computer.
class Settle : public MatchSteps {
 protected:
  // A fresh table with the dialog's answers; both players at 25000.
  void Table(std::deque<int> dialogAnswers = {}) {
    // Tests call Table once for each row of their data, so records, host and step are put back
    // before the table is loaded. The values written after LoadTable are the ones the test starts
    // from, and a test must make its own changes after this call.
    ResetRecords();
    host->ResetNativeMode();
    host->SetStep(0);
    files.buttonResults[kDialogFile] = std::move(dialogAnswers);
    LoadTable();
    // Wind 0 is the dealer's seat, so the user deals unless a test changes it. The computer gets
    // 2, the opposite seat.
    for (int row = 0; row < 2; ++row) {
      MJPlayer(row).m_Status.m_Tensu = 25000;
      MJPlayer(row).m_Status.m_Kaze = row == 0 ? 0 : 2;
      // Past the first turn: no heavenly or earthly hand.
      MJPlayer(row).m_Status.m_FirstTurn = 0;
    }
    MJMetaCtrl().Difficulty = 1;
    // Starting at 3 leaves room to see the level move both ways: 2 after a user's win, 5 after the
    // computer's, 4 when the user is low on points.
    MJRound().m_ComLevel = 3;
  }
  static void SetHand(int row, const std::vector<HaiID>& tehai, HaiID tumo = -1) {
    ZMJHandInfo& hand = MJPlayer(row).m_Hand;
    // The whole hand is replaced, so sets or win data from an earlier use cannot reach the next
    // evaluation. A drawn tile of -1 means there is none.
    hand = ZMJHandInfo();
    hand.m_Tehai = tehai;
    hand.m_Tumo = tumo;
  }
  static void SetRiver(int row, const std::vector<HaiID>& tiles) {
    MJPlayer(row).m_Kawa.clear();
    for (HaiID tile : tiles) {
      ZMJKawaHai entry;
      entry.m_Hai = tile;
      MJPlayer(row).m_Kawa.push_back(entry);
    }
  }
  // The steps passed through until the step is reached.
  std::vector<int> TraceTo(int step, int limit = 3000) {
    // Steps are noted after each frame and repeats in a row are folded, so a step entered and left
    // within one frame does not appear. Reaching the limit returns quietly, which is why callers
    // check the final step themselves.
    std::vector<int> trace;
    // At step 423 the click is booked for the coming frame, as the input is read by frame number.
    // Other steps get no click from here.
    for (int i = 0; i < limit && host->GetStep() != step; ++i) {
      // The win screen waits for a click.
      if (host->GetStep() == 423) input.leftFrames.insert(input.frame + 1);
      Frame();
      if (trace.empty() || trace.back() != host->GetStep()) trace.push_back(host->GetStep());
    }
    return trace;
  }
  static bool Passes(const std::vector<int>& trace, int step) {
    return std::find(trace.begin(), trace.end(), step) != trace.end();
  }
  int Var(const char* name, int index) const { return static_cast<int>(vars.GetNumberByName(name, index) / kOne); }
  // Frames until the mode ends (its result) or the step is reached.
  void RunToEnd(int step = -1, int limit = 3000) {
    // The default step of -1 names no real target, leaving the end of the mode or the limit to
    // stop the loop. Hitting the limit is not reported, so the caller has to check the mode or
    // result.
    for (int i = 0; i < limit && app.SystemMode != 0 && host->GetStep() != step; ++i) Frame();
  }
};

TEST_F(Settle, AWinPaysTheEvaluationWithTheHonbaAndTheWinnerTakesTheSticks) {
  // The first eight fields prepare the table and the last four are expected values. The level is
  // compared only if the match goes on to step 601.
  struct Row {
    int winner;
    bool dealer;
    int honba, slot7;
    bool item15;  // the user holds item 15 and says yes
    int deposits, pcReach, comReach;
    const TestHand* hand;
    int honbaPoints, itemPoints, level, next;
  };
  // The honba unit comes from slot 7: 1 gives 300 and 2 gives 1500 for each honba. When the
  // computer wins, the user earns 10 item points for a plain hand, 50 for a limit hand and 100 for
  // a yakuman. The yakuman also takes the user's 25000 below zero, so that row ends the match at
  // 640.
  const Row rows[] = {
      // 2 honba at 300 add 600 before item 15 doubles.
      {0, false, 2, 1, true, 0, 0, 0, &kPlainWin, 600, 0, 2, 601},
      {0, true, 1, 2, false, 2, 1, 0, &kPlainWin, 1500, 0, 2, 601},
      // The computer's win offers no item; the user earns item points.
      {1, true, 0, 1, true, 1, 1, 1, &kPlainWin, 0, 10, 5, 601},
      // A slot-7 value outside 0..2 adds nothing.
      {1, false, 3, 5, false, 0, 0, 0, &kFlushWin, 0, 50, 5, 601},
      {1, false, 0, 0, false, 0, 0, 0, &kYakumanWin, 0, 100, 3, 640},
      // The loser's declared stick goes to the winner.
      {0, false, 1, -1, false, 0, 0, 1, &kPlainWin, 0, 0, 2, 601},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "winner " << r.winner << " honba " << r.honba << " slot7 " << r.slot7);
    // 18 is the yes to the item prompt. The row where the computer wins queues it too and holds
    // the item, to show that the item is neither offered nor used up.
    Table(r.item15 ? std::deque<int>{18} : std::deque<int>{});
    const int loser = 1 - r.winner;
    ZMJPlayerStatus& w = MJPlayer(r.winner).m_Status;
    ZMJPlayerStatus& l = MJPlayer(loser).m_Status;
    w.m_Kaze = r.dealer ? 0 : 2;
    l.m_Kaze = r.dealer ? 2 : 0;
    // Different starting counts tell the two outcomes apart: the winner's must grow from 2 to 3
    // and the loser's drop from 3 to 0.
    w.m_Renchan = 2;
    l.m_Renchan = 3;
    MJPlayer(0).m_Status.m_Reach = r.pcReach;
    MJPlayer(1).m_Status.m_Reach = r.comReach;
    SetHand(r.winner, r.hand->tehai, r.hand->tumo);
    MJRound().m_Honba = r.honba;
    MJRound().m_ReachBou = r.deposits;
    MJRule().m_Slot[7] = r.slot7;
    MJItem().m_ItemCnt[15] = r.item15 ? 2 : 0;
    MJItem().m_ItemPoint = 100;
    MJRound().m_CurPlayer = r.winner;
    // Step 301 takes the current player as the winner, so m_CurPlayer has to be set before the
    // frames run.
    host->SetStep(301);
    const std::vector<int> trace = TraceTo(600);
    ASSERT_EQ(host->GetStep(), 600);
    EXPECT_FALSE(Passes(trace, 580));

    // The status as the win was evaluated: riichi still declared.
    ZMJPlayerStatus evaluated = w;
    // The settlement has already cleared both riichi flags by step 600. The copy gets its flag
    // back, since a declared riichi raises the value of the hand and the comparison would
    // otherwise use a cheaper one.
    evaluated.m_Reach = r.winner == 0 ? r.pcReach : r.comReach;
    ZMJHandInfo expected;
    ASSERT_EQ(ZMJAIAssist::CalcBestAgari(MJPlayer(r.winner).m_Hand, evaluated, expected), 0);
    // Honba points are added first and the item doubles the sum. For the first row a hand worth T
    // pays (T + 600) * 2, not 2T + 600.
    const int points = (expected.m_YakuInfo.m_Tensu + r.honbaPoints) * (r.item15 && r.winner == 0 ? 2 : 1);
    // The stored hand value includes the honba but not the doubling, which shows only in
    // m_AgariTensu and in what the loser pays.
    EXPECT_EQ(host->GetAgariHand().m_YakuInfo.m_Tensu, expected.m_YakuInfo.m_Tensu + r.honbaPoints);
    EXPECT_EQ(MJRound().m_AgariTensu, points);
    EXPECT_EQ(l.m_Tensu, 25000 - points);
    // The hand's points leave the loser but are not added to the winner, who receives only the
    // sticks at 1000 each. In the second row two deposits and the winner's own declared stick make
    // 28000.
    EXPECT_EQ(w.m_Tensu, 25000 + 1000 * (r.deposits + r.pcReach + r.comReach));
    EXPECT_EQ(MJItem().m_ItemPoint, 100 + r.itemPoints);
    EXPECT_EQ(MJItem().m_ItemCnt[15], r.item15 ? (r.winner == 0 ? 1 : 2) : 0);
    EXPECT_EQ(w.m_Renchan, 3);
    EXPECT_EQ(l.m_Renchan, 0);
    EXPECT_EQ(MJRound().m_Renchan, r.dealer ? 1 : 0);
    EXPECT_EQ(MJRound().m_ReachBou, 0);
    EXPECT_EQ(MJPlayer(0).m_Status.m_Reach + MJPlayer(1).m_Status.m_Reach, 0);
    // The next hand's check adjusts the level by this winner.
    Frame();
    // One frame at step 600 settles what follows: 601 for another hand, 640 for a match the user
    // has lost.
    EXPECT_EQ(host->GetStep(), r.next);
    if (r.next == 601) {
      EXPECT_EQ(MJRound().m_ComLevel, r.level);
    }
  }
}

TEST_F(Settle, AWinThatDoesNotEvaluateEndsAsAnAbortiveDraw) {
  RecordingErrorLogger logger;
  Table();
  ZMJPlayerStatus& pc = MJPlayer(0).m_Status;
  pc.m_Kaze = 0;
  // Counts of 7 and 2 would show either change a real win makes, one more for the winner or zero
  // for the loser. Both have to come through untouched.
  pc.m_Renchan = 7;
  MJPlayer(1).m_Status.m_Renchan = 2;
  MJRound().m_Renchan = 0;
  MJRound().m_Honba = 1;
  SetHand(0, kNoten, 200);
  MJRound().m_CurPlayer = 0;
  host->SetStep(301);
  // The failed evaluation logs its line at 401, leaves through 580 and returns to step 40.
  // Skipping 402 and 600 means that nothing is paid and the seats do not move; only the honba
  // rises from 1 to 2.
  const std::vector<int> trace = TraceTo(40);
  ASSERT_EQ(host->GetStep(), 40);
  EXPECT_TRUE(logger.Has("MAIN(case 401)"));
  EXPECT_TRUE(Passes(trace, 580));
  EXPECT_FALSE(Passes(trace, 402));
  EXPECT_FALSE(Passes(trace, 600));
  EXPECT_EQ(pc.m_Renchan, 7);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Renchan, 2);
  EXPECT_EQ(MJRound().m_Renchan, 0);
  EXPECT_EQ(MJRound().m_Honba, 2);
  EXPECT_EQ(pc.m_Tensu, 25000);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 25000);
}

TEST_F(Settle, TheTenpaiPaymentMovesTheSlotSixValueFromTheOnlyNotenPlayer) {
  // Indexed by the slot 6 value. The test's 7 lies outside the table and must pay nothing.
  const int value[] = {0, 1500, 3000};
  for (int slot6 : {0, 1, 2, 7}) {
    // The two bits of pair cover every combination: 0 nobody tenpai, 1 the user, 2 the computer, 3
    // both.
    for (int pair = 0; pair < 4; ++pair) {
      SCOPED_TRACE(testing::Message() << "slot6 " << slot6 << " pair " << pair);
      const bool pcTenpai = (pair & 1) != 0, comTenpai = (pair & 2) != 0;
      Table();
      MJRule().m_Slot[6] = slot6;
      // Renchan only when the dealer (the user) is tenpai.
      MJRule().m_Slot[3] = 2;
      SetHand(0, pcTenpai ? kTenpai : kNoten);
      SetHand(1, comTenpai ? kTenpai : kNoten);
      MJPlayer(0).m_Status.m_Renchan = MJPlayer(1).m_Status.m_Renchan = 2;
      host->SetStep(550);
      ASSERT_TRUE(RunTo(600));
      const int p = slot6 <= 2 ? value[slot6] : 0;
      // Points move only if exactly one player is tenpai. With slot 6 at 1 and only the computer
      // waiting, the change is -1500, giving 23500 and 26500, so the sum stays 50000.
      const int change = pcTenpai == comTenpai ? 0 : pcTenpai ? p : -p;
      EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 25000 + change);
      EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 25000 - change);
      EXPECT_EQ(MJRound().m_Renchan, pcTenpai ? 1 : 0);
      // Both personal counts start at 2 and must be 0 after an exhaustive draw, even when the
      // dealer stays.
      EXPECT_EQ(MJPlayer(0).m_Status.m_Renchan + MJPlayer(1).m_Status.m_Renchan, 0);
    }
  }
}

TEST_F(Settle, NagashiManganTakesEightThousandFromTheOtherPlayerOnly) {
  struct Row {
    bool pcAll, comAll;  // every discard a terminal or honour
    int prompt;          // the step of the prompt shown, 0 none
    int pc, com;
  };
  // Only the other player's points change: 25000 falls to 17000 and the qualifying player gains
  // nothing. If both qualify, prompt 535 is shown and no points move.
  const Row rows[] = {
      {false, false, 0, 25000, 25000},
      {true, false, 540, 25000, 17000},
      {false, true, 545, 17000, 25000},
      {true, true, 535, 25000, 25000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.prompt);
    Table({20});
    MJRule().m_Slot[34] = 1;
    // A single tile that is neither terminal nor honour spoils a river: 20 is 2m and 150 is 5p,
    // while 10, 90 and 190 are terminals and 310 and 370 honours.
    SetRiver(0, r.pcAll ? std::vector<HaiID>{10, 90, 310} : std::vector<HaiID>{10, 20});
    SetRiver(1, r.comAll ? std::vector<HaiID>{190, 370} : std::vector<HaiID>{150});
    host->SetStep(530);
    const std::vector<int> trace = TraceTo(550);
    ASSERT_EQ(host->GetStep(), 550);
    for (int prompt : {535, 540, 545}) EXPECT_EQ(Passes(trace, prompt), prompt == r.prompt) << prompt;
    EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, r.pc);
    EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, r.com);
  }
}

TEST_F(Settle, ItemTwelveOffersTheLastChanceDraw) {
  struct Row {
    int held;
    int next;
  };
  // With one item held, the yes uses it up and leads to the extra draw at 510. With none, the flow
  // goes on to 530 and the queued answer makes no difference.
  for (const Row& r : {Row{1, 510}, Row{0, 530}}) {
    Table({18});
    MJItem().m_ItemCnt[12] = r.held;
    SetHand(0, kTenpai);
    host->SetStep(500);
    const std::vector<int> trace = TraceTo(r.next, 300);
    EXPECT_EQ(host->GetStep(), r.next);
    EXPECT_EQ(MJItem().m_ItemCnt[12], 0);
  }
}

TEST_F(Settle, TheLastChanceDrawWinsAsATsumoOrIsDiscardedOutsideTheRiver) {
  rig.ClickRecommended();
  bool won = false, discarded = false;
  // The outcome depends on the tile drawn, so seeds are tried until both a win and a discard have
  // been seen. The two checks after the loop fail if 40 seeds do not produce both.
  for (std::uint32_t seed = 1; seed <= 40 && !(won && discarded); ++seed) {
    Table();
    MJMetaCtrl().AutoPlay = true;
    host->SetRandomSeed(seed);
    SetHand(0, kTenpai);
    SetRiver(0, {20, 30});
    // The turn starts with the computer, so finding 0 afterwards shows that the extra draw passes
    // it to the user.
    MJRound().m_CurPlayer = 1;
    host->SetStep(510);
    std::vector<int> trace;
    for (int i = 0; i < 600 && host->GetStep() != 400 && host->GetStep() != 530; ++i) {
      Frame();
      if (trace.empty() || trace.back() != host->GetStep()) trace.push_back(host->GetStep());
    }
    ASSERT_TRUE(host->GetStep() == 400 || host->GetStep() == 530) << seed;
    EXPECT_EQ(MJRound().m_CurPlayer, 0);
    // The river must still hold its two tiles in either case, as the tile discarded after this
    // draw is not added to it.
    EXPECT_EQ(MJPlayer(0).m_Kawa.size(), 2u);
    if (host->GetStep() == 400) {
      won = true;
      EXPECT_TRUE(Passes(trace, 516));
      EXPECT_EQ(host->GetWinner(), 0);
      EXPECT_EQ(host->GetLoser(), 1);
      EXPECT_EQ(MJPlayer(0).m_Hand.m_AgariType, 0);
      // Only 5p completes this hand. Dividing by ten compares the kind and ignores the last digit.
      EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo / 10, 15);
    } else {
      discarded = true;
      EXPECT_TRUE(Passes(trace, 521));
      EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai.size(), 13u);
      EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
    }
  }
  EXPECT_TRUE(won);
  EXPECT_TRUE(discarded);
}

TEST_F(Settle, AnotherAnswerAfterTheLastChanceDrawDiscardsTheDrawnTile) {
  RecordingErrorLogger logger;
  Table();
  SetHand(0, kNoten, 200);
  // A kan answer, as the computer's choice comes back unchanged.
  MJSelect().m_OsusumeAct = 4;
  MJSelect().m_OsusumeList = {-1};
  MJSelect().SelectAfterTumo(1, {});
  host->SetStep(513);
  // An answer that step 513 does not handle is logged, and the flow still goes on to 530. Tile 200
  // is dropped, leaving the original thirteen, an empty river and no drawn tile.
  ASSERT_TRUE(RunTo(530, 300));
  EXPECT_TRUE(logger.Has("MAIN(case 513)"));
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai, kNoten);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
  EXPECT_TRUE(MJPlayer(0).m_Kawa.empty());
}

TEST_F(Settle, AnAbortiveDrawReplaysTheHandWithOneMoreHonbaAndTheSticksOnTheTable) {
  Table();
  host->SetAutoPlayHands(3);
  MJMetaCtrl().AutoPlay = true;
  MJRound().m_Honba = 1;
  MJRound().m_ReachBou = 1;
  MJRound().m_ComLevel = 4;
  MJPlayer(1).m_Status.m_Reach = 1;
  MJPlayer(0).m_Status.m_Kaze = 2;
  MJPlayer(1).m_Status.m_Kaze = 0;
  // An abortive draw does not count as a played hand, so the count must be the same when the
  // replay reaches step 40.
  const int count = host->GetHandCount();
  host->SetStep(580);
  const std::vector<int> trace = TraceTo(40);
  ASSERT_EQ(host->GetStep(), 40);
  EXPECT_FALSE(Passes(trace, 600));
  EXPECT_EQ(MJRound().m_Honba, 2);
  // One stick already lay on the table and the computer's declared one joins it, making 2.
  EXPECT_EQ(MJRound().m_ReachBou, 2);
  EXPECT_EQ(MJPlayer(0).m_Status.m_Kaze, 2);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Kaze, 0);
  EXPECT_EQ(MJRound().m_ComLevel, 4);
  EXPECT_EQ(host->GetHandCount(), count);
  host->SetAutoPlayHands(-1);
}

TEST_F(Settle, TheNextHandMovesTheRoundOnOrEndsTheMatch) {
  struct Row {
    int pc, com;
    bool renchan;
    int pcKaze, bakaze, kyoku, honba, deposits;
    int pcReach, comReach;
    int next;  // 601, 620 or 640
    int honbaAfter, bakazeAfter, kyokuAfter, pcKazeAfter, depositsAfter, level;
  };
  // A player at zero or below ends the match, and the computer's points decide first: -500 against
  // -100 still goes to 620. When the dealer stays, deposits grow by both declared sticks, 1 + 1 +
  // 1 = 3. After the fourth hand the round wind moves on and kyoku returns to 1; from wind 1 it
  // goes back to 0, so the match does not end there.
  const Row rows[] = {
      {25000, 0, false, 0, 0, 1, 0, 0, 0, 0, 620, 0, 0, 1, 0, 0, 3},
      {0, 25000, false, 0, 0, 1, 0, 0, 0, 0, 640, 0, 0, 1, 0, 0, 3},
      {-500, -100, false, 0, 0, 1, 0, 0, 0, 0, 620, 0, 0, 1, 0, 0, 3},
      // The dealer stays: one more honba, the declared sticks join the deposits.
      {30000, 20000, true, 0, 0, 3, 2, 1, 1, 1, 601, 3, 0, 3, 0, 3, 3},
      // The dealer changes: the declared sticks are lost, the seats swap.
      {30000, 20000, false, 0, 0, 2, 2, 1, 1, 0, 601, 0, 0, 3, 2, 1, 3},
      {30000, 20000, false, 2, 0, 4, 0, 0, 0, 0, 601, 0, 1, 1, 0, 0, 3},
      {30000, 20000, false, 0, 1, 4, 0, 0, 0, 0, 601, 0, 0, 1, 2, 0, 3},
      // Nobody won: only the rule for a user low on points moves the level.
      {8000, 42000, false, 0, 0, 1, 0, 0, 0, 0, 601, 0, 0, 2, 2, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.pc << " " << r.com << " " << r.renchan << " " << r.kyoku);
    Table();
    ZMJPlayerStatus& pc = MJPlayer(0).m_Status;
    ZMJPlayerStatus& com = MJPlayer(1).m_Status;
    pc.m_Tensu = r.pc;
    com.m_Tensu = r.com;
    pc.m_Kaze = r.pcKaze;
    com.m_Kaze = r.pcKaze == 0 ? 2 : 0;
    pc.m_Reach = r.pcReach;
    com.m_Reach = r.comReach;
    ZMJRoundInfo& round = MJRound();
    round.m_Renchan = r.renchan;
    round.m_Bakaze = r.bakaze;
    round.m_Kyoku = r.kyoku;
    round.m_Honba = r.honba;
    round.m_ReachBou = r.deposits;
    host->SetStep(600);
    Frame();
    ASSERT_EQ(host->GetStep(), r.next);
    EXPECT_EQ(round.m_Honba, r.honbaAfter);
    EXPECT_EQ(round.m_Bakaze, r.bakazeAfter);
    EXPECT_EQ(round.m_Kyoku, r.kyokuAfter);
    EXPECT_EQ(pc.m_Kaze, r.pcKazeAfter);
    EXPECT_EQ(com.m_Kaze, r.pcKazeAfter == 0 ? 2 : 0);
    EXPECT_EQ(round.m_ReachBou, r.depositsAfter);
    EXPECT_EQ(round.m_ComLevel, r.level);
    // Only a match that goes on has to reach the next hand at step 40. The rows for 620 and 640
    // stop at the choice of ending.
    if (r.next == 601) {
      ASSERT_TRUE(RunTo(40, 300));
    }
  }
}

TEST_F(Settle, TheMatchEndStoresTheProgressAndItemsAndReturnsTheResult) {
  struct Row {
    int step;  // 620 won, 640 lost
    bool autoPlay, freePlay, debug;
    int girl, hearts;
    int result;  // 0: a new debug match at step 0
    int heartsAfter;
  };
  // A story win returns 10 plus the hearts held before it, with 6 more for girl 1: two hearts give
  // 18. A story loss gives 15 or 21 whatever the hearts. Hearts stop at 5 in a story match, while
  // a debug win at 4 goes back to 0. Automatic and free play return 9 and leave the hearts alone.
  const Row rows[] = {
      {620, false, false, false, 1, 2, 18, 3},
      {620, false, false, false, 0, 0, 10, 1},
      {620, false, false, false, 1, 5, 21, 5},
      {620, false, false, false, 0, 5, 15, 5},
      {640, false, false, false, 1, 2, 21, 2},
      {640, false, false, false, 0, 4, 15, 4},
      {620, false, false, true, 1, 3, 0, 4},
      {620, false, false, true, 0, 4, 0, 0},
      {620, true, false, false, 1, 2, 9, 2},
      {640, true, false, false, 1, 2, 9, 2},
      {620, false, true, false, 0, 2, 9, 2},
      {640, false, true, false, 0, 2, 9, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.step << " girl " << r.girl << " hearts " << r.hearts);
    Table();
    ZMJMetaCtrl& meta = MJMetaCtrl();
    meta.AutoPlay = r.autoPlay;
    meta.FreePlay = r.freePlay;
    meta.Debug = r.debug;
    meta.Girl = r.girl;
    meta.HeartCnt[r.girl] = r.hearts;
    // The stored values start at 7 and 0, which no row expects to be written, so an unchanged
    // variable is clearly one that was not saved.
    vars.SetNumberByName(7 * kOne, "#lvg", r.girl);
    vars.SetNumberByName(0, "#itm", 3);
    MJItem().m_ItemCnt[3] = 4;
    app.InnerResult = 0;
    host->SetStep(r.step);
    // A debug win starts a new match at step 0 with the mode still running, so the loop needs that
    // step as a second way to stop.
    RunToEnd(0);
    EXPECT_EQ(app.InnerResult, r.result);
    EXPECT_EQ(app.SystemMode, r.result == 0 ? 130 : 0);
    EXPECT_EQ(meta.HeartCnt[r.girl], r.heartsAfter);
    // A story match's win, or a debug win, writes the progress; the items
    // are written by a story match's win and by every loss.
    const bool story = !r.autoPlay && !r.freePlay && !r.debug;
    // The conditional binds more weakly than ||, so the whole condition before the question mark
    // chooses between the new hearts and the untouched 7.
    EXPECT_EQ(Var("#lvg", r.girl), (story && r.step == 620) || r.debug ? r.heartsAfter : 7);
    EXPECT_EQ(Var("#itm", 3), (story && r.step == 620) || r.step == 640 ? 4 : 0);
    // A finished match leaves the mode at 0, which would stop the next row's loop before its first
    // frame.
    app.SystemMode = 130;
  }
}

class Continue : public Settle {
 protected:
  Continue() {
    const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(8, 8, [](int, int) { return 0x202020u; });
    // The folder has to exist before the stream opens, because a stream that fails to open drops
    // its writes without a word. The picture written there has bitmap content under a .jpg name.
    std::filesystem::create_directories(folder.Path() / "Event");
    std::ofstream(folder.Path() / "Event/ゲームオーバー0.jpg"_sj, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  // The file on disk holds only a comment line and matters by being there. The buttons and their
  // answers come from the recording layer files under the same name.
  void WriteButtons(const std::vector<int>& buttons, std::deque<int> results) {
    std::ofstream(folder.Path() / kContinueFile, std::ios::binary) << "; buttons\r\n";
    files.pageButtons[kContinueFile] = buttons;
    files.buttonResults[kContinueFile] = std::move(results);
  }
  void Run() {
    // Points and items are stored as script variables before the mode starts, so a test can
    // compare them with 300 and 2 after it ends.
    vars.SetNumberByName(300 * kOne, "#ipt", 0);
    vars.SetNumberByName(2 * kOne, "#itm", 5);
    app.SystemMode = 650;
    RunToEnd();
  }
};

TEST_F(Continue, ContinuingAddsExactlyTwoHundredItemPointsAndGivingUpReturnsNine) {
  struct Row {
    int button;
    int result, points;
  };
  for (const Row& r : {Row{23, 5, 500}, Row{24, 9, 300}}) {
    RecordingErrorLogger logger;
    files.log.clear();
    // -1 means that no button was pressed. Button 7 is not on offer: it is logged and input starts
    // a second time, and only then does the last entry decide.
    WriteButtons({23, 24}, {-1, 7, -1, r.button});
    // The item points in memory are set far from the stored 300. A result of 500 therefore shows
    // that the 200 were added to the stored variable and not to this value.
    MJItem().m_ItemPoint = 9999;
    Run();
    EXPECT_EQ(app.SystemMode, 0);
    EXPECT_EQ(app.InnerResult, r.result);
    EXPECT_EQ(Var("#ipt", 0), r.points);
    EXPECT_EQ(Var("#itm", 5), 2);
    // Another button is logged once and asked again.
    EXPECT_EQ(std::count(logger.m_Lines.begin(), logger.m_Lines.end(), "MAIN(case 652)"), 1);
    EXPECT_EQ(files.Lines(kContinueFile + ".StartInput").size(), 2u);
    EXPECT_TRUE(report.lines.empty());
    host->ResetNativeMode();
  }
}

TEST_F(Continue, WithoutItsButtonsTheScreenGivesUpWithOneErrorLine) {
  struct Row {
    bool file;
    std::vector<int> buttons;
    std::string line;
  };
  // Both 23 and 24 are required. The extra button 30 in the last row does not make up for the
  // missing 23.
  const Row rows[] = {
      {false, {}, kContinueFile + "が見つかりません."_sj},
      {true, {23}, kContinueFile + "にボタン24がありません."_sj},
      {true, {24, 30}, kContinueFile + "にボタン23がありません."_sj},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    report.lines.clear();
    // Files from the row before are removed, so a row without a file really has none.
    std::filesystem::remove(folder.Path() / kContinueFile);
    // The queued 23 would mean continuing, with result 5 and 500 points. Getting 9 and 300 instead
    // shows that the screen gives up without taking the answer.
    if (r.file) WriteButtons(r.buttons, {23});
    Run();
    EXPECT_EQ(app.SystemMode, 0);
    EXPECT_EQ(app.InnerResult, 9);
    EXPECT_EQ(Var("#ipt", 0), 300);
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_NE(report.lines[0].find(r.line), std::string::npos) << report.lines[0];
    host->ResetNativeMode();
  }
}

}  // namespace
