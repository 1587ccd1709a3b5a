// CMemoryFile, the one file object: reads a whole file into memory from a
// loose file, a folder archive or a registered memory view, and writes whole
// files. Read data always carry one NUL byte behind their end. Names are
// game-data names (ZPath from a string) or native paths (ZPath::Absolute);
// see platform/file_path.h for how they are resolved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_path.h"

class CFileBase {
 public:
  virtual ~CFileBase() = default;
  virtual int Open(const ZPath& name, const char* mode) = 0;
  virtual int Write(const ZPath& name, const void* buffer, std::size_t count) = 0;
  virtual int WriteString(const std::string& text) = 0;
  virtual int Close() = 0;
  virtual std::FILE* GetFilePointer() const = 0;
  virtual int Read(const ZPath& name) = 0;
  virtual int Exists(const ZPath& name) const = 0;
  virtual std::string GetFileName() const = 0;
  virtual std::string GetFileNamePart() const = 0;
  virtual std::string GetSuffix() const = 0;
  virtual char* GetMemory() const = 0;
  virtual std::uint32_t GetSize() const = 0;
  virtual int ReadLine(std::string& line) = 0;
  virtual int ReadLineToBuffer(char* buffer, std::size_t capacity) = 0;
  virtual int ReadQuotedBlock(char* buffer, std::size_t capacity) = 0;
  virtual char* Rewind() = 0;
  virtual int ReadBytes(void* destination, std::size_t count) = 0;
  virtual int Save(const ZPath& name) = 0;
  virtual int Encode() = 0;
  virtual int Delete(const ZPath& name) = 0;
  virtual int CreateTemporary() = 0;
  virtual int ReadToVector(const ZPath& name, std::vector<std::uint8_t>& bytes) = 0;
  virtual int WriteLines(const ZPath& name, const std::vector<std::string>& lines) = 0;
  virtual int WriteVector(const ZPath& name, const std::vector<std::uint8_t>& bytes) = 0;
};

class CMemoryFile : public CFileBase {
 public:
  CMemoryFile() = default;
  ~CMemoryFile() override;
  CMemoryFile(const CMemoryFile&) = delete;
  CMemoryFile& operator=(const CMemoryFile&) = delete;

  // Opens a text-output stream with an fopen mode ("w", "a+"...): 0, or 1.
  int Open(const ZPath& name, const char* mode) override;
  // Writes a whole file through a temporary file renamed into place, so the
  // old file survives any failure. 0 ok; 1 no file could be created; 2 the
  // write failed; 3 finishing the file (close, rename) failed.
  int Write(const ZPath& name, const void* buffer, std::size_t count) override;
  // To the stream of Open: -1 none open, 1 the write failed, 0 ok.
  int WriteString(const std::string& text) override;
  int Close() override;
  std::FILE* GetFilePointer() const override { return m_Stream; }

  // -1 empty name (the object keeps its contents); 0 ok; 1 not found loose
  // nor in any folder archive; 2 the size cannot be read; 3 no memory (also
  // a size that does not fit); 4 a read failed or the data are not all there;
  // 5 closing the file failed. After 1 to 5 the object holds no data.
  int Read(const ZPath& name) override;
  // 0 found (loose or archived), 1 not found, 2 size unreadable, -1 empty name.
  int Exists(const ZPath& name) const override;

  std::string GetFileName() const override { return m_Name.Text(); }
  std::string GetFileNamePart() const override;
  std::string GetSuffix() const override;
  // The content: behind the "ZPK1" marker of descrambled data. Null without data.
  char* GetMemory() const override;
  std::uint32_t GetSize() const override;

  // Lines end at CR LF or at the end of the data; a lone CR or LF belongs to
  // the line. ReadLine: 0 ok, 1 at the end, 3 no data.
  int ReadLine(std::string& line) override;
  // 0 ok; 1 at the end; 2 the line was cut at capacity - 1 bytes (the next
  // call goes on with it); 3 no data. The buffer always ends with a NUL.
  int ReadLineToBuffer(char* buffer, std::size_t capacity) override;
  // A text in double quotes over one or more lines, joined with "\n": 0 ok;
  // 1 the line "END" in quotes, the end of the data, or a text that does not
  // fit the buffer.
  int ReadQuotedBlock(char* buffer, std::size_t capacity) override;
  char* Rewind() override;
  // 2 no data; 1 fewer than count bytes left (nothing is copied); else 0.
  int ReadBytes(void* destination, std::size_t count) override;

  int Save(const ZPath& name) override;
  // Makes the data a scrambled file image. 1 they are one already (or were
  // descrambled when read); 2 no data; 3 no memory; 0 done.
  int Encode() override;
  // -1 empty name, 0 deleted, 1 failed.
  int Delete(const ZPath& name) override;
  // Gives the data a real file: archived or memory data are copied to a
  // temporary "ZVN..." file, deleted again at the next Close. 0 ok (the
  // object then holds no data and GetFileName names the file); 1 no data;
  // 2 failure.
  int CreateTemporary() override;
  int ReadToVector(const ZPath& name, std::vector<std::uint8_t>& bytes) override;
  // Writes the strings as they stand (no newline added) to the name taken
  // as it is, relative to the current folder: 0 ok, 1 open, 2 write failed.
  int WriteLines(const ZPath& name, const std::vector<std::string>& lines) override;
  int WriteVector(const ZPath& name, const std::vector<std::uint8_t>& bytes) override;

  // The native path of the real file behind the data or the temporary copy;
  // empty for archived or memory data. For handing a file to a library.
  const std::string& GetRealPath() const { return m_RealPath; }
  bool IsDescrambled() const { return m_Descrambled; }
  bool IsFromArchive() const { return m_Archive; }
  bool IsMemoryView() const { return m_MemoryView; }

 private:
  int LoadFile(const ZPath& name);

  std::FILE* m_Stream = nullptr;
  std::uint8_t* m_Data = nullptr;
  std::uint32_t m_Size = 0;
  std::size_t m_Cursor = 0;  // offset from m_Data; may stand past the end
  ZPath m_Name{std::string()};
  std::string m_RealPath;
  bool m_Descrambled = false;
  bool m_Temporary = false;
  bool m_Archive = false;
  bool m_MemoryView = false;
};

// Memory views: the program registers a block of its own memory and reads it
// as a file under the returned name "!address,size". A "!" name that the
// program did not register is an ordinary file name. The block must outlive
// every object that reads it.
std::string RegisterMemoryView(const void* data, std::uint32_t size);
void UnregisterMemoryView(const std::string& name);
