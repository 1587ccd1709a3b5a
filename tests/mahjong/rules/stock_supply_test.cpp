// The supply of a hand: the plain shuffle, the deal, the draws with the
// cross-draw rule, the replay, the winning-tile search, the dora reveal and
// the last-chance draw.
#include <algorithm>
#include <map>

#include "platform/random.h"
#include "platform/sj.h"
#include "stock_test_support.h"
#include "testing/scale.h"

namespace zvn::testing {
namespace {

using SupplyTest = StockTest;

// Row 0's wall holds markers 1000 + position, row 1's 2000 + position, so a
// drawn tile tells its stream and place.
void MarkWalls(ZMJStock& s) {
  for (int r = 0; r < 2; ++r) {
    s.m_Row[r].m_Yama.clear();
    for (int p = 0; p < 31; ++p) s.m_Row[r].m_Yama.push_back((r + 1) * 1000 + p);
  }
}

TEST_F(SupplyTest, ShuffleListTakesTheRthUntakenElementInOriginalOrder) {
  std::vector<int> list = {10, 20, 30, 40};
  // 6 mod 4 = 2, 3 mod 3 = 0, 5 mod 2 = 1, 99 mod 1 = 0.
  Script({6, 3, 5, 99});
  stock->ShuffleList(list);
  EXPECT_EQ(list, (std::vector<int>{30, 10, 40, 20}));
  EXPECT_EQ(random.draws, 4);

  std::vector<int> empty;
  stock->ShuffleList(empty);
  EXPECT_EQ(random.draws, 4);
}

TEST_F(SupplyTest, PlainShuffleDealsTheFullSetInItsOrder) {
  // With every draw 0 the shuffle keeps the ascending order of the set, so
  // each stream shows which slice of the 136 tiles it took.
  struct Case {
    int rule;
    int red5, red15;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 0, 0}}) {
    SCOPED_TRACE(c.rule);
    MJRule().m_Slot[16] = c.rule;
    random = ScriptedRandom();
    monitor.m_Calls.clear();
    stock->ShuffleStock();
    EXPECT_EQ(random.draws, 136);
    ASSERT_EQ(stock->m_Row[0].m_Yama.size(), 31u);
    ASSERT_EQ(stock->m_Row[0].m_Yobi.size(), 14u);
    ASSERT_EQ(stock->m_Row[1].m_Yama.size(), 31u);
    EXPECT_TRUE(stock->m_Row[1].m_Yobi.empty());

    std::vector<HaiID> all = stock->m_Row[0].m_Yama;
    all.insert(all.end(), stock->m_Row[0].m_Yobi.begin(), stock->m_Row[0].m_Yobi.end());
    all.insert(all.end(), stock->m_Row[1].m_Yama.begin(), stock->m_Row[1].m_Yama.end());
    all.insert(all.end(), stock->m_DoraHyouji, stock->m_DoraHyouji + 10);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(std::count(all.begin(), all.end(), 51), c.red5);
    EXPECT_EQ(std::count(all.begin(), all.end(), 151), c.red15);
    EXPECT_EQ(std::count(all.begin(), all.end(), 50), 4 - c.red5);
    EXPECT_EQ(std::count(all.begin(), all.end(), 150), 4 - c.red15);
    // 5-bamboo lies beyond the 86th tile; only the 8-bamboo indicators are.
    EXPECT_EQ(std::vector<HaiID>(all.begin() + 76, all.end()),
              (std::vector<HaiID>{220, 220, 220, 220, 230, 230, 230, 230, 240, 240}));
    EXPECT_EQ(std::vector<int>(stock->m_DoraKind, stock->m_DoraKind + 10),
              (std::vector<int>{23, 23, 23, 23, 24, 24, 24, 24, 25, 25}));
    EXPECT_EQ(monitor.m_Calls, (std::vector<std::string>{std::string("＜洗牌テンプレ＞"_sj) + ":" + "完全ヒラ"_sj}));
  }
}

TEST_F(SupplyTest, CrossDrawChanceGrowsOverTheLast32Draws) {
  struct Case {
    double scale, exponent;
    int rest;
    int chance;  // in 10000
  };
  const Case cases[] = {
      {100, 1, 33, 0},    {100, 1, 32, 312},   {100, 1, 17, 5000}, {100, 2, 17, 2500}, {30, 2, 9, 1687},
      {100, 1, 1, 10000}, {400, 1, 17, 20000}, {0, 1, 1, 0},       {-50, 1, 1, 0},  // a negative scale never crosses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " " << c.exponent << " rest " << c.rest);
    auto decide = [&](uint32_t g) {
      stock->ClearStock();
      MarkWalls(*stock);
      stock->m_CrossScale = c.scale;
      stock->m_CrossExp = c.exponent;
      stock->m_TumoPos[0] = 31 - (c.rest + 1) / 2;
      stock->m_TumoPos[1] = 31 - c.rest / 2;
      EXPECT_EQ(stock->GetRestTumoCnt(), c.rest);
      Script({g});
      random.draws = 0;
      HaiID tile;
      EXPECT_EQ(stock->GetTumo(0, tile, false), 0);
      EXPECT_EQ(random.draws, 1);
      EXPECT_EQ(stock->m_CrossLog.size(), 1u);
      return bool(stock->m_CrossLog.back());
    };
    if (c.chance > 0) {
      EXPECT_TRUE(decide(std::min(c.chance, 10000) - 1));
    }
    if (c.chance < 10000) {
      EXPECT_FALSE(decide(c.chance));
    }
  }
}

TEST_F(SupplyTest, DrawsFollowTheDecisionAndFallBackWhenAStreamIsUsedUp) {
  MarkWalls(*stock);
  stock->m_CrossScale = 100;
  stock->m_TumoPos[0] = 20;
  stock->m_TumoPos[1] = 20;
  HaiID tile;
  Script({0, 9999});
  EXPECT_EQ(stock->GetTumo(0, tile, false), 0);
  EXPECT_EQ(tile, 2020);  // crossed
  EXPECT_EQ(stock->GetTumo(0, tile, false), 0);
  EXPECT_EQ(tile, 1020);

  // Row 0 used up: every draw comes from row 1 whatever the decision.
  stock->m_TumoPos[0] = 31;
  Script({9999, 0});
  EXPECT_EQ(stock->GetTumo(0, tile, false), 0);
  EXPECT_EQ(tile, 2021);
  EXPECT_EQ(stock->GetTumo(1, tile, false), 0);
  EXPECT_EQ(tile, 2022);

  stock->m_TumoPos[1] = 31;
  EXPECT_EQ(stock->GetRestTumoCnt(), 0);
  EXPECT_EQ(stock->GetTumo(0, tile, false), -1);
  EXPECT_EQ(log.Count("ZMJStock::GetTumo(1)"), 1);
}

TEST_F(SupplyTest, NoCrossDrawsNoRandomValueAndRecordsAStraightDraw) {
  MarkWalls(*stock);
  stock->m_CrossScale = 100;
  stock->m_TumoPos[0] = stock->m_TumoPos[1] = 30;
  HaiID tile;
  EXPECT_EQ(stock->GetTumo(1, tile, true), 0);
  EXPECT_EQ(tile, 2030);
  EXPECT_EQ(random.draws, 0);
  EXPECT_EQ(stock->m_CrossLog, std::vector<bool>{false});
}

TEST_F(SupplyTest, ShortStreamsAreNeverReadPastTheirEnd) {
  // A stacking file that failed half-way leaves short streams behind.
  stock->m_Row[0].m_Yama = KindTiles({1, 2, 3});
  HaiID tile = 7;
  stock->m_TumoPos[0] = 3;
  EXPECT_EQ(stock->GetTumo(0, tile, true), -1);
  EXPECT_EQ(tile, 7);
  EXPECT_EQ(log.Count("ZMJStock::GetTumo(2)"), 1);
  stock->AgariHaiSearch(0, {1});
  EXPECT_EQ(log.Count("ZMJStock::AgariHaiSearch(2)"), 1);
  std::vector<HaiID> deal;
  EXPECT_EQ(stock->GetHaipai(0, deal), -1);
}

// Plays a hand's draws: alternating rows, a winning-tile search for row 0
// before every fifth draw; returns the tiles drawn.
std::vector<HaiID> PlayDraws(ZMJStock& s, int draws) {
  std::vector<HaiID> seen, deal;
  EXPECT_EQ(s.GetHaipai(0, deal), 0);
  seen.insert(seen.end(), deal.begin(), deal.end());
  EXPECT_EQ(s.GetHaipai(1, deal), 0);
  seen.insert(seen.end(), deal.begin(), deal.end());
  for (int i = 0; i < draws && s.GetRestTumoCnt() > 0; ++i) {
    int row = i % 2;
    bool search = row == 0 && i % 5 == 0;
    if (search) s.AgariHaiSearch(0, {seen[i % 13] / 10, 35});
    HaiID tile;
    EXPECT_EQ(s.GetTumo(row, tile, search), 0);
    seen.push_back(tile);
  }
  return seen;
}

TEST_F(SupplyTest, ReplayDrawsTheSameTilesIncludingSearchedOnes) {
  CMersenneTwister mt;
  mt.SetSeed(2024);
  stock->SetRandom([&] { return mt.Get(); });
  meta.m_NoStack = true;
  stock->m_CrossScale = 100;
  stock->m_CrossExp = 1;
  ASSERT_TRUE(stock->CreateStock(0));
  std::vector<HaiID> first = PlayDraws(*stock, 20);
  std::vector<bool> decisions = stock->m_CrossLog;
  ASSERT_EQ(decisions.size(), 20u);

  stock->UsePrevStock();
  ASSERT_TRUE(stock->CreateStock(0));
  EXPECT_FALSE(stock->m_UsePrev);
  std::vector<HaiID> again = PlayDraws(*stock, 36);
  EXPECT_EQ(std::vector<HaiID>(again.begin(), again.begin() + first.size()), first);
  // Past the recorded decisions the draws decide afresh and append.
  EXPECT_EQ(stock->m_CrossLog.size(), 36u);
  EXPECT_EQ(std::vector<bool>(stock->m_CrossLog.begin(), stock->m_CrossLog.begin() + 20), decisions);
}

TEST_F(SupplyTest, ReplayWithoutAWallFailsAndStaysPending) {
  stock->UsePrevStock();
  EXPECT_FALSE(stock->CreateStock(0));
  EXPECT_EQ(log.Count("ZMJStock::CreateStock 強制的に前の山牌情報を使うモードなのに山牌が作られてない."_sj), 1);
  EXPECT_TRUE(stock->m_UsePrev);
  EXPECT_FALSE(stock->CreateStock(0));
  EXPECT_EQ(random.draws, 0);
}

TEST_F(SupplyTest, DealAndSpareTilesAreHandedOutOncePerSupply) {
  stock->ShuffleStock();
  std::vector<HaiID> out;
  ASSERT_EQ(stock->GetHaipai(0, out), 0);
  EXPECT_EQ(out, std::vector<HaiID>(stock->m_Row[0].m_Yama.begin(), stock->m_Row[0].m_Yama.begin() + 13));
  EXPECT_EQ(stock->m_TumoPos[0], 13);
  EXPECT_EQ(stock->GetHaipai(0, out), -1);
  EXPECT_EQ(log.Count("ZMJStock::GetHaipai"), 1);

  out = {1};
  EXPECT_EQ(stock->GetYobiHai(1, 3, out), -1);
  EXPECT_TRUE(out.empty());
  out = {1};
  EXPECT_EQ(stock->GetYobiHai(0, 15, out), -1);  // more than the spare stream holds
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(stock->GetYobiHai(0, -1, out), -1);
  ASSERT_EQ(stock->GetYobiHai(0, 3, out), 0);
  EXPECT_EQ(out, std::vector<HaiID>(stock->m_Row[0].m_Yobi.begin(), stock->m_Row[0].m_Yobi.begin() + 3));
  EXPECT_EQ(stock->GetYobiHai(0, 3, out), -1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(log.Count("ZMJStock::GetYobiHai"), 4);
}

TEST_F(SupplyTest, DoraViewRevealsThePairsInTurn) {
  for (int i = 0; i < 10; ++i) stock->m_DoraHyouji[i] = 100 + i;
  HaiID shown[5], under[5];
  std::fill(shown, shown + 5, -1);
  std::fill(under, under + 5, -1);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(stock->GetDoraView(shown, under), 0);
    EXPECT_EQ(shown[i], 100 + i);
    EXPECT_EQ(under[i], 105 + i);
  }
  EXPECT_EQ(stock->GetDoraView(shown, under), -1);
  EXPECT_EQ(log.Count("ZMJStock::GetDoraView(1)"), 1);

  std::fill(shown, shown + 5, -1);
  std::fill(under, under + 5, -1);
  shown[0] = 300;  // the under indicator of pair 0 is missing
  EXPECT_EQ(stock->GetDoraView(shown, under), -2);
  EXPECT_EQ(log.Count("ZMJStock::GetDoraView(2)"), 1);
  EXPECT_EQ(shown[1], -1);
  EXPECT_EQ(under[0], -1);
}

TEST_F(SupplyTest, WinningTileSearchMovesTheFirstHitIntoTheNextDraw) {
  struct Case {
    const char* name;
    int row;
    std::vector<int> kinds;
    int pos0, pos1;
    // tile expected at the target's draw position afterwards, and where the
    // old one went (row, position), or -1 for no change
    HaiID next;
    int swappedRow, swappedPos;
  };
  // Row 0: kinds 1, 2, ... at positions 0-30 (wrapping in the suit); row 1: kinds 31-37 repeated.
  auto setUp = [&] {
    stock->ClearStock();
    for (int p = 0; p < 31; ++p) {
      stock->m_Row[0].m_Yama.push_back((1 + p % 9) * 10);
      stock->m_Row[1].m_Yama.push_back((31 + p % 7) * 10);
    }
  };
  const Case cases[] = {
      {"hit in the own stream", 0, {4}, 13, 13, 40, 0, 21},
      {"hit in the other stream", 0, {35}, 13, 13, 350, 1, 18},
      {"positions before kinds", 0, {7, 6}, 13, 13, 60, 0, 14},
      {"hit already next", 0, {5}, 13, 13, 50, -1, -1},
      {"target used up goes to the other row", 0, {36}, 31, 13, 360, 1, 19},
      {"no hit", 1, {19}, 13, 13, 370, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUp();
    stock->m_TumoPos[0] = c.pos0;
    stock->m_TumoPos[1] = c.pos1;
    std::vector<HaiID> before[2] = {stock->m_Row[0].m_Yama, stock->m_Row[1].m_Yama};
    int t = c.pos0 == 31 ? 1 : c.row;
    stock->AgariHaiSearch(c.row, c.kinds);
    EXPECT_EQ(stock->m_Row[t].m_Yama[stock->m_TumoPos[t]], c.next);
    if (c.swappedRow < 0) {
      EXPECT_EQ(stock->m_Row[0].m_Yama, before[0]);
      EXPECT_EQ(stock->m_Row[1].m_Yama, before[1]);
    } else {
      EXPECT_EQ(stock->m_Row[c.swappedRow].m_Yama[c.swappedPos], before[t][stock->m_TumoPos[t]]);
    }
  }
  stock->m_TumoPos[0] = stock->m_TumoPos[1] = 31;
  stock->AgariHaiSearch(0, {1});
  EXPECT_EQ(log.Count("ZMJStock::AgariHaiSearch(1)"), 1);
}

// The tiles outside the supply, as the last-chance draw must see them.
std::map<HaiID, int> Pool(const ZMJStock& s) {
  std::map<HaiID, int> pool;
  int rule = MJRule()[16];
  for (int kind = 1; kind <= 37; ++kind) {
    if (kind % 10 == 0) continue;
    int red = (kind == 5 || kind == 25) ? (rule == 1 || rule == 2)
              : kind == 15              ? (rule == 1   ? 1
                                           : rule == 2 ? 2
                                                       : 0)
                                        : 0;
    pool[kind * 10] = 4 - red;
    pool[kind * 10 + 1] = red;
  }
  for (int r = 0; r < 2; ++r)
    for (HaiID t : s.m_Row[r].m_Yama) --pool[t];
  for (int i = 0; i < s.m_YobiOut[0]; ++i) --pool[s.m_Row[0].m_Yobi[i]];
  for (HaiID t : s.m_DoraHyouji) --pool[t];
  return pool;
}

TEST_F(SupplyTest, LastChanceDrawTakesOnlyTilesOutsideTheSupply) {
  CMersenneTwister mt;
  mt.SetSeed(77);
  stock->SetRandom([&] { return mt.Get(); });
  int runs = Samples(3000);
  int wantedHits = 0;
  for (int i = 0; i < runs; ++i) {
    MJRule().m_Slot[16] = i % 3;
    stock->ShuffleStock();
    std::vector<HaiID> spare;
    if (i % 2) stock->GetYobiHai(0, static_cast<int>(mt.Get() % 15), spare);
    std::vector<int> waits = {static_cast<int>(1 + mt.Get() % 9), 35};
    HaiID tile;
    stock->GetTumoForLastChance(tile, waits);
    std::map<HaiID, int> pool = Pool(*stock);
    ASSERT_GT(pool[tile], 0) << "tile " << tile << " run " << i;
    wantedHits += std::count(waits.begin(), waits.end(), tile / 10) > 0;
  }
  EXPECT_GT(wantedHits, runs / 8);  // a quarter of the draws look for a wanted tile first
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST_F(SupplyTest, LastChanceDrawKeepsTheSpareTilesNotYetHandedOut) {
  // The identity shuffle leaves three 8-characters in row 0's wall and the
  // fourth at the head of the spare stream.
  stock->ShuffleStock();
  ASSERT_EQ(stock->m_Row[0].m_Yobi[0], 80);
  HaiID tile;
  Script({0, 5});  // look for a wanted tile; index 5 mod 1
  stock->GetTumoForLastChance(tile, {8});
  EXPECT_EQ(tile, 80);

  stock->m_YobiOut[0] = 14;
  Script({0, 0});
  stock->GetTumoForLastChance(tile, {8});
  EXPECT_NE(tile / 10, 8);  // no 8-characters left: the other list serves

  // Every kind wanted: the other list is empty and the wanted list serves
  // whatever the first draw says.
  std::vector<int> all;
  for (int k = 1; k <= 37; ++k) all.push_back(k);
  Script({1, 0});
  stock->GetTumoForLastChance(tile, all);
  EXPECT_GT(Pool(*stock)[tile], 0);

  stock->m_Row[1].m_Yama[0] = 10;  // a fifth 1-characters
  stock->GetTumoForLastChance(tile, {});
  EXPECT_EQ(log.Count("ZMJStock::GetTumoForLastChance(1)"), 1);
}

}  // namespace
TEST_F(SupplyTest, BenchCellsAndTheSortedDeal) {
  ZMJStock s;
  EXPECT_EQ(s.GetStreamCell(0, 0), -1);  // no supply yet
  MarkWalls(s);
  std::reverse(s.m_Row[1].m_Yama.begin(), s.m_Row[1].m_Yama.end());
  s.SortDeal(1);
  for (int c = 0; c < 13; ++c) EXPECT_EQ(s.GetStreamCell(1, c), 2018 + c) << c;
  for (int c = 13; c < 31; ++c) EXPECT_EQ(s.GetStreamCell(1, c), 2030 - c) << c;
  s.SetStreamCell(0, 30, 370);
  EXPECT_EQ(s.GetStreamCell(0, 30), 370);
  for (auto [row, column] : {std::pair{2, 0}, {-1, 0}, {0, 31}, {0, -1}}) {
    s.SetStreamCell(row, column, 11);
    EXPECT_EQ(s.GetStreamCell(row, column), -1);
  }
  s.SetDoraCell(9, 150);
  EXPECT_EQ(s.GetDoraCell(9), 150);
  EXPECT_EQ(s.m_DoraHyouji[9], 150);
  s.SetDoraCell(10, 1);
  EXPECT_EQ(s.GetDoraCell(10), -1);
  s.SortDeal(2);  // no such row: nothing moves
}

}  // namespace zvn::testing
