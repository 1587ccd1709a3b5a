// Whether a name is a file, loose or in the folder archives: the question a
// game asks for every picture and script. Asking the file system costs
// several stat() calls and the path work between them, so the answers are
// kept by the name's lookup key, as long as a folder watch reports no change
// to any folder or archive that an answer was worked out from (nor to the
// folders above them), and no folder listing is forgotten. A kept answer is
// the one the file system would give, so that any change, also by another
// process, is seen at the next question.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/file_path.h"
#include "platform/folder_watch.h"

namespace zvn {

// Asked of the file system now: a loose file (a folder of that name does not
// count), else an entry of the folder archives. probes, when given, learns
// what was asked.
bool IsFileFound(const ZPath& name, PathProbes* probes = nullptr);

class LookupCache {
 public:
  // Without a watch nothing is kept and every question goes to the file system.
  void SetWatch(std::unique_ptr<FolderWatch> watch);
  // IsFileFound(name), kept where it can be.
  bool IsFileFound(const ZPath& name);

 private:
  // Lookup by the key buffer's text, without a copy.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;
  enum class Watched { kBefore, kNow, kRefused };

  void Forget();
  Watched WatchProbes(const PathProbes& probes);
  Watched WatchPath(const std::string& path, int links);
  Watched WatchFolder(const std::string& folder, int links, int& watch);
  bool Concerns(int watch, std::string_view name) const;

  std::mutex m_Lock;
  std::unique_ptr<FolderWatch> m_Watch;
  std::uint64_t m_Generation = 0;
  std::string m_Key;
  std::unordered_map<std::string, bool, TextHash, std::equal_to<>> m_Answers;
  // Folders looked at: their watch, or -1 for a path that is no folder.
  std::unordered_map<std::string, int> m_Folders;
  TextSet m_Archives;
  // Per folder watch, the entry names that answers depend on.
  std::unordered_map<int, TextSet> m_Names;
};

// The cache CMemoryFile::Exists asks; the program gives it its watch.
LookupCache& FileLookups();

}  // namespace zvn
