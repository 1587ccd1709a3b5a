// Folder archives: a folder X may be shipped as the file "X.dat" beside it.
// Three entry-table formats, marked by their magic: "kestpack" (40-byte
// entries, data stored raw), "kestpkEx" (44 bytes) and "kestpkDx" (268 bytes,
// long names); in the last two an entry whose stored size differs from its
// unpacked size is LZSS-packed. Numbers are 32-bit little-endian; entry names
// use "\" between folders and match without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_path.h"

namespace zvn {

struct ArchiveEntry {
  int kind = 0;  // 1 kestpack, 2 kestpkEx, 3 kestpkDx
  std::string name;
  std::uint32_t offset = 0;
  std::uint32_t unpackedSize = 0;
  std::uint32_t storedSize = 0;
  bool IsPacked() const { return kind != 1 && storedSize != unpackedSize; }
};

// Where an archive's bytes come from: a file, or memory in the fuzz target.
class ArchiveSource {
 public:
  virtual ~ArchiveSource() = default;
  virtual std::uint64_t Size() const = 0;
  // False unless all n bytes at offset could be read.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

// Walks the entry table in file order until accept returns true for one,
// which goes to found. False when the magic is none of the three, the count
// is 0, the table ends before a match, or nothing matched.
bool ScanArchive(ArchiveSource& source, const std::function<bool(const ArchiveEntry&)>& accept,
                 ArchiveEntry& found);

// An archive's entry table read once: the entries ScanArchive offers, in
// file order, behind a hash of their case-folded names (as ToLowerInPlace
// folds them). Among entries whose names fold alike the first one wins, as
// in the scan. About 24 bytes an entry and 8 to 16 for the hash, beyond the
// names.
class ArchiveIndex {
 public:
  explicit ArchiveIndex(ArchiveSource& source);
  // The first entry whose folded name is lowered (a name already folded).
  bool Find(std::string_view lowered, ArchiveEntry& found) const;
  std::size_t Count() const { return m_Records.size(); }

 private:
  struct Record {
    std::uint32_t hash;
    std::uint32_t nameOffset;
    std::uint32_t offset;
    std::uint32_t unpackedSize;
    std::uint32_t storedSize;
    std::uint16_t nameLength;
  };
  std::string_view Name(const Record& r) const { return std::string_view(m_Names).substr(r.nameOffset, r.nameLength); }
  void Add(const ArchiveEntry& entry, std::string& folded);

  int m_Kind = 0;
  std::string m_Names;
  std::vector<Record> m_Records;
  // Open addressing: record index + 1, 0 for a free slot; a power of two.
  std::vector<std::uint32_t> m_Slots;
};

// Whether an entry's stored data lie inside the archive and, when packed,
// can unpack to its size at all; checked before any block is allocated.
bool EntryFitsArchive(const ArchiveSource& source, const ArchiveEntry& entry);
// Reads the unpacked content into block (entry.unpackedSize bytes).
// 0 done; 4 the data are not there, cannot be read or end early.
int ReadArchiveEntry(ArchiveSource& source, const ArchiveEntry& entry, std::uint8_t* block);

// What tells a rewritten file from the one an index was read from.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// An archive file opened by the lookup, positioned at the found entry.
class ArchiveFile : public ArchiveSource {
 public:
  static std::unique_ptr<ArchiveFile> Open(const std::string& nativePath);
  ~ArchiveFile() override;
  std::uint64_t Size() const override { return m_Size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  // False when closing the file failed.
  bool Close();
  const FileStamp& Stamp() const { return m_Stamp; }

 private:
  ArchiveFile(int fd, const FileStamp& stamp) : m_Fd(fd), m_Size(stamp.size), m_Stamp(stamp) {}
  int m_Fd;
  std::uint64_t m_Size;
  FileStamp m_Stamp;
};

// The archive lookup for a file that is not there loose: the archive of its
// own folder first, then that of each folder above, never the root's own.
// Each archive's index is kept, keyed by its native path, and read again
// once the file's stamp changes.
struct ArchiveHit {
  std::unique_ptr<ArchiveFile> file;
  ArchiveEntry entry;
};
bool FindInFolderArchives(const PathParts& path, ArchiveHit& hit);
// The same lookup without opening the archive while its index is current;
// probes, when given, learns what it asked the file system.
bool IsInFolderArchives(const PathParts& path, PathProbes* probes = nullptr);

}  // namespace zvn
