// Line breaking and line metrics of a letter list: Japanese rules for the
// characters that may not begin or end a line, indents, tabs, alignment,
// feeds and baselines.
#pragma once

#include <algorithm>
#include <climits>
#include <vector>

#include "text/text_markup.h"

// Tag values reach the whole int range; sums and products of positions
// are taken in 64 bits and kept at the int range's ends.
inline int SaturateInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Line i covers the letters from record i's first index up to record
// i + 1's; after the metrics record i holds line i's height and the gap
// below it.
struct ZLineRecord {
  int m_First = 0;
  int m_Height = 0;
  int m_Gap = 0;
  bool operator==(const ZLineRecord&) const = default;
};

// tabWidth must be 1 or more.
void BreakLines(std::vector<ZLetterInfo>& letters, std::vector<ZLineRecord>& lines, const ZTextLayout& layout,
                int tracking, int lineWidth, int tabWidth);
void ComputeLineMetrics(std::vector<ZLetterInfo>& letters, std::vector<ZLineRecord>& lines, int defaultHeight,
                        int feed, int baseline);
