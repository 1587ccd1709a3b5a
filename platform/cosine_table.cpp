/*
 * Fills one static fixed-point table when the first object is constructed; until then its entries
 * read zero.
 */
#include "platform/cosine_table.h"

#include <cmath>
#include <mutex>
#include <numbers>

std::int32_t CCosineTable::s_Table[CCosineTable::kEntries];

CCosineTable::CCosineTable() {
  static std::once_flag built;
  // Threads that construct at the same time wait here until the table is full.
  std::call_once(built, [] {
    for (int i = 0; i < kEntries; ++i)
      s_Table[i] = static_cast<std::int32_t>(std::cos(i * std::numbers::pi / 256.0) * 65536.0);
  });
}
