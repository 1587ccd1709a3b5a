/*
 * Builds small boot, menu and settings files in a test game folder, runs the engine's readers over
 * them and compares the resulting records. The order for a boot file is fixed: ResolvePaths fills
 * the paths first, then ReadGameDefinition uses them and fills the configuration, the cursor, the
 * caption and the screen size. The settings tests go one step further: they read the INI file into
 * the same kind of configuration, write it back and compare the lines on disk. The menu test loads
 * a menu file directly.
 */
#include "engine/game_config.h"

#include <gtest/gtest.h>

#include "engine/game_paths.h"
#include "engine/menu.h"
#include "engine/user_settings.h"
#include "engine_test_support.h"
#include "testing/report_capture.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/ini_file.h"

namespace {

using zvn::testing::GameFolderTest;


class GameDefinitionTest : public GameFolderTest {
 protected:
  // Starts each reading with fresh records, so a loop can call it once per case. The cursor and
  // the caption are not reset and keep what an earlier reading left.
  void Read(const std::vector<std::string>& boot) {
    Write("GAME/Game.ZVN", boot);
    paths = ZGamePaths();
    config = ZGameConfig();
    paths.ResolvePaths(ProgramPath(), probe);
    // Without this reset a refused size could leave the numbers of the previous reading, and a
    // check for 640 x 480 would fail for the wrong reason.
    width = 640;
    height = 480;
    ReadGameDefinition(config, paths, cursor, caption, width, height);
  }
  ZGamePaths paths;
  ZGameConfig config;
  std::string cursor, caption = "Dirireva Zeza Zovid";
  int width = 640, height = 480;
  zvn::testing::ReportCapture reports;
};

TEST_F(GameDefinitionTest, KeysReachTheirRecords) {
  Read({"$GSS = \"start.zsn\"", "$GOU = \"https://example.org/\"", "$GCS = \"arrow.cur\"", "$GCP = \"My Game\"",
        "#GFS = 1", "#GFF = 1", "#GFC = 0.5", "#GTA = 0", "$GAB = \"one\", \"two\", \"three\"",
        "$GFT = \"a.zft\", \"b.zft\"", "$GIV = \"v_a\", \"v_b\"", "#GWS = 800, 600", "$GUR = \"a.bmp\", \"b.bmp\"",
        "#GUD = 200, 1, 16", "#GSP = 10, 20"});
  EXPECT_EQ(paths.m_StartScenario, "start.zsn");
  EXPECT_EQ(paths.m_HomePage, "https://example.org/");
  EXPECT_EQ(cursor, "arrow.cur");
  EXPECT_EQ(caption, "My Game");
  EXPECT_EQ(config.m_DefaultScreenMode, 1);
  EXPECT_EQ(config.m_GameFont, "ＭＳ 明朝"_sj);
  EXPECT_EQ(config.m_TextFont, config.m_GameFont);
  EXPECT_TRUE(config.m_GameUsesCD);  // 0.5 counts as on
  EXPECT_EQ(config.m_TextAntialias, 0);
  EXPECT_EQ(config.m_AboutText, "\r\none\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(paths.m_GraphicFonts, (std::vector<std::string>{"a.zft", "b.zft"}));
  EXPECT_EQ(paths.m_VoicePrefixes, (std::vector<std::string>{"v_a", "v_b"}));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  // The triple 200, 1, 16 is split over three parallel lists. The middle number counts from 0 in
  // $GUR, so 1 picks "b.bmp".
  EXPECT_EQ(config.m_TransMethods, std::vector<int>{200});
  EXPECT_EQ(config.m_TransRuleFiles, std::vector<std::string>{"b.bmp"});
  EXPECT_EQ(config.m_TransVagues, std::vector<int>{16});
  EXPECT_EQ(config.m_SaveScreenX, 10);
  EXPECT_EQ(config.m_SaveScreenY, 20);
  // A boot file without #GSC leaves -1 here; when no boot file is read at all the value stays 0.
  EXPECT_EQ(config.m_GscValue, -1);
}

TEST_F(GameDefinitionTest, MissingBootFileKeepsEveryDefault) {
  paths.ResolvePaths(ProgramPath(), probe);
  ReadGameDefinition(config, paths, cursor, caption, width, height);
  EXPECT_EQ(caption, "Dirireva Zeza Zovid");
  EXPECT_EQ(width, 640);
  EXPECT_EQ(config.m_GameFont, "");
  EXPECT_EQ(config.m_GscValue, 0);
  EXPECT_TRUE(reports.Contains("GAME/Game.ZVN"));
}

TEST_F(GameDefinitionTest, IncompleteScreenSizeStopsTheReading) {
  Read({"#GWS = 800", "#GSC = 5", "$GUR = \"a.bmp\"", "#GUD = 200, 0, 0", "#GSP = 1, 2"});
  EXPECT_EQ(width, 640);
  // Neither 5 nor -1: the reading ended before #GSC, and also before an absent key would get its
  // -1.
  EXPECT_EQ(config.m_GscValue, 0);
  EXPECT_TRUE(config.m_TransMethods.empty());
  EXPECT_EQ(config.m_SaveScreenX, 0);
}

TEST_F(GameDefinitionTest, ScreenSizesOutsideTheRangeAreRefused) {
  // The lines try a zero width, a negative height, a width one above the limit of 8192, and a pair
  // whose product, 10000000000, does not fit in 32 bits.
  for (const char* line : {"#GWS = 0, 480", "#GWS = 640, -1", "#GWS = 8193, 600", "#GWS = 100000, 100000"}) {
    // Reports pile up over the loop, so an old #GWS message would otherwise satisfy the check
    // below.
    reports.lines.clear();
    Read({line, "#GSP = 3, 4"});
    EXPECT_EQ(width, 640) << line;
    EXPECT_EQ(height, 480) << line;
    EXPECT_TRUE(reports.Contains("#GWS")) << line;
    EXPECT_EQ(config.m_SaveScreenX, 3) << line;  // the reading goes on
  }
  Read({"#GWS = 8192, 1"});
  EXPECT_EQ(width, 8192);
  EXPECT_EQ(height, 1);
}

TEST_F(GameDefinitionTest, BadTransitionTriplesStopTheReading) {
  struct Case {
    const char* gud;
    const char* message;
  };
  // Each line opens with the valid triple 201, 0, 1 and then spoils one field of a second triple:
  // the method 300, the file index 2 where $GUR has only 0 and 1, or the last value -1.
  const Case cases[] = {
      {"#GUD = 201, 0, 1, 300, 0, 0", "「画面切替の方法の定義番号」"_sj},
      {"#GUD = 201, 0, 1, 200, 2, 0", "「ルール画像のファイル番号」"_sj},
      {"#GUD = 201, 0, 1, 200, 0, -1", "#GUD"},
  };
  for (const Case& c : cases) {
    reports.lines.clear();
    Read({"$GUR = \"a.bmp\", \"b.bmp\"", c.gud, "#GSP = 5, 6"});
    EXPECT_EQ(config.m_TransMethods, std::vector<int>{201}) << c.gud;  // the triples before stay
    // Unlike a size out of range, a bad triple ends the reading, so the later #GSP is not seen.
    EXPECT_EQ(config.m_SaveScreenX, 0) << c.gud;
    EXPECT_TRUE(reports.Contains(c.message)) << c.gud;
  }
}

TEST_F(GameDefinitionTest, MenuModel) {
  ZMenu menu;
  EXPECT_TRUE(menu.IsDefined(15));
  EXPECT_TRUE(menu.IsDefined(54));
  EXPECT_FALSE(menu.IsDefined(33));
  menu.EnableItem(52, false);
  EXPECT_FALSE(menu.IsEnabled(52));
  paths.ResolvePaths(ProgramPath(), probe);
  // The two $MNS lines make five items in one sequence, and #MNF numbers them in that order: the
  // fifth number, 33, goes to ".D".
  Write("GAME/two.zmn", {"$MNS = \"A\", \"B\"", "$MNS = \"C\", \".\", \".D\"", "#MNF = 0, 0, 0, 0, 33", "$MND = \"desc\""});
  menu.Load("GAME/two.zmn");
  ASSERT_EQ(menu.Items().size(), 5u);
  EXPECT_EQ(menu.Items()[3].caption, ".");
  EXPECT_EQ(menu.Items()[4].number, 33);
  EXPECT_EQ(menu.Description(), "desc");
  EXPECT_FALSE(menu.IsDefined(15));  // the previous file's items are gone
  menu.EnableItem(52, true);         // not defined: nothing
  EXPECT_FALSE(menu.IsEnabled(52));
  menu.CheckItem(33, true);
  EXPECT_TRUE(menu.IsChecked(33));
}

class UserSettingsTest : public GameFolderTest {
 protected:
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    ZIniFile::LoadLines(ZPath::Absolute(Ini()), lines);
    return lines;
  }
  std::string Ini() const { return (Program() / "GAME.INI").string(); }
};

TEST_F(UserSettingsTest, FirstStartWritesTheAlwaysKeys) {
  struct Case {
    const char* what;
    bool bootFile;
    const char* gfc;
    const char* cdUse;
  };
  // Without a boot file there is no game font, so the text font is written.
  const Case cases[] = {{"without a boot file", false, nullptr, "System.CDUse=1"},
                        {"game without CD", true, "#GFC = 0", "System.CDUse=0"},
                        {"game with CD", true, "#GFC = 1", "System.CDUse=1"}};
  for (const Case& c : cases) {
    // Both files outlive a case, and a leftover INI file would mean that the next case is no
    // longer a first start.
    std::filesystem::remove(Ini());
    std::filesystem::remove(Program() / "GAME" / "Game.ZVN");
    if (c.bootFile) Write("GAME/Game.ZVN", {c.gfc});
    ZGamePaths paths;
    ZGameConfig config;
    std::string cursor, caption;
    int w = 640, h = 480;
    paths.ResolvePaths(ProgramPath(), probe);
    ReadGameDefinition(config, paths, cursor, caption, w, h);
    paths.BuildFileNames();
    ReadUserSettings(config, ZPath::Absolute(paths.m_IniFile));
    WriteUserSettings(config, ZPath::Absolute(paths.m_IniFile), false);
    std::vector<std::string> expected{"System.ScreenMode=0", "System.MusicMaxVolume=-1200", "System.VoiceMaxVolume=0",
                                      "System.SEffectMaxVolume=-1200", c.cdUse, "System.WindowPosX=1000000000",
                                      "System.WindowPosY=1000000000"};
    // The lines are compared in file order, so the font must go in second, right after the screen
    // mode.
    if (!c.bootFile) expected.insert(expected.begin() + 1, std::string("System.TextFont=") + "ＭＳ ゴシック"_sj);
    EXPECT_EQ(Lines(), expected) << c.what;
  }
}

TEST_F(UserSettingsTest, StoredValuesAndForeignLinesSurvive) {
  Write("GAME.INI", {"Debug.SerializeLog=1", "Game.Score=7", "System.TextSpeed=20", "System.CDUse=2",
                     "System.WindowPosX=12", "System.WindowPosY=34", "System.ScreenMode=1", "System.TextFont=X"});
  ZGameConfig config;
  // This wins over the stored System.CDUse=2: m_UseCD becomes false and 0 is written back.
  config.m_GameUsesCD = false;
  config.m_GameFont = "X";
  ReadUserSettings(config, ZPath::Absolute(Ini()));
  EXPECT_TRUE(config.m_SerializeLog);
  EXPECT_EQ(config.m_TextSpeed, 20);  // used unchanged
  EXPECT_FALSE(config.m_UseCD);
  EXPECT_EQ(config.m_WindowPosX, 12);
  EXPECT_TRUE(config.m_FullScreenRequested);
  EXPECT_EQ(config.GetLetterInterval(), 100);
  WriteUserSettings(config, ZPath::Absolute(Ini()), true);
  const std::vector<std::string> lines = Lines();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("Debug.SerializeLog=1"));
  EXPECT_TRUE(has("Game.Score=7"));
  EXPECT_TRUE(has("System.ScreenMode=1"));
  EXPECT_TRUE(has("System.CDUse=0"));
  EXPECT_TRUE(has("System.WindowPosX=12"));
  EXPECT_FALSE(has("System.TextFont=X"));  // equal to the game font
}

}  // namespace
