// The table view's tiles, hand and set geometry and hand animations, on the
// recording tile file.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "table_test_support.h"

namespace {

using zvn::testing::kTileFile;
using zvn::testing::RecordingErrorLogger;
using zvn::testing::TableTest;

// Checks the tile images, the hand and set geometry and the hand animations of the table view. The
// geometry and image functions are called directly and compared with tables of expected values. An
// animation is started by a call such as HandTumo or HandPuts and stepped with HandExecuteLoop
// until it returns -1, while the calls recorded on the tile file are compared. LoadLayers comes
// before the start, and SetHand gives a player its tiles, from which the handles follow: from 60
// for row 0 and from 80 for row 1. Clearing the log before a step isolates the calls of that
// frame.
class TableDraw : public TableTest {};

TEST_F(TableDraw, TileImagesOfEveryVariantModeAndRow) {
  struct Case {
    int row;
    HaiID tile;
    int variant;
    bool comOpen, item;
    int image;
  };
  // A tile id is ten times its kind, plus 1 for a red five: 51, 151 and 251 take images 0, 10 and
  // 20, while 150 stays 15. Variants below 6 add 40 per step, so variant 3 gives 1 + 120 = 121; 6
  // and 7 are the backs 38 and 78, and 0 hides the tile as -1. Row 1 adds 240: variant 2 gives 1 +
  // 80 + 240 = 321. There, variant -1 shows the back, 38 + 240 = 278, unless ComOpen or m_OpenCom
  // opens the hand.
  const Case cases[] = {
      {0, 10, -1, false, false, 1},    {0, 51, -1, false, false, 0},    {0, 151, -1, false, false, 10},
      {0, 251, -1, false, false, 20},  {0, 150, -1, false, false, 15},  {0, 370, -1, false, false, 37},
      {0, 10, 0, false, false, -1},    {0, 10, 1, false, false, 41},    {0, 10, 2, false, false, 81},
      {0, 10, 3, false, false, 121},   {0, 10, 5, false, false, 201},   {0, 10, 6, false, false, 38},
      {0, 10, 7, false, false, 78},    {1, 10, -1, false, false, 278},  {1, 10, -1, true, false, 241},
      {1, 10, -1, false, true, 241},   {1, 10, 2, false, false, 321},   {1, 10, 7, false, false, 318},
      {1, 10, 1, true, false, 281},    {1, 10, 0, true, false, -1},     {1, 51, -1, true, false, 240},
  };
  for (const Case& c : cases) {
    MJMetaCtrl().ComOpen = c.comOpen;
    MJRound().m_OpenCom = c.item ? 1 : 0;
    EXPECT_EQ(ZMJDraw::HandAnimImage(c.row, c.tile, c.variant), c.image)
        << c.row << " " << c.tile << " " << c.variant << " " << c.comOpen << c.item;
  }
  // Both switches are shared state and go back to off; the 278 expected for row 1 below needs a
  // closed hand.
  MJMetaCtrl().ComOpen = false;
  MJRound().m_OpenCom = 0;
  // Draw modes: below 0 plain, 0 hides flagged tiles, the rest changes flagged ones only.
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, -1, true), 2);
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, 0, true), -1);
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, 0, false), 2);
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, 1, true), 42);
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, 1, false), 2);
  EXPECT_EQ(ZMJDraw::HandDrawImage(0, 20, 7, true), 78);
  EXPECT_EQ(ZMJDraw::HandDrawImage(1, 20, 1, false), 278);
  EXPECT_EQ(ZMJDraw::HandDrawImage(1, 20, 2, true), 322);
}

TEST_F(TableDraw, HandPointsAndHitTestInBothLayouts) {
  struct Pos {
    int layout;
    bool drawn;
    int index, x, y;
  };
  // Layout 0 steps 39 to the right and puts the drawn tile 12 further: 13 * 39 + 12 = 519. Layout
  // 1 runs leftwards from 454 in steps of 30 with a gap of 8: 454 - 390 - 8 = 56.
  const Pos points[] = {{0, false, 0, 0, 10}, {0, false, 12, 468, 10}, {0, true, 13, 519, 10},
                        {1, false, 0, 454, 6}, {1, false, 12, 94, 6},  {1, true, 13, 56, 6},
                        {2, false, 3, 117, 15}, {2, true, 13, 519, 15}};
  for (const Pos& p : points) {
    int x = 0, y = 0;
    MJDraw().GetHandDrawPos(x, y, p.layout, p.drawn, p.index);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(p.x, p.y)) << p.layout << " " << p.index;
  }
  // The host installs the view as the rules' source of hand points.
  int x = 0, y = 0;
  MJHandDrawPos().GetHandDrawPos(x, y, 1, true, 13);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(56, 6));
  struct Hit {
    int x, y, layout, n, position;
  };
  // The points lie on both sides of the tile edges. In layout 0 the first tile covers x 0 to 38
  // and y 10 to 69; in layout 1 a tile is 30 by 45 pixels. The gap before the drawn tile hits
  // nothing, so 507 misses and 519 gives 13. With n = 3 the drawn tile has position 3 and starts
  // at 3 * 39 + 12 = 129, so 130 hits and 117 misses.
  const Hit hits[] = {
      {0, 10, 0, 13, 0},    {38, 69, 0, 13, 0},  {39, 10, 0, 13, 1},  {467, 40, 0, 13, 11}, {468, 40, 0, 13, 12},
      {507, 40, 0, 13, -1}, {519, 40, 0, 13, 13}, {557, 69, 0, 13, 13}, {558, 40, 0, 13, -1}, {10, 9, 0, 13, -1},
      {10, 70, 0, 13, -1},  {-1, 30, 0, 13, -1}, {454, 6, 1, 13, 0},   {483, 50, 1, 13, 0},  {484, 20, 1, 13, -1},
      {94, 20, 1, 13, 12},  {64, 20, 1, 13, 13},  {56, 20, 1, 13, 13}, {55, 20, 1, 13, -1}, {454, 51, 1, 13, -1},
      {130, 20, 0, 3, 3},   {117, 20, 0, 3, -1},
  };
  for (const Hit& h : hits)
    EXPECT_EQ(ZMJDraw::GetHandHitPos(h.x, h.y, h.layout, h.n), h.position) << h.x << "," << h.y << " " << h.layout;
}

TEST_F(TableDraw, SetGeometryOfEveryKindAndCallState) {
  using M = ZMJMentu;
  struct Case {
    int layout;
    std::vector<ZMJMentu> sets;
    int k;
    std::vector<std::vector<int>> tiles;  // x, y, variant, face down
  };
  // In layout 0 an upright tile is 39 wide, a sideways one 53, and the first set ends at x = 696:
  // an uncalled triplet starts at 696 - 117 = 579, a called one at 696 - 131 = 565. Call state n
  // lays tile n sideways. The middle tiles of a kan share one sideways column, and an uncalled kan
  // has its outer tiles face down. The next set ends 8 pixels before: 579 - 8 - 131 = 440. Layout
  // 1 runs rightwards from 0 with widths 30 and 40 and a gap of 2, so a pair puts the next set at
  // 62.
  const std::vector<Case> cases = {
      {0, {Set(M::kKoutu, 0, {10, 10, 10})}, 0, {{579, 20, 0, 0}, {618, 20, 0, 0}, {657, 20, 0, 0}}},
      {0, {Set(M::kKoutu, 1, {10, 10, 10})}, 0, {{565, 36, 2, 0}, {618, 20, 1, 0}, {657, 20, 1, 0}}},
      {0, {Set(M::kShuntu, 2, {10, 20, 30})}, 0, {{565, 20, 1, 0}, {604, 36, 2, 0}, {657, 20, 1, 0}}},
      {0, {Set(M::kShuntu, 3, {10, 20, 30})}, 0, {{565, 20, 1, 0}, {604, 20, 1, 0}, {643, 36, 2, 0}}},
      {0, {Set(M::kToitu, 0, {10, 10})}, 0, {{618, 20, 0, 0}, {657, 20, 0, 0}}},
      {0, {Set(M::kToitu, 1, {10, 10})}, 0, {{618, 36, 2, 0}, {671, 20, 1, 0}}},
      {0, {Set(M::kToitu, 2, {10, 10})}, 0, {{618, 20, 1, 0}, {657, 36, 2, 0}}},
      {0, {Set(M::kKantu, 0, {10, 10, 10, 10})}, 0, {{565, 20, 1, 1}, {604, 5, 2, 0}, {604, 36, 2, 0}, {657, 20, 1, 1}}},
      {0, {Set(M::kKantu, 2, {10, 10, 10, 10})}, 0, {{565, 20, 1, 0}, {604, 5, 2, 0}, {604, 36, 2, 0}, {657, 20, 1, 0}}},
      // The second set runs on to the left of the first.
      {0, {Set(M::kKoutu, 0, {10, 10, 10}), Set(M::kShuntu, 1, {20, 30, 40})}, 1, {{440, 36, 2, 0}, {493, 20, 1, 0}, {532, 20, 1, 0}}},
      {2, {Set(M::kKoutu, 0, {10, 10, 10}), Set(M::kKantu, 0, {10, 10, 10, 10})}, 1, {{125, 15, 1, 1}, {164, 0, 2, 0}, {164, 31, 2, 0}, {217, 15, 1, 1}}},
      {1, {Set(M::kKoutu, 0, {10, 10, 10})}, 0, {{0, 0, 0, 0}, {30, 0, 0, 0}, {60, 0, 0, 0}}},
      {1, {Set(M::kKoutu, 1, {10, 10, 10}), Set(M::kKoutu, 1, {10, 10, 10})}, 1, {{102, 0, 2, 0}, {142, 0, 1, 0}, {172, 0, 1, 0}}},
      {1, {Set(M::kShuntu, 0, {10, 20, 30}), Set(M::kShuntu, 2, {10, 20, 30})}, 1, {{92, 0, 1, 0}, {122, 0, 2, 0}, {162, 0, 1, 0}}},
      {1, {Set(M::kToitu, 0, {10, 10}), Set(M::kShuntu, 3, {10, 20, 30})}, 1, {{62, 0, 1, 0}, {92, 0, 1, 0}, {122, 0, 2, 0}}},
      {1, {Set(M::kKantu, 0, {10, 10, 10, 10})}, 0, {{0, 0, 1, 1}, {30, 0, 2, 0}, {30, 23, 2, 0}, {70, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    // One index past the set is tried too and must be refused. The start value -9 occurs in no
    // expected row, so an output left unwritten shows up.
    for (int i = 0; i <= static_cast<int>(c.tiles.size()); ++i) {
      int x = -9, y = -9, variant = -9;
      bool faceDown = false;
      const bool ok = ZMJDraw::GetMentuDrawPos(x, y, variant, faceDown, c.layout, c.sets, c.k, i);
      if (i == static_cast<int>(c.tiles.size())) {
        EXPECT_FALSE(ok) << "past the set, layout " << c.layout;
        continue;
      }
      ASSERT_TRUE(ok);
      EXPECT_EQ((std::vector<int>{x, y, variant, faceDown ? 1 : 0}), c.tiles[i]) << "layout " << c.layout << " set "
                                                                                 << c.k << " tile " << i;
    }
  }
  int x, y, v;
  bool fd;
  const std::vector<ZMJMentu> one = {Set(M::kKoutu, 0, {10, 10, 10})};
  EXPECT_FALSE(ZMJDraw::GetMentuDrawPos(x, y, v, fd, 0, one, 1, 0));
  EXPECT_FALSE(ZMJDraw::GetMentuDrawPos(x, y, v, fd, 0, one, -1, 0));
  EXPECT_FALSE(ZMJDraw::GetMentuDrawPos(x, y, v, fd, 0, {Set(M::kUndetermined, 0, {10, 10, 10})}, 0, 0));
}

TEST_F(TableDraw, AHandWithSetsTakesItsHandlesInOrderAndClearsTheRest) {
  LoadLayers();
  SetHand(1, {10, 20, 30, 40}, 50);
  MJPlayer(1).m_Hand.m_Mentu = {Set(ZMJMentu::kKantu, 0, {110, 110, 110, 110}),
                                Set(ZMJMentu::kKoutu, 2, {151, 150, 150})};
  MJDraw().HandRedraw(1);
  std::vector<std::string> expected;
  auto tile = [&](int h, int image, int x, int y) {
    expected.push_back(Op("AnimSet", {h, image}));
    expected.push_back(Op("AnimSetPos", {h, x, y}));
    expected.push_back(Op("AnimStart", {h}));
  };
  for (int i = 0; i < 4; ++i) tile(80 + i, 278, 261 + 454 - 30 * i, 16);
  tile(84, 278, 261 + 454 - 30 * 4 - 8, 16);
  // The concealed kan: backs outside, sideways faces inside.
  tile(85, 38 + 280 + 40, 261, 10);
  tile(86, 11 + 280 + 80, 291, 10);
  tile(87, 11 + 280 + 80, 291, 33);
  tile(88, 38 + 280 + 40, 331, 10);
  // The kan is 30 + 40 + 30 wide and the gap 2, so the second set starts at 261 + 102 = 363. Its
  // first tile, 151, is a red five and takes image 10.
  tile(89, 10 + 280 + 40, 363, 10);
  tile(90, 15 + 280 + 80, 393, 10);
  tile(91, 15 + 280 + 40, 433, 10);
  for (int h = 92; h < 100; ++h) expected.push_back(Op("AnimPlay", {h, -1}));
  EXPECT_EQ(Ops(kTileFile), expected);

  // Refusals draw nothing.
  RecordingErrorLogger log;
  files.log.clear();
  MJDraw().HandDrawUnder(60, 81, 507, 0, 0, nullptr, nullptr, -1, 0, 0);
  MJDraw().HandDraw(0, nullptr, 1);
  const std::vector<std::uint8_t> few(2, 1);
  MJDraw().HandDraw(1, &few, 1);
  EXPECT_EQ(log.m_Lines, (std::vector<std::string>{"ZMJDraw::HandDrawUnder(1)", "ZMJDraw::HandDrawUnder(2)",
                                                   "ZMJDraw::HandDrawUnder(3)"}));
  EXPECT_TRUE(files.log.empty());
}

TEST_F(TableDraw, TheDrawnTileRisesInFrameByFrameAndFasterWithTheRightButton) {
  for (bool right : {false, true}) {
    LoadLayers();
    SetHand(0, {10, 20, 30});
    MJDraw().HandTumo(0, 40);
    EXPECT_EQ(Ops(kTileFile, "DrawSetAlpha"), std::vector<std::string>{Op("DrawSetAlpha", {63, 0})});
    std::vector<std::string> alphas;
    int frames = 0;
    for (int r = 0; r != -1; ++frames) {
      // The button is held for the frame that Tick is about to enter, so it has to be set again
      // before each Tick.
      if (right) input.rightHoldFrames.insert(input.frame + 1);
      Tick();
      files.log.clear();
      r = MJDraw().HandExecuteLoop();
      for (const std::string& line : Ops(kTileFile)) alphas.push_back(line);
    }
    if (!right) {
      // Counter 87: s = 75, alpha 255 - 191, 24 pixels above.
      EXPECT_EQ(alphas[0], Op("DrawSetAlpha", {63, 64}));
      EXPECT_EQ(alphas[1], Op("AnimSetPos", {63, 81 + 12 + 117, 507 + 10 - 24}));
      EXPECT_EQ(frames, 8);  // 100 / 13 rounded up
    } else {
      // With the button the counter falls by 40 instead of 13: 60 * 60 / 100 = 36, and 100 is used
      // up after three frames.
      EXPECT_EQ(alphas[0], Op("DrawSetAlpha", {63, 255 - 36 * 255 / 100}));
      EXPECT_EQ(frames, 3);
    }
    EXPECT_EQ(alphas.back(), Op("AnimSetPos", {63, 81 + 12 + 117, 517}));
    EXPECT_EQ(alphas[alphas.size() - 2], Op("DrawSetAlpha", {63, 255}));
  }
  RecordingErrorLogger log;
  MJDraw().HandTumo(0, 50);
  EXPECT_EQ(log.m_Lines, std::vector<std::string>{"ZMJDraw::HandTumo 既にツモ牌がある"_sj});
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, 40);
}

TEST_F(TableDraw, TheDealShowsTwoTilesAStepApartThenTheDealersFourteenth) {
  LoadLayers();
  std::vector<HaiID> tiles;
  for (int i = 1; i <= 13; ++i) tiles.push_back((i % 9 + 1) * 10);
  SetHand(0, tiles);
  SetHand(1, tiles, 370);
  MJDraw().HandHaipai();
  // Which handles reach full alpha in each frame (counters 100 .. 360 by 20, minus 13 a frame).
  std::map<int, std::vector<int>> shown;
  for (int frame = 1; frame <= 40 && MJDraw().GetHandState() == 0; ++frame) {
    Tick();
    files.log.clear();
    MJDraw().HandExecuteLoop();
    for (const std::string& line : Ops(kTileFile, "DrawSetAlpha"))
      if (line.find(",255)") != std::string::npos) shown[frame].push_back(std::stoi(line.substr(13)));
  }
  EXPECT_EQ(shown[8], (std::vector<int>{60, 80}));  // counter 100 ends in frame 8
  EXPECT_EQ(shown[10], (std::vector<int>{61, 81}));  // counter 120
  // Counter 340 ends while 360 is down to 9, which already shows opaque.
  EXPECT_EQ(shown[27], (std::vector<int>{72, 92, 93}));
  EXPECT_EQ(shown[28], (std::vector<int>{93}));  // the dealer's drawn tile alone
  EXPECT_EQ(MJDraw().GetHandState(), -1);

  RecordingErrorLogger log;
  // Exactly one of the two hands must hold a fourteenth tile: both holding one and neither holding
  // one give error 1. A hand of two tiles gives error 2.
  SetHand(0, tiles, 10);
  MJDraw().HandHaipai();
  SetHand(0, tiles);
  SetHand(1, {10, 20}, 370);
  MJDraw().HandHaipai();
  SetHand(1, tiles);
  MJDraw().HandHaipai();
  EXPECT_EQ(log.m_Lines,
            (std::vector<std::string>{"ZMJDraw::HandHaipai(1)", "ZMJDraw::HandHaipai(2)", "ZMJDraw::HandHaipai(1)"}));
}

TEST_F(TableDraw, PutSlidesTheTilesOutPausesAndClears) {
  for (bool right : {false, true}) {
    LoadLayers();
    SetHand(0, {10, 20, 30, 40}, 50);
    // Entry 1 is a position in the hand and -1 stands for the drawn tile, here handle 60 + 4. Both
    // tiles change to variant 1: 2 + 40 and 5 + 40.
    MJDraw().HandPuts(0, {1, -1}, false);
    EXPECT_EQ(Ops(kTileFile, "AnimSet("), (std::vector<std::string>{Op("AnimSet", {61, 42}), Op("AnimSet", {64, 45})}));
    int frames = 0;
    int clearedAt = -1;
    for (int r = 0; r != -1 && frames < 50; ++frames) {
      if (right) input.rightHoldFrames.insert(input.frame + 1);
      Tick();
      files.log.clear();
      r = MJDraw().HandExecuteLoop();
      if (!Ops(kTileFile, "AnimPlay").empty()) clearedAt = frames;
      if (frames == 0 && !right) {
        EXPECT_EQ(Ops(kTileFile)[0], Op("AnimSetPos", {61, 81 + 39, 509}));
      }
    }
    // 100 / 40: three frames to rest at -14, then 100 ms in 20 ms frames;
    // with the right button one frame and no pause.
    EXPECT_EQ(clearedAt, right ? 1 : 8) << right;
  }
  MJPlayer(0).m_Status.m_ReachPending = 1;
  MJDraw().HandPuts(1, {0}, true);
  RecordingErrorLogger log;
  // Two tiles without a drawn one make each of the calls below wrong in its own way: an empty
  // list, -1 with no drawn tile, position 3 past the end, and three entries for two tiles.
  SetHand(0, {10, 20});
  files.log.clear();
  MJDraw().HandPuts(0, {}, false);
  MJDraw().HandPuts(0, {-1}, false);
  MJDraw().HandPuts(0, {3}, false);
  MJDraw().HandPut(0, {1, 1, 1}, false);
  EXPECT_EQ(log.m_Lines, (std::vector<std::string>{"ZMJDraw::HandPuts(0)", "ZMJDraw::HandPuts(1)",
                                                   "ZMJDraw::HandPuts(2)", "ZMJDraw::HandPut(1)"}));
  EXPECT_TRUE(files.log.empty());
}

TEST_F(TableDraw, TheExchangeTurnsTilesOverReplacesThemAndEndsSorted) {
  LoadLayers();
  std::vector<HaiID> tiles = {10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 140};
  SetHand(0, tiles, 150);
  std::vector<HaiID> change(14, -1);
  change[0] = 370;
  change[13] = 11 * 10 + 0;  // the drawn tile becomes 1p
  MJDraw().HandChange(0, change);
  EXPECT_EQ(Ops(kTileFile, "AnimSet("), (std::vector<std::string>{Op("AnimSet", {60, 38}), Op("AnimSet", {73, 38})}));
  int frames = 0;
  while (MJDraw().HandExecuteLoop() != -1 && frames < 200) {
    Tick();
    ++frames;
  }
  const ZMJHandInfo& hand = MJPlayer(0).m_Hand;
  // All fourteen tiles are sorted together. 10 became 370 and 150 became 110, so the highest, 370,
  // ends as the drawn tile and the two 110s stand side by side in the hand.
  EXPECT_EQ(hand.m_Tehai, (std::vector<HaiID>{20, 30, 40, 50, 60, 70, 80, 90, 110, 110, 120, 130, 140}));
  EXPECT_EQ(hand.m_Tumo, 370);

  RecordingErrorLogger log;
  // The list must fit the hand: 14 entries without a drawn tile give error 2, and a hand of two
  // tiles gives error 1. The ids tried after that give error 3 and leave the hand as it was: 0 and
  // 5 have no kind in their tens, 381 has kind 38, and 52 ends in neither 0 nor 1.
  SetHand(0, tiles);
  MJDraw().HandChange(0, std::vector<HaiID>(14, -1));
  SetHand(0, {10, 20});
  MJDraw().HandChange(0, std::vector<HaiID>(13, -1));
  SetHand(0, tiles);
  for (HaiID bad : {0, 5, 381, 52}) {
    std::vector<HaiID> list(13, -1);
    list[4] = bad;
    MJDraw().HandChange(0, list);
  }
  EXPECT_EQ(log.m_Lines, (std::vector<std::string>{"ZMJDraw::HandChange(2)", "ZMJDraw::HandChange(1)",
                                                   "ZMJDraw::HandChange(3)", "ZMJDraw::HandChange(3)",
                                                   "ZMJDraw::HandChange(3)", "ZMJDraw::HandChange(3)"}));
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai, tiles);
}

TEST_F(TableDraw, EraseWaitsThenRisesOutAndFadeOutLowersEveryShownTile) {
  LoadLayers();
  SetHand(1, {10, 20, 30});
  MJDraw().HandErase(1, 2);
  std::vector<std::string> ops;
  for (int r = 0; r != -1;) {
    Tick();
    files.log.clear();
    r = MJDraw().HandExecuteLoop();
    for (const std::string& line : Ops(kTileFile)) ops.push_back(line);
  }
  // 200 ms of waiting, then counter 87: s = 1, rising 24 / 100.
  ASSERT_GE(ops.size(), 2u);
  // The fade starts slowly: 100 - 87 = 13, 13 * 13 / 100 = 1, and 1 * 255 / 100 = 2 is taken off
  // 255.
  EXPECT_EQ(ops[0], Op("DrawSetAlpha", {82, 253}));
  EXPECT_EQ(ops[ops.size() - 2], Op("AnimPlay", {82, -1}));
  // The alpha goes back to 255 once the handle is cleared, or the next image on it would start
  // with the faded value.
  EXPECT_EQ(ops.back(), Op("DrawSetAlpha", {82, 255}));

  // Handles 60 and 99 show an animation: only they fade, 26 a frame.
  std::deque<int> numbers(40, -1);
  numbers.front() = 5;
  numbers.back() = 7;
  files.animNumbers[kTileFile] = numbers;
  LoadLayers();
  MJDraw().HandFadeOut();
  EXPECT_EQ(Ops(kTileFile, "AnimGetNumber").size(), 40u);
  std::vector<std::vector<std::string>> fade;
  for (int r = 0; r != -1;) {
    files.log.clear();
    r = MJDraw().HandExecuteLoop();
    fade.push_back(Ops(kTileFile));
  }
  ASSERT_EQ(fade.size(), 10u);
  // Each call takes 26 off, which leaves 229 after one and 21 after nine. The tenth would pass 0,
  // so it clears the handles and restores their alpha. The loop runs without Tick, as this fade
  // counts calls and not time.
  EXPECT_EQ(fade[0], (std::vector<std::string>{Op("DrawSetAlpha", {60, 229}), Op("DrawSetAlpha", {99, 229})}));
  EXPECT_EQ(fade[8], (std::vector<std::string>{Op("DrawSetAlpha", {60, 21}), Op("DrawSetAlpha", {99, 21})}));
  EXPECT_EQ(fade[9], (std::vector<std::string>{Op("AnimPlay", {60, -1}), Op("DrawSetAlpha", {60, 255}),
                                               Op("AnimPlay", {99, -1}), Op("DrawSetAlpha", {99, 255})}));

  RecordingErrorLogger log;
  MJDraw().HandErase(1, -1);
  MJDraw().HandErase(1, 4);
  EXPECT_EQ(log.m_Lines, (std::vector<std::string>{"ZMJDraw::HandErase(0)", "ZMJDraw::HandErase(1)"}));
}

TEST_F(TableDraw, OpeningAndClosingAHandShowsEveryTileInItsVariant) {
  struct Case {
    int row;
    bool open;
    int image, y;
  };
  // Tile 2m at position 0: the user's raised face up, the computer's put-out
  // faces, then backs of variant 1.
  const Case cases[] = {{0, true, 42, 517 - 5}, {1, true, 322, 16 + 7}, {0, false, 78, 517 + 15}, {1, false, 318, 16 - 7}};
  for (const Case& c : cases) {
    LoadLayers();
    SetHand(c.row, {20, 30}, 40);
    if (c.open)
      MJDraw().HandOpen(c.row);
    else
      MJDraw().HandClose(c.row);
    const int handle = ZMJDraw::kHandBase[c.row];
    const std::vector<std::string> ops = Ops(kTileFile);
    ASSERT_GE(ops.size(), 2u);
    // The images combine variant and row: 2 + 40 = 42 and 2 + 80 + 240 = 322 when opening, the
    // backs 78 and 78 + 240 = 318 when closing. The rows move in opposite directions: the user's
    // tile goes up 5 to open and down 15 to close, the computer's down 7 and up 7.
    EXPECT_EQ(ops[0], Op("AnimSet", {handle, c.image}));
    EXPECT_EQ(ops[1], Op("AnimSetPos", {handle, c.row == 0 ? 81 : 261 + 454, c.y}));
  }
}

}  // namespace
