// The two entry points over one scenario per decision kind, and the panels
// they leave on the debug monitor.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai_test_support.h"
#include "platform/sj.h"

namespace zvn::testing {
namespace {

// A table view whose tiles lie 10 pixels apart; the drawn tile 5 lower.
class GridDrawPos : public ZMJHandDrawPos {
 public:
  // The view registers itself for its own lifetime. Its destructor sets the hook to null instead
  // of restoring an earlier view, so two of these must not overlap.
  GridDrawPos() { SetMJHandDrawPos(this); }
  ~GridDrawPos() override { SetMJHandDrawPos(nullptr); }
  void GetHandDrawPos(int& x, int& y, int layout, bool drawn, int index) const override {
    x = index * 10;
    y = layout * 100 + (drawn ? 5 : 0);
  }
};

class AiEntry : public AiTable {
 protected:
  void After(const std::vector<HaiID>& called = {}) {
    // Values no decision in these tests returns, so an output left untouched can be told from one
    // that was written.
    action = -7;
    positions = {99};
    MJAI().AIOsusumeActAfterTumo(1, called, action, positions);
  }
  void Before(const std::string& tile) {
    action = -7;
    positions = {99};
    MJAI().AIActBeforeTumo(1, Tile(tile), action, positions);
  }
  static const ZMJHandInfo& h0() { return MJPlayer(1).m_Hand; }
  int action = -7;
  std::vector<int> positions;
};

TEST_F(AiEntry, WithoutADrawnTileNothingIsDecided) {
  SetHand(1, "1358m2469p9s1357z");
  After();
  EXPECT_TRUE(log.Has("ZMJAI::AIOsusumeActAfterTumo"));
  EXPECT_EQ(action, -7);
  EXPECT_EQ(positions, (std::vector<int>{99}));
  // The debug overlay is cleared even though the decision stops for lack of a drawn tile.
  EXPECT_EQ(monitor.m_Calls, (std::vector<std::string>{"HideGlyphs(-1)", "HideImage(-1)"}));
}

// Golden decisions: the first three worked out by hand, the rest
// regression snapshots with the fixture templates.
TEST_F(AiEntry, AfterTheDrawGoldenDecisions) {
  struct Case {
    const char* name;
    const char* tehai;
    const char* tumo;
    const char* calls;
    int reach, agari, reachCheck, kanCheck, oppReach;
    int action, mainAI;
    std::vector<int> positions;
  } cases[] = {
      // In riichi without a win or a kan: the drawn tile goes.
      {"riichi", "234m456p678s88s34s", "9p", "", 1, -1, -1, -1, 0, 6, 1, {-1}},
      // A win ends the decision with no positions.
      {"tsumo", "234m456p678s88s34s", "5s", "", 0, 0, -1, -1, 0, 1, 2, {}},
      // In riichi, a concealed kan of the drawn kind.
      {"riichi kan", "222m456p678s88s34s", "2m", "", 1, -1, -1, 1, 0, 4, 4, {0, 1, 2, -1}},
      {"tenpai riichi", "234m456p678s88s34s", "4z", "", 0, -1, 0, -1, 0, 5, 5, {-1}},
      {"tenpai silent", "234m456p678s88s34s", "4z", "", 0, -1, -1, -1, 0, 6, 5, {-1}},
      {"near", "123m456p78s1359s1z", "2z", "", 0, -1, -1, -1, 0, 6, 8, {-1}},
      {"far", "1358m2469p9s1357z", "4z", "", 0, -1, -1, -1, 0, 6, 9, {-1}},
      {"fold", "1358m2469p9s1357z", "4z", "", 0, -1, -1, -1, 1, 6, 3, {0}},
      {"seven pairs", "1133m5577p22s135z", "6z", "", 0, -1, -1, -1, 0, 6, 6, {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs again for each case so that flags, rivers and shanten from the case before cannot steer
    // this one.
    SetUp();
    SetRiver(1, "9s");
    // In the fold case the opponent has discarded 1m, so it cannot win on that tile by furiten;
    // the expected position 0 is the 1m in hand.
    SetRiver(0, c.oppReach ? "1m2z7p" : "8p", c.oppReach ? 2 : -1);
    MJPlayer(0).m_Status.m_Reach = c.oppReach;
    SetHand(1, c.tehai, c.tumo);
    MJPlayer(1).m_Status.m_Reach = c.reach;
    MJRound().m_AgariCheck = c.agari;
    MJRound().m_ReachCheck = c.reachCheck;
    MJRound().m_KanCheck = c.kanCheck;
    // A hand in riichi skips the preparation that would work out the shanten, so the value has to
    // be supplied here.
    if (c.reach) State(1).minShanten = 0;
    After();
    EXPECT_EQ(action, c.action);
    // mainAI tells apart paths that share an action: the near, far, fold and silent tenpai cases
    // all discard with action 6. Both tenpai cases give 5, since riichi or silence is settled
    // within the same strategy.
    EXPECT_EQ(State(1).mainAI, c.mainAI);
    EXPECT_EQ(positions, c.positions);
  }
}

TEST_F(AiEntry, RiichiSkipsThePreparation) {
  SetHand(1, "234m456p678s88s34s", "9p");
  MJPlayer(1).m_Status.m_Reach = 1;
  MJAI().breakdowns.clear();
  // Set to 0 so that a carry-over into prevMinShanten would show below as 0 instead of 6.
  State(1).minShanten = 0;
  After();
  EXPECT_TRUE(MJAI().breakdowns.empty());
  EXPECT_EQ(State(1).prevMinShanten, 6);
}

TEST_F(AiEntry, BeforeTheDrawGoldenDecisions) {
  struct Case {
    const char* name;
    const char* tehai;
    const char* tile;
    int reach, agari, pon, tii, kan;
    int action, mainAI;
    std::vector<int> positions;
  } cases[] = {
      {"ron", "234m456p678s88s34s", "2s", 0, 1, -1, -1, -1, 1, 2, {}},
      {"riichi pass", "234m456p678s88s34s", "9p", 1, -1, 0, -1, -1, 0, 1, {}},
      {"nothing to call", "1358m2469p9s1357z", "9m", 0, -1, -1, -1, -1, 0, 1, {}},
      {"priority pon", "2356m11p24s55z679s", "5z", 0, -1, 0, -1, -1, 2, 10, {11, 12}},
      {"tenpai keeps", "234m456p678s88s34s", "8s", 0, -1, 0, -1, -1, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MJRule().m_Slot[0] = 1;
    SetRiver(1, "9s");
    SetDoraIndicator("7z");
    SetHand(1, c.tehai);
    MJPlayer(1).m_Status.m_Reach = c.reach;
    MJRound().m_AgariCheck = c.agari;
    MJRound().m_PonCheck = c.pon;
    MJRound().m_TiiCheck = c.tii;
    MJRound().m_KanCheck = c.kan;
    Before(c.tile);
    EXPECT_EQ(action, c.action);
    // 10 marks a decision made by weighing or taking a call. A tenpai hand that refuses outright
    // keeps 1, the same as when there was nothing to call.
    EXPECT_EQ(State(1).mainAI, c.mainAI);
    // Positions count through the sorted hand with honours last: after 2356m, 11p and 24679s the
    // two white tiles are 11 and 12.
    EXPECT_EQ(positions, c.positions);
  }
}

// Calls: weighed and refused on a closed hand (the silent hand keeps half
// the riichi han), taken on a hand already open with a valued triplet.
TEST_F(AiEntry, CallGoldenDecisions) {
  struct Case {
    const char* name;
    const char* tehai;
    bool open;
    const char* tile;
    int pon, tii, kan;
    int action;
    std::vector<int> positions;
    std::vector<int> reasons;
  } cases[] = {
      {"chi weighed", "2356m11p24s7789s4z", false, "4m", -1, 0, -1, 0, {}, {0, 5, 4, 5, 8, 1}},
      {"open kan weighed", "23m456p111s789s45z", false, "1s", 0, -1, 0, 0, {}, {0, 8, 8, 8, 4, 5}},
      {"chi high", "23m456p78s99s1z", true, "4m", -1, 0, -1, 3, {0, 1}, {5, 1, 1, 0, 8, 1}},
      {"chi low", "23m456p78s99s1z", true, "1m", -1, 0, -1, 3, {0, 1}, {5, 0, 1, 1, 8, 1}},
      {"chi over pon", "23m456p78s99s1z", true, "9s", 0, 0, -1, 3, {5, 6}, {5, 1, 1, 0, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MJRule().m_Slot[0] = 1;
    SetRiver(1, "9s");
    SetHand(1, c.tehai);
    if (c.open) AddCall(1, "555z");
    MJRound().m_PonCheck = c.pon;
    MJRound().m_TiiCheck = c.tii;
    MJRound().m_KanCheck = c.kan;
    Before(c.tile);
    // Low and high chi share action 3, so the positions tell which tiles to use: 9s with 7s-8s
    // gives {5, 6}, behind 23m and 456p.
    EXPECT_EQ(action, c.action);
    // Holds for the refused calls too: action 0 here means that passing won the comparison, not
    // that no option was weighed.
    EXPECT_EQ(State(1).mainAI, 10);
    EXPECT_EQ(positions, c.positions);
    std::vector<int> reasons;
    for (const ZMJNakiOption& o : MJAI().nakiOptions) reasons.push_back(o.reason);
    // Slot 0 is passing, 1 to 3 are the low, middle and high chi, 4 is pon and 5 is kan. Reason 0
    // leaves a call eligible, 1 means the hand lacks the tiles and 8 that the match forbids it.
    EXPECT_EQ(reasons, c.reasons);
  }
  // The discard after the chi of 4m with 2m-3m never takes a 1m or 4m
  // (swap-call rule slot 1 at 0).
  SetUp();
  MJRule().m_Slot[0] = 1;
  MJRule().m_Slot[1] = 0;
  SetRiver(1, "9s");
  SetHand(1, "123m456p78s99s");
  AddCall(1, "555z");
  std::vector<HaiID> called;
  // Takes 2m and 3m out of the hand, leaving a loose 1m. Discarding it would swap one end of the
  // run for the other, which is what the rule forbids.
  MJPlayer(1).m_Hand.PullUp({1, 2}, true, called);
  called.push_back(Tile("4m"));
  MJPlayer(1).m_Hand.AddMentu(1, 1, called);
  // Ten tiles less two leave eight. Seven in m_Tehai means that the eighth sits in the drawn slot,
  // without which the entry point decides nothing.
  ASSERT_EQ(h0().m_Tehai.size(), 7u);
  After(called);
  EXPECT_EQ(action, 6);
  ASSERT_EQ(positions.size(), 1u);
  const ZMJHandInfo& h = MJPlayer(1).m_Hand;
  const HaiID out = positions[0] < 0 ? h.m_Tumo : h.m_Tehai[positions[0]];
  EXPECT_NE(HaiKind(out), 1);
  EXPECT_NE(HaiKind(out), 4);
}

TEST_F(AiEntry, StatePanelAndBlankCallTable) {
  SetRiver(1, "9s");
  SetHand(1, "1358m2469p9s1357z", "4z");
  After();
  // Drops the rows written during the decision, because the whole map is compared below and one
  // extra row would fail the test.
  monitor.m_Rows.clear();
  MJAI().DebugDrawAIState(1);
  std::map<std::string, std::string> expected = {
      {"手番プレイヤー"_sj, "ＣＯＭ"_sj},
      {"■■主要ＡＩ■■"_sj, "３～13向聴用ＡＩ"_sj},
      {"決め打ち状態"_sj, "なし(通常)"_sj},
      {"オリ状態"_sj, "なし(通常)"_sj},
      {"ダマテンフラグ"_sj, "ＯＦＦ"_sj},
      {"最小向聴数(前巡)"_sj, std::to_string(State(1).minShanten) + "(6)"},
      {"対戦相手の副露数(前巡)"_sj, "0(0)"},
      {"対戦相手の聴牌率予想"_sj, std::string("0") + "％"_sj},
      {"なし    "_sj, "――"_sj},
      {"チー (0)"_sj, "――"_sj},
      {"チー(-1)"_sj, "――"_sj},
      {"チー(-2)"_sj, "――"_sj},
      {"ポン    "_sj, "――"_sj},
      {"カン    "_sj, "――"_sj},
      {"m_TatuCompo.size", std::to_string(MJAI().m_TatuCompo.size())},
  };
  EXPECT_EQ(monitor.m_Rows, expected);
  MJPlayer(0).m_Status.m_Reach = 1;
  MJAI().DebugDrawAIState(1);
  EXPECT_EQ(monitor.m_Rows["対戦相手の聴牌率予想"_sj], std::string("100") + "％"_sj);
  MJAI().DebugDrawAIState(0);
  EXPECT_EQ(monitor.m_Rows["手番プレイヤー"_sj], "ＰＣ"_sj);
}

TEST_F(AiEntry, CallTableLinesAfterACallDecision) {
  MJRule().m_Slot[0] = 1;
  SetRiver(1, "9s");
  SetHand(1, "2356m11p24s7789s4z");
  MJRound().m_TiiCheck = 0;
  Before("4m");
  // Without a weighed call the option table would not belong to this decision, and the lines below
  // would prove nothing.
  ASSERT_EQ(State(1).mainAI, 10);
  monitor.m_Rows.clear();
  MJAI().DebugDrawAIState(1);
  const ZMJNakiOption& none = MJAI().nakiOptions[0];
  char line[512];
  // Built from the option's own stored values, so the comparison pins the layout and formatting of
  // the row, not the grades themselves.
  std::snprintf(line, sizeof line, "%s Output:%s %s%+d %s%5.2f %s%4d %s%.2f %s%5.2f %s",
                "――　　　　　　　　　"_sj, "　　　　"_sj, "向聴:"_sj, none.shanten, "期待飜数:"_sj, none.kitaiHansu,
                "手牌評価値:"_sj, none.handValue, "和了率:"_sj, none.agariRate, "得点倍率:"_sj, none.tensuRate,
                ZMJAIAssist::HandToText(none.hand).c_str());
  EXPECT_EQ(monitor.m_Rows["なし    "_sj], line);
  const std::string pon = monitor.m_Rows["ポン    "_sj];
  EXPECT_EQ(pon.rfind("許可フラグＯＦＦ　　　"_sj, 0), 0u) << pon;
  const std::string low = monitor.m_Rows["チー (0)"_sj];
  // The hand tiles come first and the called tile last, so the low chi of 4m reads 5-6-4.
  const std::string tiles = ZMJAIAssist::HaiListToText(Tiles("564m"));
  EXPECT_NE(low.find(" Output:" + tiles), std::string::npos) << low;
}

TEST_F(AiEntry, GradeRanksOverTheHand) {
  GridDrawPos grid;
  SetHand(1, "12m", "3m");
  // Two closed tiles and the drawn one, which is the last candidate.
  MJPlayer(1).m_Sutehai.m_Cand.resize(3);
  std::vector<ZMJSutehaiCand>& c = MJPlayer(1).m_Sutehai.m_Cand;
  c[0].m_Grade = 40;
  c[1].m_Grade = 7;
  c[2].m_Grade = 7;
  c[2].m_ShantenUp = 1;
  monitor.m_Calls.clear();
  MJAI().DebugDrawGrade(1);
  // Ranks count up from 0 for the lowest grade, and a tie goes to the later candidate: grades 40,
  // 7, 7 rank 2, 1, 0. The drawn tile sits 5 pixels lower, hence 153 against 148. Image slot 20 +
  // i marks a candidate that raises the shanten; it is hidden first and shown again if needed.
  const std::vector<std::string> expected = {
      "ShowNumber(0,40,261,148)", "ShowImage(0,2,275,94)", "HideImage(20)",
      "ShowNumber(1,7,271,148)",  "ShowImage(1,1,285,94)", "HideImage(21)",
      "ShowNumber(2,7,281,153)",  "ShowImage(2,0,295,99)", "HideImage(22)",
      "ShowImage(22,14,305,115)",
  };
  EXPECT_EQ(monitor.m_Calls, expected);
  monitor.m_Calls.clear();
  // The same hand and grades for the other seat, so that just the offsets differ. The shanten mark
  // stays 10 right of and 16 below the rank image: 295,99 to 305,115 before, and 124,506 to
  // 134,522 here.
  MJPlayer(0).m_Hand = MJPlayer(1).m_Hand;
  MJPlayer(0).m_Sutehai = MJPlayer(1).m_Sutehai;
  MJAI().DebugDrawGrade(0);
  EXPECT_EQ(monitor.m_Calls[0], "ShowNumber(0,40,82,510)");
  EXPECT_EQ(monitor.m_Calls[1], "ShowImage(0,2,104,501)");
  EXPECT_EQ(monitor.m_Calls.back(), "ShowImage(22,14,134,522)");
}

}  // namespace
}  // namespace zvn::testing
