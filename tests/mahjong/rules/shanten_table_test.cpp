// The table path of the shanten numbers against the search it stands in
// for, on seeded hands of every kind the computer player meets: random,
// one-suit and two-suit hands, 0 to 4 called sets, hands holding four of a
// kind, 13 and 14 tiles, all three shapes and the raises-shanten marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/shanten_table.h"
#include "testing/mahjong_fakes.h"
#include "testing/scale.h"

using namespace zvn::testing;

namespace {

// kWinning: a winning hand less one tile, mostly tenpai.
enum Mode { kRandom, kOneSuit, kTwoSuits, kFourOfAKind, kWinning, kModes };

class HandMaker {
 public:
  explicit HandMaker(std::uint32_t seed) : rng_(seed) {}

  // A hand of 13 concealed-or-called tiles without a drawn tile; the drawn
  // tile comes from the same wall.
  ZMJHandInfo Make(Mode mode, HaiID& drawn) {
    for (int k = 0; k < 40; ++k) left_[k] = zvn::IsTileKind(k) ? 4 : 0;
    red_[0] = red_[1] = red_[2] = true;
    int suits[2] = {static_cast<int>(rng_() % 3), static_cast<int>(rng_() % 3)};
    auto allowed = [&](int k) {
      if (mode == kOneSuit) return k / 10 == suits[0] || (k / 10 == 3 && rng_() % 4 == 0);
      if (mode == kTwoSuits) return k / 10 == suits[0] || k / 10 == suits[1];
      return true;
    };
    auto kind = [&]() {
      for (;;) {
        const int k = 1 + static_cast<int>(rng_() % 37);
        if (left_[k] > 0 && allowed(k)) return k;
      }
    };
    ZMJHandInfo h;
    const int calls = static_cast<int>(rng_() % 5);
    for (int i = 0; i < calls; ++i) {
      const int type = static_cast<int>(rng_() % 3);  // sequence, triplet, quad
      for (int tries = 0; tries < 50; ++tries) {
        const int k = kind();
        ZMJMentu m;
        if (type == 0 && k < 30 && k % 10 <= 7 && left_[k + 1] > 0 && left_[k + 2] > 0) {
          m.SetMentu(1, k * 10, {Take(k), Take(k + 1), Take(k + 2)});
        } else if (type == 1 && left_[k] >= 3) {
          m.SetMentu(1, k * 10, {Take(k), Take(k), Take(k)});
        } else if (type == 2 && left_[k] == 4) {
          m.SetMentu(rng_() % 2 ? 1 : 0, k * 10, {Take(k), Take(k), Take(k), Take(k)});
        } else {
          continue;
        }
        h.m_Mentu.push_back(m);
        break;
      }
    }
    const int n = 13 - 3 * static_cast<int>(h.m_Mentu.size());
    if (mode == kFourOfAKind && n >= 4) {
      int k;
      do k = kind();
      while (left_[k] < 4);
      for (int i = 0; i < 4; ++i) h.m_Tehai.push_back(Take(k));
    }
    if (mode == kWinning) {
      // Sets and a pair of one or two suits, then one tile dropped.
      std::vector<HaiID> t;
      for (int tries = 0; tries < 200 && static_cast<int>(t.size()) < n + 1; ++tries) {
        const int k = kind();
        const bool pair = static_cast<int>(t.size()) == n - 1;
        if (pair && left_[k] >= 2) {
          t.push_back(Take(k)), t.push_back(Take(k));
        } else if (!pair && rng_() % 2 && k < 30 && k % 10 <= 7 && left_[k + 1] && left_[k + 2]) {
          t.push_back(Take(k)), t.push_back(Take(k + 1)), t.push_back(Take(k + 2));
        } else if (!pair && left_[k] >= 3) {
          t.push_back(Take(k)), t.push_back(Take(k)), t.push_back(Take(k));
        }
      }
      if (static_cast<int>(t.size()) == n + 1) {
        t.erase(t.begin() + rng_() % t.size());
        h.m_Tehai = t;
      }
    }
    while (static_cast<int>(h.m_Tehai.size()) < n) h.m_Tehai.push_back(Take(kind()));
    drawn = Take(kind());
    h.SortTehai();
    return h;
  }

 private:
  // One tile of the kind; each suit's first five taken is the red one.
  HaiID Take(int k) {
    --left_[k];
    if (k < 30 && k % 10 == 5 && red_[k / 10]) {
      red_[k / 10] = false;
      return k * 10 + 1;
    }
    return k * 10;
  }

  std::mt19937 rng_;
  int left_[40];
  bool red_[3];
};

// Lists of two extra levels keep the search from starting at the tables'
// minimum, so this is the search alone.
int Searched(const ZMJHandInfo& h) {
  std::vector<ZMJHandInfo> list;
  int v = 99;
  ZMJAIAssist::GetNormalShanten(h, &list, 2, &v);
  return v;
}

// The marks as the search gives them: one search a discard.
int SearchedMarks(const ZMJHandInfo& h, int shape, std::vector<int>& up) {
  const size_t n = h.m_Tehai.size();
  std::vector<int> v(n + 1);
  int lowest = 13;
  for (size_t i = 0; i <= n; ++i) {
    ZMJHandInfo c = h;
    if (i < n) c.m_Tehai[i] = h.m_Tumo;
    c.m_Tumo = -1;
    ZMJHandInfo b;
    if (shape == 1) v[i] = Searched(c);
    else if (shape == 2) ZMJAIAssist::CalcTitoiShanten(c, b), v[i] = b.m_Shanten;
    else ZMJAIAssist::CalcKokusiShanten(c, b), v[i] = b.m_Shanten;
    lowest = std::min(lowest, v[i]);
  }
  up.resize(n + 1);
  for (size_t i = 0; i <= n; ++i) up[i] = v[i] > lowest;
  return lowest;
}

std::string Describe(const ZMJHandInfo& h) {
  std::string s = ZMJAIAssist::HandToText(h);
  for (const ZMJMentu& m : h.m_Mentu) s += " [" + std::to_string(m.m_Kind) + ":" + std::to_string(m.m_KeyKind) + "]";
  return s;
}

}  // namespace

// ZVN_SHANTEN_SAMPLES sets the sample size for a long run.
TEST(ShantenTable, AgreesWithTheSearch) {
  RecordingErrorLogger log;
  MJRule().SetStartValues();
  MJRound().Init();
  const char* env = std::getenv("ZVN_SHANTEN_SAMPLES");
  const int total = env ? std::atoi(env) : Samples(100000);
  HandMaker maker(2323);
  int failures = 0, tenpai = 0;
  std::vector<ZMJSutehaiCand> cands;
  std::vector<int> up;
  for (int i = 0; i < total && failures < 20; ++i) {
    HaiID drawn;
    ZMJHandInfo h = maker.Make(static_cast<Mode>(i % kModes), drawn);
    for (int size = 13; size <= 14; ++size) {
      if (size == 14) h.m_Tumo = drawn;
      int table = 99;
      ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, nullptr, 0, &table), 0);
      const int searched = Searched(h);
      if (table != searched) {
        ++failures;
        ADD_FAILURE() << Describe(h) << " table " << table << " search " << searched;
      }
      if (size == 13) {
        zvn::WaitAnswer answers[zvn::kKindCount];
        ASSERT_TRUE(zvn::TableWaits(h, answers)) << Describe(h);
        ZMJHandInfo c = h;
        for (int k = 1; k < 38; ++k) {
          if (!zvn::IsTileKind(k) || answers[k] == zvn::kAsk) continue;
          c.m_Tumo = k * 10;
          const bool wins = ZMJAIAssist::ExtractHeadKoutu(c, nullptr, nullptr) == 0;
          if (wins != (answers[k] == zvn::kWin)) {
            ++failures;
            ADD_FAILURE() << Describe(h) << " wait " << k << " table " << int(answers[k]) << " check " << wins;
          }
          tenpai += wins;
        }
      }
      zvn::ConcealedCounts counts;
      ASSERT_TRUE(zvn::CountConcealed(h, counts));
      ZMJHandInfo b;
      ZMJAIAssist::CalcTitoiShanten(h, b);
      EXPECT_EQ(zvn::CountTitoiShanten(counts), b.m_Shanten) << Describe(h);
      ZMJAIAssist::CalcKokusiShanten(h, b);
      EXPECT_EQ(zvn::CountKokusiShanten(counts), b.m_Shanten) << Describe(h);
      if (size == 14) {
        // Every discard at once gives what the count of that hand gives.
        int after[4][zvn::kKindCount];
        for (int shape = 1; shape <= 3; ++shape) zvn::DiscardShanten(counts, h, shape, after[shape]);
        zvn::ConcealedCounts less = counts;
        --less.tiles;
        for (int k = 0; k < zvn::kKindCount; ++k) {
          if (counts.n[k] == 0) continue;
          --less.n[k];
          EXPECT_EQ(after[1][k], zvn::TableNormalShanten(less, h)) << Describe(h) << " discard " << k;
          EXPECT_EQ(after[2][k], zvn::CountTitoiShanten(less)) << Describe(h) << " discard " << k;
          EXPECT_EQ(after[3][k], zvn::CountKokusiShanten(less)) << Describe(h) << " discard " << k;
          ++less.n[k];
        }
      }
    }
    // The discards that cannot leave a tenpai hand are skipped: every
    // candidate as the wait search of that discard alone fills it.
    if (i % 4 == 0) {
      ZMJPlayerInfo& p = MJPlayer(0);
      p = ZMJPlayerInfo();
      p.m_Hand = h;
      p.m_Status.m_ReachFuriten = i % 8 == 0;
      ZMJAIAssist::TenpaiCheck(0);
      int unseen[zvn::kKindCount];
      ZMJAIAssist::GetRestCntTbl(0, unseen);
      ZMJSutehaiInfo alone;
      alone.m_Cand.resize(h.m_Tehai.size() + 1);
      for (size_t d = 0; d <= h.m_Tehai.size(); ++d) {
        ZMJAIAssist::MakeMatiTbl(h, static_cast<int>(d), alone, p.m_Status.m_ReachFuriten != 0, &p.m_Kawa, unseen);
        const ZMJSutehaiCand &a = p.m_Sutehai.m_Cand[d], &b = alone.m_Cand[d];
        EXPECT_TRUE(a.m_Mati == b.m_Mati && a.m_MatiCnt == b.m_MatiCnt && a.m_Furiten == b.m_Furiten)
            << Describe(h) << " discard " << d;
      }
    }
    // A list of one extra level, started at the tables' minimum, is the
    // search's own list cut at that level.
    if (i % 20 == 0) {
      std::vector<ZMJHandInfo> one, two;
      int v1 = 99, v2 = 99;
      ZMJAIAssist::GetNormalShanten(h, &one, 1, &v1);
      ZMJAIAssist::GetNormalShanten(h, &two, 2, &v2);
      std::vector<std::string> a, b;
      for (const ZMJHandInfo& x : one) a.push_back(Describe(x));
      for (const ZMJHandInfo& x : two) {
        if (x.m_Shanten <= v2 + 1) b.push_back(Describe(x));
      }
      EXPECT_EQ(v1, v2);
      EXPECT_EQ(a, b) << Describe(h);
    }
    // The marks cost fifteen searches: one hand in twenty.
    if (i % 20 >= kModes) continue;
    bool closed = true;
    for (const ZMJMentu& m : h.m_Mentu) closed = closed && m.m_NakiState == 0 && m.m_Kind != ZMJMentu::kKantu;
    for (int shape = 1; shape <= (closed ? 3 : 1); ++shape) {
      cands.assign(h.m_Tehai.size() + 1, ZMJSutehaiCand());
      const int lowest = shape == 1   ? ZMJAIAssist::SetNormalShantenSagariMark(h, cands)
                         : shape == 2 ? ZMJAIAssist::SetTitoiShantenSagariMark(h, cands)
                                      : ZMJAIAssist::SetKokusiShantenSagariMark(h, cands);
      EXPECT_EQ(lowest, SearchedMarks(h, shape, up)) << Describe(h) << " shape " << shape;
      for (size_t d = 0; d < up.size(); ++d) {
        EXPECT_EQ(cands[d].m_ShantenUp, up[d]) << Describe(h) << " shape " << shape << " discard " << d;
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(tenpai, total / 20);  // the waits were really tried
}

// A hand waiting only on a fifth copy of a kind it holds four of counts as
// tenpai, as every split is counted; five of a kind or a tile that names no
// kind goes to the search.
TEST(ShantenTable, FourHeldWaitsAndHandsOutsideTheTables) {
  RecordingErrorLogger log;
  MJRule().SetStartValues();
  ZMJHandInfo h;
  h.m_Tehai = {10, 10, 10, 10, 20, 30, 40, 150, 160, 170, 230, 230, 230};
  int v = 99;
  ZMJAIAssist::GetNormalShanten(h, nullptr, 0, &v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(Searched(h), 0);

  zvn::ConcealedCounts counts;
  EXPECT_TRUE(zvn::CountConcealed(h, counts));
  ZMJHandInfo five = h;
  five.m_Tehai[4] = 10;
  EXPECT_FALSE(zvn::CountConcealed(five, counts));
  ZMJHandInfo bad = h;
  bad.m_Tehai[4] = 380;
  EXPECT_FALSE(zvn::CountConcealed(bad, counts));
  ZMJHandInfo fifteen = h;
  fifteen.m_Tehai.push_back(310);
  fifteen.m_Tumo = 320;
  EXPECT_FALSE(zvn::CountConcealed(fifteen, counts));
  for (const ZMJHandInfo* x : {&five, &fifteen}) {
    ZMJAIAssist::GetNormalShanten(*x, nullptr, 0, &v);
    EXPECT_EQ(v, Searched(*x)) << Describe(*x);
  }
}
