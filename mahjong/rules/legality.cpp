// Which actions a player may take, and the hand positions each one uses.
#include <algorithm>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

// Counts the quads of both players together, because the limit of four tested by the callers holds
// for the whole table.
int QuadsOnTable() {
  int n = 0;
  for (int r = 0; r < 2; ++r) {
    for (const M& m : MJPlayer(r).m_Hand.m_Mentu) n += m.m_Kind == M::kKantu;
  }
  return n;
}

int KindCount(const std::vector<HaiID>& tiles, int kind) {
  int n = 0;
  // The sign test comes first so that HaiKind never sees a negative id.
  for (HaiID h : tiles) n += h >= 0 && HaiKind(h) == kind;
  return n;
}

// A set with call state 0 does not open the hand, so a hand may hold entries in m_Mentu and still
// count as closed.
bool IsClosedHand(const ZMJHandInfo& hand) {
  for (const M& m : hand.m_Mentu) {
    if (m.m_NakiState != 0) return false;
  }
  return true;
}

// Win on a tile from outside the hand: tenpai, not furiten, a scoring win.
int RonCheck(int row, HaiID tile, int agariType, const char* name, const char* furitenKey, bool kokushiOnly) {
  ZMJPlayerInfo& player = MJPlayer(row);
  // The winning tile comes from outside, so the hand must not hold a drawn tile. This and a wrong
  // hand size are logged as caller errors, while a hand that simply cannot win returns -1 quietly.
  if (player.m_Hand.m_Tumo != -1) {
    ErrorLogger().Out("%s%s", name, kokushiOnly ? "" : "(1)");
    return -1;
  }
  if (!ZMJAIAssist::IsLegalHandSize(player.m_Hand)) {
    ErrorLogger().Out("%s(2)", name);
    return -1;
  }
  if (!ZMJAIAssist::TenpaiCheck(row)) return -1;
  // The last candidate belongs to the drawn tile's place, so it describes the hand as it is held
  // now. It is read only after TenpaiCheck has succeeded.
  if (player.m_Sutehai.m_Cand.back().m_Furiten) {
    DebugMonitor().WriteLine(furitenKey, "フリテン状態"_sj);
    return -1;
  }
  // The tile is tried on a copy, so the player's real hand keeps m_Tumo at -1 whatever the scoring
  // says.
  ZMJHandInfo copy = player.m_Hand;
  copy.m_Tumo = tile;
  if (kokushiOnly) copy.m_AgariType = 5;
  ZMJHandInfo best;
  if (ZMJAIAssist::CalcBestAgari(copy, player.m_Status, best) != 0) return -1;
  if (kokushiOnly) {
    // On this path a hand that scores through another yaku is still refused; one of the two
    // kokushi entries must be set.
    const int* y = best.m_YakuInfo.m_Yaku;
    return y[kYakuKokushi] > 0 || y[kYakuKokushi13] > 0 ? 5 : -1;
  }
  return agariType;
}

// The list of a mark operation: fixed with one choice, emptied with several.
int Choice(std::vector<int>& positions, int choices) {
  // The argument counts ways to act, not positions: one concealed quad gives four positions but is
  // a single choice. Result 0 means the positions stand as the answer, and 1 means the user has to
  // pick, so the list is emptied.
  if (choices > 1) {
    positions.clear();
    return 1;
  }
  return 0;
}

}  // namespace

bool ZMJAIAssist::IsLegalHandSize(const ZMJHandInfo& hand) {
  int size = static_cast<int>(hand.m_Tehai.size());
  for (const M& m : hand.m_Mentu) {
    if (m.m_Kind != M::kShuntu && m.m_Kind != M::kKoutu && m.m_Kind != M::kKantu) {
      ErrorLogger().Out("ZMJAIAssist::IsLegalHandSize");
      return false;
    }
    // A quad counts as three like the other sets, which keeps the sum at 13: ten concealed tiles
    // and one quad give 10 + 3. The drawn tile is not part of the sum.
    size += 3;
  }
  return size == 13;
}

int ZMJAIAssist::AgariCheckAfterTumo(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  if (player.m_Hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::AgariCheckAfterTumo");
    return -1;
  }
  ZMJHandInfo best;
  // CalcBestAgari alone decides here; unlike RonCheck, this path makes no furiten test of its own.
  // The value returned is the win type stored in the player's hand, not one taken from best.
  if (CalcBestAgari(player.m_Hand, player.m_Status, best) != 0) return -1;
  return player.m_Hand.m_AgariType;
}

int ZMJAIAssist::ReachCheck(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJPlayerStatus& st = player.m_Status;
  // Too few points for the deposit is an ordinary refusal, so it comes before the logged state
  // checks.
  if (st.m_Tensu < 1000) return -1;
  if (player.m_Hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::ReachCheck(1)");
    return -1;
  }
  if (!IsLegalHandSize(player.m_Hand)) {
    ErrorLogger().Out("ZMJAIAssist::ReachCheck(2)");
    return -1;
  }
  // Refused when riichi is pending or already declared, when a set is open, or on the last draw.
  if (st.m_ReachPending > 0 || st.m_Reach > 0 || !IsClosedHand(player.m_Hand) || MJRound().m_LastTumo) return -1;
  return TenpaiCheck(row) ? 0 : -1;
}

// Returns -1 for no kan, 1 for a concealed quad, 2 for a tile that can join a triplet in m_Mentu,
// and 3 when both are possible. After riichi only 1 or -1 can result.
int ZMJAIAssist::KanCheckAfterTumo(int row) {
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::KanCheckAfterTumo(1)");
    return -1;
  }
  if (!IsLegalHandSize(hand)) {
    ErrorLogger().Out("ZMJAIAssist::KanCheckAfterTumo(2)");
    return -1;
  }
  if (MJRound().m_LastTumo || QuadsOnTable() >= 4) return -1;
  // The drawn tile is counted along with the concealed ones, so a quad shows as 4 whether or not
  // the draw completed it.
  int count[kKindCount] = {};
  for (HaiID h : hand.m_Tehai) {
    if (IsValidHai(h)) ++count[HaiKind(h)];
  }
  if (IsValidHai(hand.m_Tumo)) ++count[HaiKind(hand.m_Tumo)];
  const int drawnKind = HaiKind(hand.m_Tumo);
  if (MJPlayer(row).m_Status.m_Reach > 0) {
    // After riichi only the kind just drawn may form a quad. The test for four tiles stands first,
    // so IsCanAnKanAfterReach runs only when there is a quad to try.
    return IsKindIndex(drawnKind) && count[drawnKind] == 4 && IsCanAnKanAfterReach(row) == 0 ? 1 : -1;
  }
  int result = 0;
  for (const M& m : hand.m_Mentu) {
    if (m.m_Kind != M::kKoutu) continue;
    bool match = m.m_KeyKind == drawnKind;
    // The added tile need not be the one just drawn; a matching tile kept in the hand since an
    // earlier turn counts too.
    for (HaiID h : hand.m_Tehai) match = match || HaiKind(h) == m.m_KeyKind;
    if (match) result = 2;
  }
  if (std::find(std::begin(count), std::end(count), 4) != std::end(count)) result += 1;
  return result == 0 ? -1 : result;
}

// Decides whether a quad of the drawn kind leaves a riichi hand unchanged. It works on copies: the
// waits before and after the quad must be the same kinds, and the drawn kind must not serve as a
// pair or in a run in the readings examined. Zero allows the quad, and each negative value names
// the test that refused it.
int ZMJAIAssist::IsCanAnKanAfterReach(int row) {
  const ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& a = player.m_Hand;
  const int k = HaiKind(a.m_Tumo);
  ZMJHandInfo b = a;
  std::vector<int> positions;
  for (size_t i = 0; i < b.m_Tehai.size(); ++i) {
    if (HaiKind(b.m_Tehai[i]) == k) positions.push_back(static_cast<int>(i));
  }
  // Position -1 stands for the drawn tile, so PullUp takes it out together with the matching
  // concealed tiles.
  positions.push_back(-1);
  std::vector<HaiID> quad;
  if (!b.PullUp(positions, false, quad)) return -1;
  if (!b.AddMentu(row, 0, quad)) return -1;

  const int n = static_cast<int>(a.m_Tehai.size());
  ZMJSutehaiInfo wa, wb;
  // The candidate lists are sized first because the waits are read at index n, the drawn tile's
  // place. For b, whose drawn tile went into the quad, the same place lies at its shorter
  // concealed size.
  wa.m_Cand.resize(n + 1);
  wb.m_Cand.resize(b.m_Tehai.size() + 1);
  MakeMatiTbl(a, n, wa, false, nullptr, nullptr);
  MakeMatiTbl(b, static_cast<int>(b.m_Tehai.size()), wb, false, nullptr, nullptr);
  std::vector<int> waitsA = wa.m_Cand[n].m_Mati, waitsB = wb.m_Cand[b.m_Tehai.size()].m_Mati;
  // Sorting makes the comparison depend on which kinds are waited for and not on the order in
  // which they were found.
  std::sort(waitsA.begin(), waitsA.end());
  std::sort(waitsB.begin(), waitsB.end());
  // A different number of waits gives -1, and the same number with other kinds gives -2.
  if (waitsA.size() != waitsB.size()) return -1;
  if (waitsA != waitsB) return -2;

  std::vector<ZMJHandInfo> readings;
  for (int w : waitsA) {
    ZMJHandInfo h = a;
    // A wait is a kind while m_Tumo holds a tile id; ten times the kind is an id of that kind.
    // Each wait is completed this way to obtain the finished readings.
    h.m_Tumo = w * 10;
    ExtractHeadKoutu(h, &player.m_Status, &readings);
    for (const ZMJHandInfo& r : readings) {
      for (const M& m : r.m_Mentu) {
        if (m.m_NakiState != 0) continue;
        if (m.m_Kind == M::kToitu && m.m_KeyKind == k) return -3;
        if (m.m_Kind == M::kShuntu) {
          // The key of a run is its lowest kind, so three comparisons cover its places. With k =
          // 4, the run 4-5-6 gives -4, 3-4-5 gives -5 and 2-3-4 gives -6.
          if (m.m_KeyKind == k) return -4;
          if (m.m_KeyKind + 1 == k) return -5;
          if (m.m_KeyKind + 2 == k) return -6;
        } else if (m.m_Kind == M::kKantu) {
          if (m.m_KeyKind == k) ErrorLogger().Out("ZMJAIAssist::IsCanAnKanAfterReach(1)");
        } else if (m.m_Kind != M::kKoutu && m.m_Kind != M::kToitu) {
          ErrorLogger().Out("ZMJAIAssist::IsCanAnKanAfterReach(2)");
        }
      }
    }
  }
  return 0;
}

int ZMJAIAssist::AgariCheckBeforeTumo(int row, HaiID tile) {
  return RonCheck(row, tile, MJPlayer(row).m_Hand.m_AgariType, "ZMJAIAssist::AgariCheckBeforeTumo",
                  "フリテン(通常ロン)"_sj, false);
}

int ZMJAIAssist::AgariCheckKokusiAnkanRon(int row, HaiID tile) {
  return RonCheck(row, tile, 5, "ZMJAIAssist::AgariCheckKokusiAnkanRon", "フリテン(国士無双暗カンロン)"_sj, true);
}

int ZMJAIAssist::PonCheck(int row, HaiID tile) {
  const ZMJPlayerInfo& p = MJPlayer(row);
  // A player in riichi may not call, and nobody may call once the last tile has been drawn. These
  // are normal refusals and are not logged.
  if (p.m_Status.m_Reach > 0 || MJRound().m_LastTumo) return -1;
  if (p.m_Hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAIAssist::PonCheck");
    return -1;
  }
  return KindCount(p.m_Hand.m_Tehai, HaiKind(tile)) >= 2 ? 0 : -1;
}

int ZMJAIAssist::TiiCheck(int row, HaiID tile) {
  const ZMJPlayerInfo& p = MJPlayer(row);
  if (p.m_Status.m_Reach > 0 || MJRound().m_LastTumo) return -1;
  if (p.m_Hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAIAssist::TiiCheck");
    return -1;
  }
  // The sign is tested before HaiKind is used, and honors form no runs.
  if (tile < 0 || IsHonorKind(HaiKind(tile))) return -1;
  const int n = static_cast<int>(p.m_Hand.m_Tehai.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // Only result 0 counts. A pair that forms a run but would leave nothing legal to discard
      // gives 2, and the search goes on.
      if (CheckTiiPair(row, tile, i, j) == 0) return 0;
    }
  }
  return -1;
}

int ZMJAIAssist::KanCheckBeforeTumo(int row, HaiID tile) {
  const ZMJPlayerInfo& p = MJPlayer(row);
  if (p.m_Status.m_Reach > 0 || MJRound().m_LastTumo) return -1;
  if (p.m_Hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAIAssist::KanCheckBeforeTumo");
    return -1;
  }
  if (QuadsOnTable() >= 4) return -1;
  // Three matching concealed tiles are needed, and the called one makes the fourth.
  return KindCount(p.m_Hand.m_Tehai, HaiKind(tile)) == 3 ? 0 : -1;
}

// Fills out with the kinds that may not be discarded right after calling tile with a and b. Rule 0
// forbids the called kind and the one at the far end of the run, rule 1 the called kind alone, and
// rule 2 nothing. False means the three are no run; true with an empty list means a run without
// restriction.
bool ZMJAIAssist::GetKuikaeKinds(HaiID tile, HaiID a, HaiID b, std::vector<int>& out) {
  for (HaiID h : {tile, a, b}) {
    if (!IsValidHai(h) || IsHonorKind(HaiKind(h))) return false;
  }
  if (HaiSuit(tile) != HaiSuit(a) || HaiSuit(tile) != HaiSuit(b)) return false;
  out.clear();
  const int g = HaiKind(tile), e = HaiKind(a), f = HaiKind(b);
  const int rule = MJRule()[1];
  if ((e == g + 1 && f == e + 1) || (f == g + 1 && e == f + 1)) {
    if (rule < 2) out.push_back(g);
    // The called tile is the lowest: calling 3 with 4 and 5 also forbids 6 under rule 0. The limit
    // of 6 keeps g + 3 inside the suit, since 6 + 3 = 9 is the last number.
    if (rule == 0 && KindNumber(g) <= 6) out.push_back(g + 3);
  } else if ((e + 1 == g && f == g + 1) || (f + 1 == g && e == g + 1)) {
    // In the middle of the run the called tile has no far end, so only its own kind is barred.
    if (rule < 2) out.push_back(g);
  } else if ((e + 1 == f && f + 1 == g) || (f + 1 == e && e + 1 == g)) {
    if (rule < 2) out.push_back(g);
    // The mirror case: calling 7 with 5 and 6 also forbids 4. From number 4 upward g - 3 is at
    // least 1 and stays in the suit.
    if (rule == 0 && KindNumber(g) >= 4) out.push_back(g - 3);
  } else {
    return false;
  }
  return true;
}

// Returns 0 when the call may be made, 1 when the positions are bad or form no run, and 2 when the
// run fits but only forbidden kinds would remain to discard.
int ZMJAIAssist::CheckTiiPair(int row, HaiID tile, int i, int j) {
  const std::vector<HaiID>& t = MJPlayer(row).m_Hand.m_Tehai;
  const int n = static_cast<int>(t.size());
  if (i < 0 || j < 0 || i >= n || j >= n || i == j) return 1;
  std::vector<int> forbidden;
  if (!GetKuikaeKinds(tile, t[i], t[j], forbidden)) return 1;
  if (forbidden.empty()) return 0;
  for (int x = 0; x < n; ++x) {
    if (x == i || x == j) continue;
    // One remaining tile of a permitted kind is enough. Calling 3 with 4 and 5 while holding only
    // 3 and 6 besides gives 2 under rule 0.
    if (std::find(forbidden.begin(), forbidden.end(), HaiKind(t[x])) == forbidden.end()) return 0;
  }
  return 2;
}

void ZMJAIAssist::KuikaeMarkHand(std::vector<std::uint8_t>& marks, const ZMJHandInfo& hand,
                                 const std::vector<HaiID>& called) {
  const size_t n = hand.m_Tehai.size();
  // The marks are sized and zeroed before the early return, so callers get n + 1 entries even when
  // nothing is forbidden. The last entry is the drawn tile's.
  marks.assign(n + 1, 0);
  if (hand.m_Tumo == -1 || MJRule()[1] == 2 || called.size() != 3) return;
  std::vector<int> forbidden;
  // Three tiles of one kind are a pon, which bars that kind under rules 0 and 1 alike. Otherwise
  // the third tile is taken as the called one and the first two as those from the hand.
  if (HaiKind(called[0]) == HaiKind(called[1]) && HaiKind(called[1]) == HaiKind(called[2])) {
    forbidden.push_back(HaiKind(called[2]));
  } else if (!GetKuikaeKinds(called[2], called[0], called[1], forbidden)) {
    return;
  }
  auto isForbidden = [&](HaiID h) { return std::find(forbidden.begin(), forbidden.end(), HaiKind(h)) != forbidden.end(); };
  for (size_t i = 0; i < n; ++i) marks[i] = isForbidden(hand.m_Tehai[i]) ? 1 : 0;
  marks[n] = isForbidden(hand.m_Tumo) ? 1 : 0;
}

void ZMJAIAssist::KuikaeMark(std::vector<std::uint8_t>& marks, int row, const std::vector<HaiID>& called) {
  KuikaeMarkHand(marks, MJPlayer(row).m_Hand, called);
}

int ZMJAIAssist::ReachMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row) {
  positions.clear();
  ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& hand = player.m_Hand;
  if (hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::ReachMark(1)");
    return 0;
  }
  if (!IsLegalHandSize(hand)) {
    ErrorLogger().Out("ZMJAIAssist::ReachMark(2)");
    return 0;
  }
  if (!TenpaiCheck(row)) {
    ErrorLogger().Out("ZMJAIAssist::ReachMark(3)");
    return 0;
  }
  if (!IsClosedHand(hand)) {
    ErrorLogger().Out("ZMJAIAssist::ReachMark(4)");
    return 0;
  }
  const size_t n = hand.m_Tehai.size();
  // A mark of 1 blocks a place and 0 lets it be chosen. Everything starts blocked, and only
  // discards that leave a wait are opened.
  marks.assign(n + 1, 1);
  for (size_t i = 0; i <= n; ++i) {
    // TenpaiCheck above must come first, since this loop relies on a candidate for each concealed
    // tile and one more for the drawn tile.
    if (player.m_Sutehai.m_Cand[i].m_Mati.empty()) continue;
    marks[i] = 0;
    positions.push_back(i == n ? -1 : static_cast<int>(i));
  }
  if (positions.empty()) {
    ErrorLogger().Out("ZMJAIAssist::ReachMark(5)");
    return 0;
  }
  return Choice(positions, static_cast<int>(positions.size()));
}

int ZMJAIAssist::KanMarkAfterTumo(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row) {
  positions.clear();
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::KanMarkAfterTumo(1)");
    return 0;
  }
  const size_t n = hand.m_Tehai.size();
  marks.assign(n + 1, 1);
  int count[kKindCount] = {};
  for (HaiID h : hand.m_Tehai) {
    if (IsValidHai(h)) ++count[HaiKind(h)];
  }
  if (IsValidHai(hand.m_Tumo)) ++count[HaiKind(hand.m_Tumo)];
  // Counts separate kans, which differs from the number of positions: a concealed quad adds four
  // positions and one choice, an added tile one position and one choice. With two choices the list
  // is emptied but the marks still show the usable tiles.
  int choices = 0;
  for (int k = 0; k < kKindCount; ++k) {
    if (count[k] != 4) continue;
    for (size_t i = 0; i < n; ++i) {
      if (HaiKind(hand.m_Tehai[i]) == k) {
        marks[i] = 0;
        positions.push_back(static_cast<int>(i));
      }
    }
    if (HaiKind(hand.m_Tumo) == k) {
      marks[n] = 0;
      positions.push_back(-1);
    }
    ++choices;
  }
  for (const M& m : hand.m_Mentu) {
    if (m.m_Kind != M::kKoutu) continue;
    // The drawn tile and the concealed tiles are tested separately, because the fourth tile of a
    // triplet may be in either place.
    if (HaiKind(hand.m_Tumo) == m.m_KeyKind) {
      marks[n] = 0;
      positions.push_back(-1);
      ++choices;
    }
    for (size_t i = 0; i < n; ++i) {
      if (HaiKind(hand.m_Tehai[i]) == m.m_KeyKind) {
        marks[i] = 0;
        positions.push_back(static_cast<int>(i));
        ++choices;
      }
    }
  }
  if (choices == 0) {
    positions.clear();
    ErrorLogger().Out("ZMJAIAssist::KanMarkAfterTumo(2)");
    return 0;
  }
  return Choice(positions, choices);
}

int ZMJAIAssist::PonMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row, HaiID tile) {
  positions.clear();
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAIAssist::PonMark(1)");
    return 0;
  }
  const size_t n = hand.m_Tehai.size();
  // There is no drawn tile at this point, so the marks cover the concealed tiles only, without the
  // extra last entry.
  marks.assign(n, 1);
  for (size_t i = 0; i < n; ++i) {
    if (HaiKind(hand.m_Tehai[i]) == HaiKind(tile)) {
      marks[i] = 0;
      positions.push_back(static_cast<int>(i));
    }
  }
  if (positions.size() == 2) return 0;
  if (positions.size() == 3) {
    const std::vector<HaiID>& t = hand.m_Tehai;
    // Tiles of one kind can have different ids. With three equal ids it does not matter which two
    // are used, so the first two are fixed; otherwise the user has to choose which tile stays.
    if (t[positions[0]] == t[positions[1]] && t[positions[1]] == t[positions[2]]) {
      positions.resize(2);
      return 0;
    }
    positions.clear();
    return 1;
  }
  if (positions.size() < 2) {
    positions.clear();
    ErrorLogger().Out("ZMJAIAssist::PonMark(2)");
    return 0;
  }
  // Four of the kind cannot be held with a pon still open; the choice is
  // the user's.
  positions.clear();
  return 1;
}

int ZMJAIAssist::TiiMark(std::vector<std::uint8_t>& marks, std::vector<int>& positions, int row, HaiID tile,
                         int fixed) {
  positions.clear();
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAIAssist::TiiMark(1)");
    return 0;
  }
  if (tile < 0 || IsHonorKind(HaiKind(tile))) {
    ErrorLogger().Out("ZMJAIAssist::TiiMark(2)");
    return 0;
  }
  const int n = static_cast<int>(hand.m_Tehai.size());
  marks.assign(n, 1);
  // The first tile has already been picked: it and the partners that complete a legal run are
  // opened. The result is 1 because the second tile still has to be chosen.
  if (fixed >= 0) {
    if (fixed < n) marks[fixed] = 0;
    for (int j = 0; j < n; ++j) {
      if (j != fixed && CheckTiiPair(row, tile, fixed, j) == 0) marks[j] = 0;
    }
    return 1;
  }
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (CheckTiiPair(row, tile, i, j) != 0) continue;
      marks[i] = marks[j] = 0;
      pairs.push_back({i, j});
    }
  }
  if (pairs.empty()) return 1;
  const std::vector<HaiID>& t = hand.m_Tehai;
  const HaiID a = t[pairs[0].first], b = t[pairs[0].second];
  for (const auto& [i, j] : pairs) {
    // Pairs are compared by tile id in either order, so duplicates of the same two tiles still
    // count as one choice. Calling 3 with 2, 4 and 5 in hand gives 2-4 and 4-5 when both pass
    // CheckTiiPair, and the user decides.
    if (!((t[i] == a && t[j] == b) || (t[i] == b && t[j] == a))) return 1;
  }
  positions = {pairs[0].first, pairs[0].second};
  return 0;
}
