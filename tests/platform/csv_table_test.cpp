/*
 * Checks how ZCsvTable cuts text into rows and cells and turns cells into values. A test loads a
 * text, from memory or through the file layer, and then sets a cursor with SelectRow or
 * SelectColumn. A successful read or Skip moves that cursor one cell along the chosen row or
 * column, so the order of calls decides which cell is compared.
 */
#include "platform/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_fixture.h"

namespace {

ZCsvTable Table(const std::string& text, int options = 0, int skip = 0, int first = 0) {
  ZCsvTable t;
  EXPECT_TRUE(t.LoadFromMemory(text.data(), text.size(), options, skip, first));
  return t;
}

TEST(CsvTable, ReadsNumbers) {
  struct Case {
    const char* cell;
    int asInt;
    double asDouble;
  };
  // Letters and spaces are passed over, so "12abc3" gives 123, while a minus after a digit or a
  // second point ends the number. An int is held at its limits, and decimals past the eighth are
  // cut, not rounded.
  const Case cases[] = {
      {"12abc3", 123, 123.0},
      {"-5", -5, -5.0},
      {"5-3", 5, 5.0},
      {" 7 ", 7, 7.0},
      {"", 0, 0.0},
      {"1.5", 1, 1.5},
      {"-1.25", -1, -1.25},
      {"0.123456789", 0, 0.12345678},
      {"3000000000", 2147483647, 3000000000.0},
      {"-3000000000", -2147483647 - 1, -3000000000.0},
      {"--4", -4, -4.0},
      {"2.5.9", 2, 2.5},
      {"1.2-3", 1, 1.2},
      {"99999999999999999999", 2147483647, 1e17},
  };
  for (const Case& c : cases) {
    // A read consumes its cell, so the text stands twice in the row: once for ReadInt, once for
    // ReadDouble.
    ZCsvTable t = Table(std::string(c.cell) + "," + c.cell);
    ASSERT_TRUE(t.SelectRow(0));
    int i = 42;
    double d = 42;
    EXPECT_TRUE(t.ReadInt(i));
    EXPECT_TRUE(t.ReadDouble(d));
    EXPECT_EQ(i, c.asInt) << c.cell;
    EXPECT_DOUBLE_EQ(d, c.asDouble) << c.cell;
  }
}

TEST(CsvTable, SplitsCellsWithoutQuoteHandling) {
  ZCsvTable t = Table("a,\"b,c\",,d\r\n\ttab\r\n");
  EXPECT_EQ(t.GetRowCount(), 2u);
  // The comma inside the quotes still separates, which makes five cells, one of them empty.
  EXPECT_EQ(t.GetMaxColumns(), 5u);
  ASSERT_TRUE(t.SelectRow(0));
  std::vector<std::string> got;
  std::string s;
  while (t.ReadString(s)) got.push_back(s);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "\"b", "c\"", "", "d"}));
  ZCsvTable tabs = Table("x\ty,z\r\n", 1);
  ASSERT_TRUE(tabs.SelectRow(0));
  ASSERT_TRUE(tabs.ReadString(s));
  EXPECT_EQ(s, "x");
  ASSERT_TRUE(tabs.ReadString(s));
  EXPECT_EQ(s, "y,z");
}

TEST(CsvTable, LoadOptions) {
  const std::string text = "header,line\r\nlabel\r\n#,comment\r\nname,1,2\r\n";
  struct Case {
    int options, skip, first;
    std::vector<std::string> firstCells;
  };
  // With skip 1 and first 1 the header goes, "label" has nothing left after its first cell and is
  // dropped, and the other rows start at "comment" and "1".
  const Case cases[] = {
      {0, 0, 0, {"header", "label", "#", "name"}},
      {0, 1, 0, {"label", "#", "name"}},
      {2, 1, 0, {"label", "name"}},           // comment rows dropped
      {0, 1, 1, {"comment", "1"}},            // a label-only line is dropped
      {3, 0, 0, {"header,line", "label", "#,comment", "name,1,2"}},  // TAB: one cell a line
  };
  for (const Case& c : cases) {
    ZCsvTable t;
    ASSERT_TRUE(t.LoadFromMemory(text.data(), text.size(), c.options, c.skip, c.first));
    std::vector<std::string> got;
    std::string s;
    for (std::uint32_t r = 0; t.SelectRow(r); ++r)
      if (t.ReadString(s)) got.push_back(s);
    EXPECT_EQ(got, c.firstCells) << c.options << "/" << c.skip << "/" << c.first;
  }
  ZCsvTable t;
  EXPECT_FALSE(t.LoadFromMemory(text.data(), text.size(), 0, 5, 0));  // fewer lines than skipped
  EXPECT_TRUE(t.LoadFromMemory("", 0, 0, 0, 0));
  EXPECT_EQ(t.GetMaxColumns(), 0u);
}

TEST(CsvTable, ColumnWalkAndReadsPastTheEnd) {
  ZCsvTable t = Table("1,2,3\r\n4,5\r\n7,8,9\r\n");
  ASSERT_TRUE(t.SelectColumn(2));
  int v = -1;
  EXPECT_TRUE(t.ReadInt(v));
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(t.ReadInt(v));  // row 1 has no third cell: the cursor stays
  EXPECT_EQ(v, 3);
  // Row 2 does have a third cell, but neither a read nor Skip steps over the gap to reach it.
  EXPECT_FALSE(t.Skip());
  ASSERT_TRUE(t.SelectColumn(0));
  std::vector<int> column;
  while (t.ReadInt(v)) column.push_back(v);
  EXPECT_EQ(column, (std::vector<int>{1, 4, 7}));
  EXPECT_FALSE(t.SelectRow(3));
  ASSERT_TRUE(t.SelectRow(1));
  EXPECT_TRUE(t.Skip());
  EXPECT_TRUE(t.ReadInt(v));
  EXPECT_EQ(v, 5);
  EXPECT_FALSE(t.ReadInt(v));
  t.Clear();
  EXPECT_FALSE(t.SelectColumn(0));
  EXPECT_FALSE(t.ReadInt(v));
}

TEST(CsvTable, LineEndsAndLimits) {
  // Lines end at CR LF, LF or CR; a NUL ends a line's cells.
  ZCsvTable t = Table(std::string("a,b\nc\rd\r\ne\0f,g\r\n", 16));
  // LF, CR and the pair CR LF each end one row: "a,b", "c", "d" and "e".
  EXPECT_EQ(t.GetRowCount(), 4u);
  std::string s;
  ASSERT_TRUE(t.SelectRow(3));
  ASSERT_TRUE(t.ReadString(s));
  EXPECT_EQ(s, "e");
  EXPECT_FALSE(t.ReadString(s));
  // A line longer than the limit is cut there and its rest is not a new row.
  std::string longLine(ZCsvTable::kLineLimit + 10, 'x');
  // The comma is the last character kept, so the row is a long cell and an empty one; the ten x
  // behind it must vanish.
  longLine[ZCsvTable::kLineLimit - 1] = ',';
  ZCsvTable cut = Table(longLine + "\r\nnext\r\n");
  EXPECT_EQ(cut.GetRowCount(), 2u);
  ASSERT_TRUE(cut.SelectRow(0));
  ASSERT_TRUE(cut.Skip());
  ASSERT_TRUE(cut.ReadString(s));
  EXPECT_EQ(s, "");
}

class CsvFileTest : public zvn::testing::FileFixture {};

TEST_F(CsvFileTest, LoadsThroughTheFileLayer) {
  Put("Data/t.csv", "x,1\r\ny,2\r\n");
  ZCsvTable t;
  // The name differs in case and slash from the file on disk, and first = 1 drops x and y, so
  // column 0 holds 1 and 2.
  ASSERT_TRUE(t.Load("data\\T.CSV", 0, 0, 1));
  ASSERT_TRUE(t.SelectColumn(0));
  int a = 0, b = 0;
  EXPECT_TRUE(t.ReadInt(a));
  EXPECT_TRUE(t.ReadInt(b));
  EXPECT_EQ(a + b, 3);
  EXPECT_FALSE(t.Load("Data/missing.csv", 0, 0, 0));
  // A failed Load does not keep the rows of the earlier one.
  EXPECT_EQ(t.GetRowCount(), 0u);
}

}  // namespace
