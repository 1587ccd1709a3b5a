// Hand decomposition: every reading of a fourteen-tile hand as a winning
// shape. The search works on fixed-size records and only the readings that
// reach the output become ZMJHandInfo candidates, so a plain "is this a win"
// question allocates nothing, and neither does a full search once the output
// list has held as many candidates before. The win evaluation scores the
// fixed-size readings themselves.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/readings.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using Partial = WinReadings::Partial;
using BuiltSet = WinReadings::BuiltSet;
constexpr int kMaxTiles = WinReadings::kMaxTiles;
constexpr int kMaxReadings = 64;

// IsValidHai and HaiKind by table, -1 for an id that is not a tile: every
// tile of every hand is checked.
constexpr int kIdLimit = 380;  // ids from here on name kinds past the last
constexpr auto kIdKinds = [] {
  std::array<std::int8_t, kIdLimit> kinds{};
  for (int id = 0; id < kIdLimit; ++id) {
    kinds[static_cast<std::size_t>(id)] = static_cast<std::int8_t>(IsValidHai(id) ? HaiKind(id) : -1);
  }
  return kinds;
}();
int ValidKind(HaiID h) { return h >= 0 && h < kIdLimit ? kIdKinds[static_cast<std::size_t>(h)] : -1; }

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

// The hand as a candidate: every field of the input but the yaku block,
// which is the given one, the given concealed tiles, the input's sets
// followed by the built ones, or with order the set at each position (a
// called set's index, or the called count plus a built set's index).
void Materialize(const ZMJHandInfo& hand, const ZMJYakuInfo& yaku, const Partial& p, const HaiID* tehai, int nTehai,
                 int shape, bool closed, ZMJHandInfo& dst, const int* order = nullptr) {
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
  for (size_t q = 0; q < need; ++q) {
    const size_t i = order ? static_cast<size_t>(order[q]) : q;
    if (i < called) {
      dst.m_Mentu[q] = hand.m_Mentu[i];
      continue;
    }
    const BuiltSet& s = p.sets[i - called];
    ZMJMentu& m = dst.m_Mentu[q];
    m.m_NakiState = 0;
    m.m_AgariIndex = -1;
    m.m_Hai.assign(s.hai, s.hai + s.n);
    m.m_Kind = s.kind;
    m.m_KeyKind = HaiKind(s.hai[0]);
    m.m_AkaCnt = s.red;
    m.m_SakiMark = 0;
  }
  dst.m_YakuInfo = yaku;
  dst.m_YakuInfo.m_Shape = shape;
  dst.m_YakuInfo.m_Menzen = closed ? 1 : 0;
}

bool Holds(const BuiltSet& s, HaiID tile) {
  for (int i = 0; i < s.n; ++i) {
    if (s.hai[i] == tile) return true;
  }
  return false;
}

constexpr int kYaochu[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

// Concealed tiles by kind, plain and red. Bytes: cleared without a string
// store.
struct TileCounts {
  std::int8_t plain[kKindCount] = {};
  std::int8_t red[kKindCount] = {};
};

// The tiles ascending.
void SortedTiles(const TileCounts& c, HaiID* out) {
  int n = 0;
  for (int k = 0; k < kKindCount; ++k) {
    for (int i = 0; i < c.plain[k]; ++i) out[n++] = k * 10;
    for (int i = 0; i < c.red[k]; ++i) out[n++] = k * 10 + 1;
  }
}

// Thirteen orphans and thirteen unconnected tiles of fourteen tiles (count
// by kind); 0 when neither.
int ThirteenShape(const TileCounts& c, const std::uint8_t* count, HaiID winTile, const ZMJHandInfo& hand,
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
  HaiID t[kMaxTiles];
  SortedTiles(c, t);
  for (int i = 0; i + 1 < kMaxTiles && !IsHonorKind(HaiKind(t[i + 1])); ++i) {
    const int a = HaiKind(t[i]), b = HaiKind(t[i + 1]);
    if (KindSuit(a) == KindSuit(b) && (b - a == 1 || b - a == 2)) return 0;
  }
  return 5;
}

// Seven pairs of distinct kinds, each pair's tiles ascending.
bool SevenPairs(const TileCounts& c, const std::uint8_t* count, Partial& p) {
  for (int k = 0; k < kKindCount; ++k) {
    if (count[k] != 0 && count[k] != 2) return false;
  }
  for (int k = 0; k < kKindCount; ++k) {
    if (count[k] == 0) continue;
    const HaiID pair[2] = {c.plain[k] > 0 ? k * 10 : k * 10 + 1, c.red[k] > 0 ? k * 10 + 1 : k * 10};
    p.Add(ZMJMentu::kToitu, pair, 2);
  }
  return true;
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
  TileCounts& n;
  int left;
  Partial& cur;
  const ZMJHandInfo& hand;
  Found& found;

  SetSearch(TileCounts& counts, int tiles, Partial& w, const ZMJHandInfo& h, Found& f)
      : n(counts), left(tiles), cur(w), hand(h), found(f) {}

  // Takes reds red and plain plain tiles of kind k; false, with nothing
  // taken, when there are not as many.
  bool Take(int k, int plain, int reds) {
    if (n.plain[k] < plain || n.red[k] < reds) return false;
    n.plain[k] -= plain;
    n.red[k] -= reds;
    left -= plain + reds;
    return true;
  }
  void Give(int k, int plain, int reds) {
    n.plain[k] += plain;
    n.red[k] += reds;
    left += plain + reds;
  }
  bool Descend(int kind, const HaiID* hai, int from) {
    cur.Add(kind, hai, 3);
    const bool go = Step(from);
    --cur.nSets;
    return go;
  }
  // A sequence from kind k, the tile at position redAt (-1 none) the red five.
  bool TrySequence(int k, int redAt, int from) {
    int taken = 0;
    while (taken < 3 && Take(k + taken, taken != redAt, taken == redAt)) ++taken;
    bool go = true;
    if (taken == 3) {
      HaiID hai[3] = {k * 10, (k + 1) * 10, (k + 2) * 10};
      if (redAt >= 0) hai[redAt] += 1;
      go = Descend(ZMJMentu::kShuntu, hai, k);
    }
    while (taken > 0) {
      --taken;
      Give(k + taken, taken != redAt, taken == redAt);
    }
    return go;
  }
  bool TryTriplet(int k, int reds, int from) {
    if (!Take(k, 3 - reds, reds)) return true;
    HaiID hai[3];
    for (int i = 0; i < 3; ++i) hai[i] = i < 3 - reds ? k * 10 : k * 10 + 1;
    const bool go = Descend(ZMJMentu::kKoutu, hai, from);
    Give(k, 3 - reds, reds);
    return go;
  }
  // False when found asked to stop.
  bool Step(int from) {
    if (left == 0) return found(cur);
    if (left % 3 != 0) Report();
    int k = from;
    while (n.plain[k] + n.red[k] == 0) ++k;
    const bool numberSuit = !IsHonorKind(k);
    const int num = KindNumber(k);
    if (numberSuit && num <= 7) {
      for (int r = num >= 3 && num <= 5 ? 1 : 0; r >= 0; --r) {
        if (!TrySequence(k, r == 1 ? 5 - num : -1, k)) return false;
      }
    }
    for (int r = numberSuit && num == 5 ? 2 : 0; r >= 0; --r) {
      if (!TryTriplet(k, r, k)) return false;
    }
    return true;
  }
  void Report() const {
    ErrorLogger().Out("%s", kNotMultipleOfThree);
    HaiID tiles[kMaxTiles];
    int count = 0;
    for (int k = 0; k < kKindCount; ++k) {
      for (int i = 0; i < n.plain[k] && count < kMaxTiles; ++i) tiles[count++] = k * 10;
      for (int i = 0; i < n.red[k] && count < kMaxTiles; ++i) tiles[count++] = k * 10 + 1;
    }
    ZMJHandInfo dump;
    Materialize(hand, hand.m_YakuInfo, cur, tiles, count, 1, true, dump);
    ZMJAIAssist::DumpHandAnalysis(dump, "", -2);
  }
};

// Takes one fixed group, its tiles ascending, out of the counts.
bool FixGroup(TileCounts& c, Partial& w, const HaiID* hai, int n) {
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
  w.Add(kind, hai, n);
  for (int i = 0; i < n; ++i) --(IsRedHai(hai[i]) ? c.red : c.plain)[HaiKind(hai[i])];
  return true;
}

// The four-sets-and-a-pair search over the counts of the concealed tiles
// (used up), suitCount their number by suit; calls found(reading) for every
// complete reading in the order found and stops when it answers false.
template <class Found>
void SearchSets(TileCounts& c, int (&suitCount)[kSuitCount], const ZMJHandInfo& hand, Found found) {
  int heads = 0;
  for (int n : suitCount) {
    if (n % 3 == 2) ++heads;
    else if (n % 3 != 0) return;
  }
  if (heads != 1) return;

  Partial w;
  // Honours: the tiles of each kind are the pair or a triplet.
  for (int k = 31; k <= 37; ++k) {
    const int n = c.plain[k];
    if (n == 0) continue;
    if (n != 2 && n != 3) return;
    const HaiID run[3] = {k * 10, k * 10, k * 10};
    if (!FixGroup(c, w, run, n)) return;
  }
  // Small suits: two or three tiles of a suit are one set.
  for (int s = 0; s < 3; ++s) {
    if (suitCount[s] != 2 && suitCount[s] != 3) continue;
    HaiID group[3];
    int n = 0;
    for (int k = s * 10 + 1; k <= s * 10 + 9; ++k) {
      for (int i = 0; i < c.plain[k]; ++i) group[n++] = k * 10;
      for (int i = 0; i < c.red[k]; ++i) group[n++] = k * 10 + 1;
    }
    if (!FixGroup(c, w, group, n)) return;
    suitCount[s] = 0;
  }

  SetSearch<Found> search(c, suitCount[0] + suitCount[1] + suitCount[2], w, hand, found);
  if (w.hasPair) {
    search.Step(1);
    return;
  }
  // The pair choices, last first: the order the readings have always come in.
  for (int s = 2; s >= 0; --s) {
    if (suitCount[s] % 3 != 2) continue;
    for (int num = 9; num >= 1; --num) {
      const int k = s * 10 + num;
      if (c.plain[k] + c.red[k] < 2) continue;
      for (int r = num == 5 ? 2 : 0; r >= 0; --r) {
        if (!search.Take(k, 2 - r, r)) continue;
        const HaiID pair[2] = {r >= 2 ? k * 10 + 1 : k * 10, r >= 1 ? k * 10 + 1 : k * 10};
        w.Add(ZMJMentu::kToitu, pair, 2);
        w.hasPair = true;
        const bool go = search.Step(1);
        w.hasPair = false;
        --w.nSets;
        search.Give(k, 2 - r, r);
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

void WinReadings::Partial::Add(int kind, const HaiID* hai, int n) {
  BuiltSet& s = sets[nSets++];
  s.kind = kind;
  s.n = n;
  s.red = 0;
  for (int i = 0; i < n; ++i) {
    s.hai[i] = hai[i];
    s.red += hai[i] & 1;  // every id here is valid, and a valid id's red flag is its low bit
  }
}

namespace {

// The order of ZMJHandInfo::SortMentu, one byte a field, the source last.
std::uint64_t OrderKey(const ReadingSet& s, int source) {
  auto byte = [](int v) { return static_cast<std::uint64_t>(v & 0xFF); };
  return byte(s.kind != ZMJMentu::kToitu) << 56 | byte(s.key) << 48 | byte(s.kind) << 40 | byte(s.naki) << 32 |
         byte(0xFF - s.aka) << 24 | byte(s.agari + 1) << 16 | byte(source);
}

}  // namespace

void WinReadings::AddCand(const Partial& p, int partial, int winSource) {
  // Records past the count are kept, not cleared: every field is written.
  if (nCands_ == cands_.size()) cands_.emplace_back();
  Cand& c = cands_[nCands_++];
  const int called = static_cast<int>(hand_->m_Mentu.size());
  c.n = called + p.nSets;
  c.shape = p.nSets == kMaxBuiltSets ? 2 : 1;
  c.partial = partial;
  c.winSource = winSource;
  ReadingSet sets[kMaxSets];
  for (int i = 0; i < c.n; ++i) {
    ReadingSet& r = sets[i];
    const HaiID* hai;
    int n;
    if (i < called) {
      const ZMJMentu& m = hand_->m_Mentu[static_cast<size_t>(i)];
      r = ReadingSetOf(m);
      hai = m.m_Hai.data();
      n = static_cast<int>(m.m_Hai.size());
    } else {
      const BuiltSet& b = p.sets[i - called];
      hai = b.hai;
      n = b.n;
      r.kind = b.kind;
      r.key = HaiKind(b.hai[0]);
      r.naki = 0;
      r.agari = -1;
      r.aka = b.red;
      r.holdsWin = false;
      r.won = 0;
    }
    if (i == winSource) {
      // As ZMJMentu::SetAgariIndex: the first position holding the tile.
      r.agari = static_cast<int>(std::find(hai, hai + n, winTile_) - hai);
      r.holdsWin = true;
      r.won = HaiNumber(winTile_);
    }
    // A stable insertion sort by key.
    const std::uint64_t key = OrderKey(r, i);
    int at = i;
    while (at > 0 && c.keys[at - 1] > key) {
      c.keys[at] = c.keys[at - 1];
      --at;
    }
    c.keys[at] = key;
  }
  for (int i = 0; i < c.n; ++i) c.sets[i] = sets[c.keys[i] & 0xFF];
}

int WinReadings::Find(const ZMJHandInfo& hand, const ZMJPlayerStatus* status, bool list) {
  hand_ = &hand;
  nCands_ = 0;
  const int looks = ZMJAIAssist::GetHandSizeLooks(hand);
  if (looks < 0) return 1;
  const int concealed = static_cast<int>(hand.m_Tehai.size()) + (hand.m_Tumo != -1 ? 1 : 0);
  if (looks + (hand.m_Tumo != -1 ? 1 : 0) != 14) return 2;

  // Every tile must name a kind: the count tables below are indexed by it.
  // The concealed tiles are counted as they are checked.
  TileCounts counts;
  int suitCount[kSuitCount] = {};
  bool valid = true;
  auto count = [&](HaiID h) {
    const int k = valid ? ValidKind(h) : -1;
    valid = k >= 0;
    if (!valid) return;
    ++(h & 1 ? counts.red : counts.plain)[k];
    ++suitCount[KindSuit(k)];
  };
  for (HaiID h : hand.m_Tehai) count(h);
  if (hand.m_Tumo != -1) count(hand.m_Tumo);
  for (const ZMJMentu& m : hand.m_Mentu) {
    for (HaiID h : m.m_Hai) valid = valid && ValidKind(h) >= 0;
  }
  if (!valid) {
    ErrorLogger().Out("%s", "ZMJAIAssist::ExtractHeadKoutu 不正な牌がある."_sj);
    return 3;
  }

  if (list) {
    // Every reading's sets hold every tile of the hand, all of them valid:
    // by suit and number is by kind. The called sets join at the end. Only
    // fives come red.
    for (int k = 0; k < kKindCount; ++k) tiles_.kind[k] = static_cast<std::uint8_t>(counts.plain[k] + counts.red[k]);
    tiles_.red = counts.red[5] + counts.red[15] + counts.red[25];
  }

  closed_ = true;
  for (const ZMJMentu& m : hand.m_Mentu) closed_ = closed_ && m.m_NakiState == 0;
  winTile_ = hand.m_Tumo;

  partials_.clear();
  if (concealed == kMaxTiles && hand.m_Mentu.empty()) {
    std::uint8_t kinds[kKindCount];
    int pairs = 0, others = 0;  // kinds held twice, kinds held once or three times or more
    for (int k = 0; k < kKindCount; ++k) {
      kinds[k] = static_cast<std::uint8_t>(counts.plain[k] + counts.red[k]);
      pairs += kinds[k] == 2;
      others += kinds[k] != 0 && kinds[k] != 2;
    }
    // Both shapes want every kind once or twice, thirteen orphans one pair,
    // seven pairs pairs only.
    const int shape = pairs == 1 ? ThirteenShape(counts, kinds, winTile_, hand, status) : 0;
    if (shape != 0) {
      if (list) {
        SortedTiles(counts, sorted_);
        if (cands_.empty()) cands_.emplace_back();
        Cand& c = cands_[nCands_++];
        c.n = 0;
        c.shape = shape;
        c.partial = -1;
        c.winSource = -1;
      }
      return 0;
    }
    // Complete readings, seven pairs first.
    Partial p;
    if (others == 0 && SevenPairs(counts, kinds, p)) {
      if (!list) return 0;
      partials_.push_back(p);
    }
  }
  bool any = false;
  SearchSets(counts, suitCount, hand, [&](const Partial& p) {
    any = true;
    if (!list) return false;
    if (partials_.size() < kMaxReadings) partials_.push_back(p);
    return true;
  });
  if (!list) return any ? 0 : 3;

  // One candidate per set that the winning tile may have completed.
  const size_t called = hand.m_Mentu.size();
  for (size_t r = 0; r < partials_.size(); ++r) {
    const Partial& p = partials_[r];
    for (size_t j = 0; j < called + p.nSets; ++j) {
      if (j < called) {
        const ZMJMentu& m = hand.m_Mentu[j];
        if (m.m_NakiState != 0 || m.m_Kind == ZMJMentu::kKantu) continue;
        if (std::find(m.m_Hai.begin(), m.m_Hai.end(), winTile_) == m.m_Hai.end()) continue;
      } else if (!Holds(p.sets[j - called], winTile_)) {
        continue;
      }
      AddCand(p, static_cast<int>(r), static_cast<int>(j));
    }
  }
  // Of equal candidates only the last survives: equal in every field of
  // every set but the source.
  auto same = [](const Cand& a, const Cand& b) {
    if (a.n != b.n) return false;
    for (int i = 0; i < a.n; ++i) {
      if ((a.keys[i] >> 8) != (b.keys[i] >> 8)) return false;
    }
    return true;
  };
  size_t kept = 0;
  for (size_t i = 0; i < nCands_; ++i) {
    bool later = false;
    for (size_t j = i + 1; j < nCands_ && !later; ++j) later = same(cands_[i], cands_[j]);
    if (!later) {
      if (kept != i) cands_[kept] = cands_[i];
      ++kept;
    }
  }
  nCands_ = kept;
  if (kept == 0) return 3;
  for (const ZMJMentu& m : hand.m_Mentu) {
    for (HaiID h : m.m_Hai) {
      ++tiles_.kind[HaiKind(h)];
      tiles_.red += h & 1;
    }
  }
  std::memcpy(tiles_.number, tiles_.kind, sizeof tiles_.kind);
  return 0;
}

Reading WinReadings::Get(int i) const {
  const Cand& c = cands_[static_cast<size_t>(i)];
  return Reading{c.sets, c.n, hand_->m_AgariType, &tiles_};
}

void WinReadings::Materialize(int i, const ZMJYakuInfo& yaku, ZMJHandInfo& dst) const {
  const Cand& c = cands_[static_cast<size_t>(i)];
  if (c.partial < 0) {
    ::Materialize(*hand_, yaku, Partial(), sorted_, kMaxTiles, c.shape, closed_, dst);
    return;
  }
  // The sets in the order of their keys, which is the order SortMentu gives.
  int order[kMaxSets];
  int win = 0;
  for (int q = 0; q < c.n; ++q) {
    order[q] = static_cast<int>(c.keys[q] & 0xFF);
    if (order[q] == c.winSource) win = q;
  }
  ::Materialize(*hand_, yaku, partials_[static_cast<size_t>(c.partial)], nullptr, 0, c.shape, closed_, dst, order);
  dst.m_Mentu[static_cast<size_t>(win)].SetAgariIndex(winTile_);
}

int ZMJAIAssist::ExtractHeadKoutu(const ZMJHandInfo& hand, const ZMJPlayerStatus* status,
                                  std::vector<ZMJHandInfo>* out) {
  thread_local WinReadings readings;
  size_t used = 0;
  if (out) TrimSlots(*out, 0);
  const int code = readings.Find(hand, status, out != nullptr);
  if (out) {
    for (int i = 0; i < readings.Count(); ++i) readings.Materialize(i, hand.m_YakuInfo, NextSlot(*out, used));
    TrimSlots(*out, used);
  }
  return code;
}
