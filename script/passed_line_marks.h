// Where loaded scenario files (".zsn") register for their already-read
// marks. The engine installs its marks object; with none installed files
// are not registered (passed-line index -1) and no line is ever marked.
#pragma once

#include <string>

class ZPassedLineMarks {
 public:
  virtual ~ZPassedLineMarks() = default;
  // The file's index; the same name again gives the same index.
  virtual int Register(const std::string& fileName, int lineCount) = 0;
  virtual bool IsPassed(int fileIndex, int line) = 0;
  virtual void SetPassed(int fileIndex, int line) = 0;
};

// nullptr uninstalls.
void SetPassedLineMarks(ZPassedLineMarks* marks);
ZPassedLineMarks* GetPassedLineMarks();
