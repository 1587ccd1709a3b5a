// Template table of the computer player: columns, carried-over cells, the
// end of the table and the choice per player.
#include <gtest/gtest.h>

#include <string>

#include "ai_test_support.h"
#include "platform/sj.h"

namespace zvn::testing {
namespace {

// A table of 60 rows (row labels dropped); cells[r] is the text of row r
// after its label. Heading rows hold "-".
std::string Table(const std::vector<std::string>& rowCells) {
  // The heading line comes before row 0, so cells[r] end up on line r + 1 of the text, counted
  // from 0.
  std::string text = "heading line\n";
  for (std::size_t r = 0; r < 60; ++r) {
    text += "label" + std::to_string(r);
    // An empty string counts as a row not given and becomes "-". A row that should start with
    // empty cells needs its commas: ",,1500" gives two empty cells and then 1500.
    text += r < rowCells.size() && !rowCells[r].empty() ? "," + rowCells[r] : ",-";
    text += "\n";
  }
  return text;
}

// The literals mirror the fixture csv, so an edit there has to be repeated here. Neighbouring rows
// mostly hold different numbers, which lets a shifted row show up as a wrong value. Arrays are
// checked at a few indexes only.
TEST_F(AiTable, FixtureLoadsEveryField) {
  ZMJAI& ai = MJAI();
  ASSERT_EQ(ai.templates.size(), 5u);
  const ZMJAITemplete& pc = ai.templates[0];
  EXPECT_STREQ(pc.name, "PC_STD");
  EXPECT_EQ(pc.type, 0);
  EXPECT_EQ(pc.gradeRate[0], 100);
  EXPECT_EQ(pc.gradeRate[1], 90);
  EXPECT_EQ(pc.gradeRate[2], 120);
  EXPECT_EQ(pc.gradeRate[5], 150);
  EXPECT_EQ(pc.yakuWeight[0], 100);
  EXPECT_EQ(pc.yakuWeight[1], 60);
  EXPECT_EQ(pc.yakuWeight[11], 100);
  EXPECT_EQ(pc.tenpaiRateWeight, 70);
  EXPECT_EQ(pc.tenpaiPointWeight, 50);
  EXPECT_EQ(pc.titoiMargin, 1);
  EXPECT_EQ(pc.kokusiLimit, 3);
  EXPECT_EQ(pc.someteLimit, 1);
  EXPECT_EQ(pc.reachMaxDamaTensu, 2000);
  EXPECT_EQ(pc.damaMinTensu, 8000);
  EXPECT_EQ(pc.noYakuReachRate, 10);
  EXPECT_EQ(pc.foldTenpaiRate, 40);
  EXPECT_EQ(pc.foldSafeCount, 2);
  EXPECT_EQ(pc.foldTenpaiTensu, 3000);
  EXPECT_EQ(pc.foldShanten, 2);
  EXPECT_DOUBLE_EQ(pc.reachHan[0], 1.0);
  EXPECT_DOUBLE_EQ(pc.reachHan[1], 2.0);
  EXPECT_DOUBLE_EQ(pc.ippatsuHan, 0.3);
  EXPECT_DOUBLE_EQ(pc.uraHan, 0.4);
  EXPECT_DOUBLE_EQ(pc.kanShantenLimit[0], 1.0);
  EXPECT_DOUBLE_EQ(pc.kanShantenLimit[1], 1.5);
  EXPECT_EQ(ai.templates[1].type, 10);
  EXPECT_EQ(ai.templates[1].foldShanten, 4);
  EXPECT_EQ(ai.templates[3].type, 12);
  EXPECT_EQ(ai.templates[3].foldTenpaiRate, 30);
}

// The argument picks the computer's type as 10 plus the level: 1 looks for type 11, 2 for type 12.
// The player's template is type 0 at either level. Column order in the fixture matters, since the
// earlier of two equal types is taken.
TEST_F(AiTable, FirstTemplateOfATypeWinsAndTheMonitorNamesBoth) {
  MJAI().InitTempleteDirect(1);  // types 0 and 11; COM_NORMAL_2 is also 11
  EXPECT_STREQ(MJAI().pcTemplete.name, "PC_STD");
  EXPECT_STREQ(MJAI().comTemplete.name, "COM_NORMAL");
  EXPECT_EQ(monitor.m_Rows["＜ＡＩテンプレ＞"_sj], " PC_STD COM_NORMAL");
  MJAI().InitTempleteDirect(2);
  EXPECT_STREQ(MJAI().comTemplete.name, "COM_HARD");
  EXPECT_STREQ(MJAI().Templete(0).name, "PC_STD");
  EXPECT_STREQ(MJAI().Templete(1).name, "COM_HARD");
}

// The fourth name is empty, so loading stops after C and E is never reached, although the type row
// goes on to a fifth cell.
TEST_F(AiTable, EmptyNameEndsTheTable) {
  std::vector<std::string> rows(60);
  rows[1] = "A,B,C,,E";
  rows[2] = "0,10,11,12,13";
  const std::string text = Table(rows);
  MJAI().LoadTempleteFromMemory(text.data(), text.size());
  ASSERT_EQ(MJAI().templates.size(), 3u);
  EXPECT_STREQ(MJAI().templates[2].name, "C");
}

// A cell that is absent differs from one that is empty. C has no gradeRate[0] and takes 70 from B,
// its direct neighbour, not 80 from A. For reachHan[0] the 1.5 passes from A through B to C.
TEST_F(AiTable, MissingCellsCarryOverFromTheColumnBefore) {
  std::vector<std::string> rows(60);
  rows[1] = "A,B,C";
  rows[2] = "0,10,11";
  rows[6] = "80,70";    // gradeRate[0]: C has no cell
  rows[35] = ",,1500";  // reachMaxDamaTensu: empty cells read as 0
  rows[53] = "1.5";     // reachHan[0]: only A
  const std::string text = Table(rows);
  MJAI().LoadTempleteFromMemory(text.data(), text.size());
  ASSERT_EQ(MJAI().templates.size(), 3u);
  EXPECT_EQ(MJAI().templates[0].gradeRate[0], 80);
  EXPECT_EQ(MJAI().templates[1].gradeRate[0], 70);
  EXPECT_EQ(MJAI().templates[2].gradeRate[0], 70);
  EXPECT_EQ(MJAI().templates[2].reachMaxDamaTensu, 1500);
  EXPECT_DOUBLE_EQ(MJAI().templates[2].reachHan[0], 1.5);
}

// Of the 21 letters the first 15, A to O, remain.
TEST_F(AiTable, LongNamesAreCutToFifteenBytes) {
  std::vector<std::string> rows(60);
  rows[1] = "ABCDEFGHIJKLMNOPQRSTU";
  const std::string text = Table(rows);
  MJAI().LoadTempleteFromMemory(text.data(), text.size());
  ASSERT_EQ(MJAI().templates.size(), 1u);
  EXPECT_STREQ(MJAI().templates[0].name, "ABCDEFGHIJKLMNO");
}

TEST_F(AiTable, MissingTemplatesAreLoggedAndKeepTheChoice) {
  struct Case {
    std::string names, types;
    const char* line;
  } cases[] = {
      {"A", "10", "ZMJAI::InitTempleteDirect(PC)"},
      {"A,B", "0,12", "ZMJStock::InitTempleteDirect(COM)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The case before left its own small table loaded, so the fixture has to return before level 0
    // can select COM_EASY, the choice that must survive.
    MJAI().LoadTemplete(AiFixtureFile());
    MJAI().InitTempleteDirect(0);
    std::vector<std::string> rows(60);
    rows[1] = c.names;
    rows[2] = c.types;
    const std::string text = Table(rows);
    MJAI().LoadTempleteFromMemory(text.data(), text.size());
    // Cleared just before the call under test, so the expected line can only come from the failed
    // search. Case one has no type 0; case two has type 0 but 12 instead of 11.
    log.Clear();
    MJAI().InitTempleteDirect(1);
    EXPECT_TRUE(log.Has(c.line));
    EXPECT_STREQ(MJAI().comTemplete.name, "COM_EASY");
  }
  // A file that can't be opened empties the table instead of leaving the former one in place.
  MJAI().LoadTemplete("no/such/file.csv");
  EXPECT_TRUE(MJAI().templates.empty());
  log.Clear();
  MJAI().InitTempleteDirect(1);
  EXPECT_TRUE(log.Has("ZMJAI::InitTempleteDirect(PC)"));
}

}  // namespace
}  // namespace zvn::testing
