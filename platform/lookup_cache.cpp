#include "platform/lookup_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/folder_archive.h"

namespace zvn {

namespace {

// As many symbolic links as the system follows in one path.
constexpr int kMaxLinks = 40;

}  // namespace

bool IsFileFound(const ZPath& name, PathProbes* probes) {
  PathParts parts = SplitPath(name);
  struct stat st;
  std::string loose = name.IsAbsolute() ? ResolveExisting(name, &st) : ResolveExisting(parts, &st, probes);
  if (!loose.empty() && S_ISREG(st.st_mode)) return true;
  return IsInFolderArchives(parts, probes);
}

void LookupCache::SetWatch(std::unique_ptr<FolderWatch> watch) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Watch = std::move(watch);
  Forget();
}

bool LookupCache::IsFileFound(const ZPath& name) {
  std::lock_guard<std::mutex> guard(m_Lock);
  if (!m_Watch || !LookupKey(name, m_Key)) return zvn::IsFileFound(name);
  std::uint64_t generation = FolderListingsGeneration();
  if (generation != m_Generation) {
    m_Answers.clear();
    m_Generation = generation;
  }
  if (m_Watch->Changed([this](int watch, std::string_view entry) { return Concerns(watch, entry); })) Forget();
  auto it = m_Answers.find(m_Key);
  if (it != m_Answers.end()) return it->second;
  PathProbes probes;
  bool found = zvn::IsFileFound(name, &probes);
  // An answer is kept only when every watch it needs was there before the
  // file system was asked; else a change in between could go unreported.
  if (WatchProbes(probes) == Watched::kBefore) m_Answers.emplace(m_Key, found);
  return found;
}

// The watches stay: adding one anew costs far more than finding it again.
// One left on a folder that moved away names no folder any answer uses.
void LookupCache::Forget() {
  m_Answers.clear();
  m_Folders.clear();
  m_Archives.clear();
  m_Names.clear();
}

bool LookupCache::Concerns(int watch, std::string_view name) const {
  auto it = m_Names.find(watch);
  return it != m_Names.end() && (name.empty() || it->second.contains(name));
}

LookupCache::Watched LookupCache::WatchProbes(const PathProbes& probes) {
  Watched all = Watched::kBefore;
  for (const std::string& path : probes.stated) {
    Watched w = WatchPath(path, 0);
    if (w == Watched::kRefused) return w;
    if (w == Watched::kNow) all = w;
  }
  for (const std::string& archive : probes.archives) {
    if (m_Archives.contains(archive)) continue;
    // The archive itself: its folder's notices miss a write through another
    // hard link.
    int watch = m_Watch->Add(archive);
    if (watch < 0) return Watched::kRefused;
    m_Archives.insert(archive);
    m_Names[watch];
    all = Watched::kNow;
  }
  return all;
}

// What the stat() of path depends on: each folder along it, for the name of
// the next step, and where symbolic links among the steps lead.
LookupCache::Watched LookupCache::WatchPath(const std::string& path, int links) {
  if (links > kMaxLinks || path.empty() || path[0] != '/') return Watched::kRefused;
  Watched all = Watched::kBefore;
  std::string folder = "/";
  for (std::size_t at = 1; at < path.size();) {
    std::size_t next = std::min(path.find('/', at), path.size());
    if (next > at) {
      int watch = -1;
      Watched w = WatchFolder(folder, links, watch);
      if (w == Watched::kRefused) return w;
      if (w == Watched::kNow) all = w;
      // No such folder: the step before reports when it is made.
      if (watch < 0) return all;
      m_Names[watch].emplace(std::string_view(path).substr(at, next - at));
      folder.assign(path, 0, next);
    }
    at = next + 1;
  }
  // The last step may be a link too.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return all;
  char target[4096];
  ssize_t length = readlink(path.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return Watched::kRefused;
  std::string leads(target, static_cast<std::size_t>(length));
  if (leads[0] != '/') leads = path.substr(0, path.find_last_of('/') + 1).append(leads);
  Watched w = WatchPath(leads, links + 1);
  return w == Watched::kBefore ? all : w;
}

// The watch of a folder, added when it is new (and where it leads, when it
// is a link); watch is -1 for a path that is no folder.
LookupCache::Watched LookupCache::WatchFolder(const std::string& folder, int links, int& watch) {
  auto it = m_Folders.find(folder);
  if (it != m_Folders.end()) {
    watch = it->second;
    return Watched::kBefore;
  }
  // A link is followed by the path of its own, whose steps need watching.
  if (folder != "/" && WatchPath(folder, links) == Watched::kRefused) return Watched::kRefused;
  watch = m_Watch->Add(folder);
  if (watch < 0 && errno != ENOENT && errno != ENOTDIR) return Watched::kRefused;
  m_Folders.emplace(folder, watch);
  if (watch >= 0) m_Names[watch];
  return Watched::kNow;
}

LookupCache& FileLookups() {
  static LookupCache cache;
  return cache;
}

}  // namespace zvn
