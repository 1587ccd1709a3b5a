// Win, riichi, kan and abortive-draw decisions.
#include <gtest/gtest.h>

#include <cmath>

#include "ai_test_support.h"
#include "platform/sj.h"

namespace zvn::testing {
namespace {

// Checks the decisions that compete with a plain discard: declaring riichi, calling a kan, taking
// a win and declaring the nine-terminals draw. The riichi arithmetic is a static function tested
// on bare numbers. The others run on a fixture table, where seat 1 gets a hand, the match's check
// fields permit or forbid the move, and the decision answers with a bool plus an action code and
// hand positions. State kept for the seat survives between calls, so the steps inside a test build
// on the ones before them.
TEST(AiReachArithmetic, ThresholdsAndTheRiichiValue) {
  ZMJAITemplete t;
  t.reachMaxDamaTensu = 2000;
  t.damaMinTensu = 8000;
  t.noYakuReachRate = 10;
  struct Case {
    double rate, points, han, x;
    bool noYaku, dealer, reach;
    double gain;
  } cases[] = {
      {0.1, 2000, 1, 1, false, false, true, 0},      // points at the riichi ceiling
      {0.9, 8000, 3, 1, false, false, false, 0},     // points at the silent floor
      {0.25, 4000, 2, 1, false, false, false, 1000},  // a gain of exactly 1000
      {0.2501, 4000, 2, 1, false, false, true, 1000.4},
      {0.5, 3000, 3, 1, false, false, true, 1500},     // x + h = 4: 2^x x points
      {0.5, 3000, 3.01, 1, false, false, true, 2500},  // 4.01: the 4000 row x 2
      {0.5, 3000, 4.6, 1, false, false, true, 4500},   // 5.6: the 6000 row
      {0.5, 3000, 4.6, 1, false, true, true, 7500},    // the dealer pays 3 times
      {0.5, 3000, 13.2, 1, false, false, true, 14500},  // above 13: the 16000 row
      {0.1, 0, 0, 1, true, false, false, 0},           // no yaku: 10 is not above 10
      {0.11, 0, 0, 1, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    SCOPED_TRACE(c.han);
    // Between the ceiling and the floor the gain is rate x (riichi points - silent points), and
    // riichi needs more than 1000. With 0.25, 4000 points, 2 han and x = 1 that is 0.25 x (8000 -
    // 4000) = 1000, refused; at 0.2501 it is 1000.4, accepted.
    const ZMJAI::ReachJudge j = ZMJAI::JudgeReach(t, c.rate, c.points, c.han, c.x, c.noYaku, c.dealer);
    EXPECT_EQ(j.reach, c.reach);
    EXPECT_NEAR(j.gain, c.gain, 1e-6);
  }
  EXPECT_STREQ(ZMJAI::JudgeReach(t, 0.9, 8000, 3, 1, false, false).reason, "〔優先ダマテン点数〕"_sj);
  EXPECT_STREQ(ZMJAI::JudgeReach(t, 0.1, 0, 0, 1, true, false).reason, "〔飜数不足のダマ条件〕"_sj);
  EXPECT_STREQ(ZMJAI::JudgeReach(t, 0.25, 4000, 2, 1, false, false).reason, "リーチ上昇点数が1000点以下"_sj);
}

TEST_F(AiTable, ExpectedRiichiHanAddsTheRuleOptions) {
  Com().reachHan[0] = 1.0;
  Com().reachHan[1] = 2.0;
  Com().ippatsuHan = 0.25;
  Com().uraHan = 0.5;
  MJRule().m_Slot[26] = 0;
  MJRule().m_Slot[13] = 0;
  EXPECT_DOUBLE_EQ(MJAI().GetReachKitaiHansu(1), 1.0);
  // The first turn and slot 26 change together, giving 2.0 + 0.25 = 2.25; slot 13 then adds 0.5.
  // No other mix of the four values gives these sums, and all are exact in binary, so the
  // comparison needs no tolerance.
  MJPlayer(1).m_Status.m_FirstTurn = 1;
  MJRule().m_Slot[26] = 1;
  EXPECT_DOUBLE_EQ(MJAI().GetReachKitaiHansu(1), 2.25);
  MJRule().m_Slot[13] = 1;
  EXPECT_DOUBLE_EQ(MJAI().GetReachKitaiHansu(1), 2.75);
}

class AiDecide : public AiTable {
 protected:
  // Tenpai on 2s-5s with all simples after discarding the drawn north.
  void TenpaiHand() {
    // 9s is not one of the waits, so the seat's own river does not make the hand furiten.
    SetRiver(1, "9s");
    SetHand(1, "234m456p678s88s34s", "4z");
    Prepare(1);
  }
  int action = -7;
  std::vector<int> positions;
};

TEST_F(AiDecide, RefusedRiichiStaysRefusedForTheHand) {
  TenpaiHand();
  MJRound().m_ReachCheck = 0;
  Com().reachMaxDamaTensu = 0;
  Com().damaMinTensu = 1000;  // the wait's points exceed it: stay silent
  positions = {-1};
  EXPECT_FALSE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  EXPECT_EQ(State(1).damaFlag, 1);
  EXPECT_EQ(monitor.m_Rows["ダマテン理由"_sj], "〔優先ダマテン点数〕"_sj);
  EXPECT_GT(std::stoi(monitor.m_Rows["agari_tensu"]), 1000);
  // The new ceiling would call for riichi, but damaFlag from the first refusal still holds, and
  // action keeps its -7.
  Com().reachMaxDamaTensu = 100000;
  EXPECT_FALSE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  EXPECT_EQ(action, -7);
  // Clearing the state drops the refusal. The wait's points now lie above the floor of 1000 and
  // below the ceiling of 100000, and riichi is chosen, so the ceiling outranks the floor.
  MJAI().ResetState(1);
  TenpaiHand();
  EXPECT_TRUE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  EXPECT_EQ(action, 5);
  // Refused outright: the check result, a discard without a wait, two positions.
  MJRound().m_ReachCheck = -1;
  EXPECT_FALSE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  MJRound().m_ReachCheck = 0;
  positions = {0};
  EXPECT_FALSE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  positions = {0, 1};
  EXPECT_FALSE(MJAI().ReachPhaseAfterTumo(1, action, positions));
  EXPECT_TRUE(log.Has("ZMJAI::ReachPhaseAfterTumo(1)"));
}

TEST_F(AiDecide, KanConditionAndTheDoraRule) {
  MJRound().m_KanCheck = 1;
  State(1).minShanten = 0;
  SetRest(30);
  Com().kanShantenLimit[0] = 1.0;
  Com().kanShantenLimit[1] = 1.5;
  SetDoraIndicator("4p");  // 5p is dora
  struct Case {
    int shanten, oppReach, ownReach, kind, decided;
    bool expected;
  } cases[] = {
      {0, 0, 0, 3, -1, true},    {0, 0, 0, 15, -1, false},  // a dora kind before riichi
      {0, 0, 1, 15, -1, true},                               // and in riichi
      {1, 1, 0, 3, -1, true},                                // allowance 0: 1 < 1.5
      {2, 1, 0, 3, -1, false},   {3, 0, 0, 3, -1, true},    // 3 - 2.1177 < 1.5
      {0, 0, 0, 3, 2, false},                                // a decided hand never kans
  };
  // Kinds number the suits in tens, so 3 is 3m and 15 is the dora 5p. The remaining tiles give an
  // allowance that is subtracted from the shanten: 3 - 2.1177 = 0.8823 passes the limit of 1.5.
  // Against a riichi the allowance is 0, so 2 shanten fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.shanten);
    State(1).minShanten = c.shanten;
    State(1).decidedHand = c.decided;
    MJPlayer(0).m_Status.m_Reach = c.oppReach;
    MJPlayer(1).m_Status.m_Reach = c.ownReach;
    log.Clear();
    EXPECT_EQ(MJAI().KanCommonCheck(1, c.kind), c.expected);
    // One line is logged per check, refused or not; a kan the match forbids returns before
    // logging, as the end of the test shows.
    ASSERT_EQ(log.m_Lines.size(), 1u);
    EXPECT_EQ(log.m_Lines[0].rfind("rest:30  pc-com ", 0), 0u) << log.m_Lines[0];
  }
  MJRound().m_KanCheck = -1;
  log.Clear();
  EXPECT_FALSE(MJAI().KanCommonCheck(1, 3));
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST_F(AiDecide, KanAfterTheDrawConcealedAndAdded) {
  MJRound().m_KanCheck = 1;
  SetHand(1, "333m456p678s88s12z", "3m");
  Prepare(1);
  positions = {-1};
  ASSERT_TRUE(MJAI().KanPhaseAfterTumo(1, action, positions));
  EXPECT_EQ(action, 4);
  // The drawn tile's -1 stays last, and the three matching hand tiles go in front of it. For an
  // added kan the triplet is already on the table, so -1 stands alone.
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, -1}));
  SetHand(1, "456p678s88s12z", "3m");
  AddCall(1, "333m");
  Prepare(1);
  positions = {-1};
  ASSERT_TRUE(MJAI().KanPhaseAfterTumo(1, action, positions));
  EXPECT_EQ(positions, (std::vector<int>{-1}));
  // Far from a win: no kan.
  SetHand(1, "333m158p269s1357z", "3m");
  Prepare(1);
  positions = {-1};
  EXPECT_FALSE(MJAI().KanPhaseAfterTumo(1, action, positions));
}

TEST_F(AiDecide, WinCheckFollowsTheMatchAndTheYakuFirstRule) {
  SetHand(1, "234m456p678s88s34s", "5s");
  // The drawn 5s completes the hand, yet -1 in m_AgariCheck declines it: the match's answer comes
  // before the hand. The -1 passed as the tile stands for a win on the own draw.
  EXPECT_FALSE(MJAI().AgariPhaseCommon(1, -1, action, positions));
  MJRound().m_AgariCheck = 0;
  EXPECT_TRUE(MJAI().AgariPhaseCommon(1, -1, action, positions));
  EXPECT_EQ(action, 1);
  EXPECT_TRUE(positions.empty());
  // A ron on the opponent's discard.
  SetHand(1, "234m456p678s88s34s");
  MJRound().m_AgariCheck = 1;
  // Reset so that the 1 expected below has to come from the ron and not from the earlier call.
  action = 0;
  EXPECT_TRUE(MJAI().AgariPhaseCommon(1, Tile("2s"), action, positions));
  EXPECT_EQ(action, 1);
  // A hand that does not evaluate is logged and declined.
  EXPECT_FALSE(MJAI().AgariPhaseCommon(1, Tile("9p"), action, positions));
  EXPECT_TRUE(log.Has("ZMJAI::AgariPhaseCommon"));
}

TEST_F(AiDecide, NineTerminalsAndRobbingAConcealedKan) {
  SetHand(1, "19m19p19s1234z258m", "5p");  // thirteen orphans shanten 3
  // The draw is declared when the shanten exceeds the limit. Ten different terminals and honours
  // leave 13 - 10 = 3, so a limit of 3 keeps the hand and 2 gives it up.
  Com().kokusiLimit = 3;
  EXPECT_FALSE(MJAI().AIKyushuKyuhai(1));
  Com().kokusiLimit = 2;
  EXPECT_TRUE(MJAI().AIKyushuKyuhai(1));
  AddCall(1, "555p");
  EXPECT_TRUE(MJAI().AIKyushuKyuhai(1));
  EXPECT_TRUE(log.Has("ZMJAI::AIKyushuKyuhai(1)"));
  positions = {3, 4};
  // This hand is far from thirteen orphans and still gets action 1, so the win has to be
  // established before the call.
  MJAI().AIKokusiAnkanRon(1, action, positions);
  EXPECT_EQ(action, 1);
  EXPECT_TRUE(positions.empty());
}

}  // namespace
}  // namespace zvn::testing
