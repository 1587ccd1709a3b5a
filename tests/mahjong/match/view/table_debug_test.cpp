// The debug views of the table view on recording layer files: the images
// and positions of the evaluation table, the hand, the round row, the
// digits and markers and the stacked wall.
#include <gtest/gtest.h>

#include <map>

#include "table_test_support.h"

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/stock.h"
#include "testing/mahjong_hands.h"

namespace {

using zvn::testing::Called;
using zvn::testing::kTileFile;
using zvn::testing::TableTest;
using zvn::testing::Tile;
using zvn::testing::Tiles;

// Draws the debug views from hand-built evaluations, hands, rounds and walls and compares the
// final state of the animation handles with literal images and positions. The fixture loads the
// layer files and empties the call log, so that the log then holds the calls of the view; Screen
// replays it into a map from handle to image and position, and the tests read that map. Rules,
// round, players and wall are shared globals, so a test sets what it needs before it draws. To
// judge a second drawing alone, a test clears the log before it.
const std::string kLayer3 = "MJ/debug3.zan";
const std::string kLayer4 = "MJ/debug4.zan";

class DebugViews : public TableTest {
 protected:
  // The log is cleared after the loading and the 20 frames of transition, or their calls would mix
  // with those of the view. MJStock outlives the test, so it is reset here and in the destructor.
  DebugViews() {
    for (const auto& [layer, name] : {std::pair<int, std::string>{2, kTileFile}, {3, kLayer3}, {4, kLayer4}})
      layers.GetLayer(layer)->LoadReadyFile(name);
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
    MJStock() = ZMJStock();
  }
  ~DebugViews() override { MJStock() = ZMJStock(); }

  // What each handle of a file shows at the end: image and position, or
  // only the image -1 when cleared.
  struct Shown {
    int image = -1, x = 0, y = 0;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* out) { *out << s.image << "@" << s.x << "," << s.y; }
  };
  // Replays the log in order, so the last image and position of a handle win: AnimSet(100,10) and
  // then AnimSetPos(100,40,200) give {10, 40, 200}. AnimSet puts the position back to 0,0, so a
  // view must place a handle after giving it an image. A handle that got neither call has no entry
  // and at() throws, so a check for image -1 fails for an untouched handle.
  std::map<int, Shown> Screen(const std::string& file) const {
    std::map<int, Shown> out;
    for (const std::string& op : Ops(file)) {
      const auto open = op.find('(');
      std::vector<int> args;
      for (std::size_t p = open + 1; p < op.size();) {
        const std::size_t end = op.find_first_of(",)", p);
        args.push_back(std::stoi(op.substr(p, end - p)));
        p = end + 1;
      }
      const std::string name = op.substr(0, open);
      if (name == "AnimSet") {
        out[args[0]] = Shown{args[1], 0, 0};
      } else if (name == "AnimSetPos") {
        out[args[0]].x = args[1];
        out[args[0]].y = args[2];
      }
    }
    return out;
  }
  static ZMJHandInfo Evaluated(std::initializer_list<std::pair<int, int>> yaku, bool menzen) {
    ZMJHandInfo hand;
    for (const auto& [slot, value] : yaku) hand.m_YakuInfo.m_Yaku[slot] = value;
    hand.m_YakuInfo.m_Menzen = menzen ? 1 : 0;
    return hand;
  }
};

TEST_F(DebugViews, TheEvaluationTableShowsFuHanAndOneColumnPerYaku) {
  ZMJHandInfo hand = Evaluated({{1, 1}, {8, 1}, {22, 2}, {kYakuDora, 2}, {kYakuTenhou, 1000}, {24, 200}}, false);
  ZMJYakuInfo& info = hand.m_YakuInfo;
  // Field i is four bits wide, counted from the lowest, and goes to handle 100 + i at x = 40 + 19
  // * i. The 2 in field 3 therefore lands at 97, and the empty field before it leaves its gap.
  info.m_FuBits = 0xFFFF2F4Au;  // fields 10, 4, 15 (none), 2, then none
  info.m_Fu = 32;
  info.m_Han = 7;
  info.m_Limit = 3;
  info.m_Tensu = 12000;
  info.m_Status = 0;
  MJRound().m_Honba = 2;
  MJRule().m_Slot[7] = 1;
  MJDraw().DebugYakuDraw(100, 40, 200, 0, &hand, false);
  const std::map<int, Shown> s = Screen(kLayer3);
  EXPECT_EQ(s.at(100), (Shown{10, 40, 200}));
  EXPECT_EQ(s.at(101), (Shown{4, 59, 200}));
  EXPECT_EQ(s.at(102).image, -1);
  EXPECT_EQ(s.at(103), (Shown{2, 97, 200}));
  for (int i = 4; i < 8; ++i) EXPECT_EQ(s.at(100 + i).image, -1) << i;
  EXPECT_EQ(s.at(108), (Shown{98, 192, 200}));
  // Fu 032 and han 07 in digit images.
  EXPECT_EQ((std::vector<int>{s.at(109).image, s.at(110).image, s.at(111).image, s.at(112).image, s.at(113).image}),
            (std::vector<int>{30, 33, 32, 30, 37}));
  // Slot order; the open hand adds 26 to chanta (8) and honitsu (22) only;
  // yakuman by thousands from 24, hundreds from 20.
  struct Column {
    int name, han;
  };
  // The name image is 40 plus the slot and the han image 100 plus the value: slot 22 with 2 han
  // gives 62 and 100 + 2 + 26 = 128. The 200 in slot 24 gives 119 + 2 = 121, the 1000 of
  // kYakuTenhou 123 + 1 = 124.
  const Column columns[] = {{41, 101}, {48, 127}, {62, 128}, {64, 121}, {79, 102}, {92, 124}};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(s.at(114 + 2 * c), (Shown{columns[c].name, 40 + 10 * c, 212})) << c;
    EXPECT_EQ(s.at(115 + 2 * c), (Shown{columns[c].han, 40 + 10 * c, 252})) << c;
  }
  for (int c = 6; c < 23; ++c) EXPECT_EQ(s.at(114 + 2 * c).image, -1) << c;
  EXPECT_EQ(s.at(160), (Shown{158, 40, 280}));
  std::vector<int> points;
  for (int h = 161; h <= 166; ++h) points.push_back(s.at(h).image);
  EXPECT_EQ(points, (std::vector<int>{30, 31, 32, 30, 30, 30}));
  // Two honba at 300: 600, shown in hundreds.
  EXPECT_EQ((std::vector<int>{s.at(167).image, s.at(168).image, s.at(169).image, s.at(170).image, s.at(171).image}),
            (std::vector<int>{30, 32, 30, 30, 36}));
  EXPECT_EQ(s.at(172), (Shown{165, 200, 280}));
  // Without the flag the set marks are cleared; nothing beyond base + 79.
  for (int h = 173; h < 180; ++h) EXPECT_EQ(s.at(h).image, -1) << h;
  EXPECT_EQ(s.rbegin()->first, 179);
  EXPECT_EQ(s.begin()->first, 100);
}

TEST_F(DebugViews, TwentyOneColumnsOrMoreShiftLeftAndAtMostTwentyThreeShow) {
  // 20 columns fit unshifted, 21 start 10 further left, and 25 are cut to 23 and start 30 further
  // left. The last column thus stays at x = 290 in all three cases: 100 + 190, 90 + 200 and 70 +
  // 220.
  for (int n : {20, 21, 25}) {
    files.log.clear();
    ZMJHandInfo hand = Evaluated({}, true);
    for (int slot = 0; slot < n; ++slot) hand.m_YakuInfo.m_Yaku[slot] = 1;
    MJDraw().DebugYakuDraw(0, 100, 0, 0, &hand, false);
    const std::map<int, Shown> s = Screen(kLayer3);
    const int shown = std::min(n, 23), shift = shown >= 21 ? 10 * (shown - 20) : 0;
    EXPECT_EQ(s.at(14).x, 100 - shift) << n;
    EXPECT_EQ(s.at(14 + 2 * (shown - 1)).x, 100 - shift + 10 * (shown - 1)) << n;
    EXPECT_EQ(s.at(14 + 2 * (shown - 1)).image, 40 + shown - 1) << n;
    // A closed hand adds nothing to chanta.
    EXPECT_EQ(s.at(14 + 2 * 8 + 1).image, 101) << n;
  }
}

TEST_F(DebugViews, WithTheFlagTheYakuFirstCheckAndTheSetMarksShow) {
  ZMJHandInfo win;
  win.m_Tehai = Tiles("123m456p789s1z");
  win.m_Tumo = Tile("1z");
  win.m_Mentu = {Called("555z")};
  MJPlayer(0).m_Hand = win;
  ZMJHandInfo reading;
  // The marks are drawn per set, so the reading must have all five: three runs, the pair and the
  // called triplet. The loop below indexes them without a check of its own.
  ASSERT_EQ(ZMJAIAssist::CalcBestAgari(win, MJPlayer(0).m_Status, reading), 0);
  ASSERT_EQ(reading.m_Mentu.size(), 5u);
  int white = -1;
  for (int k = 0; k < 5; ++k)
    if (reading.m_Mentu[k].m_KeyKind == 35) white = k;
  ASSERT_GE(white, 0);
  MJRule().m_Slot[0] = 0;
  // SakidukeCheck gets a copy, so nothing it does to its argument can reach the reading given to
  // the view. Its result picks the expected image, 175 + check.
  ZMJHandInfo copy = reading;
  const int check = ZMJAIAssist::SakidukeCheck(MJPlayer(0).m_Hand, MJPlayer(0).m_Status, copy);

  MJDraw().DebugYakuDraw(0, 10, 300, 0, &reading, true);
  std::map<int, Shown> s = Screen(kLayer3);
  EXPECT_EQ(s.at(73), (Shown{171, 10, 400}));
  EXPECT_EQ(s.at(74), (Shown{175 + check, 50, 400}));
  // The white dragon triplet carries the mark of its yaku (bit 0).
  const int x[5] = {83, 208, 333, 458, 583};
  EXPECT_EQ(s.at(75 + white), (Shown{550, x[white], 420}));
  EXPECT_TRUE(rig.captions.empty());

  // Rule slot 0 on: the check is not made.
  files.log.clear();
  MJRule().m_Slot[0] = 1;
  MJDraw().DebugYakuDraw(0, 10, 300, 0, &reading, true);
  s = Screen(kLayer3);
  EXPECT_EQ(s.at(73).image, 171);
  for (int h = 74; h < 80; ++h) EXPECT_EQ(s.at(h).image, -1) << h;

  // A reading without five sets names the view in the caption.
  MJRule().m_Slot[0] = 0;
  ZMJHandInfo partial = reading;
  partial.m_Mentu.resize(3);
  MJDraw().DebugYakuDraw(0, 10, 300, 0, &partial, true);
  EXPECT_EQ(rig.captions, std::vector<std::string>{"ZMJDraw::DebugYakuDraw"});
}

TEST_F(DebugViews, TheHandMarksItsWinningTileAndPutsTheSetsAfterTheDrawnSlot) {
  ZMJHandInfo hand;
  hand.m_Tehai = Tiles("2233m");
  hand.m_Tumo = Tile("3m");
  ZMJMentu set = Called("777z");
  // Index 1 is the second 7z, so the mark inside the set gives 37 + 120 = 157 on handle 66.
  set.m_AgariIndex = 1;
  hand.m_Mentu = {set, Called("999p")};
  MJDraw().DebugHandDraw(60, 100, 400, &hand);
  const std::map<int, Shown> s = Screen(kTileFile);
  // Layout 2: 39 pixels a tile, 15 down; the first 3m is marked.
  EXPECT_EQ(s.at(60), (Shown{2, 100, 415}));
  EXPECT_EQ(s.at(61), (Shown{2, 139, 415}));
  EXPECT_EQ(s.at(62), (Shown{3 + 120, 178, 415}));
  EXPECT_EQ(s.at(63), (Shown{3, 217, 415}));
  // Four tiles of 39 pixels and a gap of 12 lead to 268. Within a set the tiles are 39 apart; the
  // first tile of a set comes 47 after its neighbour, which leaves a gap of 8.
  const int drawnX = 100 + 39 * 4 + 12;
  EXPECT_EQ(s.at(64), (Shown{3, drawnX, 415}));
  EXPECT_EQ(s.at(65), (Shown{37, drawnX + 47, 415}));
  EXPECT_EQ(s.at(66), (Shown{37 + 120, drawnX + 86, 415}));
  EXPECT_EQ(s.at(67), (Shown{37, drawnX + 125, 415}));
  EXPECT_EQ(s.at(68), (Shown{19, drawnX + 172, 415}));
  for (int h = 71; h < 100; ++h) EXPECT_EQ(s.at(h).image, -1) << h;
  EXPECT_EQ(s.rbegin()->first, 99);
}

TEST_F(DebugViews, TheRoundRowAndTheMarks) {
  ZMJRoundInfo& round = MJRound();
  round.m_DoraHyouji[0] = Tile("1z");
  round.m_DoraHyouji[1] = Tile("0p");
  round.m_UraHyouji[0] = Tile("9s");
  round.m_Bakaze = 1;
  round.m_Honba = 3;
  MJPlayer(0).m_Status.m_Kaze = 1;
  MJPlayer(0).m_Status.m_Reach = 2;
  MJPlayer(0).m_Status.m_Renchan = 12;
  MJDraw().DebugRoundDraw(1, 4, 2, 5);
  std::map<int, Shown> s = Screen(kLayer4);
  // An indicator uses its tile image plus 20. Handles 0 to 4 take the dora side and 5 to 9 the ura
  // side, with 13 pixels between the two dora tiles; empty places are cleared.
  EXPECT_EQ(s.at(0), (Shown{31 + 20, 330, 495}));
  EXPECT_EQ(s.at(1), (Shown{10 + 20, 343, 495}));  // a red five of circles
  EXPECT_EQ(s.at(5), (Shown{29 + 20, 410, 495}));
  for (int h : {2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(s.at(h).image, -1) << h;
  EXPECT_EQ(s.at(10), (Shown{1, 120, 495}));
  EXPECT_EQ(s.at(11), (Shown{5, 170, 495}));
  EXPECT_EQ(s.at(12), (Shown{63, 220, 495}));
  EXPECT_EQ(s.at(13), (Shown{15, 407, 492}));
  EXPECT_EQ(s.at(14), (Shown{10, 520, 495}));
  EXPECT_EQ(s.at(15), (Shown{15, 570, 495}));
  EXPECT_EQ(s.at(16), (Shown{102, 670, 495}));
  EXPECT_EQ(s.at(17), (Shown{112, 80, 404}));
  EXPECT_EQ(s.at(18), (Shown{126, 170, 404}));
  files.log.clear();
  MJDraw().DebugRoundDraw(0, 0, 0, 0);
  // The first argument picks the place of this marker: 327 + 80 * 1 = 407 above, 327 for 0, and no
  // marker for -1.
  EXPECT_EQ(Screen(kLayer4).at(13), (Shown{15, 327, 492}));
  files.log.clear();
  MJDraw().DebugRoundDraw(-1, 0, 0, 0);
  EXPECT_EQ(Screen(kLayer4).at(13).image, -1);

  struct Case {
    int a, b, marker, row;
    Shown m19, m20;
  };
  // Marker 1 gives image 80 and 3 gives 82, while 0 and 4 clear handle 19. Row r gives 70 + r, and
  // -1 clears handle 20. The two numbers show their last digit, so 14 gives image 74.
  const Case cases[] = {
      {3, 14, 1, 0, {80, 0, 0}, {70, 10, 565}}, {0, 0, 3, 3, {82, 0, 0}, {73, 10, 495}},
      {9, 9, 0, 1, {-1}, {71, 10, 535}},        {9, 9, 4, -1, {-1}, {-1}},
  };
  for (const Case& c : cases) {
    files.log.clear();
    MJDraw().DebugMarkDraw(c.a, c.b, c.marker, c.row);
    s = Screen(kLayer4);
    EXPECT_EQ(s.at(19), c.m19) << c.marker;
    EXPECT_EQ(s.at(20), c.m20) << c.row;
    EXPECT_EQ(s.at(21), (Shown{c.a % 10 + 70, 690, 420}));
    EXPECT_EQ(s.at(22), (Shown{c.b % 10 + 70, 740, 420}));
  }
}

TEST_F(DebugViews, TheStackedWallInItsRows) {
  ZMJStock& stock = MJStock();
  for (int r = 0; r < 2; ++r) {
    stock.m_Row[r].m_Yama.assign(31, -1);
    for (int c = 0; c < 31; ++c) stock.SetStreamCell(r, c, Tile(std::to_string(c % 9 + 1) + (r ? "p" : "m")));
  }
  stock.m_Row[0].m_Yobi = Tiles("1234567s");
  stock.SetDoraCell(0, Tile("0s"));
  MJDraw().DebugStockDraw(20, 30, true);
  const std::map<int, Shown> s = Screen(kLayer3);
  EXPECT_EQ(s.at(200), (Shown{490, 20, 30}));
  EXPECT_EQ(s.at(201), (Shown{491, 110, 370}));
  EXPECT_EQ(s.at(202), (Shown{493, 24, 370}));
  struct Case {
    int handle, image, x, y;
  };
  // Images are 500 plus the tile image, 30 pixels apart. The 31 cells of a row split into 13 dealt
  // and 18 drawn tiles: cell 13 holds 13 % 9 + 1 = 5, so handle 216 shows 505 at the start of the
  // next line, and cell 30 shows 504 at 20 + 30 * 17 = 530.
  const Case cases[] = {
      {203, 501, 20, 40},       {215, 504, 380, 40},   // the user's deal
      {216, 505, 20, 90},       {233, 504, 530, 90},   // the user's draws
      {234, 511, 20, 150},      {247, 515, 20, 200},   // the computer's deal and first draw
      {265, 521, 20, 250},      {271, 527, 200, 250},  // the spare tiles
      {279, 520, 20, 310},                             // the red five as an indicator
  };
  for (const Case& c : cases) EXPECT_EQ(s.at(c.handle), (Shown{c.image, c.x, c.y})) << c.handle;
  // Handle 272 follows the seven spare tiles and 280 the single indicator; both places are empty
  // and must be cleared.
  EXPECT_EQ(s.at(272).image, -1);
  EXPECT_EQ(s.at(280).image, -1);
  EXPECT_EQ(s.rbegin()->first, 288);
  files.log.clear();
  MJDraw().DebugStockDraw(0, 0, false);
  EXPECT_EQ(Screen(kLayer3).at(202).image, 492);
}

}  // namespace
