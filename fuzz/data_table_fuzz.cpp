// Data tables from hostile bytes: the input is a definition file. Every
// table is opened and read to its end as numbers and as strings, skips run
// over it, and its character map is read as an array; nothing may crash,
// and a table read twice gives the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"
#include "script/data_table.h"

namespace {

// Values of table n, bounded: an exhausted table reads 0 or "" forever.
std::vector<std::string> ReadAll(ZDataTable& table, int n) {
  std::vector<std::string> values;
  table.Open("table.txt", n);
  for (int i = 0; i < 256; ++i)
    values.push_back(n >= 5 ? table.ReadString() : std::to_string(table.ReadNumber()));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  PutFuzzFile("table.txt", data, size);
  ZDataTable table;
  for (int n = -1; n <= 10; ++n) {
    const std::vector<std::string> first = ReadAll(table, n);
    if (ReadAll(table, n) != first) __builtin_trap();
    table.Open("table.txt", n);
    table.Skip(3, n >= 5);
    table.Skip(-1, n < 5);
    table.ReadNumber();
    table.ReadString();
  }
  std::vector<ZFixed> array;
  table.ReadArray("table.txt", array);
  std::vector<ZFixed> again;
  table.ReadArray("table.txt", again);
  if (array != again) __builtin_trap();
  return 0;
}
