/*
 * Loads a whole file into one memory block and hands it out as lines, quoted blocks or raw bytes,
 * which share one cursor. LoadFile tries a registered memory view, then a loose file, then the
 * folder archives, and unscrambles what it read from the last two when the marker is there. The
 * block keeps its marker, so the accessors and the cursor step over those 4 bytes. A stream from
 * Open is separate from the block, and Close releases one or the other per call.
 */
#include "platform/memory_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/file_writer.h"
#include "platform/folder_archive.h"
#include "platform/lookup_cache.h"
#include "platform/scramble.h"

namespace {

// The pointers are borrowed: the memory must outlive its registration and also a CMemoryFile that
// has loaded it. The lock guards the map, not the bytes.
struct ViewRegistry {
  std::mutex lock;
  std::map<std::string, std::pair<const void*, std::uint32_t>> views;
};

ViewRegistry& Views() {
  static ViewRegistry registry;
  return registry;
}

bool FindView(const std::string& name, const void*& data, std::uint32_t& size) {
  // Ordinary names are turned away before the lock is taken.
  if (name.empty() || name[0] != '!') return false;
  ViewRegistry& r = Views();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.views.find(name);
  if (it == r.views.end()) return false;
  data = it->second.first;
  size = it->second.second;
  return true;
}

bool ReadAll(int fd, std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    ssize_t got = ::read(fd, out, n);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 with bytes still wanted means the file shrank after its size was taken, which
    // counts as a failure.
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::string RegisterMemoryView(const void* data, std::uint32_t size) {
  char buf[64];
  // 256 bytes at address 0x1000 become "!1000,100". The same block registered twice has one name,
  // and one UnregisterMemoryView removes it.
  std::snprintf(buf, sizeof buf, "!%" PRIxPTR ",%" PRIx32, reinterpret_cast<std::uintptr_t>(data), size);
  ViewRegistry& r = Views();
  std::lock_guard<std::mutex> guard(r.lock);
  r.views[buf] = {data, size};
  return buf;
}

void UnregisterMemoryView(const std::string& name) {
  ViewRegistry& r = Views();
  std::lock_guard<std::mutex> guard(r.lock);
  r.views.erase(name);
}

CMemoryFile::~CMemoryFile() {
  // Close returns once it has closed a stream, so the block and a temporary file need the second
  // call.
  if (m_Stream) Close();
  Close();
}

int CMemoryFile::Open(const ZPath& name, const char* mode) {
  Close();
  if (name.IsEmpty() || !mode) return 1;
  std::string path = mode[0] == 'r' ? zvn::ResolveExisting(name) : zvn::ResolveForWrite(name);
  if (path.empty()) return 1;
  m_Stream = std::fopen(path.c_str(), mode);
  if (!m_Stream) return 1;
  // A file just created would be absent from a folder listing read earlier.
  if (mode[0] != 'r') zvn::ForgetFolderListing(path);
  m_Name = ZPath::Absolute(path);
  return 0;
}

int CMemoryFile::Write(const ZPath& name, const void* buffer, std::size_t count) {
  if (!buffer && count > 0) return 2;
  return zvn::WriteFileReplacing(zvn::ResolveForWrite(name), buffer, count);
}

int CMemoryFile::WriteString(const std::string& text) {
  if (!m_Stream) return -1;
  return std::fwrite(text.data(), 1, text.size(), m_Stream) == text.size() ? 0 : 1;
}

int CMemoryFile::Close() {
  if (m_Stream) {
    int rc = std::fclose(m_Stream);
    m_Stream = nullptr;
    return rc;
  }
  // A view's memory belongs to whoever registered it.
  if (!m_MemoryView) std::free(m_Data);
  m_Data = nullptr;
  m_Size = 0;
  m_Cursor = 0;
  m_MemoryView = false;
  m_Archive = false;
  if (m_Temporary) {
    m_Temporary = false;
    m_RealPath.clear();
    Delete(m_Name);
  }
  return 0;
}

int CMemoryFile::Read(const ZPath& name) { return LoadFile(name); }

int CMemoryFile::LoadFile(const ZPath& name) {
  if (name.IsEmpty()) return -1;
  // This must come before m_Name changes: for a temporary file Close deletes what m_Name names,
  // which would then be the file about to be read.
  Close();
  m_Name = name;
  m_RealPath.clear();
  m_Descrambled = false;

  const void* view = nullptr;
  std::uint32_t viewSize = 0;
  if (!name.IsAbsolute() && FindView(name.Text(), view, viewSize)) {
    m_Data = static_cast<std::uint8_t*>(const_cast<void*>(view));
    m_Size = viewSize;
    // A view returns before the marker test below, since unscrambling in place would alter the
    // owner's memory.
    m_MemoryView = true;
    return 0;
  }

  std::string loose = zvn::ResolveExisting(name);
  int fd = loose.empty() ? -1 : ::open(loose.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
      ::close(fd);
      return 2;
    }
    if (!S_ISREG(st.st_mode)) {  // a folder of that name is no file
      ::close(fd);
      fd = -1;
    } else {
      // The block holds one more byte than the file, so the size must fit.
      if (static_cast<std::uint64_t>(st.st_size) >= 0xFFFFFFFFull) {
        ::close(fd);
        return 3;
      }
      auto size = static_cast<std::uint32_t>(st.st_size);
      // Even an empty file gets a block of one byte, so m_Data is not null and the archives are
      // not searched in its place.
      m_Data = static_cast<std::uint8_t*>(std::malloc(size + 1u));
      if (!m_Data) {
        ::close(fd);
        return 3;
      }
      m_Data[size] = 0;
      m_Size = size;
      if (!ReadAll(fd, m_Data, size)) {
        ::close(fd);
        Close();
        return 4;
      }
      if (::close(fd) != 0) {
        Close();
        return 5;
      }
      m_RealPath = loose;
    }
  }
  if (!m_Data) {
    zvn::ArchiveHit hit;
    if (!zvn::FindInFolderArchives(zvn::SplitPath(name), hit)) return 1;
    const zvn::ArchiveEntry& e = hit.entry;
    // Adding 1 to this size would wrap to 0 and leave no room for the closing zero byte.
    if (e.unpackedSize == 0xFFFFFFFFu) return 3;
    if (!zvn::EntryFitsArchive(*hit.file, e)) return 4;
    m_Data = static_cast<std::uint8_t*>(std::malloc(e.unpackedSize + 1u));
    if (!m_Data) return 3;
    m_Data[e.unpackedSize] = 0;
    m_Size = e.unpackedSize;
    m_Archive = true;
    if (zvn::ReadArchiveEntry(*hit.file, e, m_Data) != 0) {
      Close();
      return 4;
    }
    if (!hit.file->Close()) {
      Close();
      return 5;
    }
  }
  if (zvn::HasScrambleMarker(m_Data, m_Size)) {
    // m_Data still points at the marker because std::free needs the block's start; a marked file
    // of 10 bytes shows GetSize 6.
    zvn::Unscramble(m_Data + 4, m_Size - 4);
    m_Descrambled = true;
    m_Cursor = 4;
  }
  return 0;
}

int CMemoryFile::Exists(const ZPath& name) const {
  if (name.IsEmpty()) return -1;
  return zvn::FileLookups().IsFileFound(name) ? 0 : 1;
}

std::string CMemoryFile::GetFileNamePart() const { return GetPathFileName(m_Name.Text()); }
std::string CMemoryFile::GetSuffix() const { return GetPathSuffix(m_Name.Text()); }

char* CMemoryFile::GetMemory() const {
  if (!m_Data) return nullptr;
  return reinterpret_cast<char*>(m_Descrambled ? m_Data + 4 : m_Data);
}

std::uint32_t CMemoryFile::GetSize() const {
  if (!m_Data) return 0;
  return m_Descrambled ? m_Size - 4 : m_Size;
}

// Only CR LF ends a line: "a\nb\r\nc" reads as "a\nb", then "c".
int CMemoryFile::ReadLine(std::string& line) {
  if (!m_Data) return 3;
  if (m_Cursor >= m_Size) return 1;
  std::size_t start = m_Cursor, end = start;
  while (end < m_Size && !(m_Data[end] == '\r' && end + 1 < m_Size && m_Data[end + 1] == '\n')) ++end;
  const char* p = reinterpret_cast<const char*>(m_Data + start);
  // The text stops at a zero byte, but the cursor still moves past the whole line.
  line.assign(p, strnlen(p, end - start));
  m_Cursor = end + 2;
  return 0;
}

int CMemoryFile::ReadLineToBuffer(char* buffer, std::size_t capacity) {
  if (!m_Data) return 3;
  if (m_Cursor >= m_Size) return 1;
  if (capacity == 0) return 2;
  // The line ends at the first CR LF or at the end of the data; only the
  // bytes that could fit are searched.
  const std::size_t start = m_Cursor;
  // With capacity 5 and "abcd\r\n", the window holds just "abcd": that is returned with code 2,
  // and the next call gives an empty line with code 0. "abc\r\n" fits and returns 0 at once.
  const std::size_t window = std::min<std::size_t>(m_Size, start + (capacity - 1));
  std::size_t end = m_Size;
  for (std::size_t at = start; at < window;) {
    const void* cr = std::memchr(m_Data + at, '\r', window - at);
    if (!cr) break;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - m_Data);
    if (at + 1 < m_Size && m_Data[at + 1] == '\n') {
      end = at;
      break;
    }
    // A CR without LF is part of the line.
    ++at;
  }
  if (end - start >= capacity - 1) {
    // A line of capacity - 1 bytes or more: as many as fit, and the rest stays.
    std::memcpy(buffer, m_Data + start, capacity - 1);
    buffer[capacity - 1] = '\0';
    m_Cursor = start + (capacity - 1);
    return 2;
  }
  std::memcpy(buffer, m_Data + start, end - start);
  buffer[end - start] = '\0';
  m_Cursor = end + 2;
  return 0;
}

// Joins lines up to one that ends in a quote: "\"ab" and "cd\"" give "ab\ncd". The first character
// is dropped whatever it is. A line of 255 bytes or more fails the block, as do the end of the
// data and a first line of "\"END\"".
int CMemoryFile::ReadQuotedBlock(char* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return 1;
  buffer[0] = '\0';
  std::string line(256, '\0');
  auto next = [&]() -> bool {
    if (ReadLineToBuffer(line.data(), 256) != 0) return false;
    line.resize(std::strlen(line.c_str()));
    return true;
  };
  if (!next() || line == "\"END\"") return 1;
  std::string out = line.empty() ? std::string() : line.substr(1);
  for (;;) {
    if (!out.empty() && out.back() == '"') {
      out.pop_back();
      if (out.size() + 1 > capacity) return 1;
      std::memcpy(buffer, out.c_str(), out.size() + 1);
      return 0;
    }
    // The last read shrank the string, and ReadLineToBuffer writes up to 256 bytes into it.
    line.assign(256, '\0');
    if (!next()) return 1;
    out += "\n" + line;
    // Stops an unclosed block from gathering the rest of the file.
    if (out.size() > capacity) return 1;
  }
}

char* CMemoryFile::Rewind() {
  m_Cursor = m_Descrambled && m_Data ? 4 : 0;
  return GetMemory();
}

int CMemoryFile::ReadBytes(void* destination, std::size_t count) {
  if (!m_Data) return 2;
  // After a last line without CR LF the cursor stands past m_Size, so it is tested first; the
  // subtraction would wrap.
  if (m_Cursor >= m_Size || count > m_Size - m_Cursor) return 1;
  std::memcpy(destination, m_Data + m_Cursor, count);
  m_Cursor += count;
  return 0;
}

int CMemoryFile::Save(const ZPath& name) { return Write(name, GetMemory(), GetSize()); }

int CMemoryFile::Encode() {
  if (!m_Data) return 2;
  if (m_Descrambled || (m_Cursor < m_Size && zvn::HasScrambleMarker(m_Data + m_Cursor, m_Size - m_Cursor)))
    return 1;
  // The new block needs 4 bytes for the marker and 1 for the closing zero, and the sum must fit 32
  // bits.
  if (m_Size > 0xFFFFFFFFu - 5) return 3;
  std::uint32_t size = m_Size;
  auto* block = static_cast<std::uint8_t*>(std::malloc(size + 5u));
  if (!block) return 3;
  std::memcpy(block, zvn::kScrambleMarker, 4);
  std::memcpy(block + 4, m_Data, size);
  zvn::Scramble(block + 4, size);
  block[size + 4] = 0;
  // The old block is released only after it has been copied, so the failures above leave the
  // loaded data as they were.
  Close();
  m_Data = block;
  m_Size = size + 4;
  m_Cursor = 0;
  m_Descrambled = false;
  // Otherwise CreateTemporary would hand out the file on disk, which lacks the encoding.
  m_RealPath.clear();
  return 0;
}

int CMemoryFile::Delete(const ZPath& name) {
  if (name.IsEmpty()) return -1;
  // This finds loose files only; an archive entry gives 1.
  std::string path = zvn::ResolveExisting(name);
  if (path.empty() || ::unlink(path.c_str()) != 0) return 1;
  zvn::ForgetFolderListing(path);
  return 0;
}

int CMemoryFile::CreateTemporary() {
  if (!m_Data) return 1;
  // Data from a loose file already have a path on disk, so no copy is made and m_Temporary stays
  // false, which keeps Close from deleting the original.
  if (!m_RealPath.empty()) {
    std::string real = m_RealPath;
    Close();
    m_RealPath = real;
    return 0;
  }
  std::string temp;
  if (MakeTempFileName(temp) != 0) return 2;
  if (Save(ZPath::Absolute(temp)) != 0) {
    ::unlink(temp.c_str());
    return 2;
  }
  // The flag is set after this call, or Close would delete the file m_Name still names, the one
  // loaded.
  Close();
  m_Temporary = true;
  m_Name = ZPath::Absolute(temp);
  m_RealPath = temp;
  return 0;
}

int CMemoryFile::ReadToVector(const ZPath& name, std::vector<std::uint8_t>& bytes) {
  int rc = Read(name);
  if (rc != 0) return rc;
  bytes.assign(GetSize(), 0);
  if (GetSize() > 0) std::memcpy(bytes.data(), GetMemory(), GetSize());
  return 0;
}

int CMemoryFile::WriteLines(const ZPath& name, const std::vector<std::string>& lines) {
  std::string text;
  // Nothing is put between the lines, so each must bring its own line ending.
  for (const std::string& line : lines) text += line;
  int rc = zvn::WriteFileReplacing(name.Text(), text.data(), text.size());
  return rc == 0 ? 0 : (rc == 1 ? 1 : 2);
}

int CMemoryFile::WriteVector(const ZPath& name, const std::vector<std::uint8_t>& bytes) {
  return Write(name, bytes.data(), bytes.size());
}
