/*
 * Reads values from definition files through one ZScriptFile, which holds both the loaded file and
 * the selected definition line. Open chooses a line, after which ReadNumber, ReadString and Skip
 * all advance the same read position. ReadArray loads its own file into that reader and selects
 * other lines, so a table opened before it must be opened again before reading on.
 */
#include "script/data_table.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

namespace {

// Selects a key no definition line can have, so every read is exhausted.
constexpr const char* kNoTable = "";

}  // namespace

void ZDataTable::Open(const std::string& fileName, int n) {
  m_File.Load(fileName, -1);
  if (n >= 0 && n <= 4) {
    // The digit is appended to the prefix: 3 selects "#DT3" and 7 selects "$DT7".
    m_File.SelectDefinition(std::string("#DT") + static_cast<char>('0' + n));
  } else if (n >= 5 && n <= 9) {
    m_File.SelectDefinition(std::string("$DT") + static_cast<char>('0' + n));
  } else {
    m_File.SelectDefinition(kNoTable);
  }
}

ZFixed ZDataTable::ReadNumber() {
  ZFixed value = 0;
  m_File.NextNumber(value, 0);
  return value;
}

std::string ZDataTable::ReadString() {
  std::string value;
  m_File.NextString(value, "");
  return value;
}

// The strings flag must fit the table's kind, as it decides which read advances the position. A
// count of 0 or less reads nothing.
void ZDataTable::Skip(int count, bool strings) {
  ZFixed number = 0;
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (!(strings ? m_File.NextString(text, "") : m_File.NextNumber(number, 0))) return;
  }
}

void ZDataTable::ReadArray(const std::string& fileName, std::vector<ZFixed>& out) {
  m_File.Load(fileName, -1);
  out.clear();

  std::vector<CharMapEntry> entries;
  m_File.SelectDefinition("$DVL");
  std::string s;
  while (m_File.NextString(s, "")) {
    if (s.empty()) continue;
    CharMapEntry e;
    e.first = static_cast<unsigned char>(s[0]);
    if (zvn::IsLeadByte(s[0]) && s.size() > 1) e.second = static_cast<unsigned char>(s[1]);
    entries.push_back(e);
  }
  m_File.SelectDefinition("#DVN");
  ZFixed v = 0;
  // Characters and values are paired by position. If the values run out, the remaining characters
  // keep 0.
  for (CharMapEntry& e : entries) {
    if (!m_File.NextNumber(v, 0)) break;
    e.value = v;
  }

  for (int i = 0; i < m_File.GetLineCount(); ++i) {
    if (m_File.GetLineCode(i) != kLineCodeText) continue;
    const std::string& row = m_File.GetLineText(i);
    if (row.empty() || row[0] != '>') continue;
    const std::size_t end = std::min(row.size(), kMapRowLimit);
    for (std::size_t p = 1; p < end;) {
      const unsigned char b = static_cast<unsigned char>(row[p]);
      // The pair test looks at the whole row, not at end, so a two-byte character starting on the
      // last examined byte is still taken whole.
      const bool pair = zvn::IsLeadByte(row[p]) && p + 1 < row.size();
      const unsigned char second = pair ? static_cast<unsigned char>(row[p + 1]) : 0;
      // The first match wins, so a character defined twice uses its earlier value. With A as 1 and
      // B as 2, the row ">AB" appends 1, 2.
      auto match = std::find_if(entries.begin(), entries.end(), [&](const CharMapEntry& e) {
        return pair ? (e.first == b && e.second == second) : e.first == b;
      });
      if (match != entries.end()) {
        out.push_back(match->value);
      } else {
        // An unknown character is logged and adds no element, so the values after it move up one
        // place.
        ErrorLogger().Out("%s%s", fileName.c_str(), "に定義されていない配列文字があった."_sj);
      }
      p += pair ? 2 : 1;
    }
  }
}
