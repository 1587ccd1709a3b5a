// Simple key=value files without sections: the user settings, the boot
// configuration file and the loop files of the music channel. Every
// operation reads the whole file and every write rewrites it whole, so
// each call stands alone.
//
// A line's key is the text before its first "=", its value everything
// after it; nothing is trimmed and keys compare byte for byte. A line
// without "=" never matches and is kept by every rewrite. Files are
// written with CR LF line ends, through a temporary file renamed into
// place; reading also accepts lines that end in LF alone. Lines have no
// length limit.
//
// A file can be held: its lines then stay in memory, every operation on
// it reads and changes that copy, and the file is written only by Flush
// (the engine holds the settings file and flushes it at the end of each
// frame, so a scenario that writes many values in a frame writes once).
#pragma once

#include <string>
#include <vector>

#include "platform/file_path.h"
#include "script/fixed.h"

class ZIniFile {
 public:
  // True and the value when the file and the key exist; else false and
  // out unchanged.
  static bool ReadNumber(const ZPath& file, const std::string& key, ZFixed& out);
  static bool ReadInt(const ZPath& file, const std::string& key, int& out);
  static bool ReadString(const ZPath& file, const std::string& key, std::string& out);
  // Replaces the first line of the key, or appends one; creates the file.
  static void WriteNumber(const ZPath& file, const std::string& key, ZFixed value);
  static void WriteString(const ZPath& file, const std::string& key, const std::string& value);
  // Removes every line of the key.
  static void DeleteKey(const ZPath& file, const std::string& key);
  static void WriteNumberOrDelete(const ZPath& file, const std::string& key, ZFixed value, ZFixed defaultValue);
  static void WriteStringOrDelete(const ZPath& file, const std::string& key, const std::string& value,
                                  const std::string& defaultValue);

  // lines must be empty; false (logged) for an empty name or a filled list,
  // false silently when the file cannot be read.
  static bool LoadLines(const ZPath& file, std::vector<std::string>& lines);
  static bool SaveLines(const ZPath& file, const std::vector<std::string>& lines);
  static void FreeLines(std::vector<std::string>& lines) { lines.clear(); }
  // Index of the first line of the key and its value; -1 when none.
  static int FindKey(const std::vector<std::string>& lines, const std::string& key, std::string& value);
  static bool MatchKey(const std::string& line, const std::string& key, std::string& value);

  // Starts holding a file (an empty name does nothing): the result of
  // reading it, as CMemoryFile::Read gives it (1 the file does not exist).
  static int Hold(const ZPath& file);
  // Writes the held files that changed since their last write; false when
  // a write failed (the file stays changed and is tried again).
  static bool Flush();
  // Flushes, then stops holding every file.
  static bool ReleaseAll();

 private:
  static void WriteLine(const ZPath& file, const std::string& key, const std::string& value);
};
