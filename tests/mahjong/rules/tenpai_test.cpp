// Waits of every discard against an independent wait finder, furiten,
// unseen counts and the end-of-hand questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "mahjong/rules/ai_assist.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"
#include "testing/scale.h"

using namespace zvn::testing;

namespace {

// ---- an independent wait finder over kind counts ----

bool Sets(int* c, int need) {
  // The lowest kind left must either belong to a triplet of its own or start a sequence, since
  // nothing lower remains to pair it with. Trying these two at each step therefore covers every
  // way to split the tiles into sets.
  int k = 1;
  while (k < 38 && c[k] == 0) ++k;
  // Nothing is left to place. IsWin has checked the tile total beforehand, so the number of sets
  // still needed is zero here for a complete split.
  if (k >= 38) return need == 0;
  if (c[k] >= 3) {
    // The counts are changed in place and put back whatever the result, because the second attempt
    // here and the next pair tried in IsWin start from the same array.
    c[k] -= 3;
    const bool ok = Sets(c, need - 1);
    c[k] += 3;
    if (ok) return true;
  }
  // Honours start at kind 31 and form no sequences. The limit of 7 keeps a sequence inside its
  // suit: 7-8-9 is the last one, and 8 would run on to kind 10, which is no tile.
  if (k < 30 && k % 10 <= 7 && c[k + 1] && c[k + 2]) {
    --c[k], --c[k + 1], --c[k + 2];
    const bool ok = Sets(c, need - 1);
    ++c[k], ++c[k + 1], ++c[k + 2];
    if (ok) return true;
  }
  return false;
}

bool IsWin(int* c, int called) {
  int total = 0;
  for (int k = 0; k < 40; ++k) total += c[k];
  // A called set counts as three tiles, a quad too. With one called set the concealed part must
  // have 11 tiles, since 11 + 3 = 14.
  if (total + 3 * called != 14) return false;
  for (int k = 1; k < 38; ++k) {
    if (c[k] < 2) continue;
    // Each kind held at least twice is tried as the pair; the rest must then split into the sets
    // that are not called.
    c[k] -= 2;
    const bool ok = Sets(c, 4 - called);
    c[k] += 2;
    if (ok) return true;
  }
  // The two special shapes, seven pairs and thirteen orphans, exist only in a closed hand.
  if (called > 0) return false;
  int pairs = 0;
  // Exactly two are asked for, so four equal tiles do not pass as two pairs.
  for (int k = 0; k < 40; ++k) pairs += c[k] == 2;
  if (pairs == 7) return true;
  int orphans = 0, head = 0;
  for (int k : {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37}) {
    orphans += c[k] >= 1;
    head += c[k] == 2;
  }
  // With 14 tiles in total, holding all 13 kinds leaves a single tile over, which has to double
  // one of them.
  return orphans == 13 && head == 1;
}

std::vector<int> BruteWaits(const std::vector<HaiID>& tiles13, int called) {
  std::vector<int> waits;
  // Kinds are tried in rising order, so the result is sorted and can be compared directly with the
  // lists of the code under test.
  for (int k = 1; k < 38; ++k) {
    if (!zvn::IsTileKind(k)) continue;
    int c[40] = {};
    // A tile id is ten times its kind, plus a mark for the red five. The division folds both fives
    // into one kind, as red fives make no difference to waits.
    for (HaiID h : tiles13) ++c[h / 10];
    ++c[k];
    if (IsWin(c, called)) waits.push_back(k);
  }
  return waits;
}

// Rule, round and players are global and outlive a test, so each case starts by putting them back.
// The second player gets seat wind 2, which leaves one dealer at the table.
void ResetTable() {
  MJRule().SetStartValues();
  MJRound().Init();
  MJPlayer(0) = ZMJPlayerInfo();
  MJPlayer(1) = ZMJPlayerInfo();
  MJPlayer(0).m_Status.m_Tensu = MJPlayer(1).m_Status.m_Tensu = 25000;
  MJPlayer(1).m_Status.m_Kaze = 2;
}

// A near-winning hand: four sets and a pair, one tile swapped for a random
// one, sometimes a set called.
ZMJHandInfo NearWin(std::mt19937& rng) {
  // Starts over with a full set of tiles whenever a drawn set asks for a kind that is used up.
  // Counts left half taken do not matter, because left is rebuilt on each pass.
  for (;;) {
    int left[40] = {};
    for (int k = 1; k < 38; ++k) left[k] = zvn::IsTileKind(k) ? 4 : 0;
    const int suit = rng() % 3;
    const bool oneSuit = rng() % 3 == 0;
    auto kindIn = [&]() {
      // In a third of the hands all kinds come from one suit, which gives long runs with
      // overlapping waits; otherwise the honours take part as a fourth group.
      const int s = oneSuit ? suit : static_cast<int>(rng() % 4);
      return s * 10 + 1 + static_cast<int>(rng() % (s == 3 ? 7 : 9));
    };
    std::vector<HaiID> tiles;
    ZMJHandInfo h;
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) {
      const int k = kindIn();
      // The fifth group is the pair, so it must not become a sequence.
      const bool seq = i < 4 && k < 30 && k % 10 <= 7 && rng() % 2;
      std::vector<HaiID> set;
      for (int j = 0; j < (i == 4 ? 2 : 3); ++j) {
        const int kk = seq ? k + j : k;
        if (left[kk] == 0) ok = false;
        else --left[kk], set.push_back(kk * 10);
      }
      if (!ok) break;
      // About a quarter of the hands have their first set called, leaving 11 concealed tiles
      // instead of 14.
      if (i == 0 && rng() % 4 == 0) {
        ZMJMentu m;
        m.SetMentu(1, set.back(), set);
        h.m_Mentu.push_back(m);
      } else {
        tiles.insert(tiles.end(), set.begin(), set.end());
      }
    }
    if (!ok) continue;
    std::shuffle(tiles.begin(), tiles.end(), rng);
    int k;
    // The replacement is drawn only from kinds with a copy left, so the hand never holds five of a
    // kind.
    do k = kindIn();
    while (left[k] == 0);
    // The tiles were shuffled, so slot 0 is a random one. This must come before the drawn tile is
    // split off and the hand is sorted.
    tiles[0] = k * 10;  // one tile replaced
    h.m_Tumo = tiles.back();
    tiles.pop_back();
    h.m_Tehai = tiles;
    h.SortTehai();
    return h;
  }
}

}  // namespace

TEST(Tenpai, WaitsAgreeWithAnIndependentFinder) {
  RecordingErrorLogger log;
  std::mt19937 rng(777);
  const int total = Samples(5000);
  int tenpai = 0;
  for (int i = 0; i < total; ++i) {
    ResetTable();
    MJPlayer(0).m_Hand = NearWin(rng);
    const ZMJHandInfo& h = MJPlayer(0).m_Hand;
    const bool any = ZMJAIAssist::TenpaiCheck(0);
    const auto& cands = MJPlayer(0).m_Sutehai.m_Cand;
    // There is one candidate for each tile of the hand and a last one for discarding the drawn
    // tile.
    ASSERT_EQ(cands.size(), h.m_Tehai.size() + 1);
    bool brute = false;
    for (size_t d = 0; d <= h.m_Tehai.size(); ++d) {
      std::vector<HaiID> t = h.m_Tehai;
      // Discarding tile d means that the drawn tile takes its place. For the last index the hand
      // stays as it is, because the drawn tile itself goes.
      if (d < t.size()) t[d] = h.m_Tumo;
      // A kind the hand holds four of would need a fifth tile: such waits
      // are compared through GetMatiHaiList, which drops them.
      const std::vector<int> expected = BruteWaits(t, static_cast<int>(h.m_Mentu.size()));
      auto held = [&](int w) {
        int n = 0;
        for (HaiID x : t) n += x / 10 == w;
        return n;
      };
      std::vector<int> real, engine;
      for (int w : expected) {
        if (held(w) < 4) real.push_back(w);
      }
      for (int w : cands[d].m_Mati) {
        if (held(w) < 4) engine.push_back(w);
      }
      EXPECT_EQ(engine, real) << ZMJAIAssist::HandToText(h) << " discard " << d;
      EXPECT_EQ(cands[d].m_MatiCnt.size(), cands[d].m_Mati.size());
      // Only waits that can still be drawn are counted, so the check below runs one way:
      // TenpaiCheck may also answer true for a hand whose sole wait is a kind it already holds
      // four times.
      brute = brute || !real.empty();
      std::vector<int> listed;
      // GetMatiHaiList takes -1 for discarding the drawn tile, whereas the candidate list uses the
      // index just past the hand.
      ZMJAIAssist::GetMatiHaiList(h, d == h.m_Tehai.size() ? -1 : static_cast<int>(d), listed);
      EXPECT_EQ(listed, real);
    }
    if (brute) {
      EXPECT_TRUE(any);
    }
    tenpai += any;
  }
  // Guards the generator: if few hands were one tile from winning, the comparisons above would
  // mostly match empty lists.
  EXPECT_GT(tenpai, total / 3);
  EXPECT_TRUE(log.m_Lines.empty());
}

// A wait is furiten when one of its kinds lies in the player's own river, called away or not.
// Riichi furiten marks a candidate even when it has no wait, as with index 0, which breaks up a
// set. Index 13 is the drawn tile.
TEST(Tenpai, Furiten) {
  struct Row {
    const char* name;
    const char* river;
    bool reachFuriten;
    int discard;     // candidate index read
    bool furiten;
  } rows[] = {
      // Hand 23p 456m 789m 123s 55s + drawn 9z: discarding 9z waits 1-4 circles.
      {"clean river", "1m9s", false, 13, false},
      {"a wait in the river", "4p", false, 13, true},
      {"the other wait in the river", "1p", false, 13, true},
      {"a called discard still counts", "1pT", false, 13, true},
      {"riichi furiten, waits or not", "", true, 0, true},
      {"riichi furiten on the tenpai discard", "", true, 13, true},
      {"no wait, no furiten", "2p", false, 1, false},
  };
  for (const Row& r : rows) {
    ResetTable();
    MJPlayer(0).m_Hand = Hand("23p456m789m123s55s", "7z");
    MJPlayer(0).m_Hand.SortTehai();
    std::string river = r.river;
    // The trailing T is a mark of this table and no tile, so it has to go before the river text is
    // parsed.
    const bool taken = !river.empty() && river.back() == 'T';
    if (taken) river.pop_back();
    for (HaiID t : Tiles(river)) MJPlayer(0).m_Kawa.push_back({t, 0, static_cast<std::uint8_t>(taken)});
    MJPlayer(0).m_Status.m_ReachFuriten = r.reachFuriten;
    EXPECT_TRUE(ZMJAIAssist::TenpaiCheck(0)) << r.name;
    EXPECT_EQ(MJPlayer(0).m_Sutehai.m_Cand[r.discard].m_Furiten, r.furiten ? 1 : 0) << r.name;
  }
  // Discarding a tile that is itself a wait: 234p 456m 789m 123s 55s, the
  // 4 of circles dropped, waits 1-4 circles.
  ResetTable();
  MJPlayer(0).m_Hand = Hand("234p456m789m123s5s", "5s");
  MJPlayer(0).m_Hand.SortTehai();
  ZMJAIAssist::TenpaiCheck(0);
  const auto& cands = MJPlayer(0).m_Sutehai.m_Cand;
  const int four = 8;  // six characters, then 2p 3p 4p
  // The index is only right for the sorted order, so the tile is checked before its candidate is
  // read.
  ASSERT_EQ(MJPlayer(0).m_Hand.m_Tehai[four], Tile("4p"));
  EXPECT_EQ(cands[four].m_Mati, (std::vector<int>{11, 14}));
  // The river is empty after ResetTable, so the mark comes from the dropped 4 of circles itself.
  EXPECT_EQ(cands[four].m_Furiten, 1);
}

TEST(Tenpai, EqualTilesShareTheirEntry) {
  ResetTable();
  MJPlayer(0).m_Hand = Hand("2250p456m789m123s", "5s");
  MJPlayer(0).m_Hand.SortTehai();
  ZMJAIAssist::TenpaiCheck(0);
  const auto& c = MJPlayer(0).m_Sutehai.m_Cand;
  EXPECT_EQ(c.size(), 14u);
  EXPECT_EQ(c[6].m_Mati, c[7].m_Mati);  // the two 2s of circles
  // The plain and the red five are evaluated apart, to the same waits.
  EXPECT_EQ(c[8].m_Mati, c[9].m_Mati);
  // Without a drawn tile only the last entry is filled.
  MJPlayer(0).m_Hand = Hand("23p456m789m123s55s");
  EXPECT_TRUE(ZMJAIAssist::TenpaiCheck(0));
  EXPECT_EQ(MJPlayer(0).m_Sutehai.m_Cand.back().m_Mati, (std::vector<int>{11, 14}));
  EXPECT_TRUE(MJPlayer(0).m_Sutehai.m_Cand[0].m_Mati.empty());
  EXPECT_EQ(MJPlayer(0).m_Sutehai.m_MatiAll, (std::vector<int>{11, 14}));
  RecordingErrorLogger log;
  MJPlayer(0).m_Hand.Clear();
  // An empty hand is refused with a log entry instead of being evaluated.
  EXPECT_FALSE(ZMJAIAssist::TenpaiCheck(0));
  EXPECT_TRUE(log.Has("ZMJAIAssist::TenpaiCheck"));
}

TEST(Tenpai, UnseenCounts) {
  RecordingErrorLogger log;
  ResetTable();
  MJPlayer(0).m_Hand = Hand("23p456m789m123s55s", "1p");
  MJPlayer(1).m_Kawa = {{Tile("1p"), 0, 0}, {Tile("4p"), 0, 1}};  // the 4 was called
  ZMJMentu pon;
  pon.SetMentu(1, Tile("4p"), Tiles("444p"));
  // The called sets are added on top of a full hand. That is no legal hand, but the counting only
  // looks at the tiles.
  MJPlayer(0).m_Hand.m_Mentu.push_back(pon);
  MJPlayer(1).m_Hand.m_Mentu.push_back(Called("999m"));
  MJRound().m_DoraHyouji[0] = Tile("1p");
  int rest[40];
  ZMJAIAssist::GetRestCntTbl(0, rest);
  EXPECT_EQ(rest[11], 1);  // own 1p drawn, one in the river, the indicator
  EXPECT_EQ(rest[14], 1);  // three in the pon, the taken discard not again
  EXPECT_EQ(rest[9], 0);   // own 9m + the opponent's triplet
  EXPECT_EQ(rest[12], 3);
  // The array is indexed by kind and has gaps: 0, 10, 20, 30, 38 and 39 are no tiles and must stay
  // zero.
  EXPECT_EQ(rest[0] + rest[10] + rest[20] + rest[30] + rest[38] + rest[39], 0);
  int closed[40];
  ZMJAIAssist::GetClosedCntTbl(0, closed);
  // The closed count leaves the player's own concealed tiles in. For the 1 of circles only the
  // river tile and the indicator go off, 4 - 2 = 2, where the count above gave 1.
  EXPECT_EQ(closed[11], 2);
  EXPECT_EQ(closed[12], 4);
  EXPECT_EQ(closed[9], 1);
  EXPECT_TRUE(log.m_Lines.empty());
  // A fifth tile of a kind is logged.
  MJPlayer(1).m_Kawa.push_back({Tile("1p"), 0, 0});
  // Now three lie in the river, one is the drawn tile and one the indicator, five in all. The
  // number in the log text is the kind.
  MJPlayer(1).m_Kawa.push_back({Tile("1p"), 0, 0});
  ZMJAIAssist::GetRestCntTbl(0, rest);
  EXPECT_TRUE(log.Has("ZMJAIAssist::GetRestCntTbl(11)"));
  // Waits on a kind the hand holds four of: listed by the candidates, not by
  // GetMatiHaiList.
  ResetTable();
  ZMJHandInfo h = Hand("1111m234p567p789s", "");
  ZMJSutehaiInfo block;
  block.m_Cand.resize(14);
  EXPECT_TRUE(ZMJAIAssist::MakeMatiTbl(h, 13, block, false, nullptr, nullptr));
  EXPECT_EQ(block.m_Cand[13].m_Mati, (std::vector<int>{1}));  // a fifth 1 would complete it
  // The list starts with a dummy entry to show that the call clears it even when it finds no wait.
  std::vector<int> waits = {99};
  EXPECT_FALSE(ZMJAIAssist::GetMatiHaiList(h, -1, waits));
  EXPECT_TRUE(waits.empty());
}

TEST(Tenpai, AbortiveDrawsAndContinuation) {
  RecordingErrorLogger log;
  ResetTable();
  ZMJPlayerStatus st;
  st.m_FirstTurn = 1;
  EXPECT_TRUE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s23456p24z", "3z"), st));   // 9 kinds
  // The drawn tile counts towards the nine kinds, so changing it from an honour to the 7 of
  // circles is enough to lose the right.
  EXPECT_FALSE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s23456p24z", "7p"), st));  // 8 kinds
  st.m_FirstTurn = 0;
  EXPECT_FALSE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s23456p24z", "3z"), st));
  st.m_FirstTurn = 1;
  MJRule().m_Slot[5] = 0;
  EXPECT_FALSE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s23456p24z", "3z"), st));
  // The rule is switched on again first, so that the refusals below come from the tile count and
  // from the missing drawn tile.
  MJRule().m_Slot[5] = 1;
  EXPECT_FALSE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s2345p24z", "3z"), st));
  EXPECT_TRUE(log.Has("ZMJAIAssist::IsKyushuKyuhai(1)"));
  EXPECT_FALSE(ZMJAIAssist::IsKyushuKyuhai(Hand("19m19p19s23456p24z"), st));
  EXPECT_TRUE(log.Has("ZMJAIAssist::IsKyushuKyuhai(2)"));

  struct Quads {
    int user, com, rule4;
    // The hand is aborted at four quads shared by both players. Four held by one player go on, as
    // that player may still complete the four-quads yakuman.
    bool abort;
  } quads[] = {{3, 1, 1, true}, {2, 2, 1, true}, {4, 0, 1, false}, {0, 4, 1, false},
               {2, 1, 1, false}, {3, 1, 0, false}};
  for (const Quads& q : quads) {
    ResetTable();
    MJRule().m_Slot[4] = q.rule4;
    // The same quad is added several times; only the number of sets matters here, not their tiles.
    for (int i = 0; i < q.user; ++i) MJPlayer(0).m_Hand.m_Mentu.push_back(Called("1111z", 0));
    for (int i = 0; i < q.com; ++i) MJPlayer(1).m_Hand.m_Mentu.push_back(Called("2222z"));
    EXPECT_EQ(ZMJAIAssist::IsSukaikan(), q.abort) << q.user << "+" << q.com;
  }

  struct Nagashi {
    const char* user;
    const char* com;
    // Bit 0 of the mask is the user and bit 1 the computer. An empty river qualifies, so an empty
    // one against a 5 of characters gives 1.
    int rule34, mask;
  } nagashi[] = {{"19m1z", "5z9s", 1, 3}, {"19m2p", "5z", 1, 2}, {"", "5m", 1, 1},
                 {"19m", "19p", 0, 0},   {"2m", "3p", 1, 0}};
  for (const Nagashi& n : nagashi) {
    ResetTable();
    MJRule().m_Slot[34] = n.rule34;
    // The user's discards are entered as taken by the opponent, and they qualify all the same.
    for (HaiID t : Tiles(n.user)) MJPlayer(0).m_Kawa.push_back({t, 0, 1});
    for (HaiID t : Tiles(n.com)) MJPlayer(1).m_Kawa.push_back({t, 0, 0});
    MJPlayer(1).m_Kawa.push_back({0, 0, 0});  // a face-down entry is ignored
    EXPECT_EQ(ZMJAIAssist::GetNagashiManganMask(), n.mask) << n.user << "/" << n.com;
  }

  struct Renchan {
    int rule3, bakaze, dealer;
    std::uint8_t tenpai[2];
    bool keeps;
  } renchan[] = {
      {0, 0, 0, {0, 0}, true},  {1, 1, 0, {0, 0}, true},  {1, 0, 0, {0, 1}, false}, {1, 0, 0, {1, 0}, true},
      {2, 1, 1, {0, 1}, true},  {2, 1, 1, {1, 0}, false}, {7, 0, 1, {0, 1}, true},
  };
  for (const Renchan& r : renchan) {
    ResetTable();
    MJRule().m_Slot[3] = r.rule3;
    MJRound().m_Bakaze = r.bakaze;
    MJPlayer(r.dealer).m_Status.m_Kaze = 0;
    MJPlayer(1 - r.dealer).m_Status.m_Kaze = 2;
    EXPECT_EQ(ZMJAIAssist::IsRyukyokuRenchan(r.tenpai), r.keeps) << r.rule3 << r.bakaze << r.dealer;
  }
  ResetTable();
  // With both players on seat wind 2 there is no dealer to ask about, so the answer is false and
  // logged, although both are tenpai.
  MJPlayer(0).m_Status.m_Kaze = MJPlayer(1).m_Status.m_Kaze = 2;
  const std::uint8_t none[2] = {1, 1};
  EXPECT_FALSE(ZMJAIAssist::IsRyukyokuRenchan(none));
  EXPECT_TRUE(log.Has("ZMJAIAssist::IsRyukyokuRenchan"));
}
