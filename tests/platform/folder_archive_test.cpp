/*
 * Checks archive reading from the bottom up: the LZSS decoder and the byte scramble alone, whole
 * archives read through CMemoryFile, and the index and the scan directly. Archives are built in
 * memory and put on disk as a .dat file named after a folder; a read of a file in that folder then
 * finds the entry when no loose file exists. An entry is located, unpacked if packed, and
 * unscrambled if it carries the marker. In these tests Read gives 1 for a name not found, 3 for a
 * size that wraps and 4 for data that cannot be read or unpacked.
 */
#include "platform/folder_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive_builder.h"
#include "file_fixture.h"
#include "platform/cp932.h"
#include "platform/lzss_decoder.h"
#include "platform/memory_file.h"
#include "platform/scramble.h"
#include "testing/scale.h"

namespace {

using zvn::testing::ArchiveItem;
using zvn::testing::BuildArchive;
using zvn::testing::FileFixture;
using zvn::testing::LzssEncode;
using zvn::testing::ScrambledImage;

std::string Content(const CMemoryFile& f) { return std::string(f.GetMemory(), f.GetSize()); }

// Decodes into a string of exactly length bytes. The last argument, false, tells the decoder to
// use this block instead of allocating one, so the string keeps ownership. The result code is
// handed out only when asked for, and after a failure the string may be only partly filled.
std::string Decode(const std::string& packed, std::uint32_t length, int* rc = nullptr) {
  std::string out(length, '\0');
  auto* block = reinterpret_cast<std::uint8_t*>(out.data());
  CLzssDecoder decoder;
  int r = decoder.Decode(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), block, length, false);
  if (rc) *rc = r;
  return out;
}

TEST(LzssDecoder, DecodesTheRingFormat) {
  struct Case {
    const char* what;
    std::string packed;
    std::uint32_t length;
    std::string want;
  };
  // Flag bits are taken from the lowest up: 1 is a literal byte, 0 a two-byte match. EE F3 means
  // position FEE hex, or 4078, where the first output byte lands in the ring, and length 3 + 3 =
  // 6; after the literal a this gives seven. EE FF asks for 18 bytes, but only four more are
  // wanted. Sizes are passed to std::string because the data may hold zero bytes.
  const Case cases[] = {
      {"literals", std::string("\xFF" "abcdefgh", 9), 8, "abcdefgh"},
      {"a match reads bytes it has just written", std::string("\x01" "a" "\xEE\xF3", 4), 7, "aaaaaaa"},
      {"the ring starts as zeros", std::string("\x00\x00\x00", 3), 3, std::string(3, '\0')},
      {"a match stops at the requested length", std::string("\x01" "x" "\xEE\xFF", 4), 5, "xxxxx"},
      {"eight items per flag byte", std::string("\xFF" "12345678" "\x01" "9", 11), 9, "123456789"},
  };
  for (const Case& c : cases) {
    int rc = -1;
    EXPECT_EQ(Decode(c.packed, c.length, &rc), c.want) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
  }
}

TEST(LzssDecoder, StopsWhereTheSourceEnds) {
  struct Case {
    const char* what;
    std::string packed;
    std::uint32_t length;
  };
  // Code 2 means the source ran out before the requested length. In the last case flag 00
  // announces a match, but only the first of its two bytes is there.
  const Case cases[] = {
      {"no flag byte", "", 1},
      {"a literal missing", std::string("\xFF" "ab", 3), 3},
      {"half a match", std::string("\x00\xEE", 2), 3},
  };
  for (const Case& c : cases) {
    int rc = -1;
    Decode(c.packed, c.length, &rc);
    EXPECT_EQ(rc, 2) << c.what;
  }
  CLzssDecoder decoder;
  std::uint8_t* block = nullptr;
  const std::uint8_t src[] = {0xFF, 'a'};
  // A length of 0 is refused with code 1, and no block is allocated.
  EXPECT_EQ(decoder.Decode(src, 2, block, 0, true), 1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(decoder.Decode(src, 2, block, 2, true), 2);
  EXPECT_EQ(block, nullptr);  // the allocated block is given back
  ASSERT_EQ(decoder.Decode(src, 2, block, 1, true), 0);
  EXPECT_EQ(block[0], 'a');
  std::free(block);
}

TEST(LzssDecoder, RoundTripsEncodedData) {
  std::mt19937 rng(7);
  int rounds = zvn::testing::Samples(200);
  for (int r = 0; r < rounds; ++r) {
    std::string text;
    std::size_t n = rng() % 20000;
    // Repetitive text with some noise, so that both matches and literals occur.
    while (text.size() < n) text += (rng() % 4 == 0) ? std::string(1, static_cast<char>(rng())) : "abcab" + std::to_string(rng() % 50);
    text.resize(n);
    int rc = -1;
    ASSERT_EQ(Decode(LzssEncode(text), static_cast<std::uint32_t>(n), &rc), text);
    // An empty text asks for length 0, which the decoder answers with an error code, so rc is
    // checked only for real data.
    if (n > 0) {
      ASSERT_EQ(rc, 0);
    }
  }
}

TEST(Scramble, IsAByteMapThatTheReaderUndoes) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> s = all;
  zvn::Scramble(s.data(), s.size());
  std::vector<bool> seen(256, false);
  int unchanged = 0;
  // Each of the 256 byte values must come out once; a value seen twice could not be undone.
  for (int i = 0; i < 256; ++i) {
    EXPECT_FALSE(seen[s[i]]) << i;  // one to one
    seen[s[i]] = true;
    unchanged += s[i] == i;
  }
  EXPECT_LT(unchanged, 8);
  // The test fixtures scramble the same way.
  std::string image = ScrambledImage(std::string(all.begin(), all.end()));
  EXPECT_EQ(image.substr(4), std::string(s.begin(), s.end()));
  zvn::Unscramble(s.data(), s.size());
  EXPECT_EQ(s, all);
  EXPECT_TRUE(zvn::HasScrambleMarker("ZPK1", 4));
  EXPECT_FALSE(zvn::HasScrambleMarker("ZPK", 3));
  EXPECT_FALSE(zvn::HasScrambleMarker(nullptr, 4));
}

TEST(FolderArchiveWalk, NeverTriesTheRootsOwnArchive) {
  zvn::ArchiveHit hit;
  zvn::PathParts inRoot;
  // One part is a file directly in the root, so no folder is left that could name an archive.
  inRoot.parts = {"x"};
  EXPECT_FALSE(zvn::FindInFolderArchives(inRoot, hit));
  zvn::PathParts empty;
  EXPECT_FALSE(zvn::FindInFolderArchives(empty, hit));
}

class FolderArchiveTest : public FileFixture {};

TEST_F(FolderArchiveTest, ReadsEntriesOfAllThreeFormats) {
  const std::string text = "archived text, archived text, archived text\r\n";
  for (int kind = 1; kind <= 3; ++kind) {
    // Kind 1 stores everything raw despite the packed flag. SCR.bin is scrambled first and packed
    // second, so the reader must unpack it before it looks for the marker. Zero.bin packs to
    // nothing, so both its sizes are 0.
    std::vector<ArchiveItem> items = {
        {"raw.txt", text},
        {"img\\packed.bmp", text + text + text, true},
        {"empty.txt", ""},
        {"SCR.bin", ScrambledImage(text), true},
        {"Zero.bin", "", true},
    };
    Put("data.dat", BuildArchive(kind, items));
    struct Case {
      const char* name;
      std::string want;
      bool descrambled;
    };
    const Case cases[] = {
        {"data\\raw.txt", text, false},
        {"data/img/packed.bmp", text + text + text, false},
        {"DATA\\IMG\\PACKED.BMP", text + text + text, false},
        {"data\\empty.txt", "", false},
        {"data\\scr.bin", text, true},
        {"data\\zero.bin", "", false},
    };
    for (const Case& c : cases) {
      CMemoryFile f;
      ASSERT_EQ(f.Read(c.name), 0) << kind << " " << c.name;
      EXPECT_EQ(Content(f), c.want) << kind << " " << c.name;
      EXPECT_TRUE(f.IsFromArchive());
      EXPECT_EQ(f.IsDescrambled(), c.descrambled) << kind << " " << c.name;
      // The memory holds one zero byte beyond what GetSize tells, so text can be used as a C
      // string.
      EXPECT_EQ(f.GetMemory()[f.GetSize()], '\0');
      EXPECT_EQ(f.Exists(c.name), 0) << kind << " " << c.name;
    }
    CMemoryFile f;
    EXPECT_EQ(f.Read("data\\img/missing.bmp"), 1);
  }
}

TEST_F(FolderArchiveTest, LookupOrder) {
  Put("a/b/f.txt", "loose");
  Put("a/b.dat", BuildArchive(2, {{"f.txt", "in b"}, {"g.txt", "g in b"}}));
  Put("a.dat", BuildArchive(3, {{"b\\f.txt", "in a"}, {"b\\g.txt", "g in a"}, {"b\\h.txt", "h in a"}}));
  Put("a/b/c.dat", "not an archive at all");
  Put("a/b/c/d.dat", BuildArchive(1, {{"other", "x"}}));
  struct Case {
    const char* name;
    const char* want;
  };
  // Each archive is asked for the path below its own folder. For a\b\c\d\h.txt that is h.txt in
  // a/b/c/d.dat, c\d\h.txt in a/b.dat and b\c\d\h.txt in a.dat; the b\h.txt that a.dat does hold
  // is no match.
  const Case cases[] = {
      {"a\\b\\f.txt", "loose"},         // a loose file wins
      {"a\\b\\g.txt", "g in b"},        // the nearest archive decides
      {"a\\b\\h.txt", "h in a"},        // farther up when the nearer lacks it
      {"a\\b\\c\\d\\h.txt", nullptr},   // archives name only their own folder's files
      {"a\\b\\c\\x.txt", nullptr},      // a file named like an archive is skipped
  };
  for (const Case& c : cases) {
    CMemoryFile f;
    int rc = f.Read(c.name);
    if (c.want) {
      ASSERT_EQ(rc, 0) << c.name;
      EXPECT_EQ(Content(f), c.want) << c.name;
    } else {
      EXPECT_EQ(rc, 1) << c.name;
    }
  }
  // A bad archive between the file and a good one is passed over.
  Put("p.dat", BuildArchive(2, {{"q\\r\\s.txt", "found"}}));
  Put("p/q/r.dat", "garbage!");
  Put("p/q.dat", BuildArchive(1, {{"unrelated", "u"}}));
  CMemoryFile f;
  ASSERT_EQ(f.Read("p\\q\\r\\s.txt"), 0);
  EXPECT_EQ(Content(f), "found");
}

TEST_F(FolderArchiveTest, NamesMatchOnlyWithBackslashes) {
  Put("d.dat", BuildArchive(2, {{"Sub/Slash.txt", "slash"}, {"Sub\\Back.txt", "back"}}));
  CMemoryFile f;
  // Slashes in the requested name become backslashes, but those in a stored name do not, so
  // Sub/Slash.txt cannot be reached.
  EXPECT_EQ(f.Read("d\\sub\\slash.txt"), 1);
  ASSERT_EQ(f.Read("d/SUB/back.TXT"), 0);
  EXPECT_EQ(Content(f), "back");
}

TEST_F(FolderArchiveTest, DamagedArchivesFailSafely) {
  const std::string body = "0123456789abcdef0123456789abcdef";
  std::string packed = LzssEncode(body + body + body);
  struct Case {
    const char* what;
    ArchiveItem item;
    int want;
  };
  // 0xFFFFFFFF leaves no room for the closing zero: one more byte makes 0 in 32 bits, hence code
  // 3. 0x7FFFFFFF does not wrap, but 17 packed bytes yield at most 8 * 18 = 144, so the short
  // source ends long before that size.
  const Case cases[] = {
      {"offset past the end", {"e", body, false, 0x7FFFFFF0u}, 4},
      {"stored size past the end", {"e", body, false, std::nullopt, 5000u, 5000u}, 4},
      {"packed data that end early", {"e", body + body + body, true, std::nullopt, std::nullopt, static_cast<std::uint32_t>(packed.size() - 3)}, 4},
      {"an unpacked size that wraps", {"e", body, true, std::nullopt, 0xFFFFFFFFu}, 3},
      {"an unpacked size the packed data cannot reach", {"e", body, true, std::nullopt, 0x7FFFFFFFu}, 4},
  };
  for (const Case& c : cases) {
    Put("h.dat", BuildArchive(2, {c.item}));
    CMemoryFile f;
    EXPECT_EQ(f.Read("h\\e"), c.want) << c.what;
    EXPECT_EQ(f.GetMemory(), nullptr) << c.what;
    EXPECT_EQ(f.Exists("h\\e"), 0) << c.what;  // the entry itself is there
  }
}

TEST_F(FolderArchiveTest, TruncatedEntryTables) {
  std::string archive = BuildArchive(3, {{"first", "1"}, {"second", "2"}});
  // Leaves 12 + 268 + 100 = 380 bytes: the first entry whole, the second in part. The first file's
  // data began behind both entries at 12 + 2 * 268 = 548, so it is gone too.
  std::string cut = archive.substr(0, 12 + 268 + 100);  // the second entry is cut
  cut[8] = 2;
  Put("t.dat", cut);
  CMemoryFile f;
  EXPECT_EQ(f.Read("t\\second"), 1);
  EXPECT_EQ(f.Read("t\\first"), 4);  // found, but its data lay behind the cut

  std::string noEntries = BuildArchive(1, {{"x", "x"}});
  noEntries[8] = 0;  // a count of 0 makes it no archive
  Put("z.dat", noEntries);
  EXPECT_EQ(f.Read("z\\x"), 1);

  std::string huge = BuildArchive(1, {{"x", "x"}});
  zvn::testing::PutLe32(huge, 8, 0xFFFFFFFFu);  // far more entries than the file holds
  Put("y.dat", huge);
  // The search must stop at the end of the file, not at the count; the entry that is really there
  // stays readable.
  EXPECT_EQ(f.Read("y\\nothere"), 1);
  EXPECT_EQ(f.Read("y\\x"), 0);
}

TEST_F(FolderArchiveTest, NameFillingItsWholeField) {
  std::string longName(32, 'n');
  // The field takes 32 bytes, so "ignored" is cut off and no zero ends the name; the reader must
  // stop at the field's end.
  Put("n.dat", BuildArchive(1, {{longName + "ignored", "full"}}));
  CMemoryFile f;
  ASSERT_EQ(f.Read("n\\" + longName), 0);
  EXPECT_EQ(Content(f), "full");
}

TEST_F(FolderArchiveTest, RawEntriesOfThePackingFormats) {
  // Stored size equal to the unpacked size means raw, even in kestpkEx.
  Put("r.dat", BuildArchive(2, {{"x", "\xFF" "raw bytes"}}));
  CMemoryFile f;
  ASSERT_EQ(f.Read("r\\x"), 0);
  // Had the data been unpacked, FF would count as a flag byte for eight literals and vanish from
  // the result.
  EXPECT_EQ(Content(f), "\xFF" "raw bytes");
}

TEST_F(FolderArchiveTest, TemporaryCopyOfAnArchivedFile) {
  Put("c.dat", BuildArchive(2, {{"cur.ani", ScrambledImage("cursor"), true}}));
  CMemoryFile f;
  ASSERT_EQ(f.Read("c\\cur.ani"), 0);
  ASSERT_EQ(f.CreateTemporary(), 0);
  std::string temp = f.GetFileName();
  EXPECT_EQ(Slurp(temp), "cursor");  // without the scramble marker
  f.Close();
  EXPECT_FALSE(Present(temp));
}

// Names a lookup must tell apart or take as one: case, double-byte
// characters whose trail byte is a capital or "\", UTF-8 bytes, "/" in a
// stored name, and repeated names, of which the first wins.
const std::vector<ArchiveItem> kAwkwardNames = {
    {"Mixed\\Case.TXT", "mixed"},
    {"mixed\\case.txt", "same name in another case"},
    {"dup.txt", "first"},
    {"dup.txt", "second"},
    {"\x83\x41.txt", "trail A"},
    {"\x83\x61.txt", "trail a"},
    {"\x95\x5C\\x.txt", "trail backslash"},
    {"\xE3\x81\x82.txt", "utf-8"},
    {"Sub/Slash.txt", "slash"},
    {std::string(32, 'L'), "full field"},
};

// The linear scan with folded names serves as the reference: for every query the index must agree
// on whether the name exists and on which entry it is. Comparing offsets shows that for repeated
// names both pick the same entry.
TEST_F(FolderArchiveTest, IndexFindsWhatTheScanFinds) {
  for (int kind = 1; kind <= 3; ++kind) {
    Put("d.dat", BuildArchive(kind, kAwkwardNames));
    std::unique_ptr<zvn::ArchiveFile> file = zvn::ArchiveFile::Open(m_Root + "/d.dat");
    ASSERT_TRUE(file);
    zvn::ArchiveIndex index(*file);
    // Ten names give eight entries: mixed\case.txt repeats the first name in another case, and
    // dup.txt occurs twice.
    EXPECT_EQ(index.Count(), kAwkwardNames.size() - 2) << kind;  // the repeats are not kept
    std::vector<std::string> queries = {"missing.txt", "sub\\slash.txt", "dup.tx", "", "\x83\x41", "mixed"};
    for (const ArchiveItem& item : kAwkwardNames) {
      queries.push_back(zvn::AsciiLower(item.name));
      queries.push_back(item.name);  // not folded: found only when it has no capital
    }
    for (const std::string& q : queries) {
      zvn::ArchiveEntry scanned, indexed;
      bool inScan = zvn::ScanArchive(*file, [&q](const zvn::ArchiveEntry& e) { return zvn::AsciiLower(e.name) == q; },
                                     scanned);
      ASSERT_EQ(index.Find(q, indexed), inScan) << kind << " " << q;
      if (!inScan) continue;
      EXPECT_EQ(indexed.name, scanned.name) << q;
      EXPECT_EQ(indexed.offset, scanned.offset) << q;
      EXPECT_EQ(indexed.unpackedSize, scanned.unpackedSize) << q;
      EXPECT_EQ(indexed.storedSize, scanned.storedSize) << q;
      EXPECT_EQ(indexed.kind, kind) << q;
    }
  }
  // The same through the file layer, with a folder above holding its own archive.
  Put("p.dat", BuildArchive(2, {{"d\\deep.txt", "from above"}}));
  Put("p/d.dat", BuildArchive(3, kAwkwardNames));
  struct Case {
    std::string name;
    const char* want;
  };
  // Double-byte characters must stay whole: the 41 in 83 41 is not folded to 61, and the 5C in 95
  // 5C is not taken for a folder separator. DEEP.TXT is missing from p/d.dat, so p.dat answers
  // with d\deep.txt.
  const Case cases[] = {
      {"p\\d\\MIXED\\case.txt", "mixed"},
      {"p/d/mixed/CASE.TXT", "mixed"},
      {"p\\d\\DUP.txt", "first"},
      {"p\\d\\\x83\x41.TXT", "trail A"},
      {"p\\d\\\x83\x61.txt", "trail a"},
      {"p\\d\\\x95\x5C\\X.txt", "trail backslash"},
      {"p\\d\\\xE3\x81\x82.txt", "utf-8"},
      {"p\\d\\" + std::string(32, 'l'), "full field"},
      {"p\\d\\DEEP.TXT", "from above"},
      {"p\\d\\sub\\slash.txt", nullptr},
      {"p\\d\\missing.txt", nullptr},
  };
  for (const Case& c : cases) {
    CMemoryFile f;
    EXPECT_EQ(f.Exists(c.name), c.want ? 0 : 1) << c.name;
    int rc = f.Read(c.name);
    if (!c.want) {
      EXPECT_EQ(rc, 1) << c.name;
      continue;
    }
    ASSERT_EQ(rc, 0) << c.name;
    EXPECT_EQ(Content(f), c.want) << c.name;
  }
}

TEST_F(FolderArchiveTest, RewrittenArchiveIsReadAgain) {
  std::string path = Put("w.dat", BuildArchive(2, {{"a.txt", "one"}}));
  CMemoryFile f;
  ASSERT_EQ(f.Read("w\\a.txt"), 0);
  EXPECT_EQ(f.Exists("w\\b.txt"), 1);
  // A new size: both the question of existence and the reading see it.
  Put("w.dat", BuildArchive(2, {{"b.txt", "two"}, {"c.txt", "three"}}));
  EXPECT_EQ(f.Exists("w\\b.txt"), 0);
  EXPECT_EQ(f.Exists("w\\a.txt"), 1);
  ASSERT_EQ(f.Read("w\\c.txt"), 0);
  EXPECT_EQ(Content(f), "three");
  // The same size written in place: only the modification time tells.
  auto written = std::filesystem::last_write_time(path);
  Put("w.dat", BuildArchive(2, {{"b.txt", "TWO"}, {"d.txt", "three"}}));
  // The time is set two seconds ahead, because both writes may fall within one step of the file
  // system's clock.
  std::filesystem::last_write_time(path, written + std::chrono::seconds(2));
  EXPECT_EQ(f.Exists("w\\c.txt"), 1);
  ASSERT_EQ(f.Read("w\\b.txt"), 0);
  EXPECT_EQ(Content(f), "TWO");
  // An archive that is no longer one names nothing.
  Put("w.dat", "garbage!");
  EXPECT_EQ(f.Exists("w\\b.txt"), 1);
  EXPECT_EQ(f.Read("w\\b.txt"), 1);
}

TEST(ArchiveSource, ScansEntriesInFileOrder) {
  struct Memory : zvn::ArchiveSource {
    std::string bytes;
    std::uint64_t Size() const override { return bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
      // The offset is tested first, so the subtraction cannot wrap below zero.
      if (offset > bytes.size() || n > bytes.size() - offset) return false;
      std::memcpy(buffer, bytes.data() + offset, n);
      return true;
    }
  } source;
  std::vector<ArchiveItem> items;
  // Makes f0 to f599, each holding its own number, with a table of 600 * 44 = 26400 bytes.
  for (int i = 0; i < 600; ++i) items.push_back({std::string("f").append(std::to_string(i)), std::to_string(i)});
  source.bytes = BuildArchive(2, items);
  std::vector<std::string> seen;
  zvn::ArchiveEntry found;
  // A visitor that returns false keeps the scan going, so it sees all entries in order and
  // ScanArchive reports no match.
  EXPECT_FALSE(zvn::ScanArchive(source, [&](const zvn::ArchiveEntry& e) {
    seen.push_back(e.name);
    return false;
  }, found));
  ASSERT_EQ(seen.size(), 600u);
  EXPECT_EQ(seen[599], "f599");
  ASSERT_TRUE(zvn::ScanArchive(source, [](const zvn::ArchiveEntry& e) { return e.name == "f300"; }, found));
  std::string out(found.unpackedSize, '\0');
  ASSERT_EQ(zvn::ReadArchiveEntry(source, found, reinterpret_cast<std::uint8_t*>(out.data())), 0);
  EXPECT_EQ(out, "300");
}

}  // namespace
