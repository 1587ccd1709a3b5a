// The template generator, first half: the prepared sets and pairs of each
// row, the yaku patterns planted in them, and the lists of 31 stream kinds
// per row and 14 spare kinds for the user. Every random value is drawn in a
// fixed order (row 0 before row 1), so a seed always gives the same wall.
#include <algorithm>

#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// A set is settled in two stages: a shape of 0 means none chosen yet, and a number of 0 means no
// kind yet. A suit of -1 leaves the suit open.
constexpr int kShapeFree = 0;
constexpr int kShapePair = 1;
constexpr int kShapeShuntu = 2;
constexpr int kShapeKoutu = 3;

// The yaku patterns of the templates.
enum { kPatternIttuu, kPatternSansyoku, kPatternIipeikou, kPatternHonitu, kPatternYakuhai };

// Smallest and largest size of each yaku pattern.
constexpr int kPatternSize[5][2] = {{3, 7}, {3, 7}, {2, 5}, {3, 8}, {1, 5}};

// No count can usefully exceed the tiles of the full set; larger template
// values are held there so that no pass builds huge lists.
constexpr int kMaxCount = 136;

// A sequence is named by its lowest tile, so 7 is the last start in a suit.
std::vector<int> ShuntuKinds() {
  std::vector<int> kinds;
  for (int suit = 0; suit < 3; ++suit)
    for (int n = 1; n <= 7; ++n) kinds.push_back(suit * 10 + n);
  return kinds;
}

std::vector<int> TileKinds() {
  std::vector<int> kinds;
  for (int kind = 1; kind <= 37; ++kind)
    if (zvn::IsTileKind(kind)) kinds.push_back(kind);
  return kinds;
}

// A sequence from 1 or 7 contains a 1 or a 9. Every honour counts as terminal too, as suit 3 is
// accepted whatever the number.
bool IsTerminalMentu(const ZMJStockMentu& m) {
  if (m.m_Shape == kShapeShuntu) return m.m_Number == 1 || m.m_Number == 7;
  return m.m_Suit == 3 || m.m_Number == 1 || m.m_Number == 9;
}

// Share of f slots by a rate in hundredths of a percent, never above f.
int ShareOf(int rate, int f) {
  if (rate <= 0 || f <= 0) return 0;
  // The division rounds down: a rate of 2500 on 14 slots gives 3. The wide type keeps a large rate
  // from overflowing the product.
  long long n = static_cast<long long>(rate) * f / 10000;
  return static_cast<int>(std::min<long long>(n, f));
}

}  // namespace

// True means failure. The steps share m_Work and m_Used and depend on their order: patterns before
// the used table, shapes before kinds, and the dora before the deal. The conversion comes last
// because it clears the work lists.
bool ZMJStock::CreateStockFromTemplete() {
  ClearStock();
  for (int row = 0; row < 2; ++row) {
    SetMentuCount(row);
    SetYakuPatterns(row);
  }
  GetUseCntTblFromMentu();
  std::vector<int> kindList;
  SetMinimumShapes(kindList);
  SetRemainingShapes();
  // An entry of 21 stands for row 1 and category 2. These demands come before SetRemainingKinds,
  // which would give the open sets a kind of any category.
  for (int entry : kindList) SetLeaderMentu(entry % 10, entry / 10);
  SetRemainingKinds();
  for (int row = 0; row < 2; ++row) GetFullMentu(row);
  for (int row = 0; row < 2; ++row) ConvertMentuToHai(row);
  FillStockKinds();
  if (ChooseDora()) return true;
  if (GatherHand()) return true;
  ConvertStockIDtoStockHai();
  return false;
}

// Step 1: the numbers of prepared sets and pairs.
void ZMJStock::SetMentuCount(int row) {
  const ZMJStockTemplete& t = Templete(row);
  int s = std::clamp(RandRange(t.m_MentuMin, t.m_MentuMax), 0, kMaxCount);
  int p = RandRange(t.m_ToituMin, t.m_ToituMax);
  // Pairs get only the room the sets leave in the 31 slots: 9 sets use 27, so 2 pairs fit. A
  // negative result, as with 11 sets, is raised to 0.
  p = std::clamp(std::min(p, (31 - 3 * s) / 2), 0, kMaxCount);
  m_Work[row].m_Mentu.assign(s, ZMJStockMentu());
  m_Work[row].m_Toitu.assign(p, ZMJStockMentu{-1, 0, kShapePair});
}

// Step 2: the yaku patterns, each planted with its chance and a size that
// grows step by step.
void ZMJStock::SetYakuPatterns(int row) {
  const ZMJStockTemplete& t = Templete(row);
  for (int k = 0; k < 5; ++k) {
    if (!RandChance(t.m_YakuRate[k])) continue;
    int n = kPatternSize[k][0];
    // Each step from the smallest to the largest size is rolled separately. The first pattern
    // starts at 3 and has four rolls, so it can reach 7.
    for (int step = kPatternSize[k][0]; step < kPatternSize[k][1]; ++step)
      if (RandChance(t.m_YakuStep[k])) ++n;
    SetYakuPattern(row, k, n);
  }
}

// Takes the first free set in list order and never overwrites a settled one. When none is left the
// request is dropped, so patterns planted earlier have priority over later ones.
bool ZMJStock::SetFreeMentu(int row, int suit, int number, int shape) {
  for (ZMJStockMentu& m : m_Work[row].m_Mentu) {
    if (m.IsFree()) {
      m = ZMJStockMentu{suit, number, shape};
      return true;
    }
  }
  return false;
}

// The n mod 3 further copies of a straight or of three-colour sequences.
void ZMJStock::PlantCopies(int row, const std::vector<ZMJStockMentu>& planted, int n) {
  for (int i = 0; i < n % 3; ++i) {
    // Only sets that found a place are copied. With n = 5 one group of three is tried and two
    // copies follow, unless nothing could be planted.
    if (planted.empty()) continue;
    const ZMJStockMentu& m = planted[RandIndex(static_cast<int>(planted.size()))];
    SetFreeMentu(row, m.m_Suit, m.m_Number, m.m_Shape);
  }
}

void ZMJStock::SetYakuPattern(int row, int pattern, int n) {
  std::vector<ZMJStockMentu>& mentu = m_Work[row].m_Mentu;
  int m = static_cast<int>(mentu.size());
  std::vector<ZMJStockMentu> planted;
  // Records a sequence only when a free set took it, so PlantCopies cannot repeat one that was
  // dropped.
  auto fill = [&](int suit, int number) {
    if (SetFreeMentu(row, suit, number, kShapeShuntu)) planted.push_back(ZMJStockMentu{suit, number, kShapeShuntu});
  };
  switch (pattern) {
    case kPatternIttuu:
      // Each group of three draws its own suit. With n = 7 there are two groups and one further
      // copy.
      for (int i = 0; i < n / 3; ++i) {
        int suit = RandIndex(3);
        fill(suit, 1);
        fill(suit, 4);
        fill(suit, 7);
      }
      PlantCopies(row, planted, n);
      break;
    case kPatternSansyoku:
      if (m == 0) break;
      for (int i = 0; i < n / 3; ++i) {
        const ZMJStockMentu picked = mentu[RandIndex(m)];
        int number, skip = -1;
        // A sequence already present serves as one of the three colours, so its suit is skipped
        // and only two more sets are needed.
        if (picked.m_Shape == kShapeShuntu) {
          number = picked.m_Number != 0 ? picked.m_Number : RandIndex(7) + 1;
          skip = picked.m_Suit;
        } else {
          number = RandIndex(7) + 1;
        }
        for (int suit = 0; suit < 3; ++suit)
          if (suit != skip) fill(suit, number);
      }
      PlantCopies(row, planted, n);
      break;
    case kPatternIipeikou: {
      if (m == 0) break;
      int c = 0;
      for (const ZMJStockMentu& a : mentu) {
        if (a.m_Shape != kShapeShuntu) continue;
        int same = 0;
        for (const ZMJStockMentu& b : mentu)
          if (b.m_Shape == kShapeShuntu && b.m_Suit == a.m_Suit && b.m_Number == a.m_Number) ++same;
        // Both members of an equal pair are counted, so one existing double gives c = 2. With n =
        // 5 that leaves (5 - 2) / 2 = 1 double to plant.
        if (same > 1) ++c;
      }
      for (int i = 0; i < (n - c) / 2; ++i) {
        // Drawn even if the first pass then uses an existing sequence instead; moving the draws
        // would change the wall a seed gives.
        int suit = RandIndex(3);
        int number = RandIndex(7) + 1;
        // The first pass tries to double a sequence that is already there, which costs one free
        // set instead of two.
        if (i == 0) {
          const ZMJStockMentu picked = mentu[RandIndex(m)];
          if (picked.m_Shape == kShapeShuntu) {
            SetFreeMentu(row, picked.m_Suit, picked.m_Number, kShapeShuntu);
            continue;
          }
        }
        SetFreeMentu(row, suit, number, kShapeShuntu);
        SetFreeMentu(row, suit, number, kShapeShuntu);
      }
      break;
    }
    case kPatternHonitu: {
      int suit = RandIndex(3);
      for (const ZMJStockMentu& a : mentu)
        if (a.m_Suit == suit) --n;
      // Sets already in the suit count towards n. The new ones fix only the suit; their shape
      // comes from the later steps, and SetLeaderMentu then keeps the kind within that suit.
      for (int i = 0; i < n; ++i) SetFreeMentu(row, suit, 0, kShapeFree);
      break;
    }
    case kPatternYakuhai: {
      int round = RoundWind(), seat = SeatWind(row);
      // Numbers in suit 3 start at 1, so 5, 6 and 7 are the kinds 35 to 37, and a wind of 0
      // becomes 31.
      std::vector<int> candidates = {5, 6, 7, round + 1};
      // Without this test a player whose two winds agree could be given the same triplet twice.
      if (seat != round) candidates.push_back(seat + 1);
      ShuffleList(candidates);
      for (int i = 0; i < n && i < static_cast<int>(candidates.size()); ++i)
        SetFreeMentu(row, 3, candidates[i], kShapeKoutu);
      break;
    }
    default:
      break;
  }
}

// Step 3: the used table from the sets with a kind, cutting every copy of a
// kind beyond the fourth from the row the shuffle puts there.
void ZMJStock::GetUseCntTblFromMentu() {
  int cnt[2][40] = {};
  for (int row = 0; row < 2; ++row) {
    for (const ZMJStockMentu& m : m_Work[row].m_Mentu) {
      // Sets that have no shape yet are passed over; they enter the used table when SetLeaderMentu
      // gives them a kind.
      if (m.m_Shape == kShapeShuntu) {
        if (m.m_Suit < 0 || m.m_Suit > 2) {
          ErrorLogger().Out("ZMJStock::GetUseCntTblFromMentu(1)");
        } else if (m.m_Number < 1 || m.m_Number > 7) {
          ErrorLogger().Out("ZMJStock::GetUseCntTblFromMentu(2)");
        } else {
          for (int d = 0; d < 3; ++d) ++cnt[row][m.Kind() + d];
        }
      } else if (m.m_Shape == kShapeKoutu) {
        if (m.m_Suit < 0 || m.m_Suit > 3) {
          ErrorLogger().Out("ZMJStock::GetUseCntTblFromMentu(3)");
        } else if (m.m_Number < 1 || m.m_Number > 9) {
          ErrorLogger().Out("ZMJStock::GetUseCntTblFromMentu(4)");
        } else {
          cnt[row][m.Kind()] += 3;
        }
      }
    }
  }
  for (int kind = 1; kind <= 37; ++kind) {
    if (cnt[0][kind] + cnt[1][kind] <= 4) continue;
    // One entry per tile names its owner. If both rows hold a triplet of kind 5, six entries are
    // shuffled and the owners in places 4 and 5 lose one tile each.
    std::vector<int> owners(cnt[0][kind], 0);
    owners.insert(owners.end(), cnt[1][kind], 1);
    ShuffleList(owners);
    for (std::size_t i = 4; i < owners.size(); ++i) {
      // The set itself stays as it is. The loss is only noted here, then respected by GetFullMentu
      // and carried out by ConvertMentuToHai.
      m_Work[owners[i]].m_CutHai.push_back(kind);
      --cnt[owners[i]][kind];
    }
  }
  for (int kind = 0; kind < 40; ++kind) {
    // From here on m_Used counts both rows together, and every later pick has to keep it at four
    // or below.
    m_Used[kind] = cnt[0][kind] + cnt[1][kind];
    if (m_Used[kind] > 4) ErrorLogger().Out("ZMJStock::GetUseCntTblFromMentu(6)");
  }
}

// Step 4: the shapes the templates demand at least; the terminal and simple
// demands are returned for step 6 as entries row + 10 * category.
void ZMJStock::SetMinimumShapes(std::vector<int>& kindList) {
  std::vector<int> shapeList;  // entries row + 10 * shape
  // An unfit set ends the counting for both rows. Demands already listed for row 0 are still met,
  // but in unshuffled order.
  bool complete = true;
  for (int row = 0; row < 2 && complete; ++row) {
    int shuntu = 0, koutu = 0, terminal = 0, simple = 0;
    for (const ZMJStockMentu& m : m_Work[row].m_Mentu) {
      if (m.m_Shape == kShapeKoutu && m.m_Suit < 0) {
        ErrorLogger().Out("%s", "ZMJStock::CreateStock 不適切な刻子"_sj);
        complete = false;
        break;
      }
      if (m.m_Shape == kShapeShuntu && (m.m_Suit < 0 || m.m_Suit > 2)) {
        ErrorLogger().Out("%s", "ZMJStock::CreateStock 不適切な順子"_sj);
        complete = false;
        break;
      }
      if (m.m_Shape == kShapeShuntu) ++shuntu;
      if (m.m_Shape == kShapeKoutu) ++koutu;
      if (m.m_Shape == kShapeShuntu || m.m_Shape == kShapeKoutu) ++(IsTerminalMentu(m) ? terminal : simple);
    }
    if (!complete) break;
    const ZMJStockTemplete& t = Templete(row);
    // Only what the planted patterns do not already supply is demanded: a minimum of 4 sequences
    // with 2 planted adds two entries, and a surplus adds none.
    auto demand = [](int wanted, int have) { return std::clamp(wanted, 0, kMaxCount) - std::min(have, kMaxCount); };
    shapeList.insert(shapeList.end(), std::max(0, demand(t.m_ShuntuMin, shuntu)), row + 10 * kShapeShuntu);
    shapeList.insert(shapeList.end(), std::max(0, demand(t.m_KoutuMin, koutu)), row + 10 * kShapeKoutu);
    kindList.insert(kindList.end(), std::max(0, demand(t.m_YaochuMin, terminal)), row + 10);
    kindList.insert(kindList.end(), std::max(0, demand(t.m_ChunchanMin, simple)), row + 20);
  }
  if (complete) {
    // When there are too few open sets or tiles for all demands, the shuffle decides which of them
    // go without.
    ShuffleList(shapeList);
    ShuffleList(kindList);
  }
  for (int entry : shapeList) SetShuntuKoutuMentu(entry % 10, entry / 10);
}

void ZMJStock::SetShuntuKoutuMentu(int row, int shape) {
  std::vector<ZMJStockMentu*> open;
  for (ZMJStockMentu& m : m_Work[row].m_Mentu)
    if (m.m_Shape == kShapeFree) open.push_back(&m);
  // A demand beyond the number of open sets is dropped.
  if (open.empty()) return;
  open[RandIndex(static_cast<int>(open.size()))]->m_Shape = shape;
}

// Step 5: every set still without a shape becomes a triplet with the
// chance 136 in 1480, else a sequence.
void ZMJStock::SetRemainingShapes() {
  // Has to run before any kind is given out, because SetLeaderMentu refuses a set without a shape.
  for (int row = 0; row < 2; ++row)
    for (ZMJStockMentu& m : m_Work[row].m_Mentu)
      if (m.m_Shape == kShapeFree) m.m_Shape = Rand() % 1480 < 136 ? kShapeKoutu : kShapeShuntu;
}

// Tests whether the copies of a kind still suffice for one more pair or set. It changes nothing;
// the caller has to add the tiles to the table itself.
bool ZMJStock::IsEnoughMentu(const int* used, int shape, int kind) {
  switch (shape) {
    case kShapePair:
      if (kind < 0 || kind > 37 || kind % 10 == 0) {
        ErrorLogger().Out("ZMJStock::IsEnoughMentu(1)");
        return false;
      }
      // A pair needs two of the four copies, so at most two may be used. By the same sum a
      // sequence allows three used of each tile, and a triplet one.
      return used[kind] <= 2;
    case kShapeShuntu:
      // Starts above 7 and honours are refused, which keeps kind + 2 within the same suit.
      if (kind < 0 || kind > 37 || kind % 10 < 1 || kind % 10 > 7 || kind / 10 > 2) {
        ErrorLogger().Out("ZMJStock::IsEnoughMentu(2)");
        return false;
      }
      return used[kind] <= 3 && used[kind + 1] <= 3 && used[kind + 2] <= 3;
    case kShapeKoutu:
      if (kind < 0 || kind > 37 || kind % 10 == 0) {
        ErrorLogger().Out("ZMJStock::IsEnoughMentu(3)");
        return false;
      }
      return used[kind] <= 1;
    default:
      ErrorLogger().Out("ZMJStock::IsEnoughMentu(4)");
      return false;
  }
}

// Gives a kind to one set still without one; category 1 asks for a
// terminal set, 2 for a simple set, 0 for any.
bool ZMJStock::SetLeaderMentu(int row, int category) {
  // One open set is picked at random and only that one is tried. If no kind fits, it stays without
  // a number and adds no tiles, and FillStockKinds later fills the slots.
  std::vector<ZMJStockMentu*> open;
  for (ZMJStockMentu& m : m_Work[row].m_Mentu)
    if (m.m_Number == 0) open.push_back(&m);
  if (open.empty()) return false;
  ZMJStockMentu& m = *open[RandIndex(static_cast<int>(open.size()))];
  std::vector<int> kinds;
  if (m.m_Shape == kShapeShuntu) {
    kinds = ShuntuKinds();
  } else if (m.m_Shape == kShapeKoutu) {
    kinds = TileKinds();
  } else {
    ErrorLogger().Out("ZMJStock::SetLeaderMentu(2)");
    return false;
  }
  // Taking the first fitting kind of a shuffled list gives every fitting kind the same chance.
  ShuffleList(kinds);
  for (int d : kinds) {
    // A suit already fixed by a one-suit pattern is binding; -1 accepts any suit.
    if (m.m_Suit != -1 && m.m_Suit != d / 10) continue;
    ZMJStockMentu as{d / 10, d % 10, m.m_Shape};
    if (category != 0 && category != (IsTerminalMentu(as) ? 1 : 2)) continue;
    if (!IsEnoughMentu(m_Used, m.m_Shape, d)) continue;
    m = as;
    // The tiles are counted at once, so the next set or pair sees what is left.
    if (m.m_Shape == kShapeShuntu) {
      for (int i = 0; i < 3; ++i) ++m_Used[d + i];
    } else {
      m_Used[d] += 3;
    }
    return true;
  }
  return false;
}

// Step 7: kinds for the sets left without one, then for every pair.
void ZMJStock::SetRemainingKinds() {
  std::vector<int> sets, pairs;
  for (int row = 0; row < 2; ++row) {
    for (const ZMJStockMentu& m : m_Work[row].m_Mentu)
      if (m.m_Number == 0) sets.push_back(row);
  }
  for (int row = 0; row < 2; ++row) {
    // A pair is addressed by its index because it is filled in place: index 12 of row 1 is the
    // entry 121. An entry of sets holds only the row, as SetLeaderMentu chooses the set itself.
    for (std::size_t i = 0; i < m_Work[row].m_Toitu.size(); ++i) pairs.push_back(row + 10 * static_cast<int>(i));
  }
  ShuffleList(sets);
  ShuffleList(pairs);
  // Sets go before pairs because they are harder to place: a pair takes two copies of a kind and
  // would rule out a triplet of it.
  for (int row : sets) SetLeaderMentu(row, 0);
  for (int entry : pairs) SetLeaderToitu(entry % 10, entry / 10);
}

bool ZMJStock::SetLeaderToitu(int row, int index) {
  std::vector<ZMJStockMentu>& pairs = m_Work[row].m_Toitu;
  if (index < 0 || index >= static_cast<int>(pairs.size())) {
    ErrorLogger().Out("ZMJStock::SetLeaderToitu");
    return false;
  }
  std::vector<int> kinds = TileKinds();
  ShuffleList(kinds);
  for (int d : kinds) {
    if (!IsEnoughMentu(m_Used, kShapePair, d)) continue;
    pairs[index].m_Suit = d / 10;
    pairs[index].m_Number = d % 10;
    m_Used[d] += 2;
    return true;
  }
  // A pair for which nothing fits keeps the number 0 and is passed over when the tiles are written
  // out.
  return false;
}

// Step 8: the recommended winning shape, a pair and four sets that lost no
// tile to the cut.
void ZMJStock::GetFullMentu(int row) {
  // Needs the sets and the cut list, so it has to run before ConvertMentuToHai clears them.
  ZMJStockWork& work = m_Work[row];
  if (work.m_Mentu.size() <= 3 || work.m_Toitu.empty()) return;
  std::vector<int> cut = work.m_CutHai;
  std::vector<int> complete;
  for (std::size_t i = 0; i < work.m_Mentu.size(); ++i) {
    const ZMJStockMentu& m = work.m_Mentu[i];
    if (m.m_Number == 0) continue;
    int tiles[3];
    if (m.m_Shape == kShapeShuntu) {
      for (int d = 0; d < 3; ++d) tiles[d] = m.Kind() + d;
    } else if (m.m_Shape == kShapeKoutu) {
      std::fill(tiles, tiles + 3, m.Kind());
    } else {
      ErrorLogger().Out("ZMJStock::GetFullMentu");
      return;
    }
    bool whole = true;
    // The loop goes on after a hit, because each lost tile must be charged to one set only. If two
    // sets share a kind with one copy cut, the first set is broken and the second stays whole.
    for (int tile : tiles) {
      auto hit = std::find(cut.begin(), cut.end(), tile);
      if (hit != cut.end()) {
        cut.erase(hit);
        whole = false;
      }
    }
    if (whole) complete.push_back(static_cast<int>(i));
  }
  // Leaving m_Agari unfilled is the sign that makes GatherHandUnderAgariHai refuse the row.
  if (complete.size() < 4) return;
  ShuffleList(complete);
  work.m_Agari.clear();
  // The pair goes first and the sets follow. The deal with tenpai counts on this order when it
  // breaks the last entry.
  work.m_Agari.push_back(work.m_Toitu[RandIndex(static_cast<int>(work.m_Toitu.size()))]);
  for (int i = 0; i < 4; ++i) work.m_Agari.push_back(work.m_Mentu[complete[i]]);
}

void ZMJStock::PushBackMentuHai(const ZMJStockMentu& m, std::vector<int>& out) {
  // A set or pair that never got a kind contributes no tiles.
  if (m.m_Number == 0) return;
  switch (m.m_Shape) {
    case kShapePair:
      out.insert(out.end(), 2, m.Kind());
      break;
    case kShapeShuntu:
      for (int d = 0; d < 3; ++d) out.push_back(m.Kind() + d);
      break;
    case kShapeKoutu:
      out.insert(out.end(), 3, m.Kind());
      break;
    default:
      ErrorLogger().Out("ZMJStock::PushBackMentuHai");
      break;
  }
}

// Step 9: the tiles of the prepared sets and pairs, in shuffled set order,
// less the cut tiles, open the row's stream list.
void ZMJStock::ConvertMentuToHai(int row) {
  ZMJStockWork& work = m_Work[row];
  std::vector<int> order;
  // The last digit tells the lists apart: 31 is set 3 and 32 is pair 3. Whole sets are shuffled,
  // not tiles, so the tiles of a set stay together at the head of the stream.
  for (std::size_t i = 0; i < work.m_Mentu.size(); ++i) order.push_back(static_cast<int>(i) * 10 + 1);
  for (std::size_t i = 0; i < work.m_Toitu.size(); ++i) order.push_back(static_cast<int>(i) * 10 + 2);
  ShuffleList(order);
  std::vector<int> tiles;
  for (int entry : order)
    PushBackMentuHai(entry % 10 == 1 ? work.m_Mentu[entry / 10] : work.m_Toitu[entry / 10], tiles);
  std::vector<int> cut = work.m_CutHai;
  for (int tile : tiles) {
    // Each cut entry removes one tile, the first of its kind in the shuffled order. A triplet with
    // one copy cut leaves two tiles.
    auto hit = std::find(cut.begin(), cut.end(), tile);
    if (hit != cut.end()) {
      cut.erase(hit);
      continue;
    }
    work.m_YamaKind.push_back(tile);
  }
  // An entry left over here names a tile that the row's sets did not contain.
  for (std::size_t i = 0; i < cut.size(); ++i) ErrorLogger().Out("ZMJStock::ConvertMentuToHai(3)");
  if (work.m_YamaKind.size() > 31) ErrorLogger().Out("ZMJStock::ConvertMentuToHai(3)");
  work.m_Mentu.clear();
  work.m_Toitu.clear();
  work.m_CutHai.clear();
}

namespace {

constexpr int kTandokuKinds[] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};

}  // namespace

// One fill pick of step 10 or 11. Appends nothing when no tile fits.
void ZMJStock::FillPick(int how, const HeldTables& held, std::vector<int>& out) {
  // The choice is weighted by repetition. held is not updated by the picks, so all of them refer
  // to the prepared tiles, while m_Used follows each pick and keeps a kind from being placed more
  // than four times.
  std::vector<int> candidates;
  auto add = [&](int kind, int times) {
    for (int i = 0; i < times; ++i) candidates.push_back(kind);
  };
  if (how == kFillKan) {
    // Only the fourth copy of a kind held three times qualifies. Once it is placed, m_Used is 4
    // and the kind drops out.
    for (int kind = 0; kind < 40; ++kind)
      if (held.count[kind] == 3 && m_Used[kind] < 4) add(kind, 1);
  } else if (how == kFillAdjacent) {
    for (int kind = 0; kind < 40; ++kind)
      if (held.mark[kind]) add(kind, 4 - m_Used[kind]);
  } else {
    for (int kind : kTandokuKinds) add(kind, 4 - m_Used[kind]);
  }
  // The slot stays open and is filled later from the shuffled rest.
  if (candidates.empty()) return;
  int kind = candidates[RandIndex(static_cast<int>(candidates.size()))];
  out.push_back(kind);
  ++m_Used[kind];
}

// Lists one entry for each copy not yet placed, without marking any as used. The caller counts
// those it takes, and a list is out of date as soon as other picks are made.
std::vector<int> ZMJStock::RestList() {
  std::vector<int> rest;
  for (int kind = 1; kind <= 37; ++kind) {
    if (kind % 10 == 0) continue;
    rest.insert(rest.end(), std::max(0, 4 - m_Used[kind]), kind);
  }
  ShuffleList(rest);
  return rest;
}

// Steps 10 and 11: the free slots of both streams and the user's spare
// tiles, by the fill shares of the templates and then from a shuffled rest.
void ZMJStock::FillStockKinds() {
  HeldTables held[2];
  for (int row = 0; row < 2; ++row) {
    for (int kind : m_Work[row].m_YamaKind) {
      if (kind < 0 || kind >= 40) continue;
      ++held[row].count[kind];
      // A held suit tile marks itself and its neighbours: 5 marks 4, 5 and 6, while 1 marks only 1
      // and 2. Honours have no neighbours and mark just themselves.
      held[row].mark[kind] = true;
      if (kind < 30 && kind % 10 > 1) held[row].mark[kind - 1] = true;
      if (kind < 30 && kind % 10 < 9) held[row].mark[kind + 1] = true;
    }
  }
  std::vector<int> kan, adjacent, isolated;
  for (int row = 0; row < 2; ++row) {
    const ZMJStockTemplete& t = Templete(row);
    // The shares are taken from the slots the prepared tiles leave open, so a row with 21 tiles
    // divides up 10.
    int f = 31 - static_cast<int>(m_Work[row].m_YamaKind.size());
    kan.insert(kan.end(), ShareOf(t.m_KanzaiRate, f), row);
    adjacent.insert(adjacent.end(), ShareOf(t.m_SuitukiRate, f), row);
    isolated.insert(isolated.end(), ShareOf(t.m_TandokuRate, f), row);
  }
  // The rows compete for the same copies, so their turns are mixed. The list kan needs no mixing:
  // with four copies of a kind, both rows cannot hold three of it.
  ShuffleList(adjacent);
  ShuffleList(isolated);
  for (int row : kan) FillPick(kFillKan, held[row], m_Work[row].m_YamaKind);
  for (int row : adjacent) FillPick(kFillAdjacent, held[row], m_Work[row].m_YamaKind);
  for (int row : isolated) FillPick(kFillIsolated, held[row], m_Work[row].m_YamaKind);
  std::vector<int> rest = RestList();
  std::size_t next = 0;
  for (int row = 0; row < 2; ++row) {
    std::vector<int>& kinds = m_Work[row].m_YamaKind;
    // The position in rest carries over from row 0 to row 1, so no copy is dealt twice.
    while (kinds.size() < 31 && next < rest.size()) {
      kinds.push_back(rest[next]);
      ++m_Used[rest[next++]];
    }
  }

  // The spare tiles follow the user's template and the prepared tiles of row 0, with 14 slots as
  // the base of each share. They come after both streams and get only what those left over.
  const ZMJStockTemplete& t = m_PcTemplete;
  std::vector<int>& yobi = m_Work[0].m_YobiKind;
  for (int i = ShareOf(t.m_KanzaiRate, 14); i > 0; --i) FillPick(kFillKan, held[0], yobi);
  for (int i = ShareOf(t.m_SuitukiRate, 14); i > 0; --i) FillPick(kFillAdjacent, held[0], yobi);
  for (int i = ShareOf(t.m_TandokuRate, 14); i > 0; --i) FillPick(kFillIsolated, held[0], yobi);
  // The first list no longer holds true, as both the streams and the spare picks have taken tiles
  // since.
  rest = RestList();
  for (std::size_t i = 0; yobi.size() < 14 && i < rest.size(); ++i) {
    yobi.push_back(rest[i]);
    ++m_Used[rest[i]];
  }
}

// Counted from 0 by its users, which add 31 to get a kind or 1 to get a number in suit 3.
int ZMJStock::RoundWind() const { return MJRound().m_Bakaze; }

int ZMJStock::SeatWind(int row) const { return MJPlayer(row).m_Status.m_Kaze; }
