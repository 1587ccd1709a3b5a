#include "platform/lookup_cache.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "archive_builder.h"
#include "file_fixture.h"
#include "platform/memory_file.h"

namespace {

using zvn::testing::BuildArchive;
using zvn::testing::FileFixture;

// A watch that never reports a change by itself: the test says when notices
// were lost, or refuses every watch.
class ScriptedWatch : public zvn::FolderWatch {
 public:
  explicit ScriptedWatch(bool refuses) : m_Refuses(refuses) {}
  int Add(const std::string&) override {
    if (!m_Refuses) return ++m_Watches;
    errno = ENOSPC;
    return -1;
  }
  bool Changed(const std::function<bool(int, std::string_view)>&) override { return std::exchange(*m_Lost, false); }
  std::shared_ptr<bool> Lost() const { return m_Lost; }

 private:
  bool m_Refuses;
  int m_Watches = 0;
  std::shared_ptr<bool> m_Lost = std::make_shared<bool>(false);
};

class LookupCacheTest : public FileFixture {
 protected:
  // A cache whose watch reports only lost notices, with the answer for name kept.
  std::shared_ptr<bool> KeepAnswer(zvn::LookupCache& cache, const char* name) {
    auto watch = std::make_unique<ScriptedWatch>(false);
    std::shared_ptr<bool> lost = watch->Lost();
    cache.SetWatch(std::move(watch));
    // The first question adds the watches, the second keeps its answer.
    cache.IsFileFound(name);
    cache.IsFileFound(name);
    return lost;
  }
};

TEST_F(LookupCacheTest, LostNoticesDropEveryAnswer) {
  Put("data.dat", BuildArchive(2, {{"a.txt", "a"}}));
  zvn::LookupCache cache;
  std::shared_ptr<bool> lost = KeepAnswer(cache, "data\\b.txt");
  ASSERT_FALSE(cache.IsFileFound("data\\b.txt"));
  // Written behind the file layer's back, so that no listing is forgotten.
  std::ofstream(m_Root + "/data.dat", std::ios::binary) << BuildArchive(2, {{"b.txt", "b"}});
  EXPECT_FALSE(cache.IsFileFound("data\\b.txt"));  // unreported: the kept answer stands
  *lost = true;
  EXPECT_TRUE(cache.IsFileFound("data\\b.txt"));
}

TEST_F(LookupCacheTest, ForgottenListingsDropEveryAnswer) {
  zvn::LookupCache cache;
  KeepAnswer(cache, "Loose.TXT");
  Put("loose.txt", "x");  // clears the listings, as the file layer's own writes do
  EXPECT_TRUE(cache.IsFileFound("Loose.TXT"));
}

TEST_F(LookupCacheTest, RefusedWatchesLeaveEveryQuestionToTheFileSystem) {
  zvn::LookupCache cache;
  cache.SetWatch(std::make_unique<ScriptedWatch>(true));
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(cache.IsFileFound("d\\x.txt")) << round;
    std::filesystem::create_directories(m_Root + "/d");
    std::ofstream(m_Root + "/d/x.txt") << "x";
    EXPECT_TRUE(cache.IsFileFound("d\\x.txt")) << round;
    std::filesystem::remove(m_Root + "/d/x.txt");
    std::ofstream(m_Root + "/d.dat", std::ios::binary) << BuildArchive(1, {{"x.txt", "x"}});
    EXPECT_TRUE(cache.IsFileFound("d\\x.txt")) << round;
    std::filesystem::remove(m_Root + "/d.dat");
  }
}

TEST_F(LookupCacheTest, NativePathsAndNamesOutsideTheBaseFolderAreNotKept) {
  zvn::LookupCache cache;
  KeepAnswer(cache, "x");
  std::string native = m_Root + "/native.txt";
  EXPECT_FALSE(cache.IsFileFound(ZPath::Absolute(native)));
  std::ofstream(native) << "n";
  EXPECT_TRUE(cache.IsFileFound(ZPath::Absolute(native)));
  // A name with a colon keeps its text and is taken from the current folder.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(m_Root);
  EXPECT_FALSE(cache.IsFileFound("c:x"));
  std::ofstream(m_Root + "/c:x") << "c";
  EXPECT_TRUE(cache.IsFileFound("c:x"));
  std::filesystem::current_path(before);
}

}  // namespace
