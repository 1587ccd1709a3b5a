// The clickable-map layer file: regions from the map's colours, their
// masks, highlight cells, cursor points, links and sounds, and the lines
// that stop the building.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/files/zcm_file.h"
#include "platform/sj.h"

namespace {

constexpr uint32_t kBack = 0xFF000000u;

class ZcmFile : public cell_testing::Screen {
 protected:
  // A w x h map and a display of the same size whose pixel at x, y is
  // 0xFF000000 + 0x100 * y + x + 1.
  std::unique_ptr<ZLayerFile> Open(int w, int h, const std::vector<uint32_t>& map, const std::string& lines,
                                   const std::string& display = "disp.zga") {
    WriteZga("map.zga", w, h, map);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(0xFF000000u + 0x100u * static_cast<uint32_t>(y) + static_cast<uint32_t>(x) + 1);
    WriteZga("disp.zga", w, h, pixels);
    WriteLines("map.zcm", "$CGF=\"x\"\n$CMG=\"map.zga\",\"" + display + "\"\n" + lines);
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType("map.zcm"), "map.zcm");
    EXPECT_NE(dynamic_cast<ZZcmFile*>(file.get()), nullptr);
    file->SetCellControl(&m_Cells);
    file->Load("map.zcm");
    return file;
  }
  const ZButtonInfo& B(int n) const { return *m_Cells.ButtonGetInfo(n); }
  static std::vector<int> Links(const ZButtonInfo& b) { return std::vector<int>(b.m_Links, b.m_Links + 10); }

  ZCellControl m_Cells;
};

TEST_F(ZcmFile, RegionNumbersComeFromTheTopBitsOfEachColour) {
  const struct {
    uint32_t pixel;
    int region;
  } cases[] = {{0xFFFF0000u, 48}, {0x00404040u, 21}, {0xFF3F3F3Fu, 0}, {0x0000FF00u, 12}, {0xFFFFFFFFu, 63}};
  for (const auto& c : cases) EXPECT_EQ(ClickableMapRegion(c.pixel), c.region) << std::hex << c.pixel;

  auto file = Open(3, 1, {0xFFFF0000u, 0xFF404040u, 0xFF3F3F3Fu}, "");
  EXPECT_EQ(m_Cells.GetCellCount(), 64);
  EXPECT_EQ(m_Cells.GetDrawCount(), 64);
  EXPECT_EQ(m_Cells.ButtonFind(48), 48);
  EXPECT_EQ(m_Cells.ButtonFind(21), 21);
  EXPECT_EQ(m_Cells.ButtonFind(0), -1);
  EXPECT_EQ(B(48).m_X, 0);
  EXPECT_EQ(B(21).m_X, 1);
  EXPECT_EQ(B(21).m_Width, 1);
  // Only focus and press show the highlight, cut from the display.
  EXPECT_EQ(std::vector<int>(B(21).m_Images, B(21).m_Images + 7), (std::vector<int>{-1, -1, 21, 21, -1, -1, -1}));
  EXPECT_EQ(m_Cells.CellGetPixel(21, 0, 0) & 0xFFFFFF, 2u);
  // Without #CMO both sounds are effect 0 and the links are on.
  EXPECT_EQ(std::vector<int>(B(48).m_Sounds, B(48).m_Sounds + 4), (std::vector<int>{0, 0, -1, -1}));
  EXPECT_EQ(B(21).m_Links[6], 48);
}

TEST_F(ZcmFile, ARegionsBoxSpansAllItsPixels) {
  const uint32_t r = 0xFF0000FFu;  // region 3
  auto file = Open(5, 3, {r, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack, r},
                   "#CMO=10,20,4,5,1");
  EXPECT_EQ(B(3).m_X, 10);
  EXPECT_EQ(B(3).m_Y, 20);
  EXPECT_EQ(B(3).m_Width, 5);
  EXPECT_EQ(B(3).m_Height, 3);
  EXPECT_EQ(B(3).m_Region, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(std::vector<int>(B(3).m_Sounds, B(3).m_Sounds + 2), (std::vector<int>{4, 5}));
  // Outside the region the cell keeps the key colour; inside, the display.
  EXPECT_EQ(m_Cells.CellGetPixel(3, 4, 2) & 0xFFFFFF, 0x205u);
  EXPECT_EQ(m_Cells.CellGetPixel(3, 1, 0) & 0xFFFFFF, 0u);
  // The centre is not in the region: the cursor goes to its last pixel.
  EXPECT_EQ(B(3).m_CursorX, 4);
  EXPECT_EQ(B(3).m_CursorY, 2);
}

TEST_F(ZcmFile, CursorPointsAndLinksFollowTheRegions) {
  const uint32_t a = 0xFF0000FFu, b = 0xFF0040C0u, c = 0xFF00FF00u;  // regions 3, 7, 12
  // A ring of 3 around background, a solid 7 and a single 12.
  auto file = Open(5, 3, {a, a, a, b, b, a, kBack, a, b, b, a, a, a, c, kBack}, "");
  EXPECT_EQ(B(3).m_CursorX, 2);
  EXPECT_EQ(B(3).m_CursorY, 2);
  EXPECT_EQ(B(7).m_CursorX, 1);
  EXPECT_EQ(B(7).m_CursorY, 1);
  EXPECT_EQ(Links(B(3)), (std::vector<int>{-1, -1, 7, -1, -1, -1, 7, -1, -1, -1}));
  EXPECT_EQ(Links(B(7)), (std::vector<int>{-1, -1, 12, -1, 3, -1, 12, -1, 3, -1}));
  EXPECT_EQ(Links(B(12)), (std::vector<int>{-1, -1, -1, -1, 7, -1, -1, -1, 7, -1}));

  ZCellControl off;
  WriteLines("off.zcm", "$CMG=\"map.zga\",\"disp.zga\"\n#CMO=0,0,0,0,0\n#CMC=9");
  auto f = CreateLayerFile(10, "off.zcm");
  f->SetCellControl(&off);
  f->Load("off.zcm");
  EXPECT_EQ(std::vector<int>(off.ButtonGetInfo(7)->m_Links, off.ButtonGetInfo(7)->m_Links + 10),
            std::vector<int>(10, -1));
  EXPECT_TRUE(off.GetButtonCommon().m_CancelOn);
  EXPECT_EQ(off.GetButtonCommon().m_CancelSound, 9);
}

TEST_F(ZcmFile, TheKeyColourComesFromTheDisplaySpec) {
  const uint32_t r = 0xFF0000FFu;
  const struct {
    const char* display;
    uint32_t key;
    bool keyed;
  } cases[] = {
      {":@1,0:disp.bmp", 0x000002u, true},
      {":@9,9:disp.bmp", 0u, true},
      {":&563412:disp.bmp", 0x123456u, true},
      {"disp.bmp", 0u, false},
  };
  // A display without alpha.
  WriteZga("map.zga", 2, 1, {r, kBack});
  CDIBPlane display;
  display.CreateFilled(2, 1, 1);
  display.GetPixels()[1] = 2;
  ASSERT_EQ(display.SaveBitmap((m_Dir / "disp.bmp").string(), nullptr), 0);
  for (const auto& c : cases) {
    ZCellControl cells;
    WriteLines("k.zcm", std::string("$CMG=\"map.zga\",\"") + c.display + "\"");
    auto f = CreateLayerFile(10, "k.zcm");
    f->SetCellControl(&cells);
    f->Load("k.zcm");
    int w, h;
    RECT rect;
    EXPECT_EQ(cells.CellGetPlane(3, &w, &h, &rect)->GetColorKey(), c.key) << c.display;
    EXPECT_EQ(cells.DrawGetCell(3), nullptr);
    cells.ButtonSetFocus(3, true);
    cells.Update();
    const ZCell* cell = cells.DrawGetCell(3);
    ASSERT_NE(cell, nullptr) << c.display;
    EXPECT_EQ(cell->m_Keyed, c.keyed) << c.display;
    // Without draw mode, key or alpha the display counts as opaque alpha.
    EXPECT_EQ(cell->m_Plane->HasAlpha(), !c.keyed) << c.display;
    EXPECT_EQ(cells.CellGetPixel(3, 0, 0), c.keyed ? 1u : 0xFF000001u) << c.display;
  }
}

TEST_F(ZcmFile, MissingPicturesAndLines) {
  // A missing display: one line, and the regions show the key colour.
  auto file = Open(2, 1, {0xFF0000FFu, kBack}, "", ":&563412:none.zga");
  EXPECT_TRUE(m_Capture.Contains("none.zga"_sj + std::string("が見つかりません."_sj)));
  EXPECT_EQ(m_Cells.CellGetPixel(3, 0, 0) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(m_Cells.ButtonFind(3), 3);

  const struct {
    const char* lines;
    const char* message;
  } cases[] = {
      {"$CMG=\"map.zga\"", "ZCMファイルの $CMG 行が定義されていないか、誤りがあります."_sj},
      {"#CMO=1,1", nullptr},
      {"$CMG=\"nomap.zga\",\"disp.zga\"", "クリッカブルマップ画像が見つかりません. (nomap.zga)"_sj},
      {"$CMG=\":?:map.zga\",\"disp.zga\"", "画像の読み込みオプションに誤りがあります."_sj},
  };
  for (const auto& c : cases) {
    ZCellControl cells;
    m_Capture.lines.clear();
    m_Capture.logged().clear();
    WriteLines("bad.zcm", std::string("$CMG=\"map.zga\",\"disp.zga\"\n") + c.lines);
    if (std::string(c.lines).rfind("$CMG", 0) == 0) WriteLines("bad.zcm", c.lines);
    auto f = CreateLayerFile(10, "bad.zcm");
    f->SetCellControl(&cells);
    f->Load("bad.zcm");
    EXPECT_EQ(cells.GetCellCount(), 0) << c.lines;
    EXPECT_EQ(cells.GetDrawCount(), 0) << c.lines;
    if (c.message) {
      EXPECT_TRUE(m_Capture.Has(c.message)) << c.lines;
    }
  }
}

}  // namespace
