// The computer player's object: templates, the per-decision preparation,
// the hand aim and the two entry points that order the sub-decisions.
#include "mahjong/rules/mj_ai.h"

#include <algorithm>
#include <cstring>

#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/csv_table.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

const char* const ZMJAI::kTempleteFile = "Data/麻雀ＡＩ設定.csv"_sj;

namespace {

// Stands in until a view is installed, so MJHandDrawPos can return a reference without a null
// test. Only the pointer to an installed source is kept, and that object must outlive its use.
const ZMJHandDrawPos g_NullDrawPos;
const ZMJHandDrawPos* g_DrawPos = &g_NullDrawPos;

// The template table's cell at (row, column), read along the row so a short
// row never shifts the cells below it.
bool SelectCell(ZCsvTable& table, std::uint32_t row, std::uint32_t column) {
  if (!table.SelectRow(row)) return false;
  // Cells before the column are skipped one by one; a row that ends too early gives false instead
  // of a value from elsewhere.
  for (std::uint32_t c = 0; c < column; ++c) {
    if (!table.Skip()) return false;
  }
  return true;
}

}  // namespace

const ZMJHandDrawPos& MJHandDrawPos() { return *g_DrawPos; }
void SetMJHandDrawPos(const ZMJHandDrawPos* source) { g_DrawPos = source ? source : &g_NullDrawPos; }

ZMJAI& MJAI() {
  static ZMJAI ai;
  return ai;
}

// These values repeat the member initialisers of ZMJNakiOption, so a new field needs its default
// in both places.
void ZMJNakiOption::Reset() {
  reason = -1;
  action = 0;
  positions.clear();
  callTiles.clear();
  hand.Clear();
  shanten = 8;
  breakdowns.clear();
  grades.clear();
  kuikaeMarks.clear();
  kitaiHansu = 0.0;
  handValue = 0;
  agariRate = 0.0;
  tensuRate = 0.0;
}

// The clamp keeps the number of draws usable as a table row from 0 to 36.
int ZMJAI::RestRow() { return std::clamp(MJStock().GetRestTumoCnt(), 0, 36); }

// ---- templates ----

void ZMJAI::LoadTemplete(const ZPath& fileName) {
  // The old templates go first, so a failed load leaves the list empty, which InitTempleteDirect
  // then reports.
  templates.clear();
  ZCsvTable table;
  if (!table.Load(fileName, 0, 1, 1)) return;
  ReadTemplete(table);
}

void ZMJAI::LoadTempleteFromMemory(const char* data, std::size_t size) {
  templates.clear();
  ZCsvTable table;
  if (!table.LoadFromMemory(data, size, 0, 1, 1)) return;
  ReadTemplete(table);
}

void ZMJAI::ReadTemplete(ZCsvTable& table) {
  const std::uint32_t count = table.GetMaxColumns();
  // A cell missing from a column keeps the value of the column before.
  ZMJAITemplete t;
  for (std::uint32_t col = 0; col < count; ++col) {
    if (!table.SelectColumn(col)) {
      ErrorLogger().Out("ZMJStock::LoadTemplete(1)");
      return;
    }
    std::string name;
    // The first column without a name ends the reading, and columns to its right are ignored.
    if (!SelectCell(table, 1, col) || !table.ReadString(name) || name.empty()) return;
    std::memset(t.name, 0, sizeof t.name);
    // At most 15 bytes are copied into the zeroed buffer, so the name stays terminated.
    std::memcpy(t.name, name.data(), std::min<std::size_t>(name.size(), sizeof t.name - 1));
    auto readInt = [&](std::uint32_t row, int& field) {
      if (SelectCell(table, row, col)) table.ReadInt(field);
    };
    auto readDouble = [&](std::uint32_t row, double& field) {
      if (SelectCell(table, row, col)) table.ReadDouble(field);
    };
    readInt(2, t.type);
    for (int i = 0; i < 6; ++i) readInt(6 + i, t.gradeRate[i]);
    for (int i = 0; i < 12; ++i) readInt(13 + i, t.yakuWeight[i]);
    readInt(26, t.tenpaiRateWeight);
    readInt(27, t.tenpaiPointWeight);
    readInt(29, t.titoiMargin);
    readInt(30, t.kokusiLimit);
    readInt(31, t.someteLimit);
    readInt(35, t.reachMaxDamaTensu);
    readInt(36, t.damaMinTensu);
    readInt(37, t.noYakuReachRate);
    readInt(39, t.foldTenpaiRate);
    readInt(41, t.foldSafeCount);
    readInt(42, t.foldTenpaiTensu);
    readInt(43, t.foldShanten);
    readInt(45, t.spare[0]);
    readInt(46, t.spare[1]);
    readInt(48, t.spare[2]);
    readInt(49, t.spare[3]);
    readInt(51, t.spare[4]);
    readDouble(53, t.reachHan[0]);
    readDouble(54, t.reachHan[1]);
    readDouble(55, t.ippatsuHan);
    readDouble(56, t.uraHan);
    readDouble(58, t.kanShantenLimit[0]);
    readDouble(59, t.kanShantenLimit[1]);
    templates.push_back(t);
  }
}

void ZMJAI::InitTempleteDirect(int difficulty) {
  if (templates.empty()) {
    ErrorLogger().Out("ZMJAI::InitTempleteDirect(PC)");
    return;
  }
  // With several templates of one type the first in column order wins.
  auto find = [&](int type) -> const ZMJAITemplete* {
    for (const ZMJAITemplete& t : templates) {
      if (t.type == type) return &t;
    }
    return nullptr;
  };
  const ZMJAITemplete* pc = find(0);
  if (!pc) {
    ErrorLogger().Out("ZMJAI::InitTempleteDirect(PC)");
    return;
  }
  // The user's template is stored before the computer's is looked up, so a missing computer
  // template leaves the new one for row 0 and the previous one for row 1.
  pcTemplete = *pc;
  // Computer templates are numbered from 10, so difficulty 3 looks for type 13.
  const ZMJAITemplete* com = find(10 + difficulty);
  if (!com) {
    ErrorLogger().Out("ZMJStock::InitTempleteDirect(COM)");
    return;
  }
  comTemplete = *com;
  DebugMonitor().Printf("＜ＡＩテンプレ＞"_sj, " %s %s", pcTemplete.name, comTemplete.name);
}

// ---- preparation ----

void ZMJAI::ReadyPhase(int row, const std::vector<HaiID>& calledSet, int& /*action*/, std::vector<int>& /*positions*/) {
  for (ZMJNakiOption& o : nakiOptions) o.Reset();
  ZMJAIAssist::TenpaiCheck(row);
  ZMJAIState& s = State(row);
  // Saved before GetNormalShanten overwrites minShanten, so the two fields hold the previous and
  // the current decision's distance.
  s.prevMinShanten = s.minShanten;
  ZMJAIAssist::GetNormalShanten(MJPlayer(row).m_Hand, &breakdowns, 1, &s.minShanten);
  kuikaeMarks.clear();
  ZMJAIAssist::KuikaeMark(kuikaeMarks, row, calledSet);
  // KuikaeMark gives one mark per concealed tile and one for the drawn tile. The candidates must
  // line up with that, or penalties would land on other discards.
  if (kuikaeMarks.size() != MJPlayer(row).m_Sutehai.m_Cand.size()) ErrorLogger().Out("ZMJAI::ReadyPhase");
  UpdateNakiTenpaiRate(row);
}

void ZMJAI::UpdateHandState(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& hand = player.m_Hand;
  const ZMJAITemplete& t = Templete(row);
  ZMJAIState& s = State(row);
  thread_local ZMJHandInfo shape;  // its buffers serve decision after decision
  // While m_Kawa is empty, thirteen orphans and one suit are tested against the template limits.
  // One suit comes second and wins when both fit. Seven pairs are not considered until later.
  if (player.m_Kawa.empty()) {
    if (ZMJAIAssist::GetKokusiShanten(hand, shape) == 0 && shape.m_Shanten <= t.kokusiLimit) s.decidedHand = 1;
    int somete = 99;
    if (ZMJAIAssist::GetSometeShanten(hand, nullptr, 0, &somete) == 0 && somete <= t.someteLimit) s.decidedHand = 2;
    return;
  }
  const int halfRest = MJStock().GetRestTumoCnt() / 2;
  if (s.decidedHand == 1) {
    // Half the remaining draws are this player's share. With 12 tiles left the half is 6, so the
    // aim survives up to a shanten of 5, because one more tile is needed to win.
    bool keep = ZMJAIAssist::GetKokusiShanten(hand, shape) == 0 && shape.m_Shanten + 1 <= halfRest;
    if (keep) {
      int closed[kKindCount];
      ZMJAIAssist::GetClosedCntTbl(row, closed);
      // The thirteen terminal and honor kinds; one zero count in the table is enough to give the
      // aim up.
      for (int k : {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37}) keep = keep && closed[k] > 0;
    }
    if (!keep) s.decidedHand = -1;
  } else if (s.decidedHand == 2) {
    int somete = 99;
    if (ZMJAIAssist::GetSometeShanten(hand, nullptr, 0, &somete) != 0 || somete + 1 > halfRest) s.decidedHand = -1;
  }
  // An aim dropped just above arrives here as -1, so it can turn into seven pairs within the same
  // call. Seven pairs itself is judged afresh each time: with minShanten 3 and a margin of 1 it
  // needs a shanten of 2 or less. minShanten must therefore already have been set by ReadyPhase.
  if (s.decidedHand == -1 || s.decidedHand == 0) {
    const bool titoi = ZMJAIAssist::GetTitoiShanten(hand, shape) == 0 && shape.m_Shanten <= s.minShanten - t.titoiMargin;
    s.decidedHand = titoi ? 0 : -1;
  }
}

// ---- entry points ----

void ZMJAI::AIOsusumeActAfterTumo(int row, const std::vector<HaiID>& calledSet, int& action,
                                  std::vector<int>& positions) {
  DebugMonitor().HideGlyphs(-1);
  DebugMonitor().HideImage(-1);
  ZMJPlayerInfo& player = MJPlayer(row);
  if (player.m_Hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAI::AIOsusumeActAfterTumo");
    return;
  }
  positions.clear();
  ZMJAIState& s = State(row);
  // In riichi the hand is fixed, so preparation and folding are skipped: win, then kan, then
  // discard the drawn tile. Position -1 is stored before the kan test and remains as the discard
  // when that test declines.
  if (player.m_Status.m_Reach > 0) {
    // mainAI is set ahead of each attempt, so after an early return it names the phase that
    // decided.
    s.mainAI = 2;
    if (AgariPhaseCommon(row, -1, action, positions)) return;
    positions.push_back(-1);
    s.mainAI = 4;
    if (KanPhaseAfterTumo(row, action, positions)) return;
    s.mainAI = 1;
    action = 6;
    return;
  }
  ReadyPhase(row, calledSet, action, positions);
  s.mainAI = 2;
  if (AgariPhaseCommon(row, -1, action, positions)) return;
  s.mainAI = 3;
  if (BetaoriPhase(row, -1, action, positions)) return;
  UpdateHandState(row);
  // Tenpai takes precedence over an aim. One suit has no branch of its own: with decidedHand 2 the
  // choice falls to the near or far phase by shanten, 2 still counting as near.
  if (s.minShanten <= 0) {
    s.mainAI = 5;
    TenpaiPhaseAfterTumo(row, action, positions);
  } else if (s.decidedHand == 0) {
    s.mainAI = 6;
    TitoiPhaseAfterTumo(row, action, positions);
  } else if (s.decidedHand == 1) {
    s.mainAI = 7;
    KokusiPhaseAfterTumo(row, action, positions);
  } else if (s.minShanten <= 2) {
    s.mainAI = 8;
    NearShantenPhaseAfterTumo(row, action, positions);
  } else {
    s.mainAI = 9;
    FarShantenPhaseAfterTumo(row, action, positions);
  }
  DebugDrawGrade(row);
  // The phases above have chosen a discard; riichi and then kan may still take over. If both
  // decline, the action becomes a plain discard with the positions already chosen.
  if (ReachPhaseAfterTumo(row, action, positions)) return;
  if (KanPhaseAfterTumo(row, action, positions)) return;
  action = 6;
}

void ZMJAI::AIActBeforeTumo(int row, HaiID tile, int& action, std::vector<int>& positions) {
  DebugMonitor().HideGlyphs(-1);
  DebugMonitor().HideImage(-1);
  positions.clear();
  // No set was called before this decision, and a list that does not hold three tiles makes
  // KuikaeMark return zero marks.
  static const std::vector<HaiID> kNoCall;
  ReadyPhase(row, kNoCall, action, positions);
  ZMJAIState& s = State(row);
  s.mainAI = 2;
  if (AgariPhaseCommon(row, tile, action, positions)) return;
  // After riichi a discard can only be won on or passed, so this test follows the win check and
  // comes before folding and calls.
  if (MJPlayer(row).m_Status.m_Reach > 0) {
    s.mainAI = 1;
    action = 0;
    return;
  }
  s.mainAI = 3;
  // Folding is tested before calls, so a player who folds does not reach NakiPhaseBeforeTumo. When
  // neither phase decides, the answer is a pass.
  if (BetaoriPhase(row, tile, action, positions)) return;
  s.mainAI = 10;
  if (NakiPhaseBeforeTumo(row, tile, action, positions)) return;
  s.mainAI = 1;
  action = 0;
}
