// Line shifts and block flights against the recording plane.
#include <gtest/gtest.h>

#include <set>

#include "graphics/dib_plane.h"
#include "graphics/transitions/screen_trans.h"
#include "tests/graphics/transitions/recording_plane.h"

namespace {

using zvn::testing::ModelRandom;
using zvn::testing::RecordedPiece;
using zvn::testing::RecordPieces;

// The cases fit a swing of 2 * (255 - phase) for modes 1 and 2: phase 254 gives 2 and phase 1
// gives 508. Mode 2 has the opposite sign. Row 128 is a quarter of the wave, where the shift is 0,
// and row 256 is half of it, where the sign flips.
TEST(RowWaves, ShiftsByTheDecayingCosine) {
  struct Case {
    int mode, phase, row, shift;
  } cases[] = {{1, 254, 0, 2},   {1, 254, 256, -2}, {2, 254, 0, -2},  {2, 254, 256, 2},
               {1, 1, 0, 508},   {3, 1, 32, -254},  {4, 1, 0, -254},  {1, 254, 128, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " row " << c.row);
    // The height of 300 makes row 256 exist. Pieces come one per row from the top, so the row
    // number serves as the index.
    const auto pieces = RecordPieces(c.mode, 8, 300, c.phase);
    ASSERT_EQ(pieces.size(), 300u);
    EXPECT_EQ(pieces[static_cast<size_t>(c.row)].src->top, c.row);
    EXPECT_EQ(pieces[static_cast<size_t>(c.row)].x, c.shift);
  }
  // The swing is already 0 at phase 255, so the last step before completion shows the rows in
  // place.
  for (int mode = 1; mode <= 4; ++mode) {
    for (const auto& p : RecordPieces(mode, 8, 300, 255)) EXPECT_EQ(p.x, 0);
  }
}

TEST(RowWaves, RandomRowsTakeOneDrawPerRow) {
  for (int phase : {1, 100, 255}) {
    SCOPED_TRACE(phase);
    const auto pieces = RecordPieces(10, 16, 50, phase, 4);
    ModelRandom model(4);
    const int range = 256 - phase;
    for (int y = 0; y < 50; ++y) {
      // The draw is reduced to the range and centred: at phase 100 the range is 156 and shifts run
      // from -78 to 77. At phase 255 the range is 1, so the shift is 0, but the draw is still
      // taken.
      EXPECT_EQ(pieces[static_cast<size_t>(y)].x, model.Next() % range - (range >> 1));
    }
    // Nothing more was drawn from the generator.
    EXPECT_EQ(zvn::TransitionRand(), model.Next());
  }
}

TEST(Flights, TheCentreBlockStaysInPlace) {
  for (int mode : {48, 49, 50, 51}) {
    for (int phase : {1, 100, 200}) {
      SCOPED_TRACE(::testing::Message() << mode << " at " << phase);
      // Counting the block catches a routine that leaves it out or draws it twice; the position
      // checks alone would pass if it were missing.
      int centre = 0;
      for (const auto& p : RecordPieces(mode, 64, 32, phase)) {
        if (p.src->left == 32 && p.src->top == 16) {
          ++centre;
          EXPECT_EQ(p.x, 32);
          EXPECT_EQ(p.y, 16);
        }
      }
      EXPECT_EQ(centre, 1);
    }
  }
}

// The limits narrow as the phase grows. Mode 58 scatters both ways on both axes, while mode 59
// goes both ways across but only downwards, by 0 to 31 rows at phase 1.
TEST(Flights, JitterRanges) {
  struct Case {
    int mode, phase, dxMin, dxMax, dyMin, dyMax;
  } cases[] = {{58, 1, -128, 127, -128, 127}, {58, 254, -1, 0, -1, 0}, {59, 255, -1, 0, 0, 0}, {59, 1, -16, 15, 0, 31}};
  const uint8_t* q = zvn::TransitionRandomBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " at " << c.phase);
    const auto pieces = RecordPieces(c.mode, 256, 256, c.phase);
    ASSERT_EQ(pieces.size(), 64u * 64u);
    // The starting values lie outside the expected limits, so the first piece replaces all four.
    int loX = 999, hiX = -999, loY = 999, hiY = -999;
    for (const auto& p : pieces) {
      const int dx = p.x - p.src->left, dy = p.y - p.src->top;
      loX = std::min(loX, dx);
      hiX = std::max(hiX, dx);
      loY = std::min(loY, dy);
      hiY = std::max(hiY, dy);
    }
    // The extremes are reached when the table holds 0 and 255.
    const bool full = *std::min_element(q, q + 256) == 0 && *std::max_element(q, q + 256) == 255;
    EXPECT_GE(loX, c.dxMin);
    EXPECT_LE(hiX, c.dxMax);
    EXPECT_GE(loY, c.dyMin);
    EXPECT_LE(hiY, c.dyMax);
    // Only dx is held to its exact extremes; dy is checked against its limits alone.
    if (full) {
      EXPECT_EQ(loX, c.dxMin);
      EXPECT_EQ(hiX, c.dxMax);
    }
  }
}

// A table byte halved adds at most 127 to the phase. Mode 56 therefore draws nothing at phase 16,
// since 16 + 127 = 143 is below 144, and draws every cell from phase 144 on.
TEST(Flights, DropInWaitsForItsThreshold) {
  const uint8_t* q = zvn::TransitionRandomBytes();
  struct Case {
    int mode, cell, threshold;
  } cases[] = {{56, 8, 144}, {57, 16, 136}};
  for (const Case& c : cases) {
    for (int phase : {1, 16, 100, 136, 143, 144, 200, 255}) {
      SCOPED_TRACE(::testing::Message() << c.mode << " at " << phase);
      const auto pieces = RecordPieces(c.mode, 64, 64, phase);
      std::set<std::pair<int, int>> drawn;
      for (const auto& p : pieces) {
        drawn.insert({p.src->left, p.src->top});
        EXPECT_EQ(p.y + p.Height(), p.src->top + c.cell);  // slides down from the cell's bottom
      }
      // R moves the table index by 13 * cell for each row of cells, and the mask wraps it within
      // 256 entries. With 8-pixel cells, the cell at (8, 8) reads entry 1 + 104 = 105.
      int R = 0;
      for (int y = 0; y < 64; y += c.cell, R += 13 * c.cell) {
        for (int x = 0; x < 64; x += c.cell) {
          const bool shows = phase + q[((x >> 3) + R) & 255] / 2 >= c.threshold;
          EXPECT_EQ(drawn.count({x, y}) == 1, shows) << x << "," << y;
        }
      }
    }
  }
}

TEST(Flights, RotationTurnsAboutTheCentre) {
  // m = 2 * (256 - p): at p = 192, m = 128, a quarter turn: (gx, gy) goes to (-gy, gx).
  for (int mode : {53, 54, 55}) {
    const auto pieces = RecordPieces(mode, 64, 64, 192);
    for (const auto& p : pieces) {
      // Offsets are measured from the centre (32, 32). A block at (40, 32) has gx = 8 and gy = 0
      // and lands near (32, 40); the tolerance of 1 absorbs rounding.
      const int gx = p.src->left - 32, gy = p.src->top - 32;
      EXPECT_NEAR(p.x, 32 - gy, 1);
      EXPECT_NEAR(p.y, 32 + gx, 1);
    }
  }
}

// The products of mode 51 pass 32 bits on a wide picture; they wrap. At p =
// 192 the cosine entry is 65536, so the product is gx * 2^24.
TEST(Flights, LargeProductsWrap) {
  const auto pieces = RecordPieces(51, 2000, 8, 192);
  // L = 2008 - (2008 * 192 >> 8) = 502. The block at gx = 200 on the middle
  // row: 200 * 2^24 wraps to -939524096, >> 16 gives -14336, / 200 gives
  // -71, and (-71 * 502) >> 8 is -140.
  struct Case {
    // At x = 1100, gx is 100 and 100 * 2^24 still fits in a signed 32-bit int, so it gives 256 and
    // a shift of 502. The block at 1000 is the centre and does not move.
    int x, dx;
  } cases[] = {{1200, -140}, {1100, (((100 << 24) >> 16) / 100 * 502) >> 8}, {1000, 0}};
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& p : pieces) {
      if (p.src->left == c.x && p.src->top == 4) {
        found = true;
        EXPECT_EQ(p.x - c.x, c.dx) << c.x;
        EXPECT_EQ(p.y, 4);
      }
    }
    EXPECT_TRUE(found) << c.x;
  }
}

TEST(Flights, TheRandomTableIsBuiltOnce) {
  // Asking for the table before the loop makes sure that it exists, so building it cannot disturb
  // the draws compared below.
  const uint8_t* q = zvn::TransitionRandomBytes();
  for (int mode : {47, 56, 59}) {
    zvn::TransitionSeed(7);
    RecordPieces(mode, 32, 16, 100, 7);
    // RecordPieces seeds with 7 again before it draws, so the next value has to be the model's
    // very first.
    ModelRandom model(7);
    // A flight draws nothing from the generator once the table exists.
    EXPECT_EQ(zvn::TransitionRand(), model.Next()) << mode;
  }
  EXPECT_EQ(zvn::TransitionRandomBytes(), q);
}

}  // namespace
