// The reader of data tables: definition files that a script reads value by
// value (numeric tables "#DT0" to "#DT4", string tables "$DT5" to "$DT9"),
// and character maps whose '>' rows turn into numbers through the "$DVL"
// characters and their "#DVN" values.
#pragma once

#include <string>
#include <vector>

#include "script/fixed.h"
#include "script/script_file.h"

class ZDataTable {
 public:
  // A map row is examined up to this many bytes, the '>' included.
  static constexpr std::size_t kMapRowLimit = 999;

  // Reads the file anew and selects table n (0 to 9; any other selects
  // nothing). A file that cannot be read reads as exhausted.
  void Open(const std::string& fileName, int n);
  // 0 when exhausted or nothing is selected.
  ZFixed ReadNumber();
  // "" when exhausted.
  std::string ReadString();
  // The values of all map rows of the file, row after row. Loads the file
  // into the same reader Open uses.
  void ReadArray(const std::string& fileName, std::vector<ZFixed>& out);
  // Reads count values of the selected line (strings or numbers) and
  // stops early once it is exhausted, since the rest would read nothing.
  void Skip(int count, bool strings);

 private:
  struct CharMapEntry {
    unsigned char first = 0;
    unsigned char second = 0;
    ZFixed value = 0;
  };

  ZScriptFile m_File;
};
