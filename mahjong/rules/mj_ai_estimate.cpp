// Expected han of the yaku a breakdown could still reach, set by set, and
// the points multiplier that turns an expected han into a weight.
#include <algorithm>
#include <cmath>
#include <optional>

#include "mahjong/rules/mj_ai.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

// Measures how far a breakdown stands from sixteen yaku families and turns that into expected han
// and a weight for its sets. EstimateBreakdown finds a distance per family, and ExpectedHan
// converts it through the two tables into a value stored on the sets that help that family.
// SetTatuCompoYakuKitaiHansu runs this over the breakdowns once their records have been prepared.
// ApplyTensuBairitu then scales the set grades by those values, while GetKitaiHansu condenses the
// same values into one average. Breakdown i pairs with record i throughout, and set j with grade
// entry j.
constexpr double kChance[3][4] = {
    {1.0, 0.5, 0.25, 0.13},
    {1.0, 0.55, 0.3, 0.17},
    {1.0, 0.6, 0.36, 0.22},
};

struct Family {
  int weight;  // yakuWeight entry
  int list;    // chance list 1-3
  // Must not exceed 3, because the distance indexes the four columns of kChance.
  int reach;   // largest distance that counts
};
// The index is the slot number also used for m_Family and m_KitaiHan. Slots 11 to 15 share weight
// entry 11, so single dragons and winds cannot be weighted apart. Only the one-suit slots 4 and 5
// still count at distance 3.
constexpr Family kFamily[16] = {
    {0, 3, 2}, {1, 1, 2}, {2, 2, 2},  {3, 2, 2},  {4, 2, 3},  {5, 2, 3},  {6, 3, 2},  {7, 3, 2},
    {8, 3, 2}, {9, 1, 2}, {10, 1, 2}, {11, 1, 1}, {11, 1, 1}, {11, 1, 1}, {11, 1, 1}, {11, 1, 1},
};

// The han each family is worth.
double FamilyHan(int slot, bool closed) {
  switch (slot) {
    case 0: return closed ? 1 : 0;
    case 1: return 2;
    // An open hand earns this han only when rule entry 17 is above zero; slots 0 and 6 earn
    // nothing once the hand is open.
    case 2: return closed || MJRule()[17] > 0 ? 1 : 0;
    case 3: return closed ? 2 : 1;
    case 4: return closed ? 6 : 5;
    case 5: return closed ? 3 : 2;
    case 6: return closed ? 1 : 0;
    case 7:
    case 8: return closed ? 2 : 1;
    case 9:
    case 10: return 2;
    default: return 1;
  }
}

// The template weight is a percentage, hence the final 0.01. Slot 5, closed, at distance 2 with
// weight 100 gives 100 * 0.3 * 3 * 0.01 = 0.9 han.
double ExpectedHan(const ZMJAITemplete& t, int slot, int distance, bool closed) {
  const Family& f = kFamily[slot];
  if (distance > f.reach) return 0.0;
  const int d = std::max(distance, 0);
  return t.yakuWeight[f.weight] * kChance[f.list - 1][d] * FamilyHan(slot, closed) * 0.01;
}

bool HasYaochu(const M& m) {
  for (HaiID h : m.m_Hai) {
    if (zvn::IsYaochuKind(HaiKind(h))) return true;
  }
  return false;
}

bool IsComplete(int kind) { return kind == M::kShuntu || kind == M::kKoutu || kind == M::kKantu; }

// The sets of a group by what its distance counts.
struct GroupCounts {
  int singles = 0, partials = 0, complete = 0, pairs = 0;

  void Add(const M& m) {
    if (m.m_Kind == M::kTanki) ++singles;
    else if (m.m_Kind == M::kRyanmen || m.m_Kind == M::kKanchan || m.m_Kind == M::kToitu) ++partials;
    else if (IsComplete(m.m_Kind)) ++complete;
    // A pair is counted twice on purpose: as a partial that may grow into a triplet, and here as a
    // candidate for the head.
    if (m.m_Kind == M::kToitu) ++pairs;
  }
};

// Distance of a group of sets to a hand made of them alone.
int GroupDistance(const GroupCounts& g) {
  int s = g.singles, p = g.partials;
  const int c = g.complete, r = g.pairs;
  int h = 0;
  // More than four blocks do not fit, so one pair is set aside as the head and the surplus
  // partials are broken into two singles each. With 2 complete sets, 3 partials and no pair, one
  // partial is surplus and adds 2 singles.
  if (c + p > 4) {
    h = r > 0 ? 1 : 0;
    s += 2 * (p - (4 - c) - h);
    p = 4 - c;
  }
  // A single is useful only as the start of a block still lacking among the five, so the rest are
  // ignored.
  s = std::min(s, 5 - c - p - h);
  // This is 14 minus the useful tiles. Three complete sets, a two-sided partial and a pair give p
  // = 1, h = 1 and 2 * 5 - 9 = 1; a finished hand gives 0.
  return 2 * (7 - p - h) - 3 * c - s;
}

// The sets of a breakdown by kind and key kind, for the counts the
// families ask for; a key outside the kind table is never asked for.
struct KindTally {
  int n[8][kKindCount] = {};

  explicit KindTally(const M* sets, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const M& m = sets[i];
      // Kinds outside the eight rows and keys outside the table are dropped, so malformed sets
      // cannot write past n.
      if (m.m_Kind >= 0 && m.m_Kind < 8 && IsKindIndex(m.m_KeyKind)) ++n[m.m_Kind][m.m_KeyKind];
    }
  }
  int At(int kind, int key) const { return IsKindIndex(key) ? n[kind][key] : 0; }
};

// Classes of a block of three kinds starting at k, for the sequence yaku.
enum { kClassNone = 0 };
// The cheapest shape found decides both class and cost, which is the number of tiles the block
// still lacks. The order of the tests matters: a two-sided partial hides a gapped one of equal
// cost, and only sets of the returned class are credited later.
int BlockClass(const KindTally& tally, int k, int& cost) {
  if (tally.At(M::kShuntu, k) > 0) {
    cost = 0;
    return M::kShuntu;
  }
  // A two-sided partial keyed k holds k and k + 1, and one keyed k + 1 holds k + 1 and k + 2; both
  // fit the block.
  if (tally.At(M::kRyanmen, k) + tally.At(M::kRyanmen, k + 1) > 0) {
    cost = 1;
    return M::kRyanmen;
  }
  if (tally.At(M::kKanchan, k) > 0) {
    cost = 1;
    return M::kKanchan;
  }
  if (tally.At(M::kTanki, k) + tally.At(M::kTanki, k + 1) + tally.At(M::kTanki, k + 2) > 0) {
    cost = 2;
    return M::kTanki;
  }
  cost = 3;
  return kClassNone;
}

// A set that belongs to the block of three kinds starting at k.
bool InBlock(const M& m, int k) {
  switch (m.m_Kind) {
    case M::kShuntu:
    case M::kKanchan: return m.m_KeyKind == k;
    case M::kRyanmen: return m.m_KeyKind == k || m.m_KeyKind == k + 1;
    case M::kTanki: return m.m_KeyKind >= k && m.m_KeyKind <= k + 2;
    default: return false;
  }
}

}  // namespace

double ZMJAI::GetTensuBairitu(double x) {
  static constexpr double kList[14] = {1, 1, 2, 4, 8, 8, 12, 12, 16, 16, 16, 24, 24, 32};
  // Up to 4 han the weight doubles with each han, and 0 han gives 0.5, so a set without prospects
  // loses half its grade.
  if (x <= 4) return std::pow(2.0, x - 1);
  // Above 4 the value is rounded to the nearest whole han and capped at 13: 5.5 reads entry 6,
  // which is 12.
  return kList[static_cast<int>(std::min(x, 13.0) + 0.5)];
}

void ZMJAI::EstimateBreakdown(int row, const ZMJHandInfo& b, ZMJSutehaiInfo& rec, bool closed, bool somete,
                              int target) {
  const ZMJAITemplete& t = Templete(row);
  const ZMJPlayerStatus& status = MJPlayer(row).m_Status;
  // Only sets that have a grade entry are credited, which keeps give() within m_TatuGrade.
  const std::size_t n = std::min(b.m_Mentu.size(), rec.m_TatuGrade.size());
  // Slots that are not given keep what the record held, so the record has to be freshly prepared
  // before this runs.
  auto give = [&](std::size_t i, int slot, int distance) {
    rec.m_TatuGrade[i].m_KitaiHan[slot] = ExpectedHan(t, slot, distance, closed);
  };
  auto count = [&](auto pred) {
    int c = 0;
    for (std::size_t i = 0; i < n; ++i) c += pred(b.m_Mentu[i]) ? 1 : 0;
    return c;
  };

  const KindTally tally(b.m_Mentu.data(), n);
  // The block classes look at every set of the breakdown.
  std::optional<KindTally> whole;
  if (n < b.m_Mentu.size()) whole.emplace(b.m_Mentu.data(), b.m_Mentu.size());
  const KindTally& blockTally = whole ? *whole : tally;

  // Pinfu.
  {
    const int q = count([](const M& m) { return m.m_Kind == M::kShuntu; });
    const int r = count([](const M& m) { return m.m_Kind == M::kToitu; });
    int k = count([](const M& m) { return m.m_Kind == M::kRyanmen || m.m_Kind == M::kKanchan; });
    // Sequences and partials together fill at most four places. Two sequences, three partials and
    // a pair leave k = 2 and d = 9 - 4 - 1 - 2 = 2.
    if (q + k > 4) k = 4 - q;
    const int d = 9 - 2 * q - (r > 0 ? 1 : 0) - k;
    rec.m_Family[0] = d;
    for (std::size_t i = 0; i < n; ++i) {
      const int kind = b.m_Mentu[i].m_Kind;
      if (kind == M::kShuntu || kind == M::kRyanmen || kind == M::kKanchan) give(i, 0, d);
    }
  }
  // All triplets.
  {
    const int tr = count([](const M& m) { return m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu; });
    int r = count([](const M& m) { return m.m_Kind == M::kToitu; });
    int h = 0;
    // With more than four triplets and pairs, one pair becomes the head. Four triplets and a pair
    // give r = 0, h = 1 and distance 0.
    if (tr + r > 4) {
      r = 4 - tr;
      h = 1;
    }
    const int d = 9 - 2 * tr - r - h;
    rec.m_Family[1] = d;
    for (std::size_t i = 0; i < n; ++i) {
      const int kind = b.m_Mentu[i].m_Kind;
      if (kind == M::kToitu || kind == M::kKoutu || kind == M::kKantu) give(i, 1, d);
    }
  }
  // All simples and a terminal or honour in every set.
  {
    GroupCounts g0, g1;
    // The groups are exclusive: one terminal or honour tile puts the whole set in g1, so 1-2-3
    // does not help all simples.
    for (std::size_t i = 0; i < n; ++i) (HasYaochu(b.m_Mentu[i]) ? g1 : g0).Add(b.m_Mentu[i]);
    const int d0 = GroupDistance(g0), d1 = GroupDistance(g1);
    rec.m_Family[2] = d0;
    rec.m_Family[3] = d1;
    for (std::size_t i = 0; i < n; ++i) {
      if (HasYaochu(b.m_Mentu[i])) give(i, 3, d1);
      else give(i, 2, d0);
    }
  }
  // One suit, full and half.
  if (target >= 0) {
    // Without a target suit, slots 4 and 5 and their distances are left unwritten.
    GroupCounts g4, g5;
    for (std::size_t i = 0; i < n; ++i) {
      const int suit = b.m_Mentu[i].m_KeyKind / 10;
      if (suit == target) g4.Add(b.m_Mentu[i]);
      if (suit == target || suit == 3) g5.Add(b.m_Mentu[i]);
    }
    const int d4 = GroupDistance(g4), d5 = GroupDistance(g5);
    rec.m_Family[4] = d4;
    rec.m_Family[5] = d5;
    for (std::size_t i = 0; i < n; ++i) {
      const int suit = b.m_Mentu[i].m_KeyKind / 10;
      if (suit == target) {
        give(i, 4, d4);
        give(i, 5, d5);
      } else if (suit == 3) {
        give(i, 5, d5);
      }
    }
  }
  // Two identical sequences.
  {
    int best = 99, bestKind = -1;
    for (int s = 0; s < 3; ++s) {
      for (int num = 1; num <= 7; ++num) {
        const int r = s * 10 + num;
        const int c = std::min(2, tally.At(M::kShuntu, r));
        int bb = tally.At(M::kRyanmen, r) + tally.At(M::kRyanmen, r + 1) + tally.At(M::kKanchan, r);
        if (bb + c > 2) bb = 2 - c;
        const int singles = tally.At(M::kTanki, r) + tally.At(M::kTanki, r + 1) + tally.At(M::kTanki, r + 2);
        // Counts the tiles missing from the six of two equal sequences. One 3-4-5 plus a 3-4
        // partial gives 6 - 3 - 2 = 1. On equal distances the lowest start wins, and only its
        // block is credited.
        const int d = 6 - 3 * c - 2 * bb - std::min(singles, 2 - bb - c);
        if (d < best) {
          best = d;
          bestKind = r;
        }
      }
    }
    rec.m_Family[6] = best;
    for (std::size_t i = 0; i < n; ++i) {
      if (InBlock(b.m_Mentu[i], bestKind)) give(i, 6, best);
    }
  }
  // Three-colour sequences and the straight: blocks classified per kind.
  auto blocks = [&](int slot, const int (&starts)[3], bool sameSuit, int variants) {
    int best = 99, bestV = 0;
    int bestClass[3] = {};
    for (int v = 0; v < variants; ++v) {
      int total = 0;
      int cls[3];
      for (int j = 0; j < 3; ++j) {
        // For the straight, v picks the suit and starts[] the three blocks in it. For three
        // colours, j picks the suit and v shifts the common starting number, so only starts[0] is
        // read.
        const int k = sameSuit ? v * 10 + starts[j] : j * 10 + starts[0] + v;
        int cost = 0;
        cls[j] = BlockClass(blockTally, k, cost);
        total += cost;
      }
      if (total < best) {
        best = total;
        bestV = v;
        std::copy(cls, cls + 3, bestClass);
      }
    }
    rec.m_Family[slot] = best;
    for (int j = 0; j < 3; ++j) {
      const int k = sameSuit ? bestV * 10 + starts[j] : j * 10 + starts[0] + bestV;
      for (std::size_t i = 0; i < n; ++i) {
        // The set must have the shape that BlockClass chose; a loose tile beside a complete
        // sequence in the same block earns nothing.
        if (InBlock(b.m_Mentu[i], k) && b.m_Mentu[i].m_Kind == bestClass[j]) give(i, slot, best);
      }
    }
  };
  // A hand committed to one suit cannot repeat a sequence in three suits, so slot 7 is skipped.
  if (!somete) blocks(7, {1, 1, 1}, false, 7);
  blocks(8, {1, 4, 7}, true, 3);
  // Three concealed triplets.
  {
    const int o = count([](const M& m) { return m.m_NakiState != 0 && IsComplete(m.m_Kind); });
    const int tr = count([](const M& m) {
      return m.m_NakiState == 0 && (m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu);
    });
    int r = count([](const M& m) { return m.m_NakiState == 0 && m.m_Kind == M::kToitu; });
    if (tr + r > 4) r = 4 - tr;
    // Two open complete sets leave room for only two concealed triplets, so 9 puts the family
    // beyond its reach. Two concealed triplets and two pairs give 7 - 4 - 2 = 1.
    const int d = o < 2 ? std::max(0, 7 - 2 * tr - r) : 9;
    rec.m_Family[9] = d;
    for (std::size_t i = 0; i < n; ++i) {
      const M& m = b.m_Mentu[i];
      if (m.m_NakiState == 0 && (m.m_Kind == M::kToitu || m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu)) {
        give(i, 9, d);
      }
    }
  }
  // Dragons and winds.
  {
    int cls[8] = {}, cost[8] = {};
    for (int h = 1; h <= 7; ++h) {
      const int k = 30 + h;
      auto has = [&](int kind) { return tally.At(kind, k) > 0; };
      if (has(M::kKoutu)) cls[h] = M::kKoutu, cost[h] = 0;
      else if (has(M::kKantu)) cls[h] = M::kKantu, cost[h] = 0;
      else if (has(M::kToitu)) cls[h] = M::kToitu, cost[h] = 1;
      else if (has(M::kTanki)) cls[h] = M::kTanki, cost[h] = 2;
      else cls[h] = kClassNone, cost[h] = 3;
    }
    const int seat = 31 + status.m_Kaze, prevailing = 31 + MJRound().m_Bakaze;
    auto costOf = [&](int kind) { return kind >= 31 && kind <= 37 ? cost[kind - 30] : 3; };
    // One of the three dragons only has to be a pair, which costs 1, so that 1 is taken off. Two
    // dragon triplets and a dragon pair give 0.
    const int d10 = std::max(0, cost[5] + cost[6] + cost[7] - 1);
    rec.m_Family[10] = d10;
    rec.m_Family[11] = cost[5];
    rec.m_Family[12] = cost[6];
    rec.m_Family[13] = cost[7];
    rec.m_Family[14] = costOf(seat);
    rec.m_Family[15] = costOf(prevailing);
    for (std::size_t i = 0; i < n; ++i) {
      const M& m = b.m_Mentu[i];
      const int k = m.m_KeyKind;
      if (k < 31 || k > 37 || m.m_Kind != cls[k - 30]) continue;
      if (k >= 35) {
        give(i, 10, d10);
        give(i, 11 + (k - 35), cost[k - 30]);
      }
      // These are two separate tests because a wind that is both seat and prevailing wind earns
      // both slots.
      if (k == seat) give(i, 14, cost[k - 30]);
      if (k == prevailing) give(i, 15, cost[k - 30]);
    }
  }
  // Has to come last: it wipes what the families above gave to number sets outside the target
  // suit.
  if (somete) {
    for (std::size_t i = 0; i < n; ++i) {
      const int k = b.m_Mentu[i].m_KeyKind;
      if (k < 30 && k / 10 != target) std::fill(std::begin(rec.m_TatuGrade[i].m_KitaiHan),
                                                std::end(rec.m_TatuGrade[i].m_KitaiHan), 0.0);
    }
  }
}

void ZMJAI::SetTatuCompoYakuKitaiHansu(int row, const std::vector<ZMJHandInfo>& owner,
                                       std::vector<ZMJSutehaiInfo>& records, bool somete) {
  if (owner.empty()) {
    ErrorLogger().Out("ZMJAI::SetTatuCompoYakuKitaiHansu(1)");
    return;
  }
  if (records.size() != owner.size()) {
    ErrorLogger().Out("ZMJAI::SetTatuCompoYakuKitaiHansu(2)");
    return;
  }
  bool closed = true;
  // Openness is read from the first breakdown and applied to all of them.
  for (const M& m : owner[0].m_Mentu) closed = closed && m.m_NakiState == 0;
  const int target = ZMJAIAssist::GetSometeSuit(MJPlayer(row).m_Hand);
  for (std::size_t i = 0; i < owner.size(); ++i) EstimateBreakdown(row, owner[i], records[i], closed, somete, target);
}

void ZMJAI::ApplyTensuBairitu(int, std::vector<ZMJSutehaiInfo>& records) {
  for (ZMJSutehaiInfo& rec : records) {
    int total = 0;
    for (ZMJTatuGrade& g : rec.m_TatuGrade) {
      double han = 0.0;
      for (double v : g.m_KitaiHan) han += v;
      // The grade is replaced, so a second run would scale it again. A grade of 100 with 2
      // expected han becomes 200, and fractions are cut off. The record total is rebuilt from the
      // new grades.
      g.m_Grade = static_cast<int>(GetTensuBairitu(han) * g.m_Grade);
      total += g.m_Grade;
    }
    rec.m_TotalGrade = total;
  }
}

double ZMJAI::GetKitaiHansu(std::vector<ZMJSutehaiInfo>& records) {
  if (records.empty()) return 0.0;
  double sum = 0.0;
  for (ZMJSutehaiInfo& rec : records) {
    double han = 0.0;
    for (int slot = 0; slot < 16; ++slot) {
      double best = 0.0;
      // A yaku is stored on each set that helps it but scores once, so the largest value stands
      // for the slot: three sets at 0.5 count as 0.5, not 1.5.
      for (const ZMJTatuGrade& g : rec.m_TatuGrade) best = std::max(best, g.m_KitaiHan[slot]);
      han += best;
    }
    rec.m_KitaiHan = han;
    sum += han;
  }
  return sum / static_cast<double>(records.size());
}
