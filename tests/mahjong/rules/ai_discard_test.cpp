// The five discard strategies, their tenpai arithmetic and the common
// finish.
#include <gtest/gtest.h>

#include "ai_test_support.h"

namespace zvn::testing {
namespace {

TEST(AiTenpaiArithmetic, GradeWeighsOwnAndAverageValues) {
  struct Case {
    double rate, points, avgRate, avgPoints;
    int a, b, expected;
  } cases[] = {
      // X = 0.3, Y = 1000: ((0.305) x 1000 + 5) x -0.1 = -31.
      {0.3, 1000, 0.3, 1000, 70, 50, -31},
      // Y below 400 is raised to 400: (0.305 x 400 + 5) x -0.1 = -12.7.
      {0.3, 200, 0.3, 300, 70, 50, -12},
      // Only the average counts with weights 0.
      {0.9, 8000, 0.1, 1000, 0, 0, -11},
      // A candidate three times as likely to win than the average.
      {0.6, 2000, 0.2, 2000, 100, 100, static_cast<int>(((0.605) * 2000 + 5) * -0.1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZMJAI::TenpaiGradeValue(c.rate, c.points, c.avgRate, c.avgPoints, c.a, c.b), c.expected);
  }
}

TEST(AiTenpaiArithmetic, WinChanceOverTinyPools) {
  RecordingErrorLogger log;
  EXPECT_DOUBLE_EQ(ZMJAI::AgariRateValue(2, 10, 0), 0.0);
  EXPECT_DOUBLE_EQ(ZMJAI::AgariRateValue(2, 10, 1), 0.2);
  EXPECT_DOUBLE_EQ(ZMJAI::AgariRateValue(2, 10, 2), 1.0 - 0.8 * (1.0 - 2.0 / 9.0));
  EXPECT_TRUE(log.m_Lines.empty());
  // The pool runs out before the draws: the product stops there.
  EXPECT_DOUBLE_EQ(ZMJAI::AgariRateValue(1, 2, 3), 1.0);
  EXPECT_TRUE(log.Has("ZMJAI::CalcAgariRate(2)"));
  EXPECT_DOUBLE_EQ(ZMJAI::MatiWeight(1), 1.3287);
  EXPECT_DOUBLE_EQ(ZMJAI::MatiWeight(37), 1.4955);
  EXPECT_DOUBLE_EQ(ZMJAI::MatiWeight(30), 0.0);
}

TEST(AiPickMinGrade, LaterCandidateWinsATie) {
  ZMJHandInfo drawn = Hand("12m", "3m");
  ZMJHandInfo closed = Hand("123m");
  std::vector<ZMJSutehaiCand> c(3);
  c[0].m_Grade = 5;
  c[1].m_Grade = 3;
  c[2].m_Grade = 3;
  EXPECT_EQ(ZMJAI::PickMinGrade(drawn, c), -1);
  EXPECT_EQ(ZMJAI::PickMinGrade(closed, c), 2);
  c[2].m_Grade = 4;
  EXPECT_EQ(ZMJAI::PickMinGrade(drawn, c), 1);
  EXPECT_EQ(ZMJAI::PickMinGrade(drawn, {}), 0);
}

class AiDiscard : public AiTable {
 protected:
  int Run(int code) {
    int action = 0;
    std::vector<int> positions;
    switch (code) {
      case 5: MJAI().TenpaiPhaseAfterTumo(1, action, positions); break;
      case 6: MJAI().TitoiPhaseAfterTumo(1, action, positions); break;
      case 7: MJAI().KokusiPhaseAfterTumo(1, action, positions); break;
      case 8: MJAI().NearShantenPhaseAfterTumo(1, action, positions); break;
      default: MJAI().FarShantenPhaseAfterTumo(1, action, positions); break;
    }
    EXPECT_EQ(positions.size(), 1u);
    return positions.empty() ? -99 : positions[0];
  }
  int Grade(int i) const { return MJPlayer(1).m_Sutehai.m_Cand[i].m_Grade; }
};

TEST_F(AiDiscard, TenpaiKeepsTheWiderWaitAndAddsTheDoraBonus) {
  SetHand(1, "123m456p789s11z35s", "6s");
  Prepare(1);
  ASSERT_EQ(State(1).minShanten, 0);
  // 3s leaves 4s-7s (eight tiles), the drawn 6s leaves 4s alone.
  EXPECT_EQ(Run(5), 6);
  EXPECT_LT(Grade(6), Grade(13));
  EXPECT_EQ(Grade(0), 1000);  // no wait, raises the shanten
  // The drawn tile as the only candidate with a wait, and a dora.
  SetHand(1, "234m456p678s88s34s", "5z");
  SetDoraIndicator("7z");
  Prepare(1);
  const double rate = MJAI().CalcAgariRate(1, 13);
  const double points = MJAI().CalcAverageAgariTensu(1, 13);
  EXPECT_GT(rate, 0.0);
  EXPECT_GT(points, 0.0);
  EXPECT_EQ(Run(5), -1);
  EXPECT_EQ(Grade(13), ZMJAI::TenpaiGradeValue(rate, points, rate, points, 70, 50) + 4);
}

TEST_F(AiDiscard, FuritenWeighsEveryKindAlike) {
  SetHand(1, "123m456p789s11z23s", "5z");
  Prepare(1);
  ZMJSutehaiCand& c = MJPlayer(1).m_Sutehai.m_Cand[13];
  c.m_Furiten = 1;
  int unseen[kKindCount];
  ZMJAIAssist::GetRestCntTbl(1, unseen);
  double pool = 0, hits = 0;
  for (int k = 0; k < kKindCount; ++k) pool += unseen[k] * 0.5;
  for (std::size_t i = 0; i < c.m_Mati.size(); ++i) hits += c.m_MatiCnt[i] * 0.5;
  EXPECT_DOUBLE_EQ(MJAI().CalcAgariRate(1, 13), ZMJAI::AgariRateValue(hits, pool, 30));
  log.Clear();
  EXPECT_DOUBLE_EQ(MJAI().CalcAgariRate(1, 0), 0.0);
  EXPECT_TRUE(log.Has("ZMJAI::CalcAgariRate(1)"));
}

TEST_F(AiDiscard, SevenPairsDiscardsTheCheapestSingle) {
  SetRiver(1, "9s");
  SetHand(1, "1133m5577p22s135z", "6z");
  Prepare(1);
  ASSERT_EQ(State(1).decidedHand, 0);
  // Singles: east 64 + 2, west 64 + 1, white and green 64 + 3 (valued
  // honours for the west seat in the east round); pairs raise the shanten.
  EXPECT_EQ(Run(6), 11);
  EXPECT_EQ(Grade(11), 65);
  EXPECT_EQ(Grade(10), 66);
  EXPECT_GE(Grade(0), 1000);
}

TEST_F(AiDiscard, ThirteenOrphansDiscardsTheMiddleTiles) {
  SetRiver(1, "9s");
  SetHand(1, "1559m19p19s12347z", "6p");
  Prepare(1);
  State(1).decidedHand = 1;
  // 6p: single 5 + bonus 3; 5m: pair 58 + 3; terminals and honours 991.
  const int p = Run(7);
  EXPECT_EQ(p, -1);
  EXPECT_EQ(Grade(13), 8);
  EXPECT_EQ(Grade(1), 61);
}

TEST_F(AiDiscard, OneSuitAimDiscardsOffSuitNumbersFirst) {
  SetRiver(1, "9s");
  SetHand(1, "1358m2469p9s1357z", "4z");
  Prepare(1);
  ASSERT_GE(State(1).minShanten, 3);
  const int plain = Run(9);
  State(1).decidedHand = 2;  // characters are the target: circles go first
  const int somete = Run(9);
  EXPECT_LE(Grade(4), -1000);
  EXPECT_GT(Grade(9), 0);  // honours keep their grade
  const int pos = somete < 0 ? 13 : somete;
  const int suit = HaiSuit(pos < 13 ? MJPlayer(1).m_Hand.m_Tehai[pos] : MJPlayer(1).m_Hand.m_Tumo);
  EXPECT_TRUE(suit == 1 || suit == 2) << suit;
  EXPECT_NE(plain, somete);
}

TEST_F(AiDiscard, SwapCallForbiddenDiscardOnlyWhenAllAreForbidden) {
  SetRiver(1, "9s");
  SetHand(1, "1358m2469p9s1357z", "4z");
  Prepare(1);
  const int free = Run(9);
  const std::size_t n = MJPlayer(1).m_Sutehai.m_Cand.size();
  const std::size_t index = free < 0 ? n - 1 : static_cast<std::size_t>(free);
  MJAI().kuikaeMarks.assign(n, 0);
  MJAI().kuikaeMarks[index] = 1;
  const int second = Run(9);
  EXPECT_NE(second, free);
  MJAI().kuikaeMarks.assign(n, 1);
  EXPECT_EQ(Run(9), free);
}

// Regression snapshots: the positions the strategies choose on fixed hands
// with the fixture templates (the drawn tile is -1).
TEST_F(AiDiscard, StrategySnapshots) {
  struct Case {
    const char* tehai;
    const char* tumo;
    int rest, decided, code, expected;
  } cases[] = {
      {"123m456p789s11z35s", "6s", 30, -1, 5, 6},
      {"234m567p22s34s678s", "9m", 20, -1, 5, -1},
      {"1133m5577p22s135z", "6z", 30, 0, 6, 11},
      {"1559m19p19s12347z", "6p", 30, 1, 7, -1},
      {"123m456p78s1359s1z", "2z", 30, -1, 8, -1},
      {"123m456p78s1359s1z", "2z", 4, -1, 8, -1},
      {"12m456p78s11359s1z", "5m", 24, -1, 8, 12},
      {"1358m2469p9s1357z", "4z", 30, -1, 9, -1},
      {"147m258p369s1234z", "5z", 30, -1, 9, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tehai);
    SetRiver(1, "9s");
    SetRest(c.rest);
    SetHand(1, c.tehai, c.tumo);
    MJAI().ResetState(1);
    Prepare(1);
    State(1).decidedHand = c.decided;
    EXPECT_EQ(Run(c.code), c.expected);
  }
}

}  // namespace
}  // namespace zvn::testing
