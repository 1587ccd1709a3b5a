// The reader of every line-oriented engine file: scenarios (".zsn"), the
// boot definition file, menus, data tables, layer files, graphic fonts and
// sound-effect files. Lines are classified and parsed once at load:
//   empty, CR, LF or ';'  comment, skipped
//   ':'                   label (at most 4 bytes), stored with code -1
//   '@'                   command line, stored with its code
//   '#' or '$' and more   definition line: values under its 4-byte key
//   anything else         text, joined into a block until a line ends in
//                         '#', '&' or '?' or a label or command follows
// A scenario runs by fetching stored lines with FetchNextLine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/script_line.h"
#include "script/value.h"

class ZSerializer;
class ZVariableManager;

// The values of one definition key: numbers of '#' lines, strings of '$'
// lines, one cursor for both.
struct ZDefinitionEntry {
  unsigned Cursor = 0;
  std::vector<ZFixed> Numbers;
  std::vector<std::string> Strings;
};

class ZScriptFile {
 public:
  // The line buffer holds 99,999 bytes: a longer line ends the reading.
  static constexpr std::size_t kLineCapacity = 99999;
  // A text block keeps at most this many bytes; the rest is cut and reported.
  static constexpr std::size_t kTextBlockLimit = 99999;

  // Clears, reads and parses the whole file; startLine -1 leaves the
  // program counter at 0. False, silently, when the file cannot be opened.
  bool Load(const std::string& fileName, int startLine);
  void Clear();
  // Back to the first line; lines, labels, definitions and name stay.
  void Rewind();
  // Rewind, then take other's name, lines, definitions, labels, folder and
  // passed-line index; a startLine of 0 or more becomes the program counter.
  void CopyFrom(const ZScriptFile& other, int startLine);

  // The next line to run: false when the file ended, after a yield, and on
  // every 1,000th call in a row (at most 999 lines between two false
  // answers). alreadyRead, when given, receives and then sets the mark.
  bool FetchNextLine(int& code, unsigned& lineIndex, bool* alreadyRead = nullptr);
  // The next fetch answers false once (after a text line, a mode start...).
  void Yield() { m_Yield = true; }
  bool IsEnded() const { return m_End; }
  // Ends the file now: the next fetch answers false and the frame is over.
  void End() { m_End = true; }

  int GetLineCount() const { return static_cast<int>(m_Lines.size()); }
  // -1 label, 0 text, above 0 command, kLineCodeInvalid for a failed
  // command line; -2 when the index is out of range.
  int GetLineCode(int index) const;
  int GetLineNumber(int index) const;
  // "" when the index is out of range.
  std::string GetLineText(int index) const;
  const ZScriptLine* GetLine(int index) const;
  // The line's arguments with the variables of the moment, into Argument.
  void EvaluateArguments(int index, ZVariableManager& vars);

  // Program counter := FindLabel (a missing label ends the frame at its next fetch).
  int JumpToLabel(const std::string& label);
  // Index of the label's line (first four bytes, colon included); 0 for
  // an empty name; -1 when absent.
  int FindLabel(const std::string& label) const;
  // 0-9 ":n", 10-99 ":nn", 100-999 ":nnn", 1000-3599 ":A00" to ":Z99".
  int FindNumberedLabel(int n) const;

  const std::string& GetFileName() const { return m_FileName; }
  // The folder of the file with its separator; "" for in-memory files.
  const std::string& GetFolder() const { return m_Folder; }
  int GetPassedLineIndex() const { return m_PassedLineIndex; }
  unsigned GetExecLine() const { return m_ExecLine; }

  // Selects the entry of the key's first four bytes (or an empty one) and
  // rewinds its cursor.
  void SelectDefinition(const std::string& key);
  bool NextNumber(ZFixed& out, ZFixed defaultValue);
  bool NextString(std::string& out, const std::string& defaultValue);
  // n values into out: 0 all read, 1 none, -1 some (logged); stops at the
  // first missing value, which gets the default (0 or "").
  int NextNumbers(ZFixed* out, int n);
  int NextStrings(std::string* out, int n);
  bool GetNumber(const std::string& key, ZFixed& out, ZFixed defaultValue);
  bool GetString(const std::string& key, std::string& out, const std::string& defaultValue);

  // Group SCF frameIndex: name, program counter and the three value lists.
  // Loading reads the file anew from the saved program counter; it gives 0,
  // 1 when the group is missing, 2 when the file cannot be read (the frame
  // then ends at its first fetch).
  void SaveState(ZSerializer& s, int frameIndex) const;
  int LoadState(ZSerializer& s, int frameIndex);

  const std::map<std::uint32_t, ZDefinitionEntry>& Definitions() const { return m_Definitions; }
  // Sorted by key; of labels with one key the first in the file.
  const std::vector<std::pair<std::uint32_t, unsigned>>& Labels() const { return m_Labels; }

  // The evaluated arguments of the line being run; emptied at every fetch.
  std::vector<ZValue> Argument;
  // What the caller passed to this subroutine frame.
  std::vector<ZValue> SubCallArg;
  // What a returning subroutine handed back to this frame.
  std::vector<ZValue> SubCallRet;

 private:
  void AddDefinition(const std::string& line);
  void FlushText(std::string& block, int lineNumber, ZScriptStorage& storage);
  ZDefinitionEntry& Selected();
  int IncompleteTuple();

  std::string m_FileName;
  unsigned m_ExecLine = 0;
  std::map<std::uint32_t, ZDefinitionEntry> m_Definitions;
  std::vector<ZScriptLine> m_Lines;
  // What the lines' texts, arguments and tokens are kept in; copies of the
  // file share it. A file that alone holds it fills it again on its next
  // load (a jump to another scenario), without allocating anew.
  std::shared_ptr<ZScriptStorage> m_Storage;
  std::vector<std::pair<std::uint32_t, unsigned>> m_Labels;
  std::string m_Folder;
  int m_PassedLineIndex = -1;
  bool m_End = false;
  bool m_Yield = false;
  int m_FetchCount = 0;
  // The selection is kept by key, so that copies of a frame stay valid.
  std::uint32_t m_SelectedKey = 0;
  ZDefinitionEntry m_EmptyEntry;
};
