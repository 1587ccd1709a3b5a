// The already-read marks: per registered scenario file (lower-cased name)
// one bit per stored line, set once the line has been fetched. They live
// in the "IPL" file across runs when the game's menu offers skipping
// already-read text.
#pragma once

#include <string>
#include <vector>

#include "platform/bool_array.h"
#include "platform/file_path.h"
#include "script/passed_line_marks.h"

class ZPassedLine : public ZPassedLineMarks {
 public:
  int Register(const std::string& fileName, int lineCount) override;
  bool IsPassed(int fileIndex, int line) override;
  void SetPassed(int fileIndex, int line) override;

  // An empty name does nothing. A missing file leaves the marks empty; a
  // damaged or foreign one is refused whole (reported) and changes nothing.
  void Load(const ZPath& iplFile);
  // Through a temporary file renamed into place; an empty name does nothing.
  void Save(const ZPath& iplFile) const;

  const std::vector<std::string>& Files() const { return m_Files; }
  const std::vector<ZBoolArray>& Marks() const { return m_Marks; }

 private:
  std::vector<std::string> m_Files;
  std::vector<ZBoolArray> m_Marks;
};
