// Wipes and shaped reveals, piece by piece against the recording plane.
#include <gtest/gtest.h>

#include "graphics/dib_plane.h"
#include "graphics/transitions/screen_trans.h"
#include "tests/graphics/transitions/recording_plane.h"

namespace {

using zvn::testing::RecordedPiece;
using zvn::testing::RecordPieces;

TEST(Wipes, HalfCirclesDrawNothingWhileTheProductIsBelow512) {
  // 64 x 48: D = integer of 2 * sqrt(48 * 48 + 64 * 64 / 4) = 115.
  for (int mode : {5, 6}) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(RecordPieces(mode, 64, 48, 4).empty());  // 460
    const auto first = RecordPieces(mode, 64, 48, 5);     // 575: one row
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].src->top, mode == 5 ? 0 : 47);
    // d = 2, r2 = 1: a chord of 2 in the middle.
    EXPECT_EQ(first[0].src->left, 31);
    EXPECT_EQ(first[0].Width(), 2);
  }
  // At p = 128: R = 28 rows from the top; from the bottom the rows 47 down
  // to 47 - 26, the widest at the edge.
  const auto top = RecordPieces(5, 64, 48, 128);
  ASSERT_EQ(top.size(), 28u);
  EXPECT_EQ(top[0].Width(), 56);  // d = 57, r2 = 812, chord 2 * sqrt(812) = 56.99
  EXPECT_EQ(top[0].x, 32 - 28);
  const auto bottom = RecordPieces(6, 64, 48, 128);
  ASSERT_EQ(bottom.size(), 27u);
  EXPECT_EQ(bottom[0].src->top, 47);
  EXPECT_EQ(bottom[26].src->top, 21);
}

TEST(Wipes, SidewaysCirclesDrawRowsAboveTheTopOnRowZero) {
  // Mode 9 on 64 x 16 at p = 200: d = 62, r = 31, rows -23 to 38.
  const auto pieces = RecordPieces(9, 64, 16, 200);
  ASSERT_EQ(pieces.size(), 62u);
  int onRowZero = 0;
  for (const auto& p : pieces) {
    if (p.src->top == 0) ++onRowZero;
    EXPECT_EQ(p.y, p.src->top);
  }
  EXPECT_EQ(onRowZero, 24);
  // The rows below the bottom lie outside the source: the operation cuts them.
  EXPECT_EQ(pieces.back().src->top, 38);
  // Mode 7 from the left edge, its half chord cut to the width; mode 8 from the right.
  for (const auto& p : RecordPieces(7, 64, 16, 255)) {
    EXPECT_EQ(p.src->left, 0);
    EXPECT_LE(p.Width(), 64);
  }
  for (const auto& p : RecordPieces(8, 64, 16, 255)) EXPECT_EQ(p.src->right, 64);
}

TEST(Wipes, CentreBoxOnAWideScreen) {
  // The box is square: on 160 x 40 it spans the height from e = 40 and
  // the width only at the end.
  struct Case {
    int phase;
    RECT box;
  } cases[] = {{32, {70, 10, 90, 30}}, {64, {60, 0, 100, 40}}, {128, {40, 0, 120, 40}}, {255, {1, 0, 160, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    const auto pieces = RecordPieces(17, 160, 40, c.phase);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].src->left, c.box.left);
    EXPECT_EQ(pieces[0].src->top, c.box.top);
    EXPECT_EQ(pieces[0].src->right, c.box.right);
    EXPECT_EQ(pieces[0].src->bottom, c.box.bottom);
    EXPECT_EQ(pieces[0].x, c.box.left);
  }
  // The corners: 19 top right and 21 bottom right at p = 128 on 100 x 60.
  const auto tr = RecordPieces(19, 100, 60, 128);
  EXPECT_EQ(tr[0].src->left, 50);
  EXPECT_EQ(tr[0].src->bottom, 50);
  const auto br = RecordPieces(21, 100, 60, 128);
  EXPECT_EQ(br[0].src->top, 10);
  EXPECT_EQ(br[0].src->bottom, 60);
}

TEST(Wipes, InterlacedRowsAtTheLastPhase) {
  const auto pieces = RecordPieces(22, 640, 5, 255);
  ASSERT_EQ(pieces.size(), 5u);
  for (const auto& p : pieces) {
    const bool even = p.src->top % 2 == 0;
    EXPECT_EQ(p.Width(), even ? 637 : 638) << p.src->top;
    EXPECT_EQ(p.src->right, even ? 637 : 640);
    EXPECT_EQ(p.x, p.src->left);
  }
  // Period 4 in two passes: before 128 only rows 4k and 4k + 2.
  const auto early = RecordPieces(24, 100, 8, 100);
  for (const auto& p : early) EXPECT_EQ(p.src->top % 2, 0);
  const auto late = RecordPieces(24, 100, 8, 192);
  ASSERT_EQ(late.size(), 8u);
  EXPECT_EQ(late[4].src->top, 1);
  EXPECT_EQ(late[4].Width(), 50);  // d2 = 64 * 100 >> 7
  EXPECT_EQ(late[5].src->left, 100 - 50 - 1);
  // Columns: mode 23 even columns from the top, odd from the bottom.
  const auto cols = RecordPieces(23, 4, 100, 128);
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[0].src->bottom, 50);
  EXPECT_EQ(cols[1].src->top, 49);
}

TEST(Wipes, TornEdgeShiftsSixRows) {
  const auto pieces = RecordPieces(27, 90, 40, 128);
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[0].src->bottom, 20);
  const int shifts[6] = {-10, 10, -20, 20, -30, 30};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(pieces[static_cast<size_t>(k + 1)].src->top, 20 + k);
    EXPECT_EQ(pieces[static_cast<size_t>(k + 1)].x, shifts[k]);
  }
  const auto up = RecordPieces(28, 90, 40, 128);
  EXPECT_EQ(up[0].src->top, 20);
  EXPECT_EQ(up[1].src->top, 19);
  EXPECT_EQ(up[1].x, -10);
  EXPECT_EQ(up[6].src->top, 14);
}

TEST(Wipes, TheLastPartialStripStopsOnePixelShort) {
  // W = 100, strips of 16: the strip at 96 ends at 99 until the last frame.
  auto last = RecordPieces(60, 100, 10, 255);
  ASSERT_EQ(last.size(), 7u);
  EXPECT_EQ(last[6].src->left, 96);
  EXPECT_EQ(last[6].src->right, 99);
  // Horizontal strips of 8 on 44 rows: the strip at 40 ends at 43.
  last = RecordPieces(66, 10, 44, 255);
  EXPECT_EQ(last[5].src->top, 40);
  EXPECT_EQ(last[5].src->bottom, 43);
  // W a multiple of 16: every strip opens fully; the one past the edge is empty.
  const auto full = RecordPieces(60, 96, 10, 255);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(full[i].Width(), 16) << i;
  for (size_t i = 6; i < full.size(); ++i) EXPECT_LE(full[i].Width(), 0);
  // Backward strips grow leftwards from the right edge, strip 0 first.
  const auto back = RecordPieces(61, 100, 10, 40);
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back[0].src->right, 100);
  EXPECT_EQ(back[0].src->left, 100 - std::min(16, (40 * 23 >> 8)));
}

TEST(Wipes, StretchedEdges) {
  // Mode 69 on a destination wider than the source: the edge column covers
  // the destination's remaining width.
  auto pieces = RecordPieces(69, 64, 32, 128, 1, 100);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].src->right, 32);
  EXPECT_EQ(pieces[1].src->left, 32);
  EXPECT_EQ(pieces[1].x, 32);
  ASSERT_TRUE(pieces[1].stretch);
  EXPECT_EQ(pieces[1].stretch->cx, 68);
  EXPECT_EQ(pieces[1].stretch->cy, 32);
  // Mode 68 at a small phase: no revealed piece, the column w - 1 stretched from x 0.
  pieces = RecordPieces(68, 64, 32, 2, 1, 0, 5, 0);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].src->left, 63);
  EXPECT_EQ(pieces[0].x, 0);
  EXPECT_EQ(pieces[0].stretch->cx, 69);
  // Modes 70 and 71 draw their revealed piece even when empty.
  pieces = RecordPieces(70, 64, 32, 2);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].Height(), 0);
  EXPECT_EQ(pieces[1].src->top, 31);
  EXPECT_EQ(pieces[1].stretch->cy, 32);
  pieces = RecordPieces(71, 64, 32, 192);
  EXPECT_EQ(pieces[1].src->top, 24);
  EXPECT_EQ(pieces[1].y, 24);
  EXPECT_EQ(pieces[1].stretch->cy, 8);
}

}  // namespace
