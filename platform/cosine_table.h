// The fixed-point cosine table of the layer filters, planes and transitions:
// 512 steps per turn, entry i = cos(i * pi / 256) * 65536 truncated toward 0.
#pragma once

#include <cstdint>

class CCosineTable {
 public:
  static constexpr int kEntries = 512;

  // Makes sure the process-wide table is built (once per process).
  CCosineTable();

  // Entry i AND 511, so any angle in steps wraps to one turn.
  std::int32_t operator[](int i) const { return s_Table[i & (kEntries - 1)]; }
  static const std::int32_t* Table() { return s_Table; }

 private:
  static std::int32_t s_Table[kEntries];
};
