// The rivers, the dice, the dora stacks and the wait box of the table view.
#include <gtest/gtest.h>

#include "table_test_support.h"

namespace {

using zvn::testing::kPopupFile;
using zvn::testing::kTileFile;
using zvn::testing::RecordingErrorLogger;
using zvn::testing::TableTest;

// Checks the rivers, dice, dora stacks and wait box of the table view through the calls recorded
// on the tile and popup files. The moving parts are started by calls such as KawaAdd, DiceInit or
// UraDoraStart and stepped by a loop of their own, which returns -1 when it is done; the wait box
// is given a hand first and then a hand position on each step. LoadLayers comes before the
// drawing. Rivers live in the players and indicators in the round, both shared globals that the
// tests fill or inspect.
class TableRiver : public TableTest {};

TEST_F(TableRiver, RiverLinesRiichiTilesTakenAndHiddenTiles) {
  std::vector<ZMJKawaHai> river(11);
  for (int i = 0; i < 11; ++i) river[i].m_Hai = (i % 9 + 1) * 10;
  river[2].m_ReachHai = 1;
  river[9].m_ReachHai = 1;
  river[4].m_Taken = 1;
  river[5].m_Hai = 0;
  struct Case {
    int row, n, x, y, image;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 281},      {0, 1, 30, 0, 282},      {0, 2, 60, 12, 363},     {0, 3, 100, 0, 284},
      {0, 4, 130, 0, 160 + 285}, {0, 5, 160, 0, 280 + 38}, {0, 7, 220, 0, 288}, {0, 8, 0, 35, 289},
      {0, 9, 30, 47, 361},    {0, 10, 70, 35, 282},    {1, 0, 0, 0, 321},      {1, 2, -70, 0, 363},
      {1, 3, -100, 0, 324},   {1, 8, 0, -35, 329},     {1, 10, -70, -35, 322},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0, image = 0;
    ASSERT_TRUE(MJDraw().GetKawaDrawPos(x, y, image, c.row, river, c.n));
    EXPECT_EQ((std::vector<int>{x, y, image}), (std::vector<int>{c.x, c.y, c.image})) << c.row << " " << c.n;
  }
  RecordingErrorLogger log;
  int x, y, image;
  EXPECT_FALSE(MJDraw().GetKawaDrawPos(x, y, image, 0, river, 11));
  EXPECT_EQ(log.m_Lines, std::vector<std::string>{"ZMJDraw::GetKawaDrawPos"});
}

TEST_F(TableRiver, ADiscardSlidesInAndTheNewestCanBeTakenOrHidden) {
  LoadLayers();
  for (int i = 0; i < 8; ++i) MJDraw().KawaAdd(1, 10, false);
  files.log.clear();
  // Row 1 grows leftwards and a riichi tile is 10 wider, hence 756 - 10 below; the second line
  // lies 35 higher, at 167 - 35.
  MJDraw().KawaAdd(1, 20, true);
  // The ninth tile starts the second line: handle 59 - 8, from 80 pixels to the right.
  const int x = 756 - 10, y = 167 - 35;
  EXPECT_EQ(Ops(kTileFile), (std::vector<std::string>{Op("AnimSet", {51, 362}), Op("DrawSetAlpha", {51, 0}),
                                                      Op("AnimSetPos", {51, x - 80, y}), Op("AnimStart", {51})}));
  std::vector<std::string> frames;
  for (int r = 0, guard = 0; r != -1 && guard < 20; ++guard) {
    files.log.clear();
    r = MJDraw().KawaExecuteLoop();
    frames.push_back(Ops(kTileFile)[1]);
  }
  ASSERT_EQ(frames.size(), 7u);  // 100 in steps of 15
  // The counter drops from 100 to 85, and 85 * 85 / 100 = 72 leaves 72 * 80 / 100 = 57 pixels to
  // go.
  EXPECT_EQ(frames[0], Op("AnimSetPos", {51, x - 72 * 80 / 100, y}));
  EXPECT_EQ(frames.back(), Op("AnimSetPos", {51, x, y}));

  files.log.clear();
  MJDraw().KawaMarkTaken(1);
  // Hiding sets the tile to 0 but keeps the sideways and taken offsets, so its back is 38 + 360 +
  // 160.
  MJDraw().KawaHideLast(1);
  EXPECT_EQ(Ops(kTileFile, "AnimSet("),
            (std::vector<std::string>{Op("AnimSet", {51, 160 + 362}), Op("AnimSet", {51, 160 + 360 + 38})}));
  EXPECT_EQ(MJPlayer(1).m_Kawa.back().m_Hai, 0);

  // The fade runs on every river handle, then both rivers are emptied.
  MJDraw().KawaFadeOut();
  int frames2 = 0;
  while (MJDraw().KawaExecuteLoop() != -1) ++frames2;
  EXPECT_EQ(frames2, 9);
  EXPECT_TRUE(MJPlayer(1).m_Kawa.empty());
}

TEST_F(TableRiver, DiceLandOnTheirValuesAndRollFasterWithTheRightButton) {
  int slowFrames = 0;
  for (bool right : {false, true}) {
    LoadLayers();
    MJDraw().DiceInit();
    int frames = 0;
    for (int r = 0; r != -1 && frames < 200; ++frames) {
      if (right) input.rightHoldFrames.insert(input.frame + 1);
      Tick();
      files.log.clear();
      r = MJDraw().DiceExecuteLoop();
    }
    const int a = MJDraw().GetDiceValue(0), b = MJDraw().GetDiceValue(1);
    EXPECT_GE(a, 1);
    EXPECT_LE(b, 6);
    EXPECT_EQ(Ops(kPopupFile), (std::vector<std::string>{Op("AnimSet", {1, 99 + a}), Op("AnimSetPos", {1, 390, 300}),
                                                         Op("AnimStart", {1}), Op("AnimSet", {2, 99 + b}),
                                                         Op("AnimSetPos", {2, 350, 320}), Op("AnimStart", {2})}));
    if (!right) slowFrames = frames;
    if (right) {
      // One frame to start, the way itself and one to land. The way is 1000 long and takes 84
      // frames at 12 a frame; the held button cuts it to ten.
      EXPECT_EQ(frames, 1 + 10 + 1);
      EXPECT_EQ(slowFrames, 1 + 84 + 1);
    }
  }
}

TEST_F(TableRiver, DiceRiseAndBounceOnTheirWay) {
  LoadLayers();
  MJDraw().DiceInit();
  // This call is the starting frame. After it, pass i of the loop finds the dice at 12 * (i + 1).
  MJDraw().DiceExecuteLoop();
  std::vector<int> heights;
  for (int i = 0; i < 30; ++i) {
    files.log.clear();
    MJDraw().DiceExecuteLoop();
    const std::string pos = Ops(kPopupFile, "AnimSetPos(1,")[0];
    const int r = 12 * (i + 1);
    const int y = std::stoi(pos.substr(pos.rfind(',') + 1));
    // The height is what lies above the straight path from y = 430 to 300, so it is 0 whenever the
    // die touches the table.
    heights.push_back(430 - r * 130 / 1000 - y);
  }
  // s (1.441 - 0.00433 s): 17, 33, ... up to the first landing near s = 333.
  EXPECT_EQ(heights[0], static_cast<int>(12 * (1.4414414414414414 - 12 * 0.004328652977301626)));
  EXPECT_EQ(heights[1], static_cast<int>(24 * (1.4414414414414414 - 24 * 0.004328652977301626)));
  EXPECT_EQ(heights[27], 0);  // s = 336: the first bounce
  EXPECT_GT(heights[29], 0);
}

TEST_F(TableRiver, DoraKindsAndTheUraDoraReveal) {
  LoadLayers();
  MJRound().ClearDora();
  MJRound().m_DoraHyouji[0] = 10;
  MJRound().m_DoraHyouji[1] = 151;
  MJRound().m_UraHyouji[0] = 370;
  MJRound().m_UraHyouji[1] = 20;
  auto images = [&] {
    std::vector<std::string> out;
    // The filter has no bracket, so it catches AnimSetPos as well: five stacks of two tiles make
    // ten handles and 20 lines. Reading the lines also clears the log for the next drawing.
    for (const std::string& line : Ops(kTileFile, "AnimSet")) out.push_back(line);
    files.log.clear();
    return out;
  };
  MJDraw().DoraDraw();
  const std::vector<std::string> shown = images();
  ASSERT_EQ(shown.size(), 20u);
  // Indicator 10 shows as 1 + 280 = 281 and the tile under it as the back, 38 + 280 = 318. The
  // third stack has no indicator and shows a back on top too. Stacks are 30 apart, which puts it
  // at 14 + 60 = 74.
  EXPECT_EQ(shown[0], Op("AnimSet", {105, 281}));
  EXPECT_EQ(shown[1], Op("AnimSetPos", {105, 14, 100}));
  EXPECT_EQ(shown[2], Op("AnimSet", {100, 318}));
  EXPECT_EQ(shown[3], Op("AnimSetPos", {100, 14, 112}));
  EXPECT_EQ(shown[4], Op("AnimSet", {106, 290}));
  EXPECT_EQ(shown[8], Op("AnimSet", {107, 318}));
  EXPECT_EQ(shown[9], Op("AnimSetPos", {107, 74, 100}));
  MJDraw().DoraDrawUnder(100, 1, 33, 4);
  const std::vector<std::string> turned = images();
  EXPECT_EQ(turned[0], Op("AnimSet", {105, 278}));
  EXPECT_EQ(turned[1], Op("AnimSetPos", {105, 14, 108}));
  EXPECT_EQ(turned[3], Op("AnimSetPos", {100, 14, 67}));
  MJDraw().DoraDrawUnder(100, 2, 33, 0);
  EXPECT_EQ(images()[0], Op("AnimSet", {105, 280 + 37}));

  MJDraw().UraDoraStart(true);
  std::vector<int> lifts, reveals;
  for (int r = 0, guard = 0; r != -1 && guard < 30; ++guard) {
    files.log.clear();
    r = MJDraw().UraDoraExecuteLoop();
    const std::vector<std::string> first = Ops(kTileFile, "AnimSetPos(105,");
    if (first.empty()) continue;
    auto y = [](const std::string& line) { return std::stoi(line.substr(line.rfind(',') + 1)); };
    // Image 317 is the ura indicator, 37 + 280. Until it shows, heights count from the upper rest
    // at y = 100, afterwards from the lower one at 112. Steps that do not place handle 105 were
    // skipped above.
    if (Ops(kTileFile, "AnimSet(105,317)").empty())
      lifts.push_back(100 - y(first[0]));
    else
      reveals.push_back(112 - y(first.back()));
  }
  EXPECT_EQ(lifts, (std::vector<int>{11, 19, 25, 30, 33}));
  EXPECT_EQ(reveals, (std::vector<int>{0, 33, 30, 25, 23}));

  RecordingErrorLogger log;
  // The second stack still has its dora indicator but no ura indicator to reveal, so the call is
  // refused before it draws.
  MJRound().m_UraHyouji[1] = -1;
  files.log.clear();
  MJDraw().DoraDrawUnder(100, 2, 33, 0);
  EXPECT_EQ(log.m_Lines, std::vector<std::string>{"ZMJDraw::DoraDrawUnder"});
  EXPECT_TRUE(files.log.empty());
}

TEST_F(TableRiver, TheWaitBoxIsBuiltFromItsPiecesAndGrowsOverEightFrames) {
  LoadLayers();
  EXPECT_EQ(MJDraw().MatiDrawConstruct({}, {}, false), 0);
  RecordingErrorLogger log;
  EXPECT_EQ(MJDraw().MatiDrawConstruct({1}, {}, false), 0);
  EXPECT_EQ(log.m_Lines, std::vector<std::string>{"ZMJDraw::MatiDrawConstruct 待ち牌情報のサイズが違う."_sj});
  EXPECT_TRUE(files.log.empty());

  // The width is 26 plus 32 for each wait: 26 + 96 = 122. Kind n is cell 17 + n at x = 14 + 32 *
  // i, and count n is cell 7 + n, 17 further right. The count of 5 gets no cell, so the third wait
  // shows its tile alone.
  EXPECT_EQ(MJDraw().MatiDrawConstruct({3, 36, 14}, {4, 0, 5}, false), 122);
  EXPECT_EQ(Ops(kPopupFile), (std::vector<std::string>{
                                 Op("CellCreateFillAt", {97, 0, 0, 122, 68, 0, 1}),
                                 Op("CellFillRect", {97, 0, 15, 122, 66, static_cast<int>(0x80000000u)}),
                                 Op("CellBltKey", {0, 97, 0, 13}),
                                 Op("CellBltKey", {1, 97, 114, 13}),
                                 Op("CellBltKey", {2, 97, 46, 0}),
                                 Op("CellBltKey", {3, 97, 30, 8}),
                                 Op("CellBltKey", {4, 97, 75, 8}),
                                 Op("CellBltKey", {5, 97, 14, 8}),
                                 Op("CellBltKey", {6, 97, 91, 8}),
                                 Op("CellBltKey", {20, 97, 14, 18}),
                                 Op("CellBltKey", {11, 97, 31, 48}),
                                 Op("CellBltKey", {53, 97, 46, 18}),
                                 Op("CellBltKey", {7, 97, 63, 48}),
                                 Op("CellBltKey", {31, 97, 78, 18}),
                             }));
  files.log.clear();
  // With the flag set, cell 13 stands where the count of 1 would be cell 8.
  EXPECT_EQ(MJDraw().MatiDrawConstruct({3}, {1}, true), 58);
  EXPECT_EQ(Ops(kPopupFile, "CellBltKey").back(), Op("CellBltKey", {13, 97, 31, 48}));

  ZMJPlayerInfo player;
  player.m_Sutehai.m_Cand.resize(3);
  player.m_Sutehai.m_Cand[1].m_Mati = {5, 8};
  player.m_Sutehai.m_Cand[1].m_MatiCnt = {2, 3};
  MJDraw().MatiDrawSetHand(81, 507, &player);
  files.log.clear();
  MJDraw().MatiDrawLoop(0);  // no waits: no box
  EXPECT_EQ(Ops(kPopupFile), std::vector<std::string>{Op("AnimPlay", {0, -1})});
  MJDraw().MatiDrawLoop(1);
  EXPECT_FALSE(Ops(kPopupFile, "AnimSet(0,97)").empty());
  EXPECT_FALSE(Ops(kPopupFile, "DrawSetSize(0,0,68)").empty());
  // Two waits give 26 + 64 = 90. The box grows around the middle of hand tile 1, 81 + 39 + 19 =
  // 139: at k = 1 it is 90 / 8 = 11 wide and starts at 139 - 5 = 134, at k = 8 it starts at 139 -
  // 44 = 95.
  const int w = 90;
  for (int k = 1; k <= 8; ++k) {
    files.log.clear();
    MJDraw().MatiDrawLoop(1);
    std::vector<std::string> expected = {Op("AnimSetPos", {0, 39 + 81 + 19 - (w * k / 8 - 1) / 2, 10 + 507 - 72}),
                                         Op("DrawSetAlpha", {0, k * 255 / 8}), Op("DrawSetSize", {0, w * k / 8, 68})};
    // The last frame ends the scaling; from then on the same position must cause no more calls.
    if (k == 8) expected.push_back(Op("DrawResetSize", {0}));
    EXPECT_EQ(Ops(kPopupFile), expected) << k;
  }
  files.log.clear();
  MJDraw().MatiDrawLoop(1);
  EXPECT_TRUE(files.log.empty());
  MJDraw().MatiDrawSetHand(0, 0, nullptr);
  MJDraw().MatiDrawLoop(1);
  EXPECT_EQ(Ops(kPopupFile), std::vector<std::string>{Op("AnimPlay", {0, -1})});
}

}  // namespace
