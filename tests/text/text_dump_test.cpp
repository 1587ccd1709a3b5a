// End to end: a generated scenario's text lines (braces, keywords, markup
// characters, ruby, CP932 trail bytes, events) laid out and listed as the
// text dump tool prints them, against the listing kept in the test data.
#include "text/text_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "script/script_file.h"
#include "testing/script_fakes.h"
#include "text_test_support.h"

namespace {

class TextDump : public zvn::testing::TextTest {};

TEST_F(TextDump, GeneratedScenario) {
  zvn::testing::TempFolder folder;
  // Each message ends its text block; the last one is a selection.
  const std::vector<std::string> utf8 = {
      "$TKY = \"name\",\"太郎\",\"ソ\",\"能力\"",
      "$TMC = \"B\",\"<B>\",\"</B>\"",
      "$TDF = \"<SIZE=24><FEED=30>\"",
      "{&NAME}は表[ひょう]を見た。#",
      "能{(1+1)*3}ソ{\"ソ表\"}|{Bbold}\\{&name}&",
      "「あいうえおかきくけこさしすせそたちつてと」#",
      "<ALIGN=center>{&ソ}−<TAB>x{Bx}#",
      "<WAIT=200><COL=\"FF0000\">赤<V=\"v01.ogg\">a[bc]<SIZE=12>小<BASELINE=2>さ#",
      "どちら?はい?いいえ?",
  };
  std::vector<std::string> lines;
  for (const std::string& l : utf8) lines.push_back(zvn::Utf8ToCp932(l));
  folder.Write("text.zsn", lines);
  SetBaseFolder(folder.Path().string() + "/");
  ZScriptFile file;
  ASSERT_TRUE(file.Load("text.zsn", -1));
  std::ifstream in(ZVN_TEST_DATA "/text/scenario.dump", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(zvn::Cp932ToUtf8(DumpTextScenario(file, 300)), expected);
  EXPECT_TRUE(log.messages.empty());
}

}  // namespace
