// The template generator: golden walls of tiny templates under scripted
// draws, the invariants of many seeded builds, and the bounded passes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/sj.h"
#include "stock_test_support.h"
#include "testing/scale.h"
#include "testing/stock_templates.h"

namespace zvn::testing {
namespace {

using GeneratorTest = StockTest;

std::vector<HaiID> Ids(const std::vector<int>& kinds) {
  // Copy digit 0, so these are plain tiles; tests that expect a red five overwrite its slot with a
  // copy digit of 1.
  std::vector<HaiID> ids;
  for (int k : kinds) ids.push_back(k * 10);
  return ids;
}

// Kinds repeated: {{kind, times}, ...}.
std::vector<int> Runs(std::initializer_list<std::pair<int, int>> parts) {
  std::vector<int> kinds;
  // Keeps the order given and lets a kind appear in several runs, which the rotated walls below
  // need.
  for (auto [kind, times] : parts) kinds.insert(kinds.end(), times, kind);
  return kinds;
}

TEST_F(GeneratorTest, EmptyTemplatesUnderZeroDrawsGiveTheSetInOrder) {
  // Nothing is prepared; every shuffle keeps its order, so the streams are
  // the full set in ascending order and the dora go to the kinds of which
  // the supply holds none.
  ASSERT_TRUE(stock->CreateStock(1));
  // Seven kinds of four and three 8s make 31. The fourth 8 opens the computer's wall, which ends
  // after two 17s, and the swap tiles go on from the other two.
  EXPECT_EQ(stock->m_Row[0].m_Yama, Ids(Runs({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 3}})));
  EXPECT_EQ(stock->m_Row[1].m_Yama,
            Ids(Runs({{8, 1}, {9, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 4}, {16, 4}, {17, 2}})));
  EXPECT_EQ(stock->m_Row[0].m_Yobi, Ids(Runs({{17, 2}, {18, 4}, {19, 4}, {21, 4}})));
  EXPECT_EQ(std::vector<HaiID>(stock->m_DoraHyouji, stock->m_DoraHyouji + 10), Ids(Runs({{29, 4}, {22, 4}, {23, 2}})));
  EXPECT_EQ(std::vector<int>(stock->m_DoraKind, stock->m_DoraKind + 10), Runs({{21, 4}, {23, 4}, {24, 2}}));
  EXPECT_EQ(log.Count("::誰も持っていない牌検索"_sj), 1);
  // 10 pattern chances, 136 + 74 rest tiles, 10 dora picks, and per row the
  // shuffles of 31, 13 and 18 kinds.
  EXPECT_EQ(random.draws, 354);
  // The build's work state must be reset by the time it returns: indicator kinds back to -1 and
  // the kind lists empty, so nothing is carried into the next build.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(stock->m_DoraHyoujiKind[i], -1);
  EXPECT_TRUE(stock->m_Work[0].m_YamaKind.empty());
  EXPECT_TRUE(stock->m_Work[1].m_YobiKind.empty());
}

TEST_F(GeneratorTest, EmptyTemplatesUnderDrawsOfOneRotateEveryShuffle) {
  // A draw of 1 takes the second untaken element while two or more are
  // left, so every shuffle moves its first element to the end.
  random.after = 1;
  MJRule().m_Slot[16] = 1;  // red copy 1 of each five
  ASSERT_TRUE(stock->CreateStock(1));
  // Rotating all 31 leaves 1 1 2222 3333 444 as the deal and 4 5555 6666 7777 8888 1 as the draws.
  // Rotating the 13 and the 18 on their own then puts a 1 at index 12 and the 4 at index 30.
  std::vector<HaiID> row0 =
      Ids(Runs({{1, 1}, {2, 4}, {3, 4}, {4, 3}, {1, 1}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {1, 1}, {4, 1}}));
  // The fives fill indexes 13 to 16; copy 1, the second of them, is the red one.
  row0[14] = 51;
  EXPECT_EQ(stock->m_Row[0].m_Yama, row0);
  std::vector<HaiID> row1 = Ids(
      Runs({{9, 2}, {11, 4}, {12, 4}, {13, 2}, {9, 1}, {13, 1}, {14, 4}, {15, 4}, {16, 4}, {17, 3}, {9, 1}, {13, 1}}));
  // The circle fives start at index 18, so their copy 1 is at 19.
  row1[19] = 151;
  EXPECT_EQ(stock->m_Row[1].m_Yama, row1);
  EXPECT_EQ(stock->m_Row[0].m_Yobi, Ids(Runs({{17, 1}, {18, 4}, {19, 4}, {21, 4}, {22, 1}})));
  // The first dora is the 2-characters: the user holds it and only one
  // 1-characters is left for its indicator.
  EXPECT_EQ(std::vector<int>(stock->m_DoraKind, stock->m_DoraKind + 10),
            (std::vector<int>{2, 21, 21, 21, 21, 23, 23, 24, 23, 24}));
  EXPECT_EQ(std::vector<HaiID>(stock->m_DoraHyouji, stock->m_DoraHyouji + 10),
            Ids({1, 29, 29, 29, 29, 22, 22, 23, 22, 23}));
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST_F(GeneratorTest, PreparedTripletsAndPairsOpenTheStreams) {
  // One triplet and one pair per row: the user's triplet takes the first
  // kind, the computer's the next one with copies left; both pairs take the
  // 3-characters; the fill takes the rest of the set in order, and the deal
  // gathers the two useful tiles at the head.
  ZMJStockTemplete t;
  // Equal bounds fix each count, so the result does not depend on a number drawn from a range.
  t.m_MentuMin = t.m_MentuMax = 1;
  t.m_ToituMin = t.m_ToituMax = 1;
  t.m_KoutuMin = 1;
  t.m_GatherMin = t.m_GatherMax = 2;
  stock->m_PcTemplete = stock->m_ComTemplete = t;
  ASSERT_TRUE(stock->CreateStock(1));
  EXPECT_EQ(stock->m_Row[0].m_Yama,
            Ids(Runs({{1, 3}, {3, 2}, {1, 1}, {2, 1}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}})));
  // Kinds 1 to 3 are used up between the rows: four 1s, one 2 and two 3s for the user, three 2s
  // and two 3s for the computer. With 4 to 9 also in the user's wall, the computer's fill starts
  // at 11.
  EXPECT_EQ(stock->m_Row[1].m_Yama,
            Ids(Runs({{2, 3}, {3, 2}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 4}, {16, 4}, {17, 2}})));
  EXPECT_EQ(stock->m_Row[0].m_Yobi, Ids(Runs({{17, 2}, {18, 4}, {19, 4}, {21, 4}})));
}

// ---- invariants of seeded builds ----

bool IsYaochu(int kind) { return kind / 10 == 3 || kind % 10 == 1 || kind % 10 == 9; }

// Four sets and a pair, by brute force over a count table.
bool Sets(int* c, int sets) {
  // Leftover tiles are not looked at here. The result means a complete hand only because the
  // callers pass 14 tiles, which a pair and four sets use up.
  if (sets == 0) return true;
  int k = 0;
  while (k < 40 && c[k] == 0) ++k;
  if (k == 40) return false;
  // The lowest kind left must belong to some set, so it is either in a triplet or the low end of a
  // run; no other choice needs trying. The counts are restored before returning, on success too,
  // so the caller's table is unchanged.
  if (c[k] >= 3) {
    c[k] -= 3;
    bool ok = Sets(c, sets - 1);
    c[k] += 3;
    if (ok) return true;
  }
  // The bounds keep a run inside its suit: 7 may start 7-8-9, while 8 may not, and honours from 31
  // up form no runs.
  if (k < 30 && k % 10 <= 7 && c[k + 1] > 0 && c[k + 2] > 0) {
    --c[k], --c[k + 1], --c[k + 2];
    bool ok = Sets(c, sets - 1);
    ++c[k], ++c[k + 1], ++c[k + 2];
    if (ok) return true;
  }
  return false;
}

bool IsStandardWin(int* c) {
  for (int k = 0; k < 40; ++k) {
    if (c[k] < 2) continue;
    // Each kind held twice is tried as the head, since the first pair found may be part of a
    // triplet. The two tiles go back before the result is used.
    c[k] -= 2;
    bool ok = Sets(c, 4);
    c[k] += 2;
    if (ok) return true;
  }
  return false;
}

// Any winning shape of fourteen concealed tiles: four sets and a pair,
// seven distinct pairs, thirteen orphans.
bool IsWin(const std::vector<int>& kinds) {
  int c[40] = {};
  for (int k : kinds) ++c[k];
  if (IsStandardWin(c)) return true;
  int pairs = 0, orphans = 0;
  for (int k = 0; k < 40; ++k) {
    // Exactly two, so four equal tiles do not pass as two pairs.
    pairs += c[k] == 2;
    // IsYaochu is also true for 30, 38 and 39, which are no tiles; the two extra conditions leave
    // the thirteen real kinds.
    if (IsYaochu(k) && k % 10 != 0 && k < 38) orphans += c[k] > 0;
  }
  if (pairs == 7) return true;
  int yaochuTiles = 0;
  for (int k = 0; k < 40; ++k)
    if (IsYaochu(k) && k % 10 != 0 && k < 38) yaochuTiles += c[k];
  // All thirteen kinds present and fourteen such tiles means one is doubled and nothing else is in
  // the hand.
  return orphans == 13 && yaochuTiles == 14;
}

// Takes the half-open range from..to; the list must hold at least that many tiles.
std::vector<int> KindsOf(const std::vector<HaiID>& tiles, std::size_t from, std::size_t to) {
  std::vector<int> kinds;
  for (std::size_t i = from; i < to; ++i) kinds.push_back(tiles[i] / 10);
  return kinds;
}

// What a row's deal must show for its template.
void CheckDeal(const ZMJStock& s, int row, const ZMJStockTemplete& t) {
  const std::vector<HaiID>& wall = s.m_Row[row].m_Yama;
  // The first 13 tiles are the deal, and index 13 is the row's first draw, which the winning-hand
  // checks add.
  std::vector<int> deal = KindsOf(wall, 0, 13);
  int c[40] = {};
  for (int k : deal) ++c[k];
  auto countIf = [&](std::function<bool(int)> pred) {
    int n = 0;
    for (int k : deal) n += pred(k);
    return n;
  };
  switch (t.m_GatherType) {
    case 1:
      // A minimum of 13 asks for a hand one tile short of winning. Any other value asks for a win
      // with the first draw.
      if (t.m_GatherMin != 13) {
        ASSERT_TRUE(IsWin(KindsOf(wall, 0, 14))) << "row " << row;
      } else {
        bool waits = false;
        for (int k = 1; k <= 37 && !waits; ++k) {
          // 10, 20 and 30 lie between the groups and are no tiles.
          if (k % 10 == 0) continue;
          std::vector<int> hand = deal;
          hand.push_back(k);
          waits = IsWin(hand);
        }
        ASSERT_TRUE(waits) << "row " << row;
        // The first draw must not complete the hand, or it would be the winning case instead.
        ASSERT_FALSE(IsWin(KindsOf(wall, 0, 14))) << "row " << row;
      }
      break;
    case 2: {
      // The user's own wind is east and the computer's west. East counts for both rows because the
      // seeded test sets the round wind to 0.
      int seat = row == 0 ? 31 : 33;
      bool triplet = c[35] >= 3 || c[36] >= 3 || c[37] >= 3 || c[31] >= 3 || c[seat] >= 3;
      ASSERT_TRUE(triplet) << "row " << row;
      break;
    }
    case 3: {
      int pairs = 0;
      // Four equal tiles count as two pairs here, unlike in IsWin.
      for (int k = 0; k < 40; ++k) pairs += c[k] / 2;
      ASSERT_GE(pairs, t.m_GatherMin);
      break;
    }
    case 4:
      ASSERT_GE(countIf([](int k) { return k < 30 && k % 10 >= 2 && k % 10 <= 8; }), t.m_GatherMin);
      break;
    case 5:
      // Only the first of the ten dora matters; the others may be missing from the deal.
      ASSERT_GE(c[s.m_DoraKind[0]], t.m_GatherMin);
      break;
    case 6:
      ASSERT_GE(countIf([](int k) { return k > 30; }), t.m_GatherMin);
      break;
    case 7: {
      int best = 0;
      // The template does not name the suit, so the fullest one is measured.
      for (int suit = 0; suit < 3; ++suit)
        best = std::max(best, countIf([suit](int k) { return k < 30 && k / 10 == suit; }));
      ASSERT_GE(best, t.m_GatherMin);
      break;
    }
    case 8:
      ASSERT_GE(c[31] + c[34], t.m_GatherMin);
      break;
    default:
      break;
  }
}

void CheckSupply(const ZMJStock& s, int rule) {
  ASSERT_EQ(s.m_Row[0].m_Yama.size(), 31u);
  ASSERT_EQ(s.m_Row[1].m_Yama.size(), 31u);
  ASSERT_EQ(s.m_Row[0].m_Yobi.size(), 14u);
  ASSERT_TRUE(s.m_Row[1].m_Yobi.empty());
  std::vector<HaiID> all = s.m_Row[0].m_Yama;
  all.insert(all.end(), s.m_Row[1].m_Yama.begin(), s.m_Row[1].m_Yama.end());
  all.insert(all.end(), s.m_Row[0].m_Yobi.begin(), s.m_Row[0].m_Yobi.end());
  all.insert(all.end(), s.m_DoraHyouji, s.m_DoraHyouji + 10);
  // 31 + 31 + 14 + 10 tiles. Kinds and reds are counted over all of them together, so a copy given
  // out twice between two parts is caught.
  ASSERT_EQ(all.size(), 86u);
  int kinds[40] = {}, reds[40] = {};
  for (HaiID t : all) {
    ASSERT_TRUE(zvn::IsValidHai(t)) << t;
    ++kinds[t / 10];
    // The copy digit is 1 on a red tile and 0 on a plain one, so the sum is the number of reds.
    reds[t / 10] += t % 10;
  }
  for (int k = 0; k < 40; ++k) ASSERT_LE(kinds[k], 4) << "kind " << k;
  // Upper bounds only, since a red five may be among the tiles left out of the 86. Rule 0 allows
  // no reds, rule 1 one of each five, and rule 2 a second red circle five.
  ASSERT_LE(reds[5], rule >= 1 ? 1 : 0);
  ASSERT_LE(reds[15], rule == 1 ? 1 : rule == 2 ? 2 : 0);
  ASSERT_LE(reds[25], rule >= 1 ? 1 : 0);
  for (int i = 0; i < 10; ++i) {
    // The dora must follow from the indicator actually placed, even where the template chose the
    // dora first.
    ASSERT_EQ(s.m_DoraKind[i], zvn::NextDoraKind(s.m_DoraHyouji[i] / 10));
    ASSERT_EQ(s.m_DoraHyoujiKind[i], -1);
  }
  for (int r = 0; r < 2; ++r) {
    ASSERT_TRUE(s.m_Work[r].m_YamaKind.empty());
    ASSERT_TRUE(s.m_Work[r].m_Agari.empty());
  }
}

struct Pairing {
  const char* name;
  ZMJStockTemplete pc, com;
};

std::vector<Pairing> Pairings() {
  // The argument picks the form that CheckDeal tests: 0 for a complete hand, 13 for tenpai. The
  // dora minimum of 1 also turns on the first-dora check.
  auto agari = [](int min) {
    return ShapedTemplete([min](ZMJStockTemplete& t) {
      t.m_GatherType = 1;
      t.m_GatherMin = min;
      t.m_DoraMin = 1;
    });
  };
  auto specific = [](int type, int min, int max) {
    return ShapedTemplete([=](ZMJStockTemplete& t) {
      t.m_GatherType = type;
      t.m_GatherMin = min;
      t.m_GatherMax = max;
    });
  };
  ZMJStockTemplete legal = ShapedTemplete([](ZMJStockTemplete& t) {
    t.m_MentuMin = 2;
    t.m_MentuMax = 4;
    t.m_ToituMax = 3;
    t.m_GatherMin = 3;
    t.m_GatherMax = 6;
    t.m_GatherReach = 3;
  });
  // The first template of a pair goes to the user and the second to the computer. Both rows draw
  // on one tile set, so each pair also tests two demands competing for the same tiles.
  return {
      {"winning hand and tenpai", agari(0), agari(13)},
      {"tenpai and useful tiles", agari(13), legal},
      {"pairs and value honours", specific(3, 4, 6), specific(2, 1, 2)},
      {"simples and dora", specific(4, 6, 9), specific(5, 1, 2)},
      {"honours and one suit", specific(6, 2, 4), specific(7, 6, 9)},
      {"east and north and useful tiles", specific(8, 1, 3), legal},
  };
}

TEST_F(GeneratorTest, SeededBuildsKeepTheSupplyWhole) {
  CMersenneTwister mt;
  // A fixed seed makes a failing run number reproducible.
  mt.SetSeed(20261219);
  // The generator is captured by reference and must outlive the builds; it replaces the scripted
  // draws.
  stock->SetRandom([&] { return mt.Get(); });
  MJRound().m_Bakaze = 0;
  int runs = Samples(10000);
  for (const Pairing& p : Pairings()) {
    SCOPED_TRACE(p.name);
    stock->m_PcTemplete = p.pc;
    stock->m_ComTemplete = p.com;
    for (int i = 0; i < runs; ++i) {
      // Rotates the red-five rule so that every pairing meets all three settings.
      int rule = i % 3;
      MJRule().m_Slot[16] = rule;
      ASSERT_TRUE(stock->CreateStock(1));
      ASSERT_NO_FATAL_FAILURE(CheckSupply(*stock, rule)) << "run " << i;
      ASSERT_NO_FATAL_FAILURE(CheckDeal(*stock, 0, p.pc)) << "run " << i;
      ASSERT_NO_FATAL_FAILURE(CheckDeal(*stock, 1, p.com)) << "run " << i;
      // A row whose template asks for the first dora holds it.
      for (int r = 0; r < 2; ++r) {
        // The whole wall of 31 is searched, not only the deal, as the dora may come with a later
        // draw.
        if ((r == 0 ? p.pc : p.com).m_DoraMin == 0) continue;
        const std::vector<HaiID>& wall = stock->m_Row[r].m_Yama;
        ASSERT_TRUE(std::any_of(wall.begin(), wall.end(), [&](HaiID t) { return t / 10 == stock->m_DoraKind[0]; }))
            << "run " << i << " row " << r;
      }
    }
  }
  // A build that falls back to the plain shuffle also returns true, so only the log shows that
  // every template was met.
  EXPECT_EQ(log.Count("ZMJStock::CreateStock 生成失敗"_sj), 0);
  EXPECT_EQ(log.Count("ZMJStock::ConvertStockIDtoStockHai"), 0);
}

// ---- bounds ----

TEST_F(GeneratorTest, UnsatisfiableTemplateFallsBackToThePlainShuffle) {
  struct Case {
    const char* name;
    std::function<void(ZMJStockTemplete&)> shape;
  };
  // None can be met: a kind has four copies, twelve sets need 36 tiles of a 31-tile wall, no sets
  // are prepared for the winning hand, and thirteen dealt tiles hold at most six pairs.
  const Case cases[] = {
      {"five copies of the first dora", [](ZMJStockTemplete& t) { t.m_DoraMin = 5; }},
      {"more sets than a stream holds", [](ZMJStockTemplete& t) { t.m_MentuMin = t.m_MentuMax = 12; }},
      {"a winning hand without sets", [](ZMJStockTemplete& t) { t.m_GatherType = 1; }},
      {"pairs that never come",
       [](ZMJStockTemplete& t) {
         t.m_GatherType = 3;
         t.m_GatherMin = 14;
       }},
  };
  CMersenneTwister mt;
  stock->SetRandom([&] { return mt.Get(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    monitor.m_Calls.clear();
    ZMJStockTemplete t;
    c.shape(t);
    stock->m_PcTemplete = stock->m_ComTemplete = t;
    // Giving up on the template is no failure for the caller: the result is true, with one log
    // line and the plain shuffle shown on the monitor.
    EXPECT_TRUE(stock->CreateStock(1));
    EXPECT_EQ(log.Count("ZMJStock::CreateStock 生成失敗"_sj), 1);
    EXPECT_EQ(monitor.m_Rows["＜洗牌テンプレ＞"_sj], "完全ヒラ"_sj);
    CheckSupply(*stock, 0);
  }
  // A normal build without a stacking file takes the same way.
  log.Clear();
  EXPECT_TRUE(stock->CreateStock(0));
  EXPECT_EQ(log.Count("ZMJStock::CreateStock 生成失敗"_sj), 1);
}

TEST_F(GeneratorTest, RangeBelowItsMinimumTakesTheMinimumWithoutADraw) {
  // Each template pair builds the same wall from the same seed: a range
  // whose maximum is below its minimum acts as the minimum alone.
  auto build = [&](std::function<void(ZMJStockTemplete&)> shape) {
    CMersenneTwister mt;
    // Both builds start at the same point of the same sequence. One extra draw for the reversed
    // range would shift all later numbers and change the walls.
    mt.SetSeed(99);
    stock->SetRandom([&] { return mt.Get(); });
    ZMJStockTemplete t = ShapedTemplete([](ZMJStockTemplete&) {});
    shape(t);
    stock->m_PcTemplete = stock->m_ComTemplete = t;
    EXPECT_TRUE(stock->CreateStock(1));
    return std::vector<std::vector<HaiID>>{stock->m_Row[0].m_Yama, stock->m_Row[1].m_Yama, stock->m_Row[0].m_Yobi};
  };
  struct Case {
    const char* name;
    std::function<void(ZMJStockTemplete&)> reversed, single;
  };
  // The useful-tiles case also gives the two sides different reach values, 4 and 1, and still
  // expects equal walls: with a single value to take, the reach must not matter.
  const Case cases[] = {
      {"sets", [](ZMJStockTemplete& t) { t.m_MentuMin = 4, t.m_MentuMax = 1; },
       [](ZMJStockTemplete& t) { t.m_MentuMin = t.m_MentuMax = 4; }},
      {"pairs", [](ZMJStockTemplete& t) { t.m_ToituMin = 2, t.m_ToituMax = -5; },
       [](ZMJStockTemplete& t) { t.m_ToituMin = t.m_ToituMax = 2; }},
      {"useful tiles", [](ZMJStockTemplete& t) { t.m_GatherMin = 5, t.m_GatherMax = 2, t.m_GatherReach = 4; },
       [](ZMJStockTemplete& t) { t.m_GatherMin = t.m_GatherMax = 5, t.m_GatherReach = 1; }},
      {"pairs gathered", [](ZMJStockTemplete& t) { t.m_GatherType = 3, t.m_GatherMin = 2, t.m_GatherMax = 0; },
       [](ZMJStockTemplete& t) { t.m_GatherType = 3, t.m_GatherMin = t.m_GatherMax = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(build(c.reversed), build(c.single));
  }
}

TEST_F(GeneratorTest, HugeTemplateValuesStayBounded) {
  CMersenneTwister mt;
  stock->SetRandom([&] { return mt.Get(); });
  ZMJStockTemplete t;
  t.m_ToituMin = t.m_ToituMax = 2147483647;
  t.m_KanzaiRate = t.m_SuitukiRate = t.m_TandokuRate = 2147483647;
  t.m_ShuntuMin = t.m_YaochuMin = 2147483647;
  // The smallest int, written as a difference because 2147483648 does not fit an int. With the
  // largest int as maximum, the width of the range does not fit one either.
  t.m_GatherMin = -2147483647 - 1;
  t.m_GatherMax = 2147483647;
  t.m_GatherReach = 2147483647;
  stock->m_PcTemplete = stock->m_ComTemplete = t;
  EXPECT_TRUE(stock->CreateStock(1));
  // Only the supply is checked, not the log, so a wall from the template and one from the plain
  // shuffle both pass.
  CheckSupply(*stock, 0);
}

TEST_F(GeneratorTest, WindsOutOfRangeBuildNoTileOutsideTheTables) {
  // Value-honour triplets of winds the round state should never hold.
  CMersenneTwister mt;
  stock->SetRandom([&] { return mt.Get(); });
  ZMJStockTemplete t = ShapedTemplete([](ZMJStockTemplete& t) {
    // The high value-honour rates are there to make the build use the winds set below.
    t.m_YakuRate[4] = 10000;
    t.m_YakuStep[4] = 10000;
    t.m_GatherType = 1;
  });
  stock->m_PcTemplete = stock->m_ComTemplete = t;
  for (int wind : {-1, 7, 1000}) {
    MJRound().m_Bakaze = wind;
    // The computer's wind gets the opposite sign, so each pass has one value below the range or
    // both outside it: -1 with 1, 7 with -7, 1000 with -1000.
    MJPlayer(1).m_Status.m_Kaze = -wind;
    // The generator runs on between builds, so the twenty walls come from different draws.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(stock->CreateStock(1));
  }
}

}  // namespace
}  // namespace zvn::testing
