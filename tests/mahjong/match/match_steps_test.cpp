// The step machine's character selection, new match, dealer, tile exchange
// and turn transitions on the recording layer files, each from a prepared
// table.
#include <gtest/gtest.h>

#include <algorithm>

#include "mahjong/match/view/select.h"
#include "mahjong/match/view/simple_message.h"
#include "match_steps_support.h"

namespace {

using zvn::testing::MatchSteps;
using zvn::testing::RecordingErrorLogger;

// These names are keys as well as paths. Scripted button answers and focus are stored under them,
// and the lines of the layer log begin with them, so a name that differs from the path the match
// opens leaves the script unused and the log search empty.
const std::string kDialogFile = "MJ/麻雀ダイアログ.zbt"_sj;
const std::string kSelectFile = "MJ/キャラ選択通常.zbt"_sj;
const std::string kFreeFile = "MJ/キャラ選択フリー.zbt"_sj;
const std::string kIconFile = "MJ/キャラ選択通常ICON.zan"_sj;

class Steps : public MatchSteps {
 protected:
  // A match of the mode standing at its first step, then moved to step.
  void StartAt(int mode, int step) {
    app.SystemMode = mode;
    Frames(2);
    host->SetStep(step);
  }
  // A shuffled wall dealt, the dealer's draw on row dealer.
  static void DealShuffled(int dealer) {
    // The order matters: the shuffle comes before any tile is taken, and both starting hands come
    // before the dealer's draw. The other row's drawn tile is not touched here, so a test that
    // needs it empty clears it itself, as Table does for row 0.
    MJStock().ShuffleStock();
    MJStock().GetHaipai(0, MJPlayer(0).m_Hand.m_Tehai);
    MJStock().GetHaipai(1, MJPlayer(1).m_Hand.m_Tehai);
    MJStock().GetTumo(dealer, MJPlayer(dealer).m_Hand.m_Tumo, false);
    MJPlayer(0).m_Hand.SortTehaiWithTumo();
    MJPlayer(1).m_Hand.SortTehaiWithTumo();
    MJRound().m_CurPlayer = dealer;
  }
  // Sorts a copy of the hand with its drawn tile, if there is one (a negative tile means none).
  // Two results are equal when the same tiles are held, even if one has moved between the hand and
  // the drawn place. Called sets are not included.
  static std::vector<HaiID> Tiles(const ZMJHandInfo& hand) {
    std::vector<HaiID> all = hand.m_Tehai;
    if (hand.m_Tumo >= 0) all.push_back(hand.m_Tumo);
    std::sort(all.begin(), all.end());
    return all;
  }
};

TEST_F(Steps, TheSelectionShowsTheHeartsAndTakesOnlyACharacterButton) {
  // Script numbers are fixed-point with 100000000 as one, so character 0 starts with two hearts
  // and character 1 with five.
  vars.SetNumberByName(2 * 100000000LL, "#lvg", 0);
  vars.SetNumberByName(5 * 100000000LL, "#lvg", 1);
  // Other results and the cancel outside free play change nothing.
  files.buttonResults[kSelectFile] = {3, -2, 1};
  app.SystemMode = 100;
  ASSERT_TRUE(RunTo(10, 40));
  EXPECT_EQ(MJMetaCtrl().Girl, 1);
  const zvn::testing::RecordingLayerFiles& f = files;
  // Picks the log lines of one operation on one file and cuts off the file name and the dot, so
  // the expected strings hold just the call and its arguments.
  const auto ops = [&](const std::string& file, const std::string& op) {
    std::vector<std::string> out;
    for (const std::string& line : f.Lines(file + "." + op)) out.push_back(line.substr(file.size() + 1));
    return out;
  };
  // The second argument is the enable flag: two hearts leave button 0 on, five hearts switch
  // button 1 off.
  EXPECT_EQ(ops(kSelectFile, "ButtonSetEnable"),
            (std::vector<std::string>{"ButtonSetEnable(0,1)", "ButtonSetEnable(1,0)"}));
  // Icons 0 to 4 belong to character 0 and 5 to 9 to character 1, each next heart 40 further left.
  // Two hearts place icons 0 and 1 at 355 and 315; five hearts run from 755 down to 755 - 4 * 40 =
  // 595.
  EXPECT_EQ(ops(kIconFile, "AnimSetPos"),
            (std::vector<std::string>{"AnimSetPos(0,355,555)", "AnimSetPos(1,315,555)", "AnimSetPos(5,755,555)",
                                      "AnimSetPos(6,715,555)", "AnimSetPos(7,675,555)", "AnimSetPos(8,635,555)",
                                      "AnimSetPos(9,595,555)"}));
  EXPECT_EQ(ops(kIconFile, "DrawReserve"), std::vector<std::string>{"DrawReserve(10)"});
}

TEST_F(Steps, FreePlayCancelEndsTheMatchWithNine) {
  // Result -2 is the cancel. The selection outside free play ignores the same value in the test
  // above, so here it is the mode 110 that makes it end the match.
  files.buttonResults[kFreeFile] = {-2};
  app.SystemMode = 110;
  Frames(30);
  EXPECT_EQ(app.InnerResult, 9);
  EXPECT_EQ(app.SystemMode, 0);
  EXPECT_EQ(files.Find(kIconFile), nullptr);
}

TEST_F(Steps, AutoPlayGlidesToARandomCharacterAndTakesTheOneUnderTheCursor) {
  struct Case {
    std::uint32_t seed;
    std::deque<int> focus;
  };
  for (const Case& c : {Case{1, {}}, Case{2, {}}, Case{3, {}}, Case{4, {0}}, Case{5, {1}}}) {
    // One rig serves all the passes, so the records, the mode and the step go back to their start
    // before each. The seed is set before the first frame, because the prediction below depends on
    // the first number drawn.
    ResetRecords();
    host->ResetNativeMode();
    host->SetStep(0);
    host->SetRandomSeed(c.seed);
    // A second generator with the same seed foretells the host's first number. Its lowest bit is
    // the character the cursor glides to: bit 0 gives x = 360, bit 1 gives x = 760.
    CMersenneTwister copy;
    copy.SetSeed(c.seed);
    const int bit = static_cast<int>(copy.Get() & 1);
    // A listed focus overrides what lies under the cursor. The two cases with one tell the button
    // under the cursor apart from the random number: the glide still ends at the drawn character,
    // but Girl must follow the focus.
    files.buttonFocus[kSelectFile] = c.focus;
    app.SystemMode = 120;
    ASSERT_TRUE(RunTo(6, 20)) << c.seed;
    int frames = 0;
    // The limit of 400 frames keeps a glide that does not finish from hanging the test; the checks
    // below then fail instead.
    while (host->GetStep() == 6 && frames < 400) {
      Frame();
      ++frames;
    }
    int x = 0, y = 0;
    input.GetMousePos(x, y);
    EXPECT_EQ(x, 360 + 400 * bit) << c.seed;
    EXPECT_EQ(y, 560) << c.seed;
    EXPECT_EQ(MJMetaCtrl().Girl, c.focus.empty() ? bit : c.focus.front()) << c.seed;
    // One second after the glide: about 50 frames of 20 ms.
    EXPECT_GE(frames, 50) << c.seed;
  }
}

TEST_F(Steps, ANewMatchSetsItsValuesAndTheDiceChooseTheDealer) {
  vars.SetNumberByName(100000000, "#opt", 1);
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    ResetRecords();
    host->ResetNativeMode();
    host->SetStep(0);
    host->SetRandomSeed(seed);
    app.SystemMode = 120;
    // At step 31 the match has its characters, level and points, but the dice have not been
    // thrown, so the user's wind is still -1.
    ASSERT_TRUE(RunTo(31)) << seed;
    EXPECT_EQ(MJPlayer(1).m_Status.m_CharaID, MJMetaCtrl().Girl);
    EXPECT_EQ(MJPlayer(0).m_Status.m_CharaID, -1);
    EXPECT_EQ(MJPlayer(0).m_Status.m_Kaze, -1);
    EXPECT_EQ(MJRound().m_ComLevel, 3);
    int pc = 0, com = 0;
    // The expected points come from the same call the match uses, so this checks that they reach
    // both rows and not what the amounts are; the settings' own tests do that.
    MJMetaCtrl().GetStartTensu(pc, com);
    EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, pc);
    EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, com);
    ASSERT_TRUE(RunTo(40)) << seed;
    // An odd sum makes the user dealer, an even one the computer. With 7 the winds are 0 for row 0
    // and 2 for row 1, with 8 the other way round.
    const bool odd = MJDraw().GetDiceSum() % 2 == 1;
    EXPECT_EQ(MJPlayer(0).m_Status.m_Kaze, odd ? 0 : 2) << seed;
    EXPECT_EQ(MJPlayer(1).m_Status.m_Kaze, odd ? 2 : 0) << seed;
    // RunTo stops as soon as step 40 is set, before that step has run. This frame runs it, and the
    // current player is set from the dealer.
    Frame();
    // The dealer plays first.
    EXPECT_EQ(MJRound().m_CurPlayer, odd ? 0 : 1) << seed;
  }
}

TEST_F(Steps, TheExchangeReplacesTheTilesNotKeptWithSpares) {
  struct Case {
    bool drawn;
    std::vector<int> kept;
  };
  // The first case has a drawn tile and keeps 3 of 14, so 11 are exchanged; the second has none
  // and keeps 4 of 13, so 9 are. Place 13 stands for the drawn tile.
  for (const Case& c : {Case{true, {0, 5, 13}}, Case{false, {1, 2, 3, 12}}}) {
    ResetRecords();
    host->ResetNativeMode();
    // Use item 8, click every tile not kept, decide.
    const int size = c.drawn ? 14 : 13;
    std::deque<int> answers = {18};
    // One -3 is queued for each tile to be changed, which gives 11 clicks in the first case and 9
    // in the second. The clicks do not say which tile is meant; the mouse position set in the loop
    // below does.
    for (int p = 0; p < size; ++p)
      if (std::find(c.kept.begin(), c.kept.end(), p) == c.kept.end()) answers.push_back(-3);
    answers.push_back(-2);
    files.buttonResults[kDialogFile] = answers;
    LoadTable();
    // The dealer gets the draw, so dealing from row 0 gives the user 14 tiles and dealing from row
    // 1 leaves 13.
    DealShuffled(c.drawn ? 0 : 1);
    MJItem().m_ItemCnt[8] = 1;
    const ZMJHandInfo before = MJPlayer(0).m_Hand;
    std::vector<HaiID> expected;
    for (int p : c.kept) expected.push_back(p == 13 ? before.m_Tumo : before.m_Tehai[p]);
    // This refers to the live spares and not to a copy. The tiles expected are taken from its
    // front here, before the exchange runs, in as many as are given up.
    const std::vector<HaiID>& spares = MJStock().m_Row[0].m_Yobi;
    expected.insert(expected.end(), spares.begin(), spares.begin() + (size - static_cast<int>(c.kept.size())));
    std::sort(expected.begin(), expected.end());
    host->SetStep(70);
    int p = 0;
    for (int i = 0; i < 400 && host->GetStep() != 80; ++i) {
      // Each frame of the choice clicks the next tile to change.
      const bool choosing = host->GetStep() == 72 && MJSelect().GetState() == 721;
      if (choosing) {
        while (std::find(c.kept.begin(), c.kept.end(), p) != c.kept.end()) ++p;
        // Tiles are 39 apart, so place 0 is clicked at x = 108 and place 12 at x = 576. Once the
        // last tile has been clicked, p runs past the hand, but by then the queued answer is -2
        // and not a click.
        input.SetMousePos(39 * p + 108, 564);
      }
      Frame();
      if (choosing) ++p;
    }
    ASSERT_EQ(host->GetStep(), 80);
    EXPECT_EQ(MJItem().m_ItemCnt[8], 0);
    // The count of spares handed out grows by exactly the tiles given up, 11 or 9.
    EXPECT_EQ(MJStock().m_YobiOut[0], size - static_cast<int>(c.kept.size()));
    EXPECT_EQ(Tiles(MJPlayer(0).m_Hand), expected);
  }
}

TEST_F(Steps, WithoutSparesTheExchangeIsSkippedAndTheItemGivenBack) {
  RecordingErrorLogger logger;
  files.buttonResults[kDialogFile] = {18, -2};
  LoadTable();
  DealShuffled(0);
  // The spares were handed out already.
  std::vector<HaiID> gone;
  // Two spares taken beforehand make the exchange refuse to run.
  MJStock().GetYobiHai(0, 2, gone);
  MJItem().m_ItemCnt[8] = 1;
  const std::vector<HaiID> before = Tiles(MJPlayer(0).m_Hand);
  host->SetStep(70);
  ASSERT_TRUE(RunTo(80, 200));
  EXPECT_EQ(Tiles(MJPlayer(0).m_Hand), before);
  EXPECT_EQ(MJItem().m_ItemCnt[8], 1);
  // An unchanged hand would also fit an exchange in which no tile was clicked, so the log line is
  // what shows that the refusing branch was taken.
  EXPECT_TRUE(logger.Has("MAIN(case 72)"));
}

// 1m-9m, 1p-3p and 5p: riichi waits on 5p alone.
std::vector<HaiID> TenpaiHand() { return {10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 120, 130, 150}; }

// 1m 2m 3m 4m 4m 5m 7p 8p 9p, a pair of east, south and west.
std::vector<HaiID> PlainHand() { return {10, 20, 30, 40, 40, 50, 170, 180, 190, 310, 310, 320, 330}; }

// Tests of single turns. Each puts a known hand in row 0, sets the records a step reads and enters
// the machine at that step, so what normally leads there, such as a hand that really wins, need
// not hold.
class Turns : public Steps {
 protected:
  // A shuffled wall dealt; row 0 then holds hand without a drawn tile.
  void Table(std::vector<HaiID> hand) {
    // The fixed seed comes before the load and the shuffle, so the wall and the computer's hand
    // are the same in every run.
    host->SetRandomSeed(7);
    LoadTable();
    DealShuffled(1);
    // The 13 dealt tiles are overwritten and do not go back to the wall. The table therefore need
    // not hold four of each tile any more, and a count of the 136 would not fit it.
    MJPlayer(0).m_Hand.m_Tehai = std::move(hand);
    MJPlayer(0).m_Hand.m_Tumo = -1;
    for (int row = 0; row < 2; ++row) MJPlayer(row).m_Status.m_Tensu = 25000;
  }
  // Adds an entry to the row's river and nothing else: the tile does not leave the hand, and the
  // riichi mark does not set m_ReachPending, so tests that need a pending riichi set it
  // themselves.
  static void Discard(int row, HaiID tile, bool riichi = false) {
    ZMJKawaHai entry;
    entry.m_Hai = tile;
    entry.m_ReachHai = riichi ? 1 : 0;
    MJPlayer(row).m_Kawa.push_back(entry);
  }
};

TEST_F(Turns, PassingAWinInRiichiMakesTheHandFuriten) {
  // Here -2 declines the win offered on the 5p.
  files.buttonResults[kDialogFile] = {-2};
  Table(TenpaiHand());
  MJPlayer(0).m_Status.m_Reach = 1;
  Discard(1, 150);
  MJRound().m_CurPlayer = 1;
  host->SetStep(100);
  ASSERT_TRUE(RunTo(240, 200));
  EXPECT_EQ(MJPlayer(0).m_Status.m_ReachFuriten, 1);
  // Step 240 is the draw. RunTo returns when it is set and not yet run, so the user still has no
  // drawn tile.
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
}

TEST_F(Turns, ARiichiCostsItsThousandOnlyOnceItsDiscardHasPassed) {
  Table(PlainHand());
  MJPlayer(1).m_Status.m_ReachPending = 1;
  // The user's hand has no north, so the discard can be neither called nor won on, and it passes
  // without a prompt.
  Discard(1, 340, true);
  MJRound().m_CurPlayer = 1;
  host->SetStep(100);
  ASSERT_TRUE(RunTo(141, 50));
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 25000);
  // Taking the numbers empties the list, so the sounds checked later are those played after step
  // 141.
  se.TakePlayedNumbers();
  ASSERT_TRUE(RunTo(240, 300));
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 24000);
  EXPECT_EQ(MJPlayer(1).m_Status.m_Reach, 1);
  // The riichi's sound, then the panel's count.
  const std::vector<int> played = se.TakePlayedNumbers();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), 5);
  // Every sound but the first must be number 9: for 5, 9, 9 the count is 2, which is the size less
  // one.
  EXPECT_EQ(std::count(played.begin(), played.end(), 9), static_cast<long>(played.size()) - 1);
  // The next pass of the same discard charges nothing.
  MJRound().m_CurPlayer = 1;
  host->SetStep(100);
  ASSERT_TRUE(RunTo(240, 300));
  EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, 24000);
}

TEST_F(Turns, AnEmptyWallEndsTheHandWithoutADraw) {
  Table(PlainHand());
  // Each row's stream is read up to cell 30, so position 31 means that nothing is left to draw in
  // either.
  MJStock().m_TumoPos[0] = MJStock().m_TumoPos[1] = 31;
  MJRound().m_CurPlayer = 0;
  host->SetStep(240);
  Frame();
  EXPECT_EQ(host->GetStep(), 500);
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, -1);
}

TEST_F(Turns, ItemTenOnARonAgainstARiichiDiscardCancelsItAndTheRiichiTakesEffect) {
  files.buttonResults[kDialogFile] = {18};
  Table(TenpaiHand());
  MJPlayer(0).m_Status.m_ReachPending = 1;
  Discard(0, 150, true);
  MJItem().m_ItemCnt[10] = 1;
  MJRound().m_CurPlayer = 1;
  // Step 161 is entered directly with the computer as the winner. Its dealt hand does not have to
  // wait on the 5p, as the win is not worked out again on this way.
  host->SetStep(161);
  ASSERT_TRUE(RunTo(240, 300));
  EXPECT_EQ(MJItem().m_ItemCnt[10], 0);
  // The cancelled discard stays in the river as tile 0. With the ron gone it counts as passed, so
  // the pending riichi becomes a real one and its 1000 points are taken.
  EXPECT_EQ(MJPlayer(0).m_Kawa.back().m_Hai, 0);
  EXPECT_EQ(MJPlayer(0).m_Status.m_Reach, 1);
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, 24000);
  EXPECT_EQ(host->GetWinner(), -1);
}

TEST_F(Turns, ItemElevenOnTheComputersTsumoDiscardsItsDrawnTileAsTileZero) {
  files.buttonResults[kDialogFile] = {18};
  Table(PlainHand());
  MJItem().m_ItemCnt[11] = 1;
  MJRound().m_CurPlayer = 1;
  host->SetStep(301);
  ASSERT_TRUE(RunTo(100, 300));
  EXPECT_EQ(MJItem().m_ItemCnt[11], 0);
  ASSERT_FALSE(MJPlayer(1).m_Kawa.empty());
  EXPECT_EQ(MJPlayer(1).m_Kawa.back().m_Hai, 0);
  EXPECT_EQ(MJPlayer(1).m_Hand.m_Tumo, -1);
  // The drawn tile came from the deal. It leaves for the river and the 13 others stay, so the hand
  // has its normal size when step 100 handles the discard.
  EXPECT_EQ(MJPlayer(1).m_Hand.m_Tehai.size(), 13u);
  EXPECT_EQ(MJRound().m_ItemFlag3, 0);
}

TEST_F(Turns, ItemThirteenOnAPonTakesTheDiscardAsTheDrawnTile) {
  // The pon button, then the item.
  files.buttonResults[kDialogFile] = {2, 18};
  Table(PlainHand());
  Discard(1, 310);
  MJItem().m_ItemCnt[13] = 1;
  MJRound().m_CurPlayer = 1;
  host->SetStep(100);
  ASSERT_TRUE(RunTo(270, 300));
  EXPECT_EQ(MJItem().m_ItemCnt[13], 0);
  // The east completes no set: it lies in the drawn place, the sets stay empty, and the user goes
  // on to a decision with 14 tiles. The river entry is marked taken.
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, 310);
  EXPECT_TRUE(MJPlayer(0).m_Hand.m_Mentu.empty());
  EXPECT_EQ(MJPlayer(1).m_Kawa.back().m_Taken, 1);
}

TEST_F(Turns, TheRiichiItemDrawsAWaitFromTheWallOrLogsAndDrawsPlainly) {
  for (bool waitLeft : {true, false}) {
    RecordingErrorLogger logger;
    ResetRecords();
    host->ResetNativeMode();
    // The win button of the win-only prompt.
    files.buttonResults[kDialogFile] = {1};
    Table(TenpaiHand());
    MJPlayer(0).m_Status.m_Reach = 1;
    // This flag makes the next draw of the riichi hand look for a winning tile in the wall.
    MJRound().m_ItemFlag2 = 1;
    MJRound().m_CurPlayer = 0;
    ZMJStock& stock = MJStock();
    // The last cell of the computer's stream holds a 5p at least.
    if (waitLeft) stock.m_Row[1].m_Yama[30] = 150;
    std::vector<HaiID> wall;
    for (int r = 0; r < 2; ++r)
      for (int p = stock.m_TumoPos[r]; p < 31; ++p) {
        // Without a wait left, the 5p of the wall become 9s.
        if (!waitLeft && stock.m_Row[r].m_Yama[p] / 10 == 15) stock.m_Row[r].m_Yama[p] = 290;
        wall.push_back(stock.m_Row[r].m_Yama[p]);
      }
    host->SetStep(240);
    ASSERT_TRUE(RunTo(262, 100)) << waitLeft;
    const HaiID drawn = MJPlayer(0).m_Hand.m_Tumo;
    // The item may choose the tile but not invent it: in both passes the drawn tile must come from
    // the undrawn cells. It is a 5p exactly when one was left.
    EXPECT_NE(std::find(wall.begin(), wall.end(), drawn), wall.end()) << waitLeft;
    EXPECT_EQ(drawn / 10 == 15, waitLeft) << MJRound().m_AgariCheck << " " << drawn;
    EXPECT_EQ(logger.Has("MAIN(case 260)"), !waitLeft);
    // A forced win ends at 400 once the call's effect has played; without
    // one the turn goes on.
    if (waitLeft) {
      EXPECT_TRUE(RunTo(400, 300));
      EXPECT_EQ(host->GetWinner(), 0);
    } else {
      Frames(20);
      EXPECT_TRUE(logger.Has("MAIN(case 261)"));
      EXPECT_NE(host->GetStep(), 300);
      EXPECT_EQ(host->GetWinner(), -1);
    }
  }
}

TEST_F(Turns, AnswersNobodyHandlesTakeASafeBranch) {
  RecordingErrorLogger logger;
  Table(PlainHand());
  ZMJSelect& select = MJSelect();
  MJRound().m_CurPlayer = 1;
  // An answer to a discard: a pass.
  MJRound().m_PonCheck = 0;
  // No step handles act 9. The suggestion has to be set before the Select call, which takes it as
  // the computer's answer; the machine then enters at the step that reads the answer. The four
  // parts share one table, each going on from the last.
  select.m_OsusumeAct = 9;
  select.SelectBeforeTumo(1, 340);
  host->SetStep(141);
  EXPECT_TRUE(RunTo(240, 5));
  EXPECT_TRUE(logger.Has("MAIN(case 145)"));
  // The decision after a draw: the drawn tile goes.
  const HaiID drawn = MJPlayer(1).m_Hand.m_Tumo;
  ASSERT_GE(drawn, 0);
  select.m_OsusumeAct = 9;
  select.SelectAfterTumo(1, {});
  host->SetStep(291);
  ASSERT_TRUE(RunTo(100, 300));
  EXPECT_TRUE(logger.Has("MAIN(case 291)"));
  EXPECT_EQ(MJPlayer(1).m_Kawa.back().m_Hai, drawn);
  // A kan of two tiles: they go back and the turn goes on.
  MJPlayer(1).m_Hand.m_Tumo = 340;
  const std::vector<HaiID> before = Tiles(MJPlayer(1).m_Hand);
  select.m_OsusumeAct = 4;
  // The list holds places in the hand, with -1 for the drawn tile. Two places cannot make a kan,
  // which takes four tiles.
  select.m_OsusumeList = {0, 1};
  select.SelectAfterTumo(1, {});
  host->SetStep(291);
  ASSERT_TRUE(RunTo(280, 300));
  EXPECT_TRUE(logger.Has("MAIN(case 361)"));
  EXPECT_EQ(Tiles(MJPlayer(1).m_Hand), before);
  EXPECT_TRUE(MJPlayer(1).m_Hand.m_Mentu.empty());
  EXPECT_GE(MJPlayer(1).m_Hand.m_Tumo, 0);
  // The answer to a concealed kan: the kan stands.
  MJRound().m_CurPlayer = 0;
  MJRound().m_AgariCheck = 0;
  select.m_OsusumeAct = 9;
  select.SelectAgari(1, false);
  host->SetStep(392);
  EXPECT_TRUE(RunTo(220, 3));
  EXPECT_TRUE(logger.Has("MAIN(case 392)"));
  EXPECT_EQ(host->GetWinner(), -1);
}

TEST_F(Steps, DebugKeysAndTheCaption) {
  vars.SetNumberByName(100000000, "#opt", 1);
  app.SystemMode = 130;
  Frames(10);
  ASSERT_FALSE(rig.captions.empty());
  EXPECT_EQ(rig.captions.front(), "PC難易度:NORMAL  COM難易度:3  COM手牌オープン:OFF  COM選択:OFF  (Step   0)"_sj);
  ASSERT_TRUE(RunTo(50));
  // Without stacking the level word is the plain one.
  EXPECT_EQ(rig.captions.back(), "PC難易度:完全サマ無し  COM難易度:3  COM手牌オープン:OFF  COM選択:OFF  (Step  41)"_sj);
  // The script holds one key for each frame number, so the two keys need two frames, counted from
  // the next one.
  input.functionKeyFrames[input.frame + 1] = 11;
  input.functionKeyFrames[input.frame + 2] = 12;
  Frames(2);
  EXPECT_TRUE(MJMetaCtrl().ComOpen);
  EXPECT_TRUE(MJMetaCtrl().ComSelect);
  EXPECT_NE(rig.captions.back().find("COM手牌オープン:ON  COM選択:ON"_sj), std::string::npos);
}

TEST_F(Steps, F6ReplaysTheHandFromItsSnapshotAndWall) {
  vars.SetNumberByName(100000000, "#opt", 1);
  // F6 before a hand has started does nothing.
  input.functionKeyFrames[1] = 6;
  app.SystemMode = 130;
  ASSERT_TRUE(RunTo(70));
  // Copies taken at step 70, once the hand is dealt. The replay has to arrive at the same hands
  // and the same first indicator.
  const ZMJPlayerInfo dealt[2] = {MJPlayer(0), MJPlayer(1)};
  const ZMJRoundInfo round = MJRound();
  ASSERT_TRUE(RunTo(80, 400));
  // Values the snapshot does not hold. Without them, a replay that restored neither points nor
  // items could go unnoticed.
  MJPlayer(0).m_Status.m_Tensu = 1000;
  MJItem().m_ItemCnt[3] = 9;
  input.functionKeyFrames[input.frame + 1] = 6;
  Frame();
  // The loading screen's step ran at once.
  EXPECT_EQ(host->GetStep(), 11);
  ASSERT_TRUE(RunTo(41, 100));
  EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, dealt[0].m_Status.m_Tensu);
  EXPECT_EQ(MJItem().m_ItemCnt[3], 0);
  // The points are back by step 41, but the tiles are compared at 70, after the deal has been made
  // again from the kept wall.
  ASSERT_TRUE(RunTo(70));
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(MJPlayer(row).m_Hand.m_Tehai, dealt[row].m_Hand.m_Tehai) << row;
    EXPECT_EQ(MJPlayer(row).m_Hand.m_Tumo, dealt[row].m_Hand.m_Tumo) << row;
  }
  EXPECT_EQ(MJRound().m_DoraHyouji[0], round.m_DoraHyouji[0]);
}

// A hand's start shows banner 1 at exactly five counters and banner 4 when
// either side has exactly seven wins in a row, each only with its rule slot
// on; the banner then slides in on its own layer.
TEST_F(Steps, TheHandStartsBannersAtFiveCountersAndSevenWins) {
  const std::string banner = "MJ/麻雀簡易メッセージ.zan"_sj;
  struct Case {
    int honba, wins0, wins1;
    bool slot2, slot32;
    std::vector<int> images;
  };
  // Slot 2 switches banner 1 and slot 32 banner 4. The rows with 4 and 6 counters and with 6 and 8
  // wins show that a number near the limit is not enough. With 5 counters and 7 wins both appear,
  // banner 1 first.
  const Case cases[] = {
      {5, 0, 0, true, true, {1}},    {4, 0, 0, true, true, {}},     {6, 0, 0, true, true, {}},
      {5, 0, 0, false, true, {}},    {0, 7, 0, true, true, {4}},    {0, 0, 7, true, true, {4}},
      {0, 6, 8, true, true, {}},     {0, 7, 7, true, false, {}},    {5, 0, 7, true, true, {1, 4}},
      {5, 7, 0, false, false, {}},
  };
  LoadTable();
  for (const Case& c : cases) {
    // The whole block is read and written back, so the slots other than 2 and 32 keep their
    // values.
    std::vector<int> rul = Rul();
    rul[2] = c.slot2 ? 1 : 0;
    rul[32] = c.slot32 ? 1 : 0;
    SetRul(rul);
    MJRound().m_Honba = c.honba;
    MJPlayer(0).m_Status.m_Renchan = c.wins0;
    MJPlayer(1).m_Status.m_Renchan = c.wins1;
    // Image -1 and twenty frames put the banner of the pass before to rest, so the state checked
    // below comes from this one. The log is then emptied for the same reason.
    MJSimpleMessage().Show(-1, 463);
    Frames(20);
    files.log.clear();
    host->SetStep(40);
    Frame();
    std::vector<int> shown;
    for (const std::string& op : files.Lines(banner + ".AnimSet(0,"))
      shown.push_back(std::stoi(op.substr(banner.size() + 11)));
    const std::string what = std::to_string(c.honba) + "/" + std::to_string(c.wins0) + "/" +
                             std::to_string(c.wins1) + " slots " + std::to_string(c.slot2) + std::to_string(c.slot32);
    EXPECT_EQ(shown, c.images) << what;
    // A shown banner is on its way in from the left, not a still image.
    EXPECT_EQ(MJSimpleMessage().GetState() >= 0, !c.images.empty()) << what;
    if (!c.images.empty()) {
      EXPECT_FALSE(files.Lines(banner + ".AnimSetPos(0,-").empty()) << what;
    }
  }
}

TEST_F(Steps, CtrlF11AndF12EndTheMatchForEitherSide) {
  vars.SetNumberByName(100000000, "#opt", 1);
  for (int key : {11, 12}) {
    ResetRecords();
    host->ResetNativeMode();
    host->SetStep(0);
    app.SystemMode = 120;
    ASSERT_TRUE(RunTo(50));
    // Both entries must name the same frame. Without the first, keys 11 and 12 switch the debug
    // displays instead, as the caption test shows.
    input.skipFrames.insert(input.frame + 1);
    input.functionKeyFrames[input.frame + 1] = key;
    Frame();
    // The end-of-hand check runs in the same frame.
    EXPECT_EQ(host->GetStep(), key == 11 ? 620 : 640) << key;
    EXPECT_EQ(MJPlayer(key == 11 ? 1 : 0).m_Status.m_Tensu, 0) << key;
    EXPECT_NE(MJPlayer(key == 11 ? 0 : 1).m_Status.m_Tensu, 0) << key;
  }
}

TEST_F(Turns, ADoubleRiichiOnTheFirstTurnCostsItsThousandWhenItsDiscardPasses) {
  Table(PlainHand());
  ZMJPlayerStatus& com = MJPlayer(1).m_Status;
  com.m_FirstTurn = 1;
  MJRound().m_CurPlayer = 1;
  MJSelect().m_OsusumeAct = 5;
  // Act 5 declares riichi with the tile at the given place, and -1 is the drawn tile.
  MJSelect().m_OsusumeList = {-1};
  MJSelect().SelectAfterTumo(1, {});
  host->SetStep(291);
  ASSERT_TRUE(RunTo(100, 300));
  // The 2 marks a double riichi. It waits in m_ReachPending until the discard has passed and then
  // moves to m_Reach. The price is the same 1000 as for a plain one.
  EXPECT_EQ(com.m_ReachPending, 2);
  EXPECT_EQ(com.m_Reach, 0);
  EXPECT_EQ(com.m_Tensu, 25000);
  EXPECT_EQ(com.m_Ippatsu, 1);
  EXPECT_EQ(com.m_FirstTurn, 0);
  EXPECT_EQ(MJPlayer(1).m_Kawa.back().m_ReachHai, 1);
  ASSERT_TRUE(RunTo(240, 300));
  EXPECT_EQ(com.m_Reach, 2);
  EXPECT_EQ(com.m_Tensu, 24000);
}

TEST_F(Turns, AnAddedKanIsNeverRobbedAndItsReplacementDrawIsSituationFour) {
  Table(PlainHand());
  ZMJHandInfo& hand = MJPlayer(1).m_Hand;
  // Ten tiles, the set of three and the drawn tile make 14, as a full turn needs.
  hand.m_Tehai = {10, 20, 30, 40, 50, 60, 70, 80, 90, 110};
  hand.m_Tumo = 310;
  hand.m_Mentu.assign(1, ZMJMentu());
  ASSERT_TRUE(hand.m_Mentu[0].SetMentu(1, 310, {310, 310, 310}));
  MJRound().m_CurPlayer = 1;
  MJSelect().m_OsusumeAct = 4;
  // A single place means a fourth tile for an existing set: the drawn east joins the triplet. A
  // concealed kan lists four places.
  MJSelect().m_OsusumeList = {-1};
  MJSelect().SelectAfterTumo(1, {});
  host->SetStep(291);
  std::vector<int> trace;
  for (int i = 0; i < 300 && host->GetStep() != 290; ++i) {
    Frame();
    // Writes a step down when it differs from the last one, so the trace shows the order of the
    // steps seen after each frame. It must pass 220 and not hold 390 before the replacement draw.
    if (trace.empty() || trace.back() != host->GetStep()) trace.push_back(host->GetStep());
  }
  ASSERT_EQ(host->GetStep(), 290);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), 390), 0);
  EXPECT_NE(std::count(trace.begin(), trace.end(), 220), 0);
  EXPECT_EQ(hand.m_Mentu[0].m_Hai.size(), 4u);
  EXPECT_EQ(hand.m_AgariType, 4);
  // Rule slot 14 off: no indicator at the kan.
  EXPECT_EQ(MJRound().m_DoraHyouji[1], -1);
}

TEST_F(Turns, ThirteenOrphansRobsAConcealedKan) {
  // The user's thirteen orphans wait on north.
  files.buttonResults[kDialogFile] = {1};
  Table({10, 10, 90, 110, 190, 210, 290, 310, 320, 330, 350, 360, 370});
  ZMJHandInfo& hand = MJPlayer(1).m_Hand;
  hand.m_Tehai = {10, 20, 30, 40, 50, 60, 70, 80, 90, 110, 340, 340, 340};
  hand.m_Tumo = 340;
  MJRound().m_CurPlayer = 1;
  MJSelect().m_OsusumeAct = 4;
  // Places 10 to 12 are the three norths in the hand and -1 is the fourth, just drawn.
  MJSelect().m_OsusumeList = {10, 11, 12, -1};
  MJSelect().SelectAfterTumo(1, {});
  host->SetStep(291);
  ASSERT_TRUE(RunTo(400, 300));
  EXPECT_EQ(host->GetWinner(), 0);
  EXPECT_EQ(host->GetLoser(), 1);
  // The robbed north becomes the user's drawn tile, while the computer's kan keeps its four tiles.
  // The computer is the loser, so the win counts as taken from it and not as self-drawn.
  EXPECT_EQ(MJPlayer(0).m_Hand.m_Tumo, 340);
  ASSERT_EQ(hand.m_Mentu.size(), 1u);
  EXPECT_EQ(hand.m_Mentu[0].m_Hai.size(), 4u);
}

}  // namespace
