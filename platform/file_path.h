// File names and their resolution on the file system.
//
// Two kinds of name reach the file layer. A name from game data (CP932, "\"
// or "/" between folders, relative to the base folder) goes through
// NormalizePath and is then resolved on the file system: its part behind the
// base folder is tried in UTF-8, then as its raw bytes, then folder by folder
// without regard to ASCII case (folder listings are cached). A path the engine
// builds itself (program folder, data folder, temporary files) is a native
// absolute path and is used untouched: make it with ZPath::Absolute.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZPath {
 public:
  // A name from game data.
  ZPath(std::string name) : m_Text(std::move(name)) {}
  ZPath(const char* name) : m_Text(name ? name : "") {}
  // A native path the engine built; never normalised or resolved.
  static ZPath Absolute(std::string path) {
    ZPath p(std::move(path));
    p.m_Absolute = true;
    return p;
  }

  const std::string& Text() const { return m_Text; }
  bool IsAbsolute() const { return m_Absolute; }
  bool IsEmpty() const { return m_Text.empty(); }

 private:
  std::string m_Text;
  bool m_Absolute = false;
};

// The base folder (native, always ending in "/" once set).
void SetBaseFolder(const std::string& path);
void InitBaseFolder();
std::string GetBaseFolder();

// The absolute form of a game-data name against the base folder: leading
// "./", "../" (climbing one folder each, never past the root) and separators
// are dropped and every "\" between folders becomes "/". A name holding a
// colon or beginning with two backslashes keeps its text apart from the
// separators. Trail bytes that equal "\" are left alone.
std::string NormalizePath(const std::string& name);

// Path-text helpers; all step over double-byte characters.
// Cuts the last component in place; true when nothing could be cut.
bool GetParentFolder(std::string& path);
std::string GetPathFileName(const std::string& path);
// The extension without its dot; a dot in a folder name does not count.
std::string GetPathSuffix(const std::string& path);
void ToLowerInPlace(std::string& text);
// A new empty file "ZVN..." in the temporary folder; 0 with its path, 2 on failure.
int MakeTempFileName(std::string& out);

namespace zvn {

// The components of a name after normalisation. Components before
// firstDataPart are native (the base folder); the rest come from game data.
struct PathParts {
  std::vector<std::string> parts;
  std::size_t firstDataPart = 0;
  bool rooted = true;
};
PathParts SplitPath(const ZPath& name);
std::string JoinPath(const PathParts& path, std::size_t count);

// What a resolution asked the file system, so that a cache of its answers
// knows which changes concern it: the native paths it stat()ed and the
// archive files whose entries it looked into.
struct PathProbes {
  std::vector<std::string> stated;
  std::vector<std::string> archives;
};

// The native path of an existing file or folder, or empty when none matches;
// found, when given, receives its stat, so that callers need not ask again.
std::string ResolveExisting(const PathParts& path, struct stat* found = nullptr, PathProbes* probes = nullptr);
std::string ResolveExisting(const ZPath& name, struct stat* found = nullptr);
// The native path to create or replace: the folder must exist; the file name
// keeps an existing file's spelling, else it is written in UTF-8. Empty when
// the folder does not exist.
std::string ResolveForWrite(const ZPath& name);

// Folder listings are cached; the file layer forgets a folder when it writes
// into it. Anything else that changes folders behind its back calls this.
void ClearFileNameCache();
void ForgetFolderListing(const std::string& nativeFile);
// Counts the times listings were forgotten: answers worked out from the
// listings before are stale once it moves.
std::uint64_t FolderListingsGeneration();

// The key under which an answer about a game-data name is kept, written into
// key (its buffer is reused): the base folder the name starts from, a NUL,
// and the rest of the name with "/" between folders. False, and key
// unusable, for a native path and for a name not resolved against a rooted
// base folder (it would depend on the current folder).
bool LookupKey(const ZPath& name, std::string& key);

}  // namespace zvn
