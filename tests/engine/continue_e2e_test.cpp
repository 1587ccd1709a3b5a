// The continue screen of a lost match (native mode 650) reached from a
// game's scenario through the program: without its button page it gives
// up at once with one error line, and the scenario reads 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/sj.h"
#include "testing/report_capture.h"

namespace {

using ContinueEndToEnd = zvn::testing::GameFolderTest;

TEST_F(ContinueEndToEnd, WithoutItsButtonPageTheScenarioReadsNine) {
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "@CDW #opt[4],#sop[2],#lvg[2],#itm[16],#iuf,#ipt,#res"});
  Write("main.zsn", {"@CIP 650", "@CIR #res", "@FWN \"R650\",#res", "@CWT 100000"});
  std::filesystem::create_directories(Program() / "Event");
  std::filesystem::create_directories(Program() / "MJ");
  zvn::testing::WriteBytes(Program() / "Event/ゲームオーバー0.jpg"_sj,
                           zvn::EncodeBitmap24(800, 600, [](int, int) { return 0x102030u; }));
  Write("MJ/麻雀簡易メッセージ.zan"_sj, {"; banner"});
  zvn::testing::ReportCapture report;
  std::vector<std::string> args{"--headless", "200", ProgramPath()};
  ASSERT_EQ(zvn::testing::RunZvn(args), 0);
  const std::string settings = Read("GAME.INI");
  EXPECT_NE(settings.find("Game.R650=9"), std::string::npos) << settings;
  const std::string missing = std::string("MJ/麻雀コンティニュー.zbt"_sj) + "が見つかりません."_sj;
  std::vector<std::string> errors;
  for (const std::string& line : report.All())
    if (line.find("見つかりません"_sj) != std::string::npos || line.find("ありません"_sj) != std::string::npos)
      errors.push_back(line);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(report.All());
  EXPECT_NE(errors[0].find(missing), std::string::npos);
}

}  // namespace
