// The answer to an opponent's discard: every way of calling it is weighed
// against not calling by its expected points factor.
#include <algorithm>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

// Win chance by remaining draws (rows) and shanten after the call (columns).
constexpr double kNakiAgariRate[37][7] = {
    {0.0226, 0, 0, 0, 0, 0, 0},
    {0.0451, 0, 0, 0, 0, 0, 0},
    {0.0667, 0.0024, 0, 0, 0, 0, 0},
    {0.0882, 0.0047, 0, 0, 0, 0, 0},
    {0.1088, 0.0114, 0.0005, 0, 0, 0, 0},
    {0.1293, 0.0181, 0.001, 0, 0, 0, 0},
    {0.149, 0.028, 0.0031, 0.0002, 0, 0, 0},
    {0.1686, 0.0378, 0.0052, 0.0003, 0, 0, 0},
    {0.1874, 0.0496, 0.0097, 0.0013, 0.0001, 0, 0},
    {0.2061, 0.0613, 0.0142, 0.0023, 0.0002, 0, 0},
    {0.224, 0.0757, 0.0214, 0.005, 0.0008, 0.0001, 0},
    {0.2419, 0.09, 0.0285, 0.0076, 0.0014, 0.0001, 0},
    {0.259, 0.1066, 0.0381, 0.0123, 0.0033, 0.0006, 0.0001},
    {0.2761, 0.1232, 0.0476, 0.017, 0.0051, 0.0011, 0.0001},
    {0.2924, 0.1423, 0.0599, 0.0242, 0.0088, 0.0027, 0.0005},
    {0.3087, 0.1614, 0.0722, 0.0314, 0.0125, 0.0042, 0.0008},
    {0.3243, 0.1803, 0.0864, 0.0409, 0.0186, 0.0076, 0.0017},
    {0.3399, 0.1991, 0.1006, 0.0503, 0.0246, 0.0109, 0.0025},
    {0.3548, 0.2171, 0.1165, 0.0625, 0.0333, 0.0167, 0.0064},
    {0.3697, 0.235, 0.1324, 0.0747, 0.042, 0.0224, 0.0102},
    {0.3839, 0.2545, 0.1491, 0.0887, 0.0528, 0.0302, 0.0157},
    {0.3981, 0.2739, 0.1657, 0.1026, 0.0635, 0.0379, 0.0211},
    {0.4117, 0.2902, 0.1829, 0.1183, 0.0768, 0.0486, 0.026},
    {0.4252, 0.3065, 0.2001, 0.1339, 0.09, 0.0593, 0.0309},
    {0.4382, 0.324, 0.2178, 0.151, 0.1053, 0.0719, 0.0397},
    {0.4512, 0.3414, 0.2355, 0.1681, 0.1206, 0.0845, 0.0485},
    {0.4636, 0.3574, 0.2534, 0.1859, 0.1373, 0.0995, 0.0588},
    {0.4759, 0.3734, 0.2713, 0.2036, 0.154, 0.1144, 0.069},
    {0.4877, 0.3885, 0.2893, 0.2221, 0.1719, 0.1311, 0.0872},
    {0.4995, 0.4035, 0.3073, 0.2406, 0.1898, 0.1477, 0.1053},
    {0.5108, 0.4183, 0.3248, 0.259, 0.2083, 0.1653, 0.1176},
    {0.5221, 0.433, 0.3422, 0.2774, 0.2268, 0.1828, 0.1299},
    {0.5329, 0.4468, 0.3597, 0.2957, 0.2454, 0.2019, 0.1483},
    {0.5437, 0.4606, 0.3771, 0.3139, 0.2639, 0.2209, 0.1666},
    {0.554, 0.4746, 0.3938, 0.3322, 0.2823, 0.2395, 0.1845},
    {0.5642, 0.4885, 0.4105, 0.3504, 0.3006, 0.258, 0.2024},
    {0.5745, 0.5025, 0.4272, 0.3687, 0.319, 0.2766, 0.2203},
};

// Position of the last concealed tile of the kind, -1 none.
int LastOfKind(const std::vector<HaiID>& tehai, int kind, int skip = -1) {
  // The scan runs from the back, so a hand with several tiles of the kind yields the highest
  // position. Passing that result as skip in a second call finds the next lower one.
  for (int i = static_cast<int>(tehai.size()) - 1; i >= 0; --i) {
    if (i != skip && HaiKind(tehai[i]) == kind) return i;
  }
  return -1;
}

// Only melds with a nonzero m_NakiState open the hand; a meld with state 0 leaves it closed, as
// does having no melds.
bool IsClosedHand(const ZMJHandInfo& hand) {
  for (const ZMJMentu& m : hand.m_Mentu) {
    if (m.m_NakiState != 0) return false;
  }
  return true;
}

}  // namespace

// Both indexes are clamped, so 40 draws read row 36 and a shanten of -1 reads column 0. Ten draws
// at 1 shanten give 0.0757.
double ZMJAI::NakiAgariRate(int draws, int shanten) {
  return kNakiAgariRate[std::clamp(draws, 0, 36)][std::clamp(shanten, 0, 6)];
}

// Option 0, not calling, is the starting choice and its reason is not looked at, so the caller
// must have filled it. The comparisons are strict: on equal tensuRate and equal handValue the
// lower index stays, and a call has to be better than passing to be chosen.
int ZMJAI::PickBestNakiOption(const ZMJNakiOption (&o)[kOptionCount]) {
  int best = 0;
  for (int i = 1; i < kOptionCount; ++i) {
    if (o[i].reason != 0) continue;
    if (o[i].tensuRate > o[best].tensuRate ||
        (o[i].tensuRate == o[best].tensuRate && o[i].handValue > o[best].handValue)) {
      best = i;
    }
  }
  return best;
}

// Finds which concealed tiles an option would use with the discard. Option 0 uses none, 1 to 3 are
// runs with the discard as lowest, middle or highest tile, 4 is a triplet and 5 a kan. The hand
// must not hold a drawn tile. A false result leaves positions empty.
bool ZMJAI::GetSelHaiFromNakiAct(int row, int option, HaiID tile, ZMJNakiOption& rec) {
  rec.positions.clear();
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo != -1) {
    ErrorLogger().Out("ZMJAI::GetSelHaiFromNakiAct");
    return false;
  }
  if (tile < 0) return false;
  // A kind is suit times ten plus number, so kind 14 is the 4 of suit 1; kinds from 30 up are
  // honors and form no runs.
  const int k = HaiKind(tile), n = k % 10;
  const bool number = k < 30;
  auto pair = [&](int a, int b) {
    const int pa = LastOfKind(hand.m_Tehai, a), pb = LastOfKind(hand.m_Tehai, b);
    if (pa < 0 || pb < 0) return false;
    rec.positions = {pa, pb};
    return true;
  };
  switch (option) {
    case 0: return true;
    // The range of n keeps the run inside its suit. For kind 14 the hand must hold 15 and 16; for
    // kind 18 the sum k + 2 would be 20, which belongs to the next suit's range.
    case 1: return number && n >= 1 && n <= 7 && pair(k + 1, k + 2);
    case 2: return number && n >= 2 && n <= 8 && pair(k - 1, k + 1);
    case 3: return number && n >= 3 && n <= 9 && pair(k - 2, k - 1);
    case 4: {
      const int last = LastOfKind(hand.m_Tehai, k);
      // Skipping the tile just found forces a second, different one; a single tile of the kind
      // gives -1 here and the option fails.
      const int before = last < 0 ? -1 : LastOfKind(hand.m_Tehai, k, last);
      if (before < 0) return false;
      rec.positions = {before, last};
      return true;
    }
    case 5: {
      for (int i = 0; i < static_cast<int>(hand.m_Tehai.size()) && rec.positions.size() < 3; ++i) {
        if (HaiKind(hand.m_Tehai[i]) == k) rec.positions.push_back(i);
      }
      if (rec.positions.size() == 3) return true;
      rec.positions.clear();
      return false;
    }
    default: return false;
  }
}

// Narrows the six options step by step, then picks by expected points. A reason of 0 means an
// option is still in play, any other value records why it dropped out. False means no decision;
// true can also carry action 0 with no positions, when not calling came out best.
bool ZMJAI::NakiPhaseBeforeTumo(int row, HaiID tile, int& action, std::vector<int>& positions) {
  ZMJNakiOption* o = nakiOptions;
  static constexpr int kActions[kOptionCount] = {0, 3, 3, 3, 2, 4};
  for (int i = 0; i < kOptionCount; ++i) {
    // Done before the first return, so that calls judged for an earlier discard do not still look
    // valid in nakiOptions.
    if (i > 0) o[i].reason = 8;
    o[i].action = kActions[i];
  }
  const ZMJRoundInfo& round = MJRound();
  if (round.m_PonCheck < 0 && round.m_TiiCheck < 0) return false;
  for (int i = 1; i < kOptionCount; ++i) o[i].reason = 9;
  ZMJAIState& s = State(row);
  if (s.decidedHand == 0 || s.decidedHand == 1) return false;
  const ZMJPlayerInfo& player = MJPlayer(row);
  const int k = HaiKind(tile);
  // An option whose call the match refused stays refused.
  auto allowed = [&](int i) {
    if (i >= 1 && i <= 3) return round.m_TiiCheck >= 0;
    if (i == 4) return round.m_PonCheck >= 0;
    // The kan option passes here because KanCommonCheck tests m_KanCheck further down.
    return true;
  };
  for (int i = 0; i < kOptionCount; ++i) {
    if (!allowed(i)) {
      o[i].reason = 8;
      continue;
    }
    if (!GetSelHaiFromNakiAct(row, i, tile, o[i])) {
      o[i].reason = 1;
      continue;
    }
    o[i].reason = 0;
    // Each option changes its own copy of the hand, so the match's hand stays as it is while the
    // calls are compared.
    o[i].hand = player.m_Hand;
    if (i == 0) continue;
    o[i].hand.PullUp(o[i].positions, i <= 4, o[i].callTiles);
    // The claimed discard joins the tiles from the hand before AddMentu, so that the meld is built
    // with it.
    o[i].callTiles.push_back(tile);
    o[i].hand.AddMentu(row, 1, o[i].callTiles);
  }
  auto valid = [&](int i) { return o[i].reason == 0; };
  if (round.m_PonCheck >= 0 && !valid(4)) {
    ErrorLogger().Out("%s", "ZMJAI::NakiPhaseBeforeTumo(1)ポン"_sj);
    return false;
  }
  if (round.m_TiiCheck >= 0 && !valid(1) && !valid(2) && !valid(3)) {
    ErrorLogger().Out("%s", "ZMJAI::NakiPhaseBeforeTumo(1)チー"_sj);
    return false;
  }
  // Outside 1 to 4 shanten the runs and the triplet drop out, while the kan option stays for its
  // own check.
  if (s.minShanten < 1 || s.minShanten > 4) {
    for (int i = 1; i <= 4; ++i) {
      if (valid(i)) o[i].reason = 10;
    }
  }
  const bool valued = ZMJAIAssist::GetYakuhaiCount(k, player.m_Status) > 0;
  // A triplet of a valued dora tile is taken at once, without weighing points, provided no kan is
  // on offer. It must still be valid here, so the shanten range above applies to it too.
  if (valid(4) && round.m_KanCheck < 0 && valued && ZMJAIAssist::IsDoraTile(tile)) {
    for (int i = 1; i <= 3; ++i) {
      if (valid(i)) o[i].reason = 2;
    }
    action = 2;
    positions = o[4].positions;
    return true;
  }
  for (int i = 1; i <= 4; ++i) {
    if (!valid(i)) continue;
    ZMJAIAssist::KuikaeMarkHand(o[i].kuikaeMarks, o[i].hand, o[i].callTiles);
    // An option is dropped when every tile left would be barred from discard. The test for empty
    // is needed because all_of is true for an empty list.
    const bool all = !o[i].kuikaeMarks.empty() &&
                     std::all_of(o[i].kuikaeMarks.begin(), o[i].kuikaeMarks.end(), [](std::uint8_t m) { return m; });
    if (all) o[i].reason = 3;
  }
  for (int i = 0; i < kOptionCount; ++i) {
    if (!valid(i)) continue;
    int shanten = 8;
    ZMJAIAssist::GetNormalShanten(o[i].hand, &o[i].breakdowns, 0, &shanten);
    // Clamped to the columns of the win chance table; a result still at the initial 8 counts as 6.
    o[i].shanten = std::clamp(shanten, 0, 6);
  }
  for (int i = 1; i <= 4; ++i) {
    // A run or triplet must lower the shanten: with option 0 at 2, a call that leaves 2 is dropped
    // and one that leaves 1 stays. The kan is exempt.
    if (valid(i) && o[i].shanten >= o[0].shanten) o[i].reason = 4;
  }
  if (valid(5) && !KanCommonCheck(row, k)) o[5].reason = 7;
  bool any = false;
  for (int i = 1; i < kOptionCount; ++i) any = any || valid(i);
  if (!any) return false;
  const bool closed = IsClosedHand(player.m_Hand);
  // With rule 0 at zero, a closed hand is opened only for a valued tile or, when decidedHand is 2,
  // for an honor or a tile of the target suit. Otherwise all calls end here, the kan included.
  if (closed && MJRule()[0] == 0) {
    bool safe = valued;
    if (s.decidedHand == 2) {
      safe = safe || k >= 30 || k / 10 == ZMJAIAssist::GetSometeSuit(player.m_Hand);
    }
    if (!safe) {
      for (int i = 1; i < kOptionCount; ++i) {
        if (valid(i)) o[i].reason = 6;
      }
      return false;
    }
  }
  for (int i = 0; i < kOptionCount; ++i) {
    if (!valid(i)) continue;
    SetTatuGrade(row, o[i].breakdowns, o[i].grades);
    if (o[i].breakdowns.empty()) continue;
    SetTatuCompoYakuKitaiHansu(row, o[i].breakdowns, o[i].grades, s.decidedHand == 2);
    ApplyTensuBairitu(row, o[i].grades);
    long long sum = 0;
    for (const ZMJSutehaiInfo& g : o[i].grades) sum += g.m_TotalGrade;
    // The mean total grade over the breakdowns, which PickBestNakiOption uses to settle equal
    // tensuRate values.
    o[i].handValue = static_cast<int>(sum / static_cast<long long>(o[i].grades.size()));
    o[i].kitaiHansu = GetKitaiHansu(o[i].grades);
  }
  // Passing keeps riichi possible for a closed hand, so half of its expected han is credited to
  // option 0.
  if (closed) o[0].kitaiHansu += 0.5 * GetReachKitaiHansu(row);
  if (valid(5)) {
    o[5].kitaiHansu *= 1.3;
    // Tested after the 1.3 factor: 3.8 han becomes 4.94 and stays, 4 becomes 5.2 and is dropped.
    if (o[5].kitaiHansu >= 5) o[5].reason = 11;
  }
  const int rest = RestRow();
  for (int i = 0; i < kOptionCount; ++i) {
    if (!valid(i)) continue;
    o[i].agariRate = NakiAgariRate(rest, o[i].shanten);
    o[i].tensuRate = GetTensuBairitu(o[i].kitaiHansu) * o[i].agariRate;
  }
  const int best = PickBestNakiOption(nakiOptions);
  for (int i = 0; i < kOptionCount; ++i) {
    // The chosen option keeps reason 0, and those that lost on points are told apart by 5.
    if (i != best && valid(i)) o[i].reason = 5;
  }
  action = o[best].action;
  positions = o[best].positions;
  return true;
}
