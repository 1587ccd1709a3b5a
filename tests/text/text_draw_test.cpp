// The renderer's sizes and exact pixels, on graphic fonts made from known
// masks (no face is involved).
#include "text/text_draw.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "zft_fixture.h"

namespace {

using zft_testing::Fonts;
using zft_testing::MaskOne;

using TextDraw = Fonts;

// Records take colours with red in the low byte, while planes give it back in the high one, so
// each colour needs both forms.
constexpr int kRed = 0x0000FF;   // 0x00BBGGRR
constexpr int kBlue = 0xFF0000;
constexpr uint32_t kRedPixel = 0xFF0000;  // 0x00RRGGBB
constexpr uint32_t kBluePixel = 0x0000FF;

// Lists the pixels row by row from the top, so the expected vectors below read like the picture.
std::vector<uint32_t> Pixels(const CDIBPlane& plane) {
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(plane.GetPixel(x, y));
  return out;
}

TEST(AlphaOver, TheFormula) {
  struct Case {
    uint32_t s, d, out;
  };
  // In the last case the colour follows from the same numbers: 255 * 64 / 112 = 145, which is
  // 0x91.
  const Case cases[] = {
      {0x00123456, 0xFF00FF00, 0xFF00FF00},  // no source alpha: unchanged
      {0x80FF0000, 0x00000000, 0x80FF0000},  // nothing under it: the source
      {0xFF0000FF, 0x80FF0000, 0xFF0000FF},  // opaque source wins
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // t = 127, u = 255
      {0x40FFFFFF, 0x40000000, 0x70919191},  // t = (64 * 191 + 255) >> 8 = 48, u = 112
  };
  for (const Case& c : cases) {
    CDIBPlane src, dst;
    src.CreateFilled(1, 1, c.s);
    dst.CreateFilled(1, 1, c.d);
    AlphaOverBlt(dst.Impl(), src.Impl(), 0, 0, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), c.out) << std::hex << c.s << " over " << c.d;
  }
}

TEST(ClipBltRects, Table) {
  // Rectangles are left, top, right, bottom, with right and bottom exclusive; any is the expected
  // return value.
  struct Case {
    int x, y;
    RECT src;
    std::tuple<int, int, int, int> s, d;
    bool any;
  };
  // The source plane is 4 x 4 and the target 10 x 10. At 8,9 only two columns and one row fit. A
  // source starting at -2 is cut to 0, and the target moves by the same 2.
  const Case cases[] = {
      {0, 0, {0, 0, 4, 4}, {0, 0, 4, 4}, {0, 0, 4, 4}, true},
      {-1, 0, {0, 0, 4, 4}, {1, 0, 4, 4}, {0, 0, 3, 4}, true},    // cut at the left edge
      {0, -1, {0, 0, 4, 4}, {0, 1, 4, 4}, {0, 0, 4, 3}, true},    // and the top
      {8, 9, {0, 0, 4, 4}, {0, 0, 2, 1}, {8, 9, 10, 10}, true},   // at the far corner
      {0, 0, {-2, -2, 3, 3}, {0, 0, 3, 3}, {2, 2, 5, 5}, true},   // source beyond its plane
      {10, 0, {0, 0, 4, 4}, {}, {}, false},
      {0, 0, {2, 2, 2, 5}, {}, {}, false},
  };
  for (const Case& c : cases) {
    RECT s{}, d{};
    const bool any = ClipBltRects(POINT{c.x, c.y}, &c.src, SIZE{4, 4}, SIZE{10, 10}, &s, &d);
    EXPECT_EQ(any, c.any) << c.x << "," << c.y;
    // When nothing is left to copy, the contents of the two rectangles are not checked.
    if (!any) continue;
    EXPECT_EQ(std::make_tuple(s.left, s.top, s.right, s.bottom), c.s) << c.x << "," << c.y;
    EXPECT_EQ(std::make_tuple(d.left, d.top, d.right, d.bottom), c.d) << c.x << "," << c.y;
  }
  RECT s{}, d{};
  ASSERT_TRUE(ClipBltRects(POINT{1, 1}, nullptr, SIZE{4, 4}, SIZE{10, 10}, &s, &d));
  EXPECT_EQ(std::make_tuple(s.right, d.right), std::make_tuple(4, 5)) << "no rectangle: the whole source";
}

TEST_F(TextDraw, WorkSizesGrowInStepsAndMayShrinkOnOneSide) {
  EXPECT_EQ(std::make_pair(m_Draw.GetWorkWidth(), m_Draw.GetWorkHeight()), std::make_pair(50, 50));
  struct Step {
    int w, h, ww, wh;
  };
  // The first planes (50 x 50) already hold 50 x 1; a request rounds down
  // to a step and adds one, so 50 x 51 makes 100 x 100.
  const Step steps[] = {{50, 1, 50, 50},    {50, 51, 100, 100}, {60, 10, 100, 100},
                        {101, 10, 150, 50}, {10, 60, 50, 100},  {10, 160, 50, 200}};
  // The steps build on each other, so their order matters. After 100 x 100, a request for 101 x 10
  // gives 150 x 50: the width grows, and the height is worked out anew and shrinks.
  for (const Step& s : steps) {
    EXPECT_TRUE(m_Draw.CheckWorkSize(s.w, s.h));
    EXPECT_EQ(std::make_pair(m_Draw.GetWorkWidth(), m_Draw.GetWorkHeight()), std::make_pair(s.ww, s.wh))
        << s.w << " x " << s.h;
  }
}

TEST_F(TextDraw, PaddingOfShadowAndOutline) {
  LoadBoth();
  struct Case {
    bool shadow, outline;
    int sx, sy;
    int w, h;
  };
  // The letter is 28 x 28. An outline adds 1 each way, and a shadow adds its offset where that is
  // positive: with both, 28 + 2 + 1 = 31 and 28 + 3 + 1 = 32. Negative offsets add nothing, nor do
  // any without a shadow.
  const Case cases[] = {
      {false, false, 1, 1, 28, 28}, {false, true, 1, 1, 29, 29},  {true, false, 2, 3, 30, 31},
      {true, false, -2, -3, 28, 28}, {true, true, 2, 3, 31, 32},  {true, false, 0, 0, 28, 28},
      {false, false, 5, 5, 28, 28},  {true, false, -2, 3, 28, 31},
  };
  for (const Case& c : cases) {
    ZTextDrawInfo r = Letter("あ"_sj, 2, 28);
    r.m_Shadow = c.shadow;
    r.m_Outline = c.outline;
    r.m_ShadowX = c.sx;
    r.m_ShadowY = c.sy;
    EXPECT_EQ(Measure(r), std::make_pair(c.w, c.h)) << c.shadow << c.outline << " " << c.sx << "," << c.sy;
  }
}

TEST_F(TextDraw, RubyRecordSizes) {
  // The ruby size is half the letter's, rounded towards zero, less 1: 9 gives 4 - 1 = 3, and -5
  // gives -2 - 1 = -3.
  for (auto [size, ruby] : {std::pair{28, 13}, {9, 3}, {4, 1}, {3, 0}, {-5, -3}}) {
    ZTextDrawInfo r = Letter("x", -1, size);
    r.m_UseSecondColor = 1;
    r.m_Ruby = {"a"};
    const ZTextDrawInfo rr = ZTextDraw::RubyRecord(r);
    EXPECT_EQ(rr.m_Size, ruby) << size;
    // The ruby does not take over the letter's gradient.
    EXPECT_EQ(rr.m_UseSecondColor, 0);
  }
  LoadBoth();
  // A ruby of size 0 is an empty piece: the base alone.
  ZTextDrawInfo r = Letter("あ"_sj, 2, 3);
  r.m_Ruby = {"あ"_sj, "あ"_sj};
  EXPECT_EQ(Measure(r), std::make_pair(3, 3));
  r.m_Size = 9;
  EXPECT_EQ(Measure(r), std::make_pair(9, 12)) << "two 3-wide ruby pieces over a 9-wide letter";
}

// Kind-1 glyphs are drawn as they are, so placements show as solid cells.
TEST_F(TextDraw, RubyPlacements) {
  LoadBoth();
  struct Case {
    std::vector<std::string> ruby;
    int w, h;
    int baseX;
    std::vector<int> rubyX;
  };
  // The ruby glyphs are 14 x 7 and the base 28 x 28, so the height is 35. A single piece is
  // centred at (28 - 14) / 2 = 7; three pieces are 42 wide, and then the base is centred at 7.
  const Case cases[] = {
      {{"ほ"_sj, "ん"_sj}, 28, 35, 0, {0, 14}},
      {{"ほ"_sj}, 28, 35, 0, {7}},
      {{"ほ"_sj, "ん"_sj, "ほ"_sj}, 42, 35, 7, {0, 14, 28}},
  };
  for (const Case& c : cases) {
    ZTextDrawInfo r = Letter("本"_sj, 3, 28);
    r.m_Ruby = c.ruby;
    ASSERT_EQ(Measure(r), std::make_pair(c.w, c.h));
    const auto plane = Render(r);
    // The base starts below the 7 ruby rows; its first and last corner are probed.
    EXPECT_EQ(plane->GetPixel(c.baseX, 7) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(plane->GetPixel(c.baseX + 27, 34) & 0xFFFFFF, 0x112233u);
    if (c.baseX > 0) {
      EXPECT_EQ(plane->GetPixel(c.baseX - 1, 20), 0u);
    }
    for (std::size_t i = 0; i < c.ruby.size(); ++i) {
      const uint32_t colour = c.ruby[i] == "ほ"_sj ? 0x445566u : 0x778899u;
      EXPECT_EQ(plane->GetPixel(c.rubyX[i], 0) & 0xFFFFFF, colour) << i;
      EXPECT_EQ(plane->GetPixel(c.rubyX[i] + 13, 6) & 0xFFFFFF, colour) << i;
      // Only the first piece has empty space on its left; the others follow directly on their
      // neighbour.
      if (c.rubyX[i] > 0 && i == 0) {
        EXPECT_EQ(plane->GetPixel(c.rubyX[i] - 1, 0), 0u);
      }
    }
  }
}

TEST_F(TextDraw, LevelsAverageTheMaskSamples) {
  LoadBoth();
  ZTextDrawInfo r = Letter("あ"_sj, 2, 2);
  r.m_Color = kRed;
  // The mask value becomes the alpha, and where it is 0 the whole pixel stays 0.
  EXPECT_EQ(Pixels(*Render(r)), (std::vector<uint32_t>{0xFF000000 | kRedPixel, 0, 0, 0x80000000 | kRedPixel}));
  // 8 x 8 samples: level 1 at size 4 averages 2 x 2 of them, level 2 (and
  // any level above) at size 2 averages 4 x 4.
  for (auto [level, size] : {std::pair{1, 4}, {2, 2}, {5, 2}}) {
    ZTextDrawInfo q = Letter("い"_sj, 2, size);
    q.m_Color = kRed;
    q.m_Antialias = level;
    // Edge of the square of samples behind one pixel: 2 at size 4, 4 at size 2.
    const int d = 8 / size;
    std::vector<uint32_t> want;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        uint32_t sum = 0;
        for (int sy = 0; sy < d; ++sy)
          for (int sx = 0; sx < d; ++sx) sum += MaskOne(d * x + sx, d * y + sy);
        want.push_back(sum / (d * d) << 24 | kRedPixel);
      }
    }
    EXPECT_EQ(Pixels(*Render(q)), want) << "level " << level;
  }
}

// The composition by the rule, for the outline-and-shadow case.
uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (!sa) return d;
  // The share of the destination that still shows through: 0x80 over an opaque pixel leaves (255 *
  // 127 + 255) >> 8 = 127.
  const uint32_t t = ((d >> 24) * (255 - sa) + 255) >> 8;
  // This happens under an opaque source or over an empty destination; the source is then taken
  // unchanged.
  if (!t) return s;
  const uint32_t u = sa + t;
  uint32_t out = u << 24;
  for (int sh = 0; sh < 24; sh += 8) out |= (((s >> sh & 255) * sa + (d >> sh & 255) * t) / u) << sh;
  return out;
}

TEST_F(TextDraw, ShadowOutlineAndBoth) {
  LoadBoth();
  const uint32_t R = 0xFF000000 | kRedPixel, r = 0x80000000 | kRedPixel;
  const uint32_t B = 0xFF000000 | kBluePixel, b = 0x80000000 | kBluePixel;
  ZTextDrawInfo rec = Letter("あ"_sj, 2, 2);
  rec.m_Color = kRed;
  rec.m_EdgeColor = kBlue;
  rec.m_Shadow = 1;
  // The shadow lies one pixel right and down. In the middle the half-covered red letter pixel
  // mixes with the opaque blue shadow; the last corner shows the shadow's own half-covered pixel.
  EXPECT_EQ(Pixels(*Render(rec)), (std::vector<uint32_t>{R, 0, 0, 0, 0xFF80007F, 0, 0, 0, b}));
  rec.m_Shadow = 0;
  rec.m_Outline = 1;
  // The outline is the mask drawn again one pixel to the left, right, up and down, under the
  // letter. What falls off the left or top edge is lost, so the plane grows by only one.
  EXPECT_EQ(Pixels(*Render(rec)), (std::vector<uint32_t>{R, B, 0, B, r, b, 0, b, 0}));

  // Both: outline around the letter and around the shadow, the shadow, then
  // the letter; 4 x 4 and everything outside is cut.
  rec.m_Shadow = 1;
  const uint32_t mask[2][2] = {{255, 0}, {0, 128}};
  std::array<uint32_t, 16> want{};
  // Draws the 2 x 2 mask at an offset in one colour over what is there. Order counts, since later
  // pieces cover earlier ones.
  auto put = [&](int dx, int dy, uint32_t rgb) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= 4 || py >= 4) continue;
        want[py * 4 + px] = Over(mask[y][x] << 24 | rgb, want[py * 4 + px]);
      }
    }
  };
  // The first centre is the letter, the second its shadow, one pixel further right and down.
  for (auto [cx, cy] : {std::pair{0, 0}, {1, 1}}) {
    put(cx - 1, cy, kBluePixel);
    put(cx + 1, cy, kBluePixel);
    put(cx, cy - 1, kBluePixel);
    put(cx, cy + 1, kBluePixel);
  }
  put(1, 1, kBluePixel);
  put(0, 0, kRedPixel);
  const std::vector<uint32_t> got = Pixels(*Render(rec));
  EXPECT_EQ(got, std::vector<uint32_t>(want.begin(), want.end()));
}

TEST_F(TextDraw, GradientRows) {
  LoadBoth();
  ZTextDrawInfo r = Letter("う"_sj, 2, 20);
  r.m_Color = kRed;
  r.m_SecondColor = kBlue;
  r.m_UseSecondColor = 1;
  r.m_EdgeColor = 0x00FF00;
  r.m_Shadow = 1;
  r.m_ShadowX = 0;
  r.m_ShadowY = 2;
  ASSERT_EQ(Measure(r), std::make_pair(20, 22));
  const auto plane = Render(r);
  // Rows 0 to 3 are pure red and row 19 pure blue; between them the mix runs in sixteenths. Row 11
  // gives 255 * 8 / 16 = 127 for both.
  for (int y = 0; y < 20; ++y) {
    uint32_t want = kRedPixel;
    if (y >= 19) {
      want = kBluePixel;
    } else if (y > 3) {
      want = static_cast<uint32_t>(255 * (19 - y) / 16) << 16 | static_cast<uint32_t>(255 * (y - 3) / 16);
    }
    EXPECT_EQ(plane->GetPixel(0, y), 0xFF000000 | want) << "row " << y;
    EXPECT_EQ(plane->GetPixel(19, y), 0xFF000000 | want) << "row " << y;
  }
  // The shadow is moved straight down by 2, so only rows 20 and 21 show it.
  EXPECT_EQ(plane->GetPixel(5, 21), 0xFF00FF00u) << "the shadow below, no gradient";
}

TEST_F(TextDraw, EmptyAndTooSmallPiecesDrawNothing) {
  LoadBoth();
  for (const ZTextDrawInfo& r : {Letter("", 2, 28), Letter("あ"_sj, 2, 0), Letter("あ"_sj, 2, -4),
                                 Letter("あ"_sj, -1, 0)}) {
    EXPECT_EQ(Measure(r), std::make_pair(0, 0)) << r.m_Size;
    // The measured size is 0 x 0, yet the rendered plane still has one pixel, which must stay
    // empty.
    EXPECT_EQ(Pixels(*Render(r)), std::vector<uint32_t>{0u});
  }
}

TEST_F(TextDraw, APieceTooLargeForThePlanesIsRefusedAndTheNextDraws) {
  LoadBoth();
  ZTextDrawInfo big = Letter("あ"_sj, 2, 5000);
  // Measuring does not depend on the work planes, so it still gives the full size; only drawing is
  // refused.
  EXPECT_EQ(Measure(big), std::make_pair(5000, 5000));
  CDIBPlane plane;
  plane.CreateFilled(4, 4, 0);
  m_Draw.Draw(big, plane);
  EXPECT_TRUE(m_Capture.Has("ZTextDraw::CheckWorkSize"));
  EXPECT_EQ(Pixels(plane), std::vector<uint32_t>(16, 0u));
  // The refused request leaves the work planes at their old size, so the small piece after it can
  // be drawn.
  EXPECT_EQ(m_Draw.GetWorkWidth(), 50);
  ZTextDrawInfo small = Letter("あ"_sj, 2, 2);
  EXPECT_EQ(Pixels(*Render(small))[0], 0xFF000000 | 0xFFFFFFu);
}

// Pieces drawn after a larger one read only what they wrote themselves.
TEST_F(TextDraw, NothingOfAnEarlierPieceShows) {
  LoadBoth();
  ZTextDrawInfo wide = Letter("う"_sj, 2, 20);
  wide.m_Outline = 1;
  wide.m_Antialias = 2;
  // Leaves a wide, outlined and averaged picture behind in the work planes; the small letter must
  // then come out exactly as on fresh ones.
  Render(wide);
  ZTextDrawInfo r = Letter("あ"_sj, 2, 2);
  r.m_Color = kRed;
  EXPECT_EQ(Pixels(*Render(r)), (std::vector<uint32_t>{0xFF000000 | kRedPixel, 0, 0, 0x80000000 | kRedPixel}));
}

TEST_F(TextDraw, CellsShowTheirLetters) {
  LoadBoth();
  // The cells are handed only the record, so the renderer is set on the record's class before any
  // text is created.
  ZTextDrawInfo::SetRenderer(&m_Draw);
  ZCellControl cells;
  cells.CellAdd(2, 0);
  ZTextDrawInfo r = Letter("あ"_sj, 2, 2);
  r.m_Color = kRed;
  cells.CellCreateText(0, r);
  int w = 0, h = 0;
  cells.CellGetSize(0, &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2, 2));
  EXPECT_EQ(cells.CellGetPixel(0, 0, 0), 0xFF000000 | kRedPixel);
  EXPECT_EQ(cells.CellGetPixel(0, 1, 1), 0x80000000 | kRedPixel);
}

}  // namespace
