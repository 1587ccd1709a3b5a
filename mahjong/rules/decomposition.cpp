// Hand decomposition: every reading of a fourteen-tile hand as a winning
// shape. The search works on fixed-size records and only the readings that
// reach the output become ZMJHandInfo candidates, so a plain "is this a win"
// question allocates nothing, and neither does a full search once the output
// list has held as many candidates before.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "mahjong/rules/ai_assist.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

constexpr int kMaxTiles = 14;
constexpr int kMaxBuiltSets = 7;  // seven pairs
constexpr int kMaxReadings = 64;

// A concealed set built by the search; tiles ascending.
struct BuiltSet {
  int kind;
  int n;
  HaiID hai[3];
};

// A reading in progress: the tiles still to place and the sets so far.
struct Partial {
  HaiID tiles[kMaxTiles];
  int nTiles = 0;
  BuiltSet sets[kMaxBuiltSets];
  int nSets = 0;
  bool hasPair = false;

  void Add(int kind, const HaiID* hai, int n) {
    BuiltSet& s = sets[nSets++];
    s.kind = kind;
    s.n = n;
    for (int i = 0; i < n; ++i) s.hai[i] = hai[i];
  }
  // Removes the first occurrence of each wanted id; false when one is missing
  // (the record is then spoilt and must be dropped).
  bool Take(const HaiID* want, int n) {
    for (int w = 0; w < n; ++w) {
      int i = 0;
      while (i < nTiles && tiles[i] != want[w]) ++i;
      if (i == nTiles) return false;
      std::memmove(tiles + i, tiles + i + 1, sizeof(HaiID) * (nTiles - i - 1));
      --nTiles;
    }
    return true;
  }
};

// Candidate slots: out's elements are overwritten in place and surplus ones
// are parked here with their buffers, so repeated searches reuse memory.
thread_local std::vector<ZMJHandInfo> t_Spare;
thread_local std::vector<ZMJMentu> t_SpareMentu;

ZMJHandInfo& NextSlot(std::vector<ZMJHandInfo>& out, size_t& used) {
  if (used == out.size()) {
    if (!t_Spare.empty()) {
      out.push_back(std::move(t_Spare.back()));
      t_Spare.pop_back();
    } else {
      out.emplace_back();
    }
  }
  return out[used++];
}

void TrimSlots(std::vector<ZMJHandInfo>& out, size_t used) {
  for (size_t i = used; i < out.size(); ++i) t_Spare.push_back(std::move(out[i]));
  out.resize(used);
}

// The hand as a candidate: every field of the input, the given concealed
// tiles, the input's sets followed by the built ones.
void Materialize(const ZMJHandInfo& hand, const Partial& p, const HaiID* tehai, int nTehai, int shape,
                 bool closed, ZMJHandInfo& dst) {
  dst.m_Tehai.assign(tehai, tehai + nTehai);
  dst.m_Tumo = hand.m_Tumo;
  dst.m_AgariType = hand.m_AgariType;
  dst.m_Uki = hand.m_Uki;
  dst.m_Shanten = hand.m_Shanten;
  dst.m_ShapeType = hand.m_ShapeType;
  const size_t called = hand.m_Mentu.size();
  const size_t need = called + p.nSets;
  // Surplus set records keep their tile buffers for the next candidate.
  while (dst.m_Mentu.size() > need) {
    t_SpareMentu.push_back(std::move(dst.m_Mentu.back()));
    dst.m_Mentu.pop_back();
  }
  while (dst.m_Mentu.size() < need) {
    if (t_SpareMentu.empty()) {
      dst.m_Mentu.emplace_back();
      dst.m_Mentu.back().m_Hai.reserve(4);
    } else {
      dst.m_Mentu.push_back(std::move(t_SpareMentu.back()));
      t_SpareMentu.pop_back();
    }
  }
  for (size_t i = 0; i < called; ++i) dst.m_Mentu[i] = hand.m_Mentu[i];
  for (int i = 0; i < p.nSets; ++i) {
    const BuiltSet& s = p.sets[i];
    ZMJMentu& m = dst.m_Mentu[called + i];
    m.m_NakiState = 0;
    m.m_AgariIndex = -1;
    m.m_Hai.assign(s.hai, s.hai + s.n);
    m.m_Kind = s.kind;
    m.m_KeyKind = HaiKind(s.hai[0]);
    m.m_AkaCnt = 0;
    for (int j = 0; j < s.n; ++j) m.m_AkaCnt += s.hai[j] % 10;
    m.m_SakiMark = 0;
  }
  dst.m_YakuInfo = hand.m_YakuInfo;
  dst.m_YakuInfo.m_Shape = shape;
  dst.m_YakuInfo.m_Menzen = closed ? 1 : 0;
}

bool SameSignature(const ZMJHandInfo& a, const ZMJHandInfo& b) {
  if (a.m_Mentu.size() != b.m_Mentu.size()) return false;
  for (size_t i = 0; i < a.m_Mentu.size(); ++i) {
    const ZMJMentu &x = a.m_Mentu[i], &y = b.m_Mentu[i];
    if (x.m_NakiState != y.m_NakiState || x.m_AgariIndex != y.m_AgariIndex || x.m_Kind != y.m_Kind ||
        x.m_KeyKind != y.m_KeyKind || x.m_AkaCnt != y.m_AkaCnt)
      return false;
  }
  return true;
}

bool Holds(const BuiltSet& s, HaiID tile) {
  for (int i = 0; i < s.n; ++i) {
    if (s.hai[i] == tile) return true;
  }
  return false;
}

constexpr int kYaochu[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

// Thirteen orphans and thirteen unconnected tiles; 0 when neither.
int ThirteenShape(const HaiID* t, const std::uint8_t* count, HaiID winTile, const ZMJHandInfo& hand,
                  const ZMJPlayerStatus* status) {
  int pairs = 0, pairKind = -1;
  for (int k = 0; k < kKindCount; ++k) {
    if (count[k] >= 3) return 0;
    if (count[k] == 2) {
      ++pairs;
      pairKind = k;
    }
  }
  if (pairs != 1) return 0;
  const bool unconnected = status && MJRule()[33] == 1 && status->m_FirstTurn && hand.m_AgariType == 0;
  bool orphans = true;
  for (int k : kYaochu) orphans = orphans && count[k] >= 1;
  if (orphans) {
    const int shape = MJRule()[22] == 1 && winTile >= 0 && HaiKind(winTile) == pairKind ? 4 : 3;
    return unconnected ? shape + 3 : shape;
  }
  if (!unconnected) return 0;
  for (int i = 0; i + 1 < kMaxTiles && !IsHonorKind(HaiKind(t[i + 1])); ++i) {
    const int a = HaiKind(t[i]), b = HaiKind(t[i + 1]);
    if (KindSuit(a) == KindSuit(b) && (b - a == 1 || b - a == 2)) return 0;
  }
  return 5;
}

bool SevenPairs(const HaiID* t, Partial& p) {
  int prevKind = -1;
  for (int i = 0; i < kMaxTiles; i += 2) {
    const int k = HaiKind(t[i]);
    if (HaiKind(t[i + 1]) != k || k == prevKind) return false;
    prevKind = k;
    p.Add(ZMJMentu::kToitu, t + i, 2);
  }
  p.nTiles = 0;
  return true;
}

// Takes the tiles of one fixed group out of the working copy.
bool FixGroup(Partial& w, const HaiID* hai, int n) {
  int kind = ZMJMentu::kUndetermined;
  const int k0 = HaiKind(hai[0]);
  if (n == 2 && HaiKind(hai[1]) == k0) {
    kind = ZMJMentu::kToitu;
  } else if (n == 3 && HaiKind(hai[1]) == k0 && HaiKind(hai[2]) == k0) {
    kind = ZMJMentu::kKoutu;
  } else if (n == 3 && !IsHonorKind(k0) && HaiKind(hai[1]) == k0 + 1 && HaiKind(hai[2]) == k0 + 2) {
    kind = ZMJMentu::kShuntu;
  }
  if (kind == ZMJMentu::kUndetermined) return false;
  if (kind == ZMJMentu::kToitu) {
    if (w.hasPair) return false;
    w.hasPair = true;
  }
  HaiID copy[3];
  std::copy(hai, hai + n, copy);
  w.Add(kind, copy, n);
  return w.Take(copy, n);
}

// Kept outside the search template: clang 14 leaves an immediate call in a
// template body unresolved at link time.
const char* const kNotMultipleOfThree = "ZMJAIAssist::ExtractHeadKoutu ３の倍数でない."_sj;

// The sets of the concealed number tiles, by counts of plain and red tiles
// per kind, taken from the lowest kind up. At each step the sequences come
// before the triplets, red before plain: the order in which readings have
// always been found, which the choice among equal readings depends on.
template <class Found>
struct SetSearch {
  std::int8_t plain[kKindCount] = {};  // bytes: cleared without a string store
  std::int8_t red[kKindCount] = {};
  int left = 0;
  Partial cur;
  const ZMJHandInfo& hand;
  Found& found;

  SetSearch(const Partial& w, const ZMJHandInfo& h, Found& f) : cur(w), hand(h), found(f) {
    for (int i = 0; i < w.nTiles; ++i) ++(IsRedHai(w.tiles[i]) ? red : plain)[HaiKind(w.tiles[i])];
    left = w.nTiles;
    cur.nTiles = 0;
  }

  void Give(const HaiID* want, int n) {
    for (int i = 0; i < n; ++i) ++(IsRedHai(want[i]) ? red : plain)[HaiKind(want[i])];
    left += n;
  }
  // Removes the wanted tiles; false, with nothing removed, when one is missing.
  bool Take(const HaiID* want, int n) {
    bool ok = true;
    for (int i = 0; i < n; ++i) ok = --(IsRedHai(want[i]) ? red : plain)[HaiKind(want[i])] >= 0 && ok;
    left -= n;
    if (!ok) Give(want, n);
    return ok;
  }
  bool Try(int kind, const HaiID* want, int from) {
    if (!Take(want, 3)) return true;
    cur.Add(kind, want, 3);
    const bool go = Step(from);
    --cur.nSets;
    Give(want, 3);
    return go;
  }
  // False when found asked to stop.
  bool Step(int from) {
    if (left == 0) return found(cur);
    if (left % 3 != 0) Report();
    int k = from;
    while (plain[k] + red[k] == 0) ++k;
    const bool numberSuit = !IsHonorKind(k);
    const int num = KindNumber(k);
    if (numberSuit && num <= 7) {
      for (int r = num >= 3 && num <= 5 ? 1 : 0; r >= 0; --r) {
        HaiID want[3] = {k * 10, (k + 1) * 10, (k + 2) * 10};
        if (r) want[5 - num] += 1;
        if (!Try(ZMJMentu::kShuntu, want, k)) return false;
      }
    }
    for (int r = numberSuit && num == 5 ? 2 : 0; r >= 0; --r) {
      HaiID want[3];
      for (int i = 0; i < 3; ++i) want[i] = i < 3 - r ? k * 10 : k * 10 + 1;
      if (!Try(ZMJMentu::kKoutu, want, k)) return false;
    }
    return true;
  }
  void Report() const {
    ErrorLogger().Out("%s", kNotMultipleOfThree);
    HaiID tiles[kMaxTiles];
    int n = 0;
    for (int k = 0; k < kKindCount; ++k) {
      for (int i = 0; i < plain[k] && n < kMaxTiles; ++i) tiles[n++] = k * 10;
      for (int i = 0; i < red[k] && n < kMaxTiles; ++i) tiles[n++] = k * 10 + 1;
    }
    ZMJHandInfo dump;
    Materialize(hand, cur, tiles, n, 1, true, dump);
    ZMJAIAssist::DumpHandAnalysis(dump, "", -2);
  }
};

// The four-sets-and-a-pair search; calls found(reading) for every complete
// reading in the order found and stops when it answers false.
template <class Found>
void SearchSets(const Partial& start, const ZMJHandInfo& hand, Found found) {
  int suitCount[kSuitCount] = {};
  for (int i = 0; i < start.nTiles; ++i) ++suitCount[HaiSuit(start.tiles[i])];
  int heads = 0;
  for (int c : suitCount) {
    if (c % 3 == 2) ++heads;
    else if (c % 3 != 0) return;
  }
  if (heads != 1) return;

  Partial w = start;
  // Honours: each run of one kind is the pair or a triplet.
  for (int i = 0; i < w.nTiles;) {
    if (!IsHonorKind(HaiKind(w.tiles[i]))) {
      ++i;
      continue;
    }
    int j = i;
    while (j < w.nTiles && w.tiles[j] == w.tiles[i]) ++j;
    HaiID run[3];
    const int n = j - i;
    if (n != 2 && n != 3) return;
    std::copy(w.tiles + i, w.tiles + j, run);
    if (!FixGroup(w, run, n)) return;  // the tiles after i move down to i
  }
  // Small suits: two or three tiles of a suit are one set.
  for (int s = 0; s < 3; ++s) {
    if (suitCount[s] != 2 && suitCount[s] != 3) continue;
    HaiID group[3];
    int n = 0;
    for (int i = 0; i < w.nTiles; ++i) {
      if (HaiSuit(w.tiles[i]) == s) group[n++] = w.tiles[i];
    }
    if (!FixGroup(w, group, n)) return;
    suitCount[s] = 0;
  }

  SetSearch<Found> search(w, hand, found);
  if (w.hasPair) {
    search.Step(1);
    return;
  }
  // The pair choices, last first: the order the readings have always come in.
  for (int s = 2; s >= 0; --s) {
    if (suitCount[s] % 3 != 2) continue;
    for (int num = 9; num >= 1; --num) {
      const int k = s * 10 + num;
      if (search.plain[k] + search.red[k] < 2) continue;
      for (int r = num == 5 ? 2 : 0; r >= 0; --r) {
        const HaiID pair[2] = {r >= 2 ? k * 10 + 1 : k * 10, r >= 1 ? k * 10 + 1 : k * 10};
        if (!search.Take(pair, 2)) continue;
        search.cur.Add(ZMJMentu::kToitu, pair, 2);
        search.cur.hasPair = true;
        const bool go = search.Step(1);
        search.cur.hasPair = false;
        --search.cur.nSets;
        search.Give(pair, 2);
        if (!go) return;
      }
    }
  }
}

}  // namespace

int ZMJAIAssist::GetHandSizeLooks(const ZMJHandInfo& hand) {
  int size = static_cast<int>(hand.m_Tehai.size());
  for (const ZMJMentu& m : hand.m_Mentu) {
    switch (m.m_Kind) {
      case ZMJMentu::kToitu: size += 2; break;
      case ZMJMentu::kShuntu:
      case ZMJMentu::kKoutu:
      case ZMJMentu::kKantu: size += 3; break;
      default:
        ErrorLogger().Out("%s", "ZMJAIAssist::GetHandSizeLooks メンツの中に未確定メンツがあった."_sj);
        return -1;
    }
  }
  return size;
}

void ZMJAIAssist::RecycleSets(std::vector<ZMJMentu>& sets) {
  for (ZMJMentu& m : sets) t_SpareMentu.push_back(std::move(m));
  sets.clear();
}

int ZMJAIAssist::ExtractHeadKoutu(const ZMJHandInfo& hand, const ZMJPlayerStatus* status,
                                  std::vector<ZMJHandInfo>* out) {
  size_t used = 0;
  if (out) TrimSlots(*out, 0);
  const int looks = GetHandSizeLooks(hand);
  if (looks < 0) return 1;
  const int concealed = static_cast<int>(hand.m_Tehai.size()) + (hand.m_Tumo != -1 ? 1 : 0);
  if (looks + (hand.m_Tumo != -1 ? 1 : 0) != 14) return 2;

  // Every tile must name a kind: the count tables below are indexed by it.
  bool valid = true;
  for (HaiID h : hand.m_Tehai) valid = valid && IsValidHai(h);
  if (hand.m_Tumo != -1) valid = valid && IsValidHai(hand.m_Tumo);
  for (const ZMJMentu& m : hand.m_Mentu) {
    for (HaiID h : m.m_Hai) valid = valid && IsValidHai(h);
  }
  if (!valid) {
    ErrorLogger().Out("%s", "ZMJAIAssist::ExtractHeadKoutu 不正な牌がある."_sj);
    return 3;
  }

  Partial start;
  for (HaiID h : hand.m_Tehai) start.tiles[start.nTiles++] = h;
  if (hand.m_Tumo != -1) start.tiles[start.nTiles++] = hand.m_Tumo;
  std::sort(start.tiles, start.tiles + start.nTiles);

  bool closed = true;
  for (const ZMJMentu& m : hand.m_Mentu) closed = closed && m.m_NakiState == 0;
  const HaiID winTile = hand.m_Tumo;

  if (concealed == kMaxTiles && hand.m_Mentu.empty()) {
    std::uint8_t count[kKindCount] = {};
    for (int i = 0; i < kMaxTiles; ++i) ++count[HaiKind(start.tiles[i])];
    const int shape = ThirteenShape(start.tiles, count, winTile, hand, status);
    if (shape != 0) {
      if (out) {
        Materialize(hand, Partial(), start.tiles, kMaxTiles, shape, closed, NextSlot(*out, used));
        TrimSlots(*out, used);
      }
      return 0;
    }
  }

  // Complete readings, seven pairs first.
  thread_local std::vector<Partial> readings;
  readings.clear();
  if (concealed == kMaxTiles && hand.m_Mentu.empty()) {
    Partial p;
    if (SevenPairs(start.tiles, p)) {
      if (!out) return 0;
      readings.push_back(p);
    }
  }
  bool any = false;
  SearchSets(start, hand, [&](const Partial& p) {
    any = true;
    if (!out) return false;
    if (readings.size() < kMaxReadings) readings.push_back(p);
    return true;
  });
  if (!out) return any ? 0 : 3;

  // One candidate per set that the winning tile may have completed.
  const size_t called = hand.m_Mentu.size();
  for (const Partial& p : readings) {
    const int shape = p.nSets == kMaxBuiltSets ? 2 : 1;
    for (size_t j = 0; j < called + p.nSets; ++j) {
      if (j < called) {
        const ZMJMentu& m = hand.m_Mentu[j];
        if (m.m_NakiState != 0 || m.m_Kind == ZMJMentu::kKantu) continue;
        if (std::find(m.m_Hai.begin(), m.m_Hai.end(), winTile) == m.m_Hai.end()) continue;
      } else if (!Holds(p.sets[j - called], winTile)) {
        continue;
      }
      ZMJHandInfo& cand = NextSlot(*out, used);
      Materialize(hand, p, nullptr, 0, shape, closed, cand);
      cand.m_Mentu[j].SetAgariIndex(winTile);
      cand.SortMentu();
    }
  }
  // Of equal candidates only the last survives.
  size_t kept = 0;
  for (size_t i = 0; i < used; ++i) {
    bool later = false;
    for (size_t j = i + 1; j < used && !later; ++j) later = SameSignature((*out)[i], (*out)[j]);
    if (!later) {
      if (kept != i) std::swap((*out)[kept], (*out)[i]);
      ++kept;
    }
  }
  TrimSlots(*out, kept);
  return kept > 0 ? 0 : 3;
}
