// The match settings: options and progress from the script variables, the
// start points and their override file, and the debug rows.
#include <gtest/gtest.h>

#include <fstream>

#include "mahjong/match/meta_ctrl.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/script_fakes.h"

namespace {

using namespace std::string_literals;
using zvn::testing::FakeVariables;
using zvn::testing::RecordingDebugMonitor;
using zvn::testing::RecordingErrorLogger;

TEST(MetaCtrlOptions, LoadAndSaveTheVariables) {
  struct Case {
    int opt[4];
    int sop[2];
    bool story;
    int difficulty;
    bool noStack, assist;
    int saved[4];
  };
  // The script counts difficulty the other way round: 0 is HARD, held as 2, and 2 is EASY, held as
  // 0. With AutoPlay on, difficulty and stacking are read from #opt, otherwise from #sop, so the
  // first two rows differ just in that switch. Saving writes to #opt either way.
  const Case cases[] = {
      {{0, 0, 1, 1}, {2, 1}, false, 2, false, true, {0, 0, 1, 0}},
      {{0, 0, 1, 1}, {2, 1}, true, 0, true, true, {2, 1, 1, 0}},
      // Out of range: held to HARD and EASY.
      {{-3, 0, 0, 0}, {0, 0}, false, 2, false, false, {0, 0, 0, 0}},
      {{9, 5, 0, 0}, {0, 0}, false, 0, true, false, {2, 1, 0, 0}},
      {{1, 0, 0, 0}, {7, 0}, true, 0, false, false, {2, 0, 0, 0}},
      {{1, 0, 0, 0}, {-7, 0}, true, 2, false, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    FakeVariables vars;
    for (int i = 0; i < 4; ++i) vars.SetInt("#opt", i, c.opt[i]);
    for (int i = 0; i < 2; ++i) vars.SetInt("#sop", i, c.sop[i]);
    ZMJMetaCtrl meta;
    meta.AutoPlay = !c.story;
    // Set to true so that the load is seen to clear it. For the same reason the fourth saved value
    // is 0 even where it was 1 before.
    meta.MouseMove = true;
    meta.LoadOptions();
    EXPECT_EQ(meta.Difficulty, c.difficulty) << c.opt[0];
    EXPECT_EQ(meta.NoStack, c.noStack) << c.opt[0];
    EXPECT_EQ(meta.Assist, c.assist) << c.opt[0];
    EXPECT_FALSE(meta.MouseMove);
    meta.SaveOptions();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vars.GetNumberByName("#opt", i), c.saved[i] * 100000000LL) << i;
  }
}

TEST(MetaCtrlOptions, ProgressIsHeldToItsRange) {
  FakeVariables vars;
  // Hearts run from 0 to 5, so -2 becomes 0 and 9 becomes 5. Saving writes the held values back,
  // which also corrects the variable.
  vars.SetInt("#lvg", 0, -2);
  vars.SetInt("#lvg", 1, 9);
  ZMJMetaCtrl meta;
  meta.LoadProgress();
  EXPECT_EQ(meta.HeartCnt[0], 0);
  EXPECT_EQ(meta.HeartCnt[1], 5);
  meta.HeartCnt[0] = 3;
  meta.SaveProgress();
  EXPECT_EQ(vars.GetNumberByName("#lvg", 0), 300000000LL);
  EXPECT_EQ(vars.GetNumberByName("#lvg", 1), 500000000LL);
}

TEST(MetaCtrlStart, PointsByProgressAndDifficulty) {
  struct Case {
    bool freePlay, noStack;
    int difficulty, girl, heart;
    int pc, com;
    bool logged;
  };
  // The computer's points grow with the hearts, from 20000 at none to 28000 at two and 36000 at
  // four. The logged rows fall back to the EASY row without hearts, 28000 and 20000, as their
  // difficulty is 0.
  const Case cases[] = {
      {false, false, 0, 0, 0, 28000, 20000, false},
      {false, false, 2, 1, 4, 27000, 36000, false},
      {false, false, 1, 0, 2, 28000, 28000, false},
      // Free play: 40000 each, whatever the hearts.
      {true, false, 2, 0, 0, 40000, 40000, false},
      {true, false, 0, -1, 3, 40000, 40000, false},
      // No stacking: the NORMAL row.
      {false, true, 0, 0, 3, 30000, 32000, false},
      {false, true, 2, 0, 3, 30000, 32000, false},
      // Five hearts outside free play count as none.
      {false, false, 0, 0, 5, 28000, 20000, true},
      // No character chosen.
      {false, false, 0, -1, 0, 28000, 20000, true},
      {false, false, 0, 2, 0, 28000, 20000, true},
  };
  for (const Case& c : cases) {
    RecordingErrorLogger log;
    ZMJMetaCtrl meta;
    meta.FreePlay = c.freePlay;
    meta.NoStack = c.noStack;
    meta.Difficulty = c.difficulty;
    meta.Girl = c.girl;
    // Characters -1 and 2 have no heart count to set, so the index is checked first.
    if (c.girl == 0 || c.girl == 1) meta.HeartCnt[c.girl] = c.heart;
    int pc = 0, com = 0;
    meta.GetStartTensu(pc, com);
    EXPECT_EQ(pc, c.pc) << c.girl << " " << c.heart;
    EXPECT_EQ(com, c.com) << c.girl << " " << c.heart;
    EXPECT_EQ(!log.m_Lines.empty(), c.logged) << c.girl << " " << c.heart;
  }
  // The loop sees only whether something was logged. This part checks that too many hearts give
  // their own message.
  RecordingErrorLogger log;
  ZMJMetaCtrl meta;
  meta.Girl = 0;
  meta.HeartCnt[0] = 5;
  int pc = 0, com = 0;
  meta.GetStartTensu(pc, com);
  EXPECT_TRUE(log.Has("ZMJMetaCtrl::GetStartTensu() HeartCnt[]が規定数を超えている."_sj));
}

class StartOverride : public ::testing::Test {
 protected:
  // The override file is looked up in the base folder, so that points at the temporary one and is
  // cleared again for the tests that follow.
  StartOverride() { SetBaseFolder(folder.Path().string() + "/"); }
  ~StartOverride() override { SetBaseFolder(""); }
  void WriteFile(const std::vector<std::string>& lines) { folder.Write("原点定義ファイル.csv"_sj, lines); }
  void Start(int difficulty, int heart, int& pc, int& com) {
    ZMJMetaCtrl meta;
    meta.Debug = true;
    meta.Difficulty = difficulty;
    meta.Girl = 1;
    meta.HeartCnt[1] = heart;
    meta.GetStartTensu(pc, com);
  }

  zvn::testing::TempFolder folder;
  RecordingErrorLogger log;
};

TEST_F(StartOverride, FourLinesReplaceTheTableBelowFourHearts) {
  WriteFile({"head,h0,h1,h2,h3", "easy,100,101,102,103", "normal,110,111,112,113", "hard,120,121,122,123",
             "com,200,201,202,203"});
  int pc = 0, com = 0;
  // Difficulty picks the line and hearts the column after the label: HARD with three hearts reads
  // 123. The computer's points come from the last line, in the same column, whatever the
  // difficulty.
  Start(2, 3, pc, com);
  EXPECT_EQ(pc, 123);
  EXPECT_EQ(com, 203);
  Start(0, 1, pc, com);
  EXPECT_EQ(pc, 101);
  EXPECT_EQ(com, 201);
  // Four hearts: the file has no value, the table's stays.
  Start(1, 4, pc, com);
  EXPECT_EQ(pc, 32000);
  EXPECT_EQ(com, 36000);
  EXPECT_TRUE(log.m_Lines.empty());
  // Only with Debug on.
  ZMJMetaCtrl meta;
  meta.Girl = 1;
  meta.HeartCnt[1] = 3;
  // The file is still there, but Debug is off in fresh settings, so the result is the table's
  // 30000.
  meta.GetStartTensu(pc, com);
  EXPECT_EQ(pc, 30000);
}

TEST_F(StartOverride, AShortFileIsLoggedAndIgnored) {
  // A missing last line, a line with too few cells and a heading alone are each refused as a
  // whole. In the second file the easy line asked for is complete, yet the table's values are
  // used.
  for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
           {"head", "easy,100,101,102,103", "normal,110,111,112,113", "hard,120,121,122,123"},
           {"head", "easy,100,101,102,103", "normal,110,111", "hard,120,121,122,123", "com,200,201,202,203"},
           {"head"}}) {
    WriteFile(lines);
    // The log belongs to the whole test, so it is emptied for each file; otherwise the first
    // message would satisfy the later passes.
    log.Clear();
    int pc = 0, com = 0;
    Start(0, 2, pc, com);
    EXPECT_EQ(pc, 32000);
    EXPECT_EQ(com, 28000);
    EXPECT_TRUE(log.Has("ZMJMetaCtrl::GetStartTensu(L0)"));
  }
}

TEST_F(StartOverride, CellsThatAreNoNumbersReadAsTheirIntegerPart) {
  // The text x reads as 0 and 12.7 as 12. The empty cell still counts as a cell, so the line is
  // long enough and the file is accepted.
  WriteFile({"head", "easy,x,12.7,,103", "normal,1,1,1,1", "hard,1,1,1,1", "com,7,7,7,7"});
  // Start values that neither the file nor the table holds, so a result left unwritten would show.
  int pc = -5, com = -5;
  Start(0, 1, pc, com);
  EXPECT_EQ(pc, 12);
  EXPECT_EQ(com, 7);
  Start(0, 0, pc, com);
  EXPECT_EQ(pc, 0);
}

TEST(MetaCtrlDebug, ThreeRowsOnTheMonitor) {
  RecordingDebugMonitor monitor;
  ZMJMetaCtrl meta;
  meta.HeartCnt[0] = 2;
  meta.HeartCnt[1] = 4;
  meta.Girl = 1;
  meta.FreePlay = true;
  meta.Difficulty = 2;
  meta.Assist = true;
  meta.DebugDraw();
  EXPECT_EQ(monitor.m_Calls, (std::vector<std::string>{
                                 "Meta1:HeartCnt:2,4,1,0 Girl:1",
                                 "Meta2:AutoPlay:ON FreePlay:ON Debug:OFF",
                                 "Meta3:"s + "難易度:2 サマ無し:OFF お助け:ON マウス移動:OFF"_sj,
                             }));
  // Items need both free play and the no-stacking setting to be off; either one alone forbids
  // them.
  EXPECT_FALSE(meta.IsItemAllowed());
  meta.FreePlay = false;
  EXPECT_TRUE(meta.IsItemAllowed());
  meta.NoStack = true;
  EXPECT_FALSE(meta.IsItemAllowed());
}

}  // namespace
