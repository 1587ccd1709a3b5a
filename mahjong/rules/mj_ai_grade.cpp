// Grades of the sets of every shanten breakdown and the tile grades drawn
// from them: a tile is worth what the sets it belongs to are worth.
#include <algorithm>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/spare_records.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

// Columns: numbers 1-9, valued honour, other honour.
constexpr int kNormalBase[7][11] = {
    {62, 65, 69, 69, 69, 69, 69, 65, 62, 117, 58},
    {532, 658, 672, 672, 672, 658, 532, 0, 0, 0, 0},
    {418, 438, 458, 458, 458, 458, 458, 438, 418, 797, 398},
    {418, 438, 458, 458, 458, 458, 458, 438, 418, 797, 398},
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10},
    {60, 60, 62, 62, 62, 62, 60, 60, 0, 0, 0},
    {63, 65, 69, 69, 69, 65, 63, 0, 0, 0, 0},
};

// Rows go by m_Kind - 1 and columns by GradeColumn, as in kNormalBase. Terminals and honours
// dominate: in the first row a 1 is worth 991 and a 5 only 58.
constexpr int kKokusiBase[7][11] = {
    {991, 78, 78, 58, 58, 58, 78, 78, 991, 991, 991},
    {564, 190, 170, 170, 170, 190, 564, 0, 0, 0, 0},
    {680, 255, 255, 255, 255, 255, 255, 255, 680, 680, 680},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {991, 25, 25, 5, 5, 5, 25, 25, 991, 991, 991},
    {467, 49, 29, 29, 29, 29, 49, 467, 0, 0, 0},
    {467, 34, 29, 29, 29, 34, 467, 0, 0, 0, 0},
};

// A small addition that separates tiles whose average grades are close: 3 for a 5, 0 for a 1 or 9.
// Kinds that are not tiles get 0 before either table is indexed.
int PositionBonus(int kind) {
  static constexpr int kNumber[10] = {0, 0, 1, 2, 3, 3, 3, 2, 1, 0};
  static constexpr int kHonour[8] = {0, 2, 1, 1, 0, 3, 3, 3};
  if (!IsTileKind(kind)) return 0;
  return kind < 30 ? kNumber[kind % 10] : kHonour[kind - 30];
}

// The valued column depends on the player's status, so the same wind can fall in column 9 for one
// player and 10 for the other.
int GradeColumn(int kind, const ZMJPlayerStatus& status) {
  if (kind < 30) return std::clamp(kind % 10 - 1, 0, 8);
  return ZMJAIAssist::GetYakuhaiCount(kind, status) > 0 ? 9 : 10;
}

int PairCount(const ZMJHandInfo& b) {
  int p = 0;
  for (const ZMJMentu& m : b.m_Mentu) p += m.m_Kind == ZMJMentu::kToitu;
  return p;
}

int U(const int* unseen, int kind) { return IsKindIndex(kind) ? unseen[kind] : 0; }

}  // namespace

// Gives each breakdown a record and each of its sets a grade entry at the same index, the pairing
// that the later steps rely on. Old contents are cleared, so this has to run before grades or
// expected han are written.
void ZMJAI::PrepareTatuCompo(const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records) {
  thread_local std::vector<ZMJSutehaiInfo> spare;
  ResizeKeepingSpares(records, owner.size(), spare);
  for (std::size_t i = 0; i < owner.size(); ++i) {
    records[i].Clear();
    records[i].m_TatuGrade.assign(owner[i].m_Mentu.size(), ZMJTatuGrade());
  }
}

// Counts the unseen tiles that would improve a set. The result multiplies the base grade, so a
// partial whose tiles are all gone is worth 0, while complete sets return 1 and keep their base.
int ZMJAI::CountTatuAcceptance(int k, int type, const int* unseen, int pairs) {
  const int m = k % 10;
  switch (type) {
    case ZMJMentu::kToitu:
      // The only pair of a breakdown also serves as its head, which earns one extra.
      return U(unseen, k) + (pairs == 1 ? 1 : 0);
    case ZMJMentu::kShuntu:
    case ZMJMentu::kKoutu:
    case ZMJMentu::kKantu:
      return 1;
    case ZMJMentu::kTanki:
      if (k >= 30) return U(unseen, k);
      return U(unseen, k) + (m > 1 ? U(unseen, k - 1) : 0) + (m < 9 ? U(unseen, k + 1) : 0);
    case ZMJMentu::kRyanmen:
      // The edge tests keep the wait in the suit: 1-2 (key 1) counts only the 3, and 8-9 (key 8)
      // only the 7.
      return (m >= 2 ? U(unseen, k - 1) : 0) + (m <= 7 ? U(unseen, k + 2) : 0);
    case ZMJMentu::kKanchan:
      return m != 9 ? U(unseen, k + 1) : 0;
    default:
      return 0;
  }
}

// Multiplies the base grade by the acceptance, then applies the template's percentages for the
// traits the set has.
int ZMJAIAssist::GetTatuGrade(const ZMJAITemplete& t, const ZMJMentu& set, const ZMJPlayerStatus& status,
                        const int* unseen, int pairs, int someteSuit) {
  if (set.m_Kind <= 0) {
    ErrorLogger().Out("ZMJAIAssist::GetTatuGrade(1)");
    return 0;
  }
  if (set.m_Kind > 7) return 0;
  const int k = set.m_KeyKind;
  const int column = GradeColumn(k, status);
  int g = kNormalBase[set.m_Kind - 1][column] * ZMJAI::CountTatuAcceptance(k, set.m_Kind, unseen, pairs);
  bool yaochu = false;
  bool dora = false;
  for (HaiID h : set.m_Hai) {
    yaochu = yaochu || zvn::IsYaochuKind(HaiKind(h));
    dora = dora || ZMJAIAssist::IsDoraTile(h);
  }
  // The order must match gradeRate in the template. One of the first two entries holds for any
  // set, and several dora tiles still apply the dora rate just once.
  const bool held[6] = {
      !yaochu,
      yaochu,
      column == 9,
      set.m_Kind == ZMJMentu::kToitu || set.m_Kind == ZMJMentu::kKoutu || set.m_Kind == ZMJMentu::kKantu,
      k / 10 == someteSuit,
      dora,
  };
  for (int i = 0; i < 6; ++i) {
    // Rates compound and each step drops the fraction: 1000 at 120 and then 80 percent becomes
    // 1200 and then 960.
    if (held[i]) g = g * t.gradeRate[i] / 100;
  }
  return g;
}

int ZMJAIAssist::GetTatuKokusiGradeUnder(const ZMJAITemplete&, const ZMJMentu& set, const ZMJPlayerStatus& status) {
  if (set.m_Kind <= 0) {
    ErrorLogger().Out("ZMJAIAssist::GetTatuKokusiGradeUnder(1)");
    return 0;
  }
  if (set.m_Kind > 7) return 0;
  // Unlike GetTatuGrade this ignores the unseen tiles; shape and column alone decide.
  return kKokusiBase[set.m_Kind - 1][GradeColumn(set.m_KeyKind, status)];
}

// Shared by the normal and the kokusi grading, which differ only in the function called per set.
// It resets the records first, so expected han has to be computed after it, never before.
void ZMJAI::SetGrades(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records,
                      bool kokusi) {
  PrepareTatuCompo(owner, records);
  const ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJAITemplete& t = Templete(row);
  int unseen[kKindCount];
  ZMJAIAssist::GetRestCntTbl(row, unseen);
  const int target = ZMJAIAssist::GetSometeSuit(player.m_Hand);
  for (std::size_t i = 0; i < owner.size(); ++i) {
    const int pairs = PairCount(owner[i]);
    int total = 0;
    for (std::size_t j = 0; j < owner[i].m_Mentu.size(); ++j) {
      const ZMJMentu& m = owner[i].m_Mentu[j];
      const int g = kokusi ? ZMJAIAssist::GetTatuKokusiGradeUnder(t, m, player.m_Status)
                           : ZMJAIAssist::GetTatuGrade(t, m, player.m_Status, unseen, pairs, target);
      records[i].m_TatuGrade[j].m_Grade = g;
      total += g;
    }
    records[i].m_TotalGrade = total;
  }
}

void ZMJAI::SetTatuGrade(int row, const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records) {
  SetGrades(row, owner, records, false);
}

void ZMJAI::SetTatuKokusiGrade(int row, const std::vector<ZMJHandInfo>& owner,
                               std::vector<ZMJSutehaiInfo>& records) {
  SetGrades(row, owner, records, true);
}

// Gives each hand tile the mean grade of the sets its kind appears in. A set counts once per tile
// it holds: a pair worth 600 and a sequence worth 300 give (600 + 600 + 300) / 3 = 500. If no
// record reaches limit, the candidates stay unchanged.
void ZMJAI::GetTatuGradeAverage(const ZMJHandInfo& hand, std::vector<ZMJSutehaiCand>& cands,
                                const std::vector<ZMJHandInfo>& owner, const std::vector<ZMJSutehaiInfo>& records,
                                int limit) {
  if (owner.empty()) {
    ErrorLogger().Out("ZMJAIAssist::GetTatuGradeAverage(1)");
    return;
  }
  int held[kKindCount] = {};
  auto count = [&](HaiID h) {
    if (h >= 0 && IsKindIndex(HaiKind(h))) ++held[HaiKind(h)];
  };
  for (HaiID h : hand.m_Tehai) count(h);
  count(hand.m_Tumo);
  long long sum[kKindCount] = {};
  int n[kKindCount] = {};
  bool any = false;
  const std::size_t size = std::min(owner.size(), records.size());
  for (std::size_t i = 0; i < size; ++i) {
    if (records[i].m_TotalGrade < limit) continue;
    any = true;
    const std::size_t sets = std::min(owner[i].m_Mentu.size(), records[i].m_TatuGrade.size());
    for (std::size_t j = 0; j < sets; ++j) {
      const ZMJMentu& m = owner[i].m_Mentu[j];
      // Tiles in called sets and quads cannot be discarded singly, so their grades must not
      // influence the hand tiles.
      if (m.m_NakiState != 0 || m.m_Kind == ZMJMentu::kKantu) continue;
      // With all four tiles held, the triplet is left out and the kind is judged by the other sets
      // it appears in.
      if (m.m_Kind == ZMJMentu::kKoutu && IsKindIndex(m.m_KeyKind) && held[m.m_KeyKind] == 4) continue;
      for (HaiID h : m.m_Hai) {
        const int k = HaiKind(h);
        if (!IsKindIndex(k)) continue;
        sum[k] += records[i].m_TatuGrade[j].m_Grade;
        ++n[k];
      }
    }
  }
  if (!any) {
    ErrorLogger().Out("ZMJAIAssist::GetTatuGradeAverage(2)");
    return;
  }
  int average[kKindCount];
  for (int k = 0; k < kKindCount; ++k) {
    average[k] = (n[k] > 0 ? static_cast<int>(sum[k] / n[k]) : 0) + PositionBonus(k);
  }
  const std::size_t count_ = hand.m_Tehai.size() + (hand.m_Tumo != -1 ? 1 : 0);
  cands.resize(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    const HaiID h = i < hand.m_Tehai.size() ? hand.m_Tehai[i] : hand.m_Tumo;
    // A kind outside the table reads entry 0 instead of memory beyond the array.
    const int k = IsKindIndex(HaiKind(h)) ? HaiKind(h) : 0;
    cands[i].m_Grade = average[k] + (ZMJAIAssist::IsDoraTile(h) ? 4 : 0);
  }
}

// Scales only the grades of the sets; m_TotalGrade keeps its old value until ApplyTensuBairitu
// sums it again.
void ZMJAI::ScaleTatuGradeOverShanten(const std::vector<ZMJHandInfo>& owner, std::vector<ZMJSutehaiInfo>& records,
                                      int limit, double factor) {
  const std::size_t size = std::min(owner.size(), records.size());
  for (std::size_t i = 0; i < size; ++i) {
    if (owner[i].m_Shanten <= limit) continue;
    for (ZMJTatuGrade& g : records[i].m_TatuGrade) g.m_Grade = static_cast<int>(g.m_Grade * factor);
  }
}

int ZMJAI::GetBestTatuCompoGrade(const std::vector<ZMJHandInfo>& owner, const std::vector<ZMJSutehaiInfo>& records) {
  if (owner.empty() || records.empty()) return 0;
  int best = records[0].m_TotalGrade;
  const std::size_t size = std::min(owner.size(), records.size());
  for (std::size_t i = 1; i < size; ++i) {
    // Stops at the first mismatch rather than skipping it, so the breakdowns must be ordered with
    // those sharing the first one's shanten in front. The first record counts whatever its shape
    // type.
    if (owner[i].m_Shanten != owner[0].m_Shanten || owner[i].m_ShapeType != 1) break;
    best = std::max(best, records[i].m_TotalGrade);
  }
  return best;
}
