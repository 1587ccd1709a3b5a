// Folding: the estimate that the opponent is tenpai, the danger of every
// tile of the hand and the choice between pushing on and playing safe.
#include <algorithm>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

// Percent by declared sets (rows) and draws already made (columns).
constexpr int kNakiTenpaiRate[5][37] = {
    {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 23, 25,
     26, 28, 29},
    {0,  0,  0,  1,  1,  2,  2,  3,  4,  6,  7,  9,  11, 14, 16, 19, 22, 25, 27,
     30, 32, 34, 36, 39, 41, 44, 47, 50, 52, 55, 58, 60, 62, 64, 65, 66, 67},
    {2,  2,  2,  2,  2,  6,  10, 12, 13, 17, 21, 25, 29, 32, 35, 38, 41, 45, 48,
     50, 52, 55, 57, 59, 61, 63, 64, 66, 67, 69, 70, 72, 74, 75, 76, 77, 78},
    {69, 69, 69, 69, 69, 69, 60, 51, 51, 54, 56, 61, 65, 67, 68, 71, 74, 76, 78,
     80, 81, 82, 83, 84, 84, 85, 85, 86, 87, 88, 88, 89, 89, 90, 91, 92, 92},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
     100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
};

// The code assumes two players, rows 0 and 1.
int Opponent(int row) { return row == 0 ? 1 : 0; }

}  // namespace

// Out-of-range arguments are clamped to the nearest table edge, whereas UpdateNakiTenpaiRate
// refuses them and leaves its state alone.
int ZMJAI::NakiTenpaiRate(int calls, int drawsMade) {
  return kNakiTenpaiRate[std::clamp(calls, 0, 4)][std::clamp(drawsMade, 0, 36)];
}

void ZMJAI::UpdateNakiTenpaiRate(int row) {
  const int n = static_cast<int>(MJPlayer(Opponent(row)).m_Hand.m_Mentu.size());
  const int r = MJStock().GetRestTumoCnt();
  // Before the deal the count is above 36; a negative count never occurs
  // but would read outside the table as well.
  if (r > 36 || r < 0 || n > 4) {
    ErrorLogger().Out("ZMJAI::UpdateNakiTenpaiRate");
    return;
  }
  ZMJAIState& s = State(row);
  // Each run moves the current call count into the previous one. BetaoriPhase compares the two to
  // notice a new call, so an extra run in between would hide it.
  s.prevOppNakiCount = s.oppNakiCount;
  s.oppNakiCount = n;
  // The estimate never drops here. The table itself does: with three declared sets it reads 69
  // after five draws and 51 after seven, and the maximum keeps 69.
  s.oppTenpaiRate = std::max(s.oppTenpaiRate, kNakiTenpaiRate[n][36 - r]);
}

// Higher means more dangerous. Number tiles start from the lower of two estimates, one from
// discards three numbers away (e) and one from exhausted neighbours (g), and are then adjusted for
// dora, early discards and nearby tiles. With kinds 2 and 8 of the suit marked in safe, a 5 has e
// = 28; if t[k] is 3 the grade starts at 27.
int ZMJAI::GetDangerGrade(HaiID tile, int row, const int* u, const int* t, const bool* safe, const bool* early,
                          HaiID riichiTile, HaiID beforeTile) {
  const int k = HaiKind(tile);
  if (!IsKindIndex(k)) return 0;
  // Tested before everything else, so neither dora nor neighbours can raise a kind already marked.
  if (safe[k]) return -10;
  int grade;
  if (k >= 30) {
    static constexpr int kValued[5] = {0, 6, 7, 35, 48};
    static constexpr int kOther[5] = {0, 4, 5, 11, 27};
    const int c = std::clamp(t[k], 0, 4);
    if (u[k] == 0) grade = 0;
    else grade = ZMJAIAssist::GetYakuhaiCount(k, MJPlayer(Opponent(row)).m_Status) > 0 ? kValued[c] : kOther[c];
  } else {
    const int m = k % 10, s = k / 10 * 10;
    auto S = [&](int kind) { return IsKindIndex(kind) && safe[kind]; };
    auto U = [&](int number) { return u[s + number]; };
    int e = 0, g = 99;
    switch (m) {
      case 1:
        e = S(k + 3) ? 23 : 50;
        // A two-sided wait on 1 needs both 2 and 3, so it is impossible once either kind has no
        // unseen tile left. The other edge numbers follow the same reasoning.
        if (U(2) == 0 || U(3) == 0) g = 20;
        break;
      case 9:
        e = S(k - 3) ? 23 : 50;
        if (U(8) == 0 || U(7) == 0) g = 20;
        break;
      case 2:
        e = S(k + 3) ? 38 : 60;
        if (U(3) == 0) g = 21;
        else if (U(4) == 0) g = 39;
        break;
      case 8:
        e = S(k - 3) ? 38 : 60;
        if (U(7) == 0) g = 21;
        else if (U(6) == 0) g = 39;
        break;
      case 3:
        e = S(k + 3) ? 44 : 62;
        if (U(4) == 0 || U(5) == 0) g = 45;
        break;
      case 7:
        e = S(k - 3) ? 44 : 62;
        if (U(6) == 0 || U(5) == 0) g = 45;
        break;
      default: {
        // Middle numbers can be hit from both sides, so each marked side removes only part of the
        // danger. Exhausted neighbours are not considered for them.
        const int both = (S(k - 3) ? 1 : 0) + (S(k + 3) ? 1 : 0);
        e = both == 0 ? 98 : both == 1 ? 55 : 28;
      }
    }
    grade = std::min(e, g) + t[k] - 4;
  }
  if (ZMJAIAssist::IsDoraTile(tile)) grade += 20;
  if (early[k]) grade -= 10;
  if (k >= 30) return grade;
  auto near = [&](int kind) {
    int add = ZMJAIAssist::IsDoraTile(kind * 10) ? 10 : 0;
    if (riichiTile >= 0 && HaiKind(riichiTile) == kind) add += 10;
    if (beforeTile >= 0 && HaiKind(beforeTile) == kind) add += 10;
    return add;
  };
  // The limits at 9 and 1 keep the neighbour in the same suit.
  if (k % 10 < 9) grade += near(k + 1);
  if (k % 10 > 1) grade += near(k - 1);
  return grade;
}

void ZMJAI::MakeDangerTbl(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  const std::vector<ZMJKawaHai>& opp = MJPlayer(Opponent(row)).m_Kawa;
  int u[kKindCount], t[kKindCount];
  ZMJAIAssist::GetRestCntTbl(row, u);
  ZMJAIAssist::GetClosedCntTbl(row, t);
  // Becomes the earliest turn at which the opponent declared riichi or took one of this player's
  // discards; 99 means neither has happened.
  int c = 99;
  HaiID riichiTile = -1, beforeTile = -1;
  for (std::size_t i = 0; i < opp.size(); ++i) {
    if (!opp[i].m_ReachHai) continue;
    c = static_cast<int>(i);
    riichiTile = opp[i].m_Hai;
    if (i > 0) beforeTile = opp[i - 1].m_Hai;
    break;
  }
  for (std::size_t i = 0; i < player.m_Kawa.size(); ++i) {
    if (!player.m_Kawa[i].m_Taken) continue;
    c = std::min(c, static_cast<int>(i));
    break;
  }
  bool early[kKindCount] = {}, safe[kKindCount] = {};
  if (c < 99) {
    // Only the first third of the discards before that turn counts as early, at most five. With c
    // = 10 that is three tiles, and an early 3 marks 1 and 2 of its suit.
    const int n = std::min({c / 3, 5, static_cast<int>(opp.size())});
    for (int i = 0; i < n; ++i) {
      const int k = HaiKind(opp[i].m_Hai);
      if (opp[i].m_Hai < 0 || k >= 30 || !IsTileKind(k)) continue;
      const int m = k % 10;
      if (m == 2 || m == 3) early[k - m + 1] = true;
      if (m == 3) early[k - 1] = true;
      if (m == 7 || m == 8) early[k - m + 9] = true;
      if (m == 7) early[k + 1] = true;
    }
  }
  for (const ZMJKawaHai& e : opp) {
    if (e.m_Hai >= 0 && IsKindIndex(HaiKind(e.m_Hai))) safe[HaiKind(e.m_Hai)] = true;
  }
  // Discards made after turn c went by without ending the hand, so their kinds are marked as well.
  // With c = 99 the loop starts at 100, past any ordinary pond.
  for (std::size_t i = static_cast<std::size_t>(c) + 1; i < player.m_Kawa.size(); ++i) {
    const HaiID h = player.m_Kawa[i].m_Hai;
    if (h >= 0 && IsKindIndex(HaiKind(h))) safe[HaiKind(h)] = true;
  }
  const ZMJHandInfo& hand = player.m_Hand;
  std::vector<ZMJSutehaiCand>& cands = player.m_Sutehai.m_Cand;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    const HaiID tile = i < hand.m_Tehai.size() ? hand.m_Tehai[i] : hand.m_Tumo;
    // Overwrites the candidate's m_Grade with its danger. Candidates follow the hand order, with
    // the drawn tile after the others.
    cands[i].m_Grade = tile < 0 ? 0 : GetDangerGrade(tile, row, u, t, safe, early, riichiTile, beforeTile);
  }
}

double ZMJAI::CalcTenpaiAverageTensu(int row) {
  const ZMJPlayerInfo& player = MJPlayer(row);
  if (player.m_Hand.m_Tumo != -1) return 0.0;
  double sum = 0.0;
  int n = 0;
  for (std::size_t i = 0; i < player.m_Sutehai.m_Cand.size(); ++i) {
    // Candidates that leave no wait are kept out of the mean, and with none at all the result is
    // 0.
    if (player.m_Sutehai.m_Cand[i].m_Mati.empty()) continue;
    sum += CalcAverageAgariTensu(row, static_cast<int>(i));
    ++n;
  }
  return n ? sum / n : 0.0;
}

// Returns true when folding has settled the action. foldState is -1 while undecided, 0 for pushing
// on and 1 for folding, and it persists between turns. Once past the early returns, the candidates
// carry danger grades even when the result is false.
bool ZMJAI::BetaoriPhase(int row, HaiID tile, int& action, std::vector<int>& positions) {
  if (!positions.empty()) return false;
  ZMJAIState& s = State(row);
  if (s.foldState == 0) {
    // A decision to push is reopened only by a change in the opponent's call count; a decision to
    // fold, below, only by a lower shanten.
    if (s.oppNakiCount == s.prevOppNakiCount) return false;
    s.foldState = -1;
  } else if (s.foldState == 1 && s.minShanten < s.prevMinShanten) {
    s.foldState = -1;
  }
  MakeDangerTbl(row);
  const ZMJAITemplete& t = Templete(row);
  const ZMJPlayerInfo& player = MJPlayer(row);
  const bool oppReach = MJPlayer(Opponent(row)).m_Status.m_Reach > 0;
  if (s.foldState == -1 && (s.oppTenpaiRate > t.foldTenpaiRate || oppReach)) {
    int safe = 0;
    for (const ZMJSutehaiCand& c : player.m_Sutehai.m_Cand) safe += c.m_Grade < 30 ? 1 : 0;
    // Folding needs enough tiles graded below 30; with too few of them the hand pushes on.
    if (safe <= t.foldSafeCount) {
      s.foldState = 0;
    } else if (s.minShanten == 0) {
      // A dealer's win pays half as much again, so the threshold grows with it: a foldTenpaiTensu
      // of 2000 becomes 3000 for the dealer and stays 2000 otherwise.
      const int dealer = player.m_Status.m_Kaze == 0 ? 3 : 2;
      if (CalcTenpaiAverageTensu(row) < dealer * t.foldTenpaiTensu / 2) s.foldState = 1;
    } else {
      s.foldState = s.minShanten >= t.foldShanten ? 1 : 0;
    }
  }
  if (s.foldState != 1) return false;
  // With a tile passed in, no discard is chosen and positions stays empty; otherwise the least
  // dangerous tile is picked.
  if (tile != -1) {
    action = 0;
  } else {
    action = 6;
    positions.push_back(PickMinGrade(player.m_Hand, player.m_Sutehai.m_Cand));
    DebugDrawGrade(row);
  }
  return true;
}
