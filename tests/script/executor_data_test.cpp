// Data tables read value by value, character maps, and the read position
// restored after a load.
#include <gtest/gtest.h>

#include "platform/sj.h"
#include "report_capture.h"
#include "fake_serializer.h"
#include "script/data_table.h"
#include "testing/script_fakes.h"

namespace {

using zvn::kFixedOne;
using zvn::testing::ScenarioTest;

// Drives the commands that read data files: @FDF opens a numbered line of a file, @FDN takes its
// next values into variables, and @FRA turns a character map into numbers. The executor keeps the
// file name, the line number and a count of values read, and these three are what a save stores
// for the table, so a loaded executor can find its place again. The fixture's file mixes number
// lines (#DT) and text lines (\$DT), out of order and with one empty line, and some tests
// overwrite it.
class ExecutorDataTest : public ScenarioTest {
 protected:
  void SetUp() override {
    Write("t.zdt", {"#DT3=10,20,30", "#DT0=1", "$DT7=\"a\",\"b\",\"c\"", "$DT9="});
    DeclareWork("#a", 4);
    DeclareWork("$s", 4);
  }
  zvn::testing::ReportCapture capture;
};

// The read position carries over between @FDN commands. The fourth read finds nothing left, yet it
// stores 0 and still counts, which makes the count 4 for three values.
TEST_F(ExecutorDataTest, NumbersReadInOrderAndZeroOnceExhausted) {
  Start({"@FDF \"t.zdt\",3", "@FDN #a[0],#a[1]", "@FDN #a[2]", "@FDN #a[3]", "@CED "});
  // Planted so that the final 0 proves a write and not an untouched variable.
  runner.vars.SetNumberByName(-kFixedOne, "#a", 3);
  runner.Run(1);
  EXPECT_EQ(runner.vars.WorkScope().Vars().at(MakeNameKey("#a")).numbers,
            (std::vector<ZFixed>{10 * kFixedOne, 20 * kFixedOne, 30 * kFixedOne, 0}));
  EXPECT_EQ(runner.executor.ZdtCnt, 4);
  EXPECT_EQ(runner.executor.ZdtFName, "t.zdt");
  EXPECT_EQ(runner.executor.ZdtCallNum, 3);
}

TEST_F(ExecutorDataTest, KindOfTheFirstVariableMustMatchTheTable) {
  struct Case {
    const char* open;
    const char* read;
    int count;
    std::vector<std::string> strings;
    ZFixed number;
  } cases[] = {
      {"@FDF \"t.zdt\",7", "@FDN #a", 0, {"", "", "", ""}, 0},
      {"@FDF \"t.zdt\",3", "@FDN $s", 0, {"", "", "", ""}, 0},
      {"@FDF \"t.zdt\",7", "@FDN $s[0],$s[1]", 2, {"a", "b", "", ""}, 0},
      {"@FDF \"t.zdt\",9", "@FDN $s[0]", 1, {"", "", "", ""}, 0},
      {"@FDF \"t.zdt\",12", "@FDN #a", 0, {"", "", "", ""}, 0},
      {"@FDF \"missing.zdt\",3", "@FDN #a", 1, {"", "", "", ""}, 0},
      {"@FDF \"t.zdt\",0", "@FDN #a", 1, {"", "", "", ""}, kFixedOne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " " + c.read);
    // Variables survive from case to case, so they are reset here. The read count needs no reset,
    // since @FDF starts it again: the third case leaves 2 and the fourth expects 1.
    runner.vars.SetNumberByName(0, "#a", 0);
    for (int i = 0; i < 4; ++i) runner.vars.SetStringByName("", "$s", i);
    Start({c.open, c.read, "@CED "});
    runner.Run(1);
    EXPECT_EQ(runner.executor.ZdtCnt, c.count);
    EXPECT_EQ(runner.vars.WorkScope().Vars().at(MakeNameKey("$s")).strings, c.strings);
    EXPECT_EQ(Number("#a"), c.number);
  }
}

// @FRA needs a table opened by @FDF too, even though it names its own file, which is why the map
// tests below open one first.
TEST_F(ExecutorDataTest, ReadingWithoutAnOpenTableDoesNothing) {
  runner.vars.SetNumberByName(5 * kFixedOne, "#a", 0);
  Start({"@FDN #a", "@FRA \"t.zdt\",#a", "@CED "});
  runner.Run(1);
  EXPECT_EQ(Number("#a"), 5 * kFixedOne);
  EXPECT_EQ(runner.executor.ZdtCnt, 0);
}

// The first row gives 0, 1, 2, 1 and the second 1, 2, 0, 1, which fill #m[2] to #m[9] exactly. The
// undefined x is logged and takes no place, so later values move up.
TEST_F(ExecutorDataTest, CharacterMapRowsBecomeValues) {
  // A row is a text line: "text#" ends its block, so the next row stands alone.
  Write("map.zdt", {"$DVL=\".\",\"#\",\"\x82\xA0\",\"\x81\"", "#DVN=0,1,2,3,99", ">.#x\x82\xA0#", "text#",
                    ">#\x82\xA0.#"});
  DeclareWork("#m", 10);
  Start({"@FDF \"t.zdt\",3", "@FRA \"map.zdt\",#m[2]", "@CED "});
  runner.Run(1);
  EXPECT_EQ(runner.vars.WorkScope().Vars().at(MakeNameKey("#m")).numbers,
            (std::vector<ZFixed>{0, 0, 0, kFixedOne, 2 * kFixedOne, kFixedOne, kFixedOne, 2 * kFixedOne, 0, kFixedOne}));
  EXPECT_EQ(Number("#m", 9), kFixedOne);
  EXPECT_EQ(capture.logged(), std::vector<std::string>{"map.zdtに定義されていない配列文字があった."_sj});
}

// Twelve characters meet the eight places from #m[2] on, so the last four are dropped and the
// entries before the start stay 0.
TEST_F(ExecutorDataTest, MapValuesPastTheVariableAreCut) {
  Write("map.zdt", {"$DVL=\"a\"", "#DVN=7", ">aaaaaaaaaaaa"});
  DeclareWork("#m", 10);
  Start({"@FDF \"t.zdt\",3", "@FRA \"map.zdt\",#m[2]", "@FDN #a", "@CED "});
  runner.vars.SetNumberByName(kFixedOne, "#a", 0);
  runner.Run(1);
  const auto& m = runner.vars.WorkScope().Vars().at(MakeNameKey("#m")).numbers;
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], 0);
  for (int i = 2; i < 10; ++i) EXPECT_EQ(m[static_cast<std::size_t>(i)], 7 * kFixedOne) << i;
  // The map file is now the open file: its selected line is exhausted.
  EXPECT_EQ(Number("#a"), 0);
}

// The second character, b, has no second number and so reads as 0. A row keeps 999 bytes including
// its leading >, which leaves 998 values.
TEST_F(ExecutorDataTest, MapCharacterWithoutAValueCountsAsZeroAndRowsStopAt999Bytes) {
  ZDataTable table;
  Write("map.zdt", {"$DVL=\"a\",\"b\"", "#DVN=5", ">" + std::string(1200, 'b') + "#"});
  std::vector<ZFixed> values;
  table.ReadArray("map.zdt", values);
  EXPECT_EQ(values, std::vector<ZFixed>(998, 0));
}

TEST_F(ExecutorDataTest, LoadedSaveContinuesTheTableWhereItStood) {
  Write("t.zdt", {"#DT1=1,2,3,4"});
  // @CWT 0 gives up the frame after three reads, so the save is taken in the middle of the script.
  Start({"@FDF \"t.zdt\",1", "@FDN #a[0]", "@FDN #a[1],#a[2]", "@CWT 0", "@FDN #a[3]", "@CED "});
  runner.Run(1);
  zvn::testing::FakeSerializer save;
  runner.executor.SaveState(save);

  ZScenarioRunner loaded;
  loaded.vars.DefineWork("#a", 4);
  // Stale waits are planted to show that loading clears them, since a leftover one would hold the
  // loaded script.
  loaded.executor.WaitForClick = true;
  loaded.executor.WaitForBgm = true;
  loaded.executor.TimedWaitMs = 500;
  loaded.executor.LoadState(save);
  EXPECT_FALSE(loaded.executor.WaitForClick);
  EXPECT_FALSE(loaded.executor.WaitForBgm);
  EXPECT_EQ(loaded.executor.TimedWaitMs, 0);
  EXPECT_EQ(loaded.executor.ZdtCnt, 3);
  // No Start is called on this runner: the script position comes from the save, and the next @FDN
  // must fetch the fourth value.
  loaded.Run(2);
  EXPECT_TRUE(loaded.ended);
  EXPECT_EQ(loaded.vars.GetNumberByName("#a", 3), 4 * kFixedOne);
  EXPECT_EQ(loaded.executor.ZdtCnt, 4);
}

// Loading depends on this order, so moving a field or group would break existing saves.
TEST_F(ExecutorDataTest, SavedGroupsAndTheirOrder) {
  Start({"@FDF \"t.zdt\",7", "@FDN $s[0]", "@CWT 0", "@CED "});
  runner.Run(1);
  zvn::testing::FakeSerializer save;
  runner.executor.SaveState(save);
  ASSERT_GE(save.groups.size(), 2u);
  EXPECT_EQ(save.groups[0].tag, "ZSN");
  EXPECT_EQ(save.groups[1].tag, "SFL");
  EXPECT_EQ(std::vector<std::string>(save.trace.begin(), save.trace.begin() + 4),
            (std::vector<std::string>{"ZSN[0]", "string ZdtFName", "int ZdtCallNum", "int ZdtCnt"}));
}

TEST_F(ExecutorDataTest, CorruptReadCountInASaveDoesNotHang) {
  zvn::testing::FakeSerializer save;
  save.groups.push_back({"ZSN", 0, {std::string("t.zdt"), 7, 2147483647}, false});
  ZScenarioRunner loaded;
  loaded.executor.LoadState(save);
  EXPECT_EQ(loaded.executor.ZdtCnt, 2147483647);
  EXPECT_EQ(loaded.executor.ZdtCallNum, 7);
}

}  // namespace
