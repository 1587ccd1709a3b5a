/*
 * Turns the outcome of a hand into point changes and prepares the round for the next hand. The
 * payment functions return ZMJPointChange values and touch no record, so the caller has to apply
 * them; MatchEndStep works on the totals that result. Only NextHand writes to the records passed
 * in.
 */
#include "mahjong/match/settlement.h"

namespace {

int BySlotValue(int value, const int (&points)[3]) { return value >= 0 && value <= 2 ? points[value] : 0; }

}  // namespace

int ZMJSettlement::HonbaPoints(int slot7) { return BySlotValue(slot7, {0, 300, 1500}); }

int ZMJSettlement::NotenPoints(int slot6) { return BySlotValue(slot6, {0, 1500, 3000}); }

int ZMJSettlement::WinPoints(int evaluated, int slot7, int honba) { return evaluated + HonbaPoints(slot7) * honba; }

int ZMJSettlement::ItemPointsForLimit(int limit) { return limit >= 5 ? 100 : limit >= 1 ? 50 : 10; }

ZMJPointChange ZMJSettlement::WinPayment(int winner, int points, int limit) {
  if (winner == 0) return {0, -points, 0};
  return {-points, 0, ItemPointsForLimit(limit)};
}

ZMJPointChange ZMJSettlement::DepositPayment(int winner, int deposits) {
  const int points = deposits * kStickPoints;
  return winner == 0 ? ZMJPointChange{points, 0, 0} : ZMJPointChange{0, points, 0};
}

ZMJPointChange ZMJSettlement::NagashiPayment(int mask) {
  if (mask == 1) return {0, -kNagashiPoints, 0};
  if (mask == 2) return {-kNagashiPoints, 0, 0};
  return {};
}

ZMJPointChange ZMJSettlement::TenpaiPayment(const std::uint8_t tenpai[2], int slot6) {
  const int p = NotenPoints(slot6);
  if (tenpai[0] && !tenpai[1]) return {p, -p, 0};
  if (tenpai[1] && !tenpai[0]) return {-p, p, 0};
  return {};
}

int ZMJSettlement::DeclaredSticks(const ZMJPlayerStatus& pc, const ZMJPlayerStatus& com) {
  return (pc.m_Reach > 0 ? 1 : 0) + (com.m_Reach > 0 ? 1 : 0);
}

int ZMJSettlement::MatchEndStep(int pcPoints, int comPoints) {
  // The computer is tested first, so if both are at 0 or below the user wins.
  if (comPoints <= 0) return 620;
  if (pcPoints <= 0) return 640;
  return 0;
}

void ZMJSettlement::NextHand(ZMJRoundInfo& round, ZMJPlayerStatus& pc, ZMJPlayerStatus& com) {
  if (round.m_Renchan) {
    ++round.m_Honba;
    round.m_ReachBou += DeclaredSticks(pc, com);
    return;
  }
  round.m_Honba = 0;
  round.NextKyoku();
  // The computer's seat is derived from the user's new one, so the order matters: seats 0 and 2
  // become 2 and 0.
  pc.m_Kaze = pc.m_Kaze != 0 ? 0 : 2;
  com.m_Kaze = pc.m_Kaze == 0 ? 2 : 0;
}

// Each girl spans six results: girl 1 gives 16 to 20 for 0 to 4 hearts, and 5 hearts give 21,
// equal to LostMatchResult(1).
int ZMJSettlement::WonMatchResult(int girl, int hearts) { return 10 + 6 * girl + hearts; }

int ZMJSettlement::LostMatchResult(int girl) { return 15 + 6 * girl; }
