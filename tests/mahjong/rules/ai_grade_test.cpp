// Partial-set grades, acceptance, tile grades, expected han and the points
// multiplier.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai_test_support.h"

namespace zvn::testing {
namespace {

using M = ZMJMentu;

M Set(int kind, const std::string& tiles, int nakiState = 0) {
  M m;
  m.SetKindTiles(kind, Tiles(tiles));
  m.m_NakiState = nakiState;
  return m;
}

ZMJHandInfo Breakdown(std::initializer_list<M> sets, int shanten = 0) {
  ZMJHandInfo b;
  b.Clear();
  b.m_Mentu = sets;
  b.m_Shanten = shanten;
  b.m_ShapeType = 1;
  return b;
}

struct Unseen {
  int u[kKindCount];
  Unseen() {
    for (int k = 0; k < kKindCount; ++k) u[k] = IsTileKind(k) ? 4 : 0;
  }
};

ZMJAITemplete Rates(std::initializer_list<int> rates) {
  ZMJAITemplete t;
  std::copy(rates.begin(), rates.end(), t.gradeRate);
  return t;
}

TEST_F(AiTable, SingleSetGradesApplyTheRatesStepByStep) {
  const ZMJAITemplete plain = Rates({100, 100, 100, 100, 100, 100});
  const ZMJAITemplete odd = Rates({95, 85, 130, 110, 120, 150});
  Unseen un;
  ZMJPlayerStatus st = MJPlayer(1).m_Status;  // west seat, east round
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(plain, Set(M::kShuntu, "234m"), st, un.u, 1, -1), 658);
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(odd, Set(M::kShuntu, "234m"), st, un.u, 1, -1), 658 * 95 / 100);
  // A valued, dora pair of red dragons with one pair in the breakdown:
  // 117 x (2 unseen + 1) = 351, then x85/100, x130/100, x110/100, x150/100
  // each cut: 298, 387, 425, 637 (639 without the cuts).
  SetDoraIndicator("6z");
  un.u[37] = 2;
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(odd, Set(M::kToitu, "77z"), st, un.u, 1, -1), 637);
  // The one-suit rate applies to the target suit only.
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(odd, Set(M::kShuntu, "234m"), st, un.u, 1, 0), 658 * 95 / 100 * 120 / 100);
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(odd, Set(M::kShuntu, "234p"), st, un.u, 1, 0), 658 * 95 / 100);
  // A non-valued honour (north for the west seat) takes the last column.
  un.u[34] = 2;
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(plain, Set(M::kToitu, "44z"), st, un.u, 2, -1), 58 * 2);
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(plain, Set(M::kToitu, "33z"), st, un.u, 2, -1), 117 * 4);  // seat wind
  log.Clear();
  EXPECT_EQ(ZMJAIAssist::GetTatuGrade(plain, Set(0, "1m"), st, un.u, 1, -1), 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::GetTatuGrade(1)"));
}

TEST_F(AiTable, AcceptanceCountsTheTilesThatImproveASet) {
  Unseen un;
  un.u[15] = 2;
  un.u[2] = 3;
  un.u[31] = 1;
  struct Case {
    int kind, type, pairs, expected;
  } cases[] = {
      {15, M::kToitu, 1, 3},    {15, M::kToitu, 2, 2},  {2, M::kShuntu, 1, 1},   {3, M::kKoutu, 0, 1},
      {4, M::kKantu, 0, 1},     {31, M::kTanki, 0, 1},  {1, M::kTanki, 0, 4 + 3}, {15, M::kTanki, 0, 4 + 2 + 4},
      {29, M::kTanki, 0, 8},    {1, M::kRyanmen, 0, 4}, {8, M::kRyanmen, 0, 4},   {14, M::kRyanmen, 0, 4 + 4},
      {1, M::kKanchan, 0, 3},   {17, M::kKanchan, 0, 4}, {9, M::kKanchan, 0, 0},  {5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZMJAI::CountTatuAcceptance(c.kind, c.type, un.u, c.pairs), c.expected) << c.kind << " " << c.type;
  }
}

TEST_F(AiTable, ThirteenOrphanGradesComeFromTheirTableAlone) {
  const ZMJPlayerStatus& st = MJPlayer(1).m_Status;
  const ZMJAITemplete t = Rates({1, 1, 1, 1, 1, 1});
  EXPECT_EQ(ZMJAIAssist::GetTatuKokusiGradeUnder(t, Set(M::kToitu, "11m"), st), 991);
  EXPECT_EQ(ZMJAIAssist::GetTatuKokusiGradeUnder(t, Set(M::kTanki, "5p"), st), 5);
  EXPECT_EQ(ZMJAIAssist::GetTatuKokusiGradeUnder(t, Set(M::kKantu, "1111z"), st), 0);
  EXPECT_EQ(ZMJAIAssist::GetTatuKokusiGradeUnder(t, Set(M::kRyanmen, "89s"), st), 467);
}

TEST_F(AiTable, TileGradesAverageTheCountedSets) {
  // Four 5-circles: the concealed triplet adds nothing, so the fourth tile's
  // single decides the grade of every 5-circle.
  ZMJHandInfo hand = Hand("1235555p7z");
  std::vector<ZMJHandInfo> owner = {
      Breakdown({Set(M::kShuntu, "123p"), Set(M::kKoutu, "555p"), Set(M::kTanki, "5p"), Set(M::kTanki, "7z")})};
  std::vector<ZMJSutehaiInfo> records;
  ZMJAI::PrepareTatuCompo(owner, records);
  const int grades[] = {600, 400, 30, 0};
  for (int i = 0; i < 4; ++i) records[0].m_TatuGrade[i].m_Grade = grades[i];
  SetDoraIndicator("6z");
  std::vector<ZMJSutehaiCand> cands;
  ZMJAI::GetTatuGradeAverage(hand, cands, owner, records, 0);
  ASSERT_EQ(cands.size(), 8u);
  const int expected[] = {600, 601, 602, 33, 33, 33, 33, 0 + 3 + 4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cands[i].m_Grade, expected[i]) << i;
  // With three 5-circles the triplet counts: (400 x 3 + 30) / 4 + 3.
  hand = Hand("123555p7z", "9m");
  ZMJAI::GetTatuGradeAverage(hand, cands, owner, records, 0);
  ASSERT_EQ(cands.size(), 8u);
  EXPECT_EQ(cands[3].m_Grade, 1230 / 4 + 3);
  EXPECT_EQ(cands[7].m_Grade, 0);  // the drawn 9m belongs to no set
  // Called sets never count; a breakdown below the limit does not either.
  owner[0].m_Mentu[0].m_NakiState = 1;
  records[0].m_TotalGrade = 1000;
  ZMJAI::GetTatuGradeAverage(hand, cands, owner, records, 1000);
  EXPECT_EQ(cands[0].m_Grade, 0);
  cands[0].m_Grade = 77;
  log.Clear();
  ZMJAI::GetTatuGradeAverage(hand, cands, owner, records, 1001);
  EXPECT_TRUE(log.Has("ZMJAIAssist::GetTatuGradeAverage(2)"));
  EXPECT_EQ(cands[0].m_Grade, 77);
}

TEST_F(AiTable, ScalingAndTheBestTotalFollowTheLeadingBreakdowns) {
  std::vector<ZMJHandInfo> owner = {Breakdown({Set(M::kTanki, "1m")}, 1), Breakdown({Set(M::kTanki, "1m")}, 1),
                                    Breakdown({Set(M::kTanki, "1m")}, 2), Breakdown({Set(M::kTanki, "1m")}, 1)};
  std::vector<ZMJSutehaiInfo> records;
  ZMJAI::PrepareTatuCompo(owner, records);
  const int totals[] = {100, 300, 900, 800};
  for (int i = 0; i < 4; ++i) {
    records[i].m_TotalGrade = totals[i];
    records[i].m_TatuGrade[0].m_Grade = 99;
  }
  EXPECT_EQ(ZMJAI::GetBestTatuCompoGrade(owner, records), 300);
  ZMJAI::ScaleTatuGradeOverShanten(owner, records, 1, 0.5);
  EXPECT_EQ(records[2].m_TatuGrade[0].m_Grade, 49);
  EXPECT_EQ(records[3].m_TatuGrade[0].m_Grade, 99);
}

TEST_F(AiTable, PointsMultiplier) {
  struct Case {
    double han, expected;
  } cases[] = {{0, 0.5}, {1, 1}, {2.5, 2.8284271247461903}, {4, 8}, {4.4, 8}, {4.6, 8},
               {5.4, 8}, {5.6, 12}, {13.7, 32}, {-1, 0.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ZMJAI::GetTensuBairitu(c.han), c.expected) << c.han;
}

class AiEstimate : public AiTable {
 protected:
  void Estimate(std::vector<ZMJHandInfo> owner, bool somete = false) {
    bds = std::move(owner);
    ZMJAI::PrepareTatuCompo(bds, recs);
    MJAI().SetTatuCompoYakuKitaiHansu(1, bds, recs, somete);
  }
  double Han(int set, int slot) const { return recs[0].m_TatuGrade[set].m_KitaiHan[slot]; }
  int Distance(int slot) const { return recs[0].m_Family[slot]; }
  std::vector<ZMJHandInfo> bds;
  std::vector<ZMJSutehaiInfo> recs;
};

TEST_F(AiEstimate, ClosedAllSequenceHandHasPinfuAtDistanceZero) {
  for (int i = 0; i < 12; ++i) Com().yakuWeight[i] = 70;
  SetHand(1, "123456m789p234s5s", "5s");
  Estimate({Breakdown({Set(M::kShuntu, "123m"), Set(M::kShuntu, "456m"), Set(M::kShuntu, "789p"),
                       Set(M::kShuntu, "234s"), Set(M::kToitu, "55s")})});
  EXPECT_EQ(Distance(0), 0);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(Han(i, 0), 0.7);
  EXPECT_DOUBLE_EQ(Han(4, 0), 0.0);
  // Straight 123m 456m and no 789m: cost 3 for the last block.
  EXPECT_EQ(Distance(8), 3);
  EXPECT_EQ(Distance(1), 9 - 0 - 1 - 0);
  // All simples: group 0 is 456m 234s 55s: c 2, p 1 -> 2 x 6 - 6 = 6.
  EXPECT_EQ(Distance(2), 6);
}

TEST_F(AiEstimate, OpenHandsGetNoClosedOnlyValues) {
  SetHand(1, "456m789p234s5s", "5s");
  AddCall(1, "123m");
  Estimate({Breakdown({Set(M::kShuntu, "123m", 1), Set(M::kShuntu, "456m"), Set(M::kShuntu, "789p"),
                       Set(M::kShuntu, "234s"), Set(M::kToitu, "55s")})});
  EXPECT_EQ(Distance(0), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(Han(i, 0), 0.0);
    EXPECT_DOUBLE_EQ(Han(i, 6), 0.0);
  }
}

TEST_F(AiEstimate, TripletsConcealedTripletsAndHonours) {
  for (int i = 0; i < 12; ++i) Com().yakuWeight[i] = 100;
  SetHand(1, "222m555z66z7z88p99s", "");
  Estimate({Breakdown({Set(M::kKoutu, "222m"), Set(M::kKoutu, "555z"), Set(M::kToitu, "66z"), Set(M::kTanki, "7z"),
                       Set(M::kToitu, "88p"), Set(M::kToitu, "99s")})});
  // All triplets: t 2, r 3: 9 - 4 - 3 = 2.
  EXPECT_EQ(Distance(1), 2);
  EXPECT_DOUBLE_EQ(Han(0, 1), 100 * 0.25 * 2 * 0.01);
  EXPECT_DOUBLE_EQ(Han(3, 1), 0.0);
  // Three concealed triplets: t 2, r 3 -> r 2: 7 - 4 - 2 = 1.
  EXPECT_EQ(Distance(9), 1);
  // Dragons: white triplet 0, green pair 1, red single 2.
  EXPECT_EQ(Distance(10), 2);
  EXPECT_EQ(Distance(11), 0);
  EXPECT_EQ(Distance(12), 1);
  EXPECT_EQ(Distance(13), 2);
  EXPECT_DOUBLE_EQ(Han(1, 11), 1.0);
  EXPECT_DOUBLE_EQ(Han(2, 12), 0.5);
  EXPECT_DOUBLE_EQ(Han(3, 13), 0.0);  // beyond the reach of 1
  EXPECT_DOUBLE_EQ(Han(1, 10), 100 * 0.25 * 2 * 0.01);
  // Seat wind (west) and prevailing wind (east) are absent: cost 3.
  EXPECT_EQ(Distance(14), 3);
  EXPECT_EQ(Distance(15), 3);
  // Called triplets take away three concealed triplets.
  Estimate({Breakdown({Set(M::kKoutu, "222m", 2), Set(M::kKoutu, "555z", 2), Set(M::kToitu, "66z")})});
  EXPECT_EQ(Distance(9), 9);
}

TEST_F(AiEstimate, SequenceFamiliesAndTerminalSets) {
  for (int i = 0; i < 12; ++i) Com().yakuWeight[i] = 100;
  SetHand(1, "234m2234p3s99s1z123m", "");
  Estimate({Breakdown({Set(M::kShuntu, "234m"), Set(M::kShuntu, "234p"), Set(M::kRyanmen, "23p"),
                       Set(M::kTanki, "4p"), Set(M::kTanki, "3s"), Set(M::kToitu, "99s"), Set(M::kTanki, "1z"),
                       Set(M::kShuntu, "123m")})});
  // Two identical sequences at 2p: one sequence, the 2-3 partial, the 4p
  // single beyond the two: 6 - 3 - 2 - 0 = 1.
  EXPECT_EQ(Distance(6), 1);
  EXPECT_DOUBLE_EQ(Han(1, 6), 100 * 0.6 * 1 * 0.01);
  EXPECT_DOUBLE_EQ(Han(2, 6), 100 * 0.6 * 1 * 0.01);
  EXPECT_DOUBLE_EQ(Han(3, 6), 100 * 0.6 * 1 * 0.01);
  EXPECT_DOUBLE_EQ(Han(0, 6), 0.0);
  // Three colours from 2: 234m and 234p cost 0, the 3s single 2.
  EXPECT_EQ(Distance(7), 2);
  EXPECT_DOUBLE_EQ(Han(0, 7), 100 * 0.36 * 2 * 0.01);
  EXPECT_DOUBLE_EQ(Han(1, 7), 100 * 0.36 * 2 * 0.01);
  EXPECT_DOUBLE_EQ(Han(4, 7), 100 * 0.36 * 2 * 0.01);
  EXPECT_DOUBLE_EQ(Han(2, 7), 0.0);  // the 2p block was recorded as a sequence
  // Terminal sets: 99s, 1z and 123m: c 1, p 1, s 1: 2 x 6 - 3 - 1 = 8.
  EXPECT_EQ(Distance(3), 8);
  EXPECT_DOUBLE_EQ(Han(5, 3), 0.0);
}

TEST_F(AiEstimate, OneSuitSwitchClearsTheOtherSuits) {
  for (int i = 0; i < 12; ++i) Com().yakuWeight[i] = 100;
  SetHand(1, "12345678m11z345p", "9m");
  Estimate({Breakdown({Set(M::kShuntu, "123m"), Set(M::kShuntu, "456m"), Set(M::kShuntu, "789m"),
                       Set(M::kToitu, "11z"), Set(M::kShuntu, "345p")})},
           true);
  for (int slot = 0; slot < 16; ++slot) EXPECT_DOUBLE_EQ(Han(4, slot), 0.0) << slot;
  // Half one suit: c 3 and the pair: 2 x 6 - 9 = 3, the end of its reach.
  EXPECT_EQ(Distance(5), 3);
  EXPECT_DOUBLE_EQ(Han(0, 5), 100 * 0.17 * 3 * 0.01);
  EXPECT_DOUBLE_EQ(Han(3, 5), 100 * 0.17 * 3 * 0.01);
  EXPECT_DOUBLE_EQ(Han(3, 4), 0.0);  // honours take the half-suit slot only
  EXPECT_EQ(Distance(7), 9);         // three colours skipped
}

TEST_F(AiEstimate, MultiplierHalvesASetWithoutExpectedYaku) {
  std::vector<ZMJSutehaiInfo> records(1);
  records[0].m_TatuGrade.resize(2);
  records[0].m_TatuGrade[0].m_Grade = 101;
  records[0].m_TatuGrade[1].m_Grade = 100;
  records[0].m_TatuGrade[1].m_KitaiHan[3] = 2.0;  // 2 han: x 2
  ZMJAI::ApplyTensuBairitu(1, records);
  EXPECT_EQ(records[0].m_TatuGrade[0].m_Grade, 50);
  EXPECT_EQ(records[0].m_TatuGrade[1].m_Grade, 200);
  EXPECT_EQ(records[0].m_TotalGrade, 250);
  EXPECT_DOUBLE_EQ(ZMJAI::GetKitaiHansu(records), 2.0);
}

}  // namespace
}  // namespace zvn::testing
