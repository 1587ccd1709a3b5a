// The test bench: its region table, its set-up and direct entry, the wall
// edits, the situation cycles, the win evaluation and the discard
// analysis, the rules screen opened from it and its capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "graphics/jpeg_decoder.h"
#include "graphics/screen.h"
#include "mahjong/match/test_bench.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "match_steps_support.h"
#include "testing/fake_display_backend.h"

namespace {

using Hit = ZMJTestBench::Hit;
using zvn::testing::MatchSteps;

// Covers the test bench from its static region table up to a whole capture written as a JPEG. Most
// tests enter through mode 800, which loads the bench and stops at step 810, then click regions
// and read the shared match state: the wall, the players, the round and the bench's own fields.
// The clicks find their pixels through the same table that the first tests pin, so a wrong region
// there upsets the later tests too. State carries over from one press to the next within a test,
// and several expected values depend on that order.
const std::string kBenchBack = "MJ/麻雀背景デバグ.jpg"_sj;
const std::string kBenchDebug = "MJ/麻雀デバグ.zan"_sj;
const std::string kBenchSituation = "MJ/麻雀デバグ状況.zan"_sj;
const std::string kCapturing = "MJ/麻雀デバグキャプチャ中.jpg"_sj;

// A file that cannot be opened gives an empty vector, which then fails at the decoder rather than
// here.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BenchRegions, EveryRegionWithItsEdges) {
  struct Case {
    int command, left, top, right, bottom;
  };
  const Case cases[] = {
      {4, 610, 456, 639, 491},  {5, 640, 456, 669, 491},  {6, 670, 456, 699, 491},  {7, 700, 456, 729, 491},
      {9, 760, 456, 789, 491},  {10, 120, 495, 169, 510}, {11, 170, 495, 219, 510}, {12, 220, 495, 269, 510},
      {13, 330, 495, 394, 510}, {14, 410, 495, 474, 510}, {15, 520, 495, 569, 510}, {16, 570, 495, 669, 510},
      {17, 670, 495, 769, 510}, {20, 10, 565, 59, 594},   {21, 10, 535, 59, 564},   {22, 10, 515, 59, 534},
      {23, 10, 495, 59, 514},   {29, 690, 404, 789, 419}, {30, 80, 404, 139, 419},  {31, 170, 404, 229, 419},
      {32, 280, 404, 339, 419}, {33, 340, 404, 399, 419}, {34, 400, 404, 459, 419}, {50, 4, 340, 86, 379},
      {51, 90, 340, 209, 379},  {52, 220, 340, 419, 379}, {53, 435, 340, 484, 379}, {54, 490, 340, 539, 379},
      {55, 540, 340, 589, 379}, {60, 610, 420, 624, 442}, {61, 625, 420, 639, 442}, {62, 640, 420, 654, 442},
      {63, 655, 420, 669, 442}, {64, 670, 420, 684, 442}, {65, 610, 443, 639, 455},
  };
  // The bounds are inclusive, so the four corners must hit. One pixel further out may already
  // belong to a neighbour, as 640 does next to region 4, so the check there asks for a different
  // command and not for -1.
  for (const Case& c : cases) {
    for (auto [x, y] : {std::pair{c.left, c.top}, {c.right, c.bottom}, {c.left, c.bottom}, {c.right, c.top}})
      EXPECT_EQ(ZMJTestBench::CommandAt(x, y).command, c.command) << x << "," << y;
    // Just outside, it is another region or none.
    for (auto [x, y] : {std::pair{c.left - 1, c.top}, {c.right + 1, c.bottom}, {c.left, c.top - 1}, {c.right, c.bottom + 1}})
      EXPECT_NE(ZMJTestBench::CommandAt(x, y).command, c.command) << c.command << " at " << x << "," << y;
  }
  // The five action checks over x 520..687, y 404..414.
  for (auto [x, command] : {std::pair{520, 40}, {553, 40}, {554, 41}, {588, 42}, {620, 42}, {621, 43}, {654, 43}, {655, 44}, {687, 44}}) {
    EXPECT_EQ(ZMJTestBench::CommandAt(x, 404).command, command) << x;
    EXPECT_EQ(ZMJTestBench::CommandAt(x, 414).command, command) << x;
  }
  EXPECT_EQ(ZMJTestBench::CommandAt(520, 415).command, -1);
  EXPECT_EQ(ZMJTestBench::CommandAt(688, 404).command, -1);
}

TEST(BenchRegions, PaletteCellsAndTheirTiles) {
  struct Case {
    int x, y;
    Hit hit;
    HaiID tile;
  };
  const Case cases[] = {
      {10, 420, {0, 0}, 51},     {39, 455, {0, 0}, 51},     {40, 420, {0, 1}, 10},    {280, 430, {0, 9}, 90},
      {310, 430, {0, 10}, 151},  {609, 455, {0, 19}, 190},  {10, 456, {0, 20}, 251},  {280, 491, {0, 29}, 290},
      {310, 470, {0, 30}, 310},  {490, 470, {0, 36}, 370},  {520, 470, {1, 37}, -1},  {550, 470, {2, 38}, -1},
      {580, 470, {3, 39}, -1},
  };
  // A cell is 30 pixels wide and 36 high, 20 to a row: (490, 470) is column 16 of the second row,
  // cell 36. Up to cell 29 the tile is ten times the cell, except that cells 0, 10 and 20 give 51,
  // 151 and 251. From cell 30 on it is ten times the cell plus one, so 36 is 370. Cells 37 to 39
  // are commands of their own and have no tile.
  for (const Case& c : cases) {
    EXPECT_EQ(ZMJTestBench::CommandAt(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(ZMJTestBench::PaletteTile(c.hit.arg), c.tile) << c.hit.arg;
  }
  EXPECT_EQ(ZMJTestBench::CommandAt(9, 420).command, -1);
  EXPECT_EQ(ZMJTestBench::CommandAt(10, 492).command, -1);
}

TEST(BenchRegions, WallCellsInTheirRows) {
  // The hundreds digit picks the row: 0 and 100 are the two streams of 31 cells, 200 the 14
  // spares, 300 the 10 indicators. The samples sit at the ends of these rows and at the steps
  // inside them, such as 13 to 14 where the deal and its draw end.
  for (int cell : {0, 13, 14, 30, 100, 113, 114, 130, 200, 213, 300, 304, 305, 309}) {
    int x = 0, y = 0;
    ASSERT_TRUE(ZMJTestBench::WallCellPos(cell, x, y)) << cell;
    EXPECT_EQ(ZMJTestBench::CommandAt(x, y), (Hit{ZMJTestBench::kWallCell, cell}));
    EXPECT_EQ(ZMJTestBench::CommandAt(x + ZMJTestBench::kWallCellW - 1, y + ZMJTestBench::kWallCellH - 1),
              (Hit{ZMJTestBench::kWallCell, cell}));
  }
  for (int cell : {-1, 31, 99, 131, 214, 299, 310})
    EXPECT_FALSE(ZMJTestBench::IsWallCell(cell)) << cell;
}

class Bench : public MatchSteps {
 protected:
  // The pages only have to exist, so they hold a comment line or an 8 by 8 picture. An ofstream
  // creates no folders, so the MJ folder must be there before this body runs.
  Bench() {
    for (const std::string& name : {kBenchDebug, kBenchSituation})
      std::ofstream(folder.Path() / name, std::ios::binary) << "; bench\r\n";
    zvn::testing::MatchRig::WritePicture(folder.Path() / kBenchBack, 8, 8);
    zvn::testing::MatchRig::WritePicture(folder.Path() / kCapturing, 8, 8);
  }
  // The bench set up from mode 800 and standing at its frame.
  void Open() {
    app.SystemMode = 800;
    // Loading takes several frames, and the limit turns a bench that does not arrive into a
    // failure instead of an endless loop.
    for (int i = 0; i < 40 && host->GetStep() != 810; ++i) Frame();
    ASSERT_EQ(host->GetStep(), 810);
    Frames(2);
  }
  void Click(int x, int y) {
    input.SetMousePos(x, y);
    // The press is scripted for the frame that the next call runs. The pointer stays at this place
    // afterwards, so later frames still see it there.
    input.leftFrames.insert(input.frame + 1);
    Frame();
  }
  void RightClick() {
    input.rightFrames.insert(input.frame + 1);
    Frame();
  }
  void Press(int command) {
    // Clicks the first pixel of the region in reading order, its top left corner. The scan starts
    // at y 330, just above the highest region, and a command without a region fails the test.
    for (int y = 330; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (ZMJTestBench::CommandAt(x, y).command == command) return Click(x, y);
    FAIL() << "no region for " << command;
  }
  void ClickCell(int cell) {
    int x = 0, y = 0;
    ASSERT_TRUE(ZMJTestBench::WallCellPos(cell, x, y));
    Click(x + 5, y + 5);
  }
  // Both streams numbered: the user's cells 10 + c, the computer's 110 + c
  // (the values only have to differ), the spares and indicators after them.
  static void NumberTheWall() {
    ZMJStock& stock = MJStock();
    // The rows are sized before they are filled, so that the cells written to exist. Cell c of row
    // 0 gets (10 + c) * 10: cell 3 is 130 and cell 14 is 240, the values the swap tests look for.
    for (int row = 0; row < 2; ++row) {
      stock.m_Row[row].m_Yama.resize(31);
      for (int c = 0; c < 31; ++c) stock.SetStreamCell(row, c, (row * 100 + 10 + c) * 10);
    }
    stock.m_Row[0].m_Yobi.assign(14, 0);
    for (int i = 0; i < 14; ++i) stock.m_Row[0].m_Yobi[static_cast<std::size_t>(i)] = (300 + i) * 10;
    for (int i = 0; i < 10; ++i) stock.SetDoraCell(i, (400 + i) * 10);
  }
  static void SetHand(std::vector<HaiID> tiles, HaiID drawn) {
    ZMJHandInfo& hand = MJPlayer(0).m_Hand;
    // Clearing first also drops called sets left by an earlier hand. A drawn tile of -1 means
    // there is none.
    hand.Clear();
    hand.m_Tehai = std::move(tiles);
    hand.m_Tumo = drawn;
  }
  std::string PageOf(int layer) const {
    // An empty string stands both for a layer that does not exist and for one without a page.
    const ZLayer* l = layers.FindLayer(layer);
    return l ? l->GetPageName() : std::string();
  }
};

TEST_F(Bench, SetUpLoadsTheBenchAndTurnsTheTestSwitchesOn) {
  // Both values differ from what the bench sets, so the checks below show a reset and not just the
  // starting state.
  MJRound().m_Bakaze = 1;
  MJRound().m_DoraHyouji[2] = 150;
  Open();
  EXPECT_TRUE(MJMetaCtrl().ComSelect);
  EXPECT_TRUE(MJMetaCtrl().ComOpen);
  EXPECT_EQ(MJRound().m_Bakaze, 0);
  EXPECT_EQ(MJPlayer(0).m_Status.m_Kaze, 0);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Kaze, 2);
  EXPECT_EQ(MJRound().m_DoraHyouji[2], -1);
  EXPECT_EQ(PageOf(0), kBenchBack);
  EXPECT_EQ(PageOf(3), kBenchDebug);
  EXPECT_EQ(PageOf(4), kBenchSituation);
  EXPECT_EQ(PageOf(2), "MJ/麻雀牌.zan"_sj);
  EXPECT_EQ(files.Lines(kBenchDebug + ".DrawReserve"), std::vector<std::string>{kBenchDebug + ".DrawReserve(650)"});
  // The stacking templates and the computer player's templates are read.
  EXPECT_FALSE(MJStock().m_TempleteTbl.empty());
  const ZMJTestBench& bench = host->Bench();
  EXPECT_EQ(bench.m_EditTarget, -1);
  EXPECT_TRUE(bench.m_ShowFlag);
  EXPECT_FALSE(bench.m_WallLoaded);
}

TEST_F(Bench, ModeEightTenDirectUsesWhatIsLoaded) {
  app.SystemMode = 810;
  Frames(5);
  EXPECT_EQ(host->GetStep(), 810);
  // Mode 800 does the loading. Entering at 810 skips it, so there is no bench page and no template
  // table.
  EXPECT_EQ(PageOf(3), "");
  EXPECT_TRUE(MJStock().m_TempleteTbl.empty());
  // The bench still answers its commands.
  Press(12);
  EXPECT_EQ(MJRound().m_Honba, 1);
}

// Entered directly, the bench may find no wall at all: taking a hand from
// it gives no tiles, and every analysis runs on what there is.
TEST_F(Bench, AnEmptyWallGivesNoTilesAndTheCommandsStillRun) {
  app.SystemMode = 810;
  Frames(3);
  // The hand is taken from the wall first, so the commands after it work on whatever that left.
  // Commands 6 and 9 are not in the list because they leave step 810 for the rules screen.
  for (int command : {33, 34, 7, 20, 21, 29, 40, 41, 42, 43, 44, 53, 54, 60, 61, 62, 63, 64, 65}) {
    Press(command);
    EXPECT_EQ(host->GetStep(), 810) << command;
    for (HaiID tile : MJPlayer(0).m_Hand.m_Tehai) EXPECT_TRUE(zvn::IsValidHai(tile)) << command;
  }
}

TEST_F(Bench, AStepOfTheRangeWithoutAnActionLeavesTheMatchIdle) {
  app.SystemMode = 850;
  Frames(5);
  EXPECT_EQ(host->GetStep(), 850);
  EXPECT_EQ(app.SystemMode, 850);
}

TEST_F(Bench, TwoWallClicksSwapAndARightClickCancelsTheFirst) {
  Open();
  NumberTheWall();
  ClickCell(3);
  EXPECT_EQ(host->Bench().m_FirstWallCell, 3);
  ASSERT_NE(files.Find(kBenchSituation), nullptr);
  // Item 31 of the situation page marks the cell chosen first.
  EXPECT_FALSE(files.Lines(kBenchSituation + ".AnimPlayAt(31,16,").empty());
  ClickCell(305);
  // Cell 3 held 130 and cell 305, indicator 5, held 4050: the swap works across the kinds of cell.
  EXPECT_EQ(MJStock().GetStreamCell(0, 3), 4050);
  EXPECT_EQ(MJStock().GetDoraCell(5), 130);
  EXPECT_EQ(host->Bench().m_FirstWallCell, -1);
  // Cancelled: the next two clicks make the pair.
  ClickCell(120);
  RightClick();
  EXPECT_EQ(host->Bench().m_FirstWallCell, -1);
  ClickCell(213);
  ClickCell(14);
  // Row 1, cell 20 keeps its 1300, so the cancelled click took no part in the swap of 213 and 14.
  EXPECT_EQ(MJStock().GetStreamCell(1, 20), 1300);
  EXPECT_EQ(MJStock().m_Row[0].m_Yobi[13], 240);
  EXPECT_EQ(MJStock().GetStreamCell(0, 14), 3130);
}

TEST_F(Bench, RowSwapsWritesAndTheBuiltWall) {
  Open();
  NumberTheWall();
  // The two streams change places completely, and the writes below start from this state: row 1
  // now holds 100 to 400.
  Press(53);
  for (int c = 0; c < 31; ++c) {
    EXPECT_EQ(MJStock().GetStreamCell(0, c), (110 + c) * 10) << c;
    EXPECT_EQ(MJStock().GetStreamCell(1, c), (10 + c) * 10) << c;
  }
  // The hand goes into the deal of a row, sorted; the draws stay.
  SetHand({90, 80, 70, 60, 50, 40, 30, 20, 10, 190, 180, 170, 160}, 370);
  // Writes the hand into row 1, cells 0 to 12 sorted and the drawn 370 in cell 13. Cell 14 still
  // has its (10 + 14) * 10 = 240.
  Press(55);
  EXPECT_EQ(MJStock().GetStreamCell(1, 0), 10);
  EXPECT_EQ(MJStock().GetStreamCell(1, 12), 190);
  EXPECT_EQ(MJStock().GetStreamCell(1, 13), 370);
  EXPECT_EQ(MJStock().GetStreamCell(1, 14), 240);
  // The same hand goes into row 0. After sorting, the 90 is ninth and the 160 follows it in cell
  // 9.
  Press(54);
  EXPECT_EQ(MJStock().GetStreamCell(0, 8), 90);
  EXPECT_EQ(MJStock().GetStreamCell(0, 9), 160);
  // The selectors build the wall from the templates; both deals sorted.
  Press(30);
  Press(31);
  Press(31);
  EXPECT_EQ(host->Bench().m_Templete[0], 1);
  EXPECT_EQ(host->Bench().m_Templete[1], 2);
  Press(32);
  EXPECT_TRUE(host->Bench().m_WallLoaded);
  for (int row = 0; row < 2; ++row) {
    std::vector<HaiID> deal;
    for (int c = 0; c < 13; ++c) deal.push_back(MJStock().GetStreamCell(row, c));
    EXPECT_TRUE(std::is_sorted(deal.begin(), deal.end())) << row;
    EXPECT_TRUE(std::all_of(deal.begin(), deal.end(), zvn::IsValidHai)) << row;
  }
  // Taken from the wall: the user's hand is that deal and its draw.
  Press(33);
  std::vector<HaiID> deal;
  for (int c = 0; c < 13; ++c) deal.push_back(MJStock().GetStreamCell(0, c));
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai, deal);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, MJStock().GetStreamCell(0, 13));
  EXPECT_EQ(MJRound().m_DoraHyouji[0], MJStock().GetDoraCell(0));
}

TEST_F(Bench, SituationCounters) {
  Open();
  struct Case {
    int command;
    int presses;
    std::function<int()> value;
    std::vector<int> want;
  };
  // The press counts run past the wrap, so both the highest value and the return to 0 are seen.
  // Command 11 swaps the two seats, which the lambda packs into one number: 20 is the user at 2
  // and the computer at 0, and the next press gives 02.
  const Case cases[] = {
      {12, 11, [] { return MJRound().m_Honba; }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
      {15, 4, [] { return MJPlayer(0).m_Status.m_Reach; }, {1, 2, 0, 1}},
      {16, 5, [this] { return host->Bench().m_Situation; }, {1, 2, 3, 0, 1}},
      {17, 11, [] { return MJPlayer(0).m_Status.m_Renchan; }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
      {10, 3, [] { return MJRound().m_Bakaze; }, {1, 0, 1}},
      {11, 2, [] { return MJPlayer(0).m_Status.m_Kaze * 10 + MJPlayer(1).m_Status.m_Kaze; }, {20, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int i = 0; i < c.presses; ++i) {
      Press(c.command);
      got.push_back(c.value());
    }
    EXPECT_EQ(got, c.want) << c.command;
  }
  // The situation sets the first-turn, ippatsu and last-tile flags.
  const ZMJPlayerStatus& status = MJPlayer(0).m_Status;
  // Five presses of command 16 left the situation at 1, and the cases after it do not touch it.
  // The two presses below move it on to 2 and 3, and a step forward also clears the flag of the
  // step before.
  EXPECT_EQ(status.m_FirstTurn, 1);
  Press(16);
  EXPECT_EQ(status.m_FirstTurn, 0);
  EXPECT_EQ(status.m_Ippatsu, 1);
  Press(16);
  EXPECT_EQ(status.m_Ippatsu, 0);
  EXPECT_EQ(MJRound().m_LastTumo, 1);
}

TEST_F(Bench, PaletteTilesFillTheHandThenTheIndicatorsAndARightClickTakesBack) {
  Open();
  // Palette cells 1 to 9 and then 1 to 4 again. The thirteenth tile still belongs to the hand; the
  // drawn tile is filled by the next click.
  for (int i = 0; i < 13; ++i) Click(40 + 30 * (i % 9), 430);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai.size(), 13u);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
  Click(10, 420);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, 51);
  EXPECT_EQ(host->Bench().m_SelectedTile, 0);
  // Undoes in reverse order: the drawn tile goes first, together with the selection, and the next
  // right click takes the last tile of the hand.
  RightClick();
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
  EXPECT_EQ(host->Bench().m_SelectedTile, -1);
  RightClick();
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai.size(), 12u);
  // The hidden indicators take the next tiles.
  Press(14);
  EXPECT_EQ(host->Bench().m_EditTarget, 1);
  // While an indicator row is being edited, palette tiles go to it and not to the hand. Cells 30
  // and 31 give 310 and 320, and the right click takes back the 320.
  Click(310, 470);
  Click(340, 470);
  EXPECT_EQ(MJRound().m_UraHyouji[0], 310);
  EXPECT_EQ(MJRound().m_UraHyouji[1], 320);
  RightClick();
  EXPECT_EQ(MJRound().m_UraHyouji[1], -1);
  EXPECT_EQ(MJRound().m_UraHyouji[0], 310);
  Press(14);
  EXPECT_EQ(host->Bench().m_EditTarget, -1);
  Press(5);
  EXPECT_TRUE(MJPlayer(0).m_Hand.m_Tehai.empty());
}

TEST_F(Bench, TheWinCommandsEvaluateTheHandAsTheRulesDo) {
  Open();
  // 123m 456p 789s 23s + 99p, the drawn 4s completing a two-sided wait.
  const std::vector<HaiID> tehai = {10, 20, 30, 140, 150, 160, 270, 280, 290, 220, 230, 190, 190};
  for (auto [command, agariType] : {std::pair{20, 1}, {21, 0}, {22, 5}, {23, 4}}) {
    // The hand is set again for every command, so that no win starts from what the previous one
    // left behind.
    SetHand(tehai, 240);
    Press(command);
    // Copied after the press, because the command has set the win type that the evaluation depends
    // on. The expected values come from the rules code itself, so this tests what the bench passes
    // in and keeps, not the scoring.
    ZMJHandInfo hand = MJPlayer(0).m_Hand;
    EXPECT_EQ(hand.m_AgariType, agariType);
    ZMJHandInfo best;
    ASSERT_EQ(ZMJAIAssist::CalcBestAgari(hand, MJPlayer(0).m_Status, best), 0) << command;
    const ZMJHandInfo& got = host->Bench().m_Hand2;
    EXPECT_EQ(got.m_YakuInfo.m_Tensu, best.m_YakuInfo.m_Tensu) << command;
    // Without this, two evaluations that both came to nothing would count as equal.
    EXPECT_GT(got.m_YakuInfo.m_Tensu, 0) << command;
    EXPECT_EQ(got.m_YakuInfo.m_Han, best.m_YakuInfo.m_Han) << command;
    EXPECT_EQ(got.m_YakuInfo.m_Fu, best.m_YakuInfo.m_Fu) << command;
    EXPECT_TRUE(std::equal(std::begin(got.m_YakuInfo.m_Yaku), std::end(got.m_YakuInfo.m_Yaku),
                           std::begin(best.m_YakuInfo.m_Yaku)))
        << command;
    EXPECT_GE(host->Bench().m_AgariBest, 0);
    // The block goes on the win screen, which the bench runs every frame.
    EXPECT_GE(MJDraw().GetYakuState(), 0) << command;
    EXPECT_FALSE(MJDraw().GetYakuList().empty()) << command;
  }
}

TEST_F(Bench, TheAnalysisShowsItsTimeTheFirstPageAndTheRanking) {
  Open();
  zvn::testing::RecordingDebugMonitor monitor;
  // Fourteen tiles with three sets and the run 2s 3s 4s complete through the draw, plus a single
  // 9p and the red dragon. Discarding either single tile leaves a wait on the other.
  SetHand({10, 20, 30, 140, 150, 160, 270, 280, 290, 220, 230, 190, 370}, 240);
  Press(7);
  const ZMJTestBench& bench = host->Bench();
  ASSERT_FALSE(bench.m_ShantenList.empty());
  EXPECT_EQ(bench.m_Grades.size(), bench.m_ShantenList.size());
  const auto has = [&](const std::string& prefix) {
    return std::any_of(monitor.m_Calls.begin(), monitor.m_Calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("time:"));
  EXPECT_TRUE(has("ShowNumber(100," + std::to_string(bench.m_ShantenList[0].m_Shanten) + ",5,20)"));
  // One grade and one rank over each of the 14 tiles.
  EXPECT_EQ(MJPlayer(0).m_Sutehai.m_Cand.size(), 14u);
  EXPECT_TRUE(has("ShowNumber(13,"));
  EXPECT_TRUE(has("ShowImage(13,"));
  // Over the red dragon, whose discard waits on the 9p, the wait box opens.
  const std::string popup = "MJ/麻雀ポップアップ.zan"_sj;
  files.log.clear();
  // Hand tiles are 39 pixels wide from x 81, so this is position 12, the red dragon. Below,
  // position 3 is the 4p; discarding it breaks a set and leaves no wait to show.
  input.SetMousePos(81 + 39 * 12 + 5, 507 + 20);
  Frames(2);
  EXPECT_FALSE(files.Lines(popup + ".AnimSet(0,97)").empty());
  files.log.clear();
  input.SetMousePos(81 + 39 * 3 + 5, 507 + 20);
  Frames(2);
  EXPECT_TRUE(files.Lines(popup + ".AnimSet(0,97)").empty());
}

// Every analysis and check runs on a hand taken from a built wall and says
// what it found; the stacking file is not written.
TEST_F(Bench, TheChecksAndTheComputerPlayersRunsOnAWallHand) {
  Open();
  zvn::testing::RecordingDebugMonitor monitor;
  Press(32);
  Press(33);
  ASSERT_EQ(MJPlayer(0).m_Hand.m_Tehai.size(), 13u);
  // Looks the row up with count, because the index operator would create the key it is asking
  // about.
  const auto rows = [&](const std::string& key) { return monitor.m_Rows.count(key) != 0; };
  // A palette tile stands for the discard of the calls on a discard.
  Click(40, 430);
  for (int command : {40, 41, 42, 43, 44}) {
    // The row of the previous check is removed, so that the one found must come from this command.
    monitor.m_Rows.erase("Check");
    Press(command);
    ASSERT_TRUE(rows("Check")) << command;
    EXPECT_EQ(monitor.m_Rows["Check"].rfind(std::to_string(command) + ":", 0), 0u) << monitor.m_Rows["Check"];
  }
  // A click on the hand with the tile selected is a chi at that position.
  monitor.m_Rows.erase("Check");
  // This reaches position 0 of the hand. It counts as a chi only because the palette tile clicked
  // earlier is still selected.
  Click(81 + 5, 507 + 20);
  EXPECT_EQ(monitor.m_Rows["Check"].rfind("45:", 0), 0u);
  for (int command : {60, 62, 63, 64}) {
    monitor.m_Calls.clear();
    Press(command);
    EXPECT_FALSE(monitor.m_Calls.empty()) << command;
  }
  Press(61);
  EXPECT_TRUE(rows("Best"));
  EXPECT_FALSE(host->Bench().m_ShantenList.empty());
  Press(65);
  EXPECT_TRUE(rows("Naki"));
  // Dealt from the wall: 13 tiles each and the user's draw.
  EXPECT_EQ(MJPlayer(1).m_Hand.m_Tehai.size(), 13u);
  EXPECT_GE(MJPlayer(0).m_Hand.m_Tumo, 0);
  // The bench accepts the command, but the folder must stay without the stacking file.
  Press(52);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / kTumikomiFile));
}

TEST_F(Bench, TheSetBuildersTurnTheLastThreeTilesIntoACalledSet) {
  Open();
  SetHand({10, 20, 30, 140, 140, 140}, -1);
  // Palette cell 37 is command 1, which turns the last three tiles into a triplet. The rest moves
  // to the end of the hand, so command 3 below finds 10, 20, 30 and makes a run of them.
  Click(520, 470);
  ASSERT_EQ(MJPlayer(0).m_Hand.m_Mentu.size(), 1u);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Mentu[0].m_Kind, ZMJMentu::kKoutu);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai, (std::vector<HaiID>{10, 20, 30}));
  Click(580, 470);
  ASSERT_EQ(MJPlayer(0).m_Hand.m_Mentu.size(), 2u);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Mentu[1].m_Kind, ZMJMentu::kShuntu);
  EXPECT_TRUE(MJPlayer(0).m_Hand.m_Tehai.empty());
  // Three tiles that make no set stay in the hand.
  SetHand({10, 50, 90}, -1);
  Click(550, 470);
  EXPECT_TRUE(MJPlayer(0).m_Hand.m_Mentu.empty());
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tehai.size(), 3u);
}

TEST_F(Bench, MarksFlagsAndClearingOnTheDebugLayers) {
  Open();
  SetHand({10, 20}, 30);
  files.log.clear();
  // Positions 0 and 2 (the drawn tile) take part; the list names the drawn
  // tile and position 1.
  ZMJGameHost::ShowMarks({0, 1, 0}, {-1, 1});
  const std::vector<std::string> marks = files.Lines(kBenchDebug + ".AnimPlayAt");
  EXPECT_EQ(marks, (std::vector<std::string>{kBenchDebug + ".AnimPlayAt(500,540,81,517)",
                                             kBenchDebug + ".AnimPlayAt(502,540,171,517)",
                                             kBenchDebug + ".AnimPlayAt(520,541,171,517)",
                                             kBenchDebug + ".AnimPlayAt(521,541,120,517)"}));
  files.log.clear();
  const std::uint8_t flags[8] = {1, 0, 1, 0, 0, 0, 0, 1};
  // Flag i uses item 23 + i and animation 107 + i at 28 pixels per place: flag 7 is item 30,
  // animation 114, x 100 + 196 = 296. The five flags at 0 have their items switched off instead.
  ZMJGameHost::ShowFlagRow(100, 200, flags);
  EXPECT_EQ(files.Lines(kBenchSituation + ".AnimPlayAt"),
            (std::vector<std::string>{kBenchSituation + ".AnimPlayAt(23,107,100,200)",
                                      kBenchSituation + ".AnimPlayAt(25,109,156,200)",
                                      kBenchSituation + ".AnimPlayAt(30,114,296,200)"}));
  EXPECT_EQ(files.Lines(kBenchSituation + ".AnimSet").size(), 5u);
  files.log.clear();
  ZMJGameHost::ClearBenchDisplay();
  const std::vector<std::string> cleared = files.Lines(kBenchDebug + ".AnimSet(");
  // Of the 650 items reserved at set-up, the 50 marks are left out.
  EXPECT_EQ(cleared.size(), 600u);
  // The marks over the hand, items 500 to 549, stay.
  for (const std::string& line : cleared) {
    const int handle = std::stoi(line.substr(kBenchDebug.size() + std::string(".AnimSet(").size()));
    EXPECT_TRUE(handle < 500 || handle >= 550) << line;
  }
  EXPECT_FALSE(files.Lines(kBenchSituation + ".AnimSet(31,-1)").empty());
}

TEST_F(Bench, FunctionKeyOneStartsADebugMatch) {
  Open();
  // Switched on first, so that the debug match must turn it off itself.
  MJMetaCtrl().AutoPlay = true;
  input.functionKeyFrames[input.frame + 1] = 1;
  Frame();
  EXPECT_TRUE(MJMetaCtrl().Debug);
  EXPECT_FALSE(MJMetaCtrl().AutoPlay);
  EXPECT_FALSE(MJMetaCtrl().FreePlay);
  EXPECT_EQ(host->GetStep(), 10);
}

TEST_F(Bench, CommandSixTestsTheRulesScreenAndComesBackSetUp) {
  WriteRuleFiles();
  Open();
  // Scripted before the press, so the screen finds its results waiting: one frame without a
  // button, then OK.
  files.buttonResults[zvn::testing::kRuleButtons] = {-1, 200};
  Press(6);
  EXPECT_EQ(host->GetStep(), 820);
  Frames(3);
  EXPECT_EQ(PageOf(11), zvn::testing::kRuleButtons);
  for (int i = 0; i < 40 && host->GetStep() != 810; ++i) Frame();
  EXPECT_EQ(host->GetStep(), 810);
  // Set up again: the rules screen's layers are gone, the bench's back.
  EXPECT_EQ(PageOf(11), "");
  EXPECT_EQ(PageOf(3), kBenchDebug);
}

class BenchCapture : public Bench {
 protected:
  // The base class has already built a host without a screen, so it is built again here, once the
  // screen and the data folder exist.
  BenchCapture() : screen(std::make_unique<FakeDisplayBackend>()) {
    screen.SetDisplay(false, 800, 600, 0);
    std::filesystem::create_directories(folder.Path() / "data");
    MakeHost((folder.Path() / "data").string() + "/");
  }
  void MakeHost(const std::string& dataFolder) {
    rig.services.screen = &screen;
    rig.services.dataFolder = dataFolder;
    // The old host uninstalls the services as it goes.
    host.reset();
    // The old host has to be gone by now. Assigning over it would build the new one first, and the
    // old one would then uninstall the new services.
    host = std::make_unique<ZMJGameHost>(rig.services);
    host->ResetNativeMode();
    host->Bench().Capture().SetClock([] {
      std::tm t{};
      // Months count from 0, so this is March, and the file name begins with CAP0307.
      t.tm_mon = 2;
      t.tm_mday = 7;
      t.tm_hour = 9;
      t.tm_min = 5;
      return t;
    });
  }
  // Each screen pixel from its place.
  void Paint() {
    CDIBPlane& plane = *screen.GetSecondary();
    // The column sets the low byte and the row changes higher bits, so a copy shifted sideways or
    // up and down gives other pixels.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) plane.GetPixels()[y * 800 + x] = static_cast<std::uint32_t>(x * 0x10101 ^ y << 8);
  }
  CDIBDraw screen;
};

TEST_F(BenchCapture, CommandNineCapturesTheRulesScreenAndDropsItsLayers) {
  WriteRuleFiles();
  Open();
  Paint();
  Press(9);
  EXPECT_EQ(host->GetStep(), 830);
  const CDIBPlane& plane = host->Bench().Capture().Plane();
  // Compared right after the press, while the screen still shows what was copied: the bench fills
  // the upper 600 rows of the picture.
  EXPECT_EQ(plane.GetPixel(123, 45), screen.GetSecondary()->GetPixel(123, 45));
  Frame();
  EXPECT_EQ(host->GetStep(), 831);
  EXPECT_EQ(layers.GetScreenTransStep(), 256);
  for (int i = 0; i < 40 && host->GetStep() != 832; ++i) Frame();
  ASSERT_EQ(host->GetStep(), 832);
  // The bench's layers stayed under the rules screen.
  EXPECT_EQ(PageOf(3), kBenchDebug);
  EXPECT_EQ(PageOf(12), kCapturing);
  // The rules screen adds 250 rows below, taken from screen rows 60 to 309. Picture row 600 is
  // screen row 60 and row 849 is row 309, which makes the height of 850 checked below.
  EXPECT_EQ(plane.GetPixel(7, 600), screen.GetSecondary()->GetPixel(7, 60));
  EXPECT_EQ(plane.GetPixel(799, 849), screen.GetSecondary()->GetPixel(799, 309));
  for (int i = 0; i < 40 && host->GetStep() != 810; ++i) Frame();
  ASSERT_EQ(host->GetStep(), 810);
  Frames(3);
  for (int layer : {10, 11, 12}) EXPECT_EQ(PageOf(layer), "") << layer;
  EXPECT_EQ(PageOf(3), kBenchDebug);
  const std::filesystem::path file = folder.Path() / "data" / "CAP0307-0905.jpg";
  EXPECT_EQ(host->Bench().m_LastCapture, file.string());
  // Reading the file back and decoding it shows that a whole picture was written, not just that a
  // file exists.
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  zvn::PixelImage image;
  ASSERT_TRUE(zvn::DecodeJpeg(bytes.data(), bytes.size(), &image));
  EXPECT_EQ(image.width, 800);
  EXPECT_EQ(image.height, 850);
}

TEST_F(BenchCapture, AFolderThatCannotBeWrittenGivesOneErrorLineAndTheBenchGoesOn) {
  WriteRuleFiles();
  std::ofstream(folder.Path() / "plain") << "x";
  // The data folder now points below a plain file, so no file can be created there.
  MakeHost((folder.Path() / "plain").string() + "/");
  Open();
  report.lines.clear();
  Press(9);
  for (int i = 0; i < 80 && host->GetStep() != 810; ++i) Frame();
  ASSERT_EQ(host->GetStep(), 810);
  const auto failed = std::count_if(report.lines.begin(), report.lines.end(), [](const std::string& l) {
    return l.find("CAP0307-0905.jpg"_sj) != std::string::npos && l.find("が書き込めません."_sj) != std::string::npos;
  });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(host->Bench().m_LastCapture, "");
  // The folder of the first host stays empty too: the capture is not written somewhere else
  // instead.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "CAP0307-0905.jpg"));
  Press(12);
  EXPECT_EQ(MJRound().m_Honba, 1);
}

}  // namespace
