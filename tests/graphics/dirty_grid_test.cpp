// The screen's dirty-tile grid: marking, runs and the bounding box.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dirty_grid.h"

namespace {

struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

std::vector<Rect> Runs(ZDirtyRectGrid& grid) {
  std::vector<Rect> out;
  grid.RewindRects();
  RECT r;
  while (grid.GetNextRect(&r)) {
    out.push_back({r.left, r.top, r.right, r.bottom});
    if (out.size() > 1000) break;
  }
  return out;
}

Rect Bounds(const ZDirtyRectGrid& grid) {
  RECT r;
  grid.GetBoundingRect(&r);
  return {r.left, r.top, r.right, r.bottom};
}

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

struct Mark {
  int x, y, w, h;
};

struct Case {
  const char* name;
  int width, height;
  std::vector<Mark> marks;
  std::vector<Rect> runs;
  Rect bounds;
};

TEST(DirtyGrid, MarksRunsAndBounds) {
  const Case cases[] = {
      {"one tile's rectangle also marks the next tiles right and down",
       640, 480, {{0, 0, 40, 40}}, {{0, 0, 80, 40}, {0, 40, 80, 80}}, {0, 0, 80, 80}},
      {"a rectangle inside one tile", 640, 480, {{41, 41, 10, 10}}, {{40, 40, 80, 80}}, {40, 40, 80, 80}},
      {"tiles 2, 3 and 5 of the top row make two runs",
       640, 480, {{80, 0, 39, 39}, {120, 0, 39, 39}, {200, 0, 39, 39}},
       {{80, 0, 160, 40}, {200, 0, 240, 40}}, {80, 0, 240, 40}},
      {"a 650-pixel screen has 17 columns, the last ending at 650",
       650, 480, {{645, 100, 2, 2}}, {{640, 80, 650, 120}}, {640, 80, 680, 120}},
      {"a run reaching the row's end stops at the screen's right edge",
       650, 480, {{600, 0, 100, 10}}, {{600, 0, 650, 40}}, {600, 0, 680, 40}},
      {"the last row is cut at the screen's bottom", 640, 470, {{0, 460, 10, 5}}, {{0, 440, 40, 470}},
       {0, 440, 40, 480}},
      {"x = width marks nothing", 640, 480, {{640, 0, 10, 10}}, {}, {640, 480, 0, 0}},
      {"x + w < 0 marks nothing", 640, 480, {{-50, 0, 49, 10}}, {}, {640, 480, 0, 0}},
      {"x = -50, w = 60 marks column 0", 640, 480, {{-50, 0, 60, 10}}, {{0, 0, 40, 40}}, {0, 0, 40, 40}},
      {"a block three tiles high is three runs", 640, 480, {{40, 40, 70, 80}},
       {{40, 40, 120, 80}, {40, 80, 120, 120}, {40, 120, 120, 160}}, {40, 40, 120, 160}},
      {"covering every tile is all-dirty: one full-screen run", 640, 480, {{0, 0, 639, 479}},
       {{0, 0, 640, 480}}, {0, 0, 640, 480}},
      {"all-dirty from a rectangle larger than the screen", 650, 470, {{-10, -10, 1000, 1000}},
       {{0, 0, 650, 470}}, {0, 0, 650, 470}},
      {"far-off sizes do not wrap", 640, 480, {{2147483000, 0, 2000, 10}, {-2147483000, 0, -2000, 10}}, {},
       {640, 480, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZDirtyRectGrid grid;
    grid.Init(c.width, c.height);
    for (const Mark& m : c.marks) grid.AddRect(m.x, m.y, m.w, m.h);
    EXPECT_EQ(Runs(grid), c.runs);
    EXPECT_EQ(Bounds(grid), c.bounds);
  }
}

TEST(DirtyGrid, AllDirtyYieldsOneRunPerRewindAndIgnoresMarks) {
  ZDirtyRectGrid grid;
  grid.Init(640, 480);
  grid.AddRect(100, 100, 1, 1);
  grid.SetAllDirty();
  grid.AddRect(0, 0, 1, 1);  // ignored while all-dirty
  RECT r;
  grid.RewindRects();
  ASSERT_TRUE(grid.GetNextRect(&r));
  EXPECT_EQ(Rect({r.left, r.top, r.right, r.bottom}), Rect({0, 0, 640, 480}));
  EXPECT_FALSE(grid.GetNextRect(&r));
  EXPECT_EQ(Runs(grid).size(), 1u);

  // Reset clears the flag and the marks: an empty, inverted bounding box.
  grid.Reset();
  EXPECT_FALSE(grid.IsAllDirty());
  EXPECT_TRUE(Runs(grid).empty());
  const Rect b = Bounds(grid);
  EXPECT_GT(b.left, b.right);
  EXPECT_GT(b.top, b.bottom);
}

TEST(DirtyGrid, EnumerationResumesAfterTheLastRun) {
  ZDirtyRectGrid grid;
  grid.Init(640, 480);
  grid.AddRect(0, 0, 10, 10);     // column 0, row 0
  grid.AddRect(600, 0, 10, 10);   // column 15: a run to the row's end
  grid.AddRect(0, 440, 10, 10);   // column 0 of the last row
  const std::vector<Rect> want = {{0, 0, 40, 40}, {600, 0, 640, 40}, {0, 440, 40, 480}};
  EXPECT_EQ(Runs(grid), want);
  // Without a rewind the enumeration stays finished.
  RECT r;
  EXPECT_FALSE(grid.GetNextRect(&r));
}

// Marks made while the runs are read: those behind the cursor wait for a
// rewind, those ahead of it come in their turn, and a finished enumeration
// stays finished, as a scan of every tile would have it.
TEST(DirtyGrid, MarksMadeWhileReadingAreSeenOnlyAheadOfTheCursor) {
  ZDirtyRectGrid grid;
  grid.Init(640, 480);
  grid.AddRect(200, 200, 10, 10);  // row 5
  RECT r;
  grid.RewindRects();
  ASSERT_TRUE(grid.GetNextRect(&r));
  EXPECT_EQ(Rect({r.left, r.top, r.right, r.bottom}), Rect({200, 200, 240, 240}));
  grid.AddRect(0, 80, 10, 10);     // row 2, behind
  grid.AddRect(0, 320, 10, 10);    // row 8, ahead
  ASSERT_TRUE(grid.GetNextRect(&r));
  EXPECT_EQ(Rect({r.left, r.top, r.right, r.bottom}), Rect({0, 320, 40, 360}));
  EXPECT_FALSE(grid.GetNextRect(&r));
  grid.AddRect(0, 440, 10, 10);    // row 11, after the end
  EXPECT_FALSE(grid.GetNextRect(&r));
  const std::vector<Rect> want = {{0, 80, 40, 120}, {200, 200, 240, 240}, {0, 320, 40, 360}, {0, 440, 40, 480}};
  EXPECT_EQ(Runs(grid), want);
}

}  // namespace
