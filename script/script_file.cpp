/*
 * Loads a script file into parsed lines, definitions and labels, and keeps the position from which
 * it is run. Load joins text lines into blocks and parses them, along with labels and commands,
 * into storage that copies of the object share. A caller then repeats FetchNextLine and
 * EvaluateArguments, and jumps move the position in between. Definitions are read separately:
 * SelectDefinition picks a key and the Next methods walk its values. A saved state holds only the
 * file name, position and arguments, so restoring it loads the file again.
 */
#include "script/script_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/field_readers.h"
#include "script/passed_line_marks.h"
#include "script/script_source.h"
#include "script/serializer.h"
#include "script/variables.h"

namespace {

// The values of a '$' definition line: quoted fields separated by ','.
void ReadQuotedFields(const std::string& text, std::size_t pos, std::vector<std::string>& out) {
  // Commas separate fields only outside quotes, a doubled quote inside stands for one, and
  // anything else outside quotes is ignored. So "x, ""y""",z gives x, "y" and an empty field.
  // Scanning by bytes works because the second byte of a CP932 character is at least 0x40, above
  // both marks.
  std::string field;
  bool quoted = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (quoted) {
      if (c == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          field += '"';
          ++pos;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(std::move(field));
      field.clear();
    }
  }
  out.push_back(std::move(field));
}

// The values of a '#' definition line: decimal fields separated by ','.
void ReadDecimalFields(const std::string& text, std::size_t pos, std::vector<ZFixed>& out) {
  // There is one value more than there are commas, so even nothing after the "=" yields one value.
  for (;;) {
    std::size_t comma = text.find(',', pos);
    std::size_t end = comma == std::string::npos ? text.size() : comma;
    out.push_back(ParseFixedPoint(std::string_view(text).substr(pos, end - pos)));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
}

// Cuts text to at most limit bytes without splitting a double-byte character.
void CutAtCharacter(std::string& text, std::size_t limit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t n = zvn::CharLength(text, pos);
    if (pos + n > limit) break;
    pos += n;
  }
  text.resize(pos);
}

}  // namespace

void ZScriptFile::Clear() {
  Argument.clear();
  SubCallArg.clear();
  SubCallRet.clear();
  m_FileName.clear();
  m_ExecLine = 0;
  m_Definitions.clear();
  m_Lines.clear();
  m_Storage.reset();
  m_Labels.clear();
  m_Folder.clear();
  m_PassedLineIndex = -1;
  m_End = false;
  m_Yield = false;
  m_FetchCount = 0;
  m_SelectedKey = 0;
}

// Resets the run state but keeps the loaded file.
void ZScriptFile::Rewind() {
  m_ExecLine = 0;
  m_End = false;
  m_Yield = false;
  m_FetchCount = 0;
  m_SelectedKey = 0;
  Argument.clear();
  SubCallArg.clear();
  SubCallRet.clear();
}

// Copies the parsed lines without reading the file again. Copying an object onto itself is just a
// rewind, and a negative startLine leaves the position at the first line.
void ZScriptFile::CopyFrom(const ZScriptFile& other, int startLine) {
  if (&other == this) {
    Rewind();
  } else {
    Rewind();
    m_FileName = other.m_FileName;
    m_Lines = other.m_Lines;
    // Shared, not duplicated; the raised use count keeps Load from reusing the storage while
    // another object has it.
    m_Storage = other.m_Storage;
    m_Definitions = other.m_Definitions;
    m_Labels = other.m_Labels;
    m_Folder = other.m_Folder;
    m_PassedLineIndex = other.m_PassedLineIndex;
  }
  if (startLine >= 0) {
    m_ExecLine = static_cast<unsigned>(startLine);
    // A start at or behind the last line counts as already ended.
    m_End = m_ExecLine >= m_Lines.size();
  }
}

// Load calls this before it adds a label or command, so pending text keeps its place ahead of
// them. An empty block adds no line.
void ZScriptFile::FlushText(std::string& block, int lineNumber, ZScriptStorage& storage) {
  if (block.empty()) return;
  m_Lines.emplace_back();
  ParseScriptLine(block, lineNumber, m_Lines.back(), storage);
  block.clear();
}

void ZScriptFile::AddDefinition(const std::string& line) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) {
    ReportErrorF("%s", "等号 = のない定義行があります."_sj);
    return;
  }
  // Values are appended to an existing entry, so two lines of one key with 1 and 2 give the list
  // 1, 2.
  ZDefinitionEntry& entry = m_Definitions[MakeNameKey(line)];
  if (line[0] == '$')
    ReadQuotedFields(line, eq + 1, entry.Strings);
  else
    ReadDecimalFields(line, eq + 1, entry.Numbers);
}

bool ZScriptFile::Load(const std::string& fileName, int startLine) {
  std::shared_ptr<ZScriptStorage> storage;
  // The old storage is reused only when this object is its sole owner, as clearing it would take
  // it from copies made by CopyFrom. This has to precede Clear, which gives up the share.
  if (m_Storage.use_count() == 1) storage = std::move(m_Storage);
  Clear();
  m_FileName = fileName;
  m_Folder = !fileName.empty() && fileName[0] == ':' ? std::string() : GetFolderPart(fileName);
  ZScriptSource source;
  // On failure the object stays empty except for its name and folder.
  if (source.Open(fileName) != 0) return false;
  if (storage)
    storage->Clear();
  else
    storage = std::make_shared<ZScriptStorage>();
  m_Storage = storage;
  // Room for the lines at once, but no more than a large scenario needs
  // for a file of nothing but empty lines.
  m_Lines.reserve(std::min<std::size_t>(source.LineCountBound(), 1 << 20));
  std::string line, block;
  bool blockCut = false;
  int lineNumber = 0, blockLine = 0;
  for (;;) {
    int r = source.ReadLine(line, kLineCapacity);
    // The lines read so far are kept and Load still succeeds.
    if (r == 2) {
      ReportErrorF("ファイル %s の %d 行目が長すぎるため、そこで読み込みを終えました."_sj, fileName.c_str(),
                   lineNumber + 1);
      break;
    }
    if (r != 0) break;
    ++lineNumber;
    // The text of a line ends at its first NUL byte.
    std::size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    char first = line.empty() ? '\0' : line[0];
    // Skipped lines do not end a text block, so text before and after a comment line is joined.
    if (first == '\0' || first == '\r' || first == '\n' || first == ';') continue;
    if (first == ':' || first == '@') {
      FlushText(block, blockLine, *storage);
      blockCut = false;
    }
    if (first == ':') {
      // A label has room for the colon and three bytes. The text before a rejected label has
      // already been flushed, so it still ends a block.
      if (line.size() > 4) {
        ReportErrorF("長すぎるラベル(%s)が定義されている."_sj, line.c_str());
        continue;
      }
      // The index is taken before the label's own line is added, so a jump lands on that line.
      m_Labels.emplace_back(MakeNameKey(line), static_cast<unsigned>(m_Lines.size()));
      m_Lines.emplace_back();
      ParseScriptLine(line, lineNumber, m_Lines.back(), *storage);
    } else if (first == '@') {
      m_Lines.emplace_back();
      ParseScriptLine(line, lineNumber, m_Lines.back(), *storage);
    } else if ((first == '#' || first == '$') && line.size() > 1) {
      // Definitions add no line and do not end a text block. A '#' or '$' alone on its line is
      // treated as text instead.
      AddDefinition(line);
    } else {
      if (block.size() + line.size() > kTextBlockLimit) {
        // blockCut limits the report to one for each block.
        if (!blockCut)
          ReportErrorF("ファイル %s の %d 行目で文章が長すぎるため、切り詰めました."_sj, fileName.c_str(), lineNumber);
        blockCut = true;
        // A copy is cut so that the check of the last byte below still sees how the full line
        // ended.
        std::string rest = line;
        CutAtCharacter(rest, kTextBlockLimit - block.size());
        block += rest;
      } else {
        block += line;
      }
      blockLine = lineNumber;
      char last = line.back();
      // These marks close a block at once. All three lie below 0x40, so they cannot be the second
      // half of a double-byte character.
      if (last == '#' || last == '&' || last == '?') {
        FlushText(block, lineNumber, *storage);
        blockCut = false;
      }
    }
  }
  // No label or command follows the last block, so it is flushed here.
  FlushText(block, blockLine, *storage);
  source.Close();
  // Sorted for the lookup; the first label of a key wins.
  std::stable_sort(m_Labels.begin(), m_Labels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_Labels.erase(std::unique(m_Labels.begin(), m_Labels.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 m_Labels.end());
  if (GetLowerExtension(fileName) == "zsn") {
    // Registered once all lines are in, because the line count is passed along.
    if (ZPassedLineMarks* marks = GetPassedLineMarks()) m_PassedLineIndex = marks->Register(fileName, GetLineCount());
  }
  if (startLine >= 0) {
    m_ExecLine = static_cast<unsigned>(startLine);
    m_End = m_ExecLine >= m_Lines.size();
  }
  return true;
}

// Set takes arguments it can also write to, as LoadState uses it to read, so this const method
// hands it copies. The names must match those in LoadState.
void ZScriptFile::SaveState(ZSerializer& s, int frameIndex) const {
  s.SetMode(true);
  s.Start("SCF", frameIndex);
  std::string name = m_FileName;
  int execLine = static_cast<int>(m_ExecLine);
  std::vector<ZValue> argument = Argument, subCallArg = SubCallArg, subCallRet = SubCallRet;
  s.Set(name, "m_FileName");
  s.Set(execLine, "m_ExecLine");
  s.Set(&argument, "Argument");
  s.Set(&subCallArg, "SubCallArg");
  s.Set(&subCallRet, "SubCallRet");
  s.End();
}

// Returns 1 with the object untouched if the section is missing, and 2 if the file could not be
// loaded; the arguments are restored even then.
int ZScriptFile::LoadState(ZSerializer& s, int frameIndex) {
  s.SetMode(false);
  if (!s.Start("SCF", frameIndex)) return 1;
  std::string name;
  int execLine = 0;
  std::vector<ZValue> argument, subCallArg, subCallRet;
  s.Set(name, "m_FileName");
  s.Set(execLine, "m_ExecLine");
  s.Set(&argument, "Argument");
  s.Set(&subCallArg, "SubCallArg");
  s.Set(&subCallRet, "SubCallRet");
  s.End();
  bool loaded = Load(name, execLine);
  // A frame saved after a jump to a missing label stays ended.
  if (execLine < 0) m_ExecLine = static_cast<unsigned>(execLine);
  // Restored after Load, which clears all three lists.
  Argument = std::move(argument);
  SubCallArg = std::move(subCallArg);
  SubCallRet = std::move(subCallRet);
  return loaded ? 0 : 2;
}

// False means either a pause or the end; m_End tells them apart.
bool ZScriptFile::FetchNextLine(int& code, unsigned& lineIndex, bool* alreadyRead) {
  Argument.clear();
  ++m_FetchCount;
  // The 1000th call in a row is refused, so after 999 lines a script loop that never yields hands
  // control back. Both the yield and the count are used up here, and the next call goes on.
  if (m_End || m_Yield || m_FetchCount >= 1000) {
    m_Yield = false;
    m_FetchCount = 0;
    return false;
  }
  if (m_ExecLine >= m_Lines.size()) {
    m_End = true;
    return false;
  }
  lineIndex = m_ExecLine;
  code = m_Lines[m_ExecLine].m_Code;
  // The mark is read before it is set, so the first pass reports unread. Without alreadyRead
  // nothing is marked, and without registered marks the caller's value stays as it was.
  if (alreadyRead && m_PassedLineIndex >= 0) {
    if (ZPassedLineMarks* marks = GetPassedLineMarks()) {
      *alreadyRead = marks->IsPassed(m_PassedLineIndex, static_cast<int>(m_ExecLine));
      marks->SetPassed(m_PassedLineIndex, static_cast<int>(m_ExecLine));
    }
  }
  // Advanced before the caller runs the line, so a jump made by that line is not moved on by one.
  ++m_ExecLine;
  return true;
}

// The pointer is good until the lines are replaced by Load, Clear or CopyFrom.
const ZScriptLine* ZScriptFile::GetLine(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_Lines.size()) return nullptr;
  return &m_Lines[static_cast<std::size_t>(index)];
}

int ZScriptFile::GetLineCode(int index) const {
  const ZScriptLine* l = GetLine(index);
  return l ? l->m_Code : -2;
}

int ZScriptFile::GetLineNumber(int index) const {
  const ZScriptLine* l = GetLine(index);
  return l ? l->m_LineNumber : -2;
}

std::string ZScriptFile::GetLineText(int index) const {
  const ZScriptLine* l = GetLine(index);
  return l ? std::string(l->m_Text) : std::string();
}

// The result stays in Argument until the next FetchNextLine clears it; an invalid index leaves it
// empty.
void ZScriptFile::EvaluateArguments(int index, ZVariableManager& vars) {
  const ZScriptLine* l = GetLine(index);
  if (l)
    EvaluateLineArguments(*l, vars, Argument);
  else
    Argument.clear();
}

int ZScriptFile::JumpToLabel(const std::string& label) {
  int index = FindLabel(label);
  // For a missing label, -1 becomes the largest unsigned value, so the next FetchNextLine finds no
  // line and ends the script.
  m_ExecLine = static_cast<unsigned>(index);
  return index;
}

int ZScriptFile::FindLabel(const std::string& label) const {
  // An empty label means the start of the file.
  if (label.empty()) return 0;
  std::uint32_t key = MakeNameKey(label);
  if (m_Labels.empty()) return -1;
  // The lower bound by halving steps that select rather than branch: jumps
  // go to labels all over the file, and a branch on each step is a guess.
  const auto* first = m_Labels.data();
  // Needs m_Labels sorted by key. Looking for 40 in 10 20 30 40 50, n goes 5, 3, 2, 1 while first
  // moves to 30 and stays; the step after the loop then reaches 40.
  for (std::size_t n = m_Labels.size(); n > 1; n -= n / 2) first = first[n / 2].first < key ? first + n / 2 : first;
  if (first->first < key) ++first;
  return first == m_Labels.data() + m_Labels.size() || first->first != key ? -1 : static_cast<int>(first->second);
}

// Numbers from 1000 use a letter for the hundreds to stay within the label length: 7 is ":7", 1234
// is ":C34" and 3599 is ":Z99".
int ZScriptFile::FindNumberedLabel(int n) const {
  char name[8];
  if (n < 0 || n >= 3600) return -1;
  if (n < 1000)
    std::snprintf(name, sizeof name, ":%d", n);
  else
    std::snprintf(name, sizeof name, ":%c%02d", 'A' + (n - 1000) / 100, n % 100);
  return FindLabel(name);
}

// An unknown key gives the empty entry, so the Next methods fall back to their defaults without a
// special case.
ZDefinitionEntry& ZScriptFile::Selected() {
  auto it = m_Definitions.find(m_SelectedKey);
  return it == m_Definitions.end() ? m_EmptyEntry : it->second;
}

// Must come before the Next methods. Selecting the same key again starts over at its first value.
void ZScriptFile::SelectDefinition(const std::string& key) {
  m_SelectedKey = MakeNameKey(key);
  m_EmptyEntry = ZDefinitionEntry();
  Selected().Cursor = 0;
}

// A missing value does not move the cursor, so further calls keep giving the default.
bool ZScriptFile::NextNumber(ZFixed& out, ZFixed defaultValue) {
  ZDefinitionEntry& e = Selected();
  if (e.Cursor >= e.Numbers.size()) {
    out = defaultValue;
    return false;
  }
  out = e.Numbers[e.Cursor++];
  return true;
}

bool ZScriptFile::NextString(std::string& out, const std::string& defaultValue) {
  ZDefinitionEntry& e = Selected();
  if (e.Cursor >= e.Strings.size()) {
    out = defaultValue;
    return false;
  }
  out = e.Strings[e.Cursor++];
  return true;
}

int ZScriptFile::IncompleteTuple() {
  ErrorLogger().OutString(m_FileName + " の定義行 "_sj + NameKeyToText(m_SelectedKey) + " の引数の個数が不正."_sj);
  return -1;
}

// 0 is a full group, 1 a clean end before the first value, and -1 a logged partial group. With n =
// 2 and the values 1, 2, 3, the first call gives 0 and the second gives -1, with out holding 3 and
// 0.
int ZScriptFile::NextNumbers(ZFixed* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!NextNumber(out[i], 0)) return i == 0 ? 1 : IncompleteTuple();
  return 0;
}

int ZScriptFile::NextStrings(std::string* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!NextString(out[i], std::string())) return i == 0 ? 1 : IncompleteTuple();
  return 0;
}

// Leaves the key selected behind its first value, so NextNumber continues with the second; a walk
// over another key has to select it again.
bool ZScriptFile::GetNumber(const std::string& key, ZFixed& out, ZFixed defaultValue) {
  SelectDefinition(key);
  return NextNumber(out, defaultValue);
}

bool ZScriptFile::GetString(const std::string& key, std::string& out, const std::string& defaultValue) {
  SelectDefinition(key);
  return NextString(out, defaultValue);
}
