#include "script/script_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "report_capture.h"

namespace {

// The listing of the sample scenario, as the dump tool prints it.
TEST(ScriptDump, SampleScenario) {
  zvn::testing::ReportCapture capture;
  SetBaseFolder(ZVN_TEST_DATA "/script/");
  ZScriptFile file;
  ASSERT_TRUE(file.Load("sample.zsn", -1));
  std::ifstream in(ZVN_TEST_DATA "/script/sample.dump", std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(zvn::Cp932ToUtf8(DumpScriptFile(file, capture.lines)), expected);
}

}  // namespace
