/*
 * Reads stacking templates from a CSV table, one per column, and picks the two in use, one for the
 * player and one for the computer. LoadTemplete fills m_TempleteTbl and the two cross parameters,
 * so it has to run before either Init method. InitTemplete turns the situation and one random draw
 * into two type numbers; InitTempleteDirect looks these up in the table and copies the matches. A
 * failed lookup is logged and leaves the template it was for unchanged.
 */
#include "mahjong/rules/stock_templete.h"

#include <cstring>

#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/csv_table.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

// A text's index is the number stored in m_GatherType, so reordering the list changes what a
// file's text means.
const char* const kGatherTypeTexts[kGatherTypeCount] = {
    "有効牌"_sj, "和了牌"_sj, "役牌刻子"_sj, "対子"_sj, "中張牌"_sj, "ドラ牌"_sj, "字牌"_sj, "同色牌"_sj, "東北牌"_sj,
};

// Advances by whole characters and stops before one that would not fit: after 14 single-byte
// characters a double-byte one would need 16 bytes, so 14 are kept.
void ZMJStockTemplete::SetName(std::string_view name) {
  std::size_t n = 0;
  while (n < name.size()) {
    std::size_t len = zvn::CharLength(name, n);
    if (n + len > sizeof m_Name - 1) break;
    n += len;
  }
  std::memcpy(m_Name, name.data(), n);
  m_Name[n] = '\0';
}

namespace {

// The computer's template column by level, in percent of 100 draws.
constexpr int kComLevelTable[7][5] = {
    {72, 0, 0, 0, 28}, {38, 38, 0, 0, 24}, {0, 82, 0, 0, 18}, {0, 43, 43, 0, 14},
    {0, 0, 90, 0, 10}, {0, 0, 47, 47, 6},  {0, 0, 0, 100, 0},
};

// The files write percentages; the templates keep hundredths of a percent.
// Values beyond the int range are held at its ends.
bool ReadHundredths(ZCsvTable& table, int& out) {
  double value;
  if (!table.ReadDouble(value)) return false;
  // The 0.5 makes the truncating cast round positive values, so a product that floating point left
  // at 1233.9999 still becomes 1234.
  double scaled = value * 100 + 0.5;
  // The range is tested before the cast because converting a double outside the int range is
  // undefined.
  if (scaled >= 2147483647.0)
    out = 2147483647;
  else if (scaled <= -2147483648.0)
    out = -2147483647 - 1;
  else
    out = static_cast<int>(scaled);
  return true;
}

void Skip(ZCsvTable& table, int rows) {
  for (int i = 0; i < rows; ++i) table.Skip();
}

// Cells are found by position alone: reads and skips must follow the file's row order exactly, or
// every later field shifts.
void ReadTemplete(ZCsvTable& table, ZMJStockTemplete& t) {
  std::string text;
  Skip(table, 1);
  if (table.ReadString(text)) t.SetName(text);
  table.ReadInt(t.m_Type);
  ReadHundredths(table, t.m_Rate);
  Skip(table, 2);
  table.ReadInt(t.m_MentuMin);
  table.ReadInt(t.m_MentuMax);
  table.ReadInt(t.m_ToituMin);
  table.ReadInt(t.m_ToituMax);
  Skip(table, 1);
  for (int k = 0; k < 5; ++k) {
    ReadHundredths(table, t.m_YakuRate[k]);
    ReadHundredths(table, t.m_YakuStep[k]);
  }
  Skip(table, 1);
  table.ReadInt(t.m_ShuntuMin);
  table.ReadInt(t.m_KoutuMin);
  table.ReadInt(t.m_ChunchanMin);
  table.ReadInt(t.m_YaochuMin);
  Skip(table, 1);
  ReadHundredths(table, t.m_KanzaiRate);
  ReadHundredths(table, t.m_SuitukiRate);
  ReadHundredths(table, t.m_TandokuRate);
  Skip(table, 2);
  table.ReadInt(t.m_DoraMin);
  Skip(table, 2);
  // Emptied so that the template's name cannot stand in for the gather text if nothing is read.
  text.clear();
  table.ReadString(text);
  t.m_GatherType = 0;
  for (int i = 0; i < kGatherTypeCount; ++i) {
    if (text == kGatherTypeTexts[i]) {
      t.m_GatherType = i;
      break;
    }
  }
  table.ReadInt(t.m_GatherMin);
  table.ReadInt(t.m_GatherMax);
  table.ReadInt(t.m_GatherReach);
}

}  // namespace

void ZMJStock::LoadTemplete(const std::string& templeteFile, const std::string& commonFile) {
  ZCsvTable table;
  table.Load(ZPath(templeteFile), 0, 1, 1);
  // Every record starts cleared, so a cell the file lacks reads as 0 rather
  // than as the value of an earlier load.
  m_TempleteTbl.assign(table.GetMaxColumns(), ZMJStockTemplete());
  for (std::size_t i = 0; i < m_TempleteTbl.size(); ++i) {
    if (!table.SelectColumn(static_cast<unsigned>(i))) {
      ErrorLogger().Out("ZMJStock::LoadTemplete(1)");
      break;
    }
    ReadTemplete(table, m_TempleteTbl[i]);
  }

  if (commonFile.empty()) {
    m_CrossScale = 0.0;
    m_CrossExp = 1.0;
    return;
  }
  ZCsvTable common;
  common.Load(ZPath(commonFile), 0, 1, 1);
  // On failure the cross parameters keep their previous values.
  if (!common.SelectColumn(0)) {
    ErrorLogger().Out("ZMJStock::LoadTemplete(2)");
    return;
  }
  common.Skip();
  common.ReadDouble(m_CrossScale);
  common.ReadDouble(m_CrossExp);
}

void ZMJStock::InitTemplete(int pcBase, int item, int comLevel, int comSpecial) {
  if (comLevel < 0 || comLevel > 6 || pcBase < 0 || pcBase > 2) ErrorLogger().Out("ZMJStock::InitTemplete(A1)");
  if (item > 7) ErrorLogger().Out("ZMJStock::InitTemplete(A2)");
  if (comSpecial < 0 || comSpecial > 3) ErrorLogger().Out("ZMJStock::InitTemplete(A3)");

  int pcType = pcBase;
  if (item >= 0 && !MJMeta().IsNoStack() && !MJMeta().IsFreePlay()) pcType = item + 10;

  // A level outside the table takes its nearest row.
  const int* row = kComLevelTable[comLevel < 0 ? 0 : comLevel > 6 ? 6 : comLevel];
  // The draw walks along the row's weights. At level 1, a pick of 60 passes 38, leaving 22, and
  // stops in column 1. Zero weights are stepped over, and the fifth column takes whatever remains.
  int pick = static_cast<int>(Rand() % 100);
  int column = 0;
  while (column < 4 && pick >= row[column]) pick -= row[column++];
  int comType = column == 4 ? comSpecial + 20 : column;
  InitTempleteDirect(pcType, comType);
}

void ZMJStock::InitTempleteDirect(int pcType, int comType) {
  const ZMJStockTemplete* pc = nullptr;
  const ZMJStockTemplete* com = nullptr;
  // The first column with a matching type wins; later duplicates are ignored.
  for (const ZMJStockTemplete& t : m_TempleteTbl) {
    if (!pc && t.m_Type == pcType) pc = &t;
    if (!com && t.m_Type == comType) com = &t;
  }
  if (!pc) {
    ErrorLogger().Out("ZMJStock::InitTempleteDirect(PC)");
    return;
  }
  m_PcTemplete = *pc;
  if (!com) {
    ErrorLogger().Out("ZMJStock::InitTempleteDirect(COM)");
    return;
  }
  m_ComTemplete = *com;
  DebugMonitor().Printf("＜洗牌テンプレ＞"_sj, "%s %s", m_PcTemplete.m_Name, m_ComTemplete.m_Name);
}
