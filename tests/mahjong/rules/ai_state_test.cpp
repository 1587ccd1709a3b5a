// The per-decision preparation, the hand aim and the opponent tenpai
// estimate.
#include <gtest/gtest.h>

#include "ai_test_support.h"

namespace zvn::testing {
namespace {

// Each field first gets a value other than its reset value, so one that ResetState left untouched
// would fail its check.
TEST_F(AiTable, ResetGivesTheBracketedValues) {
  ZMJAIState& s = State(1);
  s.decidedHand = 2;
  s.foldState = 1;
  s.damaFlag = 1;
  s.minShanten = s.prevMinShanten = 0;
  s.oppNakiCount = s.prevOppNakiCount = 3;
  s.oppTenpaiRate = 80;
  s.mainAI = 7;
  MJAI().ResetState(1);
  EXPECT_EQ(s.decidedHand, -1);
  EXPECT_EQ(s.foldState, -1);
  EXPECT_EQ(s.damaFlag, 0);
  EXPECT_EQ(s.minShanten, 6);
  EXPECT_EQ(s.prevMinShanten, 6);
  EXPECT_EQ(s.oppNakiCount, 0);
  EXPECT_EQ(s.prevOppNakiCount, 0);
  EXPECT_EQ(s.oppTenpaiRate, 0);
  EXPECT_EQ(s.mainAI, 0);
}

TEST_F(AiTable, ReadyPhaseShiftsTheShantenAndFillsTheWorkRecords) {
  SetHand(1, "123m456p79s11225z", "6z");
  Prepare(1);
  // Prepare moves the old minShanten into prevMinShanten before storing the new one, and 6 is the
  // value a reset leaves.
  EXPECT_EQ(State(1).prevMinShanten, 6);
  // Two sequences, the 79s partial and the pairs 11z and 22z: 8 - 2 x 2 - 2 - 1 = 1.
  EXPECT_EQ(State(1).minShanten, 1);
  EXPECT_EQ(MJPlayer(1).m_Sutehai.m_Cand.size(), 14u);
  EXPECT_EQ(MJAI().kuikaeMarks.size(), 14u);
  ASSERT_FALSE(MJAI().breakdowns.empty());
  // Breakdowns one step worse than the best (1 + 1 = 2) may stay in the list.
  for (const ZMJHandInfo& b : MJAI().breakdowns) EXPECT_LE(b.m_Shanten, 2);
  SetHand(1, "123m456p79s11225z", "8s");
  Prepare(1);
  EXPECT_EQ(State(1).prevMinShanten, 1);
  // The 8s completes 789s, so three sequences and two pairs wait once a spare honour is discarded.
  EXPECT_EQ(State(1).minShanten, 0);
  // The call options are reset at every preparation.
  MJAI().nakiOptions[4].reason = 3;
  Prepare(1);
  EXPECT_EQ(MJAI().nakiOptions[4].reason, -1);
  EXPECT_EQ(MJAI().nakiOptions[4].shanten, 8);
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST_F(AiTable, OpponentTenpaiEstimateNeverFalls) {
  AddCall(0, "222m");
  AddCall(0, "333p");
  AddCall(0, "444s");
  struct Step {
    // The steps share one state with no reset between them, so their order matters: the stored
    // rate holds at 69, then rises as the draws run out.
    int rest, expected;
  } steps[] = {{36, 69}, {31, 69}, {29, 69}, {12, 84}, {0, 92}};
  for (const Step& st : steps) {
    SetRest(st.rest);
    MJAI().UpdateNakiTenpaiRate(1);
    EXPECT_EQ(State(1).oppTenpaiRate, st.expected) << st.rest;
    EXPECT_EQ(State(1).oppNakiCount, 3);
  }
  EXPECT_EQ(ZMJAI::NakiTenpaiRate(3, 7), 51);
  EXPECT_EQ(ZMJAI::NakiTenpaiRate(0, 36), 29);
  EXPECT_EQ(ZMJAI::NakiTenpaiRate(4, 0), 100);
}

TEST_F(AiTable, OpponentTenpaiEstimateOutsideTheTableIsLogged) {
  SetRest(20);
  MJAI().UpdateNakiTenpaiRate(1);
  EXPECT_EQ(State(1).oppTenpaiRate, 4);
  MJStock().m_TumoPos[0] = MJStock().m_TumoPos[1] = 0;  // before the deal: 62 draws
  MJAI().UpdateNakiTenpaiRate(1);
  EXPECT_TRUE(log.Has("ZMJAI::UpdateNakiTenpaiRate"));
  // A lookup outside the table leaves the last good estimate in place.
  EXPECT_EQ(State(1).oppTenpaiRate, 4);
  SetRest(20);
  for (int i = 0; i < 5; ++i) AddCall(0, "777z");
  // The earlier failure logged the same text, so without clearing the log the next check would
  // pass on the old line.
  log.Clear();
  MJAI().UpdateNakiTenpaiRate(1);
  EXPECT_TRUE(log.Has("ZMJAI::UpdateNakiTenpaiRate"));
  // Five calls exceed the four sets a hand can hold, and the count is not stored.
  EXPECT_EQ(State(1).oppNakiCount, 0);
}

TEST_F(AiTable, FirstTurnAimPrefersOneSuitOverThirteenOrphans) {
  SetHand(1, "123599m1234567z", "8p");
  // The hand is 3 away from thirteen orphans (nine kinds and the 9m pair: 13 - 9 - 1), so this
  // limit admits that aim in both runs. Only someteLimit changes the outcome.
  Com().kokusiLimit = 3;
  Com().someteLimit = 5;
  Prepare(1);
  EXPECT_EQ(State(1).decidedHand, 2);
  MJAI().ResetState(1);
  Com().someteLimit = 4;
  Prepare(1);
  EXPECT_EQ(State(1).decidedHand, 1);
  // Seven pairs is never taken up on the first turn.
  MJAI().ResetState(1);
  // Five pairs are one step from seven pairs, yet no aim is set.
  SetHand(1, "1133m5577p22s135z", "6z");
  Prepare(1);
  EXPECT_EQ(State(1).decidedHand, -1);
}

TEST_F(AiTable, LaterTurnsDropAimsAndTakeUpSevenPairs) {
  // This discard ends the first turn; the same hand as in the test above now takes aim 0.
  SetRiver(1, "9s");
  SetHand(1, "1133m5577p22s135z", "6z");
  Prepare(1);
  // The shanten counts the standard form: four pairs as partials and one as the pair give 8 - 4 -
  // 1 = 3.
  EXPECT_EQ(State(1).minShanten, 3);
  EXPECT_EQ(State(1).decidedHand, 0);
  // Thirteen orphans: kept while every kind can still come and the draws
  // last; dropped when a terminal is all visible or the draws run short.
  struct Case {
    const char* river;
    int rest;
    int expected;
  } cases[] = {{"", 30, 1}, {"9999p", 30, -1}, {"", 8, 1}, {"", 7, -1}};
  // The last two cases bracket the limit: with eight draws left the aim stays, with seven it goes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.river);
    SCOPED_TRACE(c.rest);
    SetRiver(0, c.river);
    SetRest(c.rest);
    SetHand(1, "123599m1234567z", "8p");  // thirteen orphans shanten 3
    // The aim is set again for every case because a dropped one leaves -1 behind.
    State(1).decidedHand = 1;
    Prepare(1);
    EXPECT_EQ(State(1).decidedHand, c.expected);
  }
}

}  // namespace
}  // namespace zvn::testing
