// The progress-bar layer file: each bar is a composite cell of a base
// image cut by a mask image whose relative position follows the bar's
// value, with an optional marker animation moving along. Bar j of n draws
// on handle j, its marker on handle n + j.
#pragma once

#include <string>
#include <vector>

#include "layers/files/cell_file.h"

class ZZpbFile : public ZCellFile {
 public:
  struct Bar {
    int m_X = 0;
    int m_Y = 0;
    int m_BaseCell = 0;
    int m_MaskCell = 0;
    ZFixed m_Maximum = 100;
    ZFixed m_Minimum = 0;
    int m_Steps = 10;
    int m_MaskFullX = 0;
    int m_MaskFullY = 0;
    int m_MaskEmptyX = 0;
    int m_MaskEmptyY = 0;
    bool m_MaskMoves = true;
    int m_BarCell = 0;
    ZFixed m_Value = 0;
    int m_MarkerAnime = -1;
    int m_MarkerFullX = 0;
    int m_MarkerFullY = 0;
    int m_MarkerEmptyX = 0;
    int m_MarkerEmptyY = 0;
    int m_MarkerX = 0;
    int m_MarkerY = 0;
  };

  void Load(const std::string& fileName) override;
  void BarShow(int bar, int x, int y) override;
  void BarHide(int bar) override;
  void BarSetValue(int bar, ZFixed value) override;
  void BarSetValueInt(int bar, int value) override;
  void BarGetMarkPos(int bar, int* x, int* y) override;

  const std::vector<Bar>& Bars() const { return m_Bars; }
  // The step of the bar's value: 0 empty to steps full.
  static int BarStep(const Bar& bar);

 private:
  // The bar of that number; nullptr after the error line for one out of range.
  Bar* Find(int bar);
  int MarkerHandle(int bar) const { return static_cast<int>(m_Bars.size()) + bar; }

  std::vector<Bar> m_Bars;
};
