// A stacking template: how favourable one player's supply is to be. The
// template generator reads it; the template file holds one per column.
#pragma once

#include <string_view>

struct ZMJStockTemplete {
  char m_Name[16] = {};  // CP932, NUL-terminated, at most 15 bytes
  int m_Type = 0;
  int m_Rate = 0;  // hundredths of a percent; informative only
  int m_MentuMin = 0, m_MentuMax = 0;
  int m_ToituMin = 0, m_ToituMax = 0;
  // Per yaku pattern (0 pure straight, 1 three-colour sequences, 2 double
  // sequence, 3 one suit, 4 value-honour triplets), chance in hundredths of
  // a percent that it is planted.
  int m_YakuRate[5] = {};
  int m_YakuStep[5] = {};  // chance of each size step above the pattern's smallest
  int m_ShuntuMin = 0;
  int m_KoutuMin = 0;
  int m_ChunchanMin = 0;
  int m_YaochuMin = 0;
  int m_KanzaiRate = 0;  // shares of the free stream slots, hundredths of a percent
  int m_SuitukiRate = 0;
  int m_TandokuRate = 0;
  int m_DoraMin = 0;
  int m_GatherType = 0;  // 0-8, see kGatherTypeTexts
  int m_GatherMin = 0, m_GatherMax = 0, m_GatherReach = 0;

  // Stores the name cut to 15 bytes, never inside a double-byte character.
  void SetName(std::string_view name);
};

// The gather types by their texts in the template file (row 35).
inline constexpr int kGatherTypeCount = 9;
extern const char* const kGatherTypeTexts[kGatherTypeCount];
