// A wall template of ordinary settings, changed by shape: the starting
// point of the template generator's tests and benchmark; and the text of a
// template file, one column of cells per template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mahjong/rules/stock.h"
#include "platform/sj.h"

namespace zvn::testing {

inline ZMJStockTemplete ShapedTemplete(const std::function<void(ZMJStockTemplete&)>& shape) {
  ZMJStockTemplete t;
  t.m_MentuMin = 4;
  t.m_MentuMax = 5;
  t.m_ToituMin = 1;
  t.m_ToituMax = 2;
  for (int k = 0; k < 5; ++k) {
    t.m_YakuRate[k] = 2500;
    t.m_YakuStep[k] = 4000;
  }
  t.m_ShuntuMin = 1;
  t.m_ChunchanMin = 1;
  t.m_YaochuMin = 1;
  t.m_KanzaiRate = 1000;
  t.m_SuitukiRate = 3000;
  t.m_TandokuRate = 2000;
  shape(t);
  return t;
}

inline constexpr int kTempleteRows = 39;

// A template file: one column of cell texts per template (a short column
// leaves its remaining cells missing); every row keeps one cell so that the
// reader counts it.
inline std::string TempleteCsv(const std::vector<std::vector<std::string>>& columns) {
  std::string csv = "項目,テンプレ\r\n"_sj;
  for (int row = 0; row < kTempleteRows; ++row) {
    csv += "row" + std::to_string(row);
    bool any = false;
    for (const std::vector<std::string>& column : columns) {
      if (row >= static_cast<int>(column.size())) continue;
      csv += "," + column[row];
      any = true;
    }
    if (!any) csv += ",";
    csv += "\r\n";
  }
  return csv;
}

inline std::vector<std::string> TempleteColumn(const std::string& name, int type, const std::string& gather) {
  std::vector<std::string> c(kTempleteRows, "x");
  c[1] = name;
  c[2] = std::to_string(type);
  c[3] = "12.5";
  c[6] = "2";
  c[7] = "4";
  c[8] = "1";
  c[9] = "3";
  for (int k = 0; k < 5; ++k) {
    c[11 + 2 * k] = std::to_string(10 * (k + 1)) + ".25";
    c[12 + 2 * k] = "0.004";
  }
  c[22] = "1";
  c[23] = "2";
  c[24] = "3";
  c[25] = "4";
  c[27] = "5";
  c[28] = "50";
  c[29] = "100";
  c[32] = "1";
  c[35] = gather;
  c[36] = "13";
  c[37] = "6";
  c[38] = "2";
  return c;
}

}  // namespace zvn::testing
