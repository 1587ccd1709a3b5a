/*
 * Makes, fills, reads and removes a test's folder under the system's temporary directory.
 */
#include "script_fakes.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zvn::testing {

TempFolder::TempFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "folder";
  // Parameterized tests have slashes in their names, which would make nested folders.
  std::replace(name.begin(), name.end(), '/', '_');
  // The process id keeps test programs running at once apart.
  m_Path = std::filesystem::temp_directory_path() / ("zvn_exec_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(m_Path);
  std::filesystem::create_directories(m_Path);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_Path, ec);
}

void TempFolder::Write(const std::string& name, const std::vector<std::string>& lines) const {
  std::ofstream out(m_Path / name, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

std::string TempFolder::ReadAll(const std::string& name) const {
  std::ifstream in(m_Path / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace zvn::testing
