#include "platform/folder_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
bool EqualsLowered(const std::string& name, const std::string& lowered) {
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

}  // namespace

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
  return std::unique_ptr<ArchiveFile>(new ArchiveFile(fd, static_cast<std::uint64_t>(st.st_size)));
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

bool FindInFolderArchives(const PathParts& path, ArchiveHit& hit) {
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
    std::string native = ResolveExisting(archive);
    if (native.empty()) continue;
    std::unique_ptr<ArchiveFile> file = ArchiveFile::Open(native);
    if (!file) continue;
    ArchiveEntry entry;
    auto matches = [&inner](const ArchiveEntry& e) { return EqualsLowered(e.name, inner); };
    if (ScanArchive(*file, matches, entry)) {
      hit.file = std::move(file);
      hit.entry = entry;
      return true;
    }
  }
  return false;
}

}  // namespace zvn
