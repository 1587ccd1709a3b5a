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
#include "platform/sj.h"
#include "platform/file_path.h"
#include "script/script_file.h"
#include "testing/script_fakes.h"
#include "text_test_support.h"

namespace {

class TextDump : public zvn::testing::TextTest {};

TEST_F(TextDump, GeneratedScenario) {
  zvn::testing::TempFolder folder;
  // Each message ends its text block; the last one is a selection.
  const std::vector<std::string> lines = {
      "$TKY = \"name\",\"太郎\",\"ソ\",\"能力\""_sj,
      "$TMC = \"B\",\"<B>\",\"</B>\"",
      "$TDF = \"<SIZE=24><FEED=30>\"",
      "{&NAME}は表[ひょう]を見た。#"_sj,
      "能{(1+1)*3}ソ{\"ソ表\"}|{Bbold}\\{&name}&"_sj,
      "「あいうえおかきくけこさしすせそたちつてと」#"_sj,
      "<ALIGN=center>{&ソ}－<TAB>x{Bx}#"_sj,
      "<WAIT=200><COL=\"FF0000\">赤<V=\"v01.ogg\">a[bc]<SIZE=12>小<BASELINE=2>さ#"_sj,
      "どちら?はい?いいえ?"_sj,
  };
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
