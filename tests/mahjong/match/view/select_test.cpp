// The user's selection on the recording dialog files: the immediate
// returns, the main choices, the sub-steps, the exchange, the icons and
// automatic play with its fallback, and the direction keys.
#include <gtest/gtest.h>

#include "table_test_support.h"

namespace {

using zvn::testing::kDialogFile;
using zvn::testing::kEffectFile;
using zvn::testing::RecordingErrorLogger;
using zvn::testing::TableTest;

class Select : public TableTest {
 protected:
  // Runs frames until the selection answers; -1 when it never does.
  int Run(int frames = 40) {
    for (int i = 0; i < frames; ++i) {
      Tick();
      const int r = MJSelect().ExecuteLoop();
      if (r >= 0) return r;
    }
    return -1;
  }
  // The screen point the cursor goes to for a tile of the user's hand.
  static std::pair<int, int> TilePoint(int position) { return {39 * position + 108, 564}; }
  void Point(int position) {
    const auto [x, y] = TilePoint(position);
    input.SetMousePos(x, y);
  }
  static void Checks(int agari, int pon, int tii, int kan, int reach = -1) {
    MJRound().m_AgariCheck = agari;
    MJRound().m_PonCheck = pon;
    MJRound().m_TiiCheck = tii;
    MJRound().m_KanCheck = kan;
    MJRound().m_ReachCheck = reach;
  }
  // 1m 2m 3m 4m 4m 5m 7p 8p 9p east east north north.
  static std::vector<HaiID> Hand() { return {10, 20, 30, 40, 40, 50, 170, 180, 190, 310, 310, 340, 340}; }
};

TEST_F(Select, DecisionsWithoutInputReturnAtOnce) {
  LoadLayers();
  SetHand(0, Hand());
  Checks(-1, -1, -1, -1);
  MJSelect().SelectBeforeTumo(0, 60);
  EXPECT_EQ(MJSelect().ExecuteLoop(), 0);
  EXPECT_TRUE(MJSelect().GetResultList().empty());
  // Under riichi with neither a win nor a kan the drawn tile goes.
  SetHand(0, Hand(), 90);
  MJPlayer(0).m_Status.m_Reach = 1;
  MJSelect().SelectAfterTumo(0, {});
  EXPECT_EQ(MJSelect().ExecuteLoop(), 6);
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{-1});
  // The computer's own decision comes back unchanged.
  SetHand(1, Hand(), 90);
  Checks(0, -1, -1, -1);
  MJSelect().m_OsusumeAct = 6;
  MJSelect().m_OsusumeList = {3};
  MJSelect().SelectAfterTumo(1, {});
  EXPECT_EQ(MJSelect().GetState(), 910);
  EXPECT_EQ(MJSelect().ExecuteLoop(), 6);
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{3});
  EXPECT_TRUE(files.log.empty());
}

TEST_F(Select, AnswersToADiscard) {
  struct Case {
    std::vector<int> results;
    int pointAt;  // hand position the cursor stands on, 13 the drawn-tile slot, -1 away
    int result;
    std::vector<int> list;
  };
  const Case cases[] = {
      {{-2}, -1, 0, {}},          // a right click passes
      {{-3}, 2, -1, {}},          // a click on a tile does not
      {{-3}, 13, 0, {}},          // a click on the drawn-tile slot does
      {{1}, -1, 1, {}},           // win
      {{4}, -1, 4, {9, 10}},      // open kan of east
      {{-1, -1, 7, -2}, -1, 0, {}},  // the item window opens and closes first
  };
  for (const Case& c : cases) {
    files.buttonResults[kDialogFile].assign(c.results.begin(), c.results.end());
    LoadLayers();
    SetHand(0, Hand());
    Checks(-1, -1, -1, 0);
    if (c.result == 1) MJRound().m_AgariCheck = 0;
    MJSelect().SelectBeforeTumo(0, 310);
    if (c.pointAt >= 0) Point(c.pointAt);
    else input.SetMousePos(400, 300);
    EXPECT_EQ(Run(12), c.result) << c.results.back();
    if (c.result >= 0) {
      EXPECT_EQ(MJSelect().GetResultList(), c.list);
      EXPECT_EQ(Ops(kDialogFile, "EndInput").size(), c.results.back() == -2 && c.results.size() > 1 ? 2u : 1u);
    }
  }
}

TEST_F(Select, PonWithIdenticalTilesIsDecidedAtOnceWithARedFiveByTwoClicks) {
  files.buttonResults[kDialogFile] = {2};
  LoadLayers();
  SetHand(0, {10, 20, 30, 40, 40, 170, 180, 190, 310, 310, 340, 340, 370});
  Checks(-1, 0, -1, -1);
  MJSelect().SelectBeforeTumo(0, 310);
  EXPECT_EQ(Run(5), 2);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{8, 9}));

  // With a red five among three fives the user picks two; the same tile
  // twice drops the first choice, a right click leaves the sub-step.
  files.buttonResults[kDialogFile] = {2, -1, -3, -3, -2, -1, 2, -1, -3, -3};
  LoadLayers();
  SetHand(0, {10, 20, 30, 50, 50, 51, 170, 180, 190, 310, 310, 340, 340});
  Checks(-1, 0, -1, -1);
  MJSelect().SelectBeforeTumo(0, 50);
  Point(3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ(MJSelect().GetState(), 201);
  EXPECT_EQ(Run(1), -1);  // first tile 3
  EXPECT_EQ(Run(1), -1);  // tile 3 again: dropped
  EXPECT_EQ(Run(1), -1);  // right click: back to the main step
  EXPECT_EQ(MJSelect().GetState(), 0);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ(MJSelect().GetState(), 201);
  EXPECT_EQ(Run(2), -1);  // nothing, then tile 3
  Point(5);
  EXPECT_EQ(Run(1), 2);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{3, 5}));
}

TEST_F(Select, TheTurnAfterADrawDiscardsRiichiAndKan) {
  struct Case {
    std::vector<int> results;
    std::vector<int> points;  // per answer, -1 leaves the cursor
    std::vector<HaiID> called;
    int result;
    std::vector<int> list;
  };
  const Case cases[] = {
      {{-3}, {4}, {}, 6, {4}},
      {{-3}, {13}, {}, 6, {-1}},
      {{-3, -3}, {9, 1}, {310, 310, 310}, 6, {1}},  // east may not go right after its pon
      {{5, -1, -3}, {-1, -1, 13}, {}, 5, {-1}},
  };
  for (const Case& c : cases) {
    files.buttonResults[kDialogFile].assign(c.results.begin(), c.results.end());
    LoadLayers();
    SetHand(0, Hand(), 90);
    Checks(-1, -1, -1, -1, 0);
    MJRule().m_Slot[1] = 0;
    MJSelect().SelectAfterTumo(0, c.called);
    Tick();
    MJSelect().ExecuteLoop();  // state 0
    int r = -1;
    for (std::size_t i = 0; i < c.results.size() && r < 0; ++i) {
      if (c.points[i] >= 0) Point(c.points[i]);
      Tick();
      r = MJSelect().ExecuteLoop();
      if (c.results[i] == 5) r = Run(1);  // state 500 enters the sub-step
    }
    EXPECT_EQ(r, c.result) << c.results.size();
    EXPECT_EQ(MJSelect().GetResultList(), c.list);
  }
}

TEST_F(Select, AWinTheAtozukeRuleForbidsIsRefusedAndTheChoiceGoesOn) {
  // 345p 678s 55p 23s with a chi of 234m: 4s gives all simples, 1s nothing.
  auto setUp = [] {
    SetHand(0, {130, 140, 150, 150, 150, 220, 230, 260, 270, 280});
    MJPlayer(0).m_Hand.m_Mentu = {Set(ZMJMentu::kShuntu, 1, {20, 30, 40})};
    MJRule().m_Slot[0] = 0;
    Checks(0, -1, -1, -1);
  };
  files.buttonResults[kDialogFile] = {1, -1, -2};
  LoadLayers();
  setUp();
  MJSelect().SelectBeforeTumo(0, 240);
  EXPECT_EQ(Run(3), -1);
  EXPECT_EQ(MJSelect().GetState(), 1);
  EXPECT_EQ(Run(2), 0);
  // Any other value of the rule slot allows the win.
  files.buttonResults[kDialogFile] = {1};
  LoadLayers();
  setUp();
  MJRule().m_Slot[0] = 1;
  MJSelect().SelectBeforeTumo(0, 240);
  EXPECT_EQ(Run(3), 1);

  // Decided by the computer player, the win is withdrawn before it starts.
  setUp();
  MJMetaCtrl().AutoPlay = true;
  MJSelect().m_OsusumeAct = 1;
  RecordingErrorLogger log;
  MJSelect().SelectBeforeTumo(0, 240);
  EXPECT_EQ(MJRound().m_AgariCheck, -1);
  EXPECT_EQ(MJSelect().ExecuteLoop(), 0);
  EXPECT_EQ(log.m_Lines,
            std::vector<std::string>{"ZMJSelect::IsAtodukePreCheck 後付けなのにＡＩがアガリをオススメ行動にしている"_sj});
}

TEST_F(Select, ChiRecomputesItsPartnersAfterTheFirstTile) {
  // On a discarded 4m: 2m 3m (positions 1, 2) or 3m 5m (2, 5).
  files.buttonResults[kDialogFile] = {3, -1, -3, -3, -3};
  LoadLayers();
  SetHand(0, Hand());
  Checks(-1, -1, 0, -1);
  MJSelect().SelectBeforeTumo(0, 40);
  EXPECT_EQ(Run(4), -1);
  Point(1);
  files.log.clear();
  EXPECT_EQ(Run(1), -1);
  // With 2m chosen only 3m is its partner (and 2m itself, to drop it).
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(").size(), 13u - 2u);
  Point(5);  // 5m no longer fits
  EXPECT_EQ(Run(1), -1);
  Point(2);
  EXPECT_EQ(Run(1), 3);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{1, 2}));
}

TEST_F(Select, KanAfterADrawTakesEveryTileOfTheChosenKind) {
  files.buttonResults[kDialogFile] = {4, -1, -3};
  LoadLayers();
  SetHand(0, {10, 10, 10, 10, 20, 30, 50, 60, 70, 310, 310, 310, 340}, 310);
  Checks(-1, -1, -1, 0);
  MJSelect().SelectAfterTumo(0, {});
  EXPECT_EQ(Run(4), -1);
  Point(13);
  EXPECT_EQ(Run(2), 4);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{9, 10, 11, -1}));

  // Under riichi the kan button takes the drawn tile's kind at once.
  files.buttonResults[kDialogFile] = {4};
  LoadLayers();
  MJPlayer(0).m_Status.m_Reach = 1;
  MJSelect().SelectAfterTumo(0, {});
  EXPECT_EQ(Run(3), 4);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{9, 10, 11, -1}));
  // Answering a discard under riichi: the win or a pass.
  for (int answer : {1, -2}) {
    files.buttonResults[kDialogFile] = {answer};
    LoadLayers();
    SetHand(0, Hand());
    Checks(0, -1, -1, -1);
    MJSelect().SelectBeforeTumo(0, 340);
    EXPECT_EQ(Run(3), answer == 1 ? 1 : 0);
    EXPECT_EQ(Ops(kDialogFile, "ButtonSetEnable(2,"), std::vector<std::string>{Op("ButtonSetEnable", {2, 0})});
  }
}

TEST_F(Select, TheUserDecidesForTheComputerOnItsOwnHand) {
  MJMetaCtrl().ComSelect = true;
  files.buttonResults[kDialogFile] = {-1, -3};
  LoadLayers();
  SetHand(1, Hand(), 90);
  Checks(-1, -1, -1, -1);
  MJSelect().SelectAfterTumo(1, {});
  EXPECT_EQ(Ops(kDialogFile, "SetDrawPatternPos(25,"), std::vector<std::string>{Op("SetDrawPatternPos", {25, 300, 65})});
  EXPECT_EQ(Run(1), -1);
  input.SetMousePos(261 + 454 - 60 + 5, 30);
  files.log.clear();
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern"), (std::vector<std::string>{
                                                    Op("SetDrawPattern", {21, 120}), Op("SetDrawPatternPos", {21, 647, -5}),
                                                    Op("SetDrawPattern", {22, 121}), Op("SetDrawPatternPos", {22, 647, -5})}));
  EXPECT_EQ(Run(1), 6);
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{2});
}

TEST_F(Select, TheExchangeReturnsTheKeptPositions) {
  files.buttonResults[kDialogFile] = {-3, -3, -3, -2};
  LoadLayers();
  SetHand(0, Hand(), 90);
  MJSelect().SelectHandChange(0);
  EXPECT_EQ(Run(1), -1);
  for (int p : {2, 13, 2}) {
    Point(p);
    Run(1);
  }
  EXPECT_EQ(Run(1), 0);
  std::vector<int> kept;
  for (int i = 0; i < 13; ++i) kept.push_back(i);
  EXPECT_EQ(MJSelect().GetResultList(), kept);  // position 2 twice: kept again; the drawn tile (13) goes
}

TEST_F(Select, TheItemButtonNeverEnablesWithoutItems) {
  for (int setting = 0; setting < 3; ++setting) {
    LoadLayers();
    MJMetaCtrl().NoStack = setting == 1;
    MJMetaCtrl().FreePlay = setting == 2;
    SetHand(0, Hand(), 90);
    MJSelect().SelectAfterTumo(0, {});
    EXPECT_EQ(Ops(kDialogFile, "ButtonSetEnable(7,"),
              std::vector<std::string>{Op("ButtonSetEnable", {7, setting == 0 ? 1 : 0})});
  }
}

TEST_F(Select, IconsAndCursorTargetsByTypeAndAction) {
  struct Case {
    int type, action;
    std::vector<int> list;
    int iconX, iconY;   // -1: no icon
    int cursorX;        // -1: no move
    int cursorY;
  };
  const int slot = 39 * 13 + 12;
  const Case cases[] = {
      {0, 0, {}, slot + 78, 514, slot + 108, 564}, {0, 1, {}, 626, 487, 648, 487}, {0, 2, {}, 666, 487, 688, 487},
      {0, 3, {}, 706, 487, 728, 487},             {0, 4, {}, 746, 487, 768, 487}, {1, 1, {}, 626, 487, 648, 487},
      {2, 1, {}, 666, 487, 688, 487},             {2, 4, {}, 746, 487, 768, 487}, {2, 5, {}, 706, 487, 728, 487},
      {2, 6, {3}, 195, 514, 225, 564},           {3, 1, {}, 666, 487, 688, 487}, {3, 4, {}, 706, 487, 728, 487},
      {3, 6, {}, slot + 78, 514, slot + 108, 564}, {8, 0, {}, 706, 487, 728, 487}, {8, 1, {}, 666, 487, 688, 487},
  };
  for (const Case& c : cases) {
    for (bool assist : {true, false}) {
      LoadLayers();
      MJMetaCtrl().Assist = assist;
      MJMetaCtrl().AutoPlay = true;
      MJSelect().m_OsusumeAct = c.action;
      MJSelect().m_OsusumeList = c.list;
      SetHand(0, Hand(), c.type >= 2 ? 90 : -1);
      MJSelect().OsusumeIconDraw(0, c.type, -1);
      MJSelect().MouseMoveForOsusume(0, c.type, -1, false);
      const std::vector<std::string> icon = Ops(kDialogFile, "SetDrawPatternPos(27,");
      if (assist)
        EXPECT_EQ(icon, std::vector<std::string>{Op("SetDrawPatternPos", {27, c.iconX, c.iconY})}) << c.type << c.action;
      else
        EXPECT_TRUE(icon.empty());
      // The pass marker shows in types 0 and 1 whatever Assist says.
      EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern(23,130)").size(), c.type <= 1 ? 1u : 0u);
      for (int i = 0; i < 40; ++i) Tick();
      int x = 0, y = 0;
      input.GetMousePos(x, y);
      EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.cursorX, c.cursorY)) << c.type << " " << c.action;
      EXPECT_EQ(MJSelect().GetAutoCountdown(), 250);
    }
  }
  // The turn marker with ComSelect, for either row.
  LoadLayers();
  MJMetaCtrl().ComSelect = true;
  MJSelect().OsusumeIconDraw(1, 0, -1);
  EXPECT_EQ(Ops(kDialogFile), (std::vector<std::string>{Op("SetDrawPattern", {25, 27}),
                                                        Op("SetDrawPatternPos", {25, 300, 65})}));
}

TEST_F(Select, SubStepIconsMarkTheRecommendedTilesOnly) {
  MJMetaCtrl().Assist = true;
  LoadLayers();
  SetHand(0, Hand());
  MJSelect().m_OsusumeAct = 2;
  MJSelect().m_OsusumeList = {3, 5};
  MJSelect().OsusumeIconDraw(0, 0, 2);
  EXPECT_EQ(Ops(kDialogFile), (std::vector<std::string>{
                                  Op("SetDrawPattern", {27, 28}), Op("SetDrawPatternPos", {27, 39 * 3 + 78, 514}),
                                  Op("SetDrawPattern", {28, 28}), Op("SetDrawPatternPos", {28, 39 * 5 + 78, 514}),
                                  Op("SetDrawPattern", {29, -1}), Op("SetDrawPattern", {30, -1})}));
  // The user chose chi while pon is recommended: no icon.
  files.log.clear();
  MJSelect().OsusumeIconDraw(0, 0, 3);
  EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern(").size(), 4u);
  EXPECT_TRUE(Ops(kDialogFile, "SetDrawPatternPos").empty());
}

TEST_F(Select, UncoveredRecommendationsAreLoggedAndShowNoIcon) {
  MJMetaCtrl().Assist = true;
  MJMetaCtrl().AutoPlay = true;
  struct Case {
    int type, action, step;
    std::vector<int> list;
    std::string icon, move;
  };
  const Case cases[] = {
      {0, 5, -1, {}, "(0b)", "(0b)"},          {1, 2, -1, {}, "(1b)", "(1b)"},
      {2, 6, -1, {1, 2}, "(2a)", "(2a)"},      {2, 0, -1, {}, "(2b)", "(2b)"},
      {3, 5, -1, {}, "(3b)", "(3b)"},          {9, 6, -1, {}, "(8b)", "(8b)"},
      {0, 4, 4, {}, "(Naki0b)4", "(Naki0b)4"}, {2, 2, 2, {}, "(Naki2b)2", "(Naki2b)2"},
      {3, 4, 4, {}, "(mode:0)", "(mode:0)"},   {0, 2, 2, {3}, "", "(Naki0a)"},
  };
  for (const Case& c : cases) {
    LoadLayers();
    SetHand(0, Hand(), 90);
    MJSelect().m_OsusumeAct = c.action;
    MJSelect().m_OsusumeList = c.list;
    RecordingErrorLogger log;
    MJSelect().OsusumeIconDraw(0, c.type, c.step);
    MJSelect().MouseMoveForOsusume(0, c.type, c.step, false);
    std::vector<std::string> expected;
    if (!c.icon.empty()) expected.push_back("ZMJSelect::OsusumeIconDraw" + c.icon);
    expected.push_back("ZMJSelect::MouseMoveForOsusume" + c.move);
    EXPECT_EQ(log.m_Lines, expected);
    EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern(27,28)").size(), c.icon.empty() ? 1u : 0u);
  }
}

TEST_F(Select, AutomaticPlayClicksTheRecommendedTileAndPonTakesTwoClicks) {
  MJMetaCtrl().AutoPlay = true;
  LoadLayers();
  SetHand(0, Hand(), 90);
  Checks(-1, -1, -1, -1, -1);
  MJSelect().m_OsusumeAct = 6;
  MJSelect().m_OsusumeList = {7};
  MJSelect().SelectAfterTumo(0, {});
  // Nothing answers from the buttons; the click comes from the countdown,
  // 250 ms (13 frames of 20 ms) after the glide ends.
  int r = -1, stillFrames = 0;
  for (int frames = 0; frames < 80 && r < 0; ++frames) {
    Tick();
    if (!input.IsMouseMoving()) ++stillFrames;
    r = MJSelect().ExecuteLoop();
  }
  EXPECT_EQ(r, 6);
  EXPECT_EQ(stillFrames, 13);
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_EQ(std::make_pair(x, y), TilePoint(7));
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{7});

  files.buttonResults[kDialogFile] = {};
  files.buttonFocus[kDialogFile] = {2};
  LoadLayers();
  SetHand(0, {10, 20, 30, 50, 50, 51, 170, 180, 190, 310, 310, 340, 340});
  Checks(-1, 0, -1, -1);
  MJSelect().m_OsusumeAct = 2;
  MJSelect().m_OsusumeList = {3, 5};
  MJSelect().SelectBeforeTumo(0, 50);
  EXPECT_EQ(Run(120), 2);
  EXPECT_EQ(MJSelect().GetResultList(), (std::vector<int>{3, 5}));
}

TEST_F(Select, AutomaticPlayNeverClicksAtAStaleCursor) {
  MJMetaCtrl().AutoPlay = true;
  // A pon recommended with one position: the sub-step is cancelled and the
  // main step passes.
  files.buttonFocus[kDialogFile] = {2};
  LoadLayers();
  SetHand(0, {10, 20, 30, 50, 50, 51, 170, 180, 190, 310, 310, 340, 340});
  Checks(-1, 0, -1, -1);
  MJSelect().m_OsusumeAct = 2;
  MJSelect().m_OsusumeList = {3};
  RecordingErrorLogger log;
  MJSelect().SelectBeforeTumo(0, 50);
  EXPECT_EQ(Run(120), 0);
  EXPECT_TRUE(log.Has("ZMJSelect::MouseMoveForOsusume(Naki0a)"));
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{});

  // A main step it cannot follow takes its default answer.
  struct Case {
    int type, action, result;
    std::vector<int> list;
  };
  for (const Case& c : {Case{2, 3, 6, {-1}}, Case{9, 4, 1, {}}, Case{8, 4, 0, {}}}) {
    LoadLayers();
    SetHand(0, Hand(), 90);
    Checks(0, -1, -1, -1);
    MJSelect().m_OsusumeAct = c.action;
    MJSelect().m_OsusumeList = {};
    if (c.type == 2)
      MJSelect().SelectAfterTumo(0, {});
    else
      MJSelect().SelectAgari(0, c.type == 9);
    const int before = static_cast<int>(Ops(kDialogFile, "ButtonGetFocus").size());
    EXPECT_EQ(Run(40), c.result) << c.type;
    EXPECT_EQ(MJSelect().GetResultList(), c.list);
    EXPECT_EQ(static_cast<int>(Ops(kDialogFile, "ButtonGetFocus").size()), before);
  }
}

TEST_F(Select, DirectionKeysMoveOverTheUsableTiles) {
  files.buttonResults[kDialogFile] = {-1, -1, -1, -3};
  LoadLayers();
  SetHand(0, Hand(), 90);
  Checks(-1, -1, -1, -1);
  MJRule().m_Slot[1] = 0;
  // Right after a pon of 4m both 4m (positions 3 and 4) are marked.
  MJSelect().SelectAfterTumo(0, {40, 40, 40});
  Point(2);
  Run(1);
  for (int dir : {6, 4, 6}) {
    input.dirFrames[input.frame + 1] = dir;
    EXPECT_EQ(Run(1), -1);
    int x = 0, y = 0;
    input.GetMousePos(x, y);
    EXPECT_EQ(std::make_pair(x, y), TilePoint(dir == 6 ? 5 : 2)) << dir;
  }
  EXPECT_EQ(Run(1), 6);
  EXPECT_EQ(MJSelect().GetResultList(), std::vector<int>{5});
}

}  // namespace
