// The breakdown lists against the plain search they must equal record for
// record and in order: a stack of whole hand copies, popped depth first,
// with every finished breakdown compared against all earlier ones. Hands:
// random, one-suit and clustered ones (the hands with the longest lists),
// red fives, called sets and concealed quads.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/shanten_table.h"

using namespace zvn;
using M = ZMJMentu;

namespace {

// One set of a breakdown. For a called set, called is its index in the hand's m_Mentu and hai
// stays empty, since the tiles are read from the hand when the text is written. Sets found by the
// search carry -1 and their own tiles.
struct PSet {
  int kind, key, called;
  std::vector<HaiID> hai;
};

// One state of the search, copied whole for each branch. t holds the tiles still to be cut, in
// ascending order, u those the first pass leaves out of complete sets, and s the sets so far. A
// state is finished when t is empty.
struct PHand {
  std::vector<HaiID> t, u;
  std::vector<PSet> s;
  int shanten = 0;

  // The braces evaluate from left to right, so the key kind is read from tiles[0] before the
  // vector is moved away.
  void Add(int kind, std::vector<HaiID> tiles) { s.push_back({kind, HaiKind(tiles[0]), -1, std::move(tiles)}); }
};

bool Complete(int kind) { return kind == M::kShuntu || kind == M::kKoutu || kind == M::kKantu; }

// Compares kind and key position by position, but neither tile ids nor the called index.
// Breakdowns that differ only in where a red five sits count as one, and the first found stays.
bool SameSets(const PHand& a, const PHand& b) {
  if (a.s.size() != b.s.size()) return false;
  for (size_t i = 0; i < a.s.size(); ++i) {
    if (a.s[i].kind != b.s[i].kind || a.s[i].key != b.s[i].key) return false;
  }
  return true;
}

// Deals the tiles of u out by suit. One or two tiles become sets at once; three or more go to t
// for further cutting. Honours, suit 3, can pair up but form no ryanmen or kanchan. In 1m 3m the
// distance is 2 and gives a kanchan, while 1m 5m gives two singles.
void SuitSplit(PHand& h) {
  for (int suit = 0; suit < 4; ++suit) {
    std::vector<HaiID> t;
    for (HaiID x : h.u) {
      if (HaiSuit(x) == suit) t.push_back(x);
    }
    if (t.size() == 1) {
      h.Add(M::kTanki, {t[0]});
    } else if (t.size() == 2) {
      const int d = HaiKind(t[1]) - HaiKind(t[0]);
      if (d == 0) h.Add(M::kToitu, {t[0], t[1]});
      else if (suit < 3 && d == 1) h.Add(M::kRyanmen, {t[0], t[1]});
      else if (suit < 3 && d == 2) h.Add(M::kKanchan, {t[0], t[1]});
      else h.Add(M::kTanki, {t[0]}), h.Add(M::kTanki, {t[1]});
    } else {
      h.t.insert(h.t.end(), t.begin(), t.end());
    }
  }
  h.u.clear();
}

// Positions of the last tiles of the next two kinds after position 0.
void Followers(const PHand& h, int k, int& n1, int& n2) {
  n1 = n2 = -1;
  for (size_t i = 1; i < h.t.size(); ++i) {
    const int kind = HaiKind(h.t[i]);
    // Relies on t being in ascending order: past k + 2 no later tile can match.
    if (kind >= k + 3) break;
    // A later tile of the same kind overwrites the position, so a red five, whose id is one above
    // the plain one, is used first: of 50, 50, 51 the 51.
    if (kind == k + 1) n1 = static_cast<int>(i);
    if (kind == k + 2) n2 = static_cast<int>(i);
  }
}

PHand Pop(std::vector<PHand>& stack) {
  PHand h = stack.back();
  stack.pop_back();
  return h;
}

// Tiles of the first tile's kind.
int FirstKindCount(const PHand& h) {
  return static_cast<int>(std::count_if(h.t.begin(), h.t.end(), [&](HaiID x) { return HaiKind(x) == HaiKind(h.t[0]); }));
}

PHand Without(const PHand& h, std::vector<int> at) {
  PHand x = h;
  // Erasing from the highest position down keeps the lower positions valid.
  std::sort(at.rbegin(), at.rend());
  for (int i : at) x.t.erase(x.t.begin() + i);
  return x;
}

// The breakdowns of the levels + 1 lowest shanten values, as text.
std::vector<std::string> PlainSearch(const ZMJHandInfo& hand, int levels) {
  PHand w;
  for (size_t i = 0; i < hand.m_Mentu.size(); ++i) {
    // Called sets go in first, so they count towards the complete sets in both passes.
    w.s.push_back({hand.m_Mentu[i].m_Kind, hand.m_Mentu[i].m_KeyKind, static_cast<int>(i), {}});
  }
  std::vector<HaiID> tiles = hand.m_Tehai;
  if (hand.m_Tumo != -1) tiles.push_back(hand.m_Tumo);
  std::sort(tiles.begin(), tiles.end());
  int prev = -100;
  for (size_t i = 0; i < tiles.size();) {
    size_t j = i;
    const int k = HaiKind(tiles[i]);
    while (j < tiles.size() && HaiKind(tiles[j]) == k) ++j;
    const int next = j < tiles.size() ? HaiKind(tiles[j]) : -100;
    // A kind with one or two tiles and no neighbour within two in its suit can join nothing else,
    // so it is settled right here. In 1m 1m 5m the distance is 4: 1m 1m becomes a pair and 5m a
    // single. The -100 in prev and next means no neighbour.
    const bool near = !IsHonorKind(k) && ((prev >= 0 && KindSuit(prev) == KindSuit(k) && k - prev <= 2) ||
                                          (next >= 0 && KindSuit(next) == KindSuit(k) && next - k <= 2));
    if (j - i >= 3 || near) w.u.insert(w.u.end(), tiles.begin() + i, tiles.begin() + j);
    else if (j - i == 1) w.Add(M::kTanki, {tiles[i]});
    else w.Add(M::kToitu, {tiles[i], tiles[i + 1]});
    prev = k;
    i = j;
  }
  SuitSplit(w);

  // First pass, complete sets only. The first tile is left out, made a triplet or made a sequence.
  // The stack returns the last push first, so the sequence branch is followed first and the
  // left-out branch last; changing the order of the pushes changes the order of the expected list.
  std::vector<PHand> stack = {w}, kept;
  int best1 = 0;
  while (!stack.empty()) {
    PHand h = Pop(stack);
    if (!h.t.empty()) {
      const HaiID t = h.t[0];
      PHand a = Without(h, {0});
      a.u.push_back(t);
      stack.push_back(a);
      if (FirstKindCount(h) >= 3) {
        PHand b = Without(h, {0, 1, 2});
        b.Add(M::kKoutu, {h.t[0], h.t[1], h.t[2]});
        stack.push_back(b);
      }
      int n1, n2;
      Followers(h, HaiKind(t), n1, n2);
      // Honour kinds are consecutive numbers too, so without the honour test 31, 32, 33 would pass
      // as a sequence.
      if (!IsHonorKind(HaiKind(t)) && KindNumber(HaiKind(t)) <= 7 && n1 > 0 && n2 > 0) {
        PHand c = Without(h, {0, n1, n2});
        c.Add(M::kShuntu, {t, h.t[n1], h.t[n2]});
        stack.push_back(c);
      }
      continue;
    }
    int m = 0;
    for (const PSet& x : h.s) m += Complete(x.kind);
    // A cut may have at most one complete set fewer than the best so far: with best1 at 3, two
    // sets pass and one is dropped. Cuts kept before best1 rose stay.
    if (m <= best1 - 2) continue;
    SuitSplit(h);
    // Comparing s is enough: all states cut the same tiles, so equal sets leave equal kinds in t.
    if (std::any_of(kept.begin(), kept.end(), [&](const PHand& k) { return SameSets(k, h); })) continue;
    kept.push_back(h);
    best1 = std::max(best1, m);
  }

  std::vector<PHand> results;
  int best = 8;
  // Second pass: what is left in t is cut as ryanmen, kanchan, pair and single, followed in that
  // order. best carries over from one start to the next, so the limit tightens along the way.
  for (const PHand& start : kept) {
    stack = {start};
    while (!stack.empty()) {
      PHand h = Pop(stack);
      if (!h.t.empty()) {
        const HaiID t = h.t[0];
        PHand a = Without(h, {0});
        a.Add(M::kTanki, {t});
        stack.push_back(a);
        if (FirstKindCount(h) >= 2) {
          PHand b = Without(h, {0, 1});
          b.Add(M::kToitu, {h.t[0], h.t[1]});
          stack.push_back(b);
        }
        int n1, n2;
        Followers(h, HaiKind(t), n1, n2);
        // Kind 9 is shut out because k + 2 is 11, the 1 of the next suit, and the two would pass
        // as a kanchan.
        const bool number = !IsHonorKind(HaiKind(t)) && KindNumber(HaiKind(t)) <= 8;
        if (number && n2 > 0) {
          PHand c = Without(h, {0, n2});
          c.Add(M::kKanchan, {t, h.t[n2]});
          stack.push_back(c);
        }
        if (number && n1 > 0) {
          PHand d = Without(h, {0, n1});
          d.Add(M::kRyanmen, {t, h.t[n1]});
          stack.push_back(d);
        }
        continue;
      }
      int s = 0, p = 0, q = 0, u = 0;
      for (const PSet& x : h.s) {
        s += Complete(x.kind);
        // A pair counts here and again in q.
        p += x.kind == M::kToitu || x.kind == M::kRyanmen || x.kind == M::kKanchan;
        q += x.kind == M::kToitu;
        u += x.kind == M::kTanki;
      }
      h.shanten = SplitShanten(s, p, q, u);
      // Results accepted before best fell are not removed. With best at 3 a 4 is kept, and it is
      // still there when best drops to 2, so what levels = 2 lists depends on the order of the
      // search.
      if (h.shanten > best + 1) continue;
      // A selection sort by key kind, then kind.
      for (size_t i = 0; i < h.s.size(); ++i) {
        size_t low = i;
        for (size_t j = i + 1; j < h.s.size(); ++j) {
          const PSet &a = h.s[j], &b = h.s[low];
          if (a.key != b.key ? a.key < b.key : a.kind < b.kind) low = j;
        }
        if (low != i) std::swap(h.s[i], h.s[low]);
      }
      // Comparing after the sort also drops the same sets found in another order.
      if (std::any_of(results.begin(), results.end(), [&](const PHand& r) { return SameSets(r, h); })) continue;
      best = std::min(best, h.shanten);
      results.push_back(h);
    }
  }

  std::vector<std::string> out;
  for (int level = best; level <= best + levels; ++level) {
    for (const PHand& r : results) {
      if (r.shanten != level) continue;
      std::ostringstream o;
      o << r.shanten << ':';
      for (const PSet& x : r.s) {
        const std::vector<HaiID>& hai = x.called >= 0 ? hand.m_Mentu[x.called].m_Hai : x.hai;
        o << ' ' << (x.called >= 0 ? hand.m_Mentu[x.called].m_Kind : x.kind) << '/'
          << (x.called >= 0 ? hand.m_Mentu[x.called].m_NakiState : 0);
        for (HaiID t : hai) o << ',' << t;
      }
      out.push_back(o.str());
    }
  }
  return out;
}

// Writes the tested list in the form PlainSearch uses. Tile ids are part of the text, so a red
// five placed in another set fails the test although SameSets ignores it.
std::vector<std::string> Listed(const std::vector<ZMJHandInfo>& list) {
  std::vector<std::string> out;
  for (const ZMJHandInfo& r : list) {
    std::ostringstream o;
    o << r.m_Shanten << ':';
    for (const ZMJMentu& m : r.m_Mentu) {
      o << ' ' << m.m_Kind << '/' << m.m_NakiState;
      for (HaiID t : m.m_Hai) o << ',' << t;
    }
    out.push_back(o.str());
  }
  return out;
}

// 13 or 14 tiles with 0 to 2 called sets. Clustered hands draw from a few
// neighbouring kinds of one suit, where the breakdowns multiply.
ZMJHandInfo MakeHand(std::mt19937& rng, int mode) {
  int left[40] = {};
  for (int k = 0; k < 40; ++k) left[k] = IsTileKind(k) ? 4 : 0;
  bool red[3] = {true, true, true};
  auto take = [&](int k) {
    --left[k];
    // While the suit's red five is unused, a five comes out red half the time: kind 15 gives 150
    // or 151.
    if (k < 30 && k % 10 == 5 && red[k / 10] && rng() % 2) {
      red[k / 10] = false;
      return k * 10 + 1;
    }
    return k * 10;
  };
  const int suit = static_cast<int>(rng() % 3), low = 1 + static_cast<int>(rng() % 3);
  auto kind = [&]() {
    // Draws again when the kind is used up or is no tile, as 10, 20 and 30 are in mode 0. Mode 2
    // has seven kinds, 28 tiles, more than a hand takes, so the loop ends.
    for (;;) {
      int k = 1 + static_cast<int>(rng() % 37);
      if (mode == 1) k = suit * 10 + 1 + static_cast<int>(rng() % 9);
      if (mode == 2) k = suit * 10 + low + static_cast<int>(rng() % 7);
      if (left[k] > 0) return k;
    }
  };
  ZMJHandInfo h;
  const int calls = static_cast<int>(rng() % 6) < 4 ? 0 : 1 + static_cast<int>(rng() % 2);
  for (int c = 0; c < calls; ++c) {
    const int k = kind();
    M m;
    if (k < 30 && k % 10 <= 7 && left[k + 1] > 0 && left[k + 2] > 0 && rng() % 2) {
      m.SetMentu(1, k * 10, {take(k), take(k + 1), take(k + 2)});
    } else if (left[k] == 4 && rng() % 3 == 0) {
      m.SetMentu(0, -1, {take(k), take(k), take(k), take(k)});
    } else if (left[k] >= 3) {
      m.SetMentu(1, k * 10, {take(k), take(k), take(k)});
    } else {
      continue;
    }
    h.m_Mentu.push_back(m);
  }
  // Counts the sets really made, since a call is skipped when its kind has run short. A quad
  // stands for three tiles like the other sets.
  const int tiles = 13 - 3 * static_cast<int>(h.m_Mentu.size());
  for (int i = 0; i < tiles; ++i) h.m_Tehai.push_back(take(kind()));
  h.m_Tumo = rng() % 4 == 0 ? -1 : take(kind());
  return h;
}

TEST(BreakdownSearch, ListsEqualThePlainSearch) {
  std::mt19937 rng(2323);
  std::vector<ZMJHandInfo> list;  // reused, as the computer player reuses its list
  size_t longest = 0;
  for (int i = 0; i < 1500; ++i) {
    const ZMJHandInfo h = MakeHand(rng, i % 3);
    for (int levels : {0, 1, 2}) {
      // A value no hand has, so a minimum left unwritten shows up below.
      int minimum = 99;
      ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, &list, levels, &minimum), 0);
      const std::vector<std::string> want = PlainSearch(h, levels);
      ASSERT_EQ(Listed(list), want) << "hand " << i << " levels " << levels;
      ASSERT_FALSE(list.empty());
      EXPECT_EQ(minimum, list[0].m_Shanten);
      longest = std::max(longest, list.size());
    }
  }
  EXPECT_GT(longest, 100u);  // the long lists were really met
}

}  // namespace
