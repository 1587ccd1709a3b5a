/*
 * Keeps the mahjong state well formed as tiles and scripts change it. Sets are built through
 * SetMentu, which sorts, checks and classifies the tiles; AddMentu uses it to put called sets into
 * a hand, while PullUp takes tiles out of one. The round record derives dora kinds from the
 * indicators, so SetDoraKinds must run again after an indicator changes. Items and rules are
 * copied from the script store reached through MJVariables, and only items are written back here.
 * The accessors at the end hand out shared mutable records, so a change through one reference is
 * seen by every other user.
 */
#include "mahjong/rules/mj_records.h"

#include <algorithm>
#include <utility>

#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"

using namespace zvn;

// ---- sets ----

void ZMJMentu::Clear() {
  m_NakiState = 0;
  m_AgariIndex = -1;
  m_Hai.clear();
  m_Kind = kUndetermined;
  m_KeyKind = 0;
  m_AkaCnt = 0;
  m_SakiMark = 0;
}

// The tiles must not be this record's own m_Hai, because Clear empties that before the copy is
// taken. Fields are filled only after all checks pass, so a failed call leaves the cleared state.
bool ZMJMentu::SetMentu(int callSource, HaiID calledTile, const std::vector<HaiID>& tiles) {
  Clear();
  std::vector<HaiID> hai = tiles;
  std::sort(hai.begin(), hai.end());
  const size_t n = hai.size();
  if (n < 2 || n > 4) return false;
  for (HaiID h : hai) {
    if (!IsValidHai(h)) return false;
  }
  int called = -1;
  for (size_t i = 0; i < n; ++i) {
    // The exact id is compared, so a called red five (51) is told apart from a plain one (50).
    // Among equal ids the first position wins.
    if (hai[i] == calledTile) {
      called = static_cast<int>(i);
      break;
    }
  }
  const int k0 = HaiKind(hai[0]);
  bool oneKind = true;
  for (HaiID h : hai) oneKind = oneKind && HaiKind(h) == k0;
  int kind = kUndetermined;
  if (oneKind) {
    kind = n == 2 ? kToitu : n == 3 ? kKoutu : kKantu;
  } else if (n == 3 && !IsHonorKind(k0) && HaiKind(hai[1]) == k0 + 1 && HaiKind(hai[2]) == k0 + 2) {
    // Consecutive kinds stay in one suit: a run across a suit boundary
    // would need a kind ending in 0, which no valid tile has.
    kind = kShuntu;
  }
  if (kind == kUndetermined) return false;

  int akaCnt = 0;
  // The last digit of a valid id is its red flag, so 50, 50, 51 adds up to 1.
  for (HaiID h : hai) akaCnt += h % 10;

  int state = 0;
  if (callSource == 0) {
    // Sorting puts a red five last; the swap brings it to the second place: 50, 50, 50, 51 becomes
    // 50, 51, 50, 50.
    if (kind == kKantu) std::swap(hai[1], hai[3]);
  } else if (kind == kShuntu) {
    // Calling 40 for 30, 40, 50 finds position 1 and gives state 2.
    state = called + 1;
  } else if (kind == kKoutu) {
    state = 2;
    if (called >= 0) std::swap(hai[called], hai[1]);
  } else if (kind == kKantu) {
    if (callSource == 1) {
      state = 2;
      if (called >= 0) std::swap(hai[called], hai[1]);
      // Runs after the called tile has moved to index 1, so it only reorders the other tiles. With
      // 50 called from 50, 50, 50, 51 the red five ends up third.
      std::swap(hai[2], hai[3]);
    } else {
      state = 3;
      hai = tiles;  // an added quad keeps the order it was built in
    }
  }
  m_NakiState = state;
  m_Kind = kind;
  m_KeyKind = k0;
  m_AkaCnt = akaCnt;
  m_Hai = std::move(hai);
  return true;
}

void ZMJMentu::SetKindTiles(int kind, const std::vector<HaiID>& tiles) {
  SetKindTiles(kind, tiles.data(), tiles.size());
}

// The tiles must not point into this record's m_Hai, which Clear empties first. Red fives are not
// counted here: m_AkaCnt stays 0.
void ZMJMentu::SetKindTiles(int kind, const HaiID* tiles, std::size_t n) {
  Clear();
  m_Kind = kind;
  m_Hai.assign(tiles, tiles + n);
  m_KeyKind = n == 0 ? 0 : HaiKind(tiles[0]);
}

bool ZMJMentu::SetAgariIndex(HaiID tile) {
  m_AgariIndex = -1;
  if (m_NakiState != 0 || m_Kind == kKantu) return false;
  for (size_t i = 0; i < m_Hai.size(); ++i) {
    if (m_Hai[i] == tile) {
      m_AgariIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// ---- hands ----

void ZMJYakuInfo::Clear() { *this = ZMJYakuInfo(); }

// Shape, closed flag, fu and points survive, so the same reading can be evaluated again.
void ZMJYakuInfo::ClearYaku() {
  std::fill(std::begin(m_Yaku), std::end(m_Yaku), 0);
  m_Status = 0;
}

void ZMJHandInfo::Clear() {
  m_Tehai.clear();
  m_Tumo = -1;
  m_AgariType = 0;
  m_Uki.clear();
  m_Shanten = 99;
  m_ShapeType = 0;
  m_Mentu.clear();
  m_YakuInfo.Clear();
}

void SortHaiList(std::vector<HaiID>& list) { std::sort(list.begin(), list.end()); }

void ZMJHandInfo::SortTehai() { SortHaiList(m_Tehai); }

void ZMJHandInfo::SortTehaiWithTumo() {
  if (m_Tumo == -1) {
    SortTehai();
    return;
  }
  // With 10, 30 in hand and 20 drawn, the sort gives 10, 20, 30 and 30 becomes the drawn tile. The
  // hand size does not change.
  m_Tehai.push_back(m_Tumo);
  SortTehai();
  m_Tumo = m_Tehai.back();
  m_Tehai.pop_back();
}

void ZMJHandInfo::SortMentu() {
  auto before = [](const ZMJMentu& a, const ZMJMentu& b) {
    const bool pa = a.m_Kind == ZMJMentu::kToitu, pb = b.m_Kind == ZMJMentu::kToitu;
    if (pa != pb) return pa;
    if (a.m_KeyKind != b.m_KeyKind) return a.m_KeyKind < b.m_KeyKind;
    if (a.m_Kind != b.m_Kind) return a.m_Kind < b.m_Kind;
    if (a.m_NakiState != b.m_NakiState) return a.m_NakiState < b.m_NakiState;
    if (a.m_AkaCnt != b.m_AkaCnt) return a.m_AkaCnt > b.m_AkaCnt;
    return a.m_AgariIndex < b.m_AgariIndex;
  };
  // A stable insertion sort: a hand has at most seven sets, and unlike
  // std::stable_sort it needs no buffer, so sorting never allocates.
  for (size_t i = 1; i < m_Mentu.size(); ++i) {
    // The comparison is strict, so sets that tie on every field are not swapped and keep their
    // order.
    for (size_t j = i; j > 0 && before(m_Mentu[j], m_Mentu[j - 1]); --j) std::swap(m_Mentu[j], m_Mentu[j - 1]);
  }
}

bool ZMJHandInfo::PullUp(const std::vector<int>& positions, bool keepLastAsDrawn, std::vector<HaiID>& out) {
  out.clear();
  const int size = static_cast<int>(m_Tehai.size());
  // Marking positions first makes a repeated position count once, and lets a bad one return before
  // the hand is touched. It also means out follows hand order, not the order of positions, with
  // the drawn tile last.
  std::vector<bool> marked(m_Tehai.size(), false);
  bool takeTumo = false;
  for (int p : positions) {
    if (p < 0 || p == size) {
      if (m_Tumo == -1) {
        ErrorLogger().Out("ZMJHandInfo::PullUp(1)");
        return false;
      }
      takeTumo = true;
    } else if (p > size) {
      ErrorLogger().Out("ZMJHandInfo::PullUp(2)");
      return false;
    } else {
      marked[p] = true;
    }
  }
  std::vector<HaiID> rest;
  for (int i = 0; i < size; ++i) (marked[i] ? out : rest).push_back(m_Tehai[i]);
  if (m_Tumo != -1) (takeTumo ? out : rest).push_back(m_Tumo);
  SortHaiList(rest);
  // By now the drawn tile is in out or in rest, so keeping it here would duplicate it. If rest is
  // empty, the hand is left with no drawn tile.
  m_Tumo = -1;
  if (keepLastAsDrawn && !rest.empty()) {
    m_Tumo = rest.back();
    rest.pop_back();
  }
  m_Tehai = std::move(rest);
  return true;
}

bool ZMJHandInfo::AddMentu(int row, int callSource, const std::vector<HaiID>& tiles) {
  if (tiles.size() == 1) {
    const HaiID x = tiles[0];
    for (ZMJMentu& m : m_Mentu) {
      // A triplet that has been extended becomes a quad, so it can't match a second time.
      if (m.m_Kind != ZMJMentu::kKoutu || m.m_KeyKind != HaiKind(x) || m.m_Hai.size() != 3) continue;
      const std::vector<HaiID>& t = m.m_Hai;
      // A called triplet holds its called tile at t[1]. Row 0 puts the added tile before it, other
      // rows after it. SetMentu keeps this order for source 3, so the placement survives in the
      // record.
      std::vector<HaiID> four = row == 0 ? std::vector<HaiID>{t[0], x, t[1], t[2]}
                                         : std::vector<HaiID>{t[0], t[1], x, t[2]};
      ZMJMentu quad;
      quad.SetMentu(3, four[2], four);
      m = quad;
      return true;
    }
    ErrorLogger().Out("ZMJHandInfo::AddMentu(0)");
    return false;
  }
  if (tiles.size() == 3 || tiles.size() == 4) {
    ZMJMentu m;
    // The caller must put the called tile last in the list; for a concealed set (source 0) its
    // position has no effect.
    if (!m.SetMentu(callSource, tiles.back(), tiles)) {
      // A list that forms no set would leave an undetermined set in the
      // hand, which every later evaluation refuses.
      ErrorLogger().Out("ZMJHandInfo::AddMentu(1)");
      return false;
    }
    m_Mentu.push_back(m);
    return true;
  }
  ErrorLogger().Out("ZMJHandInfo::AddMentu(1)");
  return false;
}

// ---- players ----

void ZMJPlayerStatus::Clear() {
  m_ReachPending = 0;
  m_Reach = 0;
  m_FirstTurn = 0;
  m_Ippatsu = 0;
  m_TenpaiState = 0;
  m_SearchCnt = 0;
  m_SearchRate = 0;
  m_ReachFuriten = 0;
}

void ZMJSutehaiInfo::Clear() {
  m_Cand.clear();
  m_TatuGrade.clear();
  m_MatiAll.clear();
  m_MatiAllCnt.clear();
  // m_Family has no initializer of its own, so the constructor relies on this fill.
  std::fill(std::begin(m_Family), std::end(m_Family), 9);
  std::fill(std::begin(m_Count), std::end(m_Count), 0);
  m_TotalGrade = 0;
  m_KitaiHan = 0.0;
}

ZMJPlayerInfo::ZMJPlayerInfo() {
  m_Hand.Clear();
  m_Status = ZMJPlayerStatus();
  m_Sutehai.Clear();
  m_Kawa.clear();
}

// ---- round state ----

void ZMJRoundInfo::Init() {
  m_Bakaze = 0;
  m_Kyoku = 1;
  m_Honba = 0;
  m_ReachBou = 0;
  m_ComLevel = 3;
  std::fill(std::begin(m_DoraHyouji), std::end(m_DoraHyouji), -1);
  std::fill(std::begin(m_UraHyouji), std::end(m_UraHyouji), -1);
  std::fill(std::begin(m_DoraKind), std::end(m_DoraKind), -1);
  std::fill(std::begin(m_UraKind), std::end(m_UraKind), -1);
  m_LastTumo = m_OpenCom = m_Renchan = 0;
  m_AgariTensu = 0;
  m_ItemFlag2 = 0;
  m_CurPlayer = 0;
  m_ItemFlag3 = 0;
  m_Rinshan = 0;
  ResetChecks();
}

void ZMJRoundInfo::ResetChecks() {
  m_AgariCheck = m_ReachCheck = m_PonCheck = m_TiiCheck = m_KanCheck = -1;
}

void ZMJRoundInfo::ClearHandFlags() {
  m_LastTumo = m_OpenCom = m_Renchan = m_ItemFlag2 = 0;
  m_AgariTensu = 0;
}

void ZMJRoundInfo::ClearTurnFlags() { m_ItemFlag3 = m_Rinshan = 0; }

void ZMJRoundInfo::ClearDora() {
  // The arrays decay to pointers in this list, so the length 5 is written out and must match their
  // declared size.
  for (int* list : {m_DoraHyouji, m_UraHyouji, m_DoraKind, m_UraKind}) std::fill(list, list + 5, -1);
}

void ZMJRoundInfo::NextKyoku() {
  // East 4 is followed by south 1, and south 4 wraps back to east 1.
  if (++m_Kyoku > 4) {
    m_Kyoku = 1;
    m_Bakaze = m_Bakaze >= 1 ? 0 : m_Bakaze + 1;
  }
}

void ZMJRoundInfo::SetDoraKinds() {
  // An indicator that is not a tile (empty, face down, or damaged) gives no
  // dora, so the kind tables are never indexed with it.
  for (int i = 0; i < 5; ++i) {
    m_DoraKind[i] = IsValidHai(m_DoraHyouji[i]) ? NextDoraKind(HaiKind(m_DoraHyouji[i])) : -1;
    m_UraKind[i] = IsValidHai(m_UraHyouji[i]) ? NextDoraKind(HaiKind(m_UraHyouji[i])) : -1;
  }
}

// Points are compared as passed in, and the bonus for a low user score applies after drawn hands
// too. From level 3, a computer win at 8000 to 25000 adds 3 and then 1, giving 7, which difficulty
// 1 clamps to 5. Other difficulty values leave the level unclamped.
void ZMJRoundInfo::UpdateComLevel(int winner, int difficulty, int pcPoints, int comPoints) {
  int level = m_ComLevel;
  if (winner == 1) {
    if (pcPoints + 12000 < comPoints) level += 3;
    else if (pcPoints < comPoints) level += 2;
    else if (pcPoints < comPoints + 12000) level += 1;
  } else if (winner == 0 && comPoints < pcPoints) {
    level -= 1;
  }
  if (pcPoints <= 8000) level += 1;
  switch (difficulty) {
    case 0: level = std::clamp(level, 2, 6); break;
    case 1: level = std::clamp(level, 1, 5); break;
    case 2: level = std::clamp(level, 1, 4); break;
    default: break;
  }
  m_ComLevel = level;
}

// ---- items ----

namespace {
constexpr long long kOne = 100000000;  // 1.0 as a script number
}

void ZMJItemInfo::Clear() { *this = ZMJItemInfo(); }

void ZMJItemInfo::LoadVar() {
  const ZMJVariableStore& v = MJVariables();
  // Integer division drops any fraction, so a script value of 1.5 loads as 1.
  for (int i = 0; i < 16; ++i) m_ItemCnt[i] = static_cast<int>(v.GetNumberByName("#itm", i) / kOne);
  m_ItemUse = v.GetNumberByName("#iuf", 0) / kOne != 0 ? 1 : 0;
  m_ItemPoint = static_cast<int>(v.GetNumberByName("#ipt", 0) / kOne);
}

void ZMJItemInfo::SaveVar() const {
  ZMJVariableStore& v = MJVariables();
  // kOne is a long long, which widens the product; in 32 bits a count of 22 would already
  // overflow.
  for (int i = 0; i < 16; ++i) v.SetNumberByName(m_ItemCnt[i] * kOne, "#itm", i);
  v.SetNumberByName(m_ItemUse ? kOne : 0, "#iuf", 0);
  v.SetNumberByName(m_ItemPoint * kOne, "#ipt", 0);
}

// ---- rule block ----

namespace {
// The rules screen's defaults; the program starts with red fives off.
constexpr int kRuleDefaults[kRuleSlots] = {
    1, 0, 0, 2, 1, 1, 1, 1, 1, 1,  // 0-9
    0, 1, 1, 1, 1, 1, 2, 1, 1, 1,  // 10-19
    1, 0, 1, 1, 1, 0, 1, 0, 0, 0,  // 20-29
    0, 0, 0, 0, 0,                 // 30-34
};
constexpr int kRedFiveSlot = 16;
}  // namespace

void ZMJRule::SetStartValues() {
  std::copy(std::begin(kRuleDefaults), std::end(kRuleDefaults), m_Slot);
  // The table holds 2 for this slot, so DefaultValue still reports 2 while the program starts with
  // 0.
  m_Slot[kRedFiveSlot] = 0;
  m_ScreenState = -1;
  m_ScreenRow = -1;
}

int ZMJRule::DefaultValue(int slot) { return slot >= 0 && slot < kRuleSlots ? kRuleDefaults[slot] : 0; }

// Every slot is overwritten. While the null store is installed all reads give 0, so the slots
// become 0 instead of keeping their defaults.
void ZMJRule::LoadVar() {
  const ZMJVariableStore& v = MJVariables();
  for (int i = 0; i < kRuleSlots; ++i) m_Slot[i] = static_cast<int>(v.GetNumberByName("#rul", i) / kOne);
}

// ---- the global records ----

ZMJPlayerInfo& MJPlayer(int row) {
  // Both players are constructed on the first call and live until the program ends, so references
  // stay valid. Any nonzero row, negative ones included, selects the computer.
  static ZMJPlayerInfo players[2];
  return players[row == 0 ? 0 : 1];
}

ZMJRoundInfo& MJRound() {
  static ZMJRoundInfo round;
  return round;
}

ZMJItemInfo& MJItem() {
  static ZMJItemInfo items;
  return items;
}

ZMJRule& MJRule() {
  static ZMJRule rule;
  return rule;
}
