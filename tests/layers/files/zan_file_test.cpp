// The animation layer file: built by the factory, its cells from its
// definition lines, its animations from its labels, and the operations it
// hands to its cell control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "layers/cell_testing.h"
#include "layers/files/zan_file.h"
#include "layers/layer.h"
#include "platform/sj.h"

namespace {

// Loads animation layer files and checks what they leave in a cell control. Open takes the road
// the engine's names take, from file name to type to factory, then connects the control before
// loading, because the definition lines create cells in it. The control belongs to the fixture and
// so outlives a file held by a test, which matters because a file detaches its lines from the
// control when destroyed.
class ZanFile : public cell_testing::Screen {
 protected:
  std::unique_ptr<ZLayerFile> Open(const std::string& name) {
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType(name), name);
    EXPECT_NE(file, nullptr);
    // The expectation above does not stop the function, so a null file must return here before it
    // is used.
    if (!file) return file;
    file->SetCellControl(&m_Cells);
    file->Load(name);
    return file;
  }
  ZCellControl m_Cells;
};

TEST_F(ZanFile, TheFactoryBuildsItAndItsAnimationsRunFromItsLabels) {
  WriteZga("strip.zga", 4, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
  // The 4 x 2 strip is cut into two 2 x 2 cells, and cell 1 gets the offset 3, 4.
  WriteLines("walk.zan", "$CGF=\"strip.zga\"\n#UNT=0,0,2,1\n#POS=1,3,4\n:1\n@ADR 0,10,10\n@CWT 20\n@ADR 1,10,10\n@CED");
  auto file = Open("walk.zan");
  ASSERT_NE(dynamic_cast<ZZanFile*>(file.get()), nullptr);
  EXPECT_EQ(m_Cells.GetCellCount(), 2);
  EXPECT_EQ(m_Cells.GetDefinitionFile()->GetFileName(), "walk.zan");
  file->AnimPlay(2, 1);
  EXPECT_TRUE(file->AnimIsPlaying(2));
  EXPECT_EQ(file->AnimGetNumber(2), 1);
  m_Cells.Update();
  // The second update passes the wait, shows cell 1 and reaches the end; the handle keeps that
  // last cell.
  m_Cells.Update();
  EXPECT_FALSE(file->AnimIsPlaying(2));
  EXPECT_EQ(m_Cells.DrawGetCell(2)->m_OffsetX, 3);
  DrawAll(m_Cells);
  // Position 10, 10 plus offset 3, 4 puts the cell's first pixel, strip value 3, at 13, 14 and its
  // last, value 8, at 14, 15.
  EXPECT_EQ(Rgb(13, 14), 0x000003u);
  EXPECT_EQ(Rgb(14, 15), 0x000008u);
  // Destroyed, the file leaves the control without its lines.
  file.reset();
  EXPECT_EQ(m_Cells.GetDefinitionFile(), nullptr);
}

TEST_F(ZanFile, TheNullFileIsAnEmptyPage) {
  auto file = Open(":Null.zan");
  EXPECT_EQ(m_Cells.GetCellCount(), 0);
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
  // Asking for an animation the page does not have must neither start one nor report an error.
  file->AnimRequest(0, 3);
  m_Cells.Update();
  EXPECT_FALSE(file->AnimIsPlaying(0));
  EXPECT_TRUE(m_Capture.lines.empty());
}

TEST_F(ZanFile, AMissingFileIsReportedAndLeavesNoCells) {
  auto file = Open("gone.zan");
  EXPECT_EQ(m_Cells.GetCellCount(), 0);
  EXPECT_TRUE(m_Capture.Has("gone.zan"));
}

TEST_F(ZanFile, ReservingOrderingAndCellOperations) {
  WriteLines("a.zan", "#EFC=0,4,4,0,0,0,0,0");
  WriteZga("p.zga", 2, 1, {0xFF102030, 0xFF405060});
  auto file = Open("a.zan");

  // Reserving only grows: a smaller request afterwards leaves the count as it is.
  file->DrawReserve(3);
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);
  file->DrawReserve(2);
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);
  file->CellReserve(4);
  EXPECT_EQ(m_Cells.GetCellCount(), 4);
  file->CellReserve(1);
  EXPECT_EQ(m_Cells.GetCellCount(), 4);

  EXPECT_FALSE(m_Cells.IsSortedDrawing());
  // The first order given switches the control to sorted drawing.
  file->DrawSetOrder(0, 5);
  EXPECT_TRUE(m_Cells.IsSortedDrawing());
  file->DrawSetOrder(1, -1);
  // Handle 2 never got an order and lands between -1 and 5.
  EXPECT_EQ(m_Cells.DrawGetOrder(), (std::vector<int>{1, 2, 0}));

  // Declared before the file that points to it, so that it is destroyed after it.
  ZCellControl other;
  ZZanFile second;
  second.SetCellControl(&other);
  second.AnimSet(0, 9);
  second.AnimSetPosOrder(0, 7, 8, 2);
  EXPECT_TRUE(other.IsSortedDrawing());
  EXPECT_EQ(other.DrawGetInfo(0)->m_Z, 2);

  // The name carries a key colour as well as the file; the matching pixel stays in the plane and
  // the cell becomes keyed.
  file->CellLoadAt(1, 5, 6, ":&405060:p.zga");
  int w = 0, h = 0;
  file->CellGetSize(1, &w, &h);
  EXPECT_EQ(std::make_tuple(w, h), std::make_tuple(2, 1));
  EXPECT_EQ(file->CellGetPixel(1, 1, 0), 0xFF405060u);
  m_Cells.DrawSetCell(0, 1);
  EXPECT_EQ(m_Cells.DrawGetCell(0)->m_OffsetX, 5);
  EXPECT_EQ(m_Cells.DrawGetCell(0)->m_OffsetY, 6);
  EXPECT_TRUE(m_Cells.DrawGetCell(0)->m_Keyed);

  file->CellCreateFillAt(2, -3, 4, 6, 5, 0x80112233, true);
  file->CellGetSize(2, &w, &h);
  EXPECT_EQ(std::make_tuple(w, h), std::make_tuple(6, 5));
  m_Cells.DrawSetCell(0, 2);
  EXPECT_EQ(m_Cells.DrawGetCell(0)->m_OffsetX, -3);

  file->CellSetDrawKey(2, 1, true, 0x00ABCDEF);
  const ZCell& cell = *m_Cells.DrawGetCell(0);
  EXPECT_EQ(cell.m_DefaultInfo.m_DrawMode, 1);
  EXPECT_TRUE(cell.m_Keyed);
  int pw, ph;
  RECT r;
  EXPECT_EQ(file->CellGetBits(2, &pw, &ph, &r), file->CellGetPlane(2, &pw, &ph, &r)->GetPixels());
  EXPECT_TRUE(m_Capture.lines.empty());
}

// The built-in dialog's blinking choice mark, read as plain cell and
// animation lines: four rounds of 100 ms on and 80 ms off at 20 ms frames,
// then its end.
TEST_F(ZanFile, TheDialogMarkRunsToItsEndInTheThirtySeventhFrame) {
  auto file = std::make_unique<ZZanFile>();
  file->SetCellControl(&m_Cells);
  file->Load(":TWO.zdg");
  ASSERT_EQ(m_Cells.GetCellCount(), 3);
  file->AnimPlay(0, 2);
  // At 20 ms a frame, one round of 100 + 80 ms takes 9 frames and four take 36, so the mark still
  // plays in frame 36 and ends in the next.
  zvn::SetFrameTime(20);
  int shownFrames = 0;
  for (int frame = 1; frame <= 36; ++frame) {
    m_Cells.Update();
    ASSERT_TRUE(file->AnimIsPlaying(0)) << frame;
    // The mark is off when the handle has no cell. On for 100 ms means 5 frames a round, 20 in
    // total.
    shownFrames += m_Cells.DrawGetCell(0) != nullptr;
  }
  EXPECT_EQ(shownFrames, 4 * 5);
  m_Cells.Update();
  EXPECT_FALSE(file->AnimIsPlaying(0));
}

}  // namespace
