// The five discard strategies: every candidate gets a grade (higher is
// worth keeping) and the lowest is discarded.
#include <algorithm>
#include <cmath>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

// Weights of waits by kind; indexes that are no tile hold 0. Ends of a suit weigh more than its
// middle: 1.3287 for a 1 against 0.5793 for a 4 in the first suit.
constexpr double kMatiWeight[kKindCount] = {
    0,      1.3287, 0.9186, 0.6717, 0.5793, 0.5857, 0.5752, 0.6692, 0.9132, 1.3205,
    0,      1.3274, 0.9511, 0.6882, 0.6023, 0.6043, 0.5905, 0.6847, 0.9444, 1.3264,
    0,      1.3346, 0.9587, 0.6991, 0.603,  0.6065, 0.6008, 0.698,  0.9546, 1.3369,
    0,      1.5572, 1.6083, 1.6083, 1.6594, 1.4963, 1.5013, 1.4955, 0,      0,
};

// Progress chance by remaining draws at 1 and 2 shanten.
constexpr double kProgress[37][2] = {
    {0, 0},           {0, 0},           {0, 0},           {0, 0},           {0, 0},
    {0, 0},           {0.0127, 0},      {0.0253, 0},      {0.0555, 0.0116}, {0.0856, 0.0232},
    {0.1218, 0.0528}, {0.158, 0.0823},  {0.1947, 0.1205}, {0.2313, 0.1587}, {0.2631, 0.197},
    {0.2949, 0.2353}, {0.3287, 0.2738}, {0.3625, 0.3123}, {0.3952, 0.3463}, {0.4279, 0.3803},
    {0.4556, 0.4155}, {0.4832, 0.4506}, {0.5119, 0.4816}, {0.5406, 0.5125}, {0.5633, 0.5404},
    {0.586, 0.5683},  {0.6084, 0.594},  {0.6307, 0.6197}, {0.6516, 0.6412}, {0.6725, 0.6626},
    {0.6911, 0.6829}, {0.7097, 0.7032}, {0.7263, 0.7195}, {0.7429, 0.7358}, {0.7575, 0.7502},
    {0.772, 0.7646},  {0.7866, 0.779},
};

// Candidates run parallel to the concealed tiles, with the drawn tile after them; the loops below
// rely on this order.
HaiID CandTile(const ZMJHandInfo& hand, std::size_t i) {
  return i < hand.m_Tehai.size() ? hand.m_Tehai[i] : hand.m_Tumo;
}

}  // namespace

double ZMJAI::MatiWeight(int kind) { return IsKindIndex(kind) ? kMatiWeight[kind] : 0.0; }

double ZMJAI::ProgressChance(int draws, int shanten) {
  // Only 1 and 2 shanten have a chance here. The table also starts with zeros, so a result of 0
  // can come from too few draws as well, and NearShantenPhaseAfterTumo handles that case apart.
  if (shanten < 1 || shanten > 2) return 0.0;
  return kProgress[std::clamp(draws, 0, 36)][shanten - 1];
}

int ZMJAI::PickMinGrade(const ZMJHandInfo& hand, const std::vector<ZMJSutehaiCand>& cands) {
  if (cands.empty()) return 0;
  std::size_t best = 0;
  for (std::size_t i = 1; i < cands.size(); ++i) {
    // Equal grades go to the later candidate, so a tie with the drawn tile discards the drawn
    // tile. Grades 5, 3, 3 with a drawn tile last select index 2, returned as -1.
    if (cands[i].m_Grade <= cands[best].m_Grade) best = i;
  }
  if (hand.m_Tumo != -1 && best + 1 == cands.size()) return -1;
  return static_cast<int>(best);
}

void ZMJAI::TrimBreakdowns() {
  if (breakdowns.empty()) return;
  std::size_t keep = 1;
  // Keeps the leading run of breakdowns that share the first one's shanten and have shape 1.
  // Shantens 2, 2, 3 keep two. The first entry stays whatever its shape, so the list never becomes
  // empty here.
  while (keep < breakdowns.size() && breakdowns[keep].m_Shanten == breakdowns[0].m_Shanten &&
         breakdowns[keep].m_ShapeType == 1) {
    ++keep;
  }
  ZMJAIAssist::ResizeBreakdowns(breakdowns, keep);
}

// ---- the common finish ----

void ZMJAI::MarkRaisingDiscards(int row, int shape) {
  // Shape 2 is seven pairs, 3 is thirteen orphans and any other value a normal hand. The
  // strategies run this before they read m_ShantenUp.
  ZMJPlayerInfo& p = MJPlayer(row);
  if (shape == 2) ZMJAIAssist::SetTitoiShantenSagariMark(p.m_Hand, p.m_Sutehai.m_Cand);
  else if (shape == 3) ZMJAIAssist::SetKokusiShantenSagariMark(p.m_Hand, p.m_Sutehai.m_Cand);
  else ZMJAIAssist::SetNormalShantenSagariMark(p.m_Hand, p.m_Sutehai.m_Cand);
}

void ZMJAI::AddKuikaePenalty(int row) {
  std::vector<ZMJSutehaiCand>& cands = MJPlayer(row).m_Sutehai.m_Cand;
  for (std::size_t i = 0; i < cands.size() && i < kuikaeMarks.size(); ++i) {
    // Large enough to outweigh the other adjustments, so a barred tile is picked only when no
    // unbarred one remains. Candidates beyond the end of the marks get no penalty.
    if (kuikaeMarks[i]) cands[i].m_Grade += 99000;
  }
}

void ZMJAI::FinishDiscard(int row, std::vector<int>& positions) {
  const ZMJPlayerInfo& p = MJPlayer(row);
  // Appends rather than replaces. ReachPhaseAfterTumo and KanPhaseAfterTumo accept exactly one
  // position, so the list should be empty when a strategy starts.
  positions.push_back(PickMinGrade(p.m_Hand, p.m_Sutehai.m_Cand));
}

namespace {
void AddRaisePenalty(std::vector<ZMJSutehaiCand>& cands) {
  for (ZMJSutehaiCand& c : cands) {
    // Pushes discards that move the hand away from ready behind the others, since the lowest grade
    // goes first.
    if (c.m_ShantenUp) c.m_Grade += 1000;
  }
}
}  // namespace

// ---- tenpai ----

int ZMJAI::TenpaiGradeValue(double rate, double points, double avgRate, double avgPoints, int a, int b) {
  // The weights a and b are percentages that blend the candidate's own value with the average.
  // With a at 60, a rate of 0.5 and an average of 0.3 give 0.42.
  const double x = (a * rate + (100 - a) * avgRate) * 0.01;
  double y = (b * points + (100 - b) * avgPoints) * 0.01;
  if (y < 400) y = 400;
  // The sign is turned because the best discard needs the lowest grade. A rate of 0.42 and 4000
  // points give -170. The added 0.005 lets points count even at a rate of zero.
  return static_cast<int>(((x + 0.005) * y + 5) * -0.1);
}

double ZMJAI::AgariRateValue(double hits, double pool, int draws) {
  double miss = 1.0;
  for (int i = 0; i < draws; ++i) {
    const double d = pool - i;
    if (d <= 0) {
      ErrorLogger().Out("ZMJAI::CalcAgariRate(2)");
      break;
    }
    // Multiplies the chances of missing on each draw, with the pool one smaller every time. Four
    // hits in a pool of 40 over two draws give 1 - 0.9 * 0.8974, about 0.19.
    miss *= 1.0 - hits / d;
  }
  return 1.0 - miss;
}

double ZMJAI::CalcAgariRate(int row, int c) {
  const ZMJSutehaiInfo& block = MJPlayer(row).m_Sutehai;
  if (c < 0 || c >= static_cast<int>(block.m_Cand.size()) || block.m_Cand[c].m_Mati.empty()) {
    ErrorLogger().Out("ZMJAI::CalcAgariRate(1)");
    return 0.0;
  }
  const ZMJSutehaiCand& cand = block.m_Cand[c];
  // Halves the distance of each weight from 1, so 1.3287 becomes about 1.164. In furiten every
  // kind gets a flat 0.5 and the differences between waits vanish.
  auto w = [&](int kind) { return cand.m_Furiten ? 0.5 : (MatiWeight(kind) + 1) * 0.5; };
  double hits = 0.0;
  for (std::size_t i = 0; i < cand.m_Mati.size() && i < cand.m_MatiCnt.size(); ++i) {
    hits += cand.m_MatiCnt[i] * w(cand.m_Mati[i]);
  }
  int unseen[kKindCount];
  ZMJAIAssist::GetRestCntTbl(row, unseen);
  double pool = 0.0;
  // The pool uses the same weights as the hits; otherwise their ratio would not be a chance.
  for (int k = 0; k < kKindCount; ++k) pool += unseen[k] * w(k);
  return AgariRateValue(hits, pool, MJStock().GetRestTumoCnt());
}

double ZMJAI::CalcAverageAgariTensu(int row, int c, double* han, bool* noYaku) {
  if (noYaku) *noYaku = false;
  if (han) *han = 0.0;
  const ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& hand = player.m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  // Without a drawn tile nothing can take the place of a discarded one, so only the index just
  // past the concealed tiles is accepted.
  if ((hand.m_Tumo == -1 && c != n) || c < 0 || c > n || c >= static_cast<int>(player.m_Sutehai.m_Cand.size())) {
    ErrorLogger().Out("ZMJAI::CalcAverageAgariTensu(1)");
    return 0.0;
  }
  const ZMJSutehaiCand& cand = player.m_Sutehai.m_Cand[c];
  if (cand.m_Mati.empty()) {
    ErrorLogger().Out("ZMJAI::CalcAverageAgariTensu(2)");
    return 0.0;
  }
  // Records kept from call to call, so that their buffers serve again.
  thread_local ZMJHandInfo copy, best;
  copy = hand;
  if (c != n) {
    // The drawn tile takes the discard's place and the hand is sorted again. When the drawn tile
    // itself is discarded, the concealed tiles are already right.
    copy.m_Tehai[c] = hand.m_Tumo;
    copy.SortTehai();
  }
  copy.m_AgariType = 1;
  double sumP = 0.0, sumH = 0.0;
  int total = 0;
  for (std::size_t i = 0; i < cand.m_Mati.size() && i < cand.m_MatiCnt.size(); ++i) {
    const int count = cand.m_MatiCnt[i];
    // Each awaited kind is placed as the winning tile in turn and the hand is scored with it.
    copy.m_Tumo = cand.m_Mati[i] * 10;
    double h = 0.0, p = 0.0;
    const int result = ZMJAIAssist::CalcBestAgari(copy, player.m_Status, best);
    if (result == 0) {
      const int raw = best.m_YakuInfo.m_Han;
      static constexpr int kLimitHan[6] = {0, 5, 6, 8, 11, 15};
      // Values from 100 up are limit hands in steps of a hundred: 200 becomes 6 han and 300
      // becomes 8. From 1000 on the value is 15, and smaller values are plain han.
      h = raw >= 1000 ? 15 : raw >= 100 ? kLimitHan[std::min(raw / 100, 5)] : raw;
      p = best.m_YakuInfo.m_Tensu;
    } else if (result == 4) {
      // One wait without yaku is enough to set the flag. It adds no points, but its tiles still
      // count in the total and pull the average down.
      if (noYaku) *noYaku = true;
    } else {
      ErrorLogger().Out("ZMJAI::CalcAverageAgariTensu(2)");
    }
    sumP += p * count;
    sumH += h * count;
    total += count;
  }
  if (total <= 0) return 0.0;
  if (han) *han = sumH / total;
  // The mean is weighted by tiles left: three tiles at 2000 and one at 8000 give 3500.
  return sumP / total;
}

void ZMJAI::GetTenpaiGrade(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  std::vector<ZMJSutehaiCand>& cands = player.m_Sutehai.m_Cand;
  // The grades need one candidate for each concealed tile plus the drawn one; any other count
  // leaves them untouched.
  if (cands.size() != player.m_Hand.m_Tehai.size() + 1) {
    ErrorLogger().Out("ZMJAI::GetTenpaiGrade(1)");
    return;
  }
  const std::size_t n = cands.size();
  thread_local std::vector<double> rate, points;
  rate.assign(n, 0.0);
  points.assign(n, 0.0);
  double sumR = 0.0, sumP = 0.0;
  int with = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (cands[i].m_Mati.empty()) continue;
    // Discarding either of two equal tiles leaves the same hand.
    std::size_t same = i;
    for (std::size_t j = 0; j < i && same == i; ++j) {
      // Whole tiles are compared, not just kinds, so two tiles of one kind with different ids are
      // calculated separately.
      if (!cands[j].m_Mati.empty() && CandTile(player.m_Hand, j) == CandTile(player.m_Hand, i)) same = j;
    }
    if (same != i) {
      rate[i] = rate[same];
      points[i] = points[same];
    } else {
      rate[i] = CalcAgariRate(row, static_cast<int>(i));
      points[i] = CalcAverageAgariTensu(row, static_cast<int>(i));
    }
    sumR += rate[i];
    sumP += points[i];
    ++with;
  }
  // Averages cover only the discards that leave a wait. They must be complete before grading,
  // hence the two passes.
  const double avgR = with ? sumR / with : 0.0, avgP = with ? sumP / with : 0.0;
  const ZMJAITemplete& t = Templete(row);
  for (std::size_t i = 0; i < n; ++i) {
    cands[i].m_Grade = cands[i].m_Mati.empty()
                           ? 0
                           : TenpaiGradeValue(rate[i], points[i], avgR, avgP, t.tenpaiRateWeight, t.tenpaiPointWeight);
    // A small push towards keeping dora, enough to decide between nearly equal grades.
    if (ZMJAIAssist::IsDoraTile(CandTile(player.m_Hand, i))) cands[i].m_Grade += 4;
  }
}

// ---- the five strategies ----

void ZMJAI::TenpaiPhaseAfterTumo(int row, int&, std::vector<int>& positions) {
  // This assigns the grades, so the penalties have to be added after it.
  GetTenpaiGrade(row);
  MarkRaisingDiscards(row, 1);
  AddRaisePenalty(MJPlayer(row).m_Sutehai.m_Cand);
  AddKuikaePenalty(row);
  FinishDiscard(row, positions);
}

// Unlike the normal-shape strategies, this one adds no kuikae penalty: seven pairs is a closed
// hand, so no call comes before its discard.
void ZMJAI::TitoiPhaseAfterTumo(int row, int&, std::vector<int>& positions) {
  ZMJPlayerInfo& p = MJPlayer(row);
  TrimBreakdowns();
  SetTatuGrade(row, breakdowns, m_TatuCompo);
  GetTatuGradeAverage(p.m_Hand, p.m_Sutehai.m_Cand, breakdowns, m_TatuCompo, 0);
  MarkRaisingDiscards(row, 2);
  AddRaisePenalty(p.m_Sutehai.m_Cand);
  FinishDiscard(row, positions);
}

void ZMJAI::KokusiPhaseAfterTumo(int row, int&, std::vector<int>& positions) {
  ZMJPlayerInfo& p = MJPlayer(row);
  TrimBreakdowns();
  // Thirteen orphans has its own grading; the averaging and the raise penalty then work as for the
  // other shapes.
  SetTatuKokusiGrade(row, breakdowns, m_TatuCompo);
  GetTatuGradeAverage(p.m_Hand, p.m_Sutehai.m_Cand, breakdowns, m_TatuCompo, 0);
  MarkRaisingDiscards(row, 3);
  AddRaisePenalty(p.m_Sutehai.m_Cand);
  FinishDiscard(row, positions);
}

void ZMJAI::FarShantenPhaseAfterTumo(int row, int&, std::vector<int>& positions) {
  ZMJPlayerInfo& p = MJPlayer(row);
  TrimBreakdowns();
  SetTatuGrade(row, breakdowns, m_TatuCompo);
  GetTatuGradeAverage(p.m_Hand, p.m_Sutehai.m_Cand, breakdowns, m_TatuCompo, 0);
  MarkRaisingDiscards(row, 1);
  AddRaisePenalty(p.m_Sutehai.m_Cand);
  if (State(row).decidedHand == 2) {
    const int target = ZMJAIAssist::GetSometeSuit(p.m_Hand);
    for (std::size_t i = 0; i < p.m_Sutehai.m_Cand.size(); ++i) {
      const int suit = HaiSuit(CandTile(p.m_Hand, i));
      // For a one-suit hand, tiles of other suits go first; honors, suit 3, are spared. The 2000
      // outweighs the raise penalty: an off-suit tile graded 50 that raises shanten ends at -950.
      if (suit != 3 && suit != target) p.m_Sutehai.m_Cand[i].m_Grade -= 2000;
    }
  }
  AddKuikaePenalty(row);
  FinishDiscard(row, positions);
}

void ZMJAI::NearShantenPhaseAfterTumo(int row, int&, std::vector<int>& positions) {
  ZMJPlayerInfo& p = MJPlayer(row);
  ZMJAIState& s = State(row);
  const double e = ProgressChance(MJStock().GetRestTumoCnt(), s.minShanten);
  // With no chance of progress only the best breakdowns matter. Otherwise those of higher shanten
  // stay in and are scaled by the chance below.
  if (e == 0) TrimBreakdowns();
  SetTatuGrade(row, breakdowns, m_TatuCompo);
  ScaleTatuGradeOverShanten(breakdowns, m_TatuCompo, s.minShanten, e);
  SetTatuCompoYakuKitaiHansu(row, breakdowns, m_TatuCompo, s.decidedHand == 2);
  ApplyTensuBairitu(row, m_TatuCompo);
  const int best = GetBestTatuCompoGrade(breakdowns, m_TatuCompo);
  // The best grade times the progress chance goes in where the other strategies pass 0. It is
  // taken after yaku and points have been worked into the grades.
  GetTatuGradeAverage(p.m_Hand, p.m_Sutehai.m_Cand, breakdowns, m_TatuCompo, static_cast<int>(best * e));
  MarkRaisingDiscards(row, 1);
  for (ZMJSutehaiCand& c : p.m_Sutehai.m_Cand) {
    if (!c.m_ShantenUp) continue;
    // The chance is below 1, so dividing raises a positive grade: 300 at 0.158 becomes 1898. A
    // chance of zero cannot divide and gets the flat 1000 instead.
    if (e != 0) c.m_Grade = static_cast<int>(c.m_Grade / e);
    else c.m_Grade += 1000;
  }
  AddKuikaePenalty(row);
  FinishDiscard(row, positions);
}
