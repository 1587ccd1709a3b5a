/*
 * Turns game-data names into native paths and finds the files they mean. NormalizeParts separates
 * a name into a native base folder and a CP932 rest, SplitPath cuts both into components, and
 * ResolveExisting and ResolveForWrite match those against the disk. Matching without regard to
 * case reads folder listings from one cache behind a mutex, so code that adds or removes files
 * must have the listing forgotten, which also moves the generation counter. The base folder is a
 * global that is taken from the current folder on first use unless it was set before.
 */
#include "platform/file_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/cp932.h"

namespace {

std::string g_BaseFolder;

const std::string& BaseFolder() {
  if (g_BaseFolder.empty()) InitBaseFolder();
  return g_BaseFolder;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Positions of the separators of a CP932 text; trail bytes are skipped.
std::vector<std::size_t> Separators(const std::string& text) {
  std::vector<std::size_t> seps;
  // In CP932 the bytes 83 5C are one character, and a walk byte by byte would take its 5C for a
  // backslash.
  for (std::size_t i = 0; i < text.size(); i += zvn::CharLength(text, i))
    if (IsSeparator(text[i])) seps.push_back(i);
  return seps;
}

// Backslashes to "/" from byte from on, never inside a two-byte character.
void SlashesForward(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); i += zvn::CharLength(text, i))
    if (text[i] == '\\') text[i] = '/';
}

std::string CurrentFolder() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return "/";
  return buf;
}

// Cuts the last folder of a native folder path ending in "/"; the root stays.
void CutNativeFolder(std::string& base) {
  if (base.size() <= 1) return;
  // Starting at size - 2 steps over the closing slash: "/a/b/" finds the slash at 2 and becomes
  // "/a/".
  std::size_t pos = base.find_last_of('/', base.size() - 2);
  if (pos == std::string::npos) return;
  base.resize(pos + 1);
}

struct Normalized {
  std::string base;  // native, ends in "/" (empty for names kept as they are)
  std::string rest;  // game data, CP932
};

// Names with a colon or a leading "\\" keep their text: no base folder.
bool KeepsItsText(std::string_view name) {
  return name.find(':') != std::string_view::npos || (name.size() >= 2 && name[0] == '\\' && name[1] == '\\');
}

// The length of the name's leading "./", "../" and separators; base climbs
// one folder for each "../".
std::size_t DropLead(std::string_view name, std::string& base) {
  // With base "/g/d/", the name "..\.\x" cuts base to "/g/" and gives 3 + 2 = 5. A "../" behind
  // the first ordinary component is not handled here and stays in the name.
  std::size_t i = 0;
  for (;;) {
    std::string_view r = name.substr(i);
    if (r.size() >= 3 && r[0] == '.' && r[1] == '.' && IsSeparator(r[2])) {
      CutNativeFolder(base);
      i += 3;
    } else if (r.size() >= 2 && r[0] == '.' && IsSeparator(r[1])) {
      i += 2;
    } else if (!r.empty() && IsSeparator(r[0])) {
      i += 1;
    } else {
      return i;
    }
  }
}

Normalized NormalizeParts(const std::string& name) {
  if (KeepsItsText(name)) return {"", name};
  Normalized n{GetBaseFolder(), name};
  // n.base is a copy, so climbing leaves the global base folder as it is.
  n.rest.erase(0, DropLead(n.rest, n.base));
  return n;
}

bool Stat(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }
bool PathExists(const std::string& path, struct stat* found = nullptr, zvn::PathProbes* probes = nullptr) {
  // Noted before the stat, so paths that turn out missing are recorded too: an answer goes stale
  // when one of them appears.
  if (probes && !path.empty()) probes->stated.push_back(path);
  struct stat st;
  return Stat(path, found ? *found : st);
}

// The UTF-8 form of a game-data component, empty when it has none.
std::string Utf8Form(const std::string& part) {
  if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return part;
  std::string out;
  return zvn::TryCp932ToUtf8(part, out) ? out : std::string();
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A folder's entries, sorted, each with its case-folded CP932 form (entries
// in UTF-8 converted, raw entries as they are) computed once per listing.
struct Listing {
  std::vector<std::string> names;
  std::vector<std::string> folded;
};

struct ListingCache {
  std::mutex lock;
  std::map<std::string, Listing> folders;
  std::atomic<std::uint64_t> generation{0};
};

ListingCache& Cache() {
  static ListingCache cache;
  return cache;
}

// The caller must hold cache.lock for as long as it uses the returned reference, because
// forgetting a folder destroys its listing under that lock. A folder that cannot be opened is
// cached as an empty listing and stays so until it is forgotten.
const Listing& ListingLocked(ListingCache& cache, const std::string& folder) {
  auto it = cache.folders.find(folder);
  if (it != cache.folders.end()) return it->second;
  Listing listing;
  if (DIR* d = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") listing.names.push_back(n);
    }
    closedir(d);
  }
  // Sorting comes before folding: folded[i] must belong to names[i], and MatchInFolder runs binary
  // searches on names.
  std::sort(listing.names.begin(), listing.names.end());
  for (const std::string& n : listing.names) {
    std::string cp932;
    if (IsAscii(n) || !zvn::TryUtf8ToCp932(n, cp932)) cp932 = n;
    listing.folded.push_back(zvn::AsciiLower(cp932));
  }
  return cache.folders.emplace(folder, std::move(listing)).first->second;
}

// The entry of a folder that a game-data component names: its UTF-8 form,
// its raw bytes, then the first entry equal to it without regard to ASCII case.
std::string MatchInFolder(const std::string& folder, const std::string& part) {
  ListingCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  const Listing& listing = ListingLocked(cache, folder);
  const std::vector<std::string>& names = listing.names;
  std::string utf8 = Utf8Form(part);
  // Exact spellings go first. With "A.DAT" and "a.dat" in the folder, "a.dat" finds itself, while
  // "A.dat" falls through to the scan and gets "A.DAT", the first in byte order.
  if (!utf8.empty() && std::binary_search(names.begin(), names.end(), utf8)) return utf8;
  if (std::binary_search(names.begin(), names.end(), part)) return part;
  std::string folded = zvn::AsciiLower(part);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (listing.folded[i] == folded) return names[i];
  return "";
}

std::string Append(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  if (folder.back() == '/') return folder + part;
  return folder + "/" + part;
}

// Resolves the first count components; empty when one of them is missing.
std::string ResolvePrefix(const zvn::PathParts& path, std::size_t count) {
  std::string cur = path.rooted ? "/" : "";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& part = path.parts[i];
    // Base folder components are taken as spelled; "." and ".." must bypass the match because
    // listings leave them out.
    if (i < path.firstDataPart || part == "." || part == "..") {
      cur = Append(cur, part);
      continue;
    }
    std::string found = MatchInFolder(cur, part);
    if (found.empty()) return "";
    cur = Append(cur, found);
  }
  return cur;
}

}  // namespace

void SetBaseFolder(const std::string& path) {
  // The base folder is a native path: "/" separates, bytes are not CP932.
  std::string base = path;
  if (!base.empty() && base[0] == '"') {
    base.erase(0, 1);
    std::size_t quote = base.find('"');
    if (quote != std::string::npos) base.resize(quote);
    // A quoted program path gives its folder.
    std::size_t slash = base.find_last_of('/');
    // The search starts at the last slash, so only a dot in the last component marks a program:
    // "/g/app.exe" is cut to "/g/", while "/g.1/app" is kept as a folder.
    if (base.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos)
      base.resize(slash == std::string::npos ? 0 : slash + 1);
  }
  if (base.empty() || base.back() != '/') base += "/";
  g_BaseFolder = base;
}

void InitBaseFolder() { SetBaseFolder(CurrentFolder()); }

std::string GetBaseFolder() { return BaseFolder(); }

std::string NormalizePath(const std::string& name) {
  Normalized n = NormalizeParts(name);
  std::string out = n.base + n.rest;
  // The base part is skipped because its bytes are native, not CP932; for a name that keeps its
  // text it is empty, so the whole name is converted.
  SlashesForward(out, n.base.size());
  return out;
}

bool GetParentFolder(std::string& path) {
  if (path.empty()) return true;
  std::vector<std::size_t> seps = Separators(path);
  // A network name's leading "\\server\" is never cut.
  std::size_t keep = 0;
  // For "\\srv\share\x" the first separator from position 2 on is at 5, so keep is 6. Successive
  // calls give "\\srv\share\", then "\\srv\", then true with the path unchanged.
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    auto it = std::find_if(seps.begin(), seps.end(), [](std::size_t p) { return p >= 2; });
    keep = it == seps.end() ? path.size() : *it + 1;
  }
  bool endsInSeparator = !seps.empty() && seps.back() == path.size() - 1;
  if (!endsInSeparator) {
    if (seps.empty()) {
      path += "\\";
      return false;
    }
    if (seps.back() + 1 < keep) return true;
    path.resize(seps.back() + 1);
    return false;
  }
  if (seps.size() == 1) return true;
  std::size_t cut = seps[seps.size() - 2] + 1;
  if (cut < keep) return true;
  path.resize(cut);
  return false;
}

std::string GetPathFileName(const std::string& path) {
  std::vector<std::size_t> seps = Separators(path);
  return seps.empty() ? path : path.substr(seps.back() + 1);
}

std::string GetPathSuffix(const std::string& path) {
  std::string file = GetPathFileName(path);
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < file.size(); i += zvn::CharLength(file, i))
    if (file[i] == '.') dot = i;
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

void ToLowerInPlace(std::string& text) { text = zvn::AsciiLower(text); }

int MakeTempFileName(std::string& out) {
  const char* dir = std::getenv("TMPDIR");
  std::string folder = (dir && *dir) ? dir : "/tmp";
  std::string templ = Append(folder, "ZVNXXXXXX");
  // mkstemp writes the final name over the X's and creates the file. It stays on disk after the
  // close, which keeps the name taken; removing it is left to the caller.
  int fd = mkstemp(templ.data());
  if (fd < 0) return 2;
  close(fd);
  out = templ;
  return 0;
}

namespace zvn {

// With base "/g/", the name "a\b.dat" gives the parts g, a and b.dat with firstDataPart 1. Empty
// components between doubled separators are dropped. In an absolute path every part counts as
// native, so none is matched without regard to case.
PathParts SplitPath(const ZPath& name) {
  PathParts p;
  auto addNative = [&p](const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) p.parts.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  };
  if (name.IsAbsolute()) {
    p.rooted = !name.Text().empty() && name.Text()[0] == '/';
    addNative(name.Text());
    p.firstDataPart = p.parts.size();
    return p;
  }
  Normalized n = NormalizeParts(name.Text());
  // A name that kept its text has no base, so its own first character decides: "\\srv\x" is
  // rooted, "c:\x" is relative to the current folder.
  p.rooted = n.base.empty() ? IsSeparator(n.rest.empty() ? ' ' : n.rest[0]) : n.base[0] == '/';
  addNative(n.base);
  p.firstDataPart = p.parts.size();
  std::size_t start = 0;
  for (std::size_t sep : Separators(n.rest)) {
    if (sep > start) p.parts.push_back(n.rest.substr(start, sep - start));
    start = sep + 1;
  }
  if (start < n.rest.size()) p.parts.push_back(n.rest.substr(start));
  return p;
}

std::string JoinPath(const PathParts& path, std::size_t count) {
  std::string out = path.rooted ? "/" : "";
  for (std::size_t i = 0; i < count && i < path.parts.size(); ++i) out = Append(out, path.parts[i]);
  return out;
}

std::string ResolveExisting(const PathParts& path, struct stat* found, PathProbes* probes) {
  std::size_t n = path.parts.size();
  // The common cases first: the whole name in UTF-8, then in raw bytes.
  PathParts utf8 = path;
  bool converts = true;
  for (std::size_t i = path.firstDataPart; i < n && converts; ++i) {
    utf8.parts[i] = Utf8Form(path.parts[i]);
    // One component without a UTF-8 form rules out the whole UTF-8 attempt; the folder-by-folder
    // search can still mix encodings.
    converts = !utf8.parts[i].empty();
  }
  std::string first = converts ? JoinPath(utf8, n) : std::string();
  if (converts && PathExists(first, found, probes)) return first;
  std::string raw = JoinPath(path, n);
  // For a plain ASCII name both forms are equal, and the comparison saves a second stat.
  if (raw != first && PathExists(raw, found, probes)) return raw;
  if (path.firstDataPart >= n) return "";
  std::string matched = ResolvePrefix(path, n);
  // The match may come from an outdated listing, so it still has to pass a stat; an empty match
  // fails here as well.
  return PathExists(matched, found, probes) ? matched : "";
}

std::string ResolveExisting(const ZPath& name, struct stat* found) {
  if (name.IsEmpty()) return "";
  if (name.IsAbsolute()) return PathExists(name.Text(), found) ? name.Text() : "";
  return ResolveExisting(SplitPath(name), found);
}

std::string ResolveForWrite(const ZPath& name) {
  if (name.IsEmpty()) return "";
  if (name.IsAbsolute()) return name.Text();
  PathParts path = SplitPath(name);
  // Nothing is left behind the base folder, so there is no file name to write.
  if (path.parts.size() <= path.firstDataPart) return "";
  std::size_t last = path.parts.size() - 1;
  std::string folder;
  // A file directly in the base folder has only native components above it, so they are joined
  // without a search. Deeper parents go through ResolveExisting, which finds folders under another
  // case or encoding.
  if (last <= path.firstDataPart) {
    folder = JoinPath(path, last);
  } else {
    PathParts parent = path;
    parent.parts.pop_back();
    folder = ResolveExisting(parent);
    if (folder.empty()) return "";
  }
  struct stat st;
  if (!Stat(folder.empty() ? "." : folder, st) || !S_ISDIR(st.st_mode)) return "";
  std::string found = MatchInFolder(folder, path.parts[last]);
  if (!found.empty()) return Append(folder, found);
  std::string utf8 = Utf8Form(path.parts[last]);
  return Append(folder, utf8.empty() ? path.parts[last] : utf8);
}

void ClearFileNameCache() {
  ListingCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.folders.clear();
  ++cache.generation;
}

void ForgetFolderListing(const std::string& nativeFile) {
  std::size_t slash = nativeFile.find_last_of('/');
  std::string folder;
  // The result must be spelled like the cache keys, without a closing slash except for the root:
  // "/g/a.dat" gives "/g", "/a.dat" gives "/", and a bare name gives the empty key.
  if (slash == 0)
    folder = "/";
  else if (slash != std::string::npos)
    folder = nativeFile.substr(0, slash);
  ListingCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.folders.erase(folder);
  // The counter moves even if the folder had no cached listing, since answers found by stat alone
  // may have changed too.
  ++cache.generation;
}

std::uint64_t FolderListingsGeneration() { return Cache().generation; }

bool LookupKey(const ZPath& name, std::string& key) {
  const std::string& text = name.Text();
  if (name.IsAbsolute() || KeepsItsText(text)) return false;
  key.assign(BaseFolder());
  std::size_t lead = DropLead(text, key);
  if (key.empty() || key[0] != '/') return false;
  // The NUL, which no path can contain, keeps different bases apart: "x/y" from "/g/" and "y" from
  // "/g/x/" would otherwise share the key "/g/x/y".
  key.push_back('\0');
  std::size_t start = key.size();
  key.append(text, lead);
  SlashesForward(key, start);
  return true;
}

}  // namespace zvn
