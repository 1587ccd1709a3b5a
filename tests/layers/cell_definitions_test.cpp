// The shared cell lines: cutting images into cells, effect cells, draw
// offsets, and the entries a file gets wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "cell_testing.h"
#include "layers/cell_definitions.h"
#include "platform/sj.h"
#include "script/script_file.h"

namespace {

class CellDefinitions : public cell_testing::Screen {
 protected:
  // The lines as a definition file at `name` below the game folder, loaded
  // into a fresh control.
  void Load(const std::string& lines, int extra = 0, const std::string& name = "cells.zan") {
    WriteLines(name, lines);
    ASSERT_TRUE(m_File.Load(name, -1));
    LoadCellDefinitions(m_File, m_Cells, extra);
  }
  // A picture of w x h whose pixel (x, y) is 0xFF000000 | y << 8 | x.
  void WriteRamp(const std::string& name, int w, int h) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x));
    std::filesystem::create_directories((m_Dir / name).parent_path());
    WriteZga(name, w, h, pixels);
  }
  const ZCell& CellOf(int c) {
    const int h = m_Cells.DrawAdd(1, 99);
    m_Cells.DrawSetCell(h, c);
    const ZCell* cell = m_Cells.DrawGetCell(h);
    m_Cells.DrawDeleteByKey(99);
    return *cell;
  }
  // left, top, right, bottom.
  std::tuple<int, int, int, int> RectOf(int c) {
    int w = 0, h = 0;
    RECT r{-1, -1, -1, -1};
    EXPECT_NE(m_Cells.CellGetPlane(c, &w, &h, &r), nullptr) << "cell " << c;
    return {r.left, r.top, r.right, r.bottom};
  }
  bool HasPlane(int c) {
    int w, h;
    RECT r;
    return m_Cells.CellGetPlane(c, &w, &h, &r) != nullptr;
  }
  std::tuple<int, int> OffsetOf(int c) { return {CellOf(c).m_OffsetX, CellOf(c).m_OffsetY}; }

  ZScriptFile m_File;
  ZCellControl m_Cells;
};

TEST_F(CellDefinitions, AGridStartsAtItsFirstCellAndLeavesTheCellsBeforeItEmpty) {
  WriteRamp("sub/grid.zga", 128, 64);
  Load("$CGF=\"grid.zga\"\n#DIV=10,0,0,0,32,32,4,2\n", 0, "sub/cells.zan");
  ASSERT_EQ(m_Cells.GetCellCount(), 18);
  EXPECT_EQ(RectOf(10), std::make_tuple(0, 0, 32, 32));
  EXPECT_EQ(RectOf(13), std::make_tuple(96, 0, 128, 32));
  EXPECT_EQ(RectOf(14), std::make_tuple(0, 32, 32, 64));
  EXPECT_EQ(RectOf(17), std::make_tuple(96, 32, 128, 64));
  for (int c = 0; c < 10; ++c) EXPECT_FALSE(HasPlane(c)) << c;
  // Pixel coordinates are the cell's own.
  EXPECT_EQ(m_Cells.CellGetPixel(14, 1, 2), 0xFF002201u);
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(CellDefinitions, UnitsDivideTheImageAndDropTheRemainder) {
  WriteRamp("strip.zga", 100, 50);
  Load("$CGF=\"strip.zga\"\n#UNT=0,0,3,2\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 6);
  EXPECT_EQ(RectOf(0), std::make_tuple(0, 0, 33, 25));
  EXPECT_EQ(RectOf(2), std::make_tuple(66, 0, 99, 25));
  EXPECT_EQ(RectOf(5), std::make_tuple(66, 25, 99, 50));
}

TEST_F(CellDefinitions, EntriesAreBuiltInKeyOrderWhateverTheLineOrder) {
  // Cell 0 is first a grid cell, then the whole picture: #ALL comes after
  // #DIV, #RNG after #UNT.
  WriteRamp("a.zga", 40, 20);
  Load("$CGF=\"a.zga\"\n#ALL=0,0\n#RNG=1,0,5,6,15,16\n#UNT=1,0,2,1\n#DIV=0,0,0,0,10,10,1,1\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 3);
  int w, h;
  RECT r;
  ASSERT_NE(m_Cells.CellGetPlane(0, &w, &h, &r), nullptr);
  m_Cells.CellGetSize(0, &w, &h);
  EXPECT_EQ(std::make_tuple(w, h), std::make_tuple(40, 20));
  EXPECT_EQ(RectOf(1), std::make_tuple(5, 6, 15, 16));
}

TEST_F(CellDefinitions, EffectColoursAreClampedPerEffect) {
  struct Case {
    int effect, parameter, c1, c2, c3;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 0, 300, -5, 10, 0xFF000A},
      {1, 0, 1, 2, 3, 0x010203},
      {2, 7, 255, 256, 0, 0xFFFF00},
      {5, 0, -30, 0, 0, 330u << 16 | 100 << 8 | 100},
      {5, 0, -390, 0, 0, 330u << 16 | 100 << 8 | 100},
      {5, 0, 725, -150, 150, 5u << 16 | 0 << 8 | 200},
      {5, 1, 0, -50, -20, 0u << 16 | 100 << 8 | 80},
      {5, 1, 0, 150, 0, 0u << 16 | 200 << 8 | 100},
      {5, 0, 0, -50, 0, 0u << 16 | 50 << 8 | 100},
      {3, 0, 10, 20, 30, 0},
      {4, 3, 10, 20, 30, 0},
      {9, 0, 10, 20, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeEffectColour(c.effect, c.parameter, c.c1, c.c2, c.c3), c.colour)
        << c.effect << " " << c.parameter << " " << c.c1 << " " << c.c2 << " " << c.c3;
  }
}

TEST_F(CellDefinitions, AnEffectCellTakesItsSizeModeAndColour) {
  Load("#EFC=1,30,20,5,0,-30,10,-10\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 2);
  const ZCell& cell = CellOf(1);
  EXPECT_TRUE(cell.m_Effect);
  EXPECT_EQ(std::make_tuple(cell.m_Width, cell.m_Height), std::make_tuple(30, 20));
  EXPECT_EQ(cell.m_DefaultInfo.m_DrawMode, 5);
  EXPECT_EQ(cell.m_DefaultInfo.m_EffectColor, 330u << 16 | 110 << 8 | 90);
  EXPECT_FALSE(CellOf(0).m_Effect);
}

TEST_F(CellDefinitions, WithoutCellLinesOnlyTheExtraCellsAreAdded) {
  Load("#POS=0,1,1\n", 3);
  EXPECT_EQ(m_Cells.GetCellCount(), 3);
  EXPECT_EQ(OffsetOf(0), std::make_tuple(1, 1));
  ZCellControl none;
  LoadCellDefinitions(m_File, none, 0);
  EXPECT_EQ(none.GetCellCount(), 0);
}

TEST_F(CellDefinitions, OffsetsOfOneCellOfARunAndAnchoredRuns) {
  Load("#EFC=9,40,20,0,0,0,0,0\n#SFT=5,3,10,20\n#POS=2,-4,7\n#ALN=8,2,1,2,100,50\n", 1);
  ASSERT_EQ(m_Cells.GetCellCount(), 11);
  EXPECT_EQ(OffsetOf(4), std::make_tuple(0, 0));
  for (int c = 5; c <= 7; ++c) EXPECT_EQ(OffsetOf(c), std::make_tuple(10, 20)) << c;
  EXPECT_EQ(OffsetOf(2), std::make_tuple(-4, 7));
  // Cell 9 is 40 x 20: centre and bottom.
  EXPECT_EQ(OffsetOf(9), std::make_tuple(80, 30));
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(CellDefinitions, AnIncompleteTupleEndsTheLoadingWhereItStands) {
  WriteRamp("a.zga", 8, 8);
  // In an entry line: nothing is built, not even the good #ALL.
  Load("$CGF=\"a.zga\"\n#DIV=0,0,0,0,4,4,2\n#ALL=3,0\n");
  EXPECT_EQ(m_Cells.GetCellCount(), 0);
  EXPECT_TRUE(m_Capture.Has("#DIV"));

  // In an offset line: the cells stay, the later offset keys are not read.
  ZCellControl cells;
  WriteLines("b.zan", "#EFC=0,4,4,0,0,0,0,0, 1,4,4,0,0,0,0,0\n#POS=0,3,3\n#SFT=0,2,5\n#ALN=1,1,0,0,9,9\n");
  ZScriptFile file;
  ASSERT_TRUE(file.Load("b.zan", -1));
  LoadCellDefinitions(file, cells, 0);
  ASSERT_EQ(cells.GetCellCount(), 2);
  const int h = cells.DrawAdd(2, 0);
  cells.DrawSetCell(h, 0);
  cells.DrawSetCell(h + 1, 1);
  EXPECT_EQ(cells.DrawGetCell(h)->m_OffsetX, 3);
  EXPECT_EQ(cells.DrawGetCell(h + 1)->m_OffsetX, 0);
}

TEST_F(CellDefinitions, BadEntriesGetOneErrorLineEachAndTheOthersAreBuilt) {
  WriteRamp("a.zga", 8, 8);
  Load(
      "$CGF=\"a.zga\"\n"
      "#UNT=0,0,0,2, 1,0,2,-1\n"            // no columns, negative rows
      "#DIV=0,0,0,0,4,4,70000,70000\n"      // a run of billions of cells
      "#DIV=2,0,0,0,4,4,0,3\n"              // no columns
      "#ALL=65537,0, -1,0\n"                // past the highest cell, negative
      "#RNG=4,1,0,0,2,2\n"                  // no image 1
      "#ALL=3,0\n"
      "#POS=9,1,1\n#SFT=2,5,1,1, 3,-2,1,1\n#ALN=-1,1,0,0,0,0\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 4);
  EXPECT_TRUE(HasPlane(3));
  int errors = 0;
  for (const std::string& line : m_Capture.lines) errors += line.find("【エラー】"_sj) == 0;
  // Five entries of #UNT/#DIV, two of #ALL, one #RNG, #POS, #SFT (the
  // count -2 does nothing) and #ALN.
  EXPECT_EQ(errors, 10);
  EXPECT_EQ(OffsetOf(3), std::make_tuple(0, 0));
}

TEST_F(CellDefinitions, TheCellsOfAFilledImageShareOnePlane) {
  // A plane per cell would be 256 fills of the screen's size.
  Load("$CGF=\"<:00FF00>\"\n#DIV=0,0,0,0,40,40,16,16\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 256);
  const CDIBPlane* plane = CellOf(0).m_Plane.get();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(CellOf(255).m_Plane.get(), plane);
  EXPECT_EQ(RectOf(17), std::make_tuple(40, 40, 80, 80));
  EXPECT_EQ(m_Cells.CellGetPixel(1, 0, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(CellDefinitions, HugeCoordinatesDoNotOverflowTheRectangles) {
  WriteRamp("a.zga", 4, 4);
  Load("$CGF=\"a.zga\"\n#DIV=0,0,2000000000,0,2000000000,1,2,1\n#RNG=2,0,-2100000000,0,2100000000,1\n"
       "#ALN=0,1,2,2,-2147483648,-2147483648\n");
  ASSERT_EQ(m_Cells.GetCellCount(), 3);
  EXPECT_EQ(OffsetOf(0), std::make_tuple(INT32_MIN, INT32_MIN));
  const auto [left, top, right, bottom] = RectOf(1);
  EXPECT_LE(left, right);
  EXPECT_GT(CellOf(2).m_Width, 0);
}

}  // namespace
