// Shanten of the three winning shapes, the breakdowns of the normal shape,
// the one-suit variant and the raises-shanten marks of the discards.
#include <algorithm>
#include <deque>

#include "mahjong/rules/ai_assist.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

void AddSet(ZMJHandInfo& h, int kind, std::initializer_list<HaiID> tiles) {
  h.m_Mentu.emplace_back();
  h.m_Mentu.back().SetKindTiles(kind, tiles);
}

// The working copy every measurement starts from: the drawn tile joins the
// concealed tiles, which are sorted; the drawn-tile field is kept.
ZMJHandInfo WorkingCopy(const ZMJHandInfo& hand) {
  ZMJHandInfo w = hand;
  if (w.m_Tumo != -1) w.m_Tehai.push_back(w.m_Tumo);
  SortHaiList(w.m_Tehai);
  w.m_Uki.clear();
  return w;
}

bool IsClosed(const ZMJHandInfo& hand) {
  for (const M& m : hand.m_Mentu) {
    if (m.m_NakiState != 0) return false;
  }
  return true;
}

// Seven pairs and thirteen orphans are hands of fourteen concealed tiles: an
// open hand or one with a declared quad can never be either.
bool AllowsClosedShapes(const ZMJHandInfo& hand) {
  for (const M& m : hand.m_Mentu) {
    if (m.m_NakiState != 0 || m.m_Kind == M::kKantu) return false;
  }
  return true;
}

bool IsComplete(int kind) { return kind == M::kShuntu || kind == M::kKoutu || kind == M::kKantu; }
bool IsPartial(int kind) { return kind == M::kToitu || kind == M::kRyanmen || kind == M::kKanchan; }

int BreakdownShanten(ZMJHandInfo& h) {
  int s = 0, p = 0, q = 0, u = 0;
  for (const M& m : h.m_Mentu) {
    if (IsComplete(m.m_Kind)) ++s;
    else if (IsPartial(m.m_Kind)) ++p;
    if (m.m_Kind == M::kToitu) ++q;
    if (m.m_Kind == M::kTanki) ++u;
  }
  h.m_ShapeType = 1;
  if (s + p >= 5) {
    const int head = q > 0 ? 1 : 0;
    u += 2 * (s + p - head - 4);
    p = 4 - s + head;
  }
  const int f = 5 - p - s;
  return 13 - 3 * s - 2 * p - std::min(f, u);
}

bool SameSets(const ZMJHandInfo& a, const ZMJHandInfo& b) {
  if (a.m_Mentu.size() != b.m_Mentu.size()) return false;
  for (size_t i = 0; i < a.m_Mentu.size(); ++i) {
    if (a.m_Mentu[i].m_Kind != b.m_Mentu[i].m_Kind || a.m_Mentu[i].m_KeyKind != b.m_Mentu[i].m_KeyKind)
      return false;
  }
  return true;
}

// Floating tiles suit by suit: one or two tiles of a suit are settled, three
// or more go back to the concealed tiles.
void SuitSplit(ZMJHandInfo& h) {
  std::vector<HaiID> rest;
  for (int suit = 0; suit < kSuitCount; ++suit) {
    std::vector<HaiID> t;
    for (HaiID x : h.m_Uki) {
      if (HaiSuit(x) == suit) t.push_back(x);
    }
    if (t.size() == 1) {
      AddSet(h, M::kTanki, {t[0]});
    } else if (t.size() == 2) {
      const int d = HaiKind(t[1]) - HaiKind(t[0]);
      if (d == 0) AddSet(h, M::kToitu, {t[0], t[1]});
      else if (suit < 3 && d == 1) AddSet(h, M::kRyanmen, {t[0], t[1]});
      else if (suit < 3 && d == 2) AddSet(h, M::kKanchan, {t[0], t[1]});
      else {
        AddSet(h, M::kTanki, {t[0]});
        AddSet(h, M::kTanki, {t[1]});
      }
    } else {
      rest.insert(rest.end(), t.begin(), t.end());
    }
  }
  h.m_Uki.clear();
  h.m_Tehai.insert(h.m_Tehai.end(), rest.begin(), rest.end());
}

// Positions of the last tiles of kinds k + 1 and k + 2 after position 0;
// the scan ends at the first kind of k + 3 or more.
void FindFollowers(const std::vector<HaiID>& t, int k, int& next1, int& next2) {
  next1 = next2 = -1;
  for (size_t i = 1; i < t.size(); ++i) {
    const int kind = HaiKind(t[i]);
    if (kind >= k + 3) break;
    if (kind == k + 1) next1 = static_cast<int>(i);
    if (kind == k + 2) next2 = static_cast<int>(i);
  }
}

ZMJHandInfo Without(const ZMJHandInfo& h, std::initializer_list<int> positions) {
  ZMJHandInfo c = h;
  std::vector<int> pos(positions);
  std::sort(pos.rbegin(), pos.rend());
  for (int p : pos) c.m_Tehai.erase(c.m_Tehai.begin() + p);
  return c;
}

void SelectionSortSets(ZMJHandInfo& h) {
  auto less = [](const M& a, const M& b) {
    return a.m_KeyKind != b.m_KeyKind ? a.m_KeyKind < b.m_KeyKind : a.m_Kind < b.m_Kind;
  };
  for (size_t i = 0; i < h.m_Mentu.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < h.m_Mentu.size(); ++j) {
      if (less(h.m_Mentu[j], h.m_Mentu[best])) best = j;
    }
    if (best != i) std::swap(h.m_Mentu[i], h.m_Mentu[best]);
  }
}

int CountOfKind(const std::vector<HaiID>& t, int k) {
  int n = 0;
  for (HaiID x : t) n += HaiKind(x) == k;
  return n;
}

}  // namespace

void ZMJAIAssist::CalcNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels,
                                    int* minimum) {
  if (list) list->clear();
  ZMJHandInfo w = WorkingCopy(hand);

  // Isolation: a kind far from its neighbours is settled at once.
  {
    const std::vector<HaiID> tiles = w.m_Tehai;
    w.m_Tehai.clear();
    int prevKind = -100;
    for (size_t i = 0; i < tiles.size();) {
      size_t j = i;
      const int k = HaiKind(tiles[i]);
      while (j < tiles.size() && HaiKind(tiles[j]) == k) ++j;
      const int n = static_cast<int>(j - i);
      const int nextKind = j < tiles.size() ? HaiKind(tiles[j]) : -100;
      const bool near = !IsHonorKind(k) && ((KindSuit(prevKind) == KindSuit(k) && k - prevKind <= 2 && prevKind >= 0) ||
                                            (nextKind >= 0 && KindSuit(nextKind) == KindSuit(k) && nextKind - k <= 2));
      if (n >= 3 || near) {
        w.m_Uki.insert(w.m_Uki.end(), tiles.begin() + i, tiles.begin() + j);
      } else if (n == 1) {
        AddSet(w, M::kTanki, {tiles[i]});
      } else {
        AddSet(w, M::kToitu, {tiles[i], tiles[i + 1]});
      }
      prevKind = k;
      i = j;
    }
  }
  SuitSplit(w);

  // Phase 1: complete sets, depth first.
  std::deque<ZMJHandInfo> queue;
  std::vector<ZMJHandInfo> kept;
  std::vector<ZMJHandInfo> stack;
  stack.push_back(std::move(w));
  int best1 = 0;
  while (!stack.empty()) {
    ZMJHandInfo h = std::move(stack.back());
    stack.pop_back();
    if (!h.m_Tehai.empty()) {
      const HaiID t = h.m_Tehai[0];
      const int k = HaiKind(t);
      ZMJHandInfo a = Without(h, {0});
      a.m_Uki.push_back(t);
      stack.push_back(std::move(a));
      if (CountOfKind(h.m_Tehai, k) >= 3) {
        ZMJHandInfo b = Without(h, {0, 1, 2});
        AddSet(b, M::kKoutu, {h.m_Tehai[0], h.m_Tehai[1], h.m_Tehai[2]});
        stack.push_back(std::move(b));
      }
      int n1, n2;
      FindFollowers(h.m_Tehai, k, n1, n2);
      if (!IsHonorKind(k) && KindNumber(k) <= 7 && n1 > 0 && n2 > 0) {
        ZMJHandInfo c = Without(h, {0, n1, n2});
        AddSet(c, M::kShuntu, {t, h.m_Tehai[n1], h.m_Tehai[n2]});
        stack.push_back(std::move(c));
      }
      continue;
    }
    int m = 0;
    for (const M& s : h.m_Mentu) m += IsComplete(s.m_Kind);
    if (m <= best1 - 2) continue;
    SuitSplit(h);
    bool dup = false;
    for (const ZMJHandInfo& k : kept) dup = dup || SameSets(k, h);
    if (dup) continue;
    kept.push_back(h);
    queue.push_front(std::move(h));
    best1 = std::max(best1, m);
  }

  // Phase 2: partial sets, the kept hands in order, each depth first.
  std::vector<ZMJHandInfo> results;
  int best = 8;
  while (!queue.empty()) {
    ZMJHandInfo h = std::move(queue.back());
    queue.pop_back();
    if (!h.m_Tehai.empty()) {
      const HaiID t = h.m_Tehai[0];
      const int k = HaiKind(t);
      ZMJHandInfo a = Without(h, {0});
      AddSet(a, M::kTanki, {t});
      queue.push_back(std::move(a));
      if (CountOfKind(h.m_Tehai, k) >= 2) {
        ZMJHandInfo b = Without(h, {0, 1});
        AddSet(b, M::kToitu, {h.m_Tehai[0], h.m_Tehai[1]});
        queue.push_back(std::move(b));
      }
      int n1, n2;
      FindFollowers(h.m_Tehai, k, n1, n2);
      const bool number = !IsHonorKind(k) && KindNumber(k) <= 8;
      if (number && n2 > 0) {
        ZMJHandInfo c = Without(h, {0, n2});
        AddSet(c, M::kKanchan, {t, h.m_Tehai[n2]});
        queue.push_back(std::move(c));
      }
      if (number && n1 > 0) {
        ZMJHandInfo d = Without(h, {0, n1});
        AddSet(d, M::kRyanmen, {t, h.m_Tehai[n1]});
        queue.push_back(std::move(d));
      }
      continue;
    }
    h.m_Shanten = BreakdownShanten(h);
    if (h.m_Shanten > best + 1) continue;
    SelectionSortSets(h);
    bool dup = false;
    for (const ZMJHandInfo& r : results) dup = dup || SameSets(r, h);
    if (dup) continue;
    best = std::min(best, h.m_Shanten);
    results.push_back(std::move(h));
  }

  if (minimum) *minimum = best;
  if (list && levels >= 0) {
    for (int level = best; level <= best + levels; ++level) {
      for (const ZMJHandInfo& r : results) {
        if (r.m_Shanten == level) list->push_back(r);
      }
    }
  }
}

int ZMJAIAssist::GetNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels,
                                  int* minimum) {
  const int size = GetHandSizeLooks(hand);
  if (size < 0) return 1;
  if (size < 13) return 2;
  CalcNormalShanten(hand, list, levels, minimum);
  return 0;
}

void ZMJAIAssist::CalcTitoiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  breakdown = WorkingCopy(hand);
  const std::vector<HaiID> tiles = breakdown.m_Tehai;
  breakdown.m_Tehai.clear();
  int pairs = 0, singles = 0;
  for (size_t i = 0; i < tiles.size();) {
    size_t j = i;
    while (j < tiles.size() && HaiKind(tiles[j]) == HaiKind(tiles[i])) ++j;
    const size_t n = j - i;
    for (size_t s = 0; s + 2 < n || (n == 1 && s == 0); ++s) AddSet(breakdown, M::kTanki, {tiles[i + s]});
    if (n >= 2) AddSet(breakdown, M::kToitu, {tiles[j - 2], tiles[j - 1]});
    pairs += n >= 2;
    singles += n == 1;
    i = j;
  }
  breakdown.m_ShapeType = 2;
  breakdown.m_Shanten = 13 - 2 * pairs - std::min(singles, 7 - pairs);
}

void ZMJAIAssist::CalcKokusiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  breakdown = WorkingCopy(hand);
  const std::vector<HaiID> tiles = breakdown.m_Tehai;
  breakdown.m_Tehai.clear();
  int kinds = 0, head = 0;
  for (size_t i = 0; i < tiles.size();) {
    size_t j = i;
    const int k = HaiKind(tiles[i]);
    while (j < tiles.size() && HaiKind(tiles[j]) == k) ++j;
    const size_t n = j - i;
    if (n == 1 || n == 4) AddSet(breakdown, M::kTanki, {tiles[i]});
    if (n == 2) AddSet(breakdown, M::kToitu, {tiles[i], tiles[i + 1]});
    if (n >= 3) AddSet(breakdown, M::kKoutu, {tiles[j - 3], tiles[j - 2], tiles[j - 1]});
    if (zvn::IsYaochuKind(k)) {
      ++kinds;
      if (n >= 2) head = 1;
    }
    i = j;
  }
  breakdown.m_ShapeType = 3;
  breakdown.m_Shanten = 13 - kinds - head;
}

int ZMJAIAssist::GetTitoiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  const int size = GetHandSizeLooks(hand);
  if (size < 0) return 1;
  if (size < 13) return 2;
  if (!AllowsClosedShapes(hand)) return -1;
  CalcTitoiShanten(hand, breakdown);
  return 0;
}

int ZMJAIAssist::GetKokusiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  const int size = GetHandSizeLooks(hand);
  if (size < 0) return 1;
  if (size < 13) return 2;
  if (!AllowsClosedShapes(hand)) return -1;
  CalcKokusiShanten(hand, breakdown);
  return 0;
}

int ZMJAIAssist::MakeShantenTbl(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>& list, int levels) {
  const int code = GetNormalShanten(hand, &list, levels, nullptr);
  if (code != 0) return code;
  ZMJHandInfo b;
  if (GetTitoiShanten(hand, b) == 0) list.push_back(b);
  if (GetKokusiShanten(hand, b) == 0) list.push_back(b);
  return list.empty() ? 3 : 0;
}

int ZMJAIAssist::GetSometeSuit(const ZMJHandInfo& hand) {
  int target = -1;
  for (const M& m : hand.m_Mentu) {
    if (m.m_NakiState <= 0 && m.m_Kind != M::kKantu) continue;
    if (!IsKindIndex(m.m_KeyKind) || IsHonorKind(m.m_KeyKind)) continue;
    const int suit = KindSuit(m.m_KeyKind);
    if (target >= 0 && suit != target) return -1;
    target = suit;
  }
  int count[3] = {};
  auto add = [&](HaiID h) {
    if (h >= 0 && HaiSuit(h) < 3) ++count[HaiSuit(h)];
  };
  for (HaiID h : hand.m_Tehai) add(h);
  if (hand.m_Tumo != -1) add(hand.m_Tumo);
  if (target < 0) target = count[1] > count[0] ? (count[2] > count[1] ? 2 : 1) : (count[2] > count[0] ? 2 : 0);
  if (count[0] + count[1] + count[2] - count[target] > 6) return -2;
  return target;
}

int ZMJAIAssist::GetSometeShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels,
                                  int* minimum) {
  const int size = GetHandSizeLooks(hand);
  if (size < 0) return 1;
  if (size < 13) return 2;
  const int target = GetSometeSuit(hand);
  if (target < 0) return -1;
  ZMJHandInfo copy = hand;
  if (copy.m_Tumo != -1) copy.m_Tehai.push_back(copy.m_Tumo);
  copy.m_Tumo = -1;
  std::vector<HaiID> kept;
  for (HaiID h : copy.m_Tehai) {
    if (HaiSuit(h) == 3 || HaiSuit(h) == target) kept.push_back(h);
  }
  copy.m_Tehai = kept;
  int normal = 99;
  CalcNormalShanten(copy, list, levels, &normal);
  if (IsClosed(hand)) {
    ZMJHandInfo titoi;
    CalcTitoiShanten(copy, titoi);
    if (list) list->push_back(titoi);
    normal = std::min(normal, titoi.m_Shanten);
  }
  if (minimum) *minimum = normal;
  return 0;
}

namespace {

// The shared frame of the three mark operations; shape 1 normal, 2 seven
// pairs, 3 thirteen orphans.
int SagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands, int shape, const char* name) {
  if (hand.m_Tumo == -1) {
    ErrorLogger().Out("%s(1)", name);
    return 14;
  }
  const size_t n = hand.m_Tehai.size();
  if (cands.size() != n + 1) {
    ErrorLogger().Out("%s(2)", name);
    return 14;
  }
  const int size = ZMJAIAssist::GetHandSizeLooks(hand);
  if (size < 13) {
    ErrorLogger().Out("%s(3)", name);
    return 14;
  }
  if (shape != 1 && !AllowsClosedShapes(hand)) {
    ErrorLogger().Out("%s(4)", name);
    return 14;
  }
  std::vector<int> values(n + 1);
  int lowest = 13;
  ZMJHandInfo copy, breakdown;
  for (size_t i = 0; i <= n; ++i) {
    copy = hand;
    if (i < n) copy.m_Tehai[i] = hand.m_Tumo;
    copy.m_Tumo = -1;
    int v = 13;
    if (shape == 1) {
      ZMJAIAssist::GetNormalShanten(copy, nullptr, 0, &v);
    } else {
      if (shape == 2) ZMJAIAssist::CalcTitoiShanten(copy, breakdown);
      else ZMJAIAssist::CalcKokusiShanten(copy, breakdown);
      v = breakdown.m_Shanten;
    }
    values[i] = v;
    lowest = std::min(lowest, v);
  }
  for (size_t i = 0; i <= n; ++i) cands[i].m_ShantenUp = values[i] > lowest ? 1 : 0;
  return lowest;
}

}  // namespace

int ZMJAIAssist::SetNormalShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands) {
  return SagariMark(hand, cands, 1, "ZMJAIAssist::SetNormalShantenSagariMark");
}

int ZMJAIAssist::SetTitoiShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands) {
  return SagariMark(hand, cands, 2, "ZMJAIAssist::SetTitoiShantenSagariMark");
}

int ZMJAIAssist::SetKokusiShantenSagariMark(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands) {
  return SagariMark(hand, cands, 3, "ZMJAIAssist::SetKokusiShantenSagariMark");
}
