// Set construction, hand operations, the round state and the exchange of
// items and rules with the script variables.
#include <gtest/gtest.h>

#include "mahjong/rules/mj_records.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"

using namespace zvn::testing;

// A tile id is its kind times ten, plus 1 for a red five: 151 is the red five of kind 15, 350 a
// plain tile of kind 35. For a chi the state is the place of the called tile in the sorted
// sequence, 1 to 3; a pon or open quad has 2, an added quad 3, a concealed set or a pair 0. The
// refused rows expect zeros and no tiles, so a refusal leaves a blank set, not the tiles offered.
TEST(SetMentu, EverySetKindAndCallState) {
  struct Row {
    const char* name;
    int source;
    HaiID called;
    std::vector<HaiID> tiles;
    bool ok;
    int state, kind, key, red;
    std::vector<HaiID> order;
  } rows[] = {
      {"concealed pair", 0, -1, {50, 50}, true, 0, 1, 5, 0, {50, 50}},
      {"pair from a call stays concealed", 1, 50, {50, 51}, true, 0, 1, 5, 1, {50, 51}},
      {"concealed sequence is sorted", 0, -1, {30, 10, 20}, true, 0, 2, 1, 0, {10, 20, 30}},
      {"chi of the lowest", 1, 10, {20, 30, 10}, true, 1, 2, 1, 0, {10, 20, 30}},
      {"chi of the middle", 1, 20, {10, 30, 20}, true, 2, 2, 1, 0, {10, 20, 30}},
      {"chi of the highest", 1, 30, {10, 20, 30}, true, 3, 2, 1, 0, {10, 20, 30}},
      {"chi of a red five", 1, 151, {140, 160, 151}, true, 2, 2, 14, 1, {140, 151, 160}},
      {"pon puts the called red five second", 1, 51, {50, 50, 51}, true, 2, 3, 5, 1, {50, 51, 50}},
      {"pon of plain tiles", 1, 350, {350, 350, 350}, true, 2, 3, 35, 0, {350, 350, 350}},
      {"concealed triplet", 0, -1, {50, 51, 50}, true, 0, 3, 5, 1, {50, 50, 51}},
      {"concealed quad swaps second and fourth", 0, -1, {50, 50, 51, 50}, true, 0, 4, 5, 1, {50, 51, 50, 50}},
      {"open quad", 1, 151, {150, 151, 151, 150}, true, 2, 4, 15, 2, {150, 151, 151, 150}},
      {"open quad of plain tiles", 1, 310, {310, 310, 310, 310}, true, 2, 4, 31, 0, {310, 310, 310, 310}},
      {"added quad keeps its order", 3, 51, {50, 50, 51, 50}, true, 3, 4, 5, 1, {50, 50, 51, 50}},
      {"east south west", 0, -1, {310, 320, 330}, false, 0, 0, 0, 0, {}},
      {"white green red", 1, 370, {350, 360, 370}, false, 0, 0, 0, 0, {}},
      {"across suits", 0, -1, {80, 90, 110}, false, 0, 0, 0, 0, {}},
      {"gap", 0, -1, {10, 20, 40}, false, 0, 0, 0, 0, {}},
      {"mixed", 0, -1, {10, 10, 20}, false, 0, 0, 0, 0, {}},
      {"one tile", 0, -1, {10}, false, 0, 0, 0, 0, {}},
      {"five tiles", 0, -1, {10, 10, 10, 10, 10}, false, 0, 0, 0, 0, {}},
      {"no tile", 0, -1, {-1, -1}, false, 0, 0, 0, 0, {}},
      {"not a tile id", 0, -1, {385, 385}, false, 0, 0, 0, 0, {}},
      {"red flag off a five", 0, -1, {11, 11}, false, 0, 0, 0, 0, {}},
  };
  for (const Row& r : rows) {
    ZMJMentu m;
    // Stale values go in first, so that the last two checks show SetMentu resetting the winning
    // index and the saki marks on a refusal as well as on success.
    m.m_SakiMark = 5;
    m.m_AgariIndex = 2;
    EXPECT_EQ(m.SetMentu(r.source, r.called, r.tiles), r.ok) << r.name;
    EXPECT_EQ(m.m_NakiState, r.state) << r.name;
    EXPECT_EQ(m.m_Kind, r.kind) << r.name;
    EXPECT_EQ(m.m_KeyKind, r.key) << r.name;
    EXPECT_EQ(m.m_AkaCnt, r.red) << r.name;
    EXPECT_EQ(m.m_Hai, r.order) << r.name;
    EXPECT_EQ(m.m_AgariIndex, -1) << r.name;
    EXPECT_EQ(m.m_SakiMark, 0u) << r.name;
  }
}

// SetAgariIndex looks for the winning tile by its full id, red flag included, and refuses called
// sets and quads, which cannot be completed by the winning tile.
TEST(SetMentu, KindTilesAndWinningIndex) {
  ZMJMentu m;
  m.SetKindTiles(ZMJMentu::kKanchan, {10, 30});
  EXPECT_EQ(m.m_Kind, ZMJMentu::kKanchan);
  // The key is the kind of the lowest tile, 10 / 10 = 1, even though the middle tile of the
  // sequence is absent.
  EXPECT_EQ(m.m_KeyKind, 1);
  EXPECT_EQ(m.m_NakiState, 0);
  m.SetMentu(0, -1, {40, 51, 60});
  EXPECT_FALSE(m.SetAgariIndex(50));  // a plain five is not the red one
  EXPECT_TRUE(m.SetAgariIndex(51));
  // The index counts from 0 in the sorted tiles 40, 51, 60.
  EXPECT_EQ(m.m_AgariIndex, 1);
  // The same three tiles with the red five called: only the source differs from the accepted case.
  // This SetMentu also drops the index 1 found before, which is why -1 is expected after the
  // refusal.
  m.SetMentu(1, 51, {40, 51, 60});
  EXPECT_FALSE(m.SetAgariIndex(51));  // called
  EXPECT_EQ(m.m_AgariIndex, -1);
  m.SetMentu(0, -1, {50, 50, 50, 50});
  EXPECT_FALSE(m.SetAgariIndex(50));  // a quad
}

// Positions index the concealed tiles, here 10, 20, 30, 140, 150, 160 with 270 drawn. The tiles
// taken come out sorted, whatever the order of the positions, and a drawn tile left over joins the
// hand. With keep set, the highest tile left then becomes the drawn one: taking position 3 removes
// 140 and leaves 270 drawn, while taking the drawn tile and position 0 leaves 160 as the new drawn
// tile.
TEST(HandInfo, PullUp) {
  RecordingErrorLogger log;
  struct Row {
    const char* name;
    std::vector<int> positions;
    bool keep;
    bool ok;
    std::vector<HaiID> out, tehai;
    HaiID tumo;
    const char* logLine;
  } rows[] = {
      {"two concealed tiles", {2, 0}, false, true, {10, 30}, {20, 140, 150, 160, 270}, -1, nullptr},
      {"hand size means the drawn tile", {6}, false, true, {270}, {10, 20, 30, 140, 150, 160}, -1, nullptr},
      {"negative means the drawn tile", {-1, 0}, true, true, {10, 270}, {20, 30, 140, 150}, 160, nullptr},
      {"highest remaining becomes drawn", {3}, true, true, {140}, {10, 20, 30, 150, 160}, 270, nullptr},
      {"beyond the hand", {7}, false, false, {}, {10, 20, 30, 140, 150, 160}, 270, "ZMJHandInfo::PullUp(2)"},
  };
  for (const Row& r : rows) {
    // The log is shared by the rows, so it is emptied to keep an earlier row's line from
    // satisfying this one.
    log.Clear();
    ZMJHandInfo h = Hand("123m456p", "7s");
    // The stale entry shows that PullUp empties the output list itself, also when it fails: the
    // row beyond the hand expects an empty list.
    std::vector<HaiID> out = {999};
    EXPECT_EQ(h.PullUp(r.positions, r.keep, out), r.ok) << r.name;
    EXPECT_EQ(out, r.out) << r.name;
    EXPECT_EQ(h.m_Tehai, r.tehai) << r.name;
    EXPECT_EQ(h.m_Tumo, r.tumo) << r.name;
    if (r.logLine) {
      EXPECT_TRUE(log.Has(r.logLine)) << r.name;
    }
  }
  // No tile is drawn here, so position -1 has nothing to name and the call must fail before it
  // changes the hand.
  ZMJHandInfo h = Hand("312m");
  std::vector<HaiID> out;
  EXPECT_FALSE(h.PullUp({-1}, false, out));
  EXPECT_TRUE(log.Has("ZMJHandInfo::PullUp(1)"));
  EXPECT_EQ(h.m_Tehai, Tiles("312m"));  // untouched, not even sorted
}

// A single tile extends a triplet already in the hand to a quad; more tiles form a new set. In the
// added quad the order depends on the row: the red five ends up third for row 0 and stays second
// for row 1.
TEST(HandInfo, AddMentu) {
  RecordingErrorLogger log;
  const ZMJMentu pon = Called("550m");  // red five called, stands second: 5, red 5, 5
  struct Row {
    const char* name;
    int row, source;
    std::vector<HaiID> tiles;
    bool ok;
    int state, kind;
    std::vector<HaiID> order;  // of the changed or added set
    const char* logLine;
  } rows[] = {
      {"added quad, user", 0, 3, {50}, true, 3, 4, {50, 50, 51, 50}, nullptr},
      {"added quad, computer", 1, 3, {50}, true, 3, 4, {50, 51, 50, 50}, nullptr},
      {"added quad without a triplet", 0, 3, {60}, false, 2, 3, {50, 51, 50}, "ZMJHandInfo::AddMentu(0)"},
      {"chi", 0, 1, {40, 60, 51}, true, 2, 2, {40, 51, 60}, nullptr},
      {"concealed quad", 0, 0, {310, 310, 310, 310}, true, 0, 4, {310, 310, 310, 310}, nullptr},
      {"open quad", 1, 1, {360, 360, 360, 360}, true, 2, 4, {360, 360, 360, 360}, nullptr},
      {"two tiles", 0, 1, {10, 10}, false, 2, 3, {50, 51, 50}, "ZMJHandInfo::AddMentu(1)"},
      {"nothing", 0, 1, {}, false, 2, 3, {50, 51, 50}, "ZMJHandInfo::AddMentu(1)"},
      {"no set", 0, 1, {310, 320, 330}, false, 2, 3, {50, 51, 50}, "ZMJHandInfo::AddMentu(1)"},
  };
  for (const Row& r : rows) {
    log.Clear();
    ZMJHandInfo h;
    h.m_Mentu.push_back(pon);
    EXPECT_EQ(h.AddMentu(r.row, r.source, r.tiles), r.ok) << r.name;
    // The last set is the one changed or added; after a refusal it is still the original pon, so
    // the failing rows expect its state 2, kind 3 and tiles or those of the same triplet.
    const ZMJMentu& m = h.m_Mentu.back();
    // The count grows to 2 only for a new set. An added quad replaces the pon in place, so success
    // with one tile still leaves 1.
    EXPECT_EQ(h.m_Mentu.size(), r.ok && r.tiles.size() > 1 ? 2u : 1u) << r.name;
    EXPECT_EQ(m.m_NakiState, r.state) << r.name;
    EXPECT_EQ(m.m_Kind, r.kind) << r.name;
    EXPECT_EQ(m.m_Hai, r.order) << r.name;
    if (r.logLine) {
      EXPECT_TRUE(log.Has(r.logLine)) << r.name;
    }
  }
}

// The order under test is the pair first, then key kind, then set kind, then concealed before
// called. Among equal sets one with a red five goes ahead of a plain one, and a lower winning
// index ahead of a higher one.
TEST(HandInfo, SortMentu) {
  auto set = [](std::vector<HaiID> t, int source, int win = -1) {
    ZMJMentu m;
    // For an open set the last tile counts as the called one, so the called 10, 20, 30 gets state
    // 3.
    m.SetMentu(source, source ? t.back() : -1, t);
    // The winning index must be set after SetMentu, which resets it to -1.
    m.m_AgariIndex = win;
    return m;
  };
  ZMJHandInfo h;
  h.m_Mentu = {
      set({350, 350, 350}, 1),      // white pon
      set({10, 20, 30}, 0, 2),      // 1-2-3 won on 3
      set({10, 10, 10}, 0),         // triplet of 1: after the sequence of key 1
      set({50, 50}, 0),             // the pair goes first
      set({10, 20, 30}, 1),         // called 1-2-3: after the concealed one
      set({10, 20, 30}, 0, 0),      // won on 1: before the one won on 3
      set({40, 50, 60}, 0),         // plain 4-5-6
      set({40, 51, 60}, 0),         // red 4-5-6 first
  };
  h.SortMentu();
  std::vector<std::pair<int, int>> got;  // key kind, kind
  // Both halves pack several fields into one number. The 1-2-3 won on 3 gives 1 * 100 + 2 = 102
  // and 0 + 0 + 2 + 1 = 3; the red 4-5-6 gives 402 and 10. Adding 1 to the index turns "no winning
  // tile" into 0.
  for (const ZMJMentu& m : h.m_Mentu) got.push_back({m.m_KeyKind * 100 + m.m_Kind, m.m_NakiState * 100 + m.m_AkaCnt * 10 + m.m_AgariIndex + 1});
  const std::vector<std::pair<int, int>> expected = {
      {501, 0}, {102, 1}, {102, 3}, {102, 300}, {103, 0}, {402, 10}, {402, 0}, {3503, 200},
  };
  EXPECT_EQ(got, expected);
}

TEST(HandInfo, SortingTilesAndClearing) {
  ZMJHandInfo h = Hand("9m123p", "1m");
  // The drawn tile is pooled with the hand before sorting and the highest tile of the pool becomes
  // the drawn one, so 1m moves into the hand and 3p out of it.
  h.SortTehaiWithTumo();
  EXPECT_EQ(h.m_Tehai, Tiles("19m12p"));
  EXPECT_EQ(h.m_Tumo, Tile("3p"));
  // Without a drawn tile the hand is only sorted; its highest tile must not be promoted.
  h.m_Tumo = -1;
  h.SortTehaiWithTumo();
  EXPECT_EQ(h.m_Tumo, -1);
  EXPECT_EQ(h.m_Tehai, Tiles("19m12p"));

  h.m_Uki = {10};
  h.m_Shanten = 2;
  h.m_ShapeType = 3;
  h.m_AgariType = 5;
  h.m_Mentu.push_back(Called("123s"));
  h.m_YakuInfo.m_Yaku[10] = 2;
  h.m_YakuInfo.m_Menzen = 0;
  h.m_YakuInfo.m_FuBits = 5;
  ZMJHandInfo copy;
  copy = h;
  // Going through a reference makes source and target the same object, so an assignment that
  // emptied its target before reading would lose the sets and yaku.
  const ZMJHandInfo& self = copy;
  copy = self;  // assigning a hand to itself changes nothing
  EXPECT_EQ(copy.m_Mentu.size(), 1u);
  EXPECT_EQ(copy.m_YakuInfo.m_Yaku[10], 2);
  h.Clear();
  EXPECT_TRUE(h.m_Tehai.empty() && h.m_Uki.empty() && h.m_Mentu.empty());
  EXPECT_EQ(h.m_Tumo, -1);
  EXPECT_EQ(h.m_AgariType, 0);
  // A cleared hand does not go to all zeros: 99 stands for a shanten not yet computed, the hand
  // counts as closed again and the fu bits are all set.
  EXPECT_EQ(h.m_Shanten, 99);
  EXPECT_EQ(h.m_ShapeType, 0);
  EXPECT_EQ(h.m_YakuInfo.m_Yaku[10], 0);
  EXPECT_EQ(h.m_YakuInfo.m_Menzen, 1);
  EXPECT_EQ(h.m_YakuInfo.m_FuBits, 0xFFFFFFFFu);
}

// Clear drops what belongs to one hand, such as reach, ippatsu and furiten, and keeps what lasts
// through the match: character, wind, points and the renchan count.
TEST(PlayerRecords, ClearKeepsTheMatchFields) {
  ZMJPlayerStatus s;
  s.m_CharaID = 1;
  s.m_Kaze = 2;
  s.m_Tensu = 31000;
  s.m_Renchan = 3;
  s.m_ReachPending = s.m_Reach = 2;
  s.m_FirstTurn = s.m_Ippatsu = s.m_ReachFuriten = 1;
  s.m_TenpaiState = 2;
  s.m_SearchCnt = s.m_SearchRate = 4;
  s.Clear();
  EXPECT_EQ(s.m_CharaID, 1);
  EXPECT_EQ(s.m_Kaze, 2);
  EXPECT_EQ(s.m_Tensu, 31000);
  EXPECT_EQ(s.m_Renchan, 3);
  EXPECT_EQ(s.m_ReachPending + s.m_Reach + s.m_FirstTurn + s.m_Ippatsu + s.m_ReachFuriten + s.m_TenpaiState +
                s.m_SearchCnt + s.m_SearchRate,
            0);

  ZMJSutehaiInfo info;
  // The family table rests at 9, not 0, both when new and after Clear; index 3 is overwritten
  // below to show that it goes back.
  EXPECT_EQ(info.m_Family[15], 9);
  info.m_Cand.resize(3);
  info.m_MatiAll = {1};
  info.m_Family[3] = 1;
  info.m_TotalGrade = 5;
  info.m_Count[2] = 7;
  info.Clear();
  EXPECT_TRUE(info.m_Cand.empty() && info.m_MatiAll.empty());
  EXPECT_EQ(info.m_Family[3], 9);
  EXPECT_EQ(info.m_TotalGrade + info.m_Count[2], 0);

  ZMJPlayerInfo p;
  EXPECT_EQ(p.m_Hand.m_Shanten, 99);
  EXPECT_EQ(p.m_Status.m_Kaze, 0);
  EXPECT_TRUE(p.m_Kawa.empty());
  // Comparing addresses shows that the two players have separate global records.
  EXPECT_NE(&MJPlayer(0), &MJPlayer(1));
}

// The hand number runs from 1 to 4, and passing 4 moves the round wind on. After wind 1, hand 4,
// both start over at 0 and 1.
TEST(RoundInfo, NextKyoku) {
  const struct {
    int bakaze, kyoku, nextBakaze, nextKyoku;
  } rows[] = {{0, 1, 0, 2}, {0, 3, 0, 4}, {0, 4, 1, 1}, {1, 2, 1, 3}, {1, 4, 0, 1}};
  for (const auto& r : rows) {
    ZMJRoundInfo round;
    round.m_Bakaze = r.bakaze;
    round.m_Kyoku = r.kyoku;
    round.NextKyoku();
    EXPECT_EQ(round.m_Bakaze, r.nextBakaze);
    EXPECT_EQ(round.m_Kyoku, r.nextKyoku);
  }
}

TEST(RoundInfo, InitialValues) {
  ZMJRoundInfo round;
  // Values other than the defaults are set first, so Init has to restore the level to 3 and the
  // check to -1 itself.
  round.m_ComLevel = 6;
  round.m_KanCheck = 2;
  round.Init();
  EXPECT_EQ(round.m_Kyoku, 1);
  EXPECT_EQ(round.m_ComLevel, 3);
  EXPECT_EQ(round.m_KanCheck, -1);
  EXPECT_EQ(round.m_DoraHyouji[4], -1);
  EXPECT_EQ(round.m_UraKind[0], -1);
  round.m_PonCheck = 0;
  round.ResetChecks();
  EXPECT_EQ(round.m_PonCheck, -1);
}

// The kind after the indicator is taken within its own group: 1-9 in a suit, 31-34 for winds,
// 35-37 for dragons. The red flag is dropped by the division, so 51 gives kind 5 and dora 6. Ids
// such as 100, in the gap between suits, give -1.
TEST(RoundInfo, SetDoraKindsWrapsAround) {
  const struct {
    HaiID indicator;
    int dora;  // kind
  } rows[] = {
      {90, 1}, {190, 11}, {290, 21},  // a nine shows the one of its suit
      {10, 2}, {51, 6},               // a red five shows the six
      {310, 32}, {330, 34}, {340, 31},  // north shows east
      {350, 36}, {360, 37}, {370, 35},  // red shows white
      {-1, -1}, {0, -1}, {-5, -1}, {385, -1}, {100, -1},  // no tile
  };
  for (const auto& r : rows) {
    ZMJRoundInfo round;
    // The two lists use different slots, and slot 0 stays empty and must remain -1: the slots are
    // converted independently.
    round.m_DoraHyouji[2] = r.indicator;
    round.m_UraHyouji[4] = r.indicator;
    round.SetDoraKinds();
    EXPECT_EQ(round.m_DoraKind[2], r.dora) << r.indicator;
    EXPECT_EQ(round.m_UraKind[4], r.dora) << r.indicator;
    EXPECT_EQ(round.m_DoraKind[0], -1);
  }
}

// Winner 1 is the computer, 0 the user and -1 nobody. The result step and the low-points step add
// up before the clamp: 3 + 3 + 1 = 7 is cut to 4 at difficulty 2. Difficulty 0 keeps the level in
// 2-6, 1 in 1-5 and 2 in 1-4.
TEST(RoundInfo, UpdateComLevel) {
  const struct {
    int level;
    int winner;
    int difficulty, pc, com, expected;
  } rows[] = {
      {3, 1, 3, 10000, 30000, 6},   // far ahead: +3
      {3, 1, 3, 20000, 25000, 5},   // ahead: +2
      {3, 1, 3, 30000, 25000, 4},   // within 12000 behind: +1
      {3, 1, 3, 40000, 20000, 3},   // far behind: unchanged
      {3, 0, 3, 30000, 20000, 2},   // user won and leads: -1
      {3, 0, 3, 20000, 30000, 3},
      {3, 0, 3, 8000, 42000, 4},    // the user is low: +1
      {3, 0, 3, 8001, 42000, 3},
      {3, 1, 2, 8000, 42000, 4},    // would reach 7: easy clamp 1-4
      {3, 1, 1, 10000, 30000, 5},
      {3, 1, 0, 10000, 30000, 6},
      {1, 0, 0, 30000, 20000, 2},   // clamp 2-6 from below
      {1, 0, 1, 30000, 20000, 1},
      {0, 0, 7, 30000, 20000, -1},  // no clamp outside 0-2
      // A drawn hand is nobody's win: only the low-points rule and the clamp.
      {3, -1, 3, 30000, 20000, 3},
      {3, -1, 3, 10000, 30000, 3},
      {3, -1, 3, 8000, 42000, 4},
      {6, -1, 1, 30000, 20000, 5},
  };
  for (const auto& r : rows) {
    ZMJRoundInfo round;
    round.m_ComLevel = r.level;
    round.UpdateComLevel(r.winner, r.difficulty, r.pc, r.com);
    EXPECT_EQ(round.m_ComLevel, r.expected) << r.level << " " << r.winner << " " << r.difficulty;
  }
}

// Script variables hold numbers scaled by 100000000, so 1234 is stored as 123400000000. LoadVar
// drops the fraction toward zero, and SaveVar then writes the whole number back.
TEST(ItemInfo, VariablesRoundTrip) {
  FakeVariables vars;
  for (int i = 0; i < 16; ++i) vars.SetInt("#itm", i, i + 1);
  // These two bypass SetInt to store raw scaled values with a fraction.
  vars.m_Values[{"#itm", 3}] = 150000000;   // 1.5 truncates to 1
  vars.m_Values[{"#itm", 4}] = -150000000;  // -1.5 truncates to -1
  // Any nonzero flag is read as 1, so the 7 does not survive the round trip.
  vars.SetInt("#iuf", 0, 7);
  vars.SetInt("#ipt", 0, 1234);
  ZMJItemInfo items;
  items.LoadVar();
  EXPECT_EQ(items.m_ItemCnt[0], 1);
  EXPECT_EQ(items.m_ItemCnt[3], 1);
  EXPECT_EQ(items.m_ItemCnt[4], -1);
  EXPECT_EQ(items.m_ItemCnt[15], 16);
  EXPECT_EQ(items.m_ItemUse, 1);
  EXPECT_EQ(items.m_ItemPoint, 1234);
  // A count changed after loading must reach the store as 0, replacing the 16 loaded from there.
  items.m_ItemCnt[15] = 0;
  items.SaveVar();
  EXPECT_EQ(vars.GetNumberByName("#itm", 15), 0);
  EXPECT_EQ(vars.GetNumberByName("#itm", 3), 100000000);
  EXPECT_EQ(vars.GetNumberByName("#iuf", 0), 100000000);  // the flag as 1
  EXPECT_EQ(vars.GetNumberByName("#ipt", 0), 123400000000LL);
  items.Clear();
  EXPECT_EQ(items.m_ItemPoint + items.m_ItemUse + items.m_ItemCnt[15], 0);
  items.SaveVar();
  EXPECT_EQ(vars.GetNumberByName("#iuf", 0), 0);
}

// The start values come from the constructor. Reading past either end of the block is allowed and
// yields 0, so callers can ask for a slot without checking its range.
TEST(Rule, StartValuesAndLoad) {
  ZMJRule rule;
  EXPECT_EQ(rule[0], 1);
  EXPECT_EQ(rule[3], 2);
  EXPECT_EQ(rule[16], 0);
  EXPECT_EQ(rule[22], 1);
  EXPECT_EQ(rule[34], 0);
  EXPECT_EQ(rule[35], 0);  // outside the block reads 0
  EXPECT_EQ(rule[-1], 0);
  EXPECT_EQ(rule.m_ScreenState, -1);
  EXPECT_EQ(rule.m_ScreenRow, -1);
  FakeVariables vars;
  // The pattern i % 3 differs from the start values in the slots checked below: slot 0 goes from 1
  // to 0, and slots 16 and 34 go from 0 to 1.
  for (int i = 0; i < kRuleSlots; ++i) vars.SetInt("#rul", i, i % 3);
  rule.LoadVar();
  EXPECT_EQ(rule[0], 0);
  EXPECT_EQ(rule[16], 1);
  EXPECT_EQ(rule[34], 1);
}

TEST(Clearing, EachClearTouchesOnlyItsFields) {
  ZMJYakuInfo yaku;
  yaku.m_Yaku[0] = yaku.m_Yaku[57] = 2;
  yaku.m_Status = 2;
  yaku.m_Fu = 30;
  yaku.m_Han = 3;
  yaku.m_Tensu = 3900;
  yaku.m_Menzen = 0;
  // Only the yaku counts and the status go; fu, han, points and the closed-hand flag keep their
  // values.
  yaku.ClearYaku();
  EXPECT_EQ(yaku.m_Yaku[0] + yaku.m_Yaku[57] + yaku.m_Status, 0);
  EXPECT_EQ(yaku.m_Fu, 30);
  EXPECT_EQ(yaku.m_Han, 3);
  EXPECT_EQ(yaku.m_Tensu, 3900);
  EXPECT_EQ(yaku.m_Menzen, 0);

  ZMJRoundInfo round;
  round.m_LastTumo = round.m_OpenCom = round.m_Renchan = round.m_ItemFlag2 = round.m_ItemFlag3 = round.m_Rinshan = 1;
  round.m_AgariTensu = 8000;
  round.m_Honba = 2;
  round.m_CurPlayer = 1;
  for (int i = 0; i < 5; ++i) round.m_DoraHyouji[i] = round.m_UraHyouji[i] = round.m_DoraKind[i] = round.m_UraKind[i] = 10;
  round.ClearHandFlags();
  EXPECT_EQ(round.m_LastTumo + round.m_OpenCom + round.m_Renchan + round.m_ItemFlag2 + round.m_AgariTensu, 0);
  // These two belong to the turn, not the hand, so ClearHandFlags must leave both at 1 until
  // ClearTurnFlags runs.
  EXPECT_EQ(round.m_ItemFlag3 + round.m_Rinshan, 2);
  round.ClearTurnFlags();
  EXPECT_EQ(round.m_ItemFlag3 + round.m_Rinshan, 0);
  // The honba count and the current player outlast both clears.
  EXPECT_EQ(round.m_Honba, 2);
  EXPECT_EQ(round.m_CurPlayer, 1);
  // Dora slots are emptied to -1, the same "no tile" value that SetDoraKinds gives for an unusable
  // indicator.
  round.ClearDora();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(round.m_DoraHyouji[i], -1);
    EXPECT_EQ(round.m_UraHyouji[i], -1);
    EXPECT_EQ(round.m_DoraKind[i], -1);
    EXPECT_EQ(round.m_UraKind[i], -1);
  }
  ZMJRoundInfo fresh;
  // Five checks at -1 each add up to -5 in a new round.
  EXPECT_EQ(fresh.m_AgariCheck + fresh.m_ReachCheck + fresh.m_PonCheck + fresh.m_TiiCheck + fresh.m_KanCheck, -5);
}

// The copy is changed at several depths, down to the wait list inside a discard candidate. Had any
// of these lists been shared, the change to b would show up in a.
TEST(PlayerRecords, CopiesAreDeepAndSelfCopiesChangeNothing) {
  ZMJPlayerInfo a;
  a.m_Hand.m_Tehai = {10, 20, 30};
  a.m_Hand.m_Tumo = 40;
  ZMJMentu set;
  ASSERT_TRUE(set.SetMentu(1, 50, {50, 50, 50}));
  a.m_Hand.m_Mentu.push_back(set);
  a.m_Hand.m_YakuInfo.m_Yaku[3] = 1;
  a.m_Status.m_Tensu = 25000;
  a.m_Sutehai.m_Cand.resize(2);
  a.m_Sutehai.m_Cand[1].m_Mati = {3, 6};
  a.m_Kawa.push_back({110, 1, 0});
  ZMJPlayerInfo b = a;
  b.m_Hand.m_Tehai[0] = 90;
  b.m_Hand.m_Mentu[0].m_Hai[0] = 60;
  b.m_Sutehai.m_Cand[1].m_Mati.push_back(9);
  b.m_Kawa[0].m_Hai = 120;
  EXPECT_EQ(a.m_Hand.m_Tehai[0], 10);
  EXPECT_EQ(a.m_Hand.m_Mentu[0].m_Hai[0], 50);
  EXPECT_EQ(a.m_Sutehai.m_Cand[1].m_Mati.size(), 2u);
  EXPECT_EQ(a.m_Kawa[0].m_Hai, 110);
  // The self-copy must keep the nested lists as well as the plain fields, so both are checked
  // afterwards.
  ZMJPlayerInfo& self = a;
  a = self;
  EXPECT_EQ(a.m_Hand.m_Tehai, (std::vector<HaiID>{10, 20, 30}));
  EXPECT_EQ(a.m_Hand.m_Mentu.size(), 1u);
  EXPECT_EQ(a.m_Hand.m_YakuInfo.m_Yaku[3], 1);
  EXPECT_EQ(a.m_Status.m_Tensu, 25000);
  EXPECT_EQ(a.m_Kawa.size(), 1u);
}

// An empty discard row and a last discard that was taken both read as 0, so callers need one test
// for "nothing to call".
TEST(PlayerRecords, LastDiscard) {
  ZMJPlayerInfo p;
  EXPECT_EQ(p.GetLastSutehai(), 0);
  p.m_Kawa.push_back({110, 0, 0});
  p.m_Kawa.push_back({250, 0, 0});
  EXPECT_EQ(p.GetLastSutehai(), 250);
  // Taken out by a call: face down.
  p.m_Kawa.back().m_Hai = 0;
  // The earlier 110 is not returned in its place: only the last entry counts.
  EXPECT_EQ(p.GetLastSutehai(), 0);
}
