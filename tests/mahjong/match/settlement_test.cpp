// The settlement's arithmetic at its boundaries: slot values outside their
// choices, the limit classes of the item points, the next hand's seats.
#include <gtest/gtest.h>

#include "mahjong/match/settlement.h"

namespace {

TEST(Settlement, SlotValuesOutsideTheirChoicesCountAsZero) {
  const struct {
    int value, honba, noten;
  } rows[] = {{0, 0, 0}, {1, 300, 1500}, {2, 1500, 3000}, {3, 0, 0}, {-1, 0, 0}, {100000000, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(ZMJSettlement::HonbaPoints(r.value), r.honba) << r.value;
    EXPECT_EQ(ZMJSettlement::NotenPoints(r.value), r.noten) << r.value;
  }
  EXPECT_EQ(ZMJSettlement::WinPoints(7700, 1, 2), 8300);
}

TEST(Settlement, TheUserEarnsItemPointsByTheLimitClassOfTheComputersWin) {
  const struct {
    int limit, points;
  } rows[] = {{0, 10}, {1, 50}, {4, 50}, {5, 100}, {8, 100}};
  for (const auto& r : rows) {
    EXPECT_EQ(ZMJSettlement::WinPayment(1, 8000, r.limit), (ZMJPointChange{-8000, 0, r.points})) << r.limit;
    // The user's win earns nothing and takes nothing from the loser's side.
    EXPECT_EQ(ZMJSettlement::WinPayment(0, 8000, r.limit), (ZMJPointChange{0, -8000, 0})) << r.limit;
  }
}

TEST(Settlement, TheSeatsSwapOnlyWhenTheDealerChanges) {
  const struct {
    bool renchan;
    int pcKaze, pcAfter, comAfter;
  } rows[] = {{false, 0, 2, 0}, {false, 2, 0, 2}, {false, 1, 0, 2}, {true, 2, 2, 0}};
  for (const auto& r : rows) {
    ZMJRoundInfo round;
    round.m_Renchan = r.renchan;
    ZMJPlayerStatus pc, com;
    pc.m_Kaze = r.pcKaze;
    com.m_Kaze = 0;
    ZMJSettlement::NextHand(round, pc, com);
    EXPECT_EQ(pc.m_Kaze, r.pcAfter) << r.pcKaze;
    EXPECT_EQ(com.m_Kaze, r.comAfter) << r.pcKaze;
  }
}

}  // namespace
