/*
 * Cuts delimited text into rows of cells and hands the cells out through a cursor. Load reads the
 * file and passes its bytes to LoadFromMemory, which takes lines from NextLine and cuts them with
 * SplitCells. SelectRow or SelectColumn then places the cursor, and each successful read moves it
 * on with Step in the chosen direction. Numbers go through ParseNumber, which gathers digits in
 * integers, so the locale has no influence.
 */
#include "platform/csv_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/memory_file.h"

namespace {

// A line ends at CR LF, LF or CR; one longer than the limit is cut there and
// the rest of it dropped. False at the end of the data.
bool NextLine(const char*& p, const char* end, std::string_view& line) {
  if (p >= end) return false;
  const char* start = p;
  while (p < end && *p != '\r' && *p != '\n') ++p;
  line = std::string_view(start, std::min(static_cast<std::size_t>(p - start), ZCsvTable::kLineLimit));
  // Steps over the line end; a CR takes a following LF with it, so CR LF does not produce an extra
  // empty line.
  if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
  return true;
}

// Returns at least one cell: an empty line gives one empty cell, and "a,,b" gives "a", "" and "b".
std::vector<std::string> SplitCells(std::string_view line, char separator) {
  // A NUL ends the line as well.
  std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    std::size_t sep = line.find(separator, start);
    if (sep == std::string_view::npos) {
      cells.emplace_back(line.substr(start));
      return cells;
    }
    cells.emplace_back(line.substr(start, sep - start));
    start = sep + 1;
  }
}

// The sign is kept apart from the magnitude so that "-0.5", whose integer part is 0, stays
// negative.
struct Number {
  long long integer = 0;
  long long fraction = 0;  // in units of 10^-8
  bool negative = false;
};

// Characters other than digits, '-' and '.' are skipped, so "1 234" reads as 1234 and a cell
// without digits as 0.
Number ParseNumber(const std::string& cell, bool withFraction) {
  constexpr long long kCap = 10000000000000000LL;  // 10^16
  Number n;
  bool digits = false;
  std::size_t i = 0;
  for (; i < cell.size(); ++i) {
    char c = cell[i];
    if (c >= '0' && c <= '9') {
      // Stops before further digits could overflow; the 10^17 stored instead is far outside int,
      // so ReadInt clamps it.
      if (n.integer >= kCap) {
        n.integer = kCap * 10;
        return n;
      }
      n.integer = n.integer * 10 + (c - '0');
      digits = true;
    } else if (c == '-') {
      // A '-' after a digit ends the number: "3-5" reads as 3.
      if (digits) return n;
      n.negative = true;
    } else if (c == '.') {
      break;
    }
  }
  if (!withFraction || i >= cell.size()) return n;
  long long f = 0, scale = 1;
  int count = 0;
  for (++i; i < cell.size() && count < 8; ++i) {
    char c = cell[i];
    if (c >= '0' && c <= '9') {
      f = f * 10 + (c - '0');
      scale *= 10;
      ++count;
    } else if (c == '-' || c == '.') {
      break;
    }
  }
  // Scales up to units of 10^-8: ".25" has f = 25 and scale = 100, giving 25000000.
  n.fraction = f * (100000000LL / scale);
  return n;
}

}  // namespace

bool ZCsvTable::Load(const ZPath& name, int options, int skipLines, int firstColumn) {
  Clear();
  CMemoryFile file;
  if (file.Read(name) != 0) return false;
  return LoadFromMemory(file.GetMemory(), file.GetSize(), options, skipLines, firstColumn);
}

bool ZCsvTable::LoadFromMemory(const char* data, std::size_t size, int options, int skipLines, int firstColumn) {
  Clear();
  const char* p = data;
  const char* end = data + (data ? size : 0);
  std::string_view line;
  for (int i = 0; i < skipLines; ++i)
    if (!NextLine(p, end, line)) return false;
  char separator = (options & 1) ? '\t' : ',';
  auto first = static_cast<std::size_t>(std::max(firstColumn, 0));
  while (NextLine(p, end, line)) {
    std::vector<std::string> cells = SplitCells(line, separator);
    // Also keeps the erase below in range and leaves every stored row with at least one cell.
    if (cells.size() <= first) continue;
    // Tested before the leading cells are erased, so the mark counts in the file's first column
    // whatever firstColumn is.
    if (options >= 2 && cells[0] == "#") continue;
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(first));
    m_Rows.push_back(std::move(cells));
  }
  return true;
}

void ZCsvTable::Clear() {
  m_Rows.clear();
  m_Row = 0;
  m_Column = 0;
  m_AlongRow = false;
}

std::uint32_t ZCsvTable::GetMaxColumns() const {
  std::size_t most = 0;
  for (const auto& row : m_Rows) most = std::max(most, row.size());
  return static_cast<std::uint32_t>(most);
}

bool ZCsvTable::SelectRow(std::uint32_t row) {
  if (row >= m_Rows.size()) return false;
  m_Row = row;
  m_Column = 0;
  m_AlongRow = true;
  return true;
}

bool ZCsvTable::SelectColumn(std::uint32_t column) {
  if (m_Rows.empty() || m_Rows[0].empty()) return false;
  m_Row = 0;
  // The column is not checked here; one past the width of row 0 makes the first read return false.
  m_Column = column;
  m_AlongRow = false;
  return true;
}

const std::string* ZCsvTable::Cell() const {
  // Walking down a column therefore stops at the first row too short for it, even if longer rows
  // follow.
  if (m_Row >= m_Rows.size() || m_Column >= m_Rows[m_Row].size()) return nullptr;
  return &m_Rows[m_Row][m_Column];
}

void ZCsvTable::Step() {
  if (m_AlongRow)
    ++m_Column;
  else
    ++m_Row;
}

bool ZCsvTable::ReadInt(int& value) {
  const std::string* cell = Cell();
  if (!cell) return false;
  Number n = ParseNumber(*cell, false);
  // Out-of-range values clamp to the int limits; a magnitude of exactly 2147483648 still negates
  // to INT_MIN without clamping.
  if (n.negative)
    value = n.integer > 2147483648LL ? INT_MIN : static_cast<int>(-n.integer);
  else
    value = n.integer > INT_MAX ? INT_MAX : static_cast<int>(n.integer);
  Step();
  return true;
}

bool ZCsvTable::ReadDouble(double& value) {
  const std::string* cell = Cell();
  if (!cell) return false;
  Number n = ParseNumber(*cell, true);
  double v = static_cast<double>(n.integer) + static_cast<double>(n.fraction) / 100000000.0;
  value = n.negative ? -v : v;
  Step();
  return true;
}

bool ZCsvTable::ReadString(std::string& value) {
  const std::string* cell = Cell();
  if (!cell) return false;
  value = *cell;
  Step();
  return true;
}

bool ZCsvTable::Skip() {
  if (!Cell()) return false;
  Step();
  return true;
}
