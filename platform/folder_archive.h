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

// Whether an entry's stored data lie inside the archive and, when packed,
// can unpack to its size at all; checked before any block is allocated.
bool EntryFitsArchive(const ArchiveSource& source, const ArchiveEntry& entry);
// Reads the unpacked content into block (entry.unpackedSize bytes).
// 0 done; 4 the data are not there, cannot be read or end early.
int ReadArchiveEntry(ArchiveSource& source, const ArchiveEntry& entry, std::uint8_t* block);

// An archive file opened by the lookup, positioned at the found entry.
class ArchiveFile : public ArchiveSource {
 public:
  static std::unique_ptr<ArchiveFile> Open(const std::string& nativePath);
  ~ArchiveFile() override;
  std::uint64_t Size() const override { return m_Size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  // False when closing the file failed.
  bool Close();

 private:
  ArchiveFile(int fd, std::uint64_t size) : m_Fd(fd), m_Size(size) {}
  int m_Fd;
  std::uint64_t m_Size;
};

// The archive lookup for a file that is not there loose: the archive of its
// own folder first, then that of each folder above, never the root's own.
struct ArchiveHit {
  std::unique_ptr<ArchiveFile> file;
  ArchiveEntry entry;
};
bool FindInFolderArchives(const PathParts& path, ArchiveHit& hit);

}  // namespace zvn
