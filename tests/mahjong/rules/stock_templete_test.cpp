// The stacking templates: the template and common files, and the choice of
// each hand's two templates.
#include <string>
#include <vector>

#include "platform/sj.h"
#include "stock_test_support.h"
#include "testing/stock_templates.h"

namespace zvn::testing {
namespace {

using TempleteTest = StockTest;

// Each column of the file becomes one entry of m_TempleteTbl, in column order, and the third
// argument of TempleteColumn is the gather text that the loader turns into a number. Here the
// first text gives 1, the second gives 3, and a text that matches nothing gives 0.
TEST_F(TempleteTest, TemplateFileFillsOneTemplatePerColumn) {
  GameFolder folder;
  folder.Write(kStockTempleteFile, TempleteCsv({TempleteColumn("ＥＡＳＹ"_sj, 0, "和了牌"_sj), TempleteColumn("B", 21, "対子"_sj),
                                                TempleteColumn("C", 7, "ほげ"_sj)}));
  stock->LoadTemplete(kStockTempleteFile, "");
  // This has to be an ASSERT, because the lines below index the table and t refers into its first
  // entry.
  ASSERT_EQ(stock->m_TempleteTbl.size(), 3u);
  const ZMJStockTemplete& t = stock->m_TempleteTbl[0];
  EXPECT_STREQ(t.m_Name, "ＥＡＳＹ"_sj);
  EXPECT_EQ(t.m_Type, 0);
  EXPECT_EQ(t.m_Rate, 1250);
  EXPECT_EQ(t.m_MentuMin, 2);
  EXPECT_EQ(t.m_MentuMax, 4);
  EXPECT_EQ(t.m_ToituMin, 1);
  EXPECT_EQ(t.m_ToituMax, 3);
  for (int k = 0; k < 5; ++k) {
    // Rates are held as whole hundredths of a percent, so the first value, 1025, stands for 10.25
    // %.
    EXPECT_EQ(t.m_YakuRate[k], 1000 * (k + 1) + 25);
    EXPECT_EQ(t.m_YakuStep[k], 0);  // 0.004 % is below a hundredth
  }
  EXPECT_EQ(t.m_ShuntuMin, 1);
  EXPECT_EQ(t.m_KoutuMin, 2);
  EXPECT_EQ(t.m_ChunchanMin, 3);
  EXPECT_EQ(t.m_YaochuMin, 4);
  EXPECT_EQ(t.m_KanzaiRate, 500);
  EXPECT_EQ(t.m_SuitukiRate, 5000);
  EXPECT_EQ(t.m_TandokuRate, 10000);
  EXPECT_EQ(t.m_DoraMin, 1);
  EXPECT_EQ(t.m_GatherType, 1);
  EXPECT_EQ(t.m_GatherMin, 13);
  EXPECT_EQ(t.m_GatherMax, 6);
  EXPECT_EQ(t.m_GatherReach, 2);
  EXPECT_EQ(stock->m_TempleteTbl[1].m_Type, 21);
  EXPECT_EQ(stock->m_TempleteTbl[1].m_GatherType, 3);
  EXPECT_EQ(stock->m_TempleteTbl[2].m_GatherType, 0);  // no gather text matches
  // The unmatched gather text of the third column is accepted silently. Type 0 alone therefore
  // does not tell a caller whether the text was recognised.
  EXPECT_TRUE(log.m_Lines.empty());
}

TEST_F(TempleteTest, EveryGatherTextGivesItsType) {
  std::vector<std::vector<std::string>> columns;
  // Column i carries both type i and gather text i, so the position in the table doubles as the
  // expected gather type.
  for (int i = 0; i < kGatherTypeCount; ++i) columns.push_back(TempleteColumn("T", i, kGatherTypeTexts[i]));
  GameFolder folder;
  folder.Write(kStockTempleteFile, TempleteCsv(columns));
  stock->LoadTemplete(kStockTempleteFile, "");
  // The literal 9 pins kGatherTypeCount as well: adding a gather text means changing this line.
  ASSERT_EQ(stock->m_TempleteTbl.size(), 9u);
  for (int i = 0; i < kGatherTypeCount; ++i) EXPECT_EQ(stock->m_TempleteTbl[i].m_GatherType, i);
}

TEST_F(TempleteTest, MissingCellsReadAsZeroAfterAnEarlierLoad) {
  GameFolder folder;
  folder.Write(kStockTempleteFile, TempleteCsv({TempleteColumn("A", 1, "対子"_sj), TempleteColumn("B", 2, "対子"_sj)}));
  stock->LoadTemplete(kStockTempleteFile, "");
  // The first load must leave a non-zero value in column B, otherwise the zeros expected after the
  // second load would prove nothing.
  ASSERT_EQ(stock->m_TempleteTbl[1].m_DoraMin, 1);

  // Column B now ends after its yaku rows; the reader stops at the first
  // missing cell, and nothing of the earlier load shows through.
  std::vector<std::string> shortColumn = TempleteColumn("B", 2, "対子"_sj);
  // Fifteen cells reach as far as m_YakuRate[1], which still reads 2025. From m_YakuRate[2] on,
  // the fields have no cell and must read zero.
  shortColumn.resize(15);
  folder.Write(kStockTempleteFile, TempleteCsv({TempleteColumn("A", 1, "対子"_sj), shortColumn}));
  stock->LoadTemplete(kStockTempleteFile, "");
  ASSERT_EQ(stock->m_TempleteTbl.size(), 2u);
  const ZMJStockTemplete& b = stock->m_TempleteTbl[1];
  EXPECT_EQ(b.m_Type, 2);
  EXPECT_EQ(b.m_YakuRate[1], 2025);
  EXPECT_EQ(b.m_YakuStep[1], 0);
  EXPECT_EQ(b.m_YakuRate[2], 0);
  EXPECT_EQ(b.m_ShuntuMin, 0);
  EXPECT_EQ(b.m_KanzaiRate, 0);
  EXPECT_EQ(b.m_DoraMin, 0);
  EXPECT_EQ(b.m_GatherType, 0);
  EXPECT_EQ(b.m_GatherMin, 0);
  // The short column ends only its own template; column A of the same file is still read down to
  // its gather rows.
  EXPECT_EQ(stock->m_TempleteTbl[0].m_GatherMin, 13);

  // A file with one template shrinks the table.
  folder.Write(kStockTempleteFile, TempleteCsv({TempleteColumn("A", 1, "対子"_sj)}));
  stock->LoadTemplete(kStockTempleteFile, "");
  EXPECT_EQ(stock->m_TempleteTbl.size(), 1u);
}

// A stored name holds at most 15 bytes, and the kana take two bytes each. In the third case the
// 15th byte would be the first half of the eighth character, so the name stops at 14 bytes.
TEST_F(TempleteTest, LongNamesAreCutAtACharacterBoundary) {
  struct Case {
    std::string name, stored;
  };
  const Case cases[] = {
      {"0123456789abcde", "0123456789abcde"},
      {"0123456789abcdef", "0123456789abcde"},
      {"あいうえおかきくけ"_sj, "あいうえおかき"_sj},  // 18 bytes: 7 characters fit
      {"Aあいうえおかきく"_sj, "Aあいうえおかき"_sj},  // exactly 15 bytes
      {"", ""},
  };
  for (const Case& c : cases) {
    ZMJStockTemplete t;
    t.SetName(c.name);
    EXPECT_EQ(std::string(t.m_Name), c.stored);
  }
}

TEST_F(TempleteTest, CommonFileGivesTheCrossDrawValues) {
  GameFolder folder;
  // The values expected below, 30 and 2, come from the scale and exp lines; the two lines before
  // them and the one after leave both fields alone.
  folder.Write(kStockCommonFile, "項目,値\r\nx,x\r\nscale,30\r\nexp,2\r\nother,77\r\n"_sj);
  // The template file does not exist yet, which empties the table but does not keep the common
  // file from being read.
  stock->LoadTemplete(kStockTempleteFile, kStockCommonFile);
  EXPECT_EQ(stock->m_CrossScale, 30.0);
  EXPECT_EQ(stock->m_CrossExp, 2.0);
  EXPECT_TRUE(stock->m_TempleteTbl.empty());  // no template file

  // An empty common name is not an error: it puts the defaults back, scale 0 and exponent 1.
  stock->LoadTemplete(kStockTempleteFile, "");
  EXPECT_EQ(stock->m_CrossScale, 0.0);
  EXPECT_EQ(stock->m_CrossExp, 1.0);

  // These values are neither the defaults nor those of the file, so the checks below can tell
  // "left alone" from "reset" and from "read again".
  stock->m_CrossScale = 7;
  stock->m_CrossExp = 3;
  folder.Remove(kStockCommonFile);
  // A common file that is named but absent is logged and leaves both values as they were, unlike
  // the empty name above.
  stock->LoadTemplete(kStockTempleteFile, kStockCommonFile);
  EXPECT_EQ(log.Count("ZMJStock::LoadTemplete(2)"), 1);
  EXPECT_EQ(stock->m_CrossScale, 7.0);
  EXPECT_EQ(stock->m_CrossExp, 3.0);
}

// Templates named after their types.
void TypedTempletes(ZMJStock& s, std::initializer_list<int> types) {
  // The table is filled directly, without a file, and holds just the listed types, so a test can
  // leave a type out to make its lookup fail.
  s.m_TempleteTbl.clear();
  for (int type : types) {
    ZMJStockTemplete t;
    t.m_Type = type;
    t.SetName(std::string("T").append(std::to_string(type)));
    s.m_TempleteTbl.push_back(t);
  }
}

TEST_F(TempleteTest, ComputerTemplateFollowsTheLevelTable) {
  TypedTempletes(*stock, {0, 1, 2, 3, 19, 20, 21, 22, 23});
  struct Case {
    int level;
    uint32_t g;
    int special;
    int comType;
  };
  // The draw g is compared with the bands of the level's row. At level 1, draws up to 37 give type
  // 0, 38 to 75 give type 1, and from 76 on the special template is taken. That one has type 20 +
  // special, so special 3 gives 23 and special -1 gives 19.
  const Case cases[] = {
      {0, 71, 1, 0},  {0, 72, 1, 21}, {0, 199, 1, 21}, {1, 37, 1, 0},  {1, 38, 1, 1},   {1, 75, 1, 1},
      {1, 76, 1, 21}, {2, 0, 1, 1},   {2, 81, 1, 1},   {2, 82, 3, 23}, {3, 42, 1, 1},   {3, 43, 1, 2},
      {3, 85, 1, 2},  {3, 86, 0, 20}, {4, 89, 1, 2},   {4, 90, 1, 21}, {5, 46, 1, 2},   {5, 47, 1, 3},
      {5, 93, 1, 3},  {5, 94, 2, 22}, {6, 0, 1, 3},    {6, 99, 1, 3},  {0, 72, -1, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " g " << c.g);
    Script({c.g});
    random.draws = 0;
    stock->InitTemplete(1, -1, c.level, c.special);
    // One choice must use up exactly one random number; a further draw would shift the values of
    // whatever reads the source next.
    EXPECT_EQ(random.draws, 1);
    EXPECT_EQ(stock->m_ComTemplete.m_Type, c.comType);
    EXPECT_EQ(stock->m_PcTemplete.m_Type, 1);
  }
  EXPECT_EQ(log.Count("ZMJStock::InitTemplete(A3)"), 1);
  EXPECT_EQ(log.Count("ZMJStock::InitTemplete(A1)"), 0);
}

TEST_F(TempleteTest, LevelOutsideTheTableIsLoggedAndTakesTheNearestRow) {
  TypedTempletes(*stock, {0, 1, 2, 3, 20});
  // A draw of 50 tells the lowest rows apart: row 0 gives type 0 for it, where row 1 would give
  // type 1.
  Script({50});
  stock->InitTemplete(0, -1, 9, 0);
  EXPECT_EQ(stock->m_ComTemplete.m_Type, 3);
  Script({50});
  stock->InitTemplete(0, -1, -3, 0);
  EXPECT_EQ(stock->m_ComTemplete.m_Type, 0);
  Script({0});
  stock->InitTemplete(5, -1, 3, 0);  // no template of type 5
  // The third entry comes from the call with user type 5, whose level 3 is inside the table, so A1
  // covers more than bad levels.
  EXPECT_EQ(log.Count("ZMJStock::InitTemplete(A1)"), 3);
  EXPECT_EQ(log.Count("ZMJStock::InitTempleteDirect(PC)"), 1);
}

TEST_F(TempleteTest, SpentItemChoosesTheUserTemplateUnlessItemsAreOff) {
  TypedTempletes(*stock, {0, 1, 2, 3, 12, 17, 18});
  struct Case {
    int pcBase, item;
    bool noStack, freePlay;
    int pcType;
  };
  // A spent item selects type 10 + item whatever the base type is: item 2 gives 12 and item 7
  // gives 17. With item -1, or with either of the two flags set, the base type stays.
  const Case cases[] = {
      {2, -1, false, false, 2}, {0, 2, false, false, 12}, {2, 2, false, false, 12}, {1, 2, true, false, 1},
      {1, 2, false, true, 1},   {0, 7, false, false, 17}, {0, 8, false, false, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "item " << c.item);
    meta.m_NoStack = c.noStack;
    meta.m_FreePlay = c.freePlay;
    // Level 6 with a draw of 99 gives the computer type 3, which is in the table, so only the
    // user's side varies between the cases.
    Script({99});
    stock->InitTemplete(c.pcBase, c.item, 6, 0);
    EXPECT_EQ(stock->m_PcTemplete.m_Type, c.pcType);
  }
  // Just one of the seven calls logs A2, and that call still ends with the expected template.
  EXPECT_EQ(log.Count("ZMJStock::InitTemplete(A2)"), 1);
}

TEST_F(TempleteTest, DirectChoiceKeepsThePreviousTemplatesOfAMissingType) {
  TypedTempletes(*stock, {0, 1, 21});
  stock->InitTempleteDirect(1, 21);
  EXPECT_EQ(monitor.m_Calls, std::vector<std::string>{std::string("＜洗牌テンプレ＞"_sj) + ":T1 T21"});

  stock->InitTempleteDirect(5, 0);
  // A missing user type ends the call before the computer's side is looked at: type 0 exists, yet
  // m_ComTemplete stays at 21.
  EXPECT_EQ(log.Count("ZMJStock::InitTempleteDirect(PC)"), 1);
  EXPECT_EQ(stock->m_PcTemplete.m_Type, 1);
  EXPECT_EQ(stock->m_ComTemplete.m_Type, 21);

  stock->InitTempleteDirect(0, 5);
  EXPECT_EQ(log.Count("ZMJStock::InitTempleteDirect(COM)"), 1);
  // The user's template is stored before the computer's type is looked up, so a failure on the
  // second one leaves the pair half changed.
  EXPECT_EQ(stock->m_PcTemplete.m_Type, 0);
  EXPECT_EQ(stock->m_ComTemplete.m_Type, 21);
  // The monitor line is written only when both types were found, hence still the single call from
  // the start.
  EXPECT_EQ(monitor.m_Calls.size(), 1u);
}

}  // namespace
}  // namespace zvn::testing
