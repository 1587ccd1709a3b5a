// Shanten numbers from tables generated at build time: the minimum of the
// normal shape over every split of the tiles, and the seven-pairs and
// thirteen-orphans forms, from the counts of the concealed tiles.
#pragma once

#include <cstdint>

#include "mahjong/rules/mj_records.h"

namespace zvn {

// The shanten of one split: complete sets, partial sets (pairs among
// them), pairs and single tiles, called sets included.
int SplitShanten(int sets, int partials, int pairs, int singles);

struct ConcealedCounts {
  std::uint8_t n[kKindCount];
  int tiles;
};

// The concealed tiles (the drawn one included) by kind; false for a hand
// the tables do not take: a tile that names no kind, more than fourteen
// concealed tiles or more than four of a kind, or more than four sets.
bool CountConcealed(const ZMJHandInfo& hand, ConcealedCounts& out);

// The lowest normal-shape shanten over every split, the hand's own sets
// counted as they are.
int TableNormalShanten(const ConcealedCounts& c, const ZMJHandInfo& hand);
int CountTitoiShanten(const ConcealedCounts& c);
// The shanten of one shape (1 normal, 2 seven pairs, 3 thirteen orphans)
// after discarding one tile of each kind the counts hold, the drawn tile
// among them; the entries of other kinds are left as they are. Each kind
// gives what the single-hand count of the hand without that tile gives.
void DiscardShanten(const ConcealedCounts& c, const ZMJHandInfo& hand, int shape, int (&out)[kKindCount]);
// Whether each tile kind added to a hand of thirteen tiles without a drawn
// one makes it a winning hand: kWin, kNoWin, or kAsk where the tables
// cannot tell (a fifth copy). False for a hand the tables do not take.
enum WaitAnswer : std::uint8_t { kNoWin, kWin, kAsk };
bool TableWaits(const ZMJHandInfo& hand, WaitAnswer (&out)[kKindCount]);
// Whether the hand's own sets are all complete sets of valid tiles, which
// the wait tables need.
bool TableTakesSets(const ZMJHandInfo& hand);
// The waits of thirteen concealed tiles (c) beside sets the tables take,
// given the hand's normal shanten and whether it is seven-pairs or
// thirteen-orphans tenpai (each false for a hand with sets).
void CountWaits(ConcealedCounts c, int normal, bool titoi, bool kokusi, WaitAnswer (&out)[kKindCount]);
int CountKokusiShanten(const ConcealedCounts& c);

}  // namespace zvn
