// The progress-bar layer file: bars read from the definition lines, the
// step of a value, the composite cell cut by the mask, and the marker.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/files/zpb_file.h"
#include "platform/sj.h"

namespace {

// Sets values on the bars of a ZZpbFile and checks the step each value gives, the composite cell
// made for that step and the place of the marker. A value is clamped to the bar's bounds and
// stored, BarStep turns it into a whole number of steps, and that step, not the value, moves the
// mask or the base and the marker. Composites are cells added behind those of the file, one per
// bar. Handles come in two groups, first one per bar, then one per marker.
constexpr ZFixed kOne = zvn::kFixedOne;
constexpr int kW = 10;
constexpr int kH = 2;

// A different colour for each pixel, at most 9 * 16 + 1 = 145, so a base shifted by even one pixel
// shows.
uint32_t BasePixel(int x, int y) { return 0xFF000000u + static_cast<uint32_t>(x * 16 + y); }
// Only alpha, rising from 32 at the left to 212 at the right without leaving its byte, so the
// position of the mask can be read from the result.
uint32_t MaskPixel(int x, int y) { return static_cast<uint32_t>(0x20 + x * 20) << 24; }

class ZpbFile : public cell_testing::Screen {
 protected:
  // Cell 0 the base, cell 1 the mask, then the given bar lines.
  ZZpbFile& Open(const std::string& lines) {
    std::vector<uint32_t> base, mask;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        base.push_back(BasePixel(x, y));
        mask.push_back(MaskPixel(x, y));
      }
    }
    WriteZga("base.zga", kW, kH, base);
    WriteZga("mask.zga", kW, kH, mask);
    WriteLines("bar.zpb", "$CGF=\"base.zga\",\"mask.zga\"\n#ALL=0,0,1,1\n" + lines);
    return Load("bar.zpb");
  }
  // Apart from Open, so that a test can also load a name for which no file was written.
  ZZpbFile& Load(const std::string& name) {
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType(name), name);
    m_File.reset(dynamic_cast<ZZpbFile*>(file.release()));
    EXPECT_NE(m_File, nullptr);
    m_File->SetCellControl(&m_Cells);
    m_File->Load(name);
    return *m_File;
  }
  // The pixels of what CellCompose makes of hand-made base and mask cells.
  std::vector<uint32_t> Expected(bool maskMoves, int x, int y) {
    // A control of its own, with the base in cell 0, the mask in 1 and the result in 2. Since it
    // uses CellCompose too, the comparison checks which part the bar moves and how far, not the
    // blending.
    ZCellControl cells;
    cells.CellAdd(3, 0);
    cells.CellCreateFill(0, kW, kH, 0, true);
    cells.CellCreateFill(1, kW, kH, 0, true);
    for (int yy = 0; yy < kH; ++yy) {
      for (int xx = 0; xx < kW; ++xx) {
        cells.CellSetPixel(0, xx, yy, BasePixel(xx, yy));
        cells.CellSetPixel(1, xx, yy, MaskPixel(xx, yy));
      }
    }
    cells.CellCreateLike(2, 0, 1);
    cells.CellCompose(2, maskMoves, x, y);
    return Pixels(cells, 2);
  }
  static std::vector<uint32_t> Pixels(const ZCellControl& cells, int c) {
    std::vector<uint32_t> r;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) r.push_back(cells.CellGetPixel(c, x, y));
    }
    return r;
  }
  int Step(int bar) { return ZZpbFile::BarStep(m_File->Bars()[static_cast<size_t>(bar)]); }

  ZCellControl m_Cells;
  std::unique_ptr<ZZpbFile> m_File;
};

TEST_F(ZpbFile, TheStepOfAValue) {
  // Bars: 0 to 100 in 10 steps; equal bounds; steps 0; reversed; bounds
  // whose difference times the steps leaves 64 bits.
  auto& f = Open(
      "#PBD=0,1,100,0,10,1,0,0,0,0,0,1,50,50,10,1,0,0,0,0,0,1,100,0,0,1,0,0,0,0,0,1,0,100,10,1,0,0,0,0,"
      "0,1,999999999,-999999999,100,1,0,0,0,0");
  // A tuple has ten numbers: base and mask cell, the full and the empty bound, the steps, whether
  // the mask moves, then x and y at full and at empty.
  ASSERT_EQ(f.Bars().size(), 5u);
  // Steps of 0 count as one, so that bar is empty up to its full bound and then full at once.
  EXPECT_EQ(f.Bars()[2].m_Steps, 1);
  const struct {
    int bar;
    ZFixed value;
    int k;
    ZFixed stored;
  } cases[] = {
      {0, 0, 0, 0},
      {0, 9 * kOne, 0, 9 * kOne},
      {0, 10 * kOne, 1, 10 * kOne},
      {0, 55 * kOne, 5, 55 * kOne},
      {0, 250 * kOne, 10, 100 * kOne},
      {0, -3 * kOne, 0, 0},
      {1, 0, 0, 50 * kOne},
      {1, 70 * kOne, 0, 50 * kOne},
      {2, 55 * kOne, 0, 55 * kOne},
      {2, 100 * kOne, 1, 100 * kOne},
      // Reversed: clamped between the two bounds, full at the minimum.
      {3, 30 * kOne, 7, 30 * kOne},
      {3, 130 * kOne, 0, 100 * kOne},
      {3, -1, 10, 0},
      {4, 0, 50, 0},
      {4, -999999999 * kOne, 0, -999999999 * kOne},
      {4, zvn::kFixedMax, 100, 999999999 * kOne},
  };
  // The step is (value - empty) * steps / (full - empty), rounded down. 55 on bar 0 gives 5; 30 on
  // the reversed bar 3 gives (30 - 100) * 10 / (0 - 100) = 7. Equal bounds give step 0.
  for (const auto& c : cases) {
    f.BarSetValue(c.bar, c.value);
    EXPECT_EQ(Step(c.bar), c.k) << c.bar << " " << c.value;
    EXPECT_EQ(f.Bars()[static_cast<size_t>(c.bar)].m_Value, c.stored) << c.bar << " " << c.value;
  }
  f.BarSetValue(0, 1);
  // Replaces the raw value 1 set just before; the int form scales by kOne, so both setters store
  // in the same unit.
  f.BarSetValueInt(0, 30);
  EXPECT_EQ(f.Bars()[0].m_Value, 30 * kOne);
  EXPECT_TRUE(m_Capture.lines.empty());
}

TEST_F(ZpbFile, TheCompositeIsTheBaseCutByTheMask) {
  // Bar 0: the mask moves from -10 (empty) to 0 (full); bar 1: the base
  // moves from -10 to 0 under it.
  auto& f = Open("#PBD=0,1,100,0,10,1,0,0,-10,0,0,1,100,0,10,0,0,0,-10,0");
  ASSERT_EQ(m_Cells.GetCellCount(), 4);
  EXPECT_EQ(f.Bars()[0].m_BarCell, 2);
  EXPECT_EQ(f.Bars()[1].m_BarCell, 3);
  for (int k : {0, 5, 10}) {
    SCOPED_TRACE(k);
    // Recomposed while hidden as well.
    f.BarSetValueInt(0, k * 10);
    f.BarSetValueInt(1, k * 10);
    // Ten steps cover the ten pixels from -10 to 0, so step k puts the moving part at k - 10, for
    // example -5 at half.
    EXPECT_EQ(Pixels(m_Cells, 2), Expected(true, k - 10, 0));
    EXPECT_EQ(Pixels(m_Cells, 3), Expected(false, k - 10, 0));
  }
  // The expected pictures must themselves differ by position and by the part that moves, or the
  // comparisons above could not tell a wrong one.
  EXPECT_NE(Expected(true, -5, 0), Expected(true, 0, 0));
  EXPECT_NE(Expected(true, -5, 0), Expected(false, -5, 0));
}

TEST_F(ZpbFile, ShowingHidingAndTheMarker) {
  auto& f = Open("#PBD=0,1,100,0,10,1,0,0,-10,0,0,1,100,0,10,1,0,0,-10,0\n#PBA=1,1,100,20,0,10");
  // Handles 0 and 1 are the bars, 2 and 3 their markers. Bar 0 has a marker handle although no
  // #PBA names it.
  ASSERT_EQ(m_Cells.GetDrawCount(), 4);
  EXPECT_EQ(m_Cells.DrawGetCell(0), nullptr);
  int x = -1, y = -1;
  // Works while the bar is hidden, and gives the position at empty, 0, 10.
  f.BarGetMarkPos(1, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 10));

  f.BarShow(1, 30, 40);
  ASSERT_NE(m_Cells.DrawGetCell(1), nullptr);
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_X, 30);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), 1);
  f.BarSetValueInt(1, 55);
  f.BarGetMarkPos(1, &x, &y);
  // 55 is step 5 of 10, halfway from 0, 10 to 100, 20. Taken from the value itself, x would be 55.
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 15));
  m_Cells.Update();
  // The marker is placed relative to the bar: 30 + 50 and 40 + 15.
  EXPECT_EQ(m_Cells.DrawGetInfo(3)->m_X, 80);
  EXPECT_EQ(m_Cells.DrawGetInfo(3)->m_Y, 55);
  // Bar 0 has no marker.
  f.BarShow(0, 0, 0);
  EXPECT_EQ(m_Cells.AnimGetNumber(2), -1);

  f.BarHide(1);
  EXPECT_EQ(m_Cells.DrawGetCell(1), nullptr);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), -1);
  EXPECT_TRUE(m_Capture.lines.empty());

  // The numbers just outside the two bars. Each of the four calls reports one line and leaves the
  // handles as they are.
  for (int bar : {-1, 2}) {
    m_Capture.lines.clear();
    f.BarShow(bar, 0, 0);
    f.BarHide(bar);
    f.BarSetValueInt(bar, 1);
    f.BarGetMarkPos(bar, &x, &y);
    EXPECT_EQ(m_Capture.lines.size(), 4u);
    EXPECT_TRUE(m_Capture.Has("プログレスバー番号が不正な値です."_sj));
  }
  EXPECT_EQ(m_Cells.GetDrawCount(), 4);
}

TEST_F(ZpbFile, AMarkerOfABarThatIsNotThereStopsTheMarkers) {
  auto& f = Open("#PBD=0,1,100,0,10,1,0,0,-10,0,0,1,100,0,10,1,0,0,-10,0\n#PBA=0,1,0,0,5,5,2,1,0,0,0,0,1,1,0,0,7,7");
  EXPECT_TRUE(m_Capture.Has("プログレスバー番号が不正な値です."_sj));
  EXPECT_EQ(f.Bars()[0].m_MarkerAnime, 1);
  EXPECT_EQ(f.Bars()[0].m_MarkerX, 5);
  // The third tuple names a bar that exists, but reading ended at the second, so its marker is
  // never set.
  EXPECT_EQ(f.Bars()[1].m_MarkerAnime, -1);
}

TEST_F(ZpbFile, AShortBarTupleEndsTheBarsAndTheMarkers) {
  auto& f = Open("#PBD=0,1,100,0,10,1,0,0,-10,0,0,1,100\n#PBA=0,1,0,0,5,5");
  // The second tuple has three of its ten numbers and makes no bar. The #PBA line is complete, yet
  // bar 0 gets no marker from it.
  EXPECT_EQ(f.Bars().size(), 1u);
  EXPECT_EQ(f.Bars()[0].m_MarkerAnime, -1);
  // The two cells of the file and one composite; the broken bar adds none.
  EXPECT_EQ(m_Cells.GetCellCount(), 3);
}

TEST_F(ZpbFile, AMissingFileIsReportedAndHasNoBars) {
  auto& f = Load("gone.zpb");
  EXPECT_TRUE(m_Capture.Has("gone.zpb"));
  EXPECT_TRUE(f.Bars().empty());
  EXPECT_EQ(m_Cells.GetCellCount(), 0);
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
}

}  // namespace
