// Legality of every action and the marks of the tiles taking part.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "mahjong/rules/ai_assist.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"

using namespace zvn::testing;

namespace {

// Checks which actions the rules allow player 0 and which tiles may take part in them. The cases
// work on shared global state: ResetTable restores rules, round and two players, Seat then deals
// player 0 a hand, and the test adjusts status, river or rule slots before calling ZMJAIAssist.
// That order matters, because the reset replaces the whole player. The checks answer -1 for a
// refusal, while the mark functions fill one flag per concealed tile plus a last one for the drawn
// tile, where 1 means blocked. Misuse is told apart from a plain refusal by the recorded log line.
void ResetTable() {
  MJRule().SetStartValues();
  MJRound().Init();
  MJPlayer(0) = ZMJPlayerInfo();
  MJPlayer(1) = ZMJPlayerInfo();
  MJPlayer(0).m_Status.m_Tensu = MJPlayer(1).m_Status.m_Tensu = 25000;
  MJPlayer(0).m_Status.m_Kaze = 2;
}

// Replaces only player 0's hand, including its calls and m_AgariType; riichi, points, river, rules
// and round stay as the previous step left them, and several tests rely on that. The concealed
// tiles are sorted, so expected positions refer to the sorted hand. Prefix 'a' makes a call with
// source 0, a concealed quad, and any other letter makes source 1.
ZMJHandInfo& Seat(const char* tehai, const char* tumo = "", const char* calls = "") {
  ZMJHandInfo& h = MJPlayer(0).m_Hand;
  h = Hand(tehai, tumo);
  h.SortTehai();
  std::istringstream cs(calls);
  std::string c;
  while (cs >> c) h.m_Mentu.push_back(Called(c.substr(1), c[0] == 'a' ? 0 : 1));
  return h;
}

}  // namespace

TEST(Legality, ReachCheck) {
  RecordingErrorLogger log;
  struct Row {
    const char* name;
    const char* tehai;
    const char* tumo;
    const char* calls;
    int points, pending, reach;
    bool last;
    int expected;
    // Set only for rows that break a precondition; nullptr means the row makes no claim about the
    // log.
    const char* logLine;
  } rows[] = {
      {"tenpai with 1000", "23p456m789m123s55s", "9z", "", 1000, 0, 0, false, 0, nullptr},
      {"999 points", "23p456m789m123s55s", "9z", "", 999, 0, 0, false, -1, nullptr},
      {"last draw", "23p456m789m123s55s", "9z", "", 25000, 0, 0, true, -1, nullptr},
      {"pending", "23p456m789m123s55s", "9z", "", 25000, 1, 0, false, -1, nullptr},
      {"already riichi", "23p456m789m123s55s", "9z", "", 25000, 0, 1, false, -1, nullptr},
      {"open hand", "23p456m123s55s", "9z", "c789m", 25000, 0, 0, false, -1, nullptr},
      {"concealed quad keeps it closed", "23p456m123s55s", "9z", "a7777z", 25000, 0, 0, false, 0, nullptr},
      {"not tenpai", "13p456m789m123s59s", "9z", "", 25000, 0, 0, false, -1, nullptr},
      {"no drawn tile", "23p456m789m123s55s", "", "", 25000, 0, 0, false, -1, "ZMJAIAssist::ReachCheck(1)"},
      {"wrong size", "23p456m789m123s5s", "9z", "", 25000, 0, 0, false, -1, "ZMJAIAssist::ReachCheck(2)"},
  };
  // The first row passes with exactly 1000 points and the next fails with 999, so the limit is
  // inclusive. Most later rows change one condition of that same hand. The wrong-size row has 12
  // concealed tiles plus the draw, 13 instead of 14.
  for (const Row& r : rows) {
    ResetTable();
    log.Clear();
    Seat(r.tehai, r.tumo, r.calls);
    MJPlayer(0).m_Status.m_Tensu = r.points;
    MJPlayer(0).m_Status.m_ReachPending = r.pending;
    MJPlayer(0).m_Status.m_Reach = r.reach;
    MJRound().m_LastTumo = r.last;
    EXPECT_EQ(ZMJAIAssist::ReachCheck(0), r.expected) << r.name;
    if (r.logLine) {
      EXPECT_TRUE(log.Has(r.logLine)) << r.name;
    }
  }
}

TEST(Legality, KanChecks) {
  RecordingErrorLogger log;
  struct Row {
    const char* name;
    const char* tehai;
    const char* tumo;
    const char* calls;
    int reach, tableQuads;
    // The result adds 1 for a possible concealed quad and 2 for a quad added onto a pon, so 3
    // means both; -1 means neither.
    int afterTumo;
  } rows[] = {
      {"concealed", "1112345678m999p", "1m", "", 0, 0, 1},
      {"added onto a pon", "2345678m999p", "5z", "p555z", 0, 0, 2},
      {"added with a concealed tile", "2345678m99p5z", "9s", "p555z", 0, 0, 2},
      {"both", "1112345m99p5z", "1m", "p555z", 0, 0, 3},
      {"none", "1122345678m999p", "9z", "", 0, 0, -1},
      {"four quads on the table", "1112345m99p5z", "1m", "p555z", 0, 4, -1},
      {"three quads on the table", "1112345m99p5z", "1m", "p555z", 0, 3, 3},
      // Under riichi: 111m + 4m waits on 4m alone before and after the quad.
      {"riichi, waits unchanged", "1114m456p789s234s", "1m", "", 1, 0, 1},
      // 1113m waits 2m and 3m; with 1111m declared only 3m: refused.
      {"riichi, waits change", "1113m456p789s234s", "1m", "", 1, 0, -1},
      {"riichi, not the drawn kind", "1114m456p789s234s", "9z", "", 1, 0, -1},
  };
  for (const Row& r : rows) {
    ResetTable();
    Seat(r.tehai, r.tumo, r.calls);
    MJPlayer(0).m_Status.m_Reach = r.reach;
    // The quads go to the other player, which leaves player 0's tile count intact and shows that
    // the limit counts the whole table: three still allow a fourth, four allow none.
    for (int i = 0; i < r.tableQuads; ++i) MJPlayer(1).m_Hand.m_Mentu.push_back(Called("1111z", 0));
    EXPECT_EQ(ZMJAIAssist::KanCheckAfterTumo(0), r.afterTumo) << r.name;
  }
  ResetTable();
  Seat("1114m456p789s234s", "1m");
  // Stays set through the readings loop below, because Seat does not touch the status.
  MJPlayer(0).m_Status.m_Reach = 1;
  EXPECT_EQ(ZMJAIAssist::IsCanAnKanAfterReach(0), 0);
  Seat("1113m456p789s234s", "1m");
  EXPECT_EQ(ZMJAIAssist::IsCanAnKanAfterReach(0), -1);
  // A sequence through the kind: 2223m waits 1, 3, 4 (222 + 3, 22 + 23, 234
  // + 22): after 2222 only 3.
  Seat("2223m456p789s234s", "2m");
  EXPECT_EQ(ZMJAIAssist::IsCanAnKanAfterReach(0), -1);
  // Same waits, but some winning reading uses the kind otherwise.
  const struct {
    const char* tehai;
    const char* tumo;
    int code;
  } readings[] = {
      {"3344456677778p", "4p", -3},  // as the pair
      {"1112223336679s", "1s", -4},  // starting a sequence (123 123 123)
      {"2344445556669m", "5m", -5},  // inside a sequence
      {"1112344456788m", "4m", -6},  // ending a sequence
  };
  // Take 1112223336679s with 1s drawn: 111 222 333 66 79 waits on 8s, and so does the hand once
  // 1111s is declared. The waits agree, yet 123 123 123 also wins and uses the 1s in sequences,
  // hence -4. KanCheckAfterTumo folds each of these codes into -1.
  for (const auto& r : readings) {
    Seat(r.tehai, r.tumo);
    EXPECT_EQ(ZMJAIAssist::IsCanAnKanAfterReach(0), r.code) << r.tehai;
    EXPECT_EQ(ZMJAIAssist::KanCheckAfterTumo(0), -1) << r.tehai;
  }

  log.Clear();
  ResetTable();
  // Both calls return -1 as an ordinary refusal would, so the log number tells them apart: (1) for
  // a missing drawn tile, (2) for a wrong tile count, here 11 concealed plus the draw.
  Seat("1112345678m999p");
  EXPECT_EQ(ZMJAIAssist::KanCheckAfterTumo(0), -1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::KanCheckAfterTumo(1)"));
  Seat("112345678m99p", "1m");
  EXPECT_EQ(ZMJAIAssist::KanCheckAfterTumo(0), -1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::KanCheckAfterTumo(2)"));

  // The open quad from a discard: exactly three in hand.
  struct Open {
    const char* tehai;
    int quads, reach;
    bool last;
    int expected;
  } open[] = {{"5556789m123p99s", 0, 0, false, 0},  {"5567899m123p99s", 0, 0, false, -1},
              {"5556789m123p99s", 4, 0, false, -1}, {"5556789m123p99s", 0, 1, false, -1},
              {"5556789m123p99s", 0, 0, true, -1}};
  for (const Open& o : open) {
    // Also empties player 1's calls; otherwise the four quads of one row would still count in the
    // next.
    ResetTable();
    Seat(o.tehai);
    MJPlayer(0).m_Status.m_Reach = o.reach;
    MJRound().m_LastTumo = o.last;
    for (int i = 0; i < o.quads; ++i) MJPlayer(1).m_Hand.m_Mentu.push_back(Called("1111z", 0));
    EXPECT_EQ(ZMJAIAssist::KanCheckBeforeTumo(0, Tile("5m")), o.expected) << o.tehai << o.quads;
  }
}

// Rule slot 1 selects what may not be discarded after a chi: 0 forbids the called kind and the
// kind at the other end of the run, 1 only the called kind, 2 nothing. Kinds run 1-9 for m, 11-19
// for p and 21-29 for s. Calling 3m onto 4-5m therefore gives 3 and 3 + 3 = 6, while 4m called
// into 3-5m has no other end and gives just 4.
TEST(Legality, SwapCallKinds) {
  struct Row {
    const char* called;
    const char* pair;
    int rule;
    std::vector<int> kinds;
  } rows[] = {
      {"3m", "45m", 0, {3, 6}}, {"3m", "45m", 1, {3}}, {"3m", "45m", 2, {}},
      {"7m", "56m", 0, {7, 4}}, {"7m", "56m", 1, {7}}, {"7m", "56m", 2, {}},
      {"4m", "35m", 0, {4}},    {"4m", "35m", 1, {4}}, {"4m", "35m", 2, {}},
      {"7p", "89p", 0, {17}},   // the kind three above would be past 9
      {"3s", "12s", 0, {23}},   // and three below past 1
      {"0p", "34p", 0, {15, 12}},  // a red five counts by its kind
  };
  for (const Row& r : rows) {
    MJRule().SetStartValues();
    MJRule().m_Slot[1] = r.rule;
    // The stale 99 proves that the function replaces the list instead of appending to it.
    std::vector<int> out = {99};
    const std::vector<HaiID> p = Tiles(r.pair);
    EXPECT_TRUE(ZMJAIAssist::GetKuikaeKinds(Tile(r.called), p[0], p[1], out)) << r.called << r.pair;
    EXPECT_EQ(out, r.kinds) << r.called << r.pair << " rule " << r.rule;
    EXPECT_TRUE(ZMJAIAssist::GetKuikaeKinds(Tile(r.called), p[1], p[0], out));  // either order
    EXPECT_EQ(out, r.kinds);
  }
  std::vector<int> out;
  // A gap, mixed suits and honors form no sequence, so the function reports false.
  EXPECT_FALSE(ZMJAIAssist::GetKuikaeKinds(Tile("3m"), Tile("4m"), Tile("6m"), out));
  EXPECT_FALSE(ZMJAIAssist::GetKuikaeKinds(Tile("3m"), Tile("4p"), Tile("5p"), out));
  EXPECT_FALSE(ZMJAIAssist::GetKuikaeKinds(Tile("1z"), Tile("2z"), Tile("3z"), out));
  // The rule block is shared by all tests, so it goes back to its start values here.
  MJRule().SetStartValues();
}

TEST(Legality, KuikaeMarksAndChiPairs) {
  ResetTable();
  // After a chi of 3m with 4-5m, the hand: 3m 6m 6m 7p ... and the drawn tile.
  ZMJHandInfo h = Hand("36m6m78p", "3m");
  std::vector<std::uint8_t> marks;
  // The called tile comes last in the three-tile list: 4-5m took the 3m, so 3 and 6 are forbidden.
  // The sixth flag belongs to the drawn 3m.
  ZMJAIAssist::KuikaeMarkHand(marks, h, Tiles("453m"));
  EXPECT_EQ(marks, (std::vector<std::uint8_t>{1, 1, 1, 0, 0, 1}));
  MJRule().m_Slot[1] = 1;
  ZMJAIAssist::KuikaeMarkHand(marks, h, Tiles("453m"));
  EXPECT_EQ(marks, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1}));
  MJRule().m_Slot[1] = 2;
  ZMJAIAssist::KuikaeMarkHand(marks, h, Tiles("453m"));
  EXPECT_EQ(marks, (std::vector<std::uint8_t>(6, 0)));
  // A pon forbids its kind under 0 and 1.
  MJRule().m_Slot[1] = 1;
  // The red five among the called tiles does not matter, since the kind is compared; both held
  // fives and the drawn one are blocked.
  ZMJAIAssist::KuikaeMarkHand(marks, Hand("55m67p", "5m"), Tiles("550m"));
  EXPECT_EQ(marks, (std::vector<std::uint8_t>{1, 1, 0, 0, 1}));
  // Nothing without a drawn tile or for other than three tiles.
  ZMJAIAssist::KuikaeMarkHand(marks, Hand("55m67p"), Tiles("555m"));
  // The flag for the drawn tile exists even when there is none: four concealed tiles give five
  // flags.
  EXPECT_EQ(marks, (std::vector<std::uint8_t>(5, 0)));
  ZMJAIAssist::KuikaeMarkHand(marks, Hand("55m67p", "1z"), Tiles("5555m"));
  EXPECT_EQ(marks, (std::vector<std::uint8_t>(5, 0)));

  // A chi that leaves only forbidden discards: 4-5m + 3m 6m, chi of 3m.
  MJRule().SetStartValues();
  Seat("3456m");
  // The last two arguments are positions in the sorted hand, here 4m and 5m. The result is 0 for a
  // usable pair, 1 for no sequence and 2 when only forbidden discards would remain.
  EXPECT_EQ(ZMJAIAssist::CheckTiiPair(0, Tile("3m"), 1, 2), 2);  // 4-5 taken, 3 and 6 left
  EXPECT_EQ(ZMJAIAssist::CheckTiiPair(0, Tile("3m"), 0, 1), 1);  // 3-4 with 3: no sequence
  // 4-5m is the only pair that fits 3m, and it leaves nothing to discard, so the chi as a whole is
  // refused.
  EXPECT_EQ(ZMJAIAssist::TiiCheck(0, Tile("3m")), -1);
  MJRule().m_Slot[1] = 2;
  EXPECT_EQ(ZMJAIAssist::CheckTiiPair(0, Tile("3m"), 1, 2), 0);
  EXPECT_EQ(ZMJAIAssist::TiiCheck(0, Tile("3m")), 0);
  MJRule().SetStartValues();
}

TEST(Legality, PonAndChiMarks) {
  RecordingErrorLogger log;
  ResetTable();
  std::vector<std::uint8_t> marks;
  std::vector<int> pos;
  Seat("550m123p456s789s1z");  // two plain fives and a red one
  EXPECT_EQ(ZMJAIAssist::PonCheck(0, Tile("5m")), 0);
  // A result of 1 means the player must choose, as 5-5 and 5-red are different pairs; pos then
  // stays empty and the three fives keep flag 0. When the choice is forced the result is 0 and pos
  // names the tiles.
  EXPECT_EQ(ZMJAIAssist::PonMark(marks, pos, 0, Tile("5m")), 1);
  EXPECT_TRUE(pos.empty());
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 3);
  Seat("555m123p456s789s1z");
  EXPECT_EQ(ZMJAIAssist::PonMark(marks, pos, 0, Tile("5m")), 0);
  EXPECT_EQ(pos, (std::vector<int>{0, 1}));
  Seat("55m123p456s789s11z");
  EXPECT_EQ(ZMJAIAssist::PonMark(marks, pos, 0, Tile("0m")), 0);
  EXPECT_EQ(pos, (std::vector<int>{0, 1}));
  Seat("5m123p456s789s111z");
  EXPECT_EQ(ZMJAIAssist::PonCheck(0, Tile("5m")), -1);
  // Here 0 does not mean a forced pair: no pon exists, and only the log line shows it.
  EXPECT_EQ(ZMJAIAssist::PonMark(marks, pos, 0, Tile("5m")), 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::PonMark(2)"));
  MJPlayer(0).m_Status.m_Reach = 1;
  Seat("555m123p456s789s1z");
  EXPECT_EQ(ZMJAIAssist::PonCheck(0, Tile("5m")), -1);
  // Seat would carry the riichi over into the chi cases below.
  MJPlayer(0).m_Status.m_Reach = 0;

  // Chi of a 4 with 2, 3, 5, 6 in hand: three different pairs.
  Seat("2356m111p999s111z");
  EXPECT_EQ(ZMJAIAssist::TiiCheck(0, Tile("4m")), 0);
  // The pairs are 2-3, 3-5 and 5-6, so each of the four tiles stays selectable. The last argument
  // is the position already picked, or -1 for none.
  EXPECT_EQ(ZMJAIAssist::TiiMark(marks, pos, 0, Tile("4m"), -1), 1);
  EXPECT_TRUE(pos.empty());
  EXPECT_EQ(std::vector<std::uint8_t>(marks.begin(), marks.begin() + 4), (std::vector<std::uint8_t>(4, 0)));
  // With the 2 fixed, only the 3 completes it.
  EXPECT_EQ(ZMJAIAssist::TiiMark(marks, pos, 0, Tile("4m"), 0), 1);
  EXPECT_EQ(std::vector<std::uint8_t>(marks.begin(), marks.begin() + 4), (std::vector<std::uint8_t>{0, 0, 1, 1}));
  // Only 5-6 fits.
  Seat("56m111p999s1112z");
  EXPECT_EQ(ZMJAIAssist::TiiMark(marks, pos, 0, Tile("4m"), -1), 0);
  EXPECT_EQ(pos, (std::vector<int>{0, 1}));
  // Two copies of the same pair read as one choice.
  Seat("5566m111p999s11z");
  EXPECT_EQ(ZMJAIAssist::TiiMark(marks, pos, 0, Tile("4m"), -1), 0);
  // Positions 0 and 2 are the first 5m and the first 6m.
  EXPECT_EQ(pos, (std::vector<int>{0, 2}));
  EXPECT_EQ(ZMJAIAssist::TiiCheck(0, Tile("1z")), -1);
  EXPECT_EQ(ZMJAIAssist::TiiMark(marks, pos, 0, Tile("1z"), -1), 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::TiiMark(2)"));
}

TEST(Legality, ReachAndKanMarks) {
  RecordingErrorLogger log;
  ResetTable();
  std::vector<std::uint8_t> marks;
  std::vector<int> pos;
  // Only the drawn tile keeps tenpai.
  Seat("23p456m789m123s55s", "9z");
  EXPECT_EQ(ZMJAIAssist::ReachMark(marks, pos, 0), 0);
  // Position -1 stands for the drawn tile, whose flag is the last one in marks.
  EXPECT_EQ(pos, (std::vector<int>{-1}));
  EXPECT_EQ(marks.back(), 0);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 13);
  // Several discards keep tenpai.
  Seat("234p456m789m123s5s", "5s");
  // The 14 tiles are already complete, so dropping a 5s waits on 5s and dropping the 2p leaves
  // 3-4p waiting on 2p and 5p.
  EXPECT_EQ(ZMJAIAssist::ReachMark(marks, pos, 0), 1);
  EXPECT_TRUE(pos.empty());
  Seat("13p456m789m123s59s", "9z");
  EXPECT_EQ(ZMJAIAssist::ReachMark(marks, pos, 0), 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::ReachMark(3)"));

  Seat("1112345678m999p", "1m");
  EXPECT_EQ(ZMJAIAssist::KanMarkAfterTumo(marks, pos, 0), 0);
  // A concealed quad lists all four tiles, whereas the added quad below lists just the one that
  // joins the pon.
  EXPECT_EQ(pos, (std::vector<int>{0, 1, 2, -1}));
  Seat("1112345m999p", "1m", "p555z");
  EXPECT_EQ(ZMJAIAssist::KanMarkAfterTumo(marks, pos, 0), 0);  // the added quad needs a 5z
  Seat("1112345m999p", "5z", "p555z");
  EXPECT_EQ(ZMJAIAssist::KanMarkAfterTumo(marks, pos, 0), 0);
  EXPECT_EQ(pos, (std::vector<int>{-1}));
  Seat("1112345m99p5z", "1m", "p555z");
  EXPECT_EQ(ZMJAIAssist::KanMarkAfterTumo(marks, pos, 0), 1);  // the ones or the white
  EXPECT_TRUE(pos.empty());
  Seat("1122345678m999p", "9z");
  EXPECT_EQ(ZMJAIAssist::KanMarkAfterTumo(marks, pos, 0), 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::KanMarkAfterTumo(2)"));
}

// A win is answered with the hand's m_AgariType, as the cases with 0, 1 and 4 show, and -1 means
// no win. The type must be set after Seat, which replaces the hand.
TEST(Legality, WinChecks) {
  RecordingErrorLogger log;
  RecordingDebugMonitor monitor;
  ResetTable();
  // Ron on 1p with 4p in the own river: furiten.
  Seat("23p456m789m123s55s");
  MJPlayer(0).m_Hand.m_AgariType = 1;
  MJPlayer(0).m_Status.m_Reach = 1;
  EXPECT_EQ(ZMJAIAssist::AgariCheckBeforeTumo(0, Tile("1p")), 1);
  // 2-3p waits on 1p and 4p, so a 4p in the own river blocks the ron on 1p as well.
  MJPlayer(0).m_Kawa.push_back({Tile("4p"), 0, 0});
  EXPECT_EQ(ZMJAIAssist::AgariCheckBeforeTumo(0, Tile("1p")), -1);
  EXPECT_EQ(monitor.m_Rows["フリテン(通常ロン)"_sj], "フリテン状態"_sj);
  // The self-draw check knows no furiten.
  Seat("23p456m789m123s55s", "1p");
  MJPlayer(0).m_Hand.m_AgariType = 0;
  // The 4p is still in the river, yet the self-drawn win stands.
  EXPECT_EQ(ZMJAIAssist::AgariCheckAfterTumo(0), 0);
  MJPlayer(0).m_Hand.m_AgariType = 4;
  EXPECT_EQ(ZMJAIAssist::AgariCheckAfterTumo(0), 4);
  // No yaku, no win.
  ResetTable();
  Seat("23p456m789m123s55s", "1p", "");
  MJPlayer(0).m_Hand.m_Mentu.clear();
  // Calling 789m opens the hand: its shape is complete with 1p, but no yaku is left.
  Seat("23p456m123s55s", "1p", "c789m");
  EXPECT_EQ(ZMJAIAssist::AgariCheckAfterTumo(0), -1);
  Seat("23p456m123s55s", "", "c789m");
  EXPECT_EQ(ZMJAIAssist::AgariCheckAfterTumo(0), -1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::AgariCheckAfterTumo"));
  EXPECT_EQ(ZMJAIAssist::AgariCheckBeforeTumo(0, -1), -1);  // not tenpai without yaku? tenpai, but no yaku
  Seat("23p456m123s55s", "1p", "c789m");
  // This check expects the hand before a draw, so a drawn tile is refused and logged.
  EXPECT_EQ(ZMJAIAssist::AgariCheckBeforeTumo(0, Tile("1p")), -1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::AgariCheckBeforeTumo(1)"));

  // Only thirteen orphans robs a concealed quad.
  ResetTable();
  Seat("19m19p19s1234567z");
  EXPECT_EQ(ZMJAIAssist::AgariCheckKokusiAnkanRon(0, Tile("9s")), 5);
  Seat("23p456m789m123s55s");
  MJPlayer(0).m_Status.m_Reach = 1;
  // The hand does wait on 1p, under riichi too, but it is not thirteen orphans.
  EXPECT_EQ(ZMJAIAssist::AgariCheckKokusiAnkanRon(0, Tile("1p")), -1);
  MJPlayer(0).m_Status.m_Reach = 0;
  Seat("19m19p19s1234567z");
  MJPlayer(0).m_Kawa.push_back({Tile("1m"), 0, 0});
  // The hand waits on all thirteen kinds, so the 1m in the river makes it furiten for 9s too.
  EXPECT_EQ(ZMJAIAssist::AgariCheckKokusiAnkanRon(0, Tile("9s")), -1);
  EXPECT_EQ(monitor.m_Rows["フリテン(国士無双暗カンロン)"_sj], "フリテン状態"_sj);
  Seat("19m19p19s1234567z", "1z");
  EXPECT_EQ(ZMJAIAssist::AgariCheckKokusiAnkanRon(0, Tile("9s")), -1);
  // The 1m still lies in the river, so -1 alone could also come from furiten; the log line shows
  // that the drawn tile was noticed.
  EXPECT_TRUE(log.Has("ZMJAIAssist::AgariCheckKokusiAnkanRon"));
}
