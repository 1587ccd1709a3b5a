/*
 * Tests the inotify wrapper on its own and then a lookup cache that relies on it, using real files
 * in the fixture's folder. Files are changed directly through the file system, so the watch is the
 * cache's way to learn of it. The cache tests lay out loose files, archives and links, ask for
 * names several times, change something on disk and ask again. Each cached answer is compared with
 * the expected one, and so is a direct lookup.
 */
#include "platform/os/inotify_watch.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/archive_builder.h"
#include "platform/file_fixture.h"
#include "platform/lookup_cache.h"
#include "platform/sj.h"

namespace {

using zvn::testing::ArchiveItem;
using zvn::testing::BuildArchive;
using zvn::testing::FileFixture;
using zvn::testing::U8;

namespace fs = std::filesystem;

class InotifyWatchTest : public FileFixture {
 protected:
  // Writes behind the file layer's back, as another program would: no
  // folder listing is forgotten.
  void Write(const std::string& name, const std::string& content) {
    fs::path p = fs::path(m_Root) / name;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is closed, and the content written out, before Write
    // returns.
    std::ofstream(p, std::ios::binary) << content;
  }
  std::string At(const std::string& name) const { return m_Root + "/" + name; }
};

TEST_F(InotifyWatchTest, ReportsChangesByEntryName) {
  std::unique_ptr<zvn::InotifyWatch> watch = zvn::InotifyWatch::Open();
  ASSERT_TRUE(watch);
  // Cleared first, so that ENOENT below must come from the failed Add and not from an earlier
  // call.
  errno = 0;
  EXPECT_EQ(watch->Add(At("missing")), -1);
  EXPECT_EQ(errno, ENOENT);
  int folder = watch->Add(m_Root);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(watch->Add(m_Root + "/."), folder);  // one folder, one watch
  std::vector<std::string> seen;
  // The callback's result says whether a notice matters. Here that is so for "wanted" alone, while
  // the other names are just recorded.
  auto note = [&](int w, std::string_view name) {
    EXPECT_EQ(w, folder);
    seen.emplace_back(name);
    return name == "wanted";
  };
  EXPECT_FALSE(watch->Changed(note));
  Write("other", "o");
  EXPECT_FALSE(watch->Changed(note));
  ASSERT_FALSE(seen.empty());
  // One write can raise several notices, such as create, modify and close, so their number is left
  // open and only the names are compared.
  EXPECT_EQ(seen, std::vector<std::string>(seen.size(), "other"));
  Write("wanted", "w");
  EXPECT_TRUE(watch->Changed(note));
}

TEST_F(InotifyWatchTest, AFullQueueCountsAsAChange) {
  std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
  long most = 0;
  // The loop below touches a file once more than the queue is long; the cap keeps that loop to a
  // reasonable time.
  if (!(limit >> most) || most > 1000000) GTEST_SKIP() << "the queue's length is not known";
  std::unique_ptr<zvn::InotifyWatch> watch = zvn::InotifyWatch::Open();
  ASSERT_TRUE(watch);
  // Both files exist before the watch is added, so their creation takes no place in the queue.
  Write("a", "a");
  Write("b", "b");
  ASSERT_GE(watch->Add(m_Root), 0);
  // Notices that concern nobody, alternating so that none is merged with the last.
  for (long i = 0; i <= most; ++i) utimensat(AT_FDCWD, At(i % 2 ? "a" : "b").c_str(), nullptr, 0);
  // The callback turns down each name, so true can come only from the overflow: most + 1 notices
  // were raised for a queue of most entries. The second call finds the queue emptied.
  EXPECT_TRUE(watch->Changed([](int, std::string_view) { return false; }));
  EXPECT_FALSE(watch->Changed([](int, std::string_view) { return false; }));
}

// Every answer the cache gives is the file system's, asked once to add the
// watches and again to be kept, and after the change the answers change at once.
class WatchedLookupTest : public InotifyWatchTest {
 protected:
  void SetUp() override {
    InotifyWatchTest::SetUp();
    std::unique_ptr<zvn::InotifyWatch> watch = zvn::InotifyWatch::Open();
    // A failure here leaves only SetUp, but gtest then skips the test body, so no test runs
    // without its watch.
    ASSERT_TRUE(watch);
    m_Cache.SetWatch(std::move(watch));
  }
  struct Answer {
    std::string name;
    bool found;
  };
  void ExpectAnswers(const std::vector<Answer>& answers, const char* step) {
    for (int round = 0; round < 3; ++round)
      for (const Answer& a : answers) {
        // The direct lookup checks the expectation itself. If it fails too, the table or the
        // lookup rules are at fault, not the cache.
        EXPECT_EQ(zvn::IsFileFound(a.name), a.found) << step << ": " << a.name;
        EXPECT_EQ(m_Cache.IsFileFound(a.name), a.found) << step << ": " << a.name << " (" << round << ")";
      }
  }
  zvn::LookupCache m_Cache;
};

TEST_F(WatchedLookupTest, AnswersAreTheFileSystems) {
  Write("Loose.txt", "l");
  Write(U8(u8"絵.bmp"), "utf-8 name");
  // 0x41 is the letter A in ASCII but here the second byte of a two-byte character. Folding case
  // must leave it alone, so "\x83\x61.txt" is expected not to be found outside the archive.
  Write("\x83\x41.txt", "raw name");
  Write("Folder/inner.txt", "i");
  Write("folder.dat", BuildArchive(2, {{"inner.txt", "a"}, {"Only.txt", "o"}}));
  Write("dir.txt/x", "a folder named like a file");
  // p.dat stands one level above p/d.dat. The name p\d\deep.txt is not in the nearer archive and
  // is found in p.dat as d\deep.txt.
  Write("p.dat", BuildArchive(2, {{"d\\deep.txt", "from above"}, {"d\\dup.txt", "above"}}));
  // Entries that are easy to misread: mixed case, one name twice, a trail byte equal to a small
  // letter, and a trail byte equal to the backslash, which must not split the name. The entry
  // stored with a forward slash is expected not to be found.
  const std::vector<ArchiveItem> awkward = {
      {"Mixed\\Case.TXT", "mixed"}, {"dup.txt", "first"},     {"dup.txt", "second"},
      {"\x83\x61.txt", "trail a"},  {"\x95\x5C\\x.txt", "trail backslash"},
      {"Sub/Slash.txt", "slash"},
  };
  Write("p/d.dat", BuildArchive(3, awkward));
  ExpectAnswers(
      {
          {"Loose.txt", true},         {"LOOSE.TXT", true},          {".\\loose.txt", true},
          {"\\Loose.txt", true},       {"Folder/../Loose.txt", true}, {"missing/../Loose.txt", false},
          {"絵.bmp"_sj, true},         {"絵.BMP"_sj, true},           {"\x83\x41.TXT", true},
          {"\x83\x61.txt", false},     {"folder\\inner.txt", true},   {"FOLDER/only.txt", true},
          {"Folder\\Missing.txt", false}, {"dir.txt", false},         {"Folder", false},
          {"p\\d\\MIXED\\case.txt", true}, {"p/d/mixed/CASE.TXT", true}, {"p\\d\\DUP.txt", true},
          {"p\\d\\\x83\x61.TXT", true}, {"p\\d\\\x83\x41.txt", false}, {"p\\d\\\x95\x5C\\X.txt", true},
          {"p\\d\\deep.txt", true},    {"P\\D\\Deep.Txt", true},      {"p\\d\\sub\\slash.txt", false},
          {"p\\d\\missing.txt", false}, {"p\\missing\\deep.txt", false}, {"q\\x", false},
      },
      "as laid out");
}

TEST_F(WatchedLookupTest, ChangesAreSeenAtOnce) {
  Write("g/a.dat", BuildArchive(2, {{"x.txt", "x"}}));
  // y.txt and z.txt are asked for while absent, so a remembered "not found" also has to give way
  // when they appear later.
  ExpectAnswers({{"g\\a\\x.txt", true}, {"g\\a\\y.txt", false}, {"g\\a\\z.txt", false}}, "at first");
  Write("g/a/y.txt", "loose y");
  Write("g/a/x.txt", "loose x over the archived one");
  ExpectAnswers({{"g\\a\\x.txt", true}, {"g\\a\\y.txt", true}}, "loose files added");
  fs::remove(At("g/a/y.txt"));
  fs::remove(At("g/a/x.txt"));
  // x.txt is still found because the archived copy answers again once the loose file is gone.
  ExpectAnswers({{"g\\a\\x.txt", true}, {"g\\a\\y.txt", false}}, "loose files removed");
  std::uintmax_t size = fs::file_size(At("g/a.dat"));
  auto written = fs::last_write_time(At("g/a.dat"));
  Write("g/a.dat", BuildArchive(2, {{"z.txt", "z"}}));
  // Both archives hold one entry with name and content of equal length, so the size gives no hint
  // of the rewrite.
  ASSERT_EQ(fs::file_size(At("g/a.dat")), size);
  // The clock of file times may not have moved since the first write.
  fs::last_write_time(At("g/a.dat"), written + std::chrono::seconds(2));
  ExpectAnswers({{"g\\a\\x.txt", false}, {"g\\a\\z.txt", true}}, "the archive rewritten at its size");
  fs::rename(At("g/a.dat"), At("g/b.dat"));
  ExpectAnswers({{"g\\a\\z.txt", false}, {"g\\b\\z.txt", true}}, "the archive renamed");
  // Renaming g changes nothing inside it. The cache has to learn of it from the folder or its
  // parent, not from b.dat.
  fs::rename(At("g"), At("h"));
  ExpectAnswers({{"g\\b\\z.txt", false}, {"h\\b\\z.txt", true}}, "its folder renamed");
  // Inotify watches follow the folder, not its path: the old ones went along to h, and the new g/a
  // needs its own.
  fs::create_directories(At("g/a"));
  ExpectAnswers({{"g\\a\\x.txt", false}}, "the folder made again, empty");
  Write("g/a/x.txt", "back");
  ExpectAnswers({{"g\\a\\x.txt", true}}, "a file in it");
}

TEST_F(WatchedLookupTest, LinksAreFollowedToWhereTheyLead) {
  Write("real/inner/k.txt", "k");
  // The link's text is relative and is resolved from the folder holding the link, not from the
  // working directory.
  fs::create_directory_symlink("real/inner", At("link"));
  Write("shared/s.dat", BuildArchive(1, {{"e.txt", "e"}}));
  fs::create_symlink("shared/s.dat", At("s.dat"));
  ExpectAnswers({{"link\\k.txt", true}, {"s\\e.txt", true}}, "through links");
  // Neither the links nor real/inner change. A folder along the way to the target moves, and that
  // alone must undo the answers.
  fs::rename(At("real"), At("moved"));
  fs::rename(At("shared"), At("gone"));
  ExpectAnswers({{"link\\k.txt", false}, {"s\\e.txt", false}}, "the folders the links lead into moved");
  fs::rename(At("moved"), At("real"));
  ExpectAnswers({{"link\\k.txt", true}}, "moved back");
}

}  // namespace
