// The stacking definition file: tile text, the reader's count checks and
// disable mark, and the writer's lines.
#include <string>
#include <vector>

#include "platform/sj.h"
#include "stock_test_support.h"

namespace zvn::testing {
namespace {

using StackFileTest = StockTest;

// StackFile writes label i before cell i, so this order is the row order of the file: the user's
// deal, draws and swap tiles, the computer's deal and draws, the dora indicators, then the disable
// mark.
const char* const kLabels[7] = {"PC配牌（14枚）"_sj,  "PCツモ牌（17枚）"_sj,  "PC牌交換（14枚）"_sj,
                                "COM配牌（14枚）"_sj, "COMツモ牌（17枚）"_sj, "ドラ表示牌（10枚）"_sj,
                                "一時無効（-）"_sj};

std::vector<std::string> ValidRows() {
  // Six cells of 14, 17, 14, 14, 17 and 10 tiles, with no disable cell. The fifth has 18
  // characters for 17 tiles, because the star only marks the circle five after it as red.
  return {
      "一二三四五六七八九東南西北白"_sj, "①②③④⑤⑥⑦⑧⑨１２３４５６７８"_sj, "發發發中中中♪♪♪♪♪♪♪♪"_sj,
      "１１１２２２３３３４４４５５"_sj, "*⑤⑤⑤⑤⑤⑥⑥⑥⑥⑦⑦⑦⑦⑧⑧⑧⑧"_sj,        "九九九九北北北北中中"_sj,
  };
}

// The file with the given cells; rows beyond them are left out.
std::string StackFile(const std::vector<std::string>& cells) {
  std::string csv = "定義内容,牌の並び\r\n"_sj;
  // More than seven cells would index past kLabels. A short list gives a file whose last rows are
  // absent, not empty.
  for (std::size_t i = 0; i < cells.size(); ++i) csv += std::string(kLabels[i]) + "," + cells[i] + "\r\n";
  return csv;
}

TEST_F(StackFileTest, TileTextGivesOneTilePerCharacter) {
  struct Case {
    std::string text;
    std::vector<HaiID> tiles;
    std::vector<std::string> logged;
  };
  const std::string redMessage = "ツミコミ定義ファイルで５以外を赤牌にしようとした. [%s]"_sj;
  const std::string badMessage = "ツミコミ定義ファイルに不正な文字があった. [%s]"_sj;
  auto with = [](const std::string& format, const std::string& ch) {
    // The last three bytes of both formats are the ASCII "%s]", so the cut leaves the opening
    // bracket and never splits a two-byte character.
    return format.substr(0, format.size() - 3) + ch + "]";
  };
  // A tile is its kind times ten, plus one for a red copy: a starred character five is 51. A
  // starred tile that is no five is logged yet still gets its mark (11, 101), a star with nothing
  // after it adds nothing, and a bad character uses up the star before it.
  const Case cases[] = {
      {"一二三四五六七八九東南西北白"_sj, KindTiles({1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 32, 33, 34, 35}), {}},
      {"①⑨１９發中"_sj, KindTiles({11, 19, 21, 29, 36, 37}), {}},
      {"*五*⑤*５"_sj, {51, 151, 251}, {}},
      {"*一"_sj, {11}, {with(redMessage, "一"_sj)}},
      {"*♪"_sj, {101}, {with(redMessage, "♪"_sj)}},
      {"♪"_sj, {100}, {}},
      {"五*"_sj, {50}, {}},
      {"5", {}, {with(badMessage, "5")}},  // a half-width digit is no tile
      {"*x五"_sj, {50}, {with(badMessage, "x")}},
      {std::string("九"_sj) + "\x88", {90}, {with(badMessage, "\x88")}},  // a lead byte at the end
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zvn::Cp932ToUtf8(c.text));
    log.Clear();
    // The stale 7 must vanish in every case; the empty text shows that the parser clears the list
    // even when it adds no tile.
    std::vector<HaiID> out = {7};
    stock->ParseTumikomiText(c.text, out);
    EXPECT_EQ(out, c.tiles);
    EXPECT_EQ(log.m_Lines, c.logged);
  }
}

TEST_F(StackFileTest, FileFillsTheWholeSupply) {
  GameFolder folder;
  folder.Write(kTumikomiFile, StackFile(ValidRows()));
  // Filled beforehand so that the empty check further down proves the build cleared it.
  stock->m_CrossLog = {true};
  ASSERT_TRUE(stock->CreateStock(0));
  EXPECT_TRUE(log.m_Lines.empty());
  // The deal row's 14 tiles come first and the draw row's 17 follow, which makes the wall of 31.
  // The swap row goes to m_Yobi and not to the wall.
  std::vector<HaiID> wall0 = KindTiles({1,  2,  3,  4,  5,  6,  7,  8,  9,  31, 32, 33, 34, 35, 11, 12,
                                        13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28});
  EXPECT_EQ(stock->m_Row[0].m_Yama, wall0);
  EXPECT_EQ(stock->m_Row[0].m_Yobi, KindTiles({36, 36, 36, 37, 37, 37, 10, 10, 10, 10, 10, 10, 10, 10}));
  std::vector<HaiID> wall1 = KindTiles({21, 21, 21, 22, 22, 22, 23, 23, 23, 24, 24, 24, 25, 25, 15, 15,
                                        15, 15, 15, 16, 16, 16, 16, 17, 17, 17, 17, 18, 18, 18, 18});
  // Index 14 is the first tile after the deal, the starred circle five, so 150 becomes 151.
  wall1[14] = 151;  // copies beyond four are taken as written
  EXPECT_EQ(stock->m_Row[1].m_Yama, wall1);
  EXPECT_TRUE(stock->m_Row[1].m_Yobi.empty());
  EXPECT_EQ(std::vector<HaiID>(stock->m_DoraHyouji, stock->m_DoraHyouji + 10),
            KindTiles({9, 9, 9, 9, 34, 34, 34, 34, 37, 37}));
  // Each dora is the kind after its indicator, wrapping within its group: 9 gives 1, north (34)
  // gives east (31) and 37 gives 35.
  EXPECT_EQ(std::vector<int>(stock->m_DoraKind, stock->m_DoraKind + 10),
            (std::vector<int>{1, 1, 1, 1, 31, 31, 31, 31, 35, 35}));
  EXPECT_TRUE(stock->m_CrossLog.empty());
  // A supply read from the file is taken in the written order, so no random number is drawn.
  EXPECT_EQ(random.draws, 0);
  std::vector<HaiID> deal;
  EXPECT_EQ(stock->GetHaipai(1, deal), 0);
}

TEST_F(StackFileTest, BlanksAndRedMarksAreTakenAsWritten) {
  GameFolder folder;
  std::vector<std::string> rows = ValidRows();
  rows[0] = "♪♪♪♪♪♪♪♪♪♪♪♪♪♪"_sj;
  // The star is no tile, so this is still ten: four nines, four norths, one 37 and a blank. The
  // first nine becomes 91 and is logged, but the read succeeds.
  rows[5] = "*九九九九北北北北中♪"_sj;
  folder.Write(kTumikomiFile, StackFile(rows));
  ASSERT_TRUE(stock->ReadTumikomiFile());
  EXPECT_EQ(std::vector<HaiID>(stock->m_Row[0].m_Yama.begin(), stock->m_Row[0].m_Yama.begin() + 14),
            std::vector<HaiID>(14, 100));
  EXPECT_EQ(stock->m_DoraHyouji[0], 91);
  EXPECT_EQ(stock->m_DoraKind[0], 1);
  EXPECT_EQ(stock->m_DoraKind[9], 0);  // a blank slot makes nothing dora
  EXPECT_EQ(log.m_Lines,
            std::vector<std::string>{std::string("ツミコミ定義ファイルで５以外を赤牌にしようとした. [九]"_sj)});
}

TEST_F(StackFileTest, WrongCountsFailWithTheirRowsMessage) {
  struct Case {
    int row;
    std::string text;
    const char* message;
  };
  // The counts are 13, 18, 13, 13, 0 and 9. In the fourth case the half-width 5 is dropped as a
  // bad character, which logs a line of its own, so the test counts the row's message and does not
  // compare the whole log.
  const Case cases[] = {
      {0, "一二三四五六七八九東南西北"_sj, "ツミコミ定義ファイルのPC配牌が14枚でない"_sj},
      {1, "①②③④⑤⑥⑦⑧⑨１２３４５６７８９"_sj, "ツミコミ定義ファイルのPCツモ牌が17枚でない"_sj},
      {2, "♪♪♪♪♪♪♪♪♪♪♪♪♪"_sj, "ツミコミ定義ファイルのPC牌交換が14枚でない"_sj},
      {3, "１１１２２２３３３４４４５5"_sj, "ツミコミ定義ファイルのCOM配牌が14枚でない"_sj},
      {4, "", "ツミコミ定義ファイルのCOMツモ牌が17枚でない"_sj},
      {5, "九九九九北北北北中"_sj, "ツミコミ定義ファイルのドラ表示牌が10枚でない"_sj},
  };
  GameFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<std::string> rows = ValidRows();
    rows[c.row] = c.text;
    folder.Write(kTumikomiFile, StackFile(rows));
    log.Clear();
    EXPECT_FALSE(stock->CreateStock(2));
    EXPECT_EQ(log.Count(c.message), 1);
    // The rows before the failing one stay in the supply.
    EXPECT_EQ(stock->m_Row[0].m_Yama.size(), c.row == 0 ? 0u : c.row == 1 ? 14u : 31u);
    // The stock is reused from case to case, so these sizes hold only if each build starts from an
    // empty supply. A failure in row 4, for example, leaves 31 wall and 14 swap tiles for the user
    // and 14 for the computer.
    EXPECT_EQ(stock->m_Row[0].m_Yobi.size(), c.row <= 2 ? 0u : 14u);
    EXPECT_EQ(stock->m_Row[1].m_Yama.size(), c.row <= 3 ? 0u : c.row == 4 ? 14u : 31u);
    EXPECT_EQ(stock->m_DoraHyouji[0], -1);
  }
}

TEST_F(StackFileTest, MissingRowFailsItsCountCheck) {
  GameFolder folder;
  std::vector<std::string> rows = ValidRows();
  // Only the user's three rows remain. The absent fourth row counts as zero tiles and gives the
  // same message as a short one.
  rows.resize(3);
  folder.Write(kTumikomiFile, StackFile(rows));
  EXPECT_FALSE(stock->ReadTumikomiFile());
  EXPECT_EQ(log.Count("ツミコミ定義ファイルのCOM配牌が14枚でない"_sj), 1);
  EXPECT_TRUE(stock->m_Row[1].m_Yama.empty());

  folder.Remove(kTumikomiFile);
  EXPECT_FALSE(stock->ReadTumikomiFile());
  EXPECT_EQ(log.Count("ZMJStock::CreateStock(1)"), 1);
}

TEST_F(StackFileTest, DisableMarkKeepsTheSupplyButFailsTheRead) {
  struct Case {
    std::string mark;
    bool enabled;
  };
  // One dash disables the file, in half width or in any of three full-width forms. Two dashes,
  // other text and an empty cell leave it enabled.
  const Case cases[] = {{"-", false}, {"－"_sj, false}, {"ー"_sj, false}, {"―"_sj, false},
                        {"--", true}, {"x", true},      {"", true}};
  GameFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    std::vector<std::string> rows = ValidRows();
    rows.push_back(c.mark);
    folder.Write(kTumikomiFile, StackFile(rows));
    EXPECT_EQ(stock->ReadTumikomiFile(), c.enabled);
    // The mark changes only the result: the rows are in the supply either way.
    EXPECT_EQ(stock->m_Row[1].m_Yama.size(), 31u);
    EXPECT_EQ(stock->CreateStock(2), c.enabled);
  }
  EXPECT_TRUE(log.m_Lines.empty());

  // A normal build takes a disabled file as absent.
  std::vector<std::string> rows = ValidRows();
  rows.push_back("-");
  folder.Write(kTumikomiFile, StackFile(rows));
  meta.m_NoStack = true;
  EXPECT_TRUE(stock->CreateStock(0));
  EXPECT_EQ(monitor.m_Rows["＜洗牌テンプレ＞"_sj], "完全ヒラ"_sj);
  // One draw for each tile of the full set, 34 kinds times 4. The file builds above added none to
  // the count.
  EXPECT_EQ(random.draws, 136);
}

TEST_F(StackFileTest, WrittenLinesReadBackToTheSameSupply) {
  GameFolder folder;
  folder.Write(kTumikomiFile, StackFile(ValidRows()));
  ASSERT_TRUE(stock->ReadTumikomiFile());
  // Copies, since ClearStock empties the rows they are compared with.
  ZMJStockRow rows[2] = {stock->m_Row[0], stock->m_Row[1]};
  std::vector<HaiID> dora(stock->m_DoraHyouji, stock->m_DoraHyouji + 10);

  stock->WriteTumikomiFile(true);
  EXPECT_EQ(log.m_WrittenName, kTumikomiFile);
  // The header, six tile rows and the disable row.
  ASSERT_EQ(log.m_Written.size(), 8u);
  EXPECT_EQ(log.m_Written[0], "定義内容,牌の並び"_sj);
  EXPECT_EQ(log.m_Written[7], std::string("一時無効（-）"_sj) + ",-");
  std::string file;
  // The logger captures the lines without their ends, so the test joins them with CRLF and puts
  // them in the folder for the reader.
  for (const std::string& line : log.m_Written) file += line + "\r\n";
  folder.Write(kTumikomiFile, file);
  stock->ClearStock();
  EXPECT_FALSE(stock->ReadTumikomiFile());  // written disabled
  EXPECT_EQ(stock->m_Row[0].m_Yama, rows[0].m_Yama);
  EXPECT_EQ(stock->m_Row[0].m_Yobi, rows[0].m_Yobi);
  EXPECT_EQ(stock->m_Row[1].m_Yama, rows[1].m_Yama);
  EXPECT_EQ(std::vector<HaiID>(stock->m_DoraHyouji, stock->m_DoraHyouji + 10), dora);

  stock->WriteTumikomiFile(false);
  // The empty cell is the form the reader takes as enabled.
  EXPECT_EQ(log.m_Written[7], std::string("一時無効（-）"_sj) + ",");
}

}  // namespace
}  // namespace zvn::testing
