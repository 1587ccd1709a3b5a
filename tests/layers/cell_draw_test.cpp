// Drawing cells for handles: the multipliers of opacity, brightness and
// fade, the draw modes, effect cells, clips and the dirty runs.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "cell_testing.h"
#include "graphics/plane_hsl.h"
#include "platform/sj.h"

namespace {

using cell_testing::Screen;

// Draws small known pictures onto a 120 x 80 target and compares pixels with values worked out by
// hand or taken from a reference. The screen tests bind cells to handles, set opacity, mode, clip
// or size, and then draw. DrawAll marks the whole grid dirty first, while tests of partial drawing
// fill the grid themselves and call Draw, after a reset because the setters mark tiles too. One
// table works on ZDrawInfo alone, without a screen, and the last test reads only the grid to see
// which tiles a change marks.
class CellDraw : public Screen {
 protected:
  // One cell of w x h filled with colour, shown by handle 0 at x, y.
  void ShowFill(ZCellControl& cells, int w, int h, uint32_t colour, int x = 0, int y = 0) {
    cells.CellAdd(1, 0);
    cells.CellCreateFill(0, w, h, colour, false);
    cells.DrawSetCellPos(0, 0, x, y);
  }
  // Mode and parameters are set before the handle takes the cell. With no size given the effect
  // covers the whole target; a test that wants less calls DrawSetSize afterwards.
  void ShowEffect(ZCellControl& cells, int effect, uint32_t colour, int param) {
    cells.CellAdd(1, 0);
    cells.CellCreateEffect(0);
    cells.CellSetDrawMode(0, effect);
    cells.CellSetEffect(0, param, colour);
    cells.DrawSetCellPos(0, 0, 0, 0);
  }
};

TEST(DrawInfo, MultipliersFromOpacityBrightnessAndFade) {
  struct Case {
    int alpha;  // 255: not set
    int bright;
    int fade;  // -1: no fade
    uint32_t src;
    uint32_t dst;
    bool effect;
  };
  // Opacity 128 gives a source multiplier of 0x80 per channel and leaves 255 - 128 = 0x7F for the
  // ground. Fade 128 on top gives 128 * 128 / 255 = 64 = 0x40 and a ground of 0xBF. With
  // brightness 128 the ground multiplier is 0, even beside opacity 128 in the last row, so the
  // picture darkens instead of blending. Opacity outside 0..255 is clamped: 300 acts as 255 and -5
  // as 0.
  const Case cases[] = {
      {255, 255, -1, 0xFFFFFF, 0, false},
      {128, 255, -1, 0x808080, 0x7F7F7F, true},
      {300, 255, -1, 0xFFFFFF, 0, false},
      {-5, 255, -1, 0, 0xFFFFFF, true},
      {255, 128, -1, 0x808080, 0, true},
      {128, 255, 128, 0x404040, 0xBFBFBF, true},
      {255, 255, 0, 0, 0xFFFFFF, true},
      {128, 128, 255, 0x404040, 0, true},
  };
  for (const Case& c : cases) {
    ZDrawInfo info;
    info.SetAlpha(c.alpha);
    info.SetBright(c.bright);
    // A level of 0 is a real fade that takes the source to 0, so "no fade" needs the separate
    // value -1.
    if (c.fade >= 0) {
      info.m_FadeOn = true;
      info.m_FadeLevel = c.fade;
    }
    // The multipliers and the effect flag are derived here, so they are read only after this call.
    info.UpdateColor();
    EXPECT_EQ(info.m_SrcMul, c.src) << c.alpha << " " << c.bright << " " << c.fade;
    EXPECT_EQ(info.m_DstMul, c.dst) << c.alpha << " " << c.bright << " " << c.fade;
    EXPECT_EQ(info.m_EffectFlag, c.effect);
  }
  // The clamp happens in the stored value, not just in the multipliers.
  ZDrawInfo info;
  info.SetAlpha(-5);
  EXPECT_EQ(info.m_Alpha, 0);
}

TEST_F(CellDraw, PlainAndKeyedPicturesAtTheHandlePosition) {
  ZCellControl cells;
  cells.CellAdd(1, 0);
  cells.CellCreateFill(0, 2, 1, 0x00FF0000, false);
  cells.CellSetPixel(0, 1, 0, 0x00000000);
  // Handle x 10 plus cell offset 1 puts the two pixels at x 11 and 12, so x 10 must keep the
  // ground.
  cells.CellSetOffset(0, 1, 0);
  cells.DrawSetCellPos(0, 0, 10, 5);
  m_Target.Impl().Clear(0x00123456, nullptr);
  DrawAll(cells);
  EXPECT_EQ(At(11, 5), 0x00FF0000u);
  EXPECT_EQ(At(12, 5), 0u);
  // The same picture again, now keyed on 0: the black pixel that was copied before must let the
  // ground through.
  cells.CellSetKeyColor(0, 0);
  cells.CellSetKeyed(0, true);
  m_Target.Impl().Clear(0x00123456, nullptr);
  DrawAll(cells);
  EXPECT_EQ(At(11, 5), 0x00FF0000u);
  EXPECT_EQ(At(12, 5), 0x00123456u);
  EXPECT_EQ(At(10, 5), 0x00123456u);
}

TEST_F(CellDraw, AdditiveAndSubtractiveWithAndWithoutTheEffectFlag) {
  struct Case {
    int mode;
    bool keyed;
    int alpha;
    uint32_t expected;  // colour at the picture pixel (the key pixel keeps the ground)
  };
  // Ground 0x404040, picture 0x00C8C8C8 with one key pixel of 0.
  const Case cases[] = {
      {1, false, 255, 0xFFFFFF}, {1, true, 255, 0xFFFFFF}, {1, false, 128, 0xA4A4A4},
      {1, true, 128, 0xA4A4A4},  {2, false, 255, 0x000000}, {2, true, 255, 0x000000},
      {2, false, 128, 0x000000}, {2, true, 128, 0x000000},
  };
  // Adding gives 0x40 + 0xC8 = 264, which saturates at 0xFF. At opacity 128 the picture counts as
  // 200 * 128 / 255 = 100, so 64 + 100 = 164 = 0xA4. Subtracting 200 or 100 from 64 stops at 0
  // instead of wrapping.
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.CellAdd(1, 0);
    cells.CellCreateFill(0, 2, 1, 0x00C8C8C8, false);
    cells.CellSetPixel(0, 1, 0, 0);
    cells.CellSetKeyColor(0, 0);
    cells.CellSetKeyed(0, c.keyed);
    cells.CellSetDrawMode(0, c.mode);
    cells.DrawSetCellPos(0, 0, 0, 0);
    cells.DrawSetAlpha(0, c.alpha);
    m_Target.Impl().Clear(0x00404040, nullptr);
    DrawAll(cells);
    EXPECT_EQ(Rgb(0, 0), c.expected) << c.mode << " keyed " << c.keyed << " alpha " << c.alpha;
    // The key colour is 0, and adding or subtracting 0 changes nothing, so keyed and unkeyed cells
    // must agree here.
    EXPECT_EQ(Rgb(1, 0), 0x404040u) << c.mode << " keyed " << c.keyed << " alpha " << c.alpha;
  }
}

TEST_F(CellDraw, OpacityBlendsAndBrightnessDarkens) {
  ZCellControl cells;
  ShowFill(cells, 4, 4, 0x00FFFFFF);
  cells.DrawSetBright(0, 0);
  DrawAll(cells);
  EXPECT_EQ(Rgb(0, 0), 0u);
  cells.DrawSetBright(0, 255);
  // Opacity 0 still runs the blend: the ground is multiplied and comes back one step darker, 0x7F
  // for 0x80.
  cells.DrawSetAlpha(0, 0);
  m_Target.Impl().Clear(0x00808080, nullptr);
  DrawAll(cells);
  EXPECT_EQ(Rgb(0, 0), 0x7F7F7Fu);
  // No clear is needed before this draw, since an opaque picture replaces whatever the last one
  // left.
  cells.DrawSetAlpha(0, 255);
  DrawAll(cells);
  EXPECT_EQ(Rgb(0, 0), 0xFFFFFFu);
}

TEST_F(CellDraw, EffectCellsChangeTheScreenUnderThem) {
  struct Case {
    int effect;
    uint32_t colour;
    int alpha;
    uint32_t ground;
    uint32_t expected;
  };
  // Effect 0 fills, 1 adds, 2 subtracts and 3 inverts. At opacity 128 the added 0x40 counts as
  // 0x20, giving 0x20 + 0x20 = 0x40, and the subtracted red 0xFF counts as 0x80, giving 0xFF -
  // 0x80 = 0x7F. Inverting takes 0x10 to 0xFF - 0x10 = 0xEF.
  const Case cases[] = {
      {0, 0x00ABCDEF, 255, 0x00101010, 0x00ABCDEF},
      {1, 0x00101010, 255, 0x00202020, 0x00303030},
      {1, 0x00404040, 128, 0x00202020, 0x00404040},
      {2, 0x00101010, 255, 0x00202020, 0x00101010},
      {2, 0x00FF0000, 128, 0x00FFFFFF, 0x007FFFFF},
      {3, 0, 255, 0x00102030, 0x00EFDFCF},
  };
  for (const Case& c : cases) {
    ZCellControl cells;
    ShowEffect(cells, c.effect, c.colour, 0);
    cells.DrawSetAlpha(0, c.alpha);
    m_Target.Impl().Clear(c.ground, nullptr);
    DrawAll(cells);
    EXPECT_EQ(Rgb(0, 0), c.expected & 0xFFFFFF) << "effect " << c.effect;
    // The opposite corner proves that an effect cell without a size reaches the whole screen.
    EXPECT_EQ(Rgb(kWidth - 1, kHeight - 1), c.expected & 0xFFFFFF) << "effect " << c.effect;
  }
}

TEST_F(CellDraw, ATranslucentFillOfBlackStillDarkens) {
  ZCellControl cells;
  // Colour 0 must not be taken for "nothing to draw": half-opaque black over white has to land
  // near 0x80. The bounds leave room for rounding.
  ShowEffect(cells, 0, 0, 0);
  cells.DrawSetAlpha(0, 128);
  m_Target.Impl().Clear(0x00FFFFFF, nullptr);
  DrawAll(cells);
  const uint32_t blue = Rgb(5, 5) & 0xFF;
  EXPECT_GT(blue, 0x70u);
  EXPECT_LT(blue, 0x90u);
}

TEST_F(CellDraw, MosaicEffectUsesItsParameterAsTheBlockSize) {
  ZCellControl cells;
  ShowEffect(cells, 4, 0, 4);
  cells.DrawSetSize(0, 8, 8);
  for (int y = 0; y < kHeight; ++y) {
    // A pixel's value names its own place, so after the draw it tells which pixel it was copied
    // from.
    for (int x = 0; x < kWidth; ++x) m_Target.Impl().GetRow(y)[x] = static_cast<uint32_t>(y * 256 + x);
  }
  DrawAll(cells);
  EXPECT_EQ(At(3, 3), 0u);
  // With blocks of 4, pixel (7, 5) belongs to the block starting at (4, 4) and takes that pixel's
  // value. Pixel (8, 8) lies just outside the 8 x 8 size and keeps its own.
  EXPECT_EQ(At(7, 5), static_cast<uint32_t>(4 * 256 + 4));
  EXPECT_EQ(At(8, 8), static_cast<uint32_t>(8 * 256 + 8));
}

TEST_F(CellDraw, HslEffectDecodesDegreesAndPercentages) {
  struct Case {
    uint32_t colour;
    int param;
    int hue;
    int saturation;
    int lightness;
  };
  // The colour holds hue in degrees from bit 16 up, then saturation and lightness as percentages
  // where 100 is neutral. Hue 180 becomes 180 * 1536 / 360 = 768, and lightness 50 becomes (50 -
  // 100) * 256 / 100 = -128. With parameter 1 saturation scales to 255 instead of 256, so 200
  // gives 255.
  const Case cases[] = {
      {0x00006464, 0, 0, 0, 0},
      {0x00B40000, 0, 768, -256, -256},
      {0x00B40000, 1, 768, -255, -256},
      {0x01680000 | 0xC8 << 8 | 0x32, 0, 1536, 256, -128},
      {0x0000C8C8, 1, 0, 255, 256},
  };
  for (const Case& c : cases) {
    CDIBPlane expected;
    expected.CreateFilled(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // On a 120 x 80 screen the channels peak at 238, 237 and 198, so none spills into its
        // neighbour.
        const uint32_t p = static_cast<uint32_t>(x * 2 << 16 | y * 3 << 8 | (x + y));
        m_Target.Impl().GetRow(y)[x] = p;
        expected.Impl().GetRow(y)[x] = p;
      }
    }
    // The reference calls AdjustHSL directly with the decoded numbers, so a difference points at
    // the decoding or the effect's own call.
    zvn::AdjustHSL(expected.Impl(), c.param, c.hue, c.saturation, c.lightness, nullptr);
    ZCellControl cells;
    ShowEffect(cells, 5, c.colour, c.param);
    DrawAll(cells);
    bool same = true;
    for (int y = 0; y < kHeight && same; ++y) {
      for (int x = 0; x < kWidth && same; ++x) same = At(x, y) == expected.GetPixel(x, y);
    }
    EXPECT_TRUE(same) << std::hex << c.colour << " param " << c.param;
  }
}

TEST_F(CellDraw, UnknownModesDrawNothingAndSayWhich) {
  struct Case {
    bool effect;
    const char* line;
  };
  const Case cases[] = {{false, "ZCell::Draw　不明な描画モード"_sj}, {true, "ZCell::Draw　不明な効果モード"_sj}};
  for (const Case& c : cases) {
    // The capture lives as long as the test, so the first case's line would otherwise still be
    // entry 0 in the second.
    m_Capture.logged().clear();
    ZCellControl cells;
    if (c.effect) {
      ShowEffect(cells, 9, 0x00FFFFFF, 0);
    } else {
      ShowFill(cells, 2, 2, 0x00FFFFFF);
      cells.CellSetDrawMode(0, 3);
      // ShowFill bound the cell before its mode changed; binding it again keeps the order of the
      // other tests, mode first and handle second.
      cells.DrawSetCell(0, 0);
    }
    m_Target.Impl().Clear(0, nullptr);
    DrawAll(cells);
    EXPECT_EQ(At(0, 0), 0u);
    ASSERT_FALSE(m_Capture.logged().empty());
    EXPECT_EQ(m_Capture.logged()[0], c.line);
  }
}

TEST_F(CellDraw, ClipsCutTheHandleAndAClipOutsideTheRunDrawsNothing) {
  ZCellControl cells;
  ShowFill(cells, 20, 20, 0x00FFFFFF, 0, 0);
  // Right and bottom are exclusive: pixel 9 is the last one drawn and pixel 10 stays black.
  const RECT clip{5, 5, 10, 10};
  cells.DrawSetClip(0, &clip);
  DrawAll(cells);
  EXPECT_EQ(Rgb(4, 5), 0u);
  EXPECT_EQ(Rgb(5, 5), 0xFFFFFFu);
  EXPECT_EQ(Rgb(9, 9), 0xFFFFFFu);
  EXPECT_EQ(Rgb(10, 9), 0u);

  // Only the tile at 80..119 x 40..79 is dirty; the clip lies elsewhere.
  m_Target.Impl().Clear(0, nullptr);
  m_Grid.Reset();
  m_Grid.AddRect(85, 45, 10, 10);
  ZCellControl wide;
  ShowFill(wide, kWidth, kHeight, 0x00FFFFFF);
  const RECT away{0, 0, 30, 30};
  wide.DrawSetClip(0, &away);
  // Binding the cell and setting the clip may have marked tiles, so the grid is emptied again just
  // before the draw under test.
  m_Grid.Reset();
  m_Grid.AddRect(85, 45, 10, 10);
  // Draw is called directly because DrawAll would mark everything dirty and the clip would then
  // meet a run.
  wide.Draw();
  for (int y = 0; y < kHeight; y += 7) {
    for (int x = 0; x < kWidth; x += 7) EXPECT_EQ(Rgb(x, y), 0u) << x << "," << y;
  }
}

TEST_F(CellDraw, HandlesAreDrawnOnlyInsideTheDirtyRuns) {
  ZCellControl cells;
  cells.CellAdd(2, 0);
  cells.CellCreateFill(0, 30, 30, 0x00FFFFFF, false);
  cells.CellCreateFill(1, 10, 10, 0x00C8C8C8, false);
  cells.CellSetDrawMode(1, 1);
  cells.DrawSetCellPos(0, 0, 30, 30);
  cells.DrawSetCellPos(1, 1, 100, 60);
  cells.DrawSetAlpha(1, 128);
  // Emptied after the setters, so that only the tile at 0..39 is dirty. The first handle covers
  // 30..59 and crosses its edge; the second starts at 100, 60.
  m_Grid.Reset();
  m_Grid.AddRect(0, 0, 39, 39);
  cells.Draw();
  // The first handle inside the run only; the second, whose box misses
  // every run, never set up its work plane.
  EXPECT_EQ(Rgb(35, 35), 0xFFFFFFu);
  EXPECT_EQ(Rgb(45, 45), 0u);
  EXPECT_EQ(cells.DrawGetCell(1)->m_WorkPlane, nullptr);
  EXPECT_EQ(Rgb(105, 65), 0u);
  DrawAll(cells);
  EXPECT_EQ(Rgb(45, 45), 0xFFFFFFu);
  EXPECT_NE(Rgb(105, 65), 0u);
}

TEST_F(CellDraw, SortedHandlesPaintInListOrder) {
  ZCellControl cells;
  cells.CellAdd(3, 0);
  for (int c = 0; c < 3; ++c) {
    cells.CellCreateFill(c, 4, 4, static_cast<uint32_t>(c + 1), false);
    cells.DrawSetCellPos(c, c, 0, 0);
  }
  // The three cells share one spot and have colours 1 to 3, so the pixel names the handle painted
  // last. Before an order is set, that is handle 0.
  cells.SetSortedDrawing(true);
  DrawAll(cells);
  EXPECT_EQ(At(0, 0), 1u);
  // A higher order paints later, which brings handle 1 and its colour 2 to the top.
  cells.DrawSetOrder(1, 1);
  DrawAll(cells);
  EXPECT_EQ(At(0, 0), 2u);
  // Handle 2 now has the highest order and would leave 3, so the old 2 shows that a hidden control
  // paints nothing.
  cells.SetVisible(false);
  cells.DrawSetOrder(2, 2);
  DrawAll(cells);
  EXPECT_EQ(At(0, 0), 2u);
}

TEST_F(CellDraw, StretchedHandlesAndAlphaPictures) {
  ZCellControl cells;
  cells.CellAdd(1, 0);
  // Alpha 0x80 over black leaves red at about half, and the 2 x 2 picture must fill 6 x 6 pixels
  // but not reach (6, 6).
  cells.CellCreateFill(0, 2, 2, 0x80FF0000, true);
  cells.DrawSetCellPos(0, 0, 0, 0);
  cells.DrawSetSize(0, 6, 6);
  m_Target.Impl().Clear(0, nullptr);
  DrawAll(cells);
  const uint32_t red = Rgb(5, 5) >> 16;
  EXPECT_GT(red, 0x70u);
  EXPECT_LT(red, 0x90u);
  EXPECT_EQ(Rgb(6, 6), 0u);
}

// Inside the dirty runs the pixels are those of a whole-screen draw; outside
// them nothing changes. (Stretched handles are left out: a stretched blit
// whose clip cuts its left or top edge can start one source column or row
// apart from the uncut blit.)
TEST_F(CellDraw, PartialRunsGiveTheSamePixelsAsAWholeDraw) {
  struct Case {
    int mode;
    bool keyed;
    int alpha;
  };
  const Case cases[] = {{0, false, 255}, {0, true, 128}, {1, true, 128}, {1, false, 255},
                        {2, false, 100}, {2, true, 200}};
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.CellAdd(1, 0);
    cells.CellCreateFill(0, 70, 50, 0, false);
    for (int y = 0; y < 50; ++y) {
      // Pixels where (7x + 3y) % 5 is 0 become the key colour; the others carry 0x40 in blue and
      // so can never equal it.
      for (int x = 0; x < 70; ++x) cells.CellSetPixel(0, x, y, static_cast<uint32_t>((x * 7 + y * 3) % 5 == 0 ? 0 : x * 3 << 16 | y * 5 << 8 | 0x40));
    }
    cells.CellSetKeyColor(0, 0);
    cells.CellSetKeyed(0, c.keyed);
    cells.CellSetDrawMode(0, c.mode);
    cells.DrawSetCellPos(0, 0, 13, 9);
    cells.DrawSetAlpha(0, c.alpha);
    auto ground = [this] {
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) m_Target.Impl().GetRow(y)[x] = static_cast<uint32_t>(x << 16 | y << 9 | 0x80);
      }
    };
    ground();
    DrawAll(cells);
    // The reference is taken from a full draw over the same ground that the partial draw starts
    // from.
    std::vector<uint32_t> whole(m_Target.GetPixels(), m_Target.GetPixels() + kWidth * kHeight);
    ground();
    std::vector<uint32_t> before(m_Target.GetPixels(), m_Target.GetPixels() + kWidth * kHeight);
    m_Grid.Reset();
    // These two areas dirty the tiles at 40..79 x 0..39 and 0..39 x 40..79. The picture covers
    // 13..82 x 9..58, so both runs cut through it.
    m_Grid.AddRect(45, 5, 10, 10);
    m_Grid.AddRect(5, 45, 30, 5);
    cells.Draw();
    std::vector<bool> inRun(kWidth * kHeight, false);
    RECT run;
    m_Grid.RewindRects();
    while (m_Grid.GetNextRect(&run)) {
      // The grid's own runs decide which pixels may change, clamped to the screen so that the
      // index stays inside the vector.
      for (int y = std::max(run.top, 0); y < std::min<int>(run.bottom, kHeight); ++y) {
        for (int x = std::max(run.left, 0); x < std::min<int>(run.right, kWidth); ++x) inRun[y * kWidth + x] = true;
      }
    }
    int wrong = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // Mismatches are counted so that a broken mode gives one failure and not thousands.
      wrong += m_Target.GetPixels()[i] != (inRun[i] ? whole[i] : before[i]);
    }
    EXPECT_EQ(wrong, 0) << "mode " << c.mode << " keyed " << c.keyed << " alpha " << c.alpha;
  }
}

// Each change marks the handle's old and new area and nothing else.
TEST_F(CellDraw, SettersMarkTheOldAndTheNewArea) {
  using Tiles = std::set<std::pair<int, int>>;
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which lets them convert to a plain function
    // pointer.
    void (*change)(ZCellControl&);
    Tiles tiles;
  };
  // The handle starts at 5, 5 with a 10 x 10 cell, inside tile {0, 0}. Moved to 85, 45 it adds
  // tile {2, 1}; widened to 50 it ends at 55 and adds {1, 0}; the 45 wide cell does the same by
  // ending at 50. A setter that changes nothing must mark nothing.
  const Case cases[] = {
      {"position", [](ZCellControl& c) { c.DrawSetPos(0, 85, 45); }, {{0, 0}, {2, 1}}},
      {"same position", [](ZCellControl& c) { c.DrawSetPos(0, 5, 5); }, {}},
      {"move", [](ZCellControl& c) { c.DrawMove(0, 40, 0); }, {{0, 0}, {1, 0}}},
      {"no move", [](ZCellControl& c) { c.DrawMove(0, 0, 0); }, {}},
      {"opacity", [](ZCellControl& c) { c.DrawSetAlpha(0, 128); }, {{0, 0}}},
      {"size", [](ZCellControl& c) { c.DrawSetSize(0, 50, 10); }, {{0, 0}, {1, 0}}},
      {"hidden", [](ZCellControl& c) { c.DrawSetVisible(0, false); }, {{0, 0}}},
      {"origin", [](ZCellControl& c) { c.SetPos(40, 40); }, {{0, 0}, {1, 1}}},
      {"no cell", [](ZCellControl& c) { c.DrawSetCell(0, -1); }, {{0, 0}}},
      {"other cell", [](ZCellControl& c) { c.DrawSetCell(0, 1); }, {{0, 0}, {1, 0}}},
      {"copy into it", [](ZCellControl& c) { c.CellBlt(1, nullptr, 0, 2, 2); }, {{0, 0}}},
      {"fade step", [](ZCellControl& c) { c.Update(); }, {{0, 0}}},
      {"unshown cell", [](ZCellControl& c) { c.CellFillRect(1, 0, 0, 4, 4, 0); }, {}},
  };
  for (const Case& c : cases) {
    ZCellControl cells;
    cells.CellAdd(2, 0);
    cells.CellCreateFill(0, 10, 10, 0x00FFFFFF, false);
    cells.CellCreateFill(1, 45, 10, 0x00FFFFFF, false);
    cells.CellSetFade(0, 0, 16);
    cells.DrawSetCellPos(0, 0, 5, 5);
    // Drops the marks made while setting up, leaving only those of the change.
    m_Grid.Reset();
    c.change(cells);
    Tiles tiles;
    RECT run;
    m_Grid.RewindRects();
    while (m_Grid.GetNextRect(&run)) {
      for (int y = run.top; y < run.bottom; y += 40) {
        // A run may span several tiles, so it is walked in steps of one tile, 40 pixels.
        for (int x = run.left; x < run.right; x += 40) tiles.insert({x / 40, y / 40});
      }
    }
    EXPECT_EQ(tiles, c.tiles) << c.what;
  }
}

}  // namespace
