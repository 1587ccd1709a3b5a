// Folder archives and LZSS from hostile bytes: the input is an archive image.
// Its table is read into an index; every entry is looked up there (as it is,
// folded, and upper-cased), the answer must be the scan's, and the entry is
// read the way the file object reads it. The input's tail is also unpacked
// as a raw LZSS stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/folder_archive.h"
#include "platform/lzss_decoder.h"
#include "platform/scramble.h"

namespace {

class MemorySource : public zvn::ArchiveSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
  std::uint64_t Size() const override { return m_Size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    if (offset > m_Size || n > m_Size - offset) return false;
    if (n > 0) std::memcpy(buffer, m_Data + offset, n);
    return true;
  }

 private:
  const std::uint8_t* m_Data;
  std::size_t m_Size;
};

void ReadEntry(MemorySource& source, const zvn::ArchiveEntry& entry) {
  if (entry.unpackedSize == 0xFFFFFFFFu || !zvn::EntryFitsArchive(source, entry)) return;
  auto* block = static_cast<std::uint8_t*>(std::malloc(entry.unpackedSize + 1u));
  if (!block) return;
  block[entry.unpackedSize] = 0;
  if (zvn::ReadArchiveEntry(source, entry, block) == 0 && zvn::HasScrambleMarker(block, entry.unpackedSize))
    zvn::Unscramble(block + 4, entry.unpackedSize - 4);
  std::free(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource source(data, size);
  std::vector<zvn::ArchiveEntry> entries;
  zvn::ArchiveEntry found;
  zvn::ScanArchive(source, [&entries](const zvn::ArchiveEntry& e) {
    entries.push_back(e);
    return entries.size() >= 64;
  }, found);
  zvn::ArchiveIndex index(source);
  for (const zvn::ArchiveEntry& e : entries) {
    std::string upper = e.name;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const std::string& wanted : {e.name, zvn::AsciiLower(e.name), upper}) {
      zvn::ArchiveEntry scanned, hit;
      bool inScan = zvn::ScanArchive(source, [&wanted](const zvn::ArchiveEntry& c) {
        return zvn::AsciiLower(c.name) == wanted;
      }, scanned);
      if (index.Find(wanted, hit) != inScan) std::abort();
      if (!inScan) continue;
      if (hit.name != scanned.name || hit.offset != scanned.offset || hit.unpackedSize != scanned.unpackedSize ||
          hit.storedSize != scanned.storedSize || hit.kind != scanned.kind)
        std::abort();
      ReadEntry(source, hit);
    }
  }

  // The tail as a raw stream, its first four bytes giving the length.
  if (size >= 4) {
    std::uint32_t length = (data[0] | data[1] << 8 | data[2] << 16) & 0xFFFFF;
    std::uint8_t* out = nullptr;
    CLzssDecoder decoder;
    if (decoder.Decode(data + 4, size - 4, out, length, true) == 0) std::free(out);
  }
  return 0;
}
