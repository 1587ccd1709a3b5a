// A fresh folder per test, made the base folder, with helpers to lay out files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/file_path.h"

namespace zvn::testing {

// The bytes of a UTF-8 literal as a narrow string (a native file name).
inline std::string U8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "zvn-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    m_Root = templ;
    SetBaseFolder(m_Root);
    ClearFileNameCache();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_Root, ec);
    ClearFileNameCache();
  }

  // Writes a file under the root; the name is native (UTF-8 or raw bytes).
  std::string Put(const std::string& name, const std::string& content) {
    std::filesystem::path p = std::filesystem::path(m_Root) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    ClearFileNameCache();
    return p.string();
  }
  std::string Slurp(const std::string& native) const {
    std::ifstream in(native, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool Present(const std::string& native) const { return std::filesystem::exists(native); }
  std::size_t EntriesIn(const std::string& native) const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(native)) ++n;
    return n;
  }

  std::string m_Root;
};

}  // namespace zvn::testing
