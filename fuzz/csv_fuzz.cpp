// The CSV reader from hostile bytes: the first three bytes choose the load
// options, skipped lines and first column; the rest is the file. Every cell
// is then read in every form along rows and down columns.
#include <cstdint>
#include <string>

#include "platform/csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  int options = data[0] & 3;
  int skip = data[1] % 4;
  int first = data[2] % 4;
  ZCsvTable table;
  if (!table.LoadFromMemory(reinterpret_cast<const char*>(data + 3), size - 3, options, skip, first)) return 0;
  std::uint32_t columns = table.GetMaxColumns();
  int i = 0;
  double d = 0;
  std::string s;
  for (std::uint32_t r = 0; table.SelectRow(r); ++r) {
    while (table.ReadInt(i)) {
    }
    table.SelectRow(r);
    while (table.ReadDouble(d)) {
    }
    table.SelectRow(r);
    while (table.ReadString(s)) {
    }
  }
  for (std::uint32_t c = 0; c <= columns && table.SelectColumn(c); ++c) {
    while (table.Skip()) {
    }
  }
  return 0;
}
