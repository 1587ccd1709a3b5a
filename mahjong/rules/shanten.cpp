// Shanten of the three winning shapes, the breakdowns of the normal shape,
// the one-suit variant and the raises-shanten marks of the discards.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/shanten_table.h"
#include "mahjong/rules/spare_records.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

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


}  // namespace

namespace {

// The search works on fixed-size records; only the breakdowns that reach
// the caller's list become hand records.
constexpr int kMaxTiles = 14;
constexpr int kMaxSets = 20;

struct SSet {
  int kind;
  int key;
  int n;
  int called;  // index of the hand's own set, -1 for a set of the search
  HaiID hai[3];
};

struct SState {
  HaiID t[kMaxTiles];
  int nt = 0;
  HaiID u[kMaxTiles];
  int nu = 0;
  SSet s[kMaxSets];
  int ns = 0;

  void Add(int kind, std::initializer_list<HaiID> tiles) {
    SSet& x = s[ns++];
    x.kind = kind;
    x.n = 0;
    x.called = -1;
    for (HaiID h : tiles) x.hai[x.n++] = h;
    x.key = HaiKind(x.hai[0]);
  }
};

bool IsComplete(int kind) { return kind == M::kShuntu || kind == M::kKoutu || kind == M::kKantu; }
bool IsPartial(int kind) { return kind == M::kToitu || kind == M::kRyanmen || kind == M::kKanchan; }

// What a split's shanten counts: complete sets, partial sets, pairs and
// single tiles.
struct SplitCounts {
  int sets = 0, partials = 0, pairs = 0, singles = 0;

  void Step(int kind, int by) {
    if (IsComplete(kind)) sets += by;
    else if (IsPartial(kind)) partials += by;
    if (kind == M::kToitu) pairs += by;
    if (kind == M::kTanki) singles += by;
  }
};

// The lowest shanten any split of `rest` more tiles into partial sets and
// single tiles can reach from these counts: a bound for every breakdown
// below a node of the search. Pairs beyond the first change nothing.
int LowestReachable(int sets, int partials, bool pair, int singles, int rest) {
  int best = 99;
  for (int p = 0; 2 * p <= rest; ++p) {
    for (int q = 0; q <= (p > 0 ? 1 : 0); ++q) {
      best = std::min(best, SplitShanten(sets, partials + p, pair || q > 0 ? 1 : 0, singles + rest - 2 * p));
    }
  }
  return best;
}

int LowestReachable(const SplitCounts& c, int rest) {
  constexpr int kSets = 8, kTiles = kMaxTiles + 1;
  using Table = std::array<std::int8_t, kSets * kSets * 2 * kTiles * kTiles>;
  static const Table table = [] {
    Table t{};
    std::size_t i = 0;
    for (int s = 0; s < kSets; ++s)
      for (int p = 0; p < kSets; ++p)
        for (int q = 0; q < 2; ++q)
          for (int u = 0; u < kTiles; ++u)
            for (int r = 0; r < kTiles; ++r) t[i++] = static_cast<std::int8_t>(LowestReachable(s, p, q > 0, u, r));
    return t;
  }();
  if (c.sets >= kSets || c.partials >= kSets || c.singles >= kTiles || rest >= kTiles) {
    return LowestReachable(c.sets, c.partials, c.pairs > 0, c.singles, rest);
  }
  const int q = c.pairs > 0 ? 1 : 0;
  return table[static_cast<std::size_t>((((c.sets * kSets + c.partials) * 2 + q) * kTiles + c.singles) * kTiles + rest)];
}

bool SameSets(const SSet* a, int na, const SSet* b, int nb) {
  if (na != nb) return false;
  for (int i = 0; i < na; ++i) {
    if (a[i].kind != b[i].kind || a[i].key != b[i].key) return false;
  }
  return true;
}

// Floating tiles suit by suit: one or two tiles of a suit are settled, three
// or more go back to the concealed tiles.
void SuitSplit(SState& h) {
  for (int suit = 0; suit < kSuitCount; ++suit) {
    HaiID t[kMaxTiles];
    int n = 0;
    for (int i = 0; i < h.nu; ++i) {
      if (HaiSuit(h.u[i]) == suit) t[n++] = h.u[i];
    }
    if (n == 1) {
      h.Add(M::kTanki, {t[0]});
    } else if (n == 2) {
      const int d = HaiKind(t[1]) - HaiKind(t[0]);
      if (d == 0) h.Add(M::kToitu, {t[0], t[1]});
      else if (suit < 3 && d == 1) h.Add(M::kRyanmen, {t[0], t[1]});
      else if (suit < 3 && d == 2) h.Add(M::kKanchan, {t[0], t[1]});
      else {
        h.Add(M::kTanki, {t[0]});
        h.Add(M::kTanki, {t[1]});
      }
    } else {
      for (int i = 0; i < n; ++i) h.t[h.nt++] = t[i];
    }
  }
  h.nu = 0;
}

// By key kind, then kind; a selection sort, whose order of equal sets the
// lists have always had.
template <typename Less>
void SelectionSort(SSet* s, std::int64_t* order, int ns, Less less) {
  for (int i = 0; i < ns; ++i) {
    int best = i;
    for (int j = i + 1; j < ns; ++j) {
      if (less(j, best)) best = j;
    }
    if (best != i) {
      std::swap(s[i], s[best]);
      std::swap(order[i], order[best]);
    }
  }
}

void SortSets(SSet* s, int ns) {
  // Sets of the usual kinds sort by one integer.
  constexpr int kKinds = 1024;
  std::int64_t order[kMaxSets];
  bool usual = true;
  for (int i = 0; i < ns; ++i) {
    usual = usual && s[i].kind >= 0 && s[i].kind < kKinds;
    order[i] = static_cast<std::int64_t>(s[i].key) * kKinds + s[i].kind;
  }
  if (usual) {
    SelectionSort(s, order, ns, [&](int a, int b) { return order[a] < order[b]; });
  } else {
    SelectionSort(s, order, ns, [&](int a, int b) { return s[a].key != s[b].key ? s[a].key < s[b].key : s[a].kind < s[b].kind; });
  }
}

std::uint64_t SetsHash(const SSet* s, int ns) {
  std::uint64_t x = static_cast<std::uint64_t>(ns);
  for (int i = 0; i < ns; ++i) x = (x ^ static_cast<std::uint64_t>(s[i].key * 16 + s[i].kind)) * 0x100000001b3ull;
  return x ^ (x >> 29);
}

// Set lists found so far, each kept once, in the order found: a hash of
// the set kinds finds an earlier equal list without comparing against
// every entry. The sets of all lists share one buffer.
class DistinctSets {
 public:
  struct Entry {
    std::size_t first;
    int ns;
    int shanten;
    std::uint64_t hash;
  };
  std::vector<Entry> entries;

  const SSet* Sets(const Entry& e) const { return pool_.data() + e.first; }
  void Clear() {
    entries.clear();
    pool_.clear();
    if (slots_.empty()) slots_.assign(kInitialSlots, Slot{});
    if (++stamp_ == 0) {  // the stamps wrapped: every slot is stale
      std::fill(slots_.begin(), slots_.end(), Slot{});
      stamp_ = 1;
    }
  }
  // Appends the list unless an equal one is kept.
  bool Insert(const SSet* s, int ns, int shanten) {
    if (2 * (entries.size() + 1) > slots_.size()) Grow();
    const std::uint64_t hash = SetsHash(s, ns);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.stamp != stamp_) {
        slot = {stamp_, entries.size()};
        entries.push_back({pool_.size(), ns, shanten, hash});
        pool_.insert(pool_.end(), s, s + ns);
        return true;
      }
      const Entry& e = entries[slot.index];
      if (e.hash == hash && SameSets(Sets(e), e.ns, s, ns)) return false;
    }
  }

 private:
  static constexpr std::size_t kInitialSlots = 1024;
  struct Slot {
    std::uint32_t stamp = 0;
    std::size_t index = 0;
  };
  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t n = 0; n < entries.size(); ++n) {
      std::size_t i = entries[n].hash & mask;
      while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
      slots_[i] = {stamp_, n};
    }
  }
  std::vector<SSet> pool_;
  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 0;
};

// The depth-first search over the concealed tiles, in place: a choice
// takes tiles out of the remaining set and adds a set (or a floating
// tile), the next level runs, and the choice is undone. Choices are tried
// in the order the breakdowns were always listed in. A branch whose every
// breakdown would be dropped is not entered.
class BreakdownSearch {
 public:
  // Phase 1 from the start hand, complete sets only; the distinct results
  // (floating tiles settled) go to kept and their hands to keptHands.
  void Complete(const SState& start, DistinctSets& kept, std::vector<SState>& keptHands) {
    Load(start);
    kept_ = &kept;
    keptHands_ = &keptHands;
    best1_ = 0;
    CompleteStep();
  }
  // Phase 2 from a kept hand, partial sets; results within one of the
  // lowest shanten found so far go to results.
  void Partial(const SState& start, DistinctSets& results, int& best) {
    Load(start);
    results_ = &results;
    best_ = &best;
    PartialStep();
  }

 private:
  void Load(const SState& start) {
    h_ = start;
    nt_ = h_.nt;
    for (int i = 0; i < nt_; ++i) tile_[i] = h_.t[i];
    left_ = nt_ == 0 ? 0u : (1u << nt_) - 1;
    h_.nt = 0;
    rest_ = nt_;
    counts_ = SplitCounts();
    for (int i = 0; i < h_.ns; ++i) counts_.Step(h_.s[i].kind, 1);
  }
  // The first remaining tile, the next two of its kind and the last
  // remaining tiles of the next two kinds; -1 where there is none.
  struct Around {
    int first, second, third, next1, next2;
  };
  Around Look() const {
    Around a{-1, -1, -1, -1, -1};
    std::uint32_t rest = left_;
    a.first = std::countr_zero(rest);
    rest &= rest - 1;
    const int k = HaiKind(tile_[a.first]);
    for (; rest; rest &= rest - 1) {
      const int i = std::countr_zero(rest);
      const int kind = HaiKind(tile_[i]);
      if (kind >= k + 3) break;
      if (kind == k) {
        if (a.second < 0) a.second = i;
        else if (a.third < 0) a.third = i;
      } else if (kind == k + 1) {
        a.next1 = i;
      } else if (kind == k + 2) {
        a.next2 = i;
      }
    }
    return a;
  }
  static std::uint32_t Bit(int i) { return 1u << i; }
  void Take(int kind, std::uint32_t bits, std::initializer_list<HaiID> tiles) {
    left_ &= ~bits;
    rest_ -= static_cast<int>(tiles.size());
    h_.Add(kind, tiles);
    counts_.Step(kind, 1);
  }
  void Undo(std::uint32_t bits) {
    left_ |= bits;
    const SSet& x = h_.s[--h_.ns];
    rest_ += x.n;
    counts_.Step(x.kind, -1);
  }

  void CompleteStep() {
    // Every remaining tile in a set still leaves too few.
    if (counts_.sets + rest_ / 3 <= best1_ - 2) return;
    if (left_ == 0) return CompleteLeaf();
    const Around a = Look();
    const HaiID t = tile_[a.first];
    const int k = HaiKind(t);
    if (!IsHonorKind(k) && KindNumber(k) <= 7 && a.next1 >= 0 && a.next2 >= 0) {
      const std::uint32_t bits = Bit(a.first) | Bit(a.next1) | Bit(a.next2);
      Take(M::kShuntu, bits, {t, tile_[a.next1], tile_[a.next2]});
      CompleteStep();
      Undo(bits);
    }
    if (a.third >= 0) {
      const std::uint32_t bits = Bit(a.first) | Bit(a.second) | Bit(a.third);
      Take(M::kKoutu, bits, {t, tile_[a.second], tile_[a.third]});
      CompleteStep();
      Undo(bits);
    }
    left_ &= ~Bit(a.first);
    --rest_;
    h_.u[h_.nu++] = t;
    CompleteStep();
    --h_.nu;
    ++rest_;
    left_ |= Bit(a.first);
  }
  void CompleteLeaf() {
    SState& x = scratch_;
    x = h_;
    SuitSplit(x);
    if (!kept_->Insert(x.s, x.ns, 0)) return;
    keptHands_->push_back(x);
    best1_ = std::max(best1_, counts_.sets);
  }

  void PartialStep() {
    if (LowestReachable(counts_, rest_) > *best_ + 1) return;
    if (left_ == 0) return PartialLeaf();
    const Around a = Look();
    const HaiID t = tile_[a.first];
    const int k = HaiKind(t);
    const bool number = !IsHonorKind(k) && KindNumber(k) <= 8;
    if (number && a.next1 >= 0) {
      const std::uint32_t bits = Bit(a.first) | Bit(a.next1);
      Take(M::kRyanmen, bits, {t, tile_[a.next1]});
      PartialStep();
      Undo(bits);
    }
    if (number && a.next2 >= 0) {
      const std::uint32_t bits = Bit(a.first) | Bit(a.next2);
      Take(M::kKanchan, bits, {t, tile_[a.next2]});
      PartialStep();
      Undo(bits);
    }
    if (a.second >= 0) {
      const std::uint32_t bits = Bit(a.first) | Bit(a.second);
      Take(M::kToitu, bits, {t, tile_[a.second]});
      PartialStep();
      Undo(bits);
    }
    Take(M::kTanki, Bit(a.first), {t});
    PartialStep();
    Undo(Bit(a.first));
  }
  void PartialLeaf() {
    const int shanten = SplitShanten(counts_.sets, counts_.partials, counts_.pairs, counts_.singles);
    SSet sorted[kMaxSets];
    std::copy(h_.s, h_.s + h_.ns, sorted);
    SortSets(sorted, h_.ns);
    if (!results_->Insert(sorted, h_.ns, shanten)) return;
    *best_ = std::min(*best_, shanten);
  }

  SState h_;  // the sets and floating tiles so far; its tile list unused
  SState scratch_;
  HaiID tile_[kMaxTiles];
  int nt_ = 0;
  std::uint32_t left_ = 0;  // a bit per position of tile_ still to place
  int rest_ = 0;            // how many
  SplitCounts counts_;      // of h_'s sets
  DistinctSets* kept_ = nullptr;
  std::vector<SState>* keptHands_ = nullptr;
  DistinctSets* results_ = nullptr;
  int best1_ = 0;
  int* best_ = nullptr;
};

// Field by field into a record that may hold an earlier breakdown, so that
// its buffers serve again.
void Materialize(const ZMJHandInfo& hand, const SSet* sets, int ns, int shanten, ZMJHandInfo& out) {
  out.m_Tehai.clear();
  out.m_Tumo = hand.m_Tumo;
  out.m_AgariType = hand.m_AgariType;
  out.m_Uki.clear();
  out.m_Mentu.resize(static_cast<std::size_t>(ns));
  for (int i = 0; i < ns; ++i) {
    const SSet& x = sets[i];
    ZMJMentu& m = out.m_Mentu[static_cast<std::size_t>(i)];
    if (x.called >= 0) {
      m = hand.m_Mentu[static_cast<std::size_t>(x.called)];
      continue;
    }
    m.SetKindTiles(x.kind, x.hai, static_cast<std::size_t>(x.n));
  }
  out.m_YakuInfo = hand.m_YakuInfo;
  out.m_Shanten = shanten;
  out.m_ShapeType = 1;
}

}  // namespace

void ZMJAIAssist::CalcNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels,
                                    int* minimum) {
  // Only the breakdown lists need the search; the number comes from the tables.
  ConcealedCounts counts;
  const bool counted = CountConcealed(hand, counts);
  if (!list && counted) {
    if (minimum) *minimum = TableNormalShanten(counts, hand);
    return;
  }
  SState w;
  for (size_t i = 0; i < hand.m_Mentu.size() && w.ns < kMaxSets; ++i) {
    SSet& x = w.s[w.ns++];
    x.kind = hand.m_Mentu[i].m_Kind;
    x.key = hand.m_Mentu[i].m_KeyKind;
    x.n = 0;
    x.called = static_cast<int>(i);
  }
  HaiID tiles[kMaxTiles];
  int n = 0;
  auto insert = [&](HaiID h) {  // sorted as they come
    if (n == kMaxTiles) return;
    int i = n++;
    for (; i > 0 && tiles[i - 1] > h; --i) tiles[i] = tiles[i - 1];
    tiles[i] = h;
  };
  for (HaiID h : hand.m_Tehai) insert(h);
  if (hand.m_Tumo != -1) insert(hand.m_Tumo);

  // Isolation: a kind far from its neighbours is settled at once.
  int prevKind = -100;
  for (int i = 0; i < n;) {
    int j = i;
    const int k = HaiKind(tiles[i]);
    while (j < n && HaiKind(tiles[j]) == k) ++j;
    const int nextKind = j < n ? HaiKind(tiles[j]) : -100;
    const bool near = !IsHonorKind(k) && ((prevKind >= 0 && KindSuit(prevKind) == KindSuit(k) && k - prevKind <= 2) ||
                                          (nextKind >= 0 && KindSuit(nextKind) == KindSuit(k) && nextKind - k <= 2));
    if (j - i >= 3 || near) {
      for (int x = i; x < j; ++x) w.u[w.nu++] = tiles[x];
    } else if (j - i == 1) {
      w.Add(M::kTanki, {tiles[i]});
    } else {
      w.Add(M::kToitu, {tiles[i], tiles[i + 1]});
    }
    prevKind = k;
    i = j;
  }
  SuitSplit(w);

  thread_local BreakdownSearch search;
  thread_local DistinctSets kept, results;
  thread_local std::vector<SState> keptHands;
  // Phase 1: complete sets.
  kept.Clear();
  keptHands.clear();
  search.Complete(w, kept, keptHands);
  // Phase 2: partial sets, the kept hands in the order kept.
  results.Clear();
  // Knowing the minimum drops at once the breakdowns too high to be listed.
  int best = levels <= 1 && counted ? TableNormalShanten(counts, hand) : 8;
  for (const SState& start : keptHands) search.Partial(start, results, best);

  if (minimum) *minimum = best;
  if (!list) return;
  // The list's records are overwritten in place.
  size_t used = 0;
  for (int level = best; levels >= 0 && level <= best + levels; ++level) {
    for (const DistinctSets::Entry& r : results.entries) {
      if (r.shanten != level) continue;
      if (used == list->size()) ResizeBreakdowns(*list, used + 1);
      Materialize(hand, results.Sets(r), r.ns, r.shanten, (*list)[used++]);
    }
  }
  ResizeBreakdowns(*list, used);
}

void ZMJAIAssist::ResizeBreakdowns(std::vector<ZMJHandInfo>& list, std::size_t size) {
  thread_local std::vector<ZMJHandInfo> spare;
  ResizeKeepingSpares(list, size, spare);
}

int ZMJAIAssist::GetNormalShanten(const ZMJHandInfo& hand, std::vector<ZMJHandInfo>* list, int levels,
                                  int* minimum) {
  const int size = GetHandSizeLooks(hand);
  if (size < 0) return 1;
  if (size < 13) return 2;
  CalcNormalShanten(hand, list, levels, minimum);
  return 0;
}

namespace {

// A seven-pairs or thirteen-orphans breakdown written into a record that
// may hold an earlier one, whose buffers serve again: the hand's fields and
// sets, no concealed or floating tiles, then the sets added.
class ClosedBreakdown {
 public:
  // tiles: the concealed tiles with the drawn one, sorted.
  ClosedBreakdown(const ZMJHandInfo& hand, ZMJHandInfo& out, std::vector<HaiID>& tiles) : out_(out) {
    tiles.assign(hand.m_Tehai.begin(), hand.m_Tehai.end());
    if (hand.m_Tumo != -1) tiles.push_back(hand.m_Tumo);
    SortHaiList(tiles);
    out.m_Tumo = hand.m_Tumo;
    out.m_AgariType = hand.m_AgariType;
    out.m_Shanten = hand.m_Shanten;
    out.m_ShapeType = hand.m_ShapeType;
    out.m_YakuInfo = hand.m_YakuInfo;
    for (const M& m : hand.m_Mentu) Next() = m;
    out.m_Tehai.clear();
    out.m_Uki.clear();
  }
  ~ClosedBreakdown() { ResizeKeepingSpares(out_.m_Mentu, used_, Spares()); }
  void Add(int kind, std::initializer_list<HaiID> tiles) { Next().SetKindTiles(kind, tiles.begin(), tiles.size()); }

 private:
  M& Next() {
    if (used_ == out_.m_Mentu.size()) ResizeKeepingSpares(out_.m_Mentu, used_ + 1, Spares());
    return out_.m_Mentu[used_++];
  }
  // Set records cut off a breakdown, their tile buffers kept.
  static std::vector<M>& Spares() {
    thread_local std::vector<M> spare;
    return spare;
  }
  ZMJHandInfo& out_;
  size_t used_ = 0;
};

}  // namespace

void ZMJAIAssist::CalcTitoiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  thread_local std::vector<HaiID> tiles;
  ClosedBreakdown b(hand, breakdown, tiles);
  int pairs = 0, singles = 0;
  for (size_t i = 0; i < tiles.size();) {
    size_t j = i;
    while (j < tiles.size() && HaiKind(tiles[j]) == HaiKind(tiles[i])) ++j;
    const size_t n = j - i;
    for (size_t s = 0; s + 2 < n || (n == 1 && s == 0); ++s) b.Add(M::kTanki, {tiles[i + s]});
    if (n >= 2) b.Add(M::kToitu, {tiles[j - 2], tiles[j - 1]});
    pairs += n >= 2;
    singles += n == 1;
    i = j;
  }
  breakdown.m_ShapeType = 2;
  breakdown.m_Shanten = 13 - 2 * pairs - std::min(singles, 7 - pairs);
}

void ZMJAIAssist::CalcKokusiShanten(const ZMJHandInfo& hand, ZMJHandInfo& breakdown) {
  thread_local std::vector<HaiID> tiles;
  ClosedBreakdown b(hand, breakdown, tiles);
  int kinds = 0, head = 0;
  for (size_t i = 0; i < tiles.size();) {
    size_t j = i;
    const int k = HaiKind(tiles[i]);
    while (j < tiles.size() && HaiKind(tiles[j]) == k) ++j;
    const size_t n = j - i;
    if (n == 1 || n == 4) b.Add(M::kTanki, {tiles[i]});
    if (n == 2) b.Add(M::kToitu, {tiles[i], tiles[i + 1]});
    if (n >= 3) b.Add(M::kKoutu, {tiles[j - 3], tiles[j - 2], tiles[j - 1]});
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
  // Records kept from call to call, so that their buffers serve again.
  thread_local ZMJHandInfo copy, titoi;
  thread_local std::vector<HaiID> kept;
  copy = hand;
  if (copy.m_Tumo != -1) copy.m_Tehai.push_back(copy.m_Tumo);
  copy.m_Tumo = -1;
  kept.clear();
  for (HaiID h : copy.m_Tehai) {
    if (HaiSuit(h) == 3 || HaiSuit(h) == target) kept.push_back(h);
  }
  copy.m_Tehai = kept;
  int normal = 99;
  CalcNormalShanten(copy, list, levels, &normal);
  if (IsClosed(hand)) {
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
  thread_local std::vector<int> values;
  values.assign(n + 1, 0);
  int lowest = 13;
  ConcealedCounts counts;
  if (CountConcealed(hand, counts)) {
    // Discards of one kind leave the same hand: one count a kind.
    int byKind[kKindCount];
    DiscardShanten(counts, hand, shape, byKind);
    for (size_t i = 0; i <= n; ++i) {
      const int k = HaiKind(i < n ? hand.m_Tehai[i] : hand.m_Tumo);
      values[i] = byKind[k];
      lowest = std::min(lowest, values[i]);
    }
    for (size_t i = 0; i <= n; ++i) cands[i].m_ShantenUp = values[i] > lowest ? 1 : 0;
    return lowest;
  }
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
