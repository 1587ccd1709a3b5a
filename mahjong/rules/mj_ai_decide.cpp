// Yes-or-no sub-decisions: win, riichi, kan, the nine-terminals draw and
// robbing a concealed kan with thirteen orphans. None decides for an action
// the match's check refused.
#include <algorithm>
#include <cmath>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

// Indexed by remaining draws, 0 to 36. KanCommonCheck subtracts the value from the shanten, so a
// longer wall makes a hand count as closer to ready.
constexpr double kAllowance[37] = {
    0,      0.1938, 0.3876, 0.4126, 0.4376, 0.4657, 0.4938, 0.526,  0.5582, 0.5939, 0.6295, 0.6709, 0.7122,
    0.7576, 0.8029, 0.8538, 0.9047, 0.9617, 1.0187, 1.0826, 1.1464, 1.2179, 1.2894, 1.3713, 1.4531,
    1.5478, 1.6424, 1.7523, 1.8622, 1.99,   2.1177, 2.2675, 2.4173, 2.5898, 2.7623, 2.9579, 3.1534,
};

// Indexed by han from 0 to 13; JudgeReach multiplies the entry by 2, or by 3 for the dealer. Five
// han give 4000, thus 8000 or 12000.
constexpr int kReachValue[14] = {500, 500, 1000, 2000, 4000, 4000, 6000, 6000, 8000, 8000, 8000, 12000, 12000, 16000};

}  // namespace

double ZMJAI::ProgressAllowance(int draws) { return kAllowance[std::clamp(draws, 0, 36)]; }

bool ZMJAI::AgariPhaseCommon(int row, HaiID tile, int& action, std::vector<int>&) {
  if (MJRound().m_AgariCheck < 0) return false;
  const ZMJPlayerInfo& player = MJPlayer(row);
  ZMJHandInfo copy = player.m_Hand;
  // No drawn tile means the win is on another player's tile, so that tile is put in the drawn
  // place of the copy before scoring. The match's own hand is not changed.
  if (copy.m_Tumo == -1) {
    copy.m_Tumo = tile;
    copy.m_AgariType = MJRound().m_AgariCheck;
  }
  ZMJHandInfo evaluated;
  if (ZMJAIAssist::CalcBestAgari(copy, player.m_Status, evaluated) != 0) {
    ErrorLogger().Out("ZMJAI::AgariPhaseCommon");
    return false;
  }
  if (MJRule()[0] == 0) {
    ZMJHandInfo reading = evaluated;
    // With rule 0 at zero the win must also pass this check. A negative result declines it and
    // leaves foldState at 1 in the player's state.
    if (ZMJAIAssist::SakidukeCheck(copy, player.m_Status, reading) < 0) {
      State(row).foldState = 1;
      return false;
    }
  }
  action = 1;
  return true;
}

// Expected extra han from riichi: a base that depends on the first turn, plus the ippatsu and ura
// shares when their rules are on.
double ZMJAI::GetReachKitaiHansu(int row) const {
  const ZMJAITemplete& t = Templete(row);
  double x = MJPlayer(row).m_Status.m_FirstTurn ? t.reachHan[1] : t.reachHan[0];
  if (MJRule()[26] > 0) x += t.ippatsuHan;
  if (MJRule()[13] > 0) x += t.uraHan;
  return x;
}

// The order of tests matters. A hand without yaku is judged by win rate alone, cheap hands then
// declare and dear ones stay silent, and only those between the two limits are judged by gain.
ZMJAI::ReachJudge ZMJAI::JudgeReach(const ZMJAITemplete& t, double rate, double points, double han, double x,
                                    bool noYaku, bool dealer) {
  ReachJudge j;
  if (noYaku) {
    j.reach = rate * 100 > t.noYakuReachRate;
    if (!j.reach) j.reason = "〔飜数不足のダマ条件〕"_sj;
    return j;
  }
  if (points <= t.reachMaxDamaTensu) {
    j.reach = true;
    return j;
  }
  if (points >= t.damaMinTensu) {
    j.reason = "〔優先ダマテン点数〕"_sj;
    return j;
  }
  double reachPoints;
  // Above 4 han the doubling per han no longer holds, so the table is used. With x 1.5 and han 3
  // the sum rounds to 5 and gives 8000 for a non-dealer. With x 1 and 2000 points the other branch
  // gives 4000.
  if (x + han > 4) {
    const int n = std::min(static_cast<int>(x + han + 0.5), 13);
    reachPoints = kReachValue[n] * (dealer ? 3 : 2);
  } else {
    reachPoints = std::pow(2.0, x) * points;
  }
  j.gain = (reachPoints - points) * rate;
  // Going from 2000 to 4000 points at a rate of 0.6 gains 1200 and declares; at 0.5 the gain is
  // exactly 1000 and does not.
  j.reach = j.gain > 1000;
  if (!j.reach) j.reason = "リーチ上昇点数が1000点以下"_sj;
  return j;
}

bool ZMJAI::ReachPhaseAfterTumo(int row, int& action, std::vector<int>& positions) {
  if (positions.size() != 1) {
    ErrorLogger().Out("ZMJAI::ReachPhaseAfterTumo(1)");
    return false;
  }
  ZMJAIState& s = State(row);
  const ZMJPlayerInfo& player = MJPlayer(row);
  const int count = static_cast<int>(player.m_Sutehai.m_Cand.size());
  // A negative position stands for the drawn tile, which is the last candidate.
  const int p = positions[0] < 0 ? count - 1 : positions[0];
  if (MJRound().m_ReachCheck < 0 || s.damaFlag || p < 0 || p >= count || player.m_Sutehai.m_Cand[p].m_Mati.empty()) {
    return false;
  }
  const double rate = CalcAgariRate(row, p);
  double han = 0.0;
  bool noYaku = false;
  const double points = CalcAverageAgariTensu(row, p, &han, &noYaku);
  const ZMJAITemplete& t = Templete(row);
  if (!noYaku && points > t.reachMaxDamaTensu) DebugMonitor().WriteInt("agari_tensu", static_cast<int>(points));
  const ReachJudge j = JudgeReach(t, rate, points, han, GetReachKitaiHansu(row), noYaku, player.m_Status.m_Kaze == 0);
  if (!noYaku && points > t.reachMaxDamaTensu && points < t.damaMinTensu) {
    DebugMonitor().Printf("agari_rate", "%f", rate);
    DebugMonitor().WriteInt("reach_joshou_tensu", static_cast<int>(j.gain));
  }
  if (j.reach) {
    action = 5;
    return true;
  }
  DebugMonitor().WriteLine("ダマテン理由"_sj, j.reason);
  // Remembers the refusal: while the flag is set, later calls return false before any calculation.
  s.damaFlag = 1;
  return false;
}

bool ZMJAI::KanCommonCheck(int row, int kind) {
  if (MJRound().m_KanCheck < 0) return false;
  const ZMJAIState& s = State(row);
  const int rest = MJStock().GetRestTumoCnt();
  // An opponent in riichi removes the allowance. At 2 shanten with 20 draws left the compared
  // value is 0.8536, but against riichi it stays 2.
  const double a = MJPlayer(1 - (row == 0 ? 0 : 1)).m_Status.m_Reach > 0 ? 0.0 : ProgressAllowance(rest);
  const ZMJAITemplete& t = Templete(row);
  const double limit = s.minShanten <= 0 ? t.kanShantenLimit[0] : t.kanShantenLimit[1];
  ErrorLogger().Out("rest:%d  pc-com %f < cnd%f", rest, s.minShanten - a, limit);
  if (s.minShanten - a >= limit) return false;
  if (s.decidedHand >= 0) return false;
  // Multiplying by ten turns the kind into a tile. A kan of a dora tile is refused unless the
  // player is in riichi.
  if (MJPlayer(row).m_Status.m_Reach <= 0 && ZMJAIAssist::IsDoraTile(kind * 10)) return false;
  return true;
}

bool ZMJAI::KanPhaseAfterTumo(int row, int& action, std::vector<int>& positions) {
  if (positions.size() != 1) {
    ErrorLogger().Out("ZMJAI::KanPhaseAfterTumo(1)");
    return false;
  }
  const ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& hand = player.m_Hand;
  const int p = positions[0];
  const int n = static_cast<int>(hand.m_Tehai.size());
  const HaiID tile = p < 0 || p >= n ? hand.m_Tumo : hand.m_Tehai[p];
  if (tile < 0) return false;
  const int k = HaiKind(tile);
  if (State(row).minShanten >= 3 || !KanCommonCheck(row, k)) return false;
  if (player.m_Status.m_Reach <= 0) {
    for (const ZMJMentu& m : hand.m_Mentu) {
      // Adding to an open triplet keeps the single position passed in, unlike the concealed kan
      // below, which replaces it with four.
      if (m.m_NakiState != 0 && m.m_Kind == ZMJMentu::kKoutu && m.m_KeyKind == k) {
        action = 4;
        return true;
      }
    }
  }
  std::vector<int> four;
  for (int i = 0; i < n; ++i) {
    if (HaiKind(hand.m_Tehai[i]) == k) four.push_back(i);
  }
  // The drawn tile is listed as -1, since it has no place among the concealed tiles.
  if (hand.m_Tumo != -1 && HaiKind(hand.m_Tumo) == k) four.push_back(-1);
  if (four.size() != 4) return false;
  positions = four;
  action = 4;
  return true;
}

bool ZMJAI::AIKyushuKyuhai(int row) {
  ZMJHandInfo shape;
  if (ZMJAIAssist::GetKokusiShanten(MJPlayer(row).m_Hand, shape) != 0) {
    ErrorLogger().Out("ZMJAI::AIKyushuKyuhai(1)");
    return true;
  }
  if (shape.m_ShapeType != 3) {
    ErrorLogger().Out("ZMJAI::AIKyushuKyuhai(2)");
    return true;
  }
  // True means taking the draw; a shanten equal to the limit plays on. Both error paths above also
  // answer true.
  return shape.m_Shanten > Templete(row).kokusiLimit;
}

void ZMJAI::AIKokusiAnkanRon(int, int& action, std::vector<int>& positions) {
  // The answer is fixed: action 1, the same win code that AgariPhaseCommon gives, with no
  // positions.
  action = 1;
  positions.clear();
}
