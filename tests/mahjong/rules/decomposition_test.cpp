// The decomposition against an independent brute-force partitioner, plus
// the shapes' edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "mahjong/rules/ai_assist.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"
#include "testing/scale.h"

using namespace zvn::testing;

namespace {

// ---- brute force: every way to cut the tiles into groups ----

// (call state, winning index, kind, key kind, red count)
using Sig = std::tuple<int, int, int, int, int>;
// shape, then the sorted set signatures
using Reading = std::pair<int, std::vector<Sig>>;

// A group of the brute force. kind is 1 for a pair, 2 for a sequence and 3 for a triplet, and is
// compared directly with the engine's m_Kind.
struct Group {
  int kind;
  std::vector<HaiID> hai;  // ascending
};

// The last digit of an id marks a red five and drops out in the division: 50 and 51 are both kind
// 5.
int KindOf(HaiID h) { return h / 10; }

// Puts the lowest remaining tile into each group it can start and recurses on the rest. That tile
// has to belong to some group, so no cut is missed. groups works as a stack shared by the whole
// recursion: each push is undone after its call, and found receives copies. There is no group of
// four, so four equal concealed tiles must be split up.
void Cut(std::multiset<HaiID> rest, std::vector<Group>& groups, bool pairTaken,
         std::vector<std::vector<Group>>& found) {
  if (rest.empty()) {
    // All tiles are used, but without a pair this is no winning hand and the cut is dropped.
    if (pairTaken) found.push_back(groups);
    return;
  }
  const HaiID low = *rest.begin();
  rest.erase(rest.begin());
  const int k = KindOf(low);
  // Distinct ids, so equal copies are tried once while a plain and a red five remain two choices.
  std::set<HaiID> ids(rest.begin(), rest.end());
  // Pair and triplet partners: any ids of the same kind.
  for (HaiID a : ids) {
    if (KindOf(a) != k) continue;
    std::multiset<HaiID> r1 = rest;
    // Erasing through the iterator removes one copy; erasing by value would take out all equal
    // tiles.
    r1.erase(r1.find(a));
    // One pair per cut: once it is taken, the deeper calls build triplets and sequences.
    if (!pairTaken) {
      groups.push_back({1, {low, a}});
      Cut(r1, groups, true, found);
      groups.pop_back();
    }
    std::set<HaiID> ids2(r1.begin(), r1.end());
    for (HaiID b : ids2) {
      // Skipping b < a keeps a triplet from being built twice. With 50 as the lowest tile, 50 and
      // 51 are taken in that order and not as 51 and 50.
      if (KindOf(b) != k || b < a) continue;
      std::multiset<HaiID> r2 = r1;
      r2.erase(r2.find(b));
      groups.push_back({3, {low, a, b}});
      Cut(r2, groups, pairTaken, found);
      groups.pop_back();
    }
  }
  // Sequences starting at the lowest tile.
  if (k < 30 && k % 10 <= 7) {
    for (HaiID a : ids) {
      if (KindOf(a) != k + 1) continue;
      for (HaiID b : ids) {
        if (KindOf(b) != k + 2) continue;
        std::multiset<HaiID> r2 = rest;
        r2.erase(r2.find(a));
        r2.erase(r2.find(b));
        groups.push_back({2, {low, a, b}});
        Cut(r2, groups, pairTaken, found);
        groups.pop_back();
      }
    }
  }
}

// The part of a set that is compared. The tiles themselves are left out; the key kind and the red
// count stand for them.
Sig SigOf(const ZMJMentu& m) {
  return {m.m_NakiState, m.m_AgariIndex, m.m_Kind, m.m_KeyKind, m.m_AkaCnt};
}

// The same signature for a brute-force group. It is concealed, so its call state is 0, and the key
// kind is that of its lowest tile. winIndex is -1 unless the winning tile is counted in this
// group.
Sig SigOf(const Group& g, int winIndex) {
  int red = 0;
  for (HaiID h : g.hai) red += h % 10;
  return {0, winIndex, g.kind, KindOf(g.hai[0]), red};
}

// Every reading, one per set the winning tile may complete.
std::set<Reading> BruteReadings(const ZMJHandInfo& hand) {
  std::multiset<HaiID> tiles(hand.m_Tehai.begin(), hand.m_Tehai.end());
  if (hand.m_Tumo != -1) tiles.insert(hand.m_Tumo);
  std::set<Reading> out;
  std::vector<Sig> calledSigs;
  for (const ZMJMentu& m : hand.m_Mentu) calledSigs.push_back(SigOf(m));

  // Thirteen orphans (no unconnected form without a status).
  if (hand.m_Mentu.empty() && tiles.size() == 14) {
    std::map<int, int> count;
    for (HaiID h : tiles) ++count[KindOf(h)];
    const int orphans[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};
    // Fourteen tiles of thirteen kinds leave exactly one kind doubled, so testing that all the
    // orphans are present completes the check.
    bool all = count.size() == 13;
    for (int k : orphans) all = all && count.count(k);
    if (all) {
      int pairKind = 0;
      for (auto [k, c] : count) {
        if (c == 2) pairKind = k;
      }
      // Shape 4 when the winning tile made the pair, as the other thirteen tiles then waited on
      // all the orphans, otherwise 3. The signature list is empty because this shape is not
      // divided into sets.
      out.insert({KindOf(hand.m_Tumo) == pairKind ? 4 : 3, {}});
      return out;
    }
  }

  std::vector<std::vector<Group>> cuts;
  std::vector<Group> groups;
  if (hand.m_Mentu.empty() && tiles.size() == 14) {
    // Seven pairs of seven different kinds.
    std::vector<HaiID> t(tiles.begin(), tiles.end());
    bool ok = true;
    std::vector<Group> pairs;
    for (size_t i = 0; i < 14 && ok; i += 2) {
      // The tiles are sorted, so comparing with the tile before is enough to refuse four of a kind
      // as two pairs.
      ok = KindOf(t[i]) == KindOf(t[i + 1]) && (i == 0 || KindOf(t[i]) != KindOf(t[i - 1]));
      pairs.push_back({1, {t[i], t[i + 1]}});
    }
    if (ok) {
      for (size_t w = 0; w < pairs.size(); ++w) {
        // Searches by id, not by kind. In the pair 50, 51 a winning 51 gives index 1; in a pair of
        // equal ids the first position is taken.
        auto it = std::find(pairs[w].hai.begin(), pairs[w].hai.end(), hand.m_Tumo);
        if (it == pairs[w].hai.end()) continue;
        std::vector<Sig> sigs;
        for (size_t i = 0; i < pairs.size(); ++i)
          sigs.push_back(SigOf(pairs[i], i == w ? int(it - pairs[w].hai.begin()) : -1));
        std::sort(sigs.begin(), sigs.end());
        // No return here: seven pairs such as 112233m 445566p 77s can also be read as sequences
        // and a pair, so the cuts below must still run.
        out.insert({2, sigs});
      }
    }
  }
  Cut(tiles, groups, false, cuts);
  for (const auto& cut : cuts) {
    // A tile that fits several groups gives one reading for each of them, with the mark in a
    // different place. Readings that come out equal merge in the set.
    for (size_t w = 0; w < cut.size(); ++w) {
      auto it = std::find(cut[w].hai.begin(), cut[w].hai.end(), hand.m_Tumo);
      if (it == cut[w].hai.end()) continue;
      // Called sets belong to the reading but are not searched for the winning tile.
      std::vector<Sig> sigs = calledSigs;
      for (size_t i = 0; i < cut.size(); ++i)
        sigs.push_back(SigOf(cut[i], i == w ? int(it - cut[w].hai.begin()) : -1));
      std::sort(sigs.begin(), sigs.end());
      out.insert({1, sigs});
    }
  }
  return out;
}

// Brings the engine's candidates into the form of BruteReadings. Sorting the signatures removes
// the order of the sets, and duplicates vanish in the set, which is why the caller compares the
// sizes as well.
std::set<Reading> EngineReadings(const std::vector<ZMJHandInfo>& cands) {
  std::set<Reading> out;
  for (const ZMJHandInfo& c : cands) {
    std::vector<Sig> sigs;
    for (const ZMJMentu& m : c.m_Mentu) sigs.push_back(SigOf(m));
    std::sort(sigs.begin(), sigs.end());
    out.insert({c.m_YakuInfo.m_Shape, sigs});
  }
  return out;
}

// Concealed and set tiles together, without m_Tumo, which the caller has to add where it is not
// yet among them.
std::multiset<HaiID> AllTiles(const ZMJHandInfo& h) {
  std::multiset<HaiID> t(h.m_Tehai.begin(), h.m_Tehai.end());
  for (const ZMJMentu& m : h.m_Mentu) t.insert(m.m_Hai.begin(), m.m_Hai.end());
  return t;
}

// ---- random hands ----

// The full tile set with one red five of characters, two of circles and one
// of bamboo.
class Wall {
 public:
  explicit Wall(std::mt19937& rng) : m_Rng(rng) {
    for (int k = 1; k <= 37; ++k) {
      if (k % 10 == 0 || k == 38) continue;
      // Red fives replace plain ones, so a kind still has four tiles: kind 15 has two plain and
      // two red.
      int red = k == 5 || k == 25 ? 1 : k == 15 ? 2 : 0;
      m_Plain[k] = 4 - red;
      m_Red[k] = red;
    }
  }
  // Takes one tile of the kind (red by chance when one is left); -1 if none.
  HaiID Take(int k) {
    if (m_Plain[k] + m_Red[k] == 0) return -1;
    // With both sorts left the choice is even; once the plain tiles are gone it has to be red.
    bool red = m_Red[k] > 0 && (m_Plain[k] == 0 || m_Rng() % 2 == 0);
    (red ? m_Red : m_Plain)[k]--;
    return k * 10 + (red ? 1 : 0);
  }
  int Left(int k) const { return m_Plain[k] + m_Red[k]; }

 private:
  // A reference, so drawing tiles advances the test's own generator and a seed fixes the whole
  // run.
  std::mt19937& m_Rng;
  int m_Plain[40] = {};
  int m_Red[40] = {};
};

// Bit s of suitMask admits suit s, with the honours as suit 3: mask 4 gives kinds 21 to 29 and 15
// gives all. At least one of the low four bits must be set, or the loop does not end.
int RandomKind(std::mt19937& rng, int suitMask) {
  for (;;) {
    int s = rng() % 4;
    if (!(suitMask >> s & 1)) continue;
    int n = s == 3 ? 1 + rng() % 7 : 1 + rng() % 9;
    return s * 10 + n;
  }
}

// A hand built from four sets and a pair: some sets called or declared as
// concealed quads. Returns false when the wall ran out of a kind.
bool BuildSetsHand(std::mt19937& rng, ZMJHandInfo& hand) {
  Wall wall(rng);
  hand.Clear();
  // One hand in three keeps to a single suit, where more readings overlap.
  const int suitMask = rng() % 3 == 0 ? 1 << (rng() % 3) : 15;
  std::vector<HaiID> tehai;
  for (int i = 0; i < 5; ++i) {
    const int k = RandomKind(rng, suitMask);
    std::vector<HaiID> set;
    const bool seq = i < 4 && k < 30 && k % 10 <= 7 && rng() % 2;
    const int kinds[3] = {k, seq ? k + 1 : k, seq ? k + 2 : k};
    const int n = i == 4 ? 2 : 3;
    for (int j = 0; j < n; ++j) {
      HaiID h = wall.Take(kinds[j]);
      // The hand is left half built here, so on false the caller has to drop it.
      if (h < 0) return false;
      set.push_back(h);
    }
    // The pair gets 7, which is no call, so at least two tiles stay concealed and the winning tile
    // below can be taken from them.
    const int call = i < 4 ? int(rng() % 8) : 7;
    // A quad needs a triplet and a fourth tile in the wall. When either is lacking the set simply
    // stays concealed.
    if (call == 0 && !seq && wall.Left(k) > 0) {
      set.push_back(wall.Take(k));
      ZMJMentu m;
      m.SetMentu(0, -1, set);  // a concealed quad
      hand.m_Mentu.push_back(m);
    } else if (call == 1) {
      ZMJMentu m;
      m.SetMentu(1, set.back(), set);
      hand.m_Mentu.push_back(m);
    } else {
      tehai.insert(tehai.end(), set.begin(), set.end());
    }
  }
  // After the shuffle the last tile is a random concealed one, so wins fall on all kinds of waits.
  std::shuffle(tehai.begin(), tehai.end(), rng);
  hand.m_Tumo = tehai.back();
  tehai.pop_back();
  hand.m_Tehai = tehai;
  hand.SortTehai();
  return true;
}

// Fourteen tiles with no plan, so losing hands are tested too. Take returns -1 for a used-up kind
// and another is drawn; even one suit has 36 tiles, so the loop ends.
void BuildRandomHand(std::mt19937& rng, ZMJHandInfo& hand, int suitMask) {
  Wall wall(rng);
  hand.Clear();
  while (hand.m_Tehai.size() < 14) {
    HaiID h = wall.Take(RandomKind(rng, suitMask));
    if (h >= 0) hand.m_Tehai.push_back(h);
  }
  hand.m_Tumo = hand.m_Tehai.back();
  hand.m_Tehai.pop_back();
  hand.SortTehai();
}

}  // namespace

TEST(Decomposition, AgreesWithBruteForceOnSeededHands) {
  RecordingErrorLogger log;
  std::mt19937 rng(20261219);
  const int total = Samples(100000);
  int wins = 0, tested = 0;
  std::vector<ZMJHandInfo> out;
  for (int i = 0; i < total; ++i) {
    ZMJHandInfo hand;
    // Of ten hands seven are built from sets, one is random over all suits and two are random
    // within one suit.
    const int mode = i % 10;
    if (mode < 7) {
      if (!BuildSetsHand(rng, hand)) continue;
    } else if (mode == 7) {
      BuildRandomHand(rng, hand, 15);
    } else {
      BuildRandomHand(rng, hand, 1 << (rng() % 3));  // dense one-suit
    }
    ++tested;
    const std::set<Reading> brute = BruteReadings(hand);
    const int code = ZMJAIAssist::ExtractHeadKoutu(hand, nullptr, &out);
    ASSERT_EQ(code == 0, !brute.empty()) << ZMJAIAssist::HandToText(hand);
    // Without an output list the engine must still come to the same code.
    ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(hand, nullptr, nullptr), code);
    if (code != 0) {
      ASSERT_EQ(code, 3);
      ASSERT_TRUE(out.empty());
      continue;
    }
    ++wins;
    std::multiset<HaiID> input = AllTiles(hand);
    // The input keeps the winning tile apart in m_Tumo, while a candidate already has it among its
    // sets or tiles, so it is added on this side alone.
    input.insert(hand.m_Tumo);
    for (const ZMJHandInfo& c : out) {
      ASSERT_EQ(AllTiles(c), input) << ZMJAIAssist::HandToText(hand);
      ASSERT_EQ(c.m_Tumo, hand.m_Tumo);
    }
    const std::set<Reading> engine = EngineReadings(out);
    // Equal sizes mean that no two candidates share a reading, which the comparison of the sets
    // below could not show.
    ASSERT_EQ(engine.size(), out.size()) << "duplicate candidates for " << ZMJAIAssist::HandToText(hand);
    ASSERT_EQ(engine, brute) << ZMJAIAssist::HandToText(hand);
  }
  // Guards against a generator that yields hardly any wins, with which the comparisons above would
  // prove little.
  EXPECT_GT(wins, tested / 2);
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST(Decomposition, ReturnCodes) {
  RecordingErrorLogger log;
  // Starts with three records, so the check for an empty list shows that a failing call clears it.
  std::vector<ZMJHandInfo> out(3);
  // Thirteen tiles in all.
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("123456789m1122p"), nullptr, &out), 2);
  EXPECT_TRUE(out.empty());
  // An undetermined set.
  ZMJHandInfo h = Hand("123456789m11p", "2p");
  // A default-made set has no kind yet. It gives code 1 and a log line.
  h.m_Mentu.push_back(ZMJMentu());
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(h, nullptr, &out), 1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::GetHandSizeLooks メンツの中に未確定メンツがあった."_sj));
  // Fourteen tiles, no shape.
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("1357m2468p1357s1z", "2z"), nullptr, &out), 3);
  // A tile id outside the tile set never reaches a count table.
  ZMJHandInfo bad = Hand("123456789m111p9p", "9p");
  // Before this change the hand wins with 123m 456m 789m 111p 99p, so code 3 comes from the bad id
  // alone. 385 lies just past the last kind, 37, and the 0 below lies before the first.
  bad.m_Tehai[0] = 385;
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(bad, nullptr, &out), 3);
  bad.m_Tehai[0] = 0;
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(bad, nullptr, &out), 3);
}

TEST(Decomposition, SevenPairsAndDoubleSequencesBothListed) {
  std::vector<ZMJHandInfo> out;
  // Besides seven pairs, shape 2, the tiles read as 123m 123m 456p 456p 77s, shape 1.
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("112233m445566p7s", "7s"), nullptr, &out), 0);
  std::set<int> shapes;
  for (const ZMJHandInfo& c : out) shapes.insert(c.m_YakuInfo.m_Shape);
  EXPECT_EQ(shapes, (std::set<int>{1, 2}));
  EXPECT_EQ(out.front().m_YakuInfo.m_Shape, 2);  // seven pairs come first
}

TEST(Decomposition, WinningTileInEverySetItCanComplete) {
  struct Row {
    const char* tehai;
    std::set<int> winKinds;
  } rows[] = {
      {"23444m111p999s11z", {ZMJMentu::kShuntu, ZMJMentu::kKoutu}},  // 234 + 444
      {"2344m111p999s777s", {ZMJMentu::kShuntu, ZMJMentu::kToitu}},  // 234 + 44
  };
  for (const Row& r : rows) {
    std::vector<ZMJHandInfo> out;
    ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand(r.tehai, "4m"), nullptr, &out), 0);
    std::set<int> winKinds;
    for (const ZMJHandInfo& c : out) {
      // Just one set per candidate may hold the winning mark; the other choice has to be a
      // candidate of its own.
      int marked = 0;
      for (const ZMJMentu& m : c.m_Mentu) {
        if (m.m_AgariIndex >= 0) {
          winKinds.insert(m.m_Kind);
          ++marked;
        }
      }
      EXPECT_EQ(marked, 1);
    }
    EXPECT_EQ(winKinds, r.winKinds) << r.tehai;
  }
}

TEST(Decomposition, IdenticalSequencesGiveOneCandidate) {
  std::vector<ZMJHandInfo> out;
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("112233m111p999s1z", "1z"), nullptr, &out), 0);
  // With the winning 3m the tiles make 123m twice. Marking one or the other gives the same sets
  // and index, so one candidate is left.
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("11223m111p999s11z", "3m"), nullptr, &out), 0);
  EXPECT_EQ(out.size(), 1u);  // the 3 completes either 1-2-3, both read alike
}

TEST(Decomposition, RedFivePairsOnlyWhenBothArePossible) {
  std::vector<ZMJHandInfo> out;
  // 4-5-5-red 5-6: the pair is 5-5 or 5-red 5, the sequence takes the other.
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("4550m111p999s777z", "6m"), nullptr, &out), 0);
  std::set<int> pairReds;
  // Reads the first set as the pair, so this check depends on the engine listing the pair first.
  for (const ZMJHandInfo& c : out) pairReds.insert(c.m_Mentu.front().m_AkaCnt);
  EXPECT_EQ(pairReds, (std::set<int>{0, 1}));
  // 4-red 5-6 and a pair elsewhere: only one way.
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("40m111p999s777z55s", "6m"), nullptr, &out), 0);
  EXPECT_EQ(out.size(), 1u);
}

TEST(Decomposition, FourIdenticalHonoursNeverFormSets) {
  std::vector<ZMJHandInfo> out;
  // Cut as 111z and 1z, the hand keeps two lone tiles, 1z and 5m, and has no pair. An undeclared
  // four of a kind does not count as a quad.
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("123m456p789s1111z", "5m"), nullptr, &out), 3);
  EXPECT_EQ(ZMJAIAssist::ExtractHeadKoutu(Hand("123m456p789s1111z", "5m"), nullptr, nullptr), 3);
}

TEST(Decomposition, ThirteenTileShapes) {
  RecordingErrorLogger log;
  struct Row {
    const char* tehai;
    const char* win;
    int rule22, rule33;
    bool firstTurn;
    int agariType;
    // 0 means that no win is expected. 3 is thirteen orphans, 4 its thirteen-sided wait and 5 the
    // unconnected hand; 6 and 7 are 3 and 4 when the hand is unconnected as well.
    int shape;
  } rows[] = {
      {"19m19p19s1234567z", "1m", 1, 0, false, 0, 4},  // thirteen-sided
      {"19m19p19s1234567z", "1m", 0, 0, false, 0, 3},  // no double yakuman
      {"119m19p19s123456z", "7z", 1, 0, false, 0, 3},
      {"119m19p19s123456z", "7z", 1, 1, true, 0, 6},   // also unconnected
      {"19m19p19s1234567z", "1m", 1, 1, true, 0, 7},
      {"19m19p19s1234567z", "1m", 1, 1, true, 1, 4},   // a ron is never unconnected
      {"147m258p369s1235z", "5z", 1, 1, true, 0, 5},
      {"147m258p369s1235z", "5z", 1, 1, false, 0, 0},  // not the first turn
      {"147m258p369s1235z", "5z", 1, 0, true, 0, 0},   // local yakuman off
      {"147m248p369s1235z", "5z", 1, 1, true, 0, 0},   // 2-4 are connected
  };
  for (const Row& r : rows) {
    // The rules are shared by the whole program, so each row starts from the defaults and the last
    // reset below keeps later tests free of these slots.
    MJRule().SetStartValues();
    MJRule().m_Slot[22] = r.rule22;
    MJRule().m_Slot[33] = r.rule33;
    ZMJPlayerStatus st;
    st.m_FirstTurn = r.firstTurn;
    std::vector<ZMJHandInfo> out;
    int code = ZMJAIAssist::ExtractHeadKoutu(Hand(r.tehai, r.win, r.agariType), &st, &out);
    if (r.shape == 0) {
      EXPECT_EQ(code, 3) << r.tehai;
      continue;
    }
    ASSERT_EQ(code, 0) << r.tehai;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_YakuInfo.m_Shape, r.shape) << r.tehai;
    // These shapes have no sets: all fourteen tiles stay in m_Tehai, with the winning tile sorted
    // in.
    EXPECT_EQ(out[0].m_Tehai.size(), 14u);
    EXPECT_TRUE(std::is_sorted(out[0].m_Tehai.begin(), out[0].m_Tehai.end()));
  }
  MJRule().SetStartValues();
}

TEST(Decomposition, CalledSetsAndTheClosedFlag) {
  std::vector<ZMJHandInfo> out;
  // A concealed quad keeps the hand closed; a chi opens it.
  ZMJHandInfo q = Hand("123m456p789s1s", "1s");
  q.m_Mentu.push_back(Called("5555z", 0));
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(q, nullptr, &out), 0);
  EXPECT_EQ(out[0].m_YakuInfo.m_Menzen, 1);
  q.m_Mentu[0] = Called("789m");
  ASSERT_EQ(ZMJAIAssist::ExtractHeadKoutu(q, nullptr, &out), 0);
  EXPECT_EQ(out[0].m_YakuInfo.m_Menzen, 0);
  // In a reading made of sets the concealed tiles have all moved into m_Mentu.
  EXPECT_TRUE(out[0].m_Tehai.empty());
  for (const ZMJMentu& m : out[0].m_Mentu) {
    // The winning tile completes a concealed set, so a called one must carry no mark.
    if (m.m_NakiState != 0) {
      EXPECT_EQ(m.m_AgariIndex, -1);
    }
  }
}

TEST(Decomposition, HandSizeLooks) {
  ZMJHandInfo h = Hand("1234m");
  h.m_Mentu.push_back(Called("1111z", 0));
  h.m_Mentu.push_back(Called("123p"));
  // A set counts as three tiles even when it is a quad: 4 + 3 + 3 = 10.
  EXPECT_EQ(ZMJAIAssist::GetHandSizeLooks(h), 10);
  h.m_Tumo = Tile("5m");
  EXPECT_EQ(ZMJAIAssist::GetHandSizeLooks(h), 10);  // the drawn tile is not counted
}
