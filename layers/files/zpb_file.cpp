/*
 * Turns a bar's value into a whole step and uses that one step to place both the mask and the
 * marker between their empty and full positions. Load reads the bars first, then markers and
 * cells, and makes the bar cells and handles at the end, as their numbers depend on the bar count.
 * BarSetValue recomposes the cell and moves the marker whether or not the bar is shown.
 */
#include "layers/files/zpb_file.h"

#include <algorithm>
#include <climits>

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

__extension__ using Wide = __int128;

const char* BadBarMessage() { return "プログレスバー番号が不正な値です."_sj; }

int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// empty + (full - empty) x k / steps, k between 0 and steps: between the
// two ends, so it fits where the ends do.
int Interpolate(int empty, int full, int k, int steps) {
  // From 10 to 110 in 10 steps, k = 3 gives 10 + 100 x 3 / 10 = 40.
  return static_cast<int>(empty + (Wide{full} - empty) * k / steps);
}

}  // namespace

void ZZpbFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr || !LoadFile(fileName)) return;
  ZFixed v[10];
  int r;
  m_File.SelectDefinition("#PBD");
  while ((r = m_File.NextNumbers(v, 10)) == 0) {
    Bar b;
    b.m_BaseCell = zvn::FixedToInt(v[0]);
    b.m_MaskCell = zvn::FixedToInt(v[1]);
    b.m_Maximum = v[2];
    b.m_Minimum = v[3];
    // At least one step, because Interpolate divides by this number.
    b.m_Steps = std::max(zvn::FixedToInt(v[4]), 1);
    b.m_MaskMoves = zvn::FixedToInt(v[5]) != 0;
    b.m_MaskFullX = zvn::FixedToInt(v[6]);
    b.m_MaskFullY = zvn::FixedToInt(v[7]);
    b.m_MaskEmptyX = zvn::FixedToInt(v[8]);
    b.m_MaskEmptyY = zvn::FixedToInt(v[9]);
    m_Bars.push_back(b);
  }
  if (r == 1) {
    m_File.SelectDefinition("#PBA");
    while (m_File.NextNumbers(v, 6) == 0) {
      const int n = zvn::FixedToInt(v[0]);
      if (n < 0 || static_cast<size_t>(n) >= m_Bars.size()) {
        ReportErrorF("%s", BadBarMessage());
        break;
      }
      Bar& b = m_Bars[static_cast<size_t>(n)];
      b.m_MarkerAnime = zvn::FixedToInt(v[1]);
      b.m_MarkerFullX = zvn::FixedToInt(v[2]);
      b.m_MarkerFullY = zvn::FixedToInt(v[3]);
      // The marker starts at its empty end, so BarShow has a place for it before the first
      // BarSetValue.
      b.m_MarkerEmptyX = b.m_MarkerX = zvn::FixedToInt(v[4]);
      b.m_MarkerEmptyY = b.m_MarkerY = zvn::FixedToInt(v[5]);
    }
  }
  const int n = static_cast<int>(m_Bars.size());
  LoadCellDefinitions(m_File, *m_Cells, n);
  m_Cells->DrawAdd(2 * n, 0);
  // The bars' own cells are the last n: with 23 cells and 3 bars they are 20, 21 and 22.
  const int firstBarCell = m_Cells->GetCellCount() - n;
  for (int j = 0; j < n; ++j) {
    Bar& b = m_Bars[static_cast<size_t>(j)];
    b.m_BarCell = firstBarCell + j;
    m_Cells->CellCreateLike(b.m_BarCell, b.m_BaseCell, b.m_MaskCell);
    m_Cells->DrawSetCell(j, -1);
  }
}

ZZpbFile::Bar* ZZpbFile::Find(int bar) {
  if (m_Cells == nullptr) return nullptr;
  if (bar < 0 || static_cast<size_t>(bar) >= m_Bars.size()) {
    ReportErrorF("%s", BadBarMessage());
    return nullptr;
  }
  return &m_Bars[static_cast<size_t>(bar)];
}

void ZZpbFile::BarShow(int bar, int x, int y) {
  Bar* b = Find(bar);
  if (b == nullptr) return;
  // Kept because BarSetValue places the marker relative to this position.
  b->m_X = x;
  b->m_Y = y;
  m_Cells->DrawSetCellPos(bar, b->m_BarCell, x, y);
  const int h = MarkerHandle(bar);
  m_Cells->AnimSet(h, b->m_MarkerAnime);
  m_Cells->AnimSetPos(h, ClampInt(int64_t{x} + b->m_MarkerX), ClampInt(int64_t{y} + b->m_MarkerY));
  m_Cells->AnimStart(h);
}

void ZZpbFile::BarHide(int bar) {
  if (Find(bar) == nullptr) return;
  m_Cells->DrawSetCell(bar, -1);
  m_Cells->AnimSet(MarkerHandle(bar), -1);
}

// Division drops the fraction, so the full step is reached only at the maximum: from 0 to 200 in
// 10 steps, 50 gives 2. On a reversed bar with minimum 100 and maximum 0, 25 gives -750 / -100 =
// 7. Equal ends would divide by zero and count as empty.
int ZZpbFile::BarStep(const Bar& b) {
  if (b.m_Maximum == b.m_Minimum) return 0;
  // Wider than the values: their difference and its product with the
  // steps leave 64 bits for large raw values.
  return static_cast<int>((Wide{b.m_Value} - b.m_Minimum) * b.m_Steps / (Wide{b.m_Maximum} - b.m_Minimum));
}

void ZZpbFile::BarSetValue(int bar, ZFixed value) {
  Bar* b = Find(bar);
  if (b == nullptr) return;
  // A maximum below the minimum makes a reversed bar.
  b->m_Value = std::clamp(value, std::min(b->m_Minimum, b->m_Maximum), std::max(b->m_Minimum, b->m_Maximum));
  const int k = BarStep(*b);
  b->m_MarkerX = Interpolate(b->m_MarkerEmptyX, b->m_MarkerFullX, k, b->m_Steps);
  b->m_MarkerY = Interpolate(b->m_MarkerEmptyY, b->m_MarkerFullY, k, b->m_Steps);
  m_Cells->CellCompose(b->m_BarCell, b->m_MaskMoves, Interpolate(b->m_MaskEmptyX, b->m_MaskFullX, k, b->m_Steps),
                       Interpolate(b->m_MaskEmptyY, b->m_MaskFullY, k, b->m_Steps));
  m_Cells->AnimSetPos(MarkerHandle(bar), ClampInt(int64_t{b->m_X} + b->m_MarkerX),
                      ClampInt(int64_t{b->m_Y} + b->m_MarkerY));
}

void ZZpbFile::BarSetValueInt(int bar, int value) { BarSetValue(bar, zvn::IntToFixed(value)); }

// The position is relative to the bar's own. For a bad bar number both outputs stay as they were,
// and either pointer may be null.
void ZZpbFile::BarGetMarkPos(int bar, int* x, int* y) {
  const Bar* b = Find(bar);
  if (b == nullptr) return;
  if (x != nullptr) *x = b->m_MarkerX;
  if (y != nullptr) *y = b->m_MarkerY;
}
