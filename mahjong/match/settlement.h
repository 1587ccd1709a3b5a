// The arithmetic of the end of a hand: what a win, the riichi deposits, a
// nagashi mangan and the tenpai payments move, how the next hand is set up
// and what a finished match returns. Pure functions over the records that
// allocate nothing; the step machine hands the changes to the info panel,
// which moves the points.
#pragma once

#include <cstdint>

#include "mahjong/rules/mj_records.h"

// A change of the user's points, the computer's points and the item points.
struct ZMJPointChange {
  int pc = 0;
  int com = 0;
  int item = 0;
  bool operator==(const ZMJPointChange&) const = default;
};

class ZMJSettlement {
 public:
  static constexpr int kNagashiPoints = 8000;
  static constexpr int kStickPoints = 1000;

  // Rule slot 7, the points per honba added to a win, and slot 6, the
  // no-tenpai payment, by their values 0 to 2; a script value outside
  // them counts as 0.
  static int HonbaPoints(int slot7);
  static int NotenPoints(int slot6);
  // The evaluated points plus the honba payment.
  static int WinPoints(int evaluated, int slot7, int honba);
  // The item points the user earns when the computer wins, by the limit
  // class of its hand: 100 from 5 up, 50 for 1 to 4, else 10.
  static int ItemPointsForLimit(int limit);
  // A win is no transfer: the loser pays the points (the user earning item
  // points when the computer won), the winner gets nothing from it.
  // winner 0 the user, 1 the computer.
  static ZMJPointChange WinPayment(int winner, int points, int limit);
  // The winner takes the sticks on the table.
  static ZMJPointChange DepositPayment(int winner, int deposits);
  // Nagashi mangan by the mask's player (1 the user, 2 the computer): the
  // other one pays 8000, and nobody receives it. Both or none: nothing.
  static ZMJPointChange NagashiPayment(int mask);
  // Only one player tenpai: the other pays it the slot-6 value.
  static ZMJPointChange TenpaiPayment(const std::uint8_t tenpai[2], int slot6);
  // The players whose riichi is declared: their sticks are on the table but
  // not yet in the deposits.
  static int DeclaredSticks(const ZMJPlayerStatus& pc, const ZMJPlayerStatus& com);
  // Where a settled hand goes: 620 the computer has no points left (the
  // user won the match), 640 the user has none, 0 the match goes on.
  static int MatchEndStep(int pcPoints, int comPoints);
  // The round moves on. The dealer stays (renchan flag): one more honba,
  // the declared sticks join the deposits. Else honba 0, the next hand
  // number (and wind), and the seats swap: the user becomes East unless it
  // was East, then West. Declared sticks of a dealer change are lost.
  static void NextHand(ZMJRoundInfo& round, ZMJPlayerStatus& pc, ZMJPlayerStatus& com);
  // The match results the scenario reads: a won match against girl with
  // hearts before the win (a won match at 5 hearts reads as a lost one),
  // and a lost one.
  static int WonMatchResult(int girl, int hearts);
  static int LostMatchResult(int girl);
};
