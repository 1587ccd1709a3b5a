// A game's scenario opens the options screen (mode 990) and stores what it
// returns: OK stores "#opt" and the volumes, which reach the settings file
// at shutdown; without its button page the mode ends at once with 1 and
// stores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/program_main.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "mahjong/match/option_screen.h"
#include "platform/sj.h"
#include "script/variables.h"
#include "testing/recording_layer_files.h"
#include "testing/report_capture.h"

namespace {

const std::string kButtons = "MJ/オプション.zbt"_sj;

class OptionsEndToEnd : public zvn::testing::GameFolderTest {
 protected:
  void WriteGame(bool buttons) {
    Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\"", "#GWS = 800, 600",
                            "@CDW #rul[35],#opt[4],#sop[2],#lvg[2],#itm[16],#iuf,#ipt,#res"});
    Write("main.zsn", {"@CSS #opt,2,0,1,7", "@CIP 990", "@CIR #res", "@FWN \"R990\",#res", "@CWT 100000"});
    std::filesystem::create_directories(Program() / "MJ");
    zvn::testing::WriteBytes(Program() / "MJ/オプション背景.jpg"_sj,
                             zvn::EncodeBitmap24(8, 8, [](int, int) { return 0x336699u; }));
    if (buttons) Write(kButtons, {"; buttons"});
    Write("MJ/オプションVOL.zpb"_sj, {"; bars"});
  }
  std::string Settings() const { return Read("GAME.INI"); }

  // In process, with recording button and bar files; "#opt" as it ends.
  std::vector<int> Run(zvn::testing::RecordingLayerFiles& files) {
    for (int i = 0; i < 4; ++i) {
      files.radioGroups[kButtons].push_back({6 + i, 16 + i, 26 + i});
      files.pageButtons[kButtons].insert(files.pageButtons[kButtons].end(), {6 + i, 16 + i, 26 + i});
    }
    files.pageButtons[kButtons].push_back(200);
    files.buttonResults[kButtons] = {-1, 200};
    std::vector<int> opt;
    RunGameInProcess(
        300, [this](ZGameApp&) { return Settings().find("R990") == std::string::npos; },
        [&opt](ZGameApp& app) {
          for (int i = 0; i < 4; ++i)
            opt.push_back(static_cast<int>(app.Variables()->GetNumberByName("#opt", i) / 100000000));
        });
    return opt;
  }
};

TEST_F(OptionsEndToEnd, OkStoresTheOptionsAndTheVolumesReachTheSettings) {
  WriteGame(true);
  zvn::testing::RecordingLayerFiles files;
  // A value that is no choice checks nothing and stores as 2.
  EXPECT_EQ(Run(files), (std::vector<int>{2, 0, 1, 2}));
  EXPECT_NE(Settings().find("Game.R990=1"), std::string::npos) << Settings();
  // The default volumes, -1200 and 0, come back through their bars.
  const std::string music = "System.MusicMaxVolume=" + std::to_string(ZMJOptionScreen::BarToVolume(115));
  EXPECT_NE(Settings().find(music), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("System.VoiceMaxVolume=0"), std::string::npos) << Settings();
}

TEST_F(OptionsEndToEnd, WithoutTheButtonPageTheModeEndsAtOnceWithOne) {
  WriteGame(false);
  zvn::testing::RecordingLayerFiles files;
  zvn::testing::ReportCapture report;
  EXPECT_EQ(Run(files), (std::vector<int>{2, 0, 1, 7}));
  EXPECT_NE(Settings().find("Game.R990=1"), std::string::npos) << Settings();
  const auto missing = std::count_if(report.lines.begin(), report.lines.end(), [](const std::string& l) {
    return l.find("が見つかりません."_sj) != std::string::npos;
  });
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(report.Contains(kButtons + "が見つかりません."_sj));
  EXPECT_TRUE(files.Lines(kButtons).empty());
}

}  // namespace
