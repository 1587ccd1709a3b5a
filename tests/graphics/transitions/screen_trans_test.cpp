// The mode table, the cross-fade, the mosaic and the shared random bytes.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/transitions/screen_trans.h"

namespace {

class TransitionTest : public ::testing::Test {
 protected:
  static constexpr int kW = 64;
  static constexpr int kH = 32;
  // Tests also call this directly between cases, because a transition overwrites m_Dst and the
  // next case needs the untouched old picture.
  void SetUp() override {
    // The old picture: a gradient, so a mosaic shows; the new one: flat blue
    // with a red top-left pixel, alpha 128 everywhere.
    m_Dst.Create(kW, kH);
    for (int y = 0; y < kH; ++y) {
      // Green holds x * 4, at most 252, and blue holds y, so no two pixels are equal and a
      // repeated one can be traced to its origin.
      for (int x = 0; x < kW; ++x) m_Dst.GetPixels()[y * kW + x] = static_cast<uint32_t>(x * 4) << 8 | static_cast<uint32_t>(y);
    }
    m_Old = Pixels(m_Dst);
    m_Src.CreateFilled(kW, kH, 0x800000FF);
    m_Src.GetPixels()[0] = 0x80FF0000;
  }
  // Returns a copy, so a snapshot such as m_Old stays valid when the plane is drawn on or created
  // again.
  static std::vector<uint32_t> Pixels(const CDIBPlane& p) {
    int w = 0, h = 0;
    p.GetSize(&w, &h);
    return std::vector<uint32_t>(p.GetPixels(), p.GetPixels() + static_cast<size_t>(w) * h);
  }
  uint32_t At(int x, int y) const { return m_Dst.GetPixel(x, y); }

  CDIBPlane m_Dst;
  CDIBPlane m_Src;
  std::vector<uint32_t> m_Old;
};

TEST(TransitionTable, ModesOneToSeventyTwoHaveRoutines) {
  EXPECT_EQ(zvn::GetTransitionProc(46), &zvn::TransCrossFade);
  EXPECT_EQ(zvn::GetTransitionProc(72), &zvn::TransMosaic);
  for (int mode = 1; mode <= 72; ++mode) EXPECT_NE(zvn::GetTransitionProc(mode), nullptr) << mode;
  // Numbers outside 1 to 72 give a null pointer, so a caller with an unchecked mode has to test
  // the result before calling it.
  for (int mode : {-1, 0, 73, 99, 100, 200}) EXPECT_EQ(zvn::GetTransitionProc(mode), nullptr) << mode;
}

// A phase of 0 or less succeeds without touching the destination, and one of 256 or more leaves
// the new picture exactly, alpha included.
TEST_F(TransitionTest, PhaseLimitsOfEveryRoutine) {
  for (TransitionProc proc : {&zvn::TransCrossFade, &zvn::TransMosaic}) {
    for (int phase : {0, -5}) {
      SetUp();
      EXPECT_EQ(proc(&m_Dst, &m_Src, 0, 0, phase, 0, 255, nullptr), 0);
      EXPECT_EQ(Pixels(m_Dst), m_Old);
    }
    for (int phase : {256, 999}) {
      SetUp();
      proc(&m_Dst, &m_Src, 0, 0, phase, 0, 255, nullptr);
      EXPECT_EQ(Pixels(m_Dst), Pixels(m_Src));
    }
  }
}

TEST_F(TransitionTest, CrossFadeFadesByThePhase) {
  zvn::TransCrossFade(&m_Dst, &m_Src, 0, 0, 128, 0, 255, nullptr);
  // Blue is 8 in the old picture and 255 in the new, so half way is about 131, or 0x83. If the
  // source's alpha of 128 also weighed in, the result would be near 70 and fail.
  const uint32_t half = At(0, 8) & 0xFF;
  EXPECT_GT(half, 0x70u);
  EXPECT_LT(half, 0x90u);
  // Blit mode 2 takes the phase, not the rate, as its opacity.
  std::vector<uint32_t> byRate[2];
  for (int rate : {0, 255}) {
    SetUp();
    zvn::TransCrossFade(&m_Dst, &m_Src, 0, 0, 200, 2, rate, nullptr);
    byRate[rate == 0 ? 0 : 1] = Pixels(m_Dst);
  }
  EXPECT_EQ(byRate[0], byRate[1]);
  // Without this check, the equality above would also hold if neither call drew anything.
  EXPECT_NE(byRate[0], m_Old);
  EXPECT_EQ(zvn::TransCrossFade(&m_Dst, &m_Src, 0, 0, 100, 7, 255, nullptr), -1);
}

// The cell size of a phase shows in how far the top-left pixel of a cell
// is repeated.
TEST_F(TransitionTest, MosaicCellSizes) {
  // The cases fit a cell of phase / 2 + 1 up to 127 and (255 - phase) / 2 + 1 from 128, in whole
  // numbers: phase 200 gives 27 + 1 = 28. The old picture coarsens first, then the new one
  // sharpens.
  struct Case {
    int phase;
    bool newPicture;
    int cell;
  } cases[] = {{1, false, 1}, {2, false, 2}, {127, false, 64}, {128, true, 64}, {200, true, 28}, {255, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    SetUp();
    zvn::TransMosaic(&m_Dst, &m_Src, 0, 0, c.phase, 0, 255, nullptr);
    const uint32_t corner = c.newPicture ? 0x80FF0000u : m_Old[0];
    EXPECT_EQ(At(0, 0), corner);
    const int last = std::min(c.cell, kW) - 1;
    EXPECT_EQ(At(last, 0), corner);
    // A cell of 64 fills the whole row, so there is no neighbour to compare with.
    if (c.cell < kW) {
      EXPECT_NE(At(c.cell, 0), corner);
    }
  }
}

TEST_F(TransitionTest, ClipLimitsTheFadeAndTheMosaic) {
  // Right and bottom are exclusive: column 23 is the last one drawn and column 24 must keep its
  // old value.
  const RECT clip{8, 8, 24, 16};
  zvn::TransCrossFade(&m_Dst, &m_Src, 0, 0, 128, 0, 255, &clip);
  EXPECT_EQ(At(7, 8), m_Old[8 * kW + 7]);
  EXPECT_NE(At(8, 8), m_Old[8 * kW + 8]);
  EXPECT_EQ(At(24, 15), m_Old[15 * kW + 24]);
  SetUp();
  zvn::TransMosaic(&m_Dst, &m_Src, 0, 0, 60, 0, 255, &clip);
  EXPECT_EQ(At(8, 8), m_Old[8 * kW + 8]);
  // The cells start at the clip's corner, not the picture's. At phase 60 a cell is 31 wide, larger
  // than the 16 x 8 clip, so the pixel at (8, 8) fills all of it.
  EXPECT_EQ(At(23, 15), m_Old[8 * kW + 8]);
  EXPECT_EQ(At(7, 7), m_Old[7 * kW + 7]);
  EXPECT_EQ(At(30, 30), m_Old[30 * kW + 30]);
}

TEST(TransitionRandom, BytesDependOnlyOnTheSeedZero) {
  // A seed other than zero is set first to show that it has no influence on the bytes.
  zvn::TransitionSeed(12345);
  const uint8_t* bytes = zvn::TransitionRandomBytes();
  const uint8_t first[] = {38, 39, 246, 133, 151, 21};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bytes[i], first[i]) << i;
  EXPECT_EQ(zvn::TransitionRandomBytes(), bytes);
}

}  // namespace
