// The call decision: reasons per option on fixture hands.
#include <gtest/gtest.h>

#include "ai_test_support.h"

namespace zvn::testing {
namespace {

class AiCall : public AiTable {
 protected:
  // Runs the decision on the opponent's discard with the given checks.
  bool Call(const std::string& tile, int pon, int tii, int kan = -1) {
    MJRound().m_PonCheck = pon;
    MJRound().m_TiiCheck = tii;
    MJRound().m_KanCheck = kan;
    Prepare(1);
    action = -7;
    positions.clear();
    return MJAI().NakiPhaseBeforeTumo(1, Tile(tile), action, positions);
  }
  int Reason(int option) const { return MJAI().nakiOptions[option].reason; }
  int action = -7;
  std::vector<int> positions;
};

TEST_F(AiCall, NoCheckOrADecidedHandMeansNoCall) {
  SetRiver(1, "9s");
  SetHand(1, "2356m11p234s5557z");
  EXPECT_FALSE(Call("4m", -1, -1));
  for (int i = 1; i < 6; ++i) EXPECT_EQ(Reason(i), 8);
  SetHand(1, "1133m5577p22s135z");  // seven pairs: never calls
  EXPECT_FALSE(Call("5z", 0, -1));
  EXPECT_EQ(State(1).decidedHand, 0);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(Reason(i), 9);
}

TEST_F(AiCall, TenpaiHandsNeitherChiNorPon) {
  MJRule().m_Slot[0] = 1;
  SetRiver(1, "9s");
  SetHand(1, "234m456p678s88s34s");  // tenpai on 2s-5s
  EXPECT_FALSE(Call("8s", 0, -1));
  EXPECT_EQ(Reason(4), 10);
  SetHand(1, "234m456p677s88s34s");  // 1 shanten
  Call("5s", -1, 0);
  EXPECT_EQ(Reason(4), 8);           // pon not allowed by the match
  EXPECT_NE(Reason(1), 10);
}

TEST_F(AiCall, PriorityPonOfAValuedHonourDora) {
  MJRule().m_Slot[0] = 1;
  SetRiver(1, "9s");
  SetDoraIndicator("7z");  // white is dora
  SetHand(1, "2356m11p24s55z679s");
  ASSERT_TRUE(Call("5z", 0, -1));
  EXPECT_EQ(action, 2);
  EXPECT_EQ(positions, (std::vector<int>{11, 12}));
  EXPECT_EQ(MJAI().nakiOptions[4].breakdowns.size(), 0u);  // decided without grading
  // Not when a kan is possible: the options are graded.
  SetHand(1, "2356m11p24s555z79s");
  Call("5z", 0, -1, 0);
  EXPECT_FALSE(MJAI().nakiOptions[4].breakdowns.empty());
  // Not for a dora that is not valued: north for the west seat.
  SetDoraIndicator("3z");
  SetHand(1, "2356m11p24s44z679s");
  Call("4z", 0, -1);
  EXPECT_FALSE(MJAI().nakiOptions[4].breakdowns.empty());
  // And a tenpai hand is decided first (reason 10).
  SetDoraIndicator("7z");
  SetHand(1, "234m456p678s55z34s");
  EXPECT_FALSE(Call("5z", 0, -1));
  EXPECT_EQ(Reason(4), 10);
}

TEST_F(AiCall, ClosedHandUnderTheYakuFirstRule) {
  MJRule().m_Slot[0] = 0;
  SetRiver(1, "9s");
  struct Case {
    const char* hand;
    const char* tile;
    int pon, tii;
    int decided;
    bool six;  // every valid option gets reason 6
  } cases[] = {
      {"1239m4569p1177s2z", "7s", 0, -1, -1, true},  // a number tile
      {"1239m4569p11s244z", "4z", 0, -1, -1, true},  // north is not valued for west
      {"1239m4569p11s255z", "5z", 0, -1, -1, false},  // white is
      {"12345679m11p244z", "4z", 0, -1, 2, false},   // one suit: any honour
      {"12345679m11p244z", "1p", 0, -1, 2, true},    // but not another suit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    SCOPED_TRACE(c.tile);
    SetHand(1, c.hand);
    MJRound().m_PonCheck = c.pon;
    MJRound().m_TiiCheck = c.tii;
    MJRound().m_KanCheck = -1;
    Prepare(1);
    State(1).decidedHand = c.decided;
    const bool answered = MJAI().NakiPhaseBeforeTumo(1, Tile(c.tile), action, positions);
    bool six = false;
    for (int i = 1; i < 6; ++i) six = six || Reason(i) == 6;
    EXPECT_EQ(six, c.six) << Reason(1) << Reason(2) << Reason(3) << Reason(4) << Reason(5) << " s" << State(1).minShanten;
    EXPECT_EQ(answered, !c.six);
  }
}

TEST(AiCallTieBreak, FactorThenHandValueThenOrder) {
  struct Case {
    double rate[6];
    int value[6];
    int reason[6];
    int expected;
  } cases[] = {
      {{0.2, 0.3, 0.1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 8, 8, 8}, 1},
      {{0.2, 0.2, 0.2, 0, 0, 0}, {100, 100, 100, 0, 0, 0}, {0, 0, 0, 8, 8, 8}, 0},  // full tie: no call
      {{0.2, 0.2, 0.2, 0, 0.2, 0}, {100, 100, 101, 0, 101, 0}, {0, 0, 0, 8, 0, 8}, 2},  // first greater value
      {{0.2, 0.9, 0, 0, 0.3, 0}, {0, 0, 0, 0, 0, 0}, {0, 4, 8, 8, 0, 8}, 4},  // rejected options never win
      {{0.2, 0.1, 0, 0, 0, 0.1}, {0, 900, 0, 0, 0, 900}, {0, 0, 8, 8, 8, 0}, 0},
  };
  for (const Case& c : cases) {
    ZMJNakiOption o[ZMJAI::kOptionCount];
    for (int i = 0; i < ZMJAI::kOptionCount; ++i) {
      o[i].tensuRate = c.rate[i];
      o[i].handValue = c.value[i];
      o[i].reason = c.reason[i];
    }
    EXPECT_EQ(ZMJAI::PickBestNakiOption(o), c.expected);
  }
}

TEST_F(AiCall, HandPositionsOfEachOption) {
  MJRule().m_Slot[0] = 1;
  SetRiver(1, "9s");
  SetHand(1, "2356m11p24s7789s4z");
  EXPECT_TRUE(Call("4m", -1, 0));
  // Chi on 4m: low 4-5-6 (5m 6m), middle 3-4-5 (3m 5m), high 2-3-4 (2m 3m).
  EXPECT_EQ(MJAI().nakiOptions[1].positions, (std::vector<int>{2, 3}));
  EXPECT_EQ(MJAI().nakiOptions[2].positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(MJAI().nakiOptions[3].positions, (std::vector<int>{0, 1}));
  EXPECT_EQ(MJAI().nakiOptions[3].callTiles, Tiles("234m"));
  EXPECT_EQ(Reason(4), 8);  // the match refused pon
  EXPECT_EQ(Reason(5), 1);  // no three 4m
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Reason(i) == 0 || Reason(i) == 4 || Reason(i) == 5) << i;
  // Pon takes the last two, kan the first three of the kind.
  ZMJNakiOption rec;
  SetHand(1, "2356m111p24s789s4z");
  EXPECT_TRUE(MJAI().GetSelHaiFromNakiAct(1, 4, Tile("1p"), rec));
  EXPECT_EQ(rec.positions, (std::vector<int>{5, 6}));
  EXPECT_TRUE(MJAI().GetSelHaiFromNakiAct(1, 5, Tile("1p"), rec));
  EXPECT_EQ(rec.positions, (std::vector<int>{4, 5, 6}));
  EXPECT_FALSE(MJAI().GetSelHaiFromNakiAct(1, 1, Tile("4z"), rec));  // no chi on honours
  MJPlayer(1).m_Hand.m_Tumo = Tile("5z");
  EXPECT_FALSE(MJAI().GetSelHaiFromNakiAct(1, 0, Tile("1p"), rec));
  EXPECT_TRUE(log.Has("ZMJAI::GetSelHaiFromNakiAct"));
}

}  // namespace
}  // namespace zvn::testing
