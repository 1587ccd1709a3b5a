// A wall template of ordinary settings, changed by shape: the starting
// point of the template generator's tests and benchmark.
#pragma once

#include <functional>

#include "mahjong/rules/stock.h"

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

}  // namespace zvn::testing
