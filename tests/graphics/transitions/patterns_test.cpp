// Patterns and dissolves against the recording plane, the random ones
// against the generator modelled on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "graphics/dib_plane.h"
#include "graphics/transitions/screen_trans.h"
#include "tests/graphics/transitions/recording_plane.h"

namespace {

using zvn::testing::ModelRandom;
using zvn::testing::RecordedPiece;
using zvn::testing::RecordPieces;

TEST(Dissolves, UniformDissolveTakesOneDrawPerBlock) {
  // 30 x 5: blocks at x 0..28 step 4 (the last 2 wide), rows 0, 2, 4 (the last 1 high).
  const auto all = RecordPieces(12, 30, 5, 255);
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all[7].Width(), 2);
  EXPECT_EQ(all[23].Height(), 1);
  // p = 1: exactly the blocks whose draw is 0 or 1, on a larger picture.
  const auto sparse = RecordPieces(12, 400, 200, 1, 9);
  ModelRandom model(9);
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 200; y += 2) {
    for (int x = 0; x < 400; x += 4) {
      if ((model.Next() & 0xFF) <= 1) expected.insert({x, y});
    }
  }
  std::set<std::pair<int, int>> drawn;
  for (const auto& p : sparse) {
    EXPECT_EQ(p.x, p.src->left);
    drawn.insert({p.src->left, p.src->top});
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_GT(drawn.size(), 40u);  // about one block in 128 of 10,000
  EXPECT_LT(drawn.size(), 130u);
}

TEST(Dissolves, DirectionalDissolvesAtTheMiddlePhase) {
  // The share of the leading and the trailing line of blocks drawn at p = 128.
  struct Case {
    int mode;
    bool rows;
    bool leadingFirst;
  } cases[] = {{13, true, true}, {14, true, false}, {15, false, true}, {16, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const int w = 256, h = 128;
    const auto pieces = RecordPieces(c.mode, w, h, 128, 3);
    int first = 0, last = 0;
    for (const auto& p : pieces) {
      const int at = c.rows ? p.src->top : p.src->left;
      const int end = c.rows ? h - 2 : w - 4;
      if (at == 0) ++first;
      if (at == end) ++last;
    }
    const int blocks = c.rows ? w / 4 : h / 2;
    const int leading = c.leadingFirst ? first : last;
    const int trailing = c.leadingFirst ? last : first;
    EXPECT_GT(leading, blocks * 9 / 10);
    EXPECT_LT(trailing, blocks / 10 + 1);
  }
}

TEST(Dissolves, SettlingBlocksDrawEveryBlock) {
  for (int phase : {1, 127, 128, 199, 229, 230, 255}) {
    SCOPED_TRACE(phase);
    const auto pieces = RecordPieces(11, 42, 11, phase, 5);
    ASSERT_EQ(pieces.size(), 66u);  // 11 columns of blocks, 6 rows
    ModelRandom model(5);
    const int j = phase < 128 ? 10 : phase < 200 ? 6 : phase <= 229 ? 4 : 2;
    size_t i = 0;
    for (int y = 0; y < 11; y += 2) {
      for (int x = 0; x < 42; x += 4, ++i) {
        const RecordedPiece& p = pieces[i];
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        const int bw = std::min(4, 42 - x), bh = std::min(2, 11 - y);
        int m = 0, n = 0;
        if (phase < (model.Next() & 0xFF)) {
          m = model.Next() % j;
          n = model.Next() % j;
          if (x + m + bw > 42) m = 0;
          if (y + n + bh > 11) n = 0;
        }
        EXPECT_EQ(p.src->left, x + m);
        EXPECT_EQ(p.src->top, y + n);
        EXPECT_EQ(p.Width(), bw);
        EXPECT_EQ(p.Height(), bh);
        if (phase == 255) {
          EXPECT_EQ(m + n, 0);
        }
      }
    }
  }
}

TEST(Patterns, NoisyCircleGrowsFromTheCentre) {
  EXPECT_TRUE(RecordPieces(26, 64, 64, 1).empty());
  const auto pieces = RecordPieces(26, 64, 64, 128);
  ASSERT_FALSE(pieces.empty());
  for (const auto& p : pieces) {
    // u >= 0 needs R = 64 at least the distance from the centre.
    const double dx = 2.0 * p.src->left - 64, dy = 2.0 * p.src->top - 64;
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 64.0);
    EXPECT_EQ(p.Width(), 2);
  }
  EXPECT_GT(RecordPieces(26, 64, 64, 255).size(), pieces.size());
}

TEST(Patterns, GrowingSquares) {
  EXPECT_TRUE(RecordPieces(31, 40, 40, 15).empty());
  auto pieces = RecordPieces(31, 40, 40, 16);
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].Width(), 1);
  pieces = RecordPieces(31, 40, 40, 255);  // k = 15; the last column of cells is 8 wide
  EXPECT_EQ(pieces[0].Width(), 15);
  EXPECT_EQ(pieces[2].Width(), 8);
  EXPECT_EQ(RecordPieces(29, 8, 8, 63).size(), 0u);
  EXPECT_EQ(RecordPieces(30, 16, 16, 32)[0].Width(), 1);
}

TEST(Patterns, StraightBlinds) {
  struct Case {
    int mode, phase;
    std::vector<int> lines;  // within the first period
  } cases[] = {{32, 0x3F, {0, 1}},         {33, 0x3F, {6, 7}},           {34, 0x2F, {0, 1, 2}},
               {35, 0x2F, {13, 14, 15}}, {32, 255, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto pieces = RecordPieces(c.mode, 16, 16, c.phase);
    std::vector<int> lines;
    for (const auto& p : pieces) {
      const int at = c.mode == 35 ? p.src->top : p.src->left;
      if (at < (c.mode == 32 || c.mode == 33 ? 8 : 16)) lines.push_back(at);
      EXPECT_EQ(c.mode == 35 ? p.Height() : p.Width(), 1);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(Patterns, SlantedBlindsLean) {
  const auto pieces = RecordPieces(36, 20, 2, 255);  // k = 7, step 8, shift y mod 7
  std::vector<std::pair<int, int>> row0, row1;
  for (const auto& p : pieces) (p.src->top == 0 ? row0 : row1).push_back({p.src->left, p.Width()});
  EXPECT_EQ(row0, (std::vector<std::pair<int, int>>{{0, 7}, {8, 7}, {16, 4}}));
  EXPECT_EQ(row1, (std::vector<std::pair<int, int>>{{0, 6}, {7, 7}, {15, 5}}));
  // Mode 37 on row 15 wraps its shift back to 0.
  const auto wide = RecordPieces(37, 40, 16, 128);  // k = 8, step 16
  EXPECT_EQ(wide.back().src->top, 15);
  EXPECT_EQ(wide[wide.size() - 3].src->left, 0);
}

TEST(Patterns, OrderedDither) {
  // Mode 38 at 15: the pixels whose table entry is 0, the top-left of each 4 x 4.
  auto pieces = RecordPieces(38, 12, 8, 15);
  ASSERT_EQ(pieces.size(), 6u);
  for (const auto& p : pieces) {
    EXPECT_EQ(p.src->left % 4, 0);
    EXPECT_EQ(p.src->top % 4, 0);
    EXPECT_EQ(p.Width(), 1);
  }
  EXPECT_EQ(RecordPieces(38, 12, 8, 240).size(), 96u);
  EXPECT_EQ(RecordPieces(38, 12, 8, 239).size(), 90u);  // all but entry 15
  // Mode 39 starts from the centre entry (row 1, column 1); mode 45 in 8-pixel cells.
  pieces = RecordPieces(39, 4, 4, 15);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].src->left, 1);
  EXPECT_EQ(pieces[0].src->top, 1);
  pieces = RecordPieces(45, 36, 36, 15);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].src->left, 8);
  EXPECT_EQ(pieces[0].Width(), 8);
}

}  // namespace
