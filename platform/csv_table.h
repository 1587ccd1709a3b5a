// ZCsvTable: a comma- or tab-separated text file as a table of text cells,
// handed out through a cursor that walks along a row or down a column.
// Cells are the bytes between separators: no trimming, no quote handling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_path.h"

class ZCsvTable {
 public:
  static constexpr std::size_t kLineLimit = 32000;

  ZCsvTable() = default;

  // options bit 0: TAB separates instead of ','; options 2 or more: rows
  // whose first cell is exactly "#" are dropped. skipLines lines are dropped
  // first (false when the file ends before them); cells before firstColumn
  // are dropped, and rows without a cell beyond it. False for a missing file.
  bool Load(const ZPath& name, int options, int skipLines, int firstColumn);
  // The same over data already in memory.
  bool LoadFromMemory(const char* data, std::size_t size, int options, int skipLines, int firstColumn);
  void Clear();

  std::uint32_t GetMaxColumns() const;
  std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_Rows.size()); }
  // Reads then walk along the row.
  bool SelectRow(std::uint32_t row);
  // Reads then walk down the column (false for a table without cells).
  bool SelectColumn(std::uint32_t column);

  // False, with the cursor and the output unchanged, past the table's cells;
  // else the cell is delivered and the cursor steps on.
  bool ReadInt(int& value);
  bool ReadDouble(double& value);
  bool ReadString(std::string& value);
  bool Skip();

 private:
  const std::string* Cell() const;
  void Step();

  std::vector<std::vector<std::string>> m_Rows;
  std::uint32_t m_Row = 0;
  std::uint32_t m_Column = 0;
  bool m_AlongRow = false;
};
