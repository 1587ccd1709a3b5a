// The template generator, second half: the dora indicators chosen among the
// tiles outside the supply, the deal gathered from each stream, and the
// kinds turned into tile ids with the red fives of the rule.
#include <algorithm>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// The sets in m_Agari get their shape numbers in the first half of the generator, so these values
// must equal the ones there.
constexpr int kShapePair = 1;
constexpr int kShapeShuntu = 2;
constexpr int kShapeKoutu = 3;

// The indicator kind that makes this kind dora.
int PrevDoraKind(int kind) {
  // Kind 0 is the answer for anything that is not a tile; it still is a valid index into the
  // 40-entry tables.
  if (!zvn::IsTileKind(kind)) return 0;
  // Each suit wraps within itself: 15 gives 14 and 11 gives 19. The winds wrap from 31 to 34, and
  // the last three kinds from 35 to 37.
  if (kind < 30) return kind % 10 == 1 ? kind + 8 : kind - 1;
  if (kind <= 34) return kind == 31 ? 34 : kind - 1;
  return kind == 35 ? 37 : kind - 1;
}

// Score of the indicator's remaining copies: the fewer already placed, the
// likelier it can still be the indicator.
int IndicatorScore(int placed) { return placed <= 2 ? 3 : placed == 3 ? 1 : -100; }

// The kinds of a count table, ascending, each as often as counted.
std::vector<int> KindsOf(const int* count) {
  std::vector<int> kinds;
  // Negative counts add nothing. A table that went below zero therefore yields a list longer than
  // its sum, which the size checks of the callers can notice.
  for (int kind = 0; kind < 40; ++kind) kinds.insert(kinds.end(), std::max(0, count[kind]), kind);
  return kinds;
}

// Adds to the table without clearing it, so several lists can be summed in one table.
void CountKinds(const std::vector<int>& kinds, int* count) {
  for (int kind : kinds)
    if (kind >= 0 && kind < 40) ++count[kind];
}

}  // namespace

// Step 12: the first shown dora, steered by what each row holds, then nine
// further dora kinds; the indicators are their predecessors.
bool ZMJStock::ChooseDora() {
  // True means failure, as in GatherHand, and makes CreateStockFromTemplete give up.
  int rowCnt[2][40] = {};
  int total[40] = {};
  GetUseTblForDora(rowCnt, total);
  int kinds[10];
  // The call also counts the chosen indicator in total, so the nine picks that follow see one copy
  // less of it. The same dora kind may come up again while copies of its indicator remain.
  kinds[0] = GetOmoteDora(rowCnt, total);
  if (kinds[0] <= 0) return true;
  for (int i = 1; i < 10; ++i) {
    kinds[i] = GetSubDora(total);
    if (kinds[i] <= 0) return true;
  }
  // The members are written only once all ten kinds are found, so a failed choice leaves them as
  // they were.
  for (int i = 0; i < 10; ++i) {
    m_DoraKind[i] = kinds[i];
    m_DoraHyoujiKind[i] = PrevDoraKind(kinds[i]);
  }
  return false;
}

// Both tables must be zero on entry. The spare tiles of row 0 enter total but not rowCnt, so they
// use up copies without making the row a holder of that kind.
void ZMJStock::GetUseTblForDora(int rowCnt[2][40], int total[40]) {
  for (int row = 0; row < 2; ++row) {
    if (m_Work[row].m_YamaKind.size() != 31) ErrorLogger().Out("ZMJStock::GetUseTblForDora(1)");
    CountKinds(m_Work[row].m_YamaKind, rowCnt[row]);
  }
  if (m_Work[0].m_YobiKind.size() != 14) ErrorLogger().Out("ZMJStock::GetUseTblForDora(2)");
  CountKinds(m_Work[0].m_YobiKind, total);
  for (int kind = 0; kind < 40; ++kind) {
    total[kind] += rowCnt[0][kind] + rowCnt[1][kind];
    if (total[kind] > 4) ErrorLogger().Out("ZMJStock::GetUseTblForDora(3)");
  }
}

int ZMJStock::GetOmoteDora(int rowCnt[2][40], int total[40]) {
  int score[40] = {};
  for (int b = 1; b <= 37; ++b) {
    if (b % 10 == 0) continue;
    int holders = 0;
    for (int row = 0; row < 2; ++row) {
      // The other parts of the score add up to 17 at most, so one row below its minimum already
      // rules the kind out.
      if (rowCnt[row][b] < Templete(row).m_DoraMin) score[b] -= 100;
      if (rowCnt[row][b] > 0) ++holders;
    }
    // What counts is how many copies of the indicator are gone, not of the dora itself. With all
    // four placed the -100 rules the kind out.
    int placed = total[PrevDoraKind(b)];
    if (placed > 4)
      ErrorLogger().Out("ZMJStock::GetOmoteDora(4)");
    else
      score[b] += IndicatorScore(placed);
    score[b] += holders == 1 ? 10 : holders == 2 ? 14 : 0;
  }
  // The part of a score above 10 is the kind's weight in the draw. A kind held by one row with two
  // or fewer indicators placed scores 10 + 3 = 13 and is entered 3 times; held by both rows it
  // scores 17 and is entered 7 times.
  std::vector<int> candidates;
  for (int b = 1; b <= 37; ++b)
    if (score[b] > 10) candidates.insert(candidates.end(), score[b] - 10, b);
  // The second search lets in kinds that neither row holds. They score 3 or 1 by their indicator,
  // provided neither row has a positive m_DoraMin.
  if (candidates.empty()) {
    ErrorLogger().Out("%s", "::誰も持っていない牌検索"_sj);
    for (int b = 1; b <= 37; ++b)
      if (score[b] >= 1 && score[b] <= 10) candidates.insert(candidates.end(), score[b], b);
  }
  if (candidates.empty()) {
    ErrorLogger().Out("%s", "::表ドラが選択できなかった."_sj);
    return 0;
  }
  int pick = candidates[RandIndex(static_cast<int>(candidates.size()))];
  // The indicator takes one tile out of the supply, so it is counted as placed before the further
  // dora are chosen.
  if (++total[PrevDoraKind(pick)] > 4) ErrorLogger().Out("ZMJStock::GetOmoteDora(6)");
  return pick;
}

// Weighs the indicator as GetOmoteDora does, but looks at the copies of the dora in total instead
// of the rows that hold it. It can therefore also pick a kind that nobody holds.
int ZMJStock::GetSubDora(int total[40]) {
  std::vector<int> candidates;
  for (int b = 1; b <= 37; ++b) {
    if (b % 10 == 0) continue;
    int score = 0;
    int placed = total[PrevDoraKind(b)];
    if (placed > 4)
      ErrorLogger().Out("ZMJStock::GetSubDora(5)");
    else
      score += IndicatorScore(placed);
    // Copies already placed raise the weight: with a free indicator, none gives 3, one gives 5 and
    // two or more give 7. A used-up indicator still loses, as -100 + 4 is below zero.
    if (total[b] > 4)
      ErrorLogger().Out("ZMJStock::GetSubDora(4)");
    else
      score += total[b] == 0 ? 0 : total[b] == 1 ? 2 : 4;
    if (score > 0) candidates.insert(candidates.end(), score, b);
  }
  if (candidates.empty()) {
    ErrorLogger().Out("ZMJStock::GetSubDora(6)");
    return 0;
  }
  int pick = candidates[RandIndex(static_cast<int>(candidates.size()))];
  if (++total[PrevDoraKind(pick)] > 4) ErrorLogger().Out("ZMJStock::GetSubDora(8)");
  return pick;
}

// Step 13: each row's deal (the first 13 kinds) and the order of its draws.
bool ZMJStock::GatherHand() {
  for (int row = 0; row < 2; ++row) {
    const ZMJStockTemplete& t = Templete(row);
    bool failed;
    // Type 0 deals from the prepared tiles, type 1 from the winning shape, and all other types go
    // to the group deal, which refuses those outside 2 to 8. For type 1 a minimum of 13 asks for
    // tenpai.
    if (t.m_GatherType == 0)
      failed = GatherHandUnderLegalHai(row, t.m_GatherMin, t.m_GatherMax, t.m_GatherReach);
    else if (t.m_GatherType == 1)
      failed = GatherHandUnderAgariHai(row, t.m_GatherMin == 13);
    else
      failed =
          GatherHandUnderSpecificHai(row, t.m_GatherType, t.m_GatherMin, t.m_GatherMax, RoundWind(), SeatWind(row));
    // The first row that fails ends the step; row 0 may already have its new order when row 1
    // fails.
    if (failed) return true;
  }
  return false;
}

// The deal from the prepared ("useful") tiles at the head of the stream.
bool ZMJStock::GatherHandUnderLegalHai(int row, int min, int max, int reach) {
  // Relies on ConvertMentuToHai having put the prepared tiles at the head of the list and on
  // FillStockKinds having only appended to it. An earlier shuffle of the stream would make the
  // head meaningless.
  std::vector<int>& stream = m_Work[row].m_YamaKind;
  if (stream.size() != 31) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderLegalHai(1)");
    return true;
  }
  // The template is expected to keep max + reach within the stream and the
  // picks within the deal; other values are held there.
  int m = static_cast<int>(std::clamp<long long>(static_cast<long long>(max) + reach, 0, 31));
  // The picks are held to 13, so that 13 - k is not negative, and to m, so that alpha can supply
  // them.
  int k = std::clamp(std::min(RandRange(min, max), 13), 0, m);
  // With max 8 and reach 4, alpha is the first 12 tiles and beta the other 19. If k is 6, beta
  // grows to 25 with the 6 unused tiles, 7 of them complete the deal of 13, and 18 remain as
  // draws.
  std::vector<int> alpha(stream.begin(), stream.begin() + m);
  std::vector<int> beta(stream.begin() + m, stream.end());
  ShuffleList(alpha);
  std::vector<int> deal(alpha.begin(), alpha.begin() + k);
  beta.insert(beta.end(), alpha.begin() + k, alpha.end());
  ShuffleList(beta);
  deal.insert(deal.end(), beta.begin(), beta.begin() + (13 - k));
  std::vector<int> rest(beta.begin() + (13 - k), beta.end());
  ShuffleList(deal);
  ShuffleList(rest);
  stream = deal;
  stream.insert(stream.end(), rest.begin(), rest.end());
  return false;
}

// Adds to the table without clearing it, so the pair and four sets of a winning shape sum up to 2
// + 4 * 3 = 14 tiles. The limit on the kind keeps a sequence inside the 40 entries.
void ZMJStock::AddMentuHaiToUseTbl(const ZMJStockMentu& m, int* table) {
  // Only a round state out of its range makes a set of no tile kind.
  if (m.m_Number == 0 || m.Kind() < 0 || m.Kind() + 2 >= 40) return;
  switch (m.m_Shape) {
    case kShapePair:
      table[m.Kind()] += 2;
      break;
    case kShapeShuntu:
      for (int d = 0; d < 3; ++d) ++table[m.Kind() + d];
      break;
    case kShapeKoutu:
      table[m.Kind()] += 3;
      break;
    default:
      ErrorLogger().Out("ZMJStock::AddMentuHaiToUseTbl");
      break;
  }
}

// The deal from the recommended winning shape: complete after the first
// draw, or with tenpai one tile short and not completed by the first draw.
bool ZMJStock::GatherHandUnderAgariHai(int row, bool tenpai) {
  ZMJStockWork& work = m_Work[row];
  // GetFullMentu fills m_Agari only when it finds a pair and four whole sets, so a row without
  // them cannot be dealt this way.
  if (work.m_Agari.size() != 5 || work.m_YamaKind.size() != 31) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(1)");
    return true;
  }
  int count[40] = {};
  int win[40] = {};
  CountKinds(work.m_YamaKind, count);
  for (const ZMJStockMentu& m : work.m_Agari) AddMentuHaiToUseTbl(m, win);
  if (tenpai) {
    // The pair is entry 0, so entry 4 is a set. Taking one tile from it, any of the three in a
    // sequence, leaves the 13 tiles of the deal.
    const ZMJStockMentu& last = work.m_Agari[4];
    int kind;
    if (last.m_Shape == kShapeShuntu) {
      kind = last.Kind() + static_cast<int>(Rand() % 3);
    } else if (last.m_Shape == kShapeKoutu) {
      kind = last.Kind();
    } else {
      ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(2)");
      return true;
    }
    if (--win[kind] < 0) {
      ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(3)");
      return true;
    }
  }
  // The rest is what the stream holds beyond the shape. Subtracting keeps every tile of the stream
  // in exactly one of the two lists.
  for (int kind = 0; kind < 40; ++kind) count[kind] -= win[kind];
  std::vector<int> alpha = KindsOf(win);
  std::vector<int> beta = KindsOf(count);
  ShuffleList(alpha);
  ShuffleList(beta);
  if (alpha.size() != (tenpai ? 13u : 14u)) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(4)");
    return true;
  }
  // This also catches a shape that needs a tile the stream lacks: a count of -1 is dropped by
  // KindsOf, and beta comes out one longer than expected.
  if (beta.size() != (tenpai ? 18u : 17u)) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(5)");
    return true;
  }
  // Each remaining tile is tried as the first draw, with the 13 dealt tiles as the hand.
  // Multiplying by 10 gives plain ids, as red fives are not yet assigned.
  if (tenpai) {
    ZMJHandInfo hand;
    hand.Clear();
    for (int kind : alpha) hand.m_Tehai.push_back(kind * 10);
    std::size_t i = 0;
    for (; i < beta.size(); ++i) {
      hand.m_Tumo = beta[i] * 10;
      int result = ZMJAIAssist::ExtractHeadKoutu(hand, nullptr, nullptr);
      // Only result 3 accepts the tile. Results 1 and 2 end the deal as a failure, and any other
      // value moves on to the next tile.
      if (result == 1 || result == 2) {
        ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(6:%d)", result);
        return true;
      }
      if (result == 3) break;
    }
    if (i == beta.size()) {
      ErrorLogger().Out("ZMJStock::GatherHandUnderAgariHai(7)");
      return true;
    }
    // Puts the accepted tile at index 13 of the stream, directly behind the deal. Without tenpai
    // that place belongs to the fourteenth tile of the shape, so the first draw completes it.
    std::swap(beta[0], beta[i]);
  }
  work.m_YamaKind = alpha;
  work.m_YamaKind.insert(work.m_YamaKind.end(), beta.begin(), beta.end());
  return false;
}

// The deal from tiles of one group: value-honour triplets, pairs, simples,
// the first dora, honours, one suit, or east and north triplets.
bool ZMJStock::GatherHandUnderSpecificHai(int row, int type, int min, int max, int roundWind, int seatWind) {
  std::vector<int>& stream = m_Work[row].m_YamaKind;
  if (stream.size() != 31) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderSpecificHai(1)");
    return true;
  }
  int count = RandRange(min, max);
  if (type < 2 || type > 8) {
    ErrorLogger().Out("ZMJStock::GatherHandUnderSpecificHai(2)");
    return true;
  }
  // The limits keep the deal within 13 tiles: 4 triplets or 6 pairs make 12, single tiles at most
  // 13. The subtraction that fills up the deal depends on this.
  count = std::max(0, std::min(count, type == 2 ? 4 : type == 3 ? 6 : 13));
  int held[40] = {};
  CountKinds(stream, held);
  std::vector<int> leaders;
  int group = 1;
  // Enters a kind once for each copy held, so picking an entry uses up one real tile. Triplets and
  // pairs are entered once per kind instead.
  auto addTimes = [&](int kind) { leaders.insert(leaders.end(), held[kind], kind); };
  switch (type) {
    case 2: {
      group = 3;
      std::vector<int> kinds = {35, 36, 37, 31 + roundWind};
      // When both winds are the same, a second entry could take the triplet twice and drive the
      // held count below zero.
      if (seatWind != roundWind) kinds.push_back(31 + seatWind);
      for (int kind : kinds)
        if (kind >= 0 && kind < 40 && held[kind] >= 3) leaders.push_back(kind);
      break;
    }
    case 3:
      group = 2;
      for (int kind = 1; kind <= 37; ++kind)
        if (kind % 10 != 0 && held[kind] >= 2) leaders.push_back(kind);
      break;
    case 4:
      for (int suit = 0; suit < 3; ++suit)
        for (int n = 2; n <= 8; ++n) addTimes(suit * 10 + n);
      break;
    case 5: {
      // Set by ChooseDora, which therefore has to run before the deal.
      int dora = m_DoraKind[0];
      if (!zvn::IsTileKind(dora)) {
        ErrorLogger().Out("ZMJStock::GatherHandUnderSpecificHai(3)");
        return true;
      }
      addTimes(dora);
      break;
    }
    case 6:
      for (int kind = 31; kind <= 37; ++kind) addTimes(kind);
      break;
    case 7: {
      int sum[3] = {};
      for (int suit = 0; suit < 3; ++suit)
        for (int n = 1; n <= 9; ++n) sum[suit] += held[suit * 10 + n];
      // On equal sums suit 1 goes first, then suit 2: sums of 9, 9 and 4 choose suit 1, and 10, 4
      // and 10 choose suit 2.
      int suit = (sum[1] >= sum[0] && sum[1] >= sum[2]) ? 1 : (sum[2] >= sum[0] && sum[2] >= sum[1]) ? 2 : 0;
      for (int n = 1; n <= 9; ++n) addTimes(suit * 10 + n);
      break;
    }
    case 8:
      // The triplet is entered as three single tiles because group stays 1; a fourth copy is left
      // for the rest.
      if (held[31] >= 3) leaders.insert(leaders.end(), 3, 31);
      if (held[34] >= 3) leaders.insert(leaders.end(), 3, 34);
      break;
  }
  // The minimum is measured in entries, which are whole triplets for type 2 and whole pairs for
  // type 3. Too few of them is a failure without a log entry.
  if (static_cast<int>(leaders.size()) < min) return true;
  count = std::min(count, static_cast<int>(leaders.size()));
  ShuffleList(leaders);
  std::vector<int> deal;
  for (int i = 0; i < count; ++i) {
    deal.insert(deal.end(), group, leaders[i]);
    held[leaders[i]] -= group;
    if (held[leaders[i]] < 0) {
      ErrorLogger().Out("ZMJStock::GatherHandUnderSpecificHai(5)");
      return true;
    }
  }
  std::vector<int> beta = KindsOf(held);
  ShuffleList(beta);
  // With three pairs picked, the deal has 6 tiles and beta 25. Seven from beta fill the deal, and
  // 18 are left as draws.
  std::size_t dealt = 13 - deal.size();
  deal.insert(deal.end(), beta.begin(), beta.begin() + dealt);
  ShuffleList(deal);
  stream = deal;
  stream.insert(stream.end(), beta.begin() + dealt, beta.end());
  return false;
}

// Step 14: tile ids. Each occurrence of a kind, in conversion order, takes
// the next copy index of that kind; the red copies are drawn by the rule.
void ZMJStock::ConvertStockIDtoStockHai() {
  int rule = MJRule()[16];
  bool redCopy[40][4] = {};
  // Rule 1 makes one red five in each suit, and rule 2 makes two of them in suit 1. Any other
  // value leaves the table empty.
  if (rule == 1) {
    for (int kind : {5, 15, 25}) redCopy[kind][Rand() & 3] = true;
  } else if (rule == 2) {
    redCopy[5][Rand() & 3] = true;
    int b = static_cast<int>(Rand() & 3);
    // The second red copy is drawn from the three indices other than b. With b = 1, the values 0,
    // 1 and 2 of c become 0, 2 and 3, so the two never coincide.
    int c = static_cast<int>(Rand() % 3);
    redCopy[15][b] = true;
    redCopy[15][c >= b ? c + 1 : c] = true;
    redCopy[25][Rand() & 3] = true;
  }
  // One counter per kind runs through both rows, the spare tiles and the indicators. A red copy
  // whose index is never reached is simply not in this wall.
  int copy[40] = {};
  auto convert = [&](int kind) -> HaiID {
    // A kind outside the tables becomes id -1, which the count of red tiles below skips.
    if (kind < 0 || kind >= 40) return -1;
    int index = copy[kind]++;
    return kind * 10 + ((index < 4 && redCopy[kind][index]) ? 1 : 0);
  };
  for (int row = 0; row < 2; ++row) {
    m_Row[row].m_Yama.clear();
    for (int kind : m_Work[row].m_YamaKind) m_Row[row].m_Yama.push_back(convert(kind));
  }
  m_Row[0].m_Yobi.clear();
  for (int kind : m_Work[0].m_YobiKind) m_Row[0].m_Yobi.push_back(convert(kind));
  for (int i = 0; i < 10; ++i) m_DoraHyouji[i] = convert(m_DoraHyoujiKind[i]);

  int red[40] = {};
  auto countRed = [&](HaiID tile) {
    if (tile >= 0 && tile % 10 == 1) ++red[tile / 10];
  };
  for (int row = 0; row < 2; ++row)
    for (HaiID tile : m_Row[row].m_Yama) countRed(tile);
  for (HaiID tile : m_Row[0].m_Yobi) countRed(tile);
  for (HaiID tile : m_DoraHyouji) countRed(tile);
  bool wrong = false;
  for (int kind = 0; kind < 40; ++kind) {
    int allowed = 0;
    if (rule == 1 && (kind == 5 || kind == 15 || kind == 25)) allowed = 1;
    if (rule == 2 && (kind == 5 || kind == 25)) allowed = 1;
    if (rule == 2 && kind == 15) allowed = 2;
    // Only too many red tiles are wrong. Fewer are normal, since the 86 tiles converted here are
    // not the full set.
    if (red[kind] > allowed) wrong = true;
  }
  if (wrong && rule >= 0 && rule <= 2) ErrorLogger().Out("ZMJStock::ConvertStockIDtoStockHai");

  // The kinds are used up once the ids exist. m_DoraKind is not reset here.
  for (int row = 0; row < 2; ++row) m_Work[row].Clear();
  std::fill(std::begin(m_DoraHyoujiKind), std::end(m_DoraHyoujiKind), -1);
}
