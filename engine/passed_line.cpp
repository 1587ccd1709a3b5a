/*
 * Keeps one list of scenario names and a parallel list of bit arrays, one bit per line. Register
 * turns a name into an index that IsPassed and SetPassed then use. Load replaces both lists, so
 * indices handed out earlier no longer hold and files must be registered after it. Save and Load
 * write and read the same sequence: a count, then a name and its marks for each file.
 */
#include "engine/passed_line.h"

#include "engine/serialize.h"
#include "platform/error_logger.h"
#include "platform/file_writer.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// Lower-cases ASCII letters, stepping over double-byte characters.
std::string LowerName(const std::string& name) {
  std::string s = name;
  ToLowerInPlace(s);
  return s;
}

}  // namespace

int ZPassedLine::Register(const std::string& fileName, int lineCount) {
  const std::string name = LowerName(fileName);
  // A negative line count is treated as an empty file.
  const std::uint32_t count = lineCount > 0 ? static_cast<std::uint32_t>(lineCount) : 0;
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    if (m_Files[i] != name) continue;
    // A file stored with 120 lines and now registered with 121 loses all its marks but keeps its
    // index.
    if (m_Marks[i].GetBitCount() != count) {
      // The file changed: its lines no longer match the marks.
      m_Marks[i].Clear();
      m_Marks[i].Resize(count);
    }
    return static_cast<int>(i);
  }
  m_Files.push_back(name);
  m_Marks.emplace_back();
  m_Marks.back().Resize(count);
  return static_cast<int>(m_Files.size()) - 1;
}

bool ZPassedLine::IsPassed(int fileIndex, int line) {
  if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Marks.size())) {
    ErrorLogger().Out("ZPassedLine::IsPassed %d", fileIndex);
    return false;
  }
  // A negative line simply counts as unread, while a bad file index above is also logged.
  return line >= 0 && m_Marks[fileIndex].Get(static_cast<std::uint32_t>(line));
}

void ZPassedLine::SetPassed(int fileIndex, int line) {
  if (fileIndex < 0 || fileIndex >= static_cast<int>(m_Marks.size())) {
    ErrorLogger().Out("ZPassedLine::SetPassed %d", fileIndex);
    return;
  }
  if (line >= 0) m_Marks[fileIndex].Set(static_cast<std::uint32_t>(line), true);
}

void ZPassedLine::Save(const ZPath& iplFile) const {
  if (iplFile.IsEmpty()) return;
  ZSerialize s;
  s.SetMode(true);
  s.Start("IPL", 0);
  std::uint32_t count = static_cast<std::uint32_t>(m_Files.size());
  s.Set(count, "");
  for (std::size_t i = 0; i < m_Files.size(); ++i) {
    // Set works on modifiable variables because the same calls also read, so this const method
    // hands it copies.
    std::string name = m_Files[i];
    ZBoolArray marks = m_Marks[i];
    s.Set(name, "");
    s.Set(&marks, "");
  }
  s.End();
  s.Save(iplFile, false);
}

void ZPassedLine::Load(const ZPath& iplFile) {
  if (iplFile.IsEmpty()) return;
  ZSerialize s;
  if (!s.Load(iplFile, 0)) {
    // A missing file is the first run; a present one that does not load is damaged.
    const std::string damaged = zvn::ResolveExisting(iplFile);
    // No file was found under that name, so there is nothing to report or to set aside.
    if (damaged.empty()) return;
    ReportErrorF("%s%s%s", iplFile.Text().c_str(), " は壊れているため既読情報を読み込みませんでした."_sj,
                 zvn::SetDamagedFileAside(damaged).c_str());
    return;
  }
  s.SetMode(false);
  bool ok = s.Start("IPL", 0);
  // Everything is read into local lists first, so a failure halfway leaves the present marks
  // untouched.
  std::vector<std::string> files;
  std::vector<ZBoolArray> marks;
  if (ok) {
    std::uint32_t count = 0;
    s.Set(count, "");
    // Each file takes at least a name word, a text word and a bit count.
    ok = s.GetFaults() == 0;
    // The count comes from the file, so the loop does not rely on it: it also stops as soon as the
    // group runs out of data or a read fails.
    for (std::uint32_t i = 0; ok && i < count; ++i) {
      if (s.IsGroupEmpty()) {
        ok = false;
        break;
      }
      std::string name;
      ZBoolArray bits;
      s.Set(name, "");
      s.Set(&bits, "");
      ok = s.GetFaults() == 0;
      files.push_back(std::move(name));
      marks.push_back(std::move(bits));
    }
    // Data left over after the last file also makes the whole file count as damaged.
    ok = ok && s.IsGroupEmpty();
    s.End();
  }
  if (!ok) {
    ReportErrorF("%s%s%s", iplFile.Text().c_str(), " は壊れているため既読情報を読み込みませんでした."_sj,
                 zvn::SetDamagedFileAside(zvn::ResolveExisting(iplFile)).c_str());
    return;
  }
  m_Files = std::move(files);
  m_Marks = std::move(marks);
}
