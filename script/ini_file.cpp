/*
 * Reads and rewrites key=value line files, straight on disk or through a table of held files.
 * Reads and writes by key load the lines with LoadLines, match them with MatchKey, and hand
 * changed lists to SaveLines. LoadLines and SaveLines look in the table first, so the other
 * methods need not know whether a file is held. Changes to a held file stay in memory until Flush
 * or ReleaseAll writes them.
 */
#include "script/ini_file.h"

#include <cstring>
#include <map>

#include "platform/error_logger.h"
#include "platform/memory_file.h"
#include "platform/sj.h"
#include "script/field_readers.h"
#include "script/num_convert.h"

namespace {

struct HeldFile {
  std::vector<std::string> lines;
  bool present = false;  // false: reads see no file, as on disk
  // Set when SaveLines stores new lines; Flush skips entries without it.
  bool changed = false;
};

// Keyed by the name as given; the engine passes one absolute name.
std::map<std::string, HeldFile>& Held() {
  static std::map<std::string, HeldFile> held;
  return held;
}

// The pointer leads into a map node, so it survives holding further files but not ReleaseAll.
HeldFile* FindHeld(const ZPath& file) {
  auto& held = Held();
  if (held.empty()) return nullptr;
  auto it = held.find(file.Text());
  return it == held.end() ? nullptr : &it->second;
}

// Appends to lines. "a=1\r\nb=2" gives "a=1" and "b=2"; a line end at the very end of the data
// adds no empty line after it.
void SplitLines(const char* data, std::size_t size, std::vector<std::string>& lines) {
  std::size_t pos = 0;
  while (pos < size) {
    const void* found = std::memchr(data + pos, '\n', size - pos);
    std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    std::size_t length = end - pos;
    // Only a '\r' directly before a found '\n' is dropped; one that ends the data stays part of
    // the last line.
    if (found && length > 0 && data[end - 1] == '\r') --length;
    lines.emplace_back(data + pos, length);
    pos = end + 1;
  }
}

bool WriteLines(const ZPath& file, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  CMemoryFile f;
  return f.Write(file, content.data(), content.size()) == 0;
}

}  // namespace

// A failed read is entered too, with present false, so later reads fail without touching the disk
// until SaveLines gives the entry its first lines.
int ZIniFile::Hold(const ZPath& file) {
  if (file.IsEmpty()) return 1;
  HeldFile held;
  CMemoryFile f;
  const int rc = f.Read(file);
  if (rc == 0) {
    held.present = true;
    SplitLines(f.GetMemory(), f.GetSize(), held.lines);
  }
  Held()[file.Text()] = std::move(held);
  return rc;
}

// One failed write does not stop the others; the result reports it after all entries were tried.
bool ZIniFile::Flush() {
  bool ok = true;
  for (auto& [name, held] : Held()) {
    if (!held.changed) continue;
    if (WriteLines(ZPath::Absolute(name), held.lines))
      held.changed = false;
    else
      ok = false;
  }
  return ok;
}

// Flush has to come before the clear, because it writes from the held copies.
bool ZIniFile::ReleaseAll() {
  const bool ok = Flush();
  Held().clear();
  return ok;
}

bool ZIniFile::LoadLines(const ZPath& file, std::vector<std::string>& lines) {
  if (file.IsEmpty()) {
    ErrorLogger().Out("%s", "ZIniFile::ファイル名が指定されていない."_sj);
    return false;
  }
  // SplitLines appends, so a filled list would end up mixing two files.
  if (!lines.empty()) {
    ErrorLogger().Out("%s", "ZIniFile::pline->sizeが不正."_sj);
    return false;
  }
  if (const HeldFile* held = FindHeld(file)) {
    if (!held->present) return false;
    // The caller gets a copy to edit, which lets SaveLines compare it with the held lines and
    // detect a real change.
    lines = held->lines;
    return true;
  }
  CMemoryFile f;
  if (f.Read(file) != 0) return false;
  SplitLines(f.GetMemory(), f.GetSize(), lines);
  return true;
}

bool ZIniFile::SaveLines(const ZPath& file, const std::vector<std::string>& lines) {
  if (HeldFile* held = FindHeld(file)) {
    // A loop that writes the same value every pass writes nothing.
    if (held->present && held->lines == lines) return true;
    held->lines = lines;
    held->present = true;
    held->changed = true;
    return true;
  }
  return WriteLines(file, lines);
}

// Splits at the first "=", so "a=b=c" has the key "a" and the value "b=c". value is untouched when
// the line does not match.
bool ZIniFile::MatchKey(const std::string& line, const std::string& key, std::string& value) {
  std::size_t eq = line.find('=');
  // An empty key (a line "=5") matches nothing.
  if (eq == std::string::npos || eq == 0 || line.compare(0, eq, key) != 0 || eq != key.size()) return false;
  value = line.substr(eq + 1);
  return true;
}

int ZIniFile::FindKey(const std::vector<std::string>& lines, const std::string& key, std::string& value) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (MatchKey(lines[i], key, value)) return static_cast<int>(i);
  return -1;
}

bool ZIniFile::ReadString(const ZPath& file, const std::string& key, std::string& out) {
  std::vector<std::string> lines;
  std::string value;
  if (!LoadLines(file, lines) || FindKey(lines, key, value) < 0) return false;
  out = value;
  return true;
}

bool ZIniFile::ReadNumber(const ZPath& file, const std::string& key, ZFixed& out) {
  std::string value;
  if (!ReadString(file, key, value)) return false;
  // True means that the key was found, whatever its text parses to.
  out = ParseFixedPoint(value);
  return true;
}

bool ZIniFile::ReadInt(const ZPath& file, const std::string& key, int& out) {
  std::string value;
  if (!ReadString(file, key, value)) return false;
  out = ParseInteger(value);
  return true;
}

void ZIniFile::WriteLine(const ZPath& file, const std::string& key, const std::string& value) {
  std::vector<std::string> lines;
  LoadLines(file, lines);  // a missing file starts an empty list
  std::string old;
  // The first match is replaced where it stands, so the order of the other lines survives. Later
  // duplicates stay, but FindKey stops at the first one.
  int index = FindKey(lines, key, old);
  std::string line = key + "=" + value;
  if (index >= 0)
    lines[static_cast<std::size_t>(index)] = line;
  else
    lines.push_back(line);
  SaveLines(file, lines);
}

void ZIniFile::WriteNumber(const ZPath& file, const std::string& key, ZFixed value) {
  WriteLine(file, key, ZNumConvert::DoubleToStr(value));
}

void ZIniFile::WriteString(const ZPath& file, const std::string& key, const std::string& value) {
  WriteLine(file, key, value);
}

// A file that cannot be loaded is not created. The list is saved even when no line matched; for a
// held file SaveLines then finds it equal and marks nothing.
void ZIniFile::DeleteKey(const ZPath& file, const std::string& key) {
  std::vector<std::string> lines;
  if (!LoadLines(file, lines)) return;
  std::vector<std::string> kept;
  std::string value;
  for (std::string& line : lines)
    if (!MatchKey(line, key, value)) kept.push_back(std::move(line));
  SaveLines(file, kept);
}

// A default is stored as a missing key. The reads leave out unchanged in that case, so a caller
// that presets the default gets it back.
void ZIniFile::WriteNumberOrDelete(const ZPath& file, const std::string& key, ZFixed value, ZFixed defaultValue) {
  if (value == defaultValue)
    DeleteKey(file, key);
  else
    WriteNumber(file, key, value);
}

void ZIniFile::WriteStringOrDelete(const ZPath& file, const std::string& key, const std::string& value,
                                   const std::string& defaultValue) {
  if (value == defaultValue)
    DeleteKey(file, key);
  else
    WriteString(file, key, value);
}
