// Shanten of the three shapes against an independent brute force, the
// breakdowns, the one-suit variant and the raises-shanten marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <map>
#include <random>
#include <sstream>

#include "mahjong/rules/ai_assist.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"
#include "testing/scale.h"

using namespace zvn::testing;

namespace {

// ---- brute force over kind counts ----

// 8 - (2 per complete set + 1 per partial set, at most four sets and
// partials together, + 1 for a pair kept as the head), best over every way
// to take the tiles apart. Each suit is taken apart on its own into the
// (sets, partials, head) triples it can give; the suits are then combined.
// The (sets, partials, head) triples one suit's counts can give, memoized
// by the counts.
using Parts = std::bitset<6 * 15 * 2>;
int Index(int m, int t, int h) { return (std::min(m, 5) * 15 + std::min(t, 14)) * 2 + h; }

Parts Shift(const Parts& p, int dm, int dt, int dh) {
  Parts out;
  for (int m = 0; m < 6; ++m)
    for (int t = 0; t < 15; ++t)
      for (int h = 0; h < 2; ++h) {
        if (p[Index(m, t, h)] && h + dh <= 1) out[Index(m + dm, t + dt, h + dh)] = true;
      }
  return out;
}

Parts SuitParts(std::array<int, 9> c, bool honours) {
  thread_local std::map<std::pair<std::array<int, 9>, bool>, Parts> memo;
  auto found = memo.find({c, honours});
  if (found != memo.end()) return found->second;
  int k = 0;
  while (k < 9 && c[k] == 0) ++k;
  Parts out;
  if (k == 9) {
    out[Index(0, 0, 0)] = true;
  } else {
    auto with = [&](std::initializer_list<int> take, int dm, int dt, int dh) {
      std::array<int, 9> d = c;
      for (int x : take) {
        if (x >= 9 || d[x] == 0) return;
        --d[x];
      }
      out |= Shift(SuitParts(d, honours), dm, dt, dh);
    };
    with({k}, 0, 0, 0);  // the tile stays alone
    with({k, k, k}, 1, 0, 0);
    with({k, k}, 0, 0, 1);
    with({k, k}, 0, 1, 0);
    if (!honours) {
      with({k, k + 1, k + 2}, 1, 0, 0);
      with({k, k + 1}, 0, 1, 0);
      with({k, k + 2}, 0, 1, 0);
    }
  }
  memo[{c, honours}] = out;
  return out;
}

int BruteNormalCounts(int* c, int called) {
  Parts parts[4];
  for (int s = 0; s < 4; ++s) {
    std::array<int, 9> counts = {};
    for (int n = 0; n < 9; ++n) counts[n] = s == 3 && n >= 7 ? 0 : c[s * 10 + 1 + n];
    parts[s] = SuitParts(counts, s == 3);
  }
  int best = 0;
  // Combine suit by suit: reachable (sets, partials, head) of the suits so far.
  struct Triple {
    int m, t, h;
  };
  std::vector<Triple> acc = {{std::min(called, 5), 0, 0}};
  for (int s = 0; s < 4; ++s) {
    bool seen[6][15][2] = {};
    std::vector<Triple> next;
    for (const Triple& a : acc) {
      for (int m2 = 0; m2 < 6; ++m2)
        for (int t2 = 0; t2 < 15; ++t2)
          for (int h2 = 0; h2 < 2; ++h2) {
            if (!parts[s][Index(m2, t2, h2)] || a.h + h2 > 1) continue;
            const Triple n = {std::min(a.m + m2, 5), std::min(a.t + t2, 14), a.h + h2};
            if (seen[n.m][n.t][n.h]) continue;
            seen[n.m][n.t][n.h] = true;
            next.push_back(n);
          }
    }
    acc = std::move(next);
  }
  for (const Triple& a : acc) {
    const int sets = std::min(a.m, 4);
    best = std::max(best, 2 * sets + std::min(a.t, 4 - sets) + a.h);
  }
  return 8 - best;
}

void Count(const ZMJHandInfo& h, int* c) {
  for (HaiID x : h.m_Tehai) ++c[x / 10];
  if (h.m_Tumo != -1) ++c[h.m_Tumo / 10];
}

int BruteNormal(const ZMJHandInfo& h) {
  int c[40] = {};
  Count(h, c);
  return BruteNormalCounts(c, static_cast<int>(h.m_Mentu.size()));
}

int BruteTitoi(const ZMJHandInfo& h) {
  int c[40] = {};
  Count(h, c);
  int pairs = 0, kinds = 0;
  for (int k = 0; k < 40; ++k) {
    pairs += c[k] >= 2;
    kinds += c[k] >= 1;
  }
  return 6 - pairs + std::max(0, 7 - kinds);
}

int BruteKokusi(const ZMJHandInfo& h) {
  int c[40] = {};
  Count(h, c);
  int kinds = 0, pair = 0;
  for (int k : {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37}) {
    kinds += c[k] >= 1;
    pair |= c[k] >= 2;
  }
  return 13 - kinds - pair;
}

// Random tiles of a full set; some hands have called sets (their tiles
// taken from the same set) and fewer concealed tiles.
ZMJHandInfo RandomHand(std::mt19937& rng, bool drawn) {
  int left[40] = {};
  for (int k = 1; k < 38; ++k) left[k] = zvn::IsTileKind(k) ? 4 : 0;
  const int mode = rng() % 4;
  auto kind = [&]() {
    for (;;) {
      int k = mode == 0 ? 11 + static_cast<int>(rng() % 9) : 1 + static_cast<int>(rng() % 37);
      if (left[k] > 0) return k;
    }
  };
  ZMJHandInfo h;
  const int calls = rng() % 3 == 0 ? 1 + static_cast<int>(rng() % 2) : 0;
  for (int i = 0; i < calls; ++i) {
    int k;
    do k = kind();
    while (left[k] < 3);
    left[k] -= 3;
    ZMJMentu m;
    m.SetMentu(1, k * 10, {k * 10, k * 10, k * 10});
    h.m_Mentu.push_back(m);
  }
  const int n = 13 - 3 * calls;
  for (int i = 0; i < n; ++i) {
    int k = kind();
    --left[k];
    h.m_Tehai.push_back(k * 10);
  }
  if (drawn) {
    int k = kind();
    --left[k];
    h.m_Tumo = k * 10;
  }
  h.SortTehai();
  return h;
}

}  // namespace

TEST(Shanten, AgreesWithBruteForce) {
  RecordingErrorLogger log;
  MJRule().SetStartValues();
  std::mt19937 rng(4242);
  const int total = Samples(100000);
  int disagreements = 0;
  std::vector<ZMJSutehaiCand> cands;
  std::vector<ZMJHandInfo> out;
  for (int i = 0; i < total; ++i) {
    const bool drawn = i % 2 == 1;
    ZMJHandInfo h = RandomHand(rng, drawn);
    int normal = 99;
    ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, nullptr, 0, &normal), 0);
    const int brute = BruteNormal(h);
    if (normal != brute) {
      ++disagreements;
      ADD_FAILURE() << ZMJAIAssist::HandToText(h) << " normal " << normal << " brute " << brute;
      continue;
    }
    ZMJHandInfo b;
    const bool closedShapes = h.m_Mentu.empty();
    EXPECT_EQ(ZMJAIAssist::GetTitoiShanten(h, b), closedShapes ? 0 : -1);
    if (closedShapes) {
      EXPECT_EQ(b.m_Shanten, BruteTitoi(h)) << ZMJAIAssist::HandToText(h);
      EXPECT_EQ(b.m_ShapeType, 2);
    }
    EXPECT_EQ(ZMJAIAssist::GetKokusiShanten(h, b), closedShapes ? 0 : -1);
    if (closedShapes) {
      EXPECT_EQ(b.m_Shanten, BruteKokusi(h)) << ZMJAIAssist::HandToText(h);
    }
    if (!drawn) continue;

    // A winning shape exactly at -1.
    const int code = ZMJAIAssist::ExtractHeadKoutu(h, nullptr, &out);
    bool normalWin = false, titoiWin = false, kokusiWin = false;
    for (const ZMJHandInfo& c : out) {
      normalWin |= c.m_YakuInfo.m_Shape == 1;
      titoiWin |= c.m_YakuInfo.m_Shape == 2;
      kokusiWin |= c.m_YakuInfo.m_Shape == 3 || c.m_YakuInfo.m_Shape == 4;
    }
    EXPECT_EQ(normal == -1, code == 0 && normalWin) << ZMJAIAssist::HandToText(h);
    if (closedShapes) {
      ZMJAIAssist::CalcTitoiShanten(h, b);
      EXPECT_EQ(b.m_Shanten == -1, titoiWin) << ZMJAIAssist::HandToText(h);
      ZMJAIAssist::CalcKokusiShanten(h, b);
      EXPECT_EQ(b.m_Shanten == -1, kokusiWin) << ZMJAIAssist::HandToText(h);
    }

    // The best over the discards, and the marks are the discards that raise
    // the shanten (on one drawn hand in ten: fifteen searches each).
    if (i % 20 != 1) continue;
    cands.assign(h.m_Tehai.size() + 1, ZMJSutehaiCand());
    const int lowest = ZMJAIAssist::SetNormalShantenSagariMark(h, cands);
    int bestDiscard = 99;
    std::vector<int> after(h.m_Tehai.size() + 1);
    for (size_t d = 0; d <= h.m_Tehai.size(); ++d) {
      ZMJHandInfo c = h;
      if (d < h.m_Tehai.size()) c.m_Tehai[d] = h.m_Tumo;
      c.m_Tumo = -1;
      after[d] = BruteNormal(c);
      bestDiscard = std::min(bestDiscard, after[d]);
    }
    // (A complete hand is tenpai after any discard that keeps it so.)
    EXPECT_EQ(std::max(normal, 0), bestDiscard) << ZMJAIAssist::HandToText(h);
    EXPECT_EQ(lowest, bestDiscard);
    for (size_t d = 0; d <= h.m_Tehai.size(); ++d) EXPECT_EQ(cands[d].m_ShantenUp, after[d] > lowest ? 1 : 0);
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST(Shanten, PartCases) {
  struct Row {
    const char* tehai;
    const char* tumo;
    int normal, titoi, kokusi;
  } rows[] = {
      {"123m456p789s234s5s", "5s", -1, 5, 11},  // complete
      {"123m456p789s234s5s", "", 0, 6, 11},     // four sets and a single
      {"1122m3344p5566s7z", "", 3, 0, 10},      // six pairs and a single
      {"1122m3344p55s777z", "7z", 2, 1, 10},    // four of a kind is one pair
      {"19m19p19s1234567z", "", 8, 6, 0},       // all thirteen kinds
      {"119m19p19s123456z", "", 7, 5, 0},       // twelve and a pair
      {"147m258p369s1234z", "", 8, 6, 7},
  };
  for (const Row& r : rows) {
    ZMJHandInfo h = Hand(r.tehai, r.tumo);
    int normal = 99;
    ZMJHandInfo b;
    ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, nullptr, 0, &normal), 0);
    EXPECT_EQ(normal, r.normal) << r.tehai;
    ASSERT_EQ(ZMJAIAssist::GetTitoiShanten(h, b), 0);
    EXPECT_EQ(b.m_Shanten, r.titoi) << r.tehai;
    ASSERT_EQ(ZMJAIAssist::GetKokusiShanten(h, b), 0);
    EXPECT_EQ(b.m_Shanten, r.kokusi) << r.tehai;
  }
}

TEST(Shanten, SizeAndShapeRefusals) {
  RecordingErrorLogger log;
  ZMJHandInfo b;
  int minimum = 99;
  // An undetermined set.
  ZMJHandInfo u = Hand("123456789m1");
  u.m_Mentu.push_back(ZMJMentu());
  EXPECT_EQ(ZMJAIAssist::GetNormalShanten(u, nullptr, 0, &minimum), 1);
  EXPECT_EQ(ZMJAIAssist::GetTitoiShanten(u, b), 1);
  EXPECT_EQ(ZMJAIAssist::GetKokusiShanten(u, b), 1);
  EXPECT_EQ(ZMJAIAssist::GetSometeShanten(u, nullptr, 0, &minimum), 1);
  // Too few tiles.
  ZMJHandInfo s = Hand("123456789m11p");
  EXPECT_EQ(ZMJAIAssist::GetNormalShanten(s, nullptr, 0, &minimum), 2);
  EXPECT_EQ(ZMJAIAssist::GetTitoiShanten(s, b), 2);
  EXPECT_EQ(ZMJAIAssist::GetKokusiShanten(s, b), 2);
  // A called set, and a concealed quad: no seven pairs, no thirteen orphans.
  for (const char* call : {"p555z", "a5555z"}) {
    ZMJHandInfo h = Hand("1122m3344p55s", "6s");
    h.m_Mentu.push_back(Called(call + 1, call[0] == 'a' ? 0 : 1));
    EXPECT_EQ(ZMJAIAssist::GetTitoiShanten(h, b), -1) << call;
    EXPECT_EQ(ZMJAIAssist::GetKokusiShanten(h, b), -1) << call;
    std::vector<ZMJHandInfo> list;
    ASSERT_EQ(ZMJAIAssist::MakeShantenTbl(h, list, 0), 0);
    for (const ZMJHandInfo& x : list) EXPECT_EQ(x.m_ShapeType, 1) << call;
    std::vector<ZMJSutehaiCand> cands(h.m_Tehai.size() + 1);
    log.Clear();
    EXPECT_EQ(ZMJAIAssist::SetTitoiShantenSagariMark(h, cands), 14);
    EXPECT_TRUE(log.Has("ZMJAIAssist::SetTitoiShantenSagariMark(4)")) << call;
    EXPECT_EQ(ZMJAIAssist::SetKokusiShantenSagariMark(h, cands), 14);
    EXPECT_TRUE(log.Has("ZMJAIAssist::SetKokusiShantenSagariMark(4)")) << call;
  }
}

TEST(Shanten, SagariMarkFailures) {
  RecordingErrorLogger log;
  struct Row {
    const char* tehai;
    const char* tumo;
    int cands;
    const char* suffix;
  } rows[] = {
      {"123m456p789s234s5s", "", 14, "(1)"},     // no drawn tile
      {"123m456p789s234s5s", "1z", 13, "(2)"},   // wrong candidate count
      {"123m456p789s23s", "1z", 12, "(3)"},      // too few tiles
  };
  for (const char* name : {"ZMJAIAssist::SetNormalShantenSagariMark", "ZMJAIAssist::SetTitoiShantenSagariMark",
                           "ZMJAIAssist::SetKokusiShantenSagariMark"}) {
    for (const Row& r : rows) {
      ZMJHandInfo h = Hand(r.tehai, r.tumo);
      std::vector<ZMJSutehaiCand> cands(r.cands);
      for (ZMJSutehaiCand& c : cands) c.m_ShantenUp = 7;
      log.Clear();
      const std::string n = name;
      const int result = n.find("Normal") != std::string::npos ? ZMJAIAssist::SetNormalShantenSagariMark(h, cands)
                         : n.find("Titoi") != std::string::npos ? ZMJAIAssist::SetTitoiShantenSagariMark(h, cands)
                                                                 : ZMJAIAssist::SetKokusiShantenSagariMark(h, cands);
      EXPECT_EQ(result, 14) << name << r.suffix;
      EXPECT_TRUE(log.Has(n + r.suffix)) << name << r.suffix;
      for (const ZMJSutehaiCand& c : cands) EXPECT_EQ(c.m_ShantenUp, 7);  // nothing written
    }
  }
}

TEST(Shanten, SagariMarksOnATenpaiHand) {
  // Tenpai on 1-4 circles that drew a useless north: only the north keeps it.
  ZMJHandInfo h = Hand("123m456m789s23p55s", "4z");
  std::vector<ZMJSutehaiCand> cands(h.m_Tehai.size() + 1);
  EXPECT_EQ(ZMJAIAssist::SetNormalShantenSagariMark(h, cands), 0);
  for (size_t i = 0; i < h.m_Tehai.size(); ++i) EXPECT_EQ(cands[i].m_ShantenUp, 1) << i;
  EXPECT_EQ(cands.back().m_ShantenUp, 0);
}

TEST(Shanten, BreakdownsAndLevels) {
  // 1-2-3-4 characters, 5-6-7 circles, 9-9 bamboo and four winds: 3.
  ZMJHandInfo h = Hand("1234m567p99s1234z");
  std::vector<ZMJHandInfo> list;
  int minimum = 99;
  ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, &list, 0, &minimum), 0);
  EXPECT_EQ(minimum, 3);
  ASSERT_FALSE(list.empty());
  int from1 = 0, from2 = 0;
  for (const ZMJHandInfo& b : list) {
    EXPECT_EQ(b.m_Shanten, 3);
    EXPECT_EQ(b.m_ShapeType, 1);
    EXPECT_TRUE(b.m_Tehai.empty());
    EXPECT_TRUE(b.m_Uki.empty());
    int tiles = 0;
    for (const ZMJMentu& m : b.m_Mentu) {
      tiles += static_cast<int>(m.m_Hai.size());
      from1 += m.m_Kind == ZMJMentu::kShuntu && m.m_KeyKind == 1;
      from2 += m.m_Kind == ZMJMentu::kShuntu && m.m_KeyKind == 2;
    }
    EXPECT_EQ(tiles, 13);
    for (size_t i = 1; i < b.m_Mentu.size(); ++i) {  // ordered by key kind, then kind
      const ZMJMentu &p = b.m_Mentu[i - 1], &q = b.m_Mentu[i];
      EXPECT_TRUE(p.m_KeyKind < q.m_KeyKind || (p.m_KeyKind == q.m_KeyKind && p.m_Kind <= q.m_Kind));
    }
  }
  // 1-2-3 and a single 4, or a single 1 and 2-3-4, among others.
  EXPECT_EQ(from1, 1);
  EXPECT_EQ(from2, 1);
  std::vector<ZMJHandInfo> wider;
  ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, &wider, 1, nullptr), 0);
  EXPECT_GT(wider.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(wider[i].m_Shanten, 3);
  for (size_t i = list.size(); i < wider.size(); ++i) EXPECT_EQ(wider[i].m_Shanten, 4);
  // The table adds the seven-pairs and thirteen-orphans breakdowns.
  std::vector<ZMJHandInfo> table;
  ASSERT_EQ(ZMJAIAssist::MakeShantenTbl(h, table, 0), 0);
  ASSERT_EQ(table.size(), list.size() + 2);
  EXPECT_EQ(table[table.size() - 2].m_ShapeType, 2);
  EXPECT_EQ(table.back().m_ShapeType, 3);
}

TEST(Shanten, SometeSuitAndShanten) {
  struct Row {
    const char* tehai;
    const char* calls;
    int suit;
  } rows[] = {
      {"11122m1z", "c123p p111m", -1},          // calls of two suits
      {"1234m1234p12s111z", "", 0},             // tie: the lower suit, 6 elsewhere
      {"12345m12345p12s1z", "", -2},            // 7 elsewhere
      {"1234m1234p123s1z", "", -2},             // 7 number tiles elsewhere
      {"12345p123456s1z", "", 2},               // most tiles
      {"1234m1234p1z", "c789s", -2},             // the call decides: 8 elsewhere
      {"123m12p1234567z", "a1111s", 2},          // a concealed quad decides too
      {"123456m1234567z", "p555z", 0},           // honour calls decide nothing
  };
  for (const Row& r : rows) {
    ZMJHandInfo h = Hand(r.tehai);
    std::istringstream cs(r.calls);
    std::string c;
    while (cs >> c) h.m_Mentu.push_back(Called(c.substr(1), c[0] == 'a' ? 0 : 1));
    EXPECT_EQ(ZMJAIAssist::GetSometeSuit(h), r.suit) << r.tehai;
  }
  // One suit and honours kept: 1112345678999 characters + noise.
  ZMJHandInfo h = Hand("1112345678m99p1z", "9m");
  int minimum = 99;
  std::vector<ZMJHandInfo> list;
  ASSERT_EQ(ZMJAIAssist::GetSometeShanten(h, &list, 0, &minimum), 0);
  EXPECT_EQ(minimum, 1);  // 111 234 567 8 9 + 1z: two singles to fix
  EXPECT_EQ(list.back().m_ShapeType, 2);  // the closed hand also measures seven pairs
  ZMJHandInfo open = Hand("1234m1234p123s11z");
  EXPECT_EQ(ZMJAIAssist::GetSometeShanten(open, nullptr, 0, &minimum), -1);
}
