// Cells and draw handles: plane sharing, handle numbers and ids, draw
// order, fades and the refusals of numbers that name nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "cell_testing.h"
#include "platform/sj.h"

namespace {

using cell_testing::Screen;

// Drives ZCellControl through its public calls and checks what comes back: counts, ids, pixels,
// draw order and captured log lines. Cells hold pictures, and draw handles point at cells, so a
// typical test adds cells, fills or loads them, shows them through handles and then deletes or
// changes something. The checks after that look at who still owns a plane, which handles still
// show a cell and how numbers have shifted. The fixture supplies the picture writer, the drawing
// helpers and m_Capture, so a test can also prove that nothing was logged. Tests build their own
// controls, so cell and handle numbers start at 0 in each new control.
class CellControl : public Screen {};

// Shows the cell in a temporary handle to reach its m_Plane, then removes that handle. The result
// is weak on purpose: a shared_ptr held by the test would keep the plane alive and hide whether
// the cells released it. The removal takes every handle of key 99, so callers must keep that key
// free.
std::weak_ptr<CDIBPlane> PlaneOf(ZCellControl& cells, int c) {
  const int h = cells.DrawAdd(1, 99);
  cells.DrawSetCell(h, c);
  std::weak_ptr<CDIBPlane> plane = cells.DrawGetCell(h)->m_Plane;
  cells.DrawDeleteByKey(99);
  return plane;
}

TEST_F(CellControl, CountsOfZeroAddNothing) {
  ZCellControl cells;
  EXPECT_EQ(cells.CellAdd(0, 1), -1);
  EXPECT_EQ(cells.DrawAdd(0, 1), -1);
  EXPECT_EQ(cells.DrawAdd(-3, 1), -1);
  EXPECT_EQ(cells.GetCellCount(), 0);
  EXPECT_EQ(cells.GetDrawCount(), 0);
  // With two handles present, index 0 is a valid place, so the insert below is tested for its zero
  // count and not for a bad index.
  cells.DrawAdd(2, 0);
  EXPECT_EQ(cells.DrawInsert(0, 0, 1), 0);
  EXPECT_EQ(cells.GetDrawCount(), 2);
  // CellAdd returns the number of the first new cell: three cells take 0 to 2, so the next call
  // gives 3.
  EXPECT_EQ(cells.CellAdd(3, 0), 0);
  EXPECT_EQ(cells.CellAdd(2, 0), 3);
}

TEST_F(CellControl, CellsOfOneFileShareAPlaneUntilTheLastLetsGo) {
  // Pixels are listed row by row, so (1, 1) is the fourth value, 0xFFAABBCC.
  WriteZga("a.zga", 2, 2, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
  ZCellControl cells;
  cells.CellAdd(1, 1);
  cells.CellAdd(1, 2);
  cells.CellAdd(1, 3);
  cells.CellLoad(0, "a.zga");
  cells.CellLoad(1, "a.zga");
  cells.CellLoad(2, "a.zga");
  auto plane = PlaneOf(cells, 0);
  ASSERT_FALSE(plane.expired());
  EXPECT_EQ(plane.lock(), PlaneOf(cells, 1).lock());
  EXPECT_EQ(plane.lock(), PlaneOf(cells, 2).lock());

  // Deleting cell 0 moves the other two down, so from here 0 and 1 are the former cells 1 and 2.
  cells.CellDeleteByKey(1);
  ASSERT_EQ(cells.GetCellCount(), 2);
  EXPECT_EQ(cells.CellGetPixel(0, 1, 1), 0xFFAABBCC);
  // CellFree drops the picture but keeps the cell, so no renumbering follows and cell 1 is now the
  // plane's last owner.
  cells.CellFree(0);
  EXPECT_FALSE(plane.expired());
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0xFF112233);
  cells.CellDeleteAll();
  EXPECT_TRUE(plane.expired());
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(CellControl, DeletingByKeyEmptiesTheHandlesThatShowedThoseCellsOnly) {
  ZCellControl cells;
  // The keys give cells 0, 2 and 4 to key 1. After the deletion, the former cells 1 and 3 are
  // numbered 0 and 1.
  for (int key : {1, 2, 1, 3, 1}) cells.CellAdd(1, key);
  cells.DrawAdd(6, 0);
  for (int h = 0; h < 5; ++h) cells.DrawSetCell(h, h);
  // Two handles show cell 3, so the test also covers a cell that is shown twice.
  cells.DrawSetCell(5, 3);
  // Taken before the deletion and compared after it: the surviving cells must stay at the same
  // address although their numbers change, because handles point at them.
  const ZCell* two = cells.DrawGetCell(1);
  const ZCell* three = cells.DrawGetCell(3);
  cells.CellDeleteByKey(1);
  ASSERT_EQ(cells.GetCellCount(), 2);
  const std::vector<const ZCell*> shown = {nullptr, two, nullptr, three, nullptr, three};
  for (int h = 0; h < 6; ++h) EXPECT_EQ(cells.DrawGetCell(h), shown[static_cast<std::size_t>(h)]) << h;
  // No cell holds key 9, so the call must change nothing.
  cells.CellDeleteByKey(9);
  EXPECT_EQ(cells.GetCellCount(), 2);
}

TEST_F(CellControl, ReloadingTheSameNameKeepsThePlaneAndAnEmptyNameOwnsNone) {
  WriteZga("a.zga", 1, 1, {0xFF010203});
  ZCellControl cells;
  cells.CellAdd(2, 0);
  cells.CellLoad(0, "a.zga");
  auto plane = PlaneOf(cells, 0);
  // Loading the name a cell already has must not swap its plane for another one.
  cells.CellLoad(0, "a.zga");
  EXPECT_EQ(PlaneOf(cells, 0).lock(), plane.lock());
  cells.CellLoad(0, "");
  EXPECT_TRUE(plane.expired());
  int w = -1, h = -1;
  RECT r;
  EXPECT_EQ(cells.CellGetPlane(0, &w, &h, &r), nullptr);
  // A cell that owns no plane reports the screen's size. The variables start at -1, so an
  // untouched value would fail the checks.
  cells.CellGetSize(0, &w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
}

TEST_F(CellControl, AMissingFileLeavesAnEmptyPlaneUnderItsName) {
  ZCellControl cells;
  cells.CellAdd(2, 0);
  cells.CellLoad(0, "missing.zga");
  // The failed load logs exactly one line, yet the cell still gets a plane object, one whose pixel
  // pointer is null. Code that takes a plane from a cell therefore has to check the pixels as
  // well.
  ASSERT_EQ(m_Capture.lines.size(), 1u);
  EXPECT_NE(m_Capture.lines[0].find(std::string("missing.zga") + "が見つかりません."_sj), std::string::npos);
  int w = -1, h = -1;
  RECT r;
  CDIBPlane* plane = cells.CellGetPlane(0, &w, &h, &r);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetPixels(), nullptr);
  // The second cell finds the name and shares the empty plane, silently.
  cells.CellLoad(1, "missing.zga");
  EXPECT_EQ(cells.CellGetPlane(1, &w, &h, &r), plane);
  EXPECT_EQ(m_Capture.lines.size(), 1u);
  cells.DrawSetCellPos(0, 0, 0, 0);
  // Drawing a plane without pixels must be harmless and leave the screen at 0.
  DrawAll(cells);
  EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(CellControl, LoadingIntoASharedPlaneLeavesTheOtherCellsPicture) {
  WriteZga("a.zga", 1, 1, {0xFF0000AA});
  WriteZga("b.zga", 1, 1, {0xFF0000BB});
  ZCellControl cells;
  cells.CellAdd(2, 0);
  cells.CellLoad(0, "a.zga");
  cells.CellLoad(1, "a.zga");
  // Both cells hold a.zga's plane at this point. The new picture must go to a plane of cell 1's
  // own, or cell 0 would change with it.
  cells.CellLoadFile(1, "b.zga");
  EXPECT_EQ(cells.CellGetPixel(0, 0, 0), 0xFF0000AAu);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0xFF0000BBu);
}

TEST_F(CellControl, InsertedHandlesTakeTheirPlaceAndNewIds) {
  ZCellControl cells;
  cells.DrawAdd(5, 0);
  std::vector<int> ids;
  // Ids start at 1, which leaves 0 free to mean no handle in DrawGetId.
  for (int h = 0; h < 5; ++h) ids.push_back(cells.DrawGetId(h));
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  // The new handles take numbers 2 to 4 and push the old handle 2, with id 3, to 5, the number
  // returned here. Ids stay with their handles while numbers shift, and the new ones run
  // downwards: 8, 7, 6.
  EXPECT_EQ(cells.DrawInsert(2, 3, 7), 5);
  ASSERT_EQ(cells.GetDrawCount(), 8);
  EXPECT_EQ(cells.DrawGetId(2), 8);
  EXPECT_EQ(cells.DrawGetId(3), 7);
  EXPECT_EQ(cells.DrawGetId(4), 6);
  EXPECT_EQ(cells.DrawGetId(5), 3);
  EXPECT_EQ(cells.DrawGetInfo(3)->m_Key, 7);
  EXPECT_EQ(cells.DrawFindId(7), 3);
  // An unknown id gives -1 and not 0, because 0 is a valid handle number.
  EXPECT_EQ(cells.DrawFindId(42), -1);
  EXPECT_EQ(cells.DrawGetId(8), 0);
  EXPECT_EQ(cells.DrawGetId(-1), 0);

  ZCellControl five;
  five.DrawAdd(5, 0);
  // Index 5 equals the count and is already out of range: inserting cannot append. Both refusals
  // return 0, add nothing and log an entry each.
  EXPECT_EQ(five.DrawInsert(5, 1, 0), 0);
  EXPECT_EQ(five.DrawInsert(-1, 1, 0), 0);
  EXPECT_EQ(five.GetDrawCount(), 5);
  ASSERT_EQ(m_Capture.logged().size(), 2u);
  EXPECT_EQ(m_Capture.logged()[0], "ZCellControl::DrawInsert() start_indexが範囲外"_sj);
}

TEST_F(CellControl, IdsAreNotReusedWhileTheirHandlesLiveAndFreeKeysFillGaps) {
  ZCellControl cells;
  cells.DrawAdd(3, 0);
  cells.DrawAdd(1, 2);
  // Ids 1 to 3 go away and id 4 moves down to handle 0. The next two handles get 5 and 6, so the
  // count of live handles cannot serve as the source of ids.
  cells.DrawDeleteByKey(0);
  cells.DrawAdd(2, 1);
  EXPECT_EQ(cells.DrawGetId(0), 4);
  EXPECT_EQ(cells.DrawGetId(1), 5);
  EXPECT_EQ(cells.DrawGetId(2), 6);
  // The remaining handles have keys 2, 1 and 1, so the lowest free key is 0. For the cells below,
  // keys 0, 1 and 3 leave the gap at 2.
  EXPECT_EQ(cells.DrawGetFreeKey(), 0);
  cells.CellAdd(1, 0);
  cells.CellAdd(1, 1);
  cells.CellAdd(1, 3);
  EXPECT_EQ(cells.CellGetFreeKey(), 2);
}

TEST_F(CellControl, SortedDrawingOrdersByZThenTheHigherHandleFirst) {
  struct Case {
    std::vector<int> z;
    std::vector<int> order;
  };
  // Each order lists handle numbers from first drawn to last. In the third case handle 1 (z -1)
  // comes first, then 3 (z 0), then the two at z 5 with the higher handle ahead: 2, 0.
  const Case cases[] = {
      {{0, 0, 0}, {2, 1, 0}},
      {{3, 1, 2}, {1, 2, 0}},
      {{5, -1, 5, 0}, {1, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.DrawAdd(static_cast<int>(c.z.size()), 0);
    // The z values are set before sorted drawing is switched on, so the whole order has to be
    // built at once. The next test covers moving one handle within an existing order.
    for (size_t h = 0; h < c.z.size(); ++h) cells.DrawSetOrder(static_cast<int>(h), c.z[h]);
    cells.SetSortedDrawing(true);
    EXPECT_EQ(cells.DrawGetOrder(), c.order);
  }
}

TEST_F(CellControl, ChangedOrdersMovePastEqualZ) {
  struct Case {
    int handle;
    int z;
    std::vector<int> order;
  };
  // From three handles at z 0, drawn 2, 1, 0.
  const Case cases[] = {
      {2, 5, {1, 0, 2}},
      {0, -1, {0, 2, 1}},
      {1, 0, {2, 1, 0}},
      {2, 0, {2, 1, 0}},
  };
  // Sorting is on before the z value changes, so only the one handle moves: z 5 sends handle 2 to
  // the end, z -1 brings handle 0 to the front, and setting the z it already has leaves the order
  // alone.
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.DrawAdd(3, 0);
    cells.SetSortedDrawing(true);
    cells.DrawSetOrder(c.handle, c.z);
    EXPECT_EQ(cells.DrawGetOrder(), c.order) << c.handle << " to " << c.z;
  }
  // A handle added later is drawn last until the order is rebuilt.
  ZCellControl cells;
  cells.DrawAdd(2, 0);
  cells.SetSortedDrawing(true);
  cells.DrawAdd(1, 0);
  EXPECT_EQ(cells.DrawGetOrder(), (std::vector<int>{1, 0, 2}));
  // The rebuild applies the tie rule again, so handle 2, equal in z, goes from last to first.
  cells.DrawSortOrder();
  EXPECT_EQ(cells.DrawGetOrder(), (std::vector<int>{2, 1, 0}));
}

TEST_F(CellControl, SettingACellGrowsHandlesOnlyWithAPosition) {
  ZCellControl cells;
  cells.CellAdd(1, 0);
  cells.DrawAdd(2, 0);
  // Without a position, a handle past the last is ignored silently, while DrawSetCellPos below
  // creates every handle up to 7 and so brings the count to 8.
  cells.DrawSetCell(7, 0);
  EXPECT_EQ(cells.GetDrawCount(), 2);
  cells.DrawSetCellPos(7, 0, 3, 4);
  ASSERT_EQ(cells.GetDrawCount(), 8);
  EXPECT_NE(cells.DrawGetCell(7), nullptr);
  EXPECT_EQ(cells.DrawGetInfo(7)->m_X, 3);
  EXPECT_EQ(cells.DrawGetInfo(7)->m_Y, 4);
  // A cell number past the last leaves what the handle showed.
  cells.DrawSetCell(7, 5);
  // The bad cell number cancels the whole call, position included, so m_X stays 3.
  cells.DrawSetCellPos(7, 5, 9, 9);
  EXPECT_NE(cells.DrawGetCell(7), nullptr);
  EXPECT_EQ(cells.DrawGetInfo(7)->m_X, 3);
  // A cell number of -1 is a valid request to show nothing, unlike one past the last: the handle
  // is emptied and still takes the new position.
  cells.DrawSetCellPos(7, -1, 9, 9);
  EXPECT_EQ(cells.DrawGetCell(7), nullptr);
  EXPECT_EQ(cells.DrawGetInfo(7)->m_X, 9);
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(CellControl, BadHandleAndCellNumbersAreRefusedWithALine) {
  const std::string negative = "不適切なアニメ・ハンドルが指定されています."_sj;
  const std::string tooLarge = "描画ハンドル番号が大きすぎます.(65537)"_sj;
  const std::string noCell = "存在しないCG番号が指定されています."_sj;
  // Each entry has a label, one call that must be refused and the text its log line must contain.
  // The lambdas capture nothing, which lets them convert to plain function pointers.
  const std::vector<std::tuple<const char*, void (*)(ZCellControl&), std::string>> cases = {
      {"negative handle", [](ZCellControl& c) { c.DrawSetPos(-1, 1, 1); }, negative},
      {"negative alpha handle", [](ZCellControl& c) { c.DrawSetAlpha(-2, 1); }, negative},
      {"handle past the limit", [](ZCellControl& c) { c.DrawSetPos(65537, 1, 1); }, tooLarge},
      {"cell position past the limit", [](ZCellControl& c) { c.DrawSetCellPos(65537, 0, 0, 0); }, tooLarge},
      {"adding past the limit", [](ZCellControl& c) { c.DrawAdd(65538, 0); }, tooLarge},
      {"offset of no cell", [](ZCellControl& c) { c.CellSetOffset(1, 2, 3); }, noCell},
      {"fill of a negative cell", [](ZCellControl& c) { c.CellCreateFill(-1, 2, 2, 0, false); }, noCell},
      {"blit from no cell", [](ZCellControl& c) { c.CellBlt(4, nullptr, 0, 0, 0); }, noCell},
      {"fade of no cell", [](ZCellControl& c) { c.CellSetFade(9, 0, 1); }, noCell},
  };
  for (const auto& [what, act, line] : cases) {
    // The captured lines are cleared and a new control is built per case, so exactly one line must
    // come from the call under test. The counts then prove that a refused call did not grow the
    // handles partway.
    m_Capture.lines.clear();
    ZCellControl cells;
    cells.CellAdd(1, 0);
    act(cells);
    EXPECT_EQ(cells.GetDrawCount(), 0) << what;
    EXPECT_EQ(cells.GetCellCount(), 1) << what;
    ASSERT_EQ(m_Capture.lines.size(), 1u) << what;
    EXPECT_NE(m_Capture.lines[0].find(line), std::string::npos) << what << ": " << m_Capture.lines[0];
  }
  ZCellControl cells;
  // 65536 is the highest handle number allowed. Handles 0 to 65536 make a count of 65537, while
  // number 65537 is refused above.
  cells.DrawSetPos(65536, 1, 1);
  EXPECT_EQ(cells.GetDrawCount(), 65537);
}

TEST_F(CellControl, FadesStepEveryFrameAndEndAt255) {
  struct Case {
    int level;
    int step;
    std::vector<int> levels;
    bool onAtEnd;
  };
  // The step is added once per Update and the result is held within 0 to 255. From 0 by 32, seven
  // frames reach 224 and the eighth would be 256, so it ends at 255 and switches the fade off.
  // From 20 by -15 the level goes 5, then 0, and the fade stays on, because only reaching 255 ends
  // it.
  const Case cases[] = {
      {0, 32, {32, 64, 96, 128, 160, 192, 224, 255}, false},
      {250, 10, {255}, false},
      {255, 1, {255}, false},
      {20, -15, {5, 0, 0}, true},
  };
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.CellAdd(1, 0);
    cells.CellCreateFill(0, 4, 4, 0xFFFFFF, false);
    // No handle exists yet, so the one created on the next line has to pick up the fade from its
    // cell.
    cells.CellSetFade(0, c.level, c.step);
    cells.DrawSetCellPos(0, 0, 0, 0);
    std::vector<int> levels;
    for (size_t i = 0; i < c.levels.size(); ++i) {
      cells.Update();
      levels.push_back(cells.DrawGetInfo(0)->m_FadeLevel);
    }
    EXPECT_EQ(levels, c.levels) << c.level << " by " << c.step;
    EXPECT_EQ(cells.DrawGetInfo(0)->m_FadeOn, c.onAtEnd);
  }
}

TEST_F(CellControl, AFadeInTextRecordFadesEveryHandleThatShowsIt) {
  ZCellControl cells;
  cells.CellAdd(1, 0);
  ZTextDrawInfo record;
  // The record alone asks for the fade; CellSetFade is not called here. Both handles start at
  // level 0, and eight updates are enough to finish.
  record.m_FadeIn = 1;
  cells.CellCreateText(0, record);
  cells.DrawSetCellPos(0, 0, 0, 0);
  cells.DrawSetCellPos(1, 0, 5, 5);
  for (int h = 0; h < 2; ++h) {
    EXPECT_TRUE(cells.DrawGetInfo(h)->m_FadeOn);
    EXPECT_EQ(cells.DrawGetInfo(h)->m_FadeLevel, 0);
  }
  for (int frame = 0; frame < 8; ++frame) cells.Update();
  EXPECT_FALSE(cells.DrawGetInfo(1)->m_FadeOn);
  EXPECT_EQ(cells.DrawGetInfo(1)->m_FadeLevel, 255);
  EXPECT_EQ(cells.DrawGetInfo(1)->m_SrcMul, 0xFFFFFFu);
}

// Paints each drawn record 2 x 1 with the number of the draw, so a cell's
// pixels tell which draw they came from.
class CountingRenderer : public ZTextRendererInterface {
 public:
  // The renderer is a global setting, so the object registers itself for its own lifetime. The
  // destructor must unset it, or later tests would call a destroyed object; two of these alive at
  // once would replace each other.
  CountingRenderer() { ZTextDrawInfo::SetRenderer(this); }
  ~CountingRenderer() override { ZTextDrawInfo::SetRenderer(nullptr); }
  void Measure(const ZTextDrawInfo&, int* w, int* h) override {
    *w = 2;
    *h = 1;
  }
  // The count goes up before it is used, so the first draw paints 0xFF000001.
  void Draw(const ZTextDrawInfo&, CDIBPlane& plane) override { plane.Clear(0xFF000000u | ++draws, nullptr); }
  uint32_t draws = 0;
};

TEST_F(CellControl, AnEqualRecordReusesTheCellDrawnFromOne) {
  CountingRenderer renderer;
  ZCellControl cells;
  cells.CellAdd(6, 0);
  ZTextDrawInfo a, b;
  a.m_Text = "a";
  b.m_Text = "a";
  b.m_X = 40;  // position, speed and F are not compared
  b.m_Speed = 3;
  cells.CellCreateText(0, a);
  cells.CellCreateText(1, b);
  // The second cell was filled without calling the renderer, although b differs from a in position
  // and speed.
  EXPECT_EQ(renderer.draws, 1u);
  // Copies come from the cell that was drawn, as it is now.
  cells.CellSetPixel(0, 0, 0, 0xFF000009u);
  // Cell 2 repeats the edited pixel of cell 0, the one that was drawn. Cell 1 was copied before
  // the edit and keeps the 1 of the first draw.
  cells.CellCreateText(2, a);
  EXPECT_EQ(cells.CellGetPixel(2, 0, 0), 0xFF000009u);
  EXPECT_EQ(cells.CellGetPixel(1, 0, 0), 0xFF000001u);
  ZTextDrawInfo c = a;
  c.m_Color = 0x123456;
  cells.CellCreateText(3, c);
  EXPECT_EQ(renderer.draws, 2u);
  // Cells that no longer hold their text are not found; a deleted one
  // leaves no dangling entry.
  cells.CellFree(0);
  // Cells 1 and 2 still hold copies of this text, but copies are not used as sources. With the
  // drawn cell freed, the record has to be drawn again.
  cells.CellCreateText(4, a);
  EXPECT_EQ(renderer.draws, 3u);
  EXPECT_EQ(cells.CellGetPixel(4, 0, 0), 0xFF000003u);
  // Cell 4 is now the drawn one, and b equals its record, so cell 5 gets the picture of draw 3.
  cells.CellCreateText(5, b);
  EXPECT_EQ(cells.CellGetPixel(5, 0, 0), 0xFF000003u);
  cells.CellDeleteAll();
  cells.CellAdd(2, 0);
  cells.CellCreateText(0, a);
  EXPECT_EQ(renderer.draws, 4u);
  // Ruby strings are compared too.
  ZTextDrawInfo ruby = a;
  ruby.m_Ruby = {"x"};
  cells.CellCreateText(1, ruby);
  EXPECT_EQ(renderer.draws, 5u);
}

// Equal letters may hold one plane between them: whatever changes one, the
// drawn cell or a copy of it, leaves the others as they were, and a plane
// shared on purpose stays shared with the letter alone.
TEST_F(CellControl, ChangingALetterLeavesItsEqualsAlone) {
  CountingRenderer renderer;
  ZTextDrawInfo a;
  a.m_Text = "a";
  constexpr uint32_t kNew = 0xFF000009u;
  // One way to change a letter. The function gets the number of the cell to change and may use
  // cell 3, filled with kNew, as a source and cell 4 as a spare.
  struct Case {
    const char* name;
    void (*change)(ZCellControl&, int);
    bool key = false;  // changes the colour key, not the pixels
  };
  const Case cases[] = {
      {"pixel", [](ZCellControl& c, int n) { c.CellSetPixel(n, 0, 0, kNew); }},
      {"fill", [](ZCellControl& c, int n) { c.CellFillRect(n, 0, 0, 1, 1, kNew); }},
      {"blit", [](ZCellControl& c, int n) { c.CellBlt(3, nullptr, n, 0, 0); }},
      {"keyed blit", [](ZCellControl& c, int n) { c.CellBltKey(3, nullptr, n, 0, 0); }},
      {"stretch", [](ZCellControl& c, int n) { c.CellStretchBlt(3, nullptr, n, nullptr); }},
      {"plane", [](ZCellControl& c, int n) {
         int w = 0, h = 0;
         RECT r;
         // The caller writes straight through the returned pointer, so CellGetPlane must already
         // have separated the cell from its equals when it hands the plane out.
         c.CellGetPlane(n, &w, &h, &r)->Clear(kNew, nullptr);
       }},
      {"shared plane", [](ZCellControl& c, int n) {
         // Here the sharing is wanted: a write through cell 4 must show up in cell n, but not in
         // the other equal letters.
         c.CellSharePlane(4, n);
         c.CellSetPixel(4, 0, 0, kNew);
       }},
      {"key colour", [](ZCellControl& c, int n) { c.CellSetKeyColor(n, 0x000009); }, true},
      {"key pixel", [](ZCellControl& c, int n) { c.CellSetKeyFromPixel(n, 1, 0); }, true},
  };
  // The key of a newly made plane serves as the reference for an unchanged one.
  const uint32_t freshKey = CDIBPlane().GetColorKey();
  for (const Case& test : cases) {
    // Cell 0 is the one that was drawn, cells 1 and 2 are its copies. Each takes a turn as the
    // changed one, since separating a copy and separating the source can fail independently.
    for (int changed = 0; changed < 3; ++changed) {
      ZCellControl cells;
      cells.CellAdd(5, 0);
      // The renderer outlives the controls and keeps counting across cases, so the expected pixel
      // is worked out from the count at this point: the single draw for all three cells has number
      // draws + 1.
      const uint32_t draws = renderer.draws;
      for (int c = 0; c < 3; ++c) cells.CellCreateText(c, a);
      cells.CellCreateFill(3, 2, 1, kNew, true);
      const uint32_t drawn = 0xFF000000u | (draws + 1);
      test.change(cells, changed);
      int w = 0, h = 0;
      RECT r;
      if (test.key) {
        EXPECT_NE(cells.CellGetPlane(changed, &w, &h, &r)->GetColorKey(), freshKey) << test.name;
      } else {
        EXPECT_EQ(cells.CellGetPixel(changed, 0, 0), kNew) << test.name << changed;
      }
      for (int other = 0; other < 3; ++other) {
        if (other == changed) continue;
        EXPECT_EQ(cells.CellGetPixel(other, 0, 0), drawn) << test.name << changed << other;
        EXPECT_EQ(cells.CellGetPlane(other, &w, &h, &r)->GetColorKey(), freshKey) << test.name << changed << other;
      }
      // Separating a cell must copy the existing picture. A second rendering would raise this
      // count.
      EXPECT_EQ(renderer.draws, draws + 1) << test.name;
    }
  }
}

TEST_F(CellControl, SetPosMovesClipsWithTheOrigin) {
  ZCellControl cells;
  cells.SetPos(10, 20);
  const RECT clip{1, 2, 30, 40};
  // Handle 0 does not exist yet; setting its clip creates it. The clip is stored with the origin
  // added: 1 + 10, 2 + 20, 30 + 10, 40 + 20.
  cells.DrawSetClip(0, &clip);
  const RECT& stored = *cells.DrawGetInfo(0)->m_Clip;
  EXPECT_EQ(std::tie(stored.left, stored.top, stored.right, stored.bottom), std::make_tuple(11, 22, 40, 60));
  // Stored clips move by the difference between the origins, here -15 and -20, so 11 becomes -4
  // and 22 becomes 2. Adding the new origin to the stored values would count the old one twice.
  cells.SetPos(-5, 0);
  const RECT& moved = *cells.DrawGetInfo(0)->m_Clip;
  EXPECT_EQ(std::tie(moved.left, moved.top, moved.right, moved.bottom), std::make_tuple(-4, 2, 25, 40));
}

TEST_F(CellControl, DeletingAShownCellLeavesTheHandleShowingNothing) {
  ZCellControl cells;
  cells.CellAdd(2, 0);
  cells.CellCreateFill(1, 2, 2, 0xFF0000, false);
  cells.DrawSetCellPos(0, 1, 0, 0);
  // The handle itself survives; only its cell pointer is cleared. Otherwise the drawing below
  // would read a deleted cell.
  cells.CellDeleteAll();
  EXPECT_EQ(cells.DrawGetCell(0), nullptr);
  DrawAll(cells);
  EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(CellControl, ButtonAndAnimationStepsLeavePlainHandlesAlone) {
  ZCellControl cells;
  cells.CellAdd(1, 0);
  cells.CellCreateFill(0, 2, 2, 0xFF, false);
  cells.DrawSetCellPos(0, 0, 3, 4);
  // Update also runs over handles that have neither a button nor an animation, and must leave
  // their position and cell as they are.
  cells.Update();
  EXPECT_EQ(cells.DrawGetInfo(0)->m_X, 3);
  EXPECT_NE(cells.DrawGetCell(0), nullptr);
  EXPECT_TRUE(cells.GetSeManager().IsEnabled());
}

// A deleted cell or handle is taken again for a new one: nothing of its
// old settings stays, as in a control that never had any.
TEST_F(CellControl, ReusedCellsAndHandlesStartAsNewOnes) {
  CountingRenderer renderer;
  // Packs the settings into a tuple so that one comparison covers them. For the size and the clip,
  // only whether they are set is compared.
  const auto info = [](const ZDrawInfo& d) {
    return std::make_tuple(d.m_X, d.m_Y, d.m_DrawMode, d.m_Size.has_value(), d.m_EffectColor, d.m_EffectParam,
                           d.m_AlphaOn, d.m_Alpha, d.m_BrightOn, d.m_Bright, d.m_FadeOn, d.m_FadeLevel, d.m_FadeStep,
                           d.m_Clip.has_value(), d.m_Key, d.m_Z, d.m_Visible, d.m_SrcMul, d.m_DstMul, d.m_EffectFlag);
  };
  // Reads a cell through a temporary handle, as PlaneOf does. The values are copied into the tuple
  // before the handle goes, and planes are reduced to whether they are null, since their addresses
  // would differ between controls.
  const auto cell = [&](ZCellControl& cells, int c) {
    const int h = cells.DrawAdd(1, 50);
    cells.DrawSetCell(h, c);
    const ZCell& k = *cells.DrawGetCell(h);
    auto state = std::make_tuple(k.m_Plane == nullptr, k.m_FileName, k.m_Width, k.m_Height, k.m_SrcRect.has_value(),
                                 k.m_OffsetX, k.m_OffsetY, k.m_Keyed, k.m_Effect, k.m_Composite, k.m_BaseCell,
                                 k.m_MaskCell, k.m_Key, k.m_TextInfo.IsSame(ZTextDrawInfo()), k.m_TextInfo.m_FadeIn,
                                 k.m_HasTextInfo, k.m_LetterPlane, k.m_WorkPlane == nullptr, info(k.m_DefaultInfo));
    cells.DrawDeleteByKey(50);
    return state;
  };
  // Runs once with deletion by key and once with deletion of everything, as either may leave old
  // settings behind.
  for (bool all : {false, true}) {
    ZCellControl used, fresh;
    // Everything in the used control has key 7, so deleting by that key empties it as fully as
    // deleting all. The three cells then get different histories: a text with a fade, a filled
    // picture with many settings, and an effect.
    used.CellAdd(3, 7);
    ZTextDrawInfo text;
    text.m_Text = "a";
    text.m_FadeIn = 1;
    used.CellCreateText(0, text);
    used.CellCreateFill(1, 4, 4, 0x80FFFFFF, true);
    const RECT part{1, 1, 3, 3};
    used.CellSetRect(1, &part);
    used.CellSetOffset(1, 5, 6);
    used.CellSetKeyed(1, true);
    used.CellSetDrawMode(1, 2);
    used.CellSetEffect(1, 3, 0x123456);
    used.CellCreateEffect(2);
    used.DrawAdd(3, 7);
    const RECT clip{0, 0, 10, 10};
    for (int h = 0; h < 3; ++h) {
      used.DrawSetCellPos(h, h, 9, 9);
      used.DrawSetAlpha(h, 50);
      used.DrawSetBright(h, 60);
      used.DrawSetSize(h, 5, 5);
      used.DrawSetClip(h, &clip);
      used.DrawSetOrder(h, 4);
      used.DrawSetVisible(h, false);
    }
    if (all) {
      used.CellDeleteAll();
      used.DrawDeleteAll();
    } else {
      used.CellDeleteByKey(7);
      used.DrawDeleteByKey(7);
    }
    // Both controls get the same calls from here on, so any difference found below must be left
    // over from the deleted cells and handles.
    for (ZCellControl* cells : {&used, &fresh}) {
      cells->CellAdd(3, 8);
      cells->DrawAdd(3, 8);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(info(*used.DrawGetInfo(i)), info(*fresh.DrawGetInfo(i))) << "handle " << i << (all ? " (all)" : "");
      EXPECT_EQ(cell(used, i), cell(fresh, i)) << "cell " << i << (all ? " (all)" : "");
    }
  }
}

// Free keys after random adds, inserts and deletions by key and of all:
// the lowest key of 0 and up that no cell (no handle) holds.
TEST_F(CellControl, FreeKeysFollowEveryAddAndDeletion) {
  // A plain search to check the control's answer against. It starts at 0, so negative keys, which
  // the random steps do use, never count: keys -1, 0 and 2 give 1.
  const auto lowest = [](const std::vector<int>& keys) {
    int k = 0;
    while (std::find(keys.begin(), keys.end(), k) != keys.end()) ++k;
    return k;
  };
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(37);
  const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ZCellControl cells;
  // The cells' keys are tracked here beside the control. The handles need no such list, because
  // their keys are read back after each step.
  std::vector<int> cellKeys;
  for (int step = 0; step < 3000; ++step) {
    // The narrow key range makes repeated keys and gaps frequent, so a key often has several
    // holders and is freed only when the last one goes.
    const int key = uni(-2, 12), n = uni(1, 3);
    switch (uni(0, 9)) {
      case 0:
      case 1:
        cells.CellAdd(n, key);
        cellKeys.insert(cellKeys.end(), static_cast<std::size_t>(n), key);
        break;
      case 2:
        cells.CellDeleteByKey(key);
        std::erase(cellKeys, key);
        break;
      case 3:
        // Deleting all cells is kept to about one step in a hundred, so that enough keys build up
        // in between.
        if (uni(0, 9) == 0) {
          cells.CellDeleteAll();
          cellKeys.clear();
        }
        break;
      case 4:
      case 5:
        cells.DrawAdd(n, key);
        break;
      case 6:
        // An insert needs an existing handle as its place. With none, the random range would run
        // from 0 to -1, which the distribution does not allow.
        if (cells.GetDrawCount() > 0) cells.DrawInsert(uni(0, cells.GetDrawCount() - 1), n, key);
        break;
      case 7:
        cells.DrawDeleteByKey(key);
        break;
      default:
        if (uni(0, 9) == 0) cells.DrawDeleteAll();
        break;
    }
    std::vector<int> drawKeys;
    for (int h = 0; h < cells.GetDrawCount(); ++h) drawKeys.push_back(cells.DrawGetInfo(h)->m_Key);
    // ASSERT stops at the first wrong step, which is the one that broke the bookkeeping; later
    // mismatches would only follow from it.
    ASSERT_EQ(cells.CellGetFreeKey(), lowest(cellKeys)) << "step " << step;
    ASSERT_EQ(cells.DrawGetFreeKey(), lowest(drawKeys)) << "step " << step;
  }
}

}  // namespace
