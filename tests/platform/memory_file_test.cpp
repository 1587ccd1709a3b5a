/*
 * Checks how game-data names become native paths and how CMemoryFile reads, descrambles, splits,
 * writes and deletes files. The FilePath tests compare strings only and set the shared base folder
 * anew when they have changed it. The MemoryFileTest cases lay out files with Put under m_Root and
 * then compare result codes first and bytes second. One CMemoryFile holds both the data and a read
 * cursor, so the order of calls inside a test matters: Read comes first, and each line or byte
 * reader goes on where the one before it stopped.
 */
#include "platform/memory_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "platform/file_path.h"

namespace {

using zvn::testing::FileFixture;

// Takes the length from GetSize, not from the first NUL, so zero bytes inside the data take part
// in a comparison. Use it after a successful Read: one that fails with 1 or 3 leaves a null
// pointer.
std::string Content(const CMemoryFile& f) { return std::string(f.GetMemory(), f.GetSize()); }

TEST(FilePath, NormalizesAgainstTheBaseFolder) {
  // Two levels deep, so that one climb ends in /base, two end at the root and further ones can be
  // seen to change nothing.
  SetBaseFolder("/base/a");
  struct Case {
    const char* name;
    const char* want;
  };
  // In ".\..\./sub\y" the first dot is dropped, the climb turns /base/a into /base, the next dot
  // is dropped, and "sub\y" is appended with its separator turned into a slash.
  const Case cases[] = {
      {"x", "/base/a/x"},
      {"/x", "/base/a/x"},
      {"./x", "/base/a/x"},
      {"\\x", "/base/a/x"},
      {"../x", "/base/x"},
      {"..\\x", "/base/x"},
      {"../../x", "/x"},
      {"../../../../x", "/x"},  // never past the root
      {".\\..\\./sub\\y", "/base/sub/y"},
      {"data\\img\\a.bmp", "/base/a/data/img/a.bmp"},
      {"\x95\x5C\\b", "/base/a/\x95\x5C/b"},  // a trail byte equal to "\" stays
      {"c:\\x\\y", "c:/x/y"},                 // a drive name keeps its text
      {"\\\\server\\x", "//server/x"},        // so does a network name
      {"sub/../x", "/base/a/sub/../x"},       // only leading climbs count
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizePath(c.name), c.want) << c.name;
  // The base folder outlives the test, so it must not stay at /base/a for the tests that follow.
  InitBaseFolder();
}

TEST(FilePath, SetsTheBaseFolder) {
  struct Case {
    const char* path;
    const char* want;
  };
  // Each result ends in exactly one slash. The last part of the path is dropped only when both
  // quotes are there: with the opening quote alone, "foo" counts as a folder and stays. In the
  // Japanese name a CP932 scan would read E3 81 as one character and 82 as a lead byte that
  // swallows the slash.
  const Case cases[] = {
      {"/g/foo", "/g/foo/"},
      {"/g/foo/", "/g/foo/"},
      {"\"/g/foo/GAME.EXE\"", "/g/foo/"},  // a quoted program path gives its folder
      {"\"/g/foo", "/g/foo/"},
      {"/g/\xE3\x81\x82/", "/g/\xE3\x81\x82/"},                // UTF-8 bytes are no CP932
      {"\"/g/\xE3\x81\x82/a.exe\"", "/g/\xE3\x81\x82/"},
  };
  for (const Case& c : cases) {
    SetBaseFolder(c.path);
    EXPECT_EQ(GetBaseFolder(), c.want) << c.path;
  }
  InitBaseFolder();
}

TEST(FilePath, CutsParentFolders) {
  struct Case {
    const char* path;
    const char* want;
    bool nothingCut;
  };
  // The result keeps its closing separator, and a separator at the end of the input does not count
  // as a part of its own: "D:\a\b" and "D:\a\b\" both give "D:\a\". True means that a root was
  // reached, so a caller can climb until then. A bare name has nothing above it to cut; it gains a
  // separator and still answers false.
  const Case cases[] = {
      {"", "", true},
      {"D:\\a\\b", "D:\\a\\", false},
      {"D:\\a\\b\\", "D:\\a\\", false},
      {"D:\\", "D:\\", true},
      {"/", "/", true},
      {"/a/", "/", false},
      {"name", "name\\", false},
      {"\\\\srv\\share\\", "\\\\srv\\", false},
      {"\\\\srv\\", "\\\\srv\\", true},
      {"a\\\x95\x5C", "a\\", false},  // the trail byte is no separator
  };
  for (const Case& c : cases) {
    // The function shortens its argument in place, so each case needs a string of its own.
    std::string p = c.path;
    EXPECT_EQ(GetParentFolder(p), c.nothingCut) << c.path;
    EXPECT_EQ(p, c.want) << c.path;
  }
}

TEST(FilePath, SplitsFileNamesAndSuffixes) {
  struct Case {
    const char* path;
    const char* file;
    const char* suffix;
  };
  // The suffix is looked for in the file name, not in the whole path, or "dir.old\name" would give
  // "old\name". Only the last dot counts, and nothing behind it means no suffix.
  const Case cases[] = {
      {"", "", ""},
      {"a.txt", "a.txt", "txt"},
      {"dir.old\\name", "name", ""},
      {"d/x.tar.gz", "x.tar.gz", "gz"},
      {"d\\\x95\x5C", "\x95\x5C", ""},
      {"noext.", "noext.", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPathFileName(c.path), c.file) << c.path;
    EXPECT_EQ(GetPathSuffix(c.path), c.suffix) << c.path;
  }
  // 83 41 is one two-byte character whose second byte equals "A". Lowering byte by byte would make
  // it 83 61, a different character.
  std::string t = "AB\x83\x41Z";
  ToLowerInPlace(t);
  EXPECT_EQ(t, "ab\x83\x41z");
}

class MemoryFileTest : public FileFixture {};

TEST_F(MemoryFileTest, ReadGivesTheDataWithATrailingNul) {
  Put("a.txt", "hello");
  CMemoryFile f;
  ASSERT_EQ(f.Read("a.txt"), 0);
  EXPECT_EQ(Content(f), "hello");
  // Index 5 is one past the five bytes that GetSize counts: the NUL is there for text parsers but
  // is not part of the data.
  EXPECT_EQ(f.GetMemory()[5], '\0');
  EXPECT_EQ(f.GetFileName(), "a.txt");
  EXPECT_EQ(f.GetSuffix(), "txt");
  EXPECT_FALSE(f.IsFromArchive());
}

TEST_F(MemoryFileTest, ReadCodes) {
  Put("folder/x", "x");
  Put("b.txt", "b");
  struct Case {
    const char* name;
    int want;
  };
  const Case cases[] = {
      {"missing.txt", 1},
      {"folder", 1},  // a folder is no file
      {"b.txt", 0},
      {"!1000,10", 1},  // a memory name the program did not register
  };
  for (const Case& c : cases) {
    // A new object for each case, so the null pointer and zero size come from this failed read and
    // not from an earlier one.
    CMemoryFile f;
    EXPECT_EQ(f.Read(c.name), c.want) << c.name;
    if (c.want != 0) {
      EXPECT_EQ(f.GetMemory(), nullptr);
      EXPECT_EQ(f.GetSize(), 0u);
    }
    EXPECT_EQ(f.Exists(c.name), c.want) << c.name;
  }
}

TEST_F(MemoryFileTest, SizeThatCannotHoldTheClosingNul) {
  // A sparse file of 2^32 - 1 bytes: its size + 1 does not fit 32 bits.
  std::string native = Put("huge.bin", "");
  // In 32 bits 0xFFFFFFFF + 1 wraps to 0, which would ask for a buffer with no room at all. Read
  // has its own code for this, 3, apart from the 1 of a missing file.
  ASSERT_EQ(truncate(native.c_str(), 0xFFFFFFFFll), 0);
  CMemoryFile f;
  EXPECT_EQ(f.Read("huge.bin"), 3);
  EXPECT_EQ(f.GetMemory(), nullptr);
}

TEST_F(MemoryFileTest, EmptyNameKeepsThePreviousData) {
  Put("a.txt", "hello");
  CMemoryFile f;
  ASSERT_EQ(f.Read("a.txt"), 0);
  // -1 tells an empty name apart from a file that was not found, which gives 1. The answer comes
  // before the loaded data are touched.
  EXPECT_EQ(f.Read(""), -1);
  EXPECT_EQ(Content(f), "hello");
  EXPECT_EQ(f.Exists(""), -1);
  EXPECT_EQ(f.Delete(""), -1);
}

TEST_F(MemoryFileTest, ResolvesGameNamesOnTheFileSystem) {
  // On disk: UTF-8 names, raw CP932 names and other letter cases.
  Put(zvn::testing::U8(u8"データ/画像.bmp"), "utf8");
  Put("raw/\x95\x5C.txt", "raw");
  Put("Mixed/Case/File.TXT", "mixed");
  Put(zvn::testing::U8(u8"表/x.txt"), "trail");
  struct Case {
    const char* name;
    const char* want;
  };
  // The names use CP932 bytes, as game data do, while most of the files have UTF-8 names. The last
  // case needs both steps at once: the conversion of the name and a match of "BMP" with "bmp".
  const Case cases[] = {
      {"\x83\x66\x81\x5B\x83\x5E\\\x89\xE6\x91\x9C.bmp", "utf8"},  // データ\画像.bmp
      {"raw\\\x95\x5C.txt", "raw"},
      {"mixed\\case\\file.txt", "mixed"},
      {"MIXED/CASE/FILE.txt", "mixed"},
      {"\x95\x5C\\X.TXT", "trail"},  // 表 ends in a "\" trail byte
      {"\x83\x66\x81\x5B\x83\x5E\\\x89\xE6\x91\x9C.BMP", "utf8"},
  };
  for (const Case& c : cases) {
    // Each file holds a text of its own, so the content proves which file a name reached.
    CMemoryFile f;
    ASSERT_EQ(f.Read(c.name), 0) << c.name;
    EXPECT_EQ(Content(f), c.want) << c.name;
  }
}

TEST_F(MemoryFileTest, BaseFolderWithANonAsciiName) {
  // "あ/" in UTF-8 holds bytes that CP932 would pair with the "/".
  std::string folder = zvn::testing::U8(u8"/ゲームあ");
  // The folder string starts with a slash for joining to m_Root; Put takes a relative name, hence
  // substr(1). Both files are called a.txt, so only their content tells whether the climb left the
  // whole Japanese folder name behind.
  Put(folder.substr(1) + "/Data/a.txt", "in base");
  Put("a.txt", "beside");
  SetBaseFolder(m_Root + folder);
  CMemoryFile f;
  ASSERT_EQ(f.Read("data\\A.TXT"), 0);
  EXPECT_EQ(Content(f), "in base");
  ASSERT_EQ(f.Read("..\\a.txt"), 0);
  EXPECT_EQ(Content(f), "beside");
}

TEST_F(MemoryFileTest, AbsolutePathsAreUsedUntouched) {
  std::string native = Put("abs/File.txt", "abs");
  // A base folder that does not exist: the next read can succeed only if an absolute path never
  // goes through it.
  SetBaseFolder("/nonexistent-base");
  CMemoryFile f;
  EXPECT_EQ(f.Read(ZPath::Absolute(native)), 0);
  EXPECT_EQ(Content(f), "abs");
  // The same text as a game-data name lies under the base folder.
  EXPECT_EQ(f.Read(native), 1);
  // No case folding for engine paths.
  std::string other = native.substr(0, native.size() - 8) + "file.txt";
  // The last eight characters, "File.txt", were swapped for "file.txt". A game-data name would
  // still match; an absolute path must fit letter by letter.
  EXPECT_EQ(f.Read(ZPath::Absolute(other)), 1);
}

TEST_F(MemoryFileTest, ReadsLines) {
  Put("lines.txt", "one\r\ntwo\rstill\nsame\r\n\r\nlast");
  CMemoryFile f;
  ASSERT_EQ(f.Read("lines.txt"), 0);
  std::vector<std::string> got;
  std::string line;
  while (f.ReadLine(line) == 0) got.push_back(line);
  // Only CR LF ends a line, so the single CR and the single LF stay inside the second one. Two
  // pairs in a row give an empty line with code 0, and the last line needs no ending.
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two\rstill\nsame", "", "last"}));
  EXPECT_EQ(f.ReadLine(line), 1);
  CMemoryFile none;
  // 3 means that no data are loaded, whereas 1 above means that they are used up.
  EXPECT_EQ(none.ReadLine(line), 3);
}

TEST_F(MemoryFileTest, ReadLineStopsAtANul) {
  // The length 9 is given because the constructor without it would stop at the NUL and store "ab"
  // only.
  Put("nul.txt", std::string("ab\0cd\r\nef", 9));
  CMemoryFile f;
  ASSERT_EQ(f.Read("nul.txt"), 0);
  std::string line;
  ASSERT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, "ab");
  // The "cd" behind the NUL is lost, yet the cursor has moved past its CR LF, so the next line
  // starts at "ef".
  ASSERT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, "ef");
}

TEST_F(MemoryFileTest, ReadLineToBufferCutsAtItsCapacity) {
  Put("cut.txt", "1234567\r\nabcdefghij\r\n");
  CMemoryFile f;
  ASSERT_EQ(f.Read("cut.txt"), 0);
  char buf[8];
  // Filled with a visible byte, so a missing closing NUL would make the comparison fail.
  std::memset(buf, 'X', sizeof buf);
  // A capacity of 8 leaves room for seven characters and the NUL. Code 2 says that the line was
  // cut before its end was seen, 0 that the end was reached, 1 that no data are left.
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 2);
  EXPECT_STREQ(buf, "1234567");
  // The seven digits used up the room, so their CR LF is still unread and comes back as an empty
  // line. A caller that joins pieces until it gets 0 therefore ends up with the right line.
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 2);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "hij");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 1);
}

// A CR LF that starts in the last byte that fits still ends the line; a CR
// alone, also as the last byte of the data, is part of it.
TEST_F(MemoryFileTest, ReadLineToBufferEndsAtTheLastCrLfThatFits) {
  Put("edge.txt", "123456\r\n12\r3\r\n\r\r\n1234567\r");
  CMemoryFile f;
  ASSERT_EQ(f.Read("edge.txt"), 0);
  char buf[8];
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "123456");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "12\r3");
  // The data here are CR CR LF: the first CR has no LF behind it and is text, the second one ends
  // the line.
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "\r");
  // Seven digits fill the buffer and give 2. The CR behind them is the last byte of the data, so
  // it comes back as a line of its own.
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 2);
  EXPECT_STREQ(buf, "1234567");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 0);
  EXPECT_STREQ(buf, "\r");
  EXPECT_EQ(f.ReadLineToBuffer(buf, 8), 1);
}

TEST_F(MemoryFileTest, ReadsQuotedBlocks) {
  struct Case {
    const char* data;
    std::size_t capacity;
    int want;
    const char* text;
  };
  // CR LF inside the quotes becomes a single LF. "first\nsecond" has 12 characters and needs 13
  // bytes with its NUL, so a capacity of 8 gives 1. The text END is the mark that no block follows
  // and answers 1 as well.
  const Case cases[] = {
      {"\"one line\"\r\n", 64, 0, "one line"},
      {"\"first\r\nsecond\r\nthird\"\r\n", 64, 0, "first\nsecond\nthird"},
      {"\"END\"\r\n", 64, 1, ""},
      {"\"never closed\r\n", 64, 1, ""},
      {"\"first\r\nsecond\"\r\n", 8, 1, ""},  // does not fit the buffer
      {"", 64, 1, ""},
  };
  for (const Case& c : cases) {
    Put("q.txt", c.data);
    CMemoryFile f;
    ASSERT_EQ(f.Read("q.txt"), 0);
    std::vector<char> buf(c.capacity, 'X');
    EXPECT_EQ(f.ReadQuotedBlock(buf.data(), buf.size()), c.want) << c.data;
    // After a 1 the buffer content is left open, so the text column counts only for successful
    // cases.
    if (c.want == 0) {
      EXPECT_STREQ(buf.data(), c.text) << c.data;
    }
  }
}

TEST_F(MemoryFileTest, ReadBytesNeverCrossesTheEnd) {
  Put("b.bin", "abcdef");
  CMemoryFile f;
  char out[8] = "-------";
  EXPECT_EQ(f.ReadBytes(out, 1), 2);
  ASSERT_EQ(f.Read("b.bin"), 0);
  EXPECT_EQ(f.ReadBytes(out, 4), 0);
  EXPECT_EQ(std::string(out, 4), "abcd");
  // Restores all seven dashes and the NUL, so that a partial copy by the next call would show.
  std::memcpy(out, "-------", 8);
  EXPECT_EQ(f.ReadBytes(out, 3), 1);  // only two are left
  EXPECT_STREQ(out, "-------");
  // The refused request for three bytes did not move the cursor, so "ef" can still be read.
  EXPECT_EQ(f.ReadBytes(out, 2), 0);
  EXPECT_EQ(f.ReadBytes(out, 1), 1);
  EXPECT_EQ(f.Rewind(), f.GetMemory());
  EXPECT_EQ(f.ReadBytes(out, 6), 0);
}

TEST_F(MemoryFileTest, ScrambledFilesAreDescrambledOnRead) {
  CMemoryFile plain;
  // The length counts 10 + 1 + 1 + 5 = 17 bytes; a plain literal would end at its zero byte.
  std::string content = std::string("scrambled \x00\xFF text", 17);
  ASSERT_EQ(plain.Write("src.bin", content.data(), content.size()), 0);
  ASSERT_EQ(plain.Read("src.bin"), 0);
  // Encode changes the loaded data in memory and puts four marker bytes in front, so the 17 bytes
  // become 21. The file changes only when Save writes them out.
  ASSERT_EQ(plain.Encode(), 0);
  EXPECT_EQ(std::string(plain.GetMemory(), 4), "ZPK1");
  EXPECT_EQ(plain.GetSize(), content.size() + 4);
  EXPECT_EQ(plain.Encode(), 1);  // already a scrambled image
  ASSERT_EQ(plain.Save("enc.bin"), 0);

  CMemoryFile f;
  ASSERT_EQ(f.Read("enc.bin"), 0);
  EXPECT_TRUE(f.IsDescrambled());
  EXPECT_EQ(Content(f), content);
  EXPECT_EQ(f.Encode(), 1);  // descrambled data stay as they are
  EXPECT_EQ(Content(f), content);
  std::string line;
  EXPECT_EQ(f.ReadLine(line), 0);
  EXPECT_EQ(line, "scrambled ");  // the cursor starts behind the marker

  // A memory view read into the same object is its own address and size.
  static const char kView[] = "view";
  // The view must outlive its registration, since Read hands out this very address without a copy.
  // The size of 4 leaves out the literal's NUL, and the descrambled flag of the earlier read must
  // be reset.
  std::string name = RegisterMemoryView(kView, 4);
  ASSERT_EQ(f.Read(name), 0);
  EXPECT_EQ(f.GetMemory(), kView);
  EXPECT_EQ(f.GetSize(), 4u);
  EXPECT_FALSE(f.IsDescrambled());
  UnregisterMemoryView(name);
  EXPECT_EQ(f.Read(name), 1);
}

TEST_F(MemoryFileTest, MarkerOnlyFileIsEmptyContent) {
  Put("m.bin", "ZPK1");
  CMemoryFile f;
  // Four bytes of marker leave 4 - 4 = 0 bytes of content. Such a file still counts as loaded: the
  // pointer is not null and points at the closing NUL.
  ASSERT_EQ(f.Read("m.bin"), 0);
  EXPECT_TRUE(f.IsDescrambled());
  EXPECT_EQ(f.GetSize(), 0u);
  EXPECT_EQ(*f.GetMemory(), '\0');
  f.Close();
  EXPECT_EQ(f.GetSize(), 0u);  // no size left over once closed
  EXPECT_EQ(f.GetMemory(), nullptr);
  // 2 means that there is nothing to encode; 1 would mean that the data are already scrambled or
  // came from a scrambled file.
  EXPECT_EQ(f.Encode(), 2);
}

TEST_F(MemoryFileTest, MemoryNamesAreLookedUpAsFiles) {
  static const char kData[] = "0123456789";
  std::string name = RegisterMemoryView(kData, 10);
  CMemoryFile f;
  // Exists asks for files only, so it answers 1 for a name that Read accepts in the next line.
  EXPECT_EQ(f.Exists(name), 1);
  ASSERT_EQ(f.Read(name), 0);
  EXPECT_TRUE(f.IsMemoryView());
  EXPECT_EQ(Content(f), "0123456789");
  f.Close();
  EXPECT_STREQ(kData, "0123456789");  // a view is never freed or changed
  UnregisterMemoryView(name);
}

TEST_F(MemoryFileTest, CreateTemporaryGivesMemoryDataARealFile) {
  static const char kData[] = "cursor data";
  std::string name = RegisterMemoryView(kData, 11);
  CMemoryFile f;
  EXPECT_EQ(f.CreateTemporary(), 1);
  ASSERT_EQ(f.Read(name), 0);
  // Writes the view's bytes to a file, lets go of the memory and takes the temporary path as the
  // object's name. The path must be fetched now, because the next Read replaces it.
  ASSERT_EQ(f.CreateTemporary(), 0);
  std::string temp = f.GetFileName();
  EXPECT_EQ(GetPathFileName(temp).substr(0, 3), "ZVN");
  EXPECT_EQ(f.GetRealPath(), temp);
  EXPECT_EQ(Slurp(temp), "cursor data");
  EXPECT_EQ(f.GetMemory(), nullptr);
  Put("other.txt", "o");
  ASSERT_EQ(f.Read("other.txt"), 0);
  EXPECT_FALSE(Present(temp));  // deleted at the next read
  UnregisterMemoryView(name);

  // A loose file serves as it is.
  ASSERT_EQ(f.CreateTemporary(), 0);
  // No copy is made when the data already have a file, so the name stays as it was.
  EXPECT_EQ(f.GetFileName(), "other.txt");
  EXPECT_EQ(Slurp(f.GetRealPath()), "o");
}

TEST_F(MemoryFileTest, WriteReplacesWholeFiles) {
  CMemoryFile f;
  // A climb in the middle of a name is not folded away, so the system has to walk through "out"
  // and fails.
  ASSERT_EQ(f.Write("out\\..\\w.bin", "x", 1), 1);  // no folder "out"
  ASSERT_EQ(f.Write("w.bin", "first", 5), 0);
  // The name is matched without regard to letter case and the file keeps its old spelling, which
  // is why w.bin holds the new text and the folder has one entry.
  ASSERT_EQ(f.Write("W.BIN", "second", 6), 0);  // replaces the file of that name
  EXPECT_EQ(Slurp(m_Root + "/w.bin"), "second");
  EXPECT_EQ(EntriesIn(m_Root), 1u);  // no temporary file left behind
  ASSERT_EQ(f.Write("\x83\x66\x81\x5B\x83\x5E.bin", "j", 1), 0);
  EXPECT_EQ(Slurp(m_Root + zvn::testing::U8(u8"/データ.bin")), "j");  // new names are written in UTF-8
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(f.ReadToVector("w.bin", bytes), 0);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  EXPECT_EQ(f.ReadToVector("none.bin", bytes), 1);
  EXPECT_EQ(f.Delete("w.bin"), 0);
  EXPECT_EQ(f.Delete("w.bin"), 1);
  EXPECT_EQ(f.Exists("w.bin"), 1);
}

TEST_F(MemoryFileTest, TextStreamAppends) {
  CMemoryFile f;
  EXPECT_EQ(f.WriteString("x"), -1);
  ASSERT_EQ(f.Open("log.txt", "aw+"), 0);
  EXPECT_NE(f.GetFilePointer(), nullptr);
  EXPECT_EQ(f.WriteString("one\n"), 0);
  EXPECT_EQ(f.Close(), 0);
  // Opening again with the same mode must keep "one" and write behind it.
  ASSERT_EQ(f.Open("log.txt", "aw+"), 0);
  EXPECT_EQ(f.WriteString("two\n"), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(Slurp(m_Root + "/log.txt"), "one\ntwo\n");
  EXPECT_EQ(f.Open("missing/log.txt", "r"), 1);
}

TEST_F(MemoryFileTest, WriteLinesTakesTheNameAsItIs) {
  CMemoryFile f;
  std::string native = m_Root + "/lines.txt";
  // No line ends are added: "b" has none, so "c" follows on the same line.
  ASSERT_EQ(f.WriteLines(ZPath::Absolute(native), {"a\n", "b", "c\n"}), 0);
  EXPECT_EQ(Slurp(native), "a\nbc\n");
  EXPECT_EQ(f.WriteLines(ZPath::Absolute(m_Root + "/no/such/x.txt"), {"a"}), 1);
}

}  // namespace
