// The table path of the shanten numbers. Each suit's count vector is
// ranked among the vectors of at most fourteen tiles; its pattern gives,
// by complete sets and by whether a pair is among them, the most partial
// sets a split reaches. The four groups combine by a small max-plus
// product and the split formula picks the best state: more partial sets
// never raise the shanten, so the most of them is all a state needs.
#include "mahjong/rules/shanten_table.h"

#include <algorithm>

#include "shanten_tables.inc"

namespace zvn {

namespace {

constexpr int kSets = 5;  // 0 to 4 complete sets of concealed tiles

// One byte per number of complete sets, for each of "no pair" and "a pair":
// the most partial sets + 1, 0 where no split reaches the state. Values
// stay below 0x80, so bytes never carry into each other.
struct State {
  std::uint64_t row[2];
  int Partials(int pair, int sets) const { return static_cast<int>((row[pair] >> (8 * sets)) & 0xff) - 1; }
};

constexpr std::uint64_t kHigh = 0x8080808080808080ull;

constexpr std::uint64_t BytewiseMax(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t ge = (((a | kHigh) - b) & kHigh) >> 7;
  const std::uint64_t mask = ge * 0xff;
  return (a & mask) | (b & ~mask);
}

// Adds n to every reachable byte.
constexpr std::uint64_t AddReachable(std::uint64_t x, int n) {
  const std::uint64_t reachable = ((x + 0x7f7f7f7f7f7f7f7full) & kHigh) >> 7;
  return x + reachable * static_cast<std::uint64_t>(n);
}

constexpr State Encode(const std::int8_t* p) {
  State out{};
  for (int h = 0; h < 2; ++h) {
    for (int s = 0; s < kSets; ++s) {
      if (p[h * kSets + s] >= 0) out.row[h] |= static_cast<std::uint64_t>(p[h * kSets + s] + 1) << (8 * s);
    }
  }
  return out;
}

template <int Kinds>
int Rank(const std::uint8_t* n, const std::uint32_t (&offset)[Kinds][15][5]) {
  int rank = 0, left = 14;
  for (int i = 0; i < Kinds; ++i) {
    rank += static_cast<int>(offset[i][left][n[i]]);
    left -= n[i];
  }
  return rank;
}

// The ranks of the group with one tile more (step 1) or less (step -1) of
// each kind: the terms before the kind stay, the ones after it see one
// tile less (or more) of room. Kinds that cannot step are left alone.
template <int Kinds>
void SteppedRanks(const std::uint8_t* n, const std::uint32_t (&offset)[Kinds][15][5], int step, int* out) {
  int left[Kinds + 1], before[Kinds + 1], after[Kinds + 1];
  left[0] = 14;
  before[0] = 0;
  for (int i = 0; i < Kinds; ++i) {
    before[i + 1] = before[i] + static_cast<int>(offset[i][left[i]][n[i]]);
    left[i + 1] = left[i] - n[i];
  }
  after[Kinds] = 0;
  for (int i = Kinds - 1; i >= 0; --i) {
    // Out of range only where no kind before could step, so never read.
    const int room = left[i] - step;
    after[i] = room >= 0 && room <= 14 ? after[i + 1] + static_cast<int>(offset[i][room][n[i]]) : 0;
  }
  for (int j = 0; j < Kinds; ++j) {
    const int m = n[j] + step;
    if (m >= 0 && m <= 4 && m <= left[j]) out[j] = before[j] + static_cast<int>(offset[j][left[j]][m]) + after[j + 1];
  }
}

static_assert(kHonourPattern[0] == kNumberPattern[0], "one pattern for a group without tiles");

State Load(int pattern) { return Encode(kShantenPatterns[pattern]); }

// acc := max over h1 | h2 = h, s1 + s2 = s of acc[h1][s1] + b[h2][s2].
void Combine(State& acc, int pattern) {
  if (pattern == kNumberPattern[0]) return;  // a group without tiles changes nothing
  const std::int8_t* b = kShantenPatterns[pattern];
  const std::uint64_t a0 = acc.row[0], a1 = acc.row[1], either = BytewiseMax(a0, a1);
  std::uint64_t o0 = 0, o1 = 0;
  for (int s = 0; s < kSets; ++s) {
    if (const int p = b[s]; p >= 0) {
      o0 = BytewiseMax(o0, AddReachable(a0 << (8 * s), p));
      o1 = BytewiseMax(o1, AddReachable(a1 << (8 * s), p));
    }
    if (const int p = b[kSets + s]; p >= 0) o1 = BytewiseMax(o1, AddReachable(either << (8 * s), p));
  }
  acc.row[0] = o0;
  acc.row[1] = o1;
}

}  // namespace

int SplitShanten(int sets, int partials, int pairs, int singles) {
  // Beyond five sets and partials the surplus partials become single
  // tiles, keeping one pair as the head.
  if (sets + partials >= 5) {
    const int head = pairs > 0 ? 1 : 0;
    singles += 2 * (sets + partials - head - 4);
    partials = 4 - sets + head;
  }
  const int free = 5 - partials - sets;
  return 13 - 3 * sets - 2 * partials - std::min(free, singles);
}

bool CountConcealed(const ZMJHandInfo& hand, ConcealedCounts& out) {
  std::fill(std::begin(out.n), std::end(out.n), 0);
  out.tiles = 0;
  if (hand.m_Mentu.size() > 4) return false;
  auto add = [&](HaiID h) {
    if (!IsValidHai(h) || out.tiles == 14) return false;
    ++out.tiles;
    return ++out.n[HaiKind(h)] <= 4;
  };
  for (HaiID h : hand.m_Tehai) {
    if (!add(h)) return false;
  }
  return hand.m_Tumo == -1 || add(hand.m_Tumo);
}

namespace {

// The hand's own sets as the split formula counts them.
struct CalledParts {
  int sets = 0, partials = 0, pairs = 0, singles = 0;

  explicit CalledParts(const ZMJHandInfo& hand) {
    for (const ZMJMentu& m : hand.m_Mentu) {
      switch (m.m_Kind) {
        case ZMJMentu::kShuntu:
        case ZMJMentu::kKoutu:
        case ZMJMentu::kKantu: ++sets; break;
        case ZMJMentu::kToitu: ++partials, ++pairs; break;
        case ZMJMentu::kRyanmen:
        case ZMJMentu::kKanchan: ++partials; break;
        case ZMJMentu::kTanki: ++singles; break;
        default: break;
      }
    }
  }
  // The lowest shanten over the states of the combined groups.
  int Best(const State& acc, int tiles) const {
    // The search this replaces never reports more than 8.
    int best = 8;
    for (int h = 0; h < 2; ++h) {
      for (int s = 0; s < kSets; ++s) {
        const int p = acc.Partials(h, s);
        if (p < 0) continue;
        best = std::min(best, SplitShanten(sets + s, partials + p, pairs + h, singles + tiles - 3 * s - 2 * p));
      }
    }
    return best;
  }
};

// Whether a split puts all the tiles of a group of this pattern in sets,
// with a pair when their count leaves two.
bool Complete(int pattern, int tiles) {
  const std::int8_t* b = kShantenPatterns[pattern];
  if (tiles % 3 == 0) return b[tiles / 3] == 0;
  return tiles % 3 == 2 && b[kSets + (tiles - 2) / 3] == 1;
}

int GroupPattern(const ConcealedCounts& c, int g) {
  return g < 3 ? kNumberPattern[Rank(c.n + g * 10 + 1, kNumberRankOffset)]
               : kHonourPattern[Rank(c.n + 31, kHonourRankOffset)];
}

// The pattern of group g with one tile more (step 1) or less (step -1) of
// each number 1-9 (honours 1-7) that can step, at out[number].
void SteppedPatterns(const ConcealedCounts& c, int g, int step, int (&out)[10]) {
  int ranks[9] = {};
  if (g < 3) {
    SteppedRanks(c.n + g * 10 + 1, kNumberRankOffset, step, ranks);
    for (int i = 0; i < 9; ++i) out[i + 1] = kNumberPattern[ranks[i]];
  } else {
    SteppedRanks(c.n + 31, kHonourRankOffset, step, ranks);
    for (int i = 0; i < 7; ++i) out[i + 1] = kHonourPattern[ranks[i]];
  }
}

}  // namespace

int TableNormalShanten(const ConcealedCounts& c, const ZMJHandInfo& hand) {
  State acc = Load(GroupPattern(c, 0));
  for (int g = 1; g < 4; ++g) Combine(acc, GroupPattern(c, g));
  return CalledParts(hand).Best(acc, c.tiles);
}

void DiscardShanten(const ConcealedCounts& c, const ZMJHandInfo& hand, int shape, int (&out)[kKindCount]) {
  ConcealedCounts less = c;
  --less.tiles;
  if (shape == 1) {
    // A discard changes one group: the other three are combined once.
    const CalledParts called(hand);
    int pattern[4];
    for (int g = 0; g < 4; ++g) pattern[g] = GroupPattern(c, g);
    for (int g = 0; g < 4; ++g) {
      bool any = false;
      for (int k = g * 10; k < g * 10 + 10; ++k) any = any || c.n[k] > 0;
      if (!any) continue;  // no tile of the group to discard
      State others = Load(kNumberPattern[0]);
      for (int o = 0; o < 4; ++o) {
        if (o != g) Combine(others, pattern[o]);
      }
      int fewer[10];
      SteppedPatterns(c, g, -1, fewer);
      for (int k = g * 10; k < g * 10 + 10; ++k) {
        if (c.n[k] == 0) continue;
        State acc = others;
        Combine(acc, fewer[KindNumber(k)]);
        out[k] = called.Best(acc, less.tiles);
      }
    }
    return;
  }
  // Seven pairs and thirteen orphans move by one kind's count alone.
  int pairs = 0, singles = 0, kinds = 0, heads = 0;
  for (int k = 0; k < kKindCount; ++k) {
    pairs += c.n[k] >= 2;
    singles += c.n[k] == 1;
    if (c.n[k] > 0 && IsYaochuKind(k)) {
      ++kinds;
      heads += c.n[k] >= 2;
    }
  }
  for (int k = 0; k < kKindCount; ++k) {
    const int n = c.n[k];
    if (n == 0) continue;
    if (shape == 2) {
      const int p = pairs - (n == 2), s = singles - (n == 1) + (n == 2);
      out[k] = 13 - 2 * p - std::min(s, 7 - p);
    } else {
      const bool yaochu = IsYaochuKind(k);
      const int kk = kinds - (yaochu && n == 1), h = heads - (yaochu && n == 2);
      out[k] = 13 - kk - (h > 0 ? 1 : 0);
    }
  }
}

bool TableTakesSets(const ZMJHandInfo& hand) {
  for (const ZMJMentu& m : hand.m_Mentu) {
    if (m.m_Kind != ZMJMentu::kShuntu && m.m_Kind != ZMJMentu::kKoutu && m.m_Kind != ZMJMentu::kKantu) return false;
    for (HaiID h : m.m_Hai) {
      if (!IsValidHai(h)) return false;
    }
  }
  return true;
}

bool TableWaits(const ZMJHandInfo& hand, WaitAnswer (&out)[kKindCount]) {
  // The win check takes only complete sets and valid tiles beside the
  // concealed ones; anything else goes to it directly.
  ConcealedCounts c;
  if (!TableTakesSets(hand) || hand.m_Tumo != -1 || !CountConcealed(hand, c) ||
      c.tiles + 3 * static_cast<int>(hand.m_Mentu.size()) != 13) {
    std::fill(std::begin(out), std::end(out), kNoWin);
    return false;
  }
  const bool closedShapes = hand.m_Mentu.empty();
  CountWaits(c, TableNormalShanten(c, hand), closedShapes && CountTitoiShanten(c) == 0,
             closedShapes && CountKokusiShanten(c) == 0, out);
  return true;
}

void CountWaits(ConcealedCounts c, int normal, bool titoi, bool kokusi, WaitAnswer (&out)[kKindCount]) {
  std::fill(std::begin(out), std::end(out), kNoWin);
  // One tile lowers the shanten by one at most: only a tenpai hand waits.
  if (normal > 0 && !titoi && !kokusi) return;

  // A win puts every tile of each group in sets, the pair in the one group
  // whose count leaves two: the other groups are judged once, and a group
  // whose tiles cannot finish the hand is not stepped.
  int tiles[4] = {};
  unsigned held[4] = {};  // per suit, bit n: a tile of number n
  for (int g = 0; g < 4; ++g) {
    for (int num = 1; num <= 9; ++num) {
      const int n = c.n[g * 10 + num];
      tiles[g] += n;
      if (n > 0) held[g] |= 1u << num;
    }
  }
  bool finishes[4] = {};
  if (normal == 0) {
    bool complete[4];
    int heads = 0;
    for (int g = 0; g < 4; ++g) {
      complete[g] = Complete(GroupPattern(c, g), tiles[g]);
      heads += tiles[g] % 3 == 2;
    }
    for (int g = 0; g < 4; ++g) {
      bool rest = true;
      for (int o = 0; o < 4; ++o) rest = rest && (o == g || complete[o]);
      const int pairs = heads - (tiles[g] % 3 == 2) + ((tiles[g] + 1) % 3 == 2);
      finishes[g] = rest && pairs == 1;
    }
  }
  for (int g = 0; g < 4; ++g) {
    int more[10];  // the group's patterns with one tile more of a number
    bool stepped = false;
    for (int num = 1; num <= (g < 3 ? 9 : 7); ++num) {
      const int k = g * 10 + num;
      if (c.n[k] == 4) {
        out[k] = kAsk;
        continue;
      }
      bool win = false;
      if (titoi || kokusi) {
        ++c.n[k];
        ++c.tiles;
        win = (titoi && CountTitoiShanten(c) == -1) || (kokusi && CountKokusiShanten(c) == -1);
        --c.n[k];
        --c.tiles;
      }
      // A kind with no tile of its suit within two of it (an honour: none
      // of its own) only adds a single.
      const bool near = (held[g] & (g < 3 ? (0x1Fu << num) >> 2 : 1u << num)) != 0;
      if (!win && near && finishes[g]) {
        if (!stepped) {
          SteppedPatterns(c, g, 1, more);
          stepped = true;
        }
        win = Complete(more[num], tiles[g] + 1);
      }
      out[k] = win ? kWin : kNoWin;
    }
  }
}

int CountTitoiShanten(const ConcealedCounts& c) {
  int pairs = 0, singles = 0;
  for (int k = 0; k < kKindCount; ++k) {
    pairs += c.n[k] >= 2;
    singles += c.n[k] == 1;
  }
  return 13 - 2 * pairs - std::min(singles, 7 - pairs);
}

int CountKokusiShanten(const ConcealedCounts& c) {
  int kinds = 0, head = 0;
  for (int k = 0; k < kKindCount; ++k) {
    if (c.n[k] == 0 || !IsYaochuKind(k)) continue;
    ++kinds;
    if (c.n[k] >= 2) head = 1;
  }
  return 13 - kinds - head;
}

}  // namespace zvn
