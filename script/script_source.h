// The line source of the script file reader: an in-memory file of the
// store, or a file read whole (loose, from a folder archive or a memory
// view, through CMemoryFile and its name resolution). Lines end at CR LF or at the end of the data; a lone CR or LF
// belongs to the line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/memory_file.h"

class ZScriptSource {
 public:
  // 0 opened; -1 empty name; 7 no in-memory file of that name; else the
  // file reader's failure code.
  int Open(const std::string& name);
  // 0 a line; 1 no line left; 2 the line does not fit capacity (a file line
  // of capacity - 1 bytes or more, an in-memory line of capacity or more);
  // 3 nothing open or the in-memory file is gone.
  int ReadLine(std::string& line, std::size_t capacity);
  // At least as many lines as are left to read, for reserving room.
  std::size_t LineCountBound() const;
  void Close();

 private:
  int m_ProxyIndex = -1;
  int m_NextLine = 0;
  CMemoryFile m_File;
  std::vector<char> m_Buffer;
  bool m_Open = false;
};
