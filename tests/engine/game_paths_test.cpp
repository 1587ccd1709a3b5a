/*
 * Checks how the names of a game's files follow from the program's path and from what exists on
 * disk. ResolvePaths comes first and settles the boot, help and save screen files; once
 * BuildFileNames has run as well, the data prefix and the names built on it are ready. Where the
 * folder changes during a test, a new ZGamePaths is resolved to see the change. Save slot names
 * are put together from the same kind of prefix.
 */
#include "engine/game_paths.h"

#include <gtest/gtest.h>

#include "engine/game_config.h"
#include "engine/save_archive.h"
#include "engine_test_support.h"

namespace {

using zvn::testing::GameFolderTest;

class GamePathsTest : public GameFolderTest {
 protected:
  std::string Resolve() { return paths.ResolvePaths(ProgramPath(), probe); }
  ZGamePaths paths;
};

TEST(ProgramBaseName, KeepsTheLastDotOrAddsOne) {
  EXPECT_EQ(zvn::ProgramBaseName("Foo.exe"), "Foo.");
  EXPECT_EQ(zvn::ProgramBaseName("a.b.EXE"), "a.b.");
  EXPECT_EQ(zvn::ProgramBaseName("foo"), "foo.");
}

TEST_F(GamePathsTest, BootFileLayouts) {
  struct Case {
    const char* what;
    std::vector<std::string> bot;  // empty: no BOT file
    bool otherExists;
    const char* boot;
  };
  const Case cases[] = {
      {"no boot configuration", {}, true, "GAME/Game.ZVN"},
      {"BootFile names an existing file", {"BootFile=Other.ZVN"}, true, "GAME/Other.ZVN"},
      {"BootFile names a missing file", {"BootFile=Other.ZVN"}, false, "GAME/Game.ZVN"},
      {"no BootFile key", {"Other=1"}, true, "GAME/Game.ZVN"},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so the files of the last one must go first; otherwise its BOT
    // file would also apply to a case that is meant to have none.
    std::filesystem::remove(Program() / "GAME.BOT");
    std::filesystem::remove(Program() / "GAME" / "Other.ZVN");
    if (!c.bot.empty()) Write("GAME.BOT", c.bot);
    if (c.otherExists) Write("GAME/Other.ZVN", {"$GSS = \"a.zsn\""});
    ZGamePaths p;
    EXPECT_EQ(p.ResolvePaths(ProgramPath(), probe), Program().string() + "/") << c.what;
    // A BootFile entry counts only if the file it names exists; otherwise the name falls back to
    // GAME/Game.ZVN.
    EXPECT_EQ(p.m_BootFile, c.boot) << c.what;
    EXPECT_EQ(p.m_BaseName, "GAME.");
    EXPECT_EQ(p.m_ProgramName, "GAME");
  }
}

TEST_F(GamePathsTest, HelpFilePrecedence) {
  Write("GAME.TXT", {"help"});
  Write("GAME.HLP", {"help"});
  Resolve();
  // With both files present the HLP file wins over the TXT file.
  EXPECT_EQ(paths.m_HelpKind, 0);
  EXPECT_EQ(paths.m_HelpFile, (Program() / "GAME.HLP").string());
  std::filesystem::remove(Program() / "GAME.HLP");
  std::filesystem::remove(Program() / "GAME.TXT");
  Write("game.htm", {"help"});  // found without regard to case
  ZGamePaths p;
  p.ResolvePaths(ProgramPath(), probe);
  EXPECT_EQ(p.m_HelpKind, 3);
  p.OpenHelp(launcher);
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], "file " + (Program() / "game.htm").string());
}

TEST_F(GamePathsTest, DataFilesFollowTheWritableFolder) {
  Resolve();
  paths.BuildFileNames();
  const std::string prefix = Program().string() + "/GAME.";
  EXPECT_EQ(paths.m_DataPrefix, prefix);
  EXPECT_EQ(paths.m_IniFile, prefix + "INI");
  EXPECT_EQ(paths.m_SgvFile, prefix + "SGV");
  EXPECT_EQ(paths.m_IplFile, "");  // the default menu has no item 33
  // The probe was asked about the very file the engine writes.
  ASSERT_FALSE(probe.asked.empty());
  EXPECT_EQ(probe.asked[0], prefix + "INI");

  // The probe now refuses the program folder, so the prefix moves to the data folder and the INI
  // name follows it.
  probe.readOnly = {Program().string()};
  ZGamePaths moved;
  moved.ResolvePaths(ProgramPath(), probe);
  moved.BuildFileNames();
  EXPECT_EQ(moved.m_DataPrefix, (folder.Path() / "data" / "GAME.").string());
  EXPECT_EQ(moved.m_IniFile, moved.m_DataPrefix + "INI");

  probe.readOnly = {Program().string(), (folder.Path() / "data").string()};
  ZGamePaths nowhere;
  nowhere.ResolvePaths(ProgramPath(), probe);
  nowhere.BuildFileNames();
  // With both folders refused the names stay empty as a whole, rather than becoming a bare "INI"
  // without a folder.
  EXPECT_EQ(nowhere.m_DataPrefix, "");
  EXPECT_EQ(nowhere.m_IniFile, "");
}

TEST_F(GamePathsTest, MenuItem33KeepsTheAlreadyReadFile) {
  Write("GAME/Game.ZMN", {"$MNS = \"File\", \".Skip\", \".Quit\"", "#MNF = 0, 33, 15"});
  Resolve();
  paths.BuildFileNames();
  EXPECT_EQ(paths.m_MenuFile, "GAME/Game.ZMN");
  EXPECT_TRUE(paths.m_Menu.IsDefined(33));
  EXPECT_FALSE(paths.m_Menu.IsDefined(52));
  // Item 33 in the menu file is what gives this name; with the default menu it stays empty.
  EXPECT_EQ(paths.m_IplFile, Program().string() + "/GAME.IPL");
}

TEST_F(GamePathsTest, SaveScreenFileOnlyWhenPresent) {
  Resolve();
  EXPECT_EQ(paths.m_SaveScreenFile, "");
  Write("GAME/Game.ZSV", {"#DUM = 1"});
  ZGamePaths p;
  p.ResolvePaths(ProgramPath(), probe);
  EXPECT_EQ(p.m_SaveScreenFile, "GAME/Game.ZSV");
}

TEST_F(GamePathsTest, HomePageOpensOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {{"http://example.org/", true},
                        {"HTTPS://example.org/x", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"", false},
                        {"http://", false}};
  for (const Case& c : cases) {
    launcher.opened.clear();
    paths.m_HomePage = c.address;
    paths.OpenHomePage(launcher);
    EXPECT_EQ(launcher.opened.size(), c.opens ? 1u : 0u) << c.address;
  }
}

TEST(SaveSlotFileName, TwoDigitsOrQuickSave) {
  ZSaveArchive archive;
  archive.SetDataPrefix("/d/Foo.");
  // Slots are padded to two digits, 142 keeps only its last two and gives S42, and -1 names the
  // quick save.
  const std::pair<int, const char*> cases[] = {{0, "/d/Foo.S00"}, {9, "/d/Foo.S09"},  {10, "/d/Foo.S10"},
                                               {99, "/d/Foo.S99"}, {142, "/d/Foo.S42"}, {-1, "/d/Foo.SQK"}};
  for (const auto& [slot, name] : cases) EXPECT_EQ(archive.SaveSlotFileName(slot), name) << slot;
}

}  // namespace
