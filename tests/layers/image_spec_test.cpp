// Image names with load options, parsed and applied to runs of cells.
#include <gtest/gtest.h>

#include <string>

#include "cell_testing.h"
#include "layers/image_spec.h"
#include "platform/sj.h"

namespace {

using cell_testing::Screen;

// Checks how an image name with load options is parsed and what its result does to cells. One test
// runs a table of names through ParseImageSpec alone; the next gives it names it must refuse and
// repeats each through LoadImageSpec on a cell that already has a picture. The last loads a run of
// cells and then single ones in sequence, so its later steps work on cells the earlier ones
// filled. Accepted names must leave the captured log empty, while a refused one must write a
// single line to it.
class ImageSpec : public Screen {};

// Key colours and fill colours are read in opposite byte order: ":&123456" gives 0x563412, but
// "<4*4:102030" gives 0x102030. A fill's third part goes into the top byte, so 128 gives
// 0x80FF0000, and 999 is held at 255. The two-digit colour "12" counts as 0 in both places.
TEST_F(ImageSpec, EverySyntax) {
  struct Case {
    std::string name;
    std::string file;
    int mode;
    // 0 is no key, 1 a pixel position after '@', 2 a colour after '&'. When the result has alpha
    // the kind falls back to 0, yet the parsed values stay: ":@1,1:" ends with kind 0 and position
    // 1,1.
    int keyKind;
    int keyX, keyY;
    uint32_t keyColor;
    int w, h;
    uint32_t colour;
    bool alpha;
  };
  // A size left out of a fill comes from the screen: "<100" takes its height, "<*20" its width.
  const int W = kWidth, H = kHeight;
  const Case cases[] = {
      {"sky.bmp", "sky.bmp", 0, 0, 0, 0, 0, W, H, 0, false},
      {"bg/:+:sky.bmp", "bg/sky.bmp", 1, 0, 0, 0, 0, W, H, 0, false},
      {"bg\\:-:sky.bmp", "bg\\sky.bmp", 2, 0, 0, 0, 0, W, H, 0, false},
      {"sky.bmp:+", "sky.bmp:+", 0, 0, 0, 0, 0, W, H, 0, false},
      {"|+:a/b.bmp", "a/b.bmp", 1, 0, 0, 0, 0, W, H, 0, false},
      {":  +:x.zga", "x.zga", 1, 0, 0, 0, 0, W, H, 0, false},
      {":@0,0:chara.bmp", "chara.bmp", 0, 1, 0, 0, 0, W, H, 0, false},
      {":@12:chara.bmp", "chara.bmp", 0, 1, 12, 0, 0, W, H, 0, false},
      {":@3 ,4:chara.bmp", "chara.bmp", 0, 1, 3, 4, 0, W, H, 0, false},
      {":&0000FF:chara.bmp", "chara.bmp", 0, 2, 0, 0, 0xFF0000, W, H, 0, false},
      {":&123456:chara.bmp", "chara.bmp", 0, 2, 0, 0, 0x563412, W, H, 0, false},
      {":&12:chara.bmp", "chara.bmp", 0, 2, 0, 0, 0, W, H, 0, false},
      {"C:\\game\\cg\\a.bmp", "C:\\game\\cg\\a.bmp", 0, 0, 0, 0, 0, W, H, 0, false},
      {"cg/a.b/c.bmp", "cg/a.b/c.bmp", 0, 0, 0, 0, 0, W, H, 0, false},
      // A trail byte equal to '\' is no separator.
      {"a\x95\x5C:+:b.bmp", "a\x95\x5C:+:b.bmp", 0, 0, 0, 0, 0, W, H, 0, false},
      {"<", "", 0, 0, 0, 0, 0, W, H, 0, false},
      {"<320*240:FF0000", "", 0, 0, 0, 0, 0, 320, 240, 0xFF0000, false},
      {"<320*240:FF0000:128", "", 0, 0, 0, 0, 0, 320, 240, 0x80FF0000, true},
      {"<300*75:0000FF:150", "", 0, 0, 0, 0, 0, 300, 75, 0x960000FF, true},
      {"<100:00FF00", "", 0, 0, 0, 0, 0, 100, H, 0x00FF00, false},
      {"<*20", "", 0, 0, 0, 0, 0, W, 20, 0, false},
      {"<5*5:FFFFFF:999", "", 0, 0, 0, 0, 0, 5, 5, 0xFFFFFFFF, true},
      {"<5*5:12>", "", 0, 0, 0, 0, 0, 5, 5, 0, false},
      {":&0000FF:<8*8:FFFFFF:255", "", 0, 0, 0, 0, 0xFF0000, 8, 8, 0xFFFFFFFF, true},
      {":&0000FF:<8*8", "", 0, 2, 0, 0, 0xFF0000, 8, 8, 0, false},
      {":+:<4*4:102030", "", 1, 0, 0, 0, 0, 4, 4, 0x102030, false},
      {"", "", 0, 0, 0, 0, 0, 1, 1, 0, true},
      {":", "", 0, 0, 0, 0, 0, 1, 1, 0, true},
      {": ", "", 0, 0, 0, 0, 0, 1, 1, 0, true},
      {":+", "", 1, 0, 0, 0, 0, 1, 1, 0, true},
      {":@1,1:", "", 0, 0, 1, 1, 0, 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    ZImageSpec spec;
    ASSERT_TRUE(ParseImageSpec(c.name, &spec)) << c.name;
    EXPECT_EQ(spec.m_FileName, c.file) << c.name;
    EXPECT_EQ(spec.m_DrawMode, c.mode) << c.name;
    EXPECT_EQ(spec.m_KeyKind, c.keyKind) << c.name;
    EXPECT_EQ(spec.m_KeyX, c.keyX) << c.name;
    EXPECT_EQ(spec.m_KeyY, c.keyY) << c.name;
    EXPECT_EQ(spec.m_KeyColor, c.keyColor) << c.name;
    // Size, colour and alpha are compared only for names without a file, so those columns are mere
    // fillers in the file rows.
    if (c.file.empty()) {
      EXPECT_EQ(spec.m_Width, c.w) << c.name;
      EXPECT_EQ(spec.m_Height, c.h) << c.name;
      EXPECT_EQ(spec.m_Color, c.colour) << c.name;
      EXPECT_EQ(spec.m_Alpha, c.alpha) << c.name;
    }
  }
  // Short colours and an opacity of 999 are accepted silently too.
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(ImageSpec, BadOptionsAndOversizedFillsAreRefused) {
  struct Case {
    std::string name;
    std::string line;
  };
  // The log line is the message followed directly by the whole name, including a folder in front
  // of the options.
  const std::string option = "画像の読み込みオプションに誤りがあります."_sj;
  const std::string size = "塗り潰し画像の大きさが不正です."_sj;
  const Case cases[] = {
      {":x:a.bmp", option + ":x:a.bmp"},
      {"bg/:*:a.bmp", option + "bg/:*:a.bmp"},
      {"<16385*1", size + "<16385*1"},
      {"<1*4294967295", size + "<1*4294967295"},
      {"<99999999999*2", size + "<99999999999*2"},
  };
  for (const Case& c : cases) {
    // Emptied for each name, so that the count below covers this one parse.
    m_Capture.lines.clear();
    ZImageSpec spec;
    EXPECT_FALSE(ParseImageSpec(c.name, &spec)) << c.name;
    ASSERT_EQ(m_Capture.lines.size(), 1u) << c.name;
    EXPECT_NE(m_Capture.lines[0].find(c.line), std::string::npos) << m_Capture.lines[0];

    // A refused name must leave the cell as it was: the old 3 x 3 fill is still there at its last
    // pixel, and the returned size is 0 x 0.
    ZCellControl cells;
    cells.CellAdd(1, 0);
    cells.CellCreateFill(0, 3, 3, 0x00ABCDEF, false);
    const SIZE got = LoadImageSpec(0, 1, c.name, cells);
    EXPECT_EQ(got.cx, 0);
    EXPECT_EQ(got.cy, 0);
    EXPECT_EQ(cells.CellGetPixel(0, 2, 2), 0x00ABCDEFu) << c.name;
  }
}

TEST_F(ImageSpec, AppliedToARunOfCells) {
  WriteZga("chara.zga", 3, 2, {0x00FF00FF, 1, 2, 3, 4, 5});
  ZCellControl cells;
  cells.CellAdd(4, 0);
  // The end is exclusive: 0 to 3 fills cells 0, 1 and 2. The key is taken from pixel 0,0 of the
  // file, which was written as 0xFF00FF.
  SIZE size = LoadImageSpec(0, 3, ":@0,0:chara.zga", cells);
  EXPECT_EQ(size.cx, 3);
  EXPECT_EQ(size.cy, 2);
  int w, h;
  RECT r;
  const CDIBPlane* plane = cells.CellGetPlane(0, &w, &h, &r);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->GetColorKey(), 0xFF00FFu);
  for (int c = 0; c < 3; ++c) {
    // The run shares one plane, so a change made to it through one cell would show in the others.
    EXPECT_EQ(cells.CellGetPlane(c, &w, &h, &r), plane);
    cells.DrawSetCellPos(c, c, 0, 0);
    EXPECT_TRUE(cells.DrawGetCell(c)->m_Keyed);
  }
  EXPECT_EQ(cells.CellGetPlane(3, &w, &h, &r), nullptr);

  // Filled, additive, the end taken as first + 1.
  size = LoadImageSpec(3, -1, ":+:<7*5:102030", cells);
  EXPECT_EQ(size.cx, 7);
  EXPECT_EQ(size.cy, 5);
  EXPECT_EQ(cells.CellGetPixel(3, 6, 4), 0x102030u);
  cells.DrawSetCellPos(3, 3, 0, 0);
  EXPECT_EQ(cells.DrawGetInfo(3)->m_DrawMode, 1);
  EXPECT_FALSE(cells.DrawGetCell(3)->m_Keyed);

  // One cell: a key colour, then a plain name that drops the key.
  cells.CellLoadSpec(1, ":&FF00FF:chara.zga");
  // FF00FF reads the same in either byte order, so this matches the key picked by position above.
  EXPECT_TRUE(cells.DrawGetCell(1)->m_Keyed);
  cells.CellLoadSpec(1, "chara.zga");
  EXPECT_FALSE(cells.DrawGetCell(1)->m_Keyed);
  EXPECT_EQ(cells.CellGetPlane(1, &w, &h, &r)->GetColorKey(), 0u);

  // An empty name: one transparent pixel.
  cells.CellLoadSpec(2, "");
  cells.CellGetSize(2, &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(cells.CellGetPixel(2, 0, 0), 0u);
  EXPECT_TRUE(cells.CellGetPlane(2, &w, &h, &r)->HasAlpha());
  EXPECT_TRUE(m_Capture.All().empty());
}

}  // namespace
