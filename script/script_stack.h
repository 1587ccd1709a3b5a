// The executor's call stack of script files. The last frame runs; each
// frame below it waits for its subroutine to return. Empty only before
// the first jump.
//
// A file that cannot be read (JumpToFile, CallSubroutine) and a label the
// called file lacks (CallSubroutine) are reported here as error lines, so
// the executor reports only its own label jumps; the frame then ends at
// its first fetch, as the plain reader does silently.
#pragma once

#include <string>
#include <vector>

#include "script/script_file.h"

class ZScriptStack {
 public:
  // Replaces the top frame's file: the same name (ASCII case ignored)
  // rewinds it, a name already lower on the stack is copied from there,
  // any other is loaded. On an empty stack an empty name runs ":Default.zsn".
  void JumpToFile(const std::string& fileName);
  // Pushes a frame running fileName from label.
  void CallSubroutine(const std::string& fileName, const std::string& label);
  // Pops the top frame; with a single frame reports and leaves the stack as it is.
  void ReturnFromSubroutine();

  // Group SFL with the number of frames, then SCF i per frame from the
  // bottom. Loading rebuilds the stack from the groups that are there and
  // reads every frame's file anew, reporting files that cannot be read.
  void Save(ZSerializer& s) const;
  void Load(ZSerializer& s);

  bool Empty() const { return m_Frames.empty(); }
  int Size() const { return static_cast<int>(m_Frames.size()); }
  // The stack must not be empty.
  ZScriptFile& Top() { return m_Frames.back(); }
  const ZScriptFile& Top() const { return m_Frames.back(); }
  // Frame 0 is the bottom; restoring a snapshot rebuilds the list whole.
  std::vector<ZScriptFile>& Frames() { return m_Frames; }
  const std::vector<ZScriptFile>& Frames() const { return m_Frames; }

 private:
  // The first frame below the top, from the bottom up, named fileName.
  const ZScriptFile* FindBelowTop(const std::string& fileName) const;
  // Loads into the top frame, reporting a file that cannot be read.
  bool LoadTop(const std::string& fileName);

  std::vector<ZScriptFile> m_Frames;
};
