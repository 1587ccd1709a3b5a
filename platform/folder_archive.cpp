#include "platform/folder_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cp932.h"
#include "platform/lzss_decoder.h"

namespace zvn {

namespace {

struct Format {
  const char* magic;
  int kind;
  std::size_t entrySize;
  std::size_t nameSize;
};

constexpr Format kFormats[] = {
    {"kestpack", 1, 40, 32},
    {"kestpkEx", 2, 44, 32},
    {"kestpkDx", 3, 268, 256},
};

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Whether name, lower-cased as ToLowerInPlace does, equals lowered.
bool EqualsLowered(std::string_view name, std::string_view lowered) {
  if (name.size() != lowered.size()) return false;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t len = CharLength(name, i);
    char c = name[i];
    if (len == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowered[i] || (len == 2 && name[i + 1] != lowered[i + 1])) return false;
    i += len;
  }
  return true;
}

// The most an LZSS stream can give: 8 matches of 18 bytes for 17 source bytes.
constexpr std::uint64_t kMaxExpansion = 9;

// FNV-1a over a folded name.
std::uint32_t NameHash(std::string_view lowered) {
  std::uint32_t h = 2166136261u;
  for (char c : lowered) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  s.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return s;
}

// The indexes of the archives looked into so far, by native path. An index
// is shared, so a lookup keeps using the one it took while another thread
// replaces it.
class ArchiveIndexCache {
 public:
  // The index of the archive at native as it is now; file, when given, is
  // that archive opened, else it is opened only when the index must be read
  // and st is its stat from the name's resolution. Null when the archive
  // cannot be opened.
  std::shared_ptr<const ArchiveIndex> Get(const std::string& native, ArchiveFile* file, const struct stat& st) {
    FileStamp stamp;
    if (file) {
      stamp = file->Stamp();
    } else {
      if (!S_ISREG(st.st_mode)) return nullptr;
      stamp = StampOf(st);
    }
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      auto it = m_Archives.find(native);
      if (it != m_Archives.end() && it->second.stamp == stamp) return it->second.index;
    }
    std::unique_ptr<ArchiveFile> opened;
    if (!file) {
      opened = ArchiveFile::Open(native);
      if (!opened) return nullptr;
      file = opened.get();
    }
    // Read outside the lock: a large table takes milliseconds.
    auto index = std::make_shared<const ArchiveIndex>(*file);
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Archives[native] = Cached{file->Stamp(), index};
    return index;
  }

 private:
  struct Cached {
    FileStamp stamp;
    std::shared_ptr<const ArchiveIndex> index;
  };
  std::mutex m_Lock;
  std::unordered_map<std::string, Cached> m_Archives;
};

ArchiveIndexCache& IndexCache() {
  static ArchiveIndexCache cache;
  return cache;
}

// The walk of FindInFolderArchives; with hit null no archive is opened
// while its index is current.
bool FindUpward(const PathParts& path, ArchiveHit* hit, PathProbes* probes) {
  std::size_t n = path.parts.size();
  // The folder of parts [0, k) is tried as the archive "parts[k-1].dat" in
  // its parent; k stops at 1, so the root's own archive is never tried.
  for (std::size_t k = n - (n > 0 ? 1 : 0); k >= 1 && n > 0; --k) {
    PathParts archive;
    archive.rooted = path.rooted;
    archive.firstDataPart = path.firstDataPart;
    archive.parts.assign(path.parts.begin(), path.parts.begin() + static_cast<std::ptrdiff_t>(k));
    archive.parts.back() += ".dat";
    std::string inner;
    for (std::size_t i = k; i < n; ++i) {
      if (!inner.empty()) inner += '\\';
      inner += path.parts[i];
    }
    ToLowerInPlace(inner);
    struct stat st;
    std::string native = ResolveExisting(archive, &st, probes);
    if (native.empty()) continue;
    std::unique_ptr<ArchiveFile> file;
    if (hit) {
      file = ArchiveFile::Open(native);
      if (!file) continue;
    }
    std::shared_ptr<const ArchiveIndex> index = IndexCache().Get(native, file.get(), st);
    if (index && probes) probes->archives.push_back(native);
    ArchiveEntry entry;
    if (index && index->Find(inner, entry)) {
      if (hit) {
        hit->file = std::move(file);
        hit->entry = entry;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

ArchiveIndex::ArchiveIndex(ArchiveSource& source) {
  std::string folded;
  ArchiveEntry unused;
  ScanArchive(source, [&](const ArchiveEntry& e) {
    Add(e, folded);
    return false;
  }, unused);
  m_Names.shrink_to_fit();
  m_Records.shrink_to_fit();
}

void ArchiveIndex::Add(const ArchiveEntry& entry, std::string& folded) {
  // Names are at most 256 bytes; the names of a table past 4 GiB are not kept.
  if (m_Names.size() + entry.name.size() > UINT32_MAX || m_Records.size() >= UINT32_MAX / 2) return;
  m_Kind = entry.kind;
  folded = entry.name;
  ToLowerInPlace(folded);
  Record r{NameHash(folded), static_cast<std::uint32_t>(m_Names.size()), entry.offset, entry.unpackedSize,
           entry.storedSize, static_cast<std::uint16_t>(entry.name.size())};
  if (m_Slots.size() < 2 * (m_Records.size() + 1)) {
    // Grow to twice as many slots as entries at least, and place all again.
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, m_Slots.size() * 2), 0);
    std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
      std::size_t at = m_Records[i].hash & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = static_cast<std::uint32_t>(i + 1);
    }
    m_Slots = std::move(slots);
  }
  std::size_t mask = m_Slots.size() - 1;
  std::size_t at = r.hash & mask;
  for (; m_Slots[at] != 0; at = (at + 1) & mask) {
    const Record& other = m_Records[m_Slots[at] - 1];
    if (other.hash == r.hash && EqualsLowered(Name(other), folded)) return;  // the earlier entry wins
  }
  m_Slots[at] = static_cast<std::uint32_t>(m_Records.size() + 1);
  m_Names += entry.name;
  m_Records.push_back(r);
}

bool ArchiveIndex::Find(std::string_view lowered, ArchiveEntry& found) const {
  if (m_Slots.empty()) return false;
  std::uint32_t hash = NameHash(lowered);
  std::size_t mask = m_Slots.size() - 1;
  for (std::size_t at = hash & mask; m_Slots[at] != 0; at = (at + 1) & mask) {
    const Record& r = m_Records[m_Slots[at] - 1];
    if (r.hash != hash || !EqualsLowered(Name(r), lowered)) continue;
    found.kind = m_Kind;
    found.name.assign(Name(r));
    found.offset = r.offset;
    found.unpackedSize = r.unpackedSize;
    found.storedSize = r.storedSize;
    return true;
  }
  return false;
}

bool ScanArchive(ArchiveSource& source, const std::function<bool(const ArchiveEntry&)>& accept,
                 ArchiveEntry& found) {
  std::uint8_t head[12];
  if (!source.ReadAt(0, head, 8)) return false;
  const Format* format = nullptr;
  for (const Format& f : kFormats)
    if (std::memcmp(head, f.magic, 8) == 0) format = &f;
  if (!format || !source.ReadAt(8, head + 8, 4)) return false;
  std::uint32_t count = Le32(head + 8);
  if (count == 0) return false;

  // Entries are read in batches; a table that ends early still offers the
  // entries before its end, in file order.
  constexpr std::uint32_t kBatch = 256;
  std::vector<std::uint8_t> table;
  std::uint64_t offset = 12;
  for (std::uint32_t first = 0; first < count; first += kBatch) {
    std::uint32_t n = std::min(kBatch, count - first);
    std::uint64_t available = source.Size() > offset ? (source.Size() - offset) / format->entrySize : 0;
    bool truncated = available < n;
    if (truncated) n = static_cast<std::uint32_t>(available);
    table.resize(static_cast<std::size_t>(n) * format->entrySize);
    if (n > 0 && !source.ReadAt(offset, table.data(), table.size())) return false;
    ArchiveEntry entry;  // one object for all, so its name keeps its buffer
    entry.kind = format->kind;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t* e = table.data() + static_cast<std::size_t>(i) * format->entrySize;
      // A name that fills its field without a NUL ends at the field's end.
      const char* name = reinterpret_cast<const char*>(e);
      entry.name.assign(name, strnlen(name, format->nameSize));
      const std::uint8_t* numbers = e + format->nameSize;
      entry.offset = Le32(numbers);
      entry.unpackedSize = Le32(numbers + 4);
      entry.storedSize = format->kind == 1 ? entry.unpackedSize : Le32(numbers + 8);
      if (accept(entry)) {
        found = entry;
        return true;
      }
    }
    if (truncated) return false;
    offset += table.size();
  }
  return false;
}

bool EntryFitsArchive(const ArchiveSource& source, const ArchiveEntry& entry) {
  std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.storedSize;
  if (end > source.Size()) return false;
  if (entry.IsPacked() && entry.unpackedSize > static_cast<std::uint64_t>(entry.storedSize) * kMaxExpansion)
    return false;
  return true;
}

int ReadArchiveEntry(ArchiveSource& source, const ArchiveEntry& entry, std::uint8_t* block) {
  if (!EntryFitsArchive(source, entry)) return 4;
  if (!entry.IsPacked()) return source.ReadAt(entry.offset, block, entry.unpackedSize) ? 0 : 4;
  if (entry.unpackedSize == 0) return 0;
  std::vector<std::uint8_t> packed(entry.storedSize);
  if (!source.ReadAt(entry.offset, packed.data(), packed.size())) return 4;
  CLzssDecoder decoder;
  return decoder.Decode(packed.data(), packed.size(), block, entry.unpackedSize, false) == 0 ? 0 : 4;
}

std::unique_ptr<ArchiveFile> ArchiveFile::Open(const std::string& nativePath) {
  int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<ArchiveFile>(new ArchiveFile(fd, StampOf(st)));
}

ArchiveFile::~ArchiveFile() { Close(); }

bool ArchiveFile::Close() {
  if (m_Fd < 0) return true;
  int rc = ::close(m_Fd);
  m_Fd = -1;
  return rc == 0;
}

bool ArchiveFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  if (m_Fd < 0 || offset > m_Size || n > m_Size - offset) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    ssize_t got = ::pread(m_Fd, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool FindInFolderArchives(const PathParts& path, ArchiveHit& hit) { return FindUpward(path, &hit, nullptr); }

bool IsInFolderArchives(const PathParts& path, PathProbes* probes) { return FindUpward(path, nullptr, probes); }

}  // namespace zvn
