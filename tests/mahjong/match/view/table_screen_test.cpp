// The table drawn end to end: the real layer manager composes the demo
// generator's tile sheet, pop-ups and dialog page on the 800 x 600 screen,
// and the screen must equal a picture pasted together from the geometry
// tables and the files' cells.
#ifdef ZVN_MAKE_DEMO

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "mahjong/match/view/item_dialog.h"
#include "mahjong/match/view/select.h"
#include "layers/draw_context.h"
#include "layers/layer.h"
#include "layers/files/zan_file.h"
#include "layers/files/zbt_file.h"
#include "mahjong/rules/ai_assist.h"
#include "platform/file_path.h"
#include "table_test_support.h"

namespace zvn::testing {
namespace {

constexpr int kW = 800;
constexpr int kH = 600;
// The transparent colour of the demo's pictures.
constexpr std::uint32_t kKey = 0xFF00FF;

class TableScreenTest : public TableTest {
 protected:
  void SetUp() override {
    const std::filesystem::path demo = folder.Path() / "demo";
    const std::string command = std::string(ZVN_MAKE_DEMO) + " " ZVN_TEST_DATA "/mahjong/ai_templete.csv '" +
                                demo.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SetBaseFolder((demo / "mahjong").string() + "/");
    // The real animation and button files in place of the recording ones.
    m_OldZan = RegisterLayerFileClass(1, [] { return std::make_unique<ZZanFile>(); });
    m_OldZbt = RegisterLayerFileClass(2, [] { return std::make_unique<ZZbtFile>(); });
    SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Screen.Create(kW, kH);
    SetDrawTarget(&m_Screen);
    SetDirtyGrid(&m_Grid);
    layers.CreateWorkPlanes();
    // The table's ground: without it a taken-away picture would stay on
    // the screen.
    layers.GetLayer(0)->LoadReadyFile("MJ/麻雀Loading0.jpg"_sj);
    layers.GetLayer(ZMJDraw::kTileLayer)->LoadReadyFile(kTileFile);
    layers.GetLayer(ZMJDraw::kPopupLayer)->LoadReadyFile(kPopupFile);
    layers.GetLayer(ZMJSelect::kDialogLayer)->LoadReadyFile(kDialogFile);
    layers.StartScreenTrans();
    Frames(20);
    // The cells of the sheet, the pop-ups and the page, read apart from the
    // layers that show them.
    for (auto [type, name, cells] : {std::tuple{1, kTileFile, &m_Cells}, std::tuple{1, kPopupFile, &m_Popup},
                                     std::tuple{2, kDialogFile, &m_Page}}) {
      m_Sheet.emplace_back(CreateLayerFile(type, name));
      m_Sheet.back()->SetCellControl(cells);
      m_Sheet.back()->Load(name);
    }
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    SetDirtyGrid(nullptr);
    RegisterLayerFileClass(1, std::move(m_OldZan));
    RegisterLayerFileClass(2, std::move(m_OldZbt));
  }

  // Composes one frame with the whole screen dirty.
  void Compose() {
    m_Grid.SetAllDirty();
    Frame();
  }
  // The screen as it stands, the ground of an expected picture.
  void Snapshot(CDIBPlane& picture) const {
    picture.Create(kW, kH);
    std::copy(m_Screen.GetPixels(), m_Screen.GetPixels() + kW * kH, picture.GetPixels());
  }
  // The pixels where the screen and the picture differ, with the first.
  std::string Differences(const CDIBPlane& expected) const {
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if ((m_Screen.GetPixel(x, y) & 0xFFFFFF) != (expected.GetPixel(x, y) & 0xFFFFFF) && wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
    return wrong == 0 ? "" : std::to_string(wrong) + ", first at " + std::to_string(firstX) + "," + std::to_string(firstY);
  }
  // The wait box of the waits (kinds) and their unseen counts, built from
  // the pop-up cells as its layout says: a w x 68 picture with alpha, the
  // band from row 15 to 66 black at half alpha, the frame's ends, its
  // point and its joins, then a tile and a count per wait.
  void WaitBox(const std::vector<int>& waits, const std::vector<int>& counts, CDIBPlane& box) {
    const int n = static_cast<int>(waits.size()), w = 32 * n + 26;
    box.Create(w, 68);
    box.GetHasAlphaRef() = true;
    std::fill(box.GetPixels(), box.GetPixels() + w * 68, 0u);
    for (int y = 15; y < 66; ++y)
      for (int x = 0; x < w; ++x) box.GetPixels()[y * w + x] = 0x80000000u;
    std::vector<std::tuple<int, int, int>> pieces = {{0, 0, 13}, {1, w - 8, 13}, {2, 16 * n - 2, 0}};
    for (int i = 1; i < n; ++i) {
      pieces.emplace_back(i == 1 ? 3 : 5, 16 * n - 18 - 16 * (i - 1), 8);
      pieces.emplace_back(i == 1 ? 4 : 6, 16 * n + 27 + 16 * (i - 1), 8);
    }
    for (int i = 0; i < n; ++i) {
      pieces.emplace_back(17 + waits[i], 14 + 32 * i, 18);
      pieces.emplace_back(7 + counts[i], 31 + 32 * i, 48);
    }
    for (const auto& [cell, x, y] : pieces) {
      int cw = 0, ch = 0;
      RECT rect{};
      const CDIBPlane* plane = m_Popup.CellGetPlane(cell, &cw, &ch, &rect);
      EXPECT_NE(plane, nullptr) << cell;
      if (plane) box.Blt(plane, x, y, &rect, nullptr, nullptr);
    }
  }

  // Pastes a cell, leaving out the demo's key colour.
  static void Paste(CDIBPlane& picture, const ZCellControl& cells, int image, int x, int y) {
    int w = 0, h = 0;
    cells.CellGetSize(image, &w, &h);
    ASSERT_GT(w, 0) << image;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const std::uint32_t pixel = cells.CellGetPixel(image, i, j);
        if (x + i >= 0 && x + i < kW && y + j >= 0 && y + j < kH && (pixel & 0xFFFFFF) != kKey)
          picture.GetPixels()[(y + j) * kW + x + i] = pixel;
      }
  }
  void Paste(CDIBPlane& picture, int image, int x, int y) const { Paste(picture, m_Cells, image, x, y); }

  // Pixels of a sheet's image that differ from the screen at (x, y); the
  // key colour is left out.
  int Differences(const ZCellControl& cells, int image, int x, int y) const {
    int w = 0, h = 0, wrong = 0;
    cells.CellGetSize(image, &w, &h);
    EXPECT_GT(w, 0) << image;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const std::uint32_t pixel = cells.CellGetPixel(image, i, j) & 0xFFFFFF;
        if (pixel != kKey && (m_Screen.GetPixel(x + i, y + j) & 0xFFFFFF) != pixel) ++wrong;
      }
    return wrong;
  }
  // A further sheet of the demo, read apart from the layer that shows it.
  ZCellControl& Sheet(const std::string& name) {
    m_More.push_back(std::make_unique<ZCellControl>());
    m_Sheet.emplace_back(CreateLayerFile(1, name));
    m_Sheet.back()->SetCellControl(m_More.back().get());
    m_Sheet.back()->Load(name);
    return *m_More.back();
  }

  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Screen;
  ZCellControl m_Cells, m_Page;
  std::vector<std::unique_ptr<ZCellControl>> m_More;
  std::vector<std::unique_ptr<ZLayerFile>> m_Sheet;
  ZLayerFileCreator m_OldZan, m_OldZbt;
  ZCellControl m_Popup;
};

TEST_F(TableScreenTest, AFixedTableEqualsThePictureOfItsGeometry) {
  // The empty table is the picture's ground.
  Compose();
  CDIBPlane expected;
  Snapshot(expected);

  // Every set kind between the two hands: sequences called from each
  // position (one with a red five), a triplet, an open, an added and a
  // concealed quad.
  SetHand(0, {10, 20}, 130);
  MJPlayer(0).m_Hand.m_Mentu = {Set(ZMJMentu::kShuntu, 1, {30, 40, 51}), Set(ZMJMentu::kKoutu, 2, {160, 160, 160}),
                                Set(ZMJMentu::kKantu, 2, {170, 170, 170, 170}),
                                Set(ZMJMentu::kKantu, 3, {180, 180, 180, 180})};
  SetHand(1, {190, 210});
  MJPlayer(1).m_Hand.m_Mentu = {Set(ZMJMentu::kKantu, 0, {220, 220, 220, 220}),
                                Set(ZMJMentu::kShuntu, 2, {230, 240, 251}), Set(ZMJMentu::kShuntu, 3, {260, 270, 280}),
                                Set(ZMJMentu::kKoutu, 2, {310, 310, 310})};
  // Rivers of ten, each with a riichi tile and a taken tile.
  for (int row = 0; row < 2; ++row) {
    std::vector<ZMJKawaHai>& river = MJPlayer(row).m_Kawa;
    river.resize(10);
    for (int i = 0; i < 10; ++i) river[i].m_Hai = (i % 9 + 1 + 10 * row) * 10;
    river[3 + row].m_ReachHai = 1;
    river[6].m_Taken = 1;
  }
  MJPlayer(0).m_Kawa[4].m_Hai = 51;
  for (int k = 0; k < 5; ++k) MJRound().m_DoraHyouji[k] = 130 + 20 * k;
  MJRound().m_DoraHyouji[1] = 151;

  ZMJDraw& draw = MJDraw();
  for (int row = 0; row < 2; ++row)
    for (int n = 0; n < 10; ++n)
      draw.KawaDrawTile(ZMJDraw::kKawaHandles * row, ZMJDraw::kKawaX[row], ZMJDraw::kKawaY[row], row,
                        MJPlayer(row).m_Kawa, n);
  for (int row = 0; row < 2; ++row) draw.HandRedraw(row);
  draw.DoraDraw();
  // The hover frame and its overlay on the second tile, and the wait box
  // over it grown to its full width.
  MJSelect().SetHoverHai(0, 1);
  const std::vector<int> waits = {3, 36, 14}, counts = {4, 0, 2};
  MJPlayer(0).m_Sutehai.m_Cand.resize(3);
  MJPlayer(0).m_Sutehai.m_Cand[1].m_Mati = waits;
  MJPlayer(0).m_Sutehai.m_Cand[1].m_MatiCnt = counts;
  draw.MatiDrawSetHand(ZMJDraw::kHandX[0], ZMJDraw::kHandY[0], &MJPlayer(0));
  for (int k = 0; k <= 8; ++k) draw.MatiDrawLoop(1);
  Compose();

  // The same table from the geometry tables, in the order of the handles
  // (a higher handle over a lower one): the rivers, the user's hand, the
  // computer's, the dora stacks. The computer's river counts its handles
  // down, so its nearer lines lie over the farther ones.
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 10; ++i) {
      const int n = row == 0 ? i : 9 - i;
      int x = 0, y = 0, image = 0;
      ASSERT_TRUE(draw.GetKawaDrawPos(x, y, image, row, MJPlayer(row).m_Kawa, n));
      Paste(expected, image, ZMJDraw::kKawaX[row] + x, ZMJDraw::kKawaY[row] + y);
    }
  for (int row = 0; row < 2; ++row) {
    const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
    const int n = static_cast<int>(hand.m_Tehai.size());
    for (int p = 0; p <= n; ++p) {
      if (p == n && hand.m_Tumo < 0) continue;
      int x = 0, y = 0;
      draw.GetHandDrawPos(x, y, row, p == n, p);
      const int image = ZMJDraw::HandDrawImage(row, p == n ? hand.m_Tumo : hand.m_Tehai[p], -1, false);
      Paste(expected, image, ZMJDraw::kHandX[row] + x, ZMJDraw::kHandY[row] + y);
    }
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < static_cast<int>(hand.m_Mentu[k].m_Hai.size()); ++i) {
        int x = 0, y = 0, variant = 0;
        bool faceDown = false;
        ASSERT_TRUE(ZMJDraw::GetMentuDrawPos(x, y, variant, faceDown, row, hand.m_Mentu, k, i));
        const int image = (faceDown ? 38 : ZMJDraw::HaiFace(hand.m_Mentu[k].m_Hai[i])) + 280 * row + 40 * variant;
        Paste(expected, image, ZMJDraw::kHandX[row] + x, ZMJDraw::kHandY[row] + y);
      }
  }
  // Five indicators over the lower tiles of their stacks.
  for (int k = 0; k < 5; ++k) Paste(expected, 318, 14 + 30 * k, 112);
  for (int k = 0; k < 5; ++k) Paste(expected, 280 + ZMJDraw::HaiFace(MJRound().m_DoraHyouji[k]), 14 + 30 * k, 100);

  // The wait box's layer over the tiles, 32 pixels a wait and 26 more
  // wide, centred above the tile and 72 pixels over the hand's line.
  int hx = 0, hy = 0;
  draw.GetHandDrawPos(hx, hy, 0, false, 1);
  CDIBPlane box;
  WaitBox(waits, counts, box);
  int boxW = 0, boxH = 0;
  box.GetSize(&boxW, &boxH);
  EXPECT_EQ(boxW, 32 * 3 + 26);
  expected.AlphaBlt(&box, hx + ZMJDraw::kHandX[0] + 19 - (boxW - 1) / 2, hy + ZMJDraw::kHandY[0] - 72, nullptr,
                    nullptr, nullptr);
  // The page's hover frame over the tiles, its overlay (the higher draw
  // number) over the frame.
  Paste(expected, m_Page, 110, hx + 78, hy + 504);
  Paste(expected, m_Page, 121, hx + 78, hy + 504);

  EXPECT_EQ(Differences(expected), "");
  // The frame shows where the overlay does not reach.
  EXPECT_EQ(m_Screen.GetPixel(hx + 78 + 43, hy + 504 + 10) & 0xFFFFFF, 0xFFE020u);
  // The table is really drawn: the ground is not all there is.
  EXPECT_NE(m_Screen.GetPixel(ZMJDraw::kHandX[0] + 20, ZMJDraw::kHandY[0] + 30) & 0xFFFFFF,
            m_Screen.GetPixel(400, 300) & 0xFFFFFF);
}

// The markers and recommendation icons of the real page stand at the
// points of the icon table: a button's icon at its x - 2 on line 487, a
// tile's at its drawing point + (78, 504), the pass marker at the drawn-tile
// slot + (71, 508), the turn marker at (300, 420).
TEST_F(TableScreenTest, TheIconsStandAtThePointsOfTheirTable) {
  SetHand(0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 140}, 150);
  MJDraw().HandRedraw(0);
  // The buttons are hidden until a selection shows those of its type.
  for (int button = 1; button <= 7; ++button) layers.GetLayer(ZMJSelect::kDialogLayer)->ButtonSetVisible(button, false);
  Compose();
  CDIBPlane ground;
  Snapshot(ground);
  const int n = 13;
  int sx = 0, sy = 0;
  MJDraw().GetHandDrawPos(sx, sy, 0, true, n);
  const auto tile = [](int p) {
    int x = 0, y = 0;
    MJDraw().GetHandDrawPos(x, y, 0, false, p);
    return std::tuple{28, x + 78, y + 504};
  };
  const std::tuple<int, int, int> pass[] = {{130, sx + 71, sy + 508}, {140, sx + 71, sy + 508}};
  struct Case {
    const char* what;
    bool assist, comSelect;
    int type, step, act;
    std::vector<int> list;
    // (image, x, y) in the order of their draw numbers.
    std::vector<std::tuple<int, int, int>> images;
  };
  const Case cases[] = {
      {"pon button", true, false, 0, -1, 2, {}, {pass[0], pass[1], {28, 666, 487}}},
      {"pass on the slot", true, false, 0, -1, 0, {}, {pass[0], pass[1], {28, sx + 78, sy + 504}}},
      {"win button", true, false, 1, -1, 1, {}, {pass[0], pass[1], {28, 626, 487}}},
      {"discard of a tile", true, false, 2, -1, 6, {3}, {tile(3)}},
      {"riichi button", true, false, 2, -1, 5, {7}, {{28, 706, 487}}},
      {"kan after a call", true, false, 3, -1, 4, {}, {{28, 706, 487}}},
      {"discard of the drawn tile", true, false, 3, -1, 6, {}, {{28, sx + 78, sy + 504}}},
      {"win prompt", true, false, 9, -1, 1, {}, {{28, 666, 487}}},
      {"chi's tiles", true, false, 0, 3, 3, {4, 5}, {tile(4), tile(5)}},
      {"turn marker", true, true, 2, -1, 4, {}, {{27, 300, 420}, {28, 746, 487}}},
      {"no icon without assist", false, false, 0, -1, 2, {}, {pass[0], pass[1]}},
  };
  for (const Case& c : cases) {
    MJMetaCtrl().Assist = c.assist;
    MJMetaCtrl().ComSelect = c.comSelect;
    MJSelect().m_OsusumeAct = c.act;
    MJSelect().m_OsusumeList = c.list;
    MJSelect().OsusumeIconDraw(0, c.type, c.step);
    Compose();
    CDIBPlane expected;
  Snapshot(expected);
    std::copy(ground.GetPixels(), ground.GetPixels() + kW * kH, expected.GetPixels());
    for (const auto& [image, x, y] : c.images) Paste(expected, m_Page, image, x, y);
    EXPECT_EQ(Differences(expected), "") << c.what;
    // Everything is taken away again.
    MJMetaCtrl().ComSelect = false;
    MJSelect().OsusumeIconDraw(0, -1, -1);
    Compose();
    EXPECT_EQ(Differences(ground), "") << c.what << " cleared";
  }
}

// The recommendation drives the real dialog page: the virtual cursor glides
// to the recommended tile and the click comes 250 ms (13 frames) after the
// glide ends, with no button answering.
TEST_F(TableScreenTest, AnAutomaticDiscardGlidesToTheTileThenClicks) {
  layers.GetLayer(ZMJSelect::kEffectLayer)->LoadReadyFile(kEffectFile);
  layers.StartScreenTrans();
  Frames(20);
  MJMetaCtrl().AutoPlay = true;
  SetHand(0, {10, 20, 30, 40, 40, 50, 170, 180, 190, 310, 310, 340, 340}, 90);
  MJRound().m_AgariCheck = MJRound().m_PonCheck = MJRound().m_TiiCheck = MJRound().m_KanCheck = -1;
  MJRound().m_ReachCheck = -1;
  MJSelect().m_OsusumeAct = 6;
  MJSelect().m_OsusumeList = {7};
  input.SetMousePos(400, 300);
  MJSelect().SelectAfterTumo(0, {});
  int r = -1, stillFrames = 0;
  for (int frames = 0; frames < 80 && r < 0; ++frames) {
    input.Update();
    if (!input.IsMouseMoving()) ++stillFrames;
    r = MJSelect().ExecuteLoop();
    m_Grid.SetAllDirty();
    layers.Update();
  }
  EXPECT_EQ(r, 6);
  EXPECT_EQ(stillFrames, 13);
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{7});
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(ZMJDraw::kHandX[0] + 39 * 7 + 27, 564));
  for (const std::string& line : report.lines) EXPECT_EQ(line.find("【エラー】"_sj), std::string::npos) << line;
}

// The win screen on the demo's sheet: the lines built in cells at run time
// stand where the screen put them, over the table.
TEST_F(TableScreenTest, TheWinScreenShowsItsLinesFromTheDemoSheet) {
  const std::string file = "MJ/麻雀役表示.zan"_sj;
  layers.GetLayer(ZMJDraw::kYakuLayer)->LoadReadyFile(file);
  layers.StartScreenTrans();
  Frames(20);
  const ZCellControl& sheet = Sheet(file);
  ZMJYakuInfo info;
  info.m_Yaku[kYakuReach] = 1;
  info.m_Yaku[1] = 1;
  info.m_Han = 2;
  info.m_Fu = 40;
  info.m_Tensu = 2600;
  MJDraw().InitYakuDraw(info, false, false);
  int frames = 0;
  while (MJDraw().ExecuteLoopYakuDraw() >= 0 && frames < 500) {
    Tick();
    ++frames;
  }
  ASSERT_LT(frames, 500);
  Compose();
  EXPECT_EQ(Differences(sheet, 138, 285, 351), 0);
  // The lines are built in cells 0, 1, 18 and 19 of the page: riichi then
  // tanyao with their han; non-dealer, 2 han 40 fu; 2600 points.
  const ZCellControl& page = *static_cast<ZLayer*>(layers.GetLayer(ZMJDraw::kYakuLayer))->GetPageCells();
  const int parts[][4] = {{0, kYakuReach + 20, 0, 0}, {0, 81, 170, 0},  {1, 21, 0, 0},      {1, 81, 170, 0},
                          {18, 156, 0, 0},            {18, 162, 180, 0}, {18, 164, 105, 0}, {18, 160, 120, 0},
                          {19, 140, 0, 0},            {19, 162, 135, 0}, {19, 166, 150, 0}, {19, 159, 198, 0}};
  for (const auto& [cell, image, x, y] : parts) {
    int w = 0, h = 0, wrong = 0;
    sheet.CellGetSize(image, &w, &h);
    ASSERT_GT(w, 0) << image;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const std::uint32_t pixel = sheet.CellGetPixel(image, i, j) & 0xFFFFFF;
        if (pixel != kKey && (page.CellGetPixel(cell, x + i, y + j) & 0xFFFFFF) != pixel) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << cell << " " << image;
  }
}

// The demo's item page holds its close buttons: the shop opens, shows its
// items and closes by itself under AutoPlay without a purchase.
TEST_F(TableScreenTest, TheItemShopOnTheDemoPagesOpensAndClosesByItself) {
  const std::string back = "MJ/アイテムDLG背景.zan"_sj;
  layers.GetLayer(ZMJItemDialog::kBackLayer)->LoadReadyFile(back);
  layers.GetLayer(ZMJItemDialog::kButtonLayer)->LoadReadyFile("MJ/アイテムDLG.zbt"_sj);
  layers.StartScreenTrans();
  Frames(20);
  const ZCellControl& sheet = Sheet(back);
  MJMetaCtrl().AutoPlay = true;
  MJItem().Clear();
  MJItem().m_ItemPoint = 120;
  report.lines.clear();
  MJSelect().OpenItemShop();
  int r = -1, frames = 0, wrongWhileOpen = -1;
  for (; frames < 300 && r < 0; ++frames) {
    input.Update();
    r = MJSelect().ExecuteLoop();
    Compose();
    // The points, 120, right-aligned.
    if (frames == 10)
      wrongWhileOpen =
          Differences(sheet, 31, 674, 59) + Differences(sheet, 32, 696, 59) + Differences(sheet, 30, 718, 59);
  }
  EXPECT_EQ(r, 0);
  EXPECT_EQ(wrongWhileOpen, 0);
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(MJItem().m_ItemPoint, 120);
  EXPECT_TRUE(report.lines.empty()) << report.lines[0];
  MJItem().Clear();
}

}  // namespace
}  // namespace zvn::testing

#endif
