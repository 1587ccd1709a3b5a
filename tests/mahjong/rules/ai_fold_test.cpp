// Danger grades and the fold decision.
#include <gtest/gtest.h>

#include "ai_test_support.h"

namespace zvn::testing {
namespace {

struct Tables {
  int u[kKindCount], t[kKindCount];
  bool safe[kKindCount] = {}, early[kKindCount] = {};
  Tables() {
    for (int k = 0; k < kKindCount; ++k) u[k] = t[k] = IsTileKind(k) ? 4 : 0;
  }
};

int Kind(const char* tile) { return HaiKind(Tile(tile)); }

TEST_F(AiTable, DangerGradeTable) {
  // Row 1 judges; the opponent (row 0) sits east in the east round.
  struct Case {
    const char* tile;
    const char* safe;   // kinds the opponent discarded
    const char* empty;  // kinds with no unseen copy
    int closed;         // not-visible count of the tile's kind
    const char* dora;   // indicator, "" none
    const char* riichi;
    const char* before;
    bool early;
    int expected;
  } cases[] = {
      {"5p", "5p", "", 4, "4p", "", "", false, -10},  // discarded by the opponent, even a dora
      {"2z", "", "", 4, "", "", "", false, 27},       // south: not valued for the east seat
      {"2z", "", "", 3, "", "", "", false, 11},
      {"2z", "", "2z", 4, "", "", "", false, 0},
      {"1z", "", "", 3, "", "", "", false, 35},  // east: valued
      {"5z", "", "", 2, "", "", "", false, 7},
      {"1m", "", "", 4, "", "", "", false, 50},
      {"1m", "4m", "", 4, "", "", "", false, 23},
      {"1m", "", "3m", 4, "", "", "", false, 20},  // no 3m left: capped
      {"9s", "6s", "", 2, "", "", "", false, 21},
      {"2s", "5s", "", 4, "", "", "", false, 38},
      {"2s", "", "3s", 4, "", "", "", false, 21},
      {"8s", "", "6s", 4, "", "", "", false, 39},
      {"3m", "6m", "", 4, "", "", "", false, 44},
      {"7p", "", "5p", 4, "", "", "", false, 45},
      {"5p", "", "", 4, "", "", "", false, 98},
      {"5p", "2p", "", 4, "", "", "", false, 55},
      {"5p", "2p8p", "", 1, "", "", "", false, 25},
      {"5p", "", "", 4, "4p", "", "", false, 118},  // a dora
      {"4p", "", "", 4, "4p", "", "", false, 108},  // next to a dora kind
      {"3m", "", "", 4, "", "4m", "2m", false, 82},  // riichi tile and the one before next to it
      {"1z", "", "", 4, "7z", "", "", true, 38},     // not dora; early mark
      {"9m", "", "", 4, "", "8m", "", true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    SCOPED_TRACE(c.expected);
    MJRound().Init();
    if (*c.dora) SetDoraIndicator(c.dora);
    Tables tb;
    for (HaiID h : Tiles(c.safe)) tb.safe[HaiKind(h)] = true;
    for (HaiID h : Tiles(c.empty)) tb.u[HaiKind(h)] = 0;
    tb.t[Kind(c.tile)] = c.closed;
    tb.early[Kind(c.tile)] = c.early;
    const HaiID riichi = *c.riichi ? Tile(c.riichi) : -1, before = *c.before ? Tile(c.before) : -1;
    EXPECT_EQ(ZMJAI::GetDangerGrade(Tile(c.tile), 1, tb.u, tb.t, tb.safe, tb.early, riichi, before), c.expected);
  }
}

TEST_F(AiTable, DangerTableReadsTheRivers) {
  SetHand(1, "1589m2469p9s1357z", "4z");
  // The opponent declared riichi with its seventh discard: 2m and 8s among
  // its first two discards mark 1m, and 9s.
  SetRiver(0, "2m8s3z6z6z7p1z", 6);
  SetRiver(1, "1p1p2p2p3p3p5s6m");
  Prepare(1);
  MJAI().MakeDangerTbl(1);
  const std::vector<ZMJSutehaiCand>& c = MJPlayer(1).m_Sutehai.m_Cand;
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].m_Grade, 50 - 10);   // 1m: early mark
  EXPECT_EQ(c[9].m_Grade, -10);       // 1z: in the opponent's river
  EXPECT_EQ(c[10].m_Grade, -10);      // 3z
  EXPECT_EQ(c[8].m_Grade, 50 - 10);      // 9s: early mark
}

class AiFold : public AiTable {
 protected:
  bool Fold(HaiID tile = -1) {
    action = -7;
    positions.clear();
    return MJAI().BetaoriPhase(1, tile, action, positions);
  }
  int action = -7;
  std::vector<int> positions;
};

TEST_F(AiFold, SafeCountBoundary) {
  MJPlayer(0).m_Status.m_Reach = 1;
  SetRiver(1, "9s");
  SetHand(1, "1358m2469p9s1357z", "4z");
  SetRiver(0, "2z7p", 1);
  Prepare(1);
  ASSERT_GE(State(1).minShanten, Com().foldShanten);
  // Below 30: west and north only, as many as foldSafeCount: push on.
  EXPECT_FALSE(Fold());
  EXPECT_EQ(State(1).foldState, 0);
  // Push on holds while the opponent declares nothing new.
  EXPECT_FALSE(Fold());
  EXPECT_EQ(State(1).foldState, 0);
  // One more safe tile: full fold, discarding the safest.
  MJAI().ResetState(1);
  SetRiver(0, "1m2z7p", 2);
  Prepare(1);
  EXPECT_TRUE(Fold());
  EXPECT_EQ(State(1).foldState, 1);
  EXPECT_EQ(action, 6);
  EXPECT_EQ(positions, (std::vector<int>{0}));
  // Before the draw a fold passes.
  EXPECT_TRUE(Fold(Tile("5m")));
  EXPECT_EQ(action, 0);
  EXPECT_TRUE(positions.empty());
  // A position already chosen ends the check at once.
  positions = {3};
  EXPECT_FALSE(MJAI().BetaoriPhase(1, -1, action, positions));
}

TEST_F(AiFold, TenpaiFoldsAfterItsDrawWhenFoldPointsArePositive) {
  MJPlayer(0).m_Status.m_Reach = 1;
  SetRiver(1, "9s");
  SetRiver(0, "2m3m4m4z7p", 4);
  SetHand(1, "234m456p678s88s34s", "4z");
  Prepare(1);
  ASSERT_EQ(State(1).minShanten, 0);
  Com().foldTenpaiTensu = 0;
  EXPECT_FALSE(Fold());
  EXPECT_EQ(State(1).foldState, -1);
  Com().foldTenpaiTensu = 1;
  EXPECT_TRUE(Fold());
  EXPECT_EQ(State(1).foldState, 1);
  // A full fold ends when the hand improves.
  State(1).prevMinShanten = 1;
  Com().foldTenpaiTensu = 0;
  EXPECT_FALSE(Fold());
  EXPECT_EQ(State(1).foldState, -1);
}

TEST_F(AiFold, NoFoldWithoutDanger) {
  SetRiver(1, "9s");
  SetHand(1, "1358m2469p9s1357z", "4z");
  Prepare(1);
  EXPECT_FALSE(Fold());
  EXPECT_EQ(State(1).foldState, -1);
  State(1).oppTenpaiRate = Com().foldTenpaiRate + 1;
  SetRiver(0, "1m2z7p");
  EXPECT_TRUE(Fold());
}

}  // namespace
}  // namespace zvn::testing
