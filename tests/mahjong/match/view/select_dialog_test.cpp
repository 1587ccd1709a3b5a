// The message and item prompts on the recording dialog files: the answers
// of each kind, the suppressed prompts, the opening frames and their
// geometry, the list's hover and the item picture's slide.
#include <gtest/gtest.h>

#include "table_test_support.h"

namespace {

using zvn::testing::kDialogFile;
using zvn::testing::kEffectFile;
using zvn::testing::RecordingErrorLogger;
using zvn::testing::TableTest;

class Dialog : public TableTest {
 protected:
  Dialog() { MJItem().Clear(); }
  ~Dialog() override { MJItem().Clear(); }
  // Frames until the prompt answers; -1 when it never does. frames counts them.
  int Run(int limit = 40) {
    for (frames = 1; frames <= limit; ++frames) {
      Tick();
      const int r = MJSelect().DialogExecuteLoop();
      if (r >= 0) return r;
    }
    return -1;
  }
  int frames = 0;
};

TEST_F(Dialog, EachKindMapsItsButtons) {
  struct Case {
    int kind;  // 10 message, 11 item 10, 12 the list
    int button;
    int answer;
  };
  const Case cases[] = {
      {10, 21, 1}, {10, 20, 0}, {10, 22, 0},  // yes, no, the single OK
      {11, 18, 11}, {11, 19, 0}, {11, -2, 0},  // use, decline, right click
      {12, 13, 4}, {12, 19, 0}, {12, -2, 0},
  };
  for (const Case& c : cases) {
    MJItem().m_ItemCnt[10] = 1;
    MJItem().m_ItemCnt[3] = 2;
    // -3 and -1 are no answers and are skipped.
    files.buttonResults[kDialogFile] = {-3, -1, c.button};
    LoadLayers();
    if (c.kind == 10)
      MJSelect().InitDialog(0, 1, 2);
    else
      MJSelect().InitItemDialog(false, c.kind == 11 ? 10 : 0);
    EXPECT_EQ(Run(), c.answer) << c.kind << " " << c.button;
    EXPECT_EQ(Ops(kDialogFile, "EndInput").size(), 1u);
    const bool sound = c.kind != 10 && c.answer > 0;
    EXPECT_EQ(se.TakePlayedNumbers(), sound ? std::vector<int>{11} : std::vector<int>{}) << c.kind << " " << c.button;
  }
}

TEST_F(Dialog, UnlistedAnswersAreLoggedAndTheOpenPromptStays) {
  RecordingErrorLogger logger;
  MJItem().m_ItemCnt[9] = 1;
  files.buttonResults[kDialogFile] = {-2, 5, 21, 5, 18};
  LoadLayers();
  // A right click in a message prompt is only logged.
  MJSelect().InitDialog(0, 1, 2);
  EXPECT_EQ(Run(), 1);
  MJSelect().InitItemDialog(false, 9);
  EXPECT_EQ(Run(), 10);
  EXPECT_EQ(logger.m_Lines, (std::vector<std::string>{"ZMJSelect::DialogExecuteLoop(1)", "ZMJSelect::DialogExecuteLoop(1)",
                                                     "ZMJSelect::DialogExecuteLoop(2)"}));
}

TEST_F(Dialog, SuppressedPromptsAnswerZeroAtOnceShowingNothing) {
  LoadLayers();
  struct Case {
    const char* what;
    int held;
    bool noStack, freePlay, autoPlay, flag;
    int item;
  };
  const Case cases[] = {
      {"not held", 0, false, false, false, false, 12},  {"none of the list held", 0, false, false, false, false, 0},
      {"no stacking", 1, true, false, false, false, 12}, {"free play", 1, false, true, false, false, 3},
      {"auto play", 1, false, false, true, false, 12},   {"the flag", 1, false, false, false, true, 3},
  };
  for (const Case& c : cases) {
    MJItem().m_ItemCnt[c.item] = c.held;
    MJMetaCtrl().NoStack = c.noStack;
    MJMetaCtrl().FreePlay = c.freePlay;
    MJMetaCtrl().AutoPlay = c.autoPlay;
    files.log.clear();
    MJSelect().InitItemDialog(c.flag, c.item);
    EXPECT_EQ(Run(), 0) << c.what;
    EXPECT_EQ(frames, 1) << c.what;
    EXPECT_TRUE(files.log.empty()) << c.what;
    MJItem().m_ItemCnt[c.item] = 0;
  }
  // A message under AutoPlay answers the stored recommendation unseen.
  MJMetaCtrl() = ZMJMetaCtrl();
  MJSelect().m_OsusumeAct = 1;
  MJSelect().InitDialog(0, 1, 2);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(files.log.empty());
}

TEST_F(Dialog, TheOpeningTakesFiveFramesAndPlacesTheEntries) {
  files.buttonResults[kDialogFile] = {21};
  LoadLayers();
  MJSelect().InitDialog(3, 1, 2);
  // Frame 1 sets the images, frames 2 to 6 grow them, then the buttons stand.
  Tick();
  ASSERT_EQ(MJSelect().DialogExecuteLoop(), -1);
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(2"),
            (std::vector<std::string>{"AnimSet(20,103)", "AnimSet(21,82)", "AnimSet(22,84)", "AnimSet(23,-1)",
                                      "AnimSet(24,-1)", "AnimSet(25,-1)", "AnimSet(26,-1)", "AnimSet(27,-1)",
                                      "AnimSet(28,-1)", "AnimSet(29,-1)"}));
  std::vector<std::string> sizes;
  for (int i = 0; i < 5; ++i) {
    files.log.clear();
    Tick();
    ASSERT_EQ(MJSelect().DialogExecuteLoop(), -1);
    EXPECT_EQ(Ops(kDialogFile, "StartInput").size(), i == 4 ? 1u : 0u) << i;
    const std::vector<std::string> pos = Ops(kEffectFile, "AnimSetPos(20");
    ASSERT_EQ(pos.size(), 1u);
    sizes.push_back(pos[0] + " " + Ops(kEffectFile, "DrawSetSize(21")[0]);
  }
  // 20 %: scale 800, width 336, top 0/24/48/72; 100 %: scale 1000, width 420.
  EXPECT_EQ(sizes.front(), "AnimSetPos(20,232,264) DrawSetSize(21,336,24)");
  EXPECT_EQ(sizes.back(), "AnimSetPos(20,190,255) DrawSetSize(21,420,30)");
  EXPECT_EQ(Ops(kDialogFile, "ButtonSetPos"),
            (std::vector<std::string>{"ButtonSetPos(21,190,285)", "ButtonSetPos(22,190,315)"}));
  EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern("), (std::vector<std::string>{"SetDrawPattern(0,103)"}));
  EXPECT_EQ(Run(), 1);
}

TEST_F(Dialog, TheListShowsHeldItemsInOrderAndItsHoverSlidesThePicture) {
  MJItem().m_ItemCnt[5] = 1;
  MJItem().m_ItemCnt[1] = 3;
  LoadLayers();
  MJSelect().InitItemDialog(false, 0);
  // Six frames of opening, one more past the held-button check.
  for (int i = 0; i < 7; ++i) {
    Tick();
    MJSelect().DialogExecuteLoop();
  }
  // Item 1, item 5, the decline button; the counts beside the items.
  EXPECT_EQ(Ops(kDialogFile, "ButtonSetPos"),
            (std::vector<std::string>{"ButtonSetPos(11,225,220)", "ButtonSetPos(15,225,250)", "ButtonSetPos(19,225,280)"}));
  EXPECT_EQ(Ops(kDialogFile, "SetDrawPattern("),
            (std::vector<std::string>{"SetDrawPattern(0,78)", "SetDrawPattern(21,33)", "SetDrawPattern(22,31)"}));
  // count 4: entry 1 covers y 220..249, entry 2 250..279.
  const auto hover = [&](int x, int y) {
    input.SetMousePos(x, y);
    files.log.clear();
    Tick();
    MJSelect().DialogExecuteLoop();
  };
  hover(300, 230);
  EXPECT_EQ(MJSelect().GetDialogItem(), 1);
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(3"),
            (std::vector<std::string>{"AnimSet(30,131)", "AnimSet(31,153)", "AnimSet(32,131)", "AnimSet(33,153)"}));
  hover(300, 231);
  // Progress 20 of 100: d = 80² × 150 / 100² = 96, e = 360.
  EXPECT_EQ(Ops(kEffectFile, "AnimSetPos(30"), std::vector<std::string>{"AnimSetPos(30,209,320)"});
  EXPECT_EQ(Ops(kEffectFile, "AnimSetPos(32"), std::vector<std::string>{"AnimSetPos(32,401,320)"});
  hover(300, 255);
  EXPECT_EQ(MJSelect().GetDialogItem(), 5);
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(30"), std::vector<std::string>{"AnimSet(30,135)"});
  // Outside the band (x 224 itself) the picture goes.
  hover(224, 255);
  EXPECT_EQ(MJSelect().GetDialogItem(), -1);
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(30"), std::vector<std::string>{"AnimSet(30,-1)"});
}

TEST_F(Dialog, TheItemPromptSlidesItsPictureWhileOpening) {
  MJItem().m_ItemCnt[12] = 2;
  LoadLayers();
  MJSelect().InitItemDialog(false, 12);
  Tick();
  MJSelect().DialogExecuteLoop();
  EXPECT_EQ(Ops(kEffectFile, "AnimSet(3"),
            (std::vector<std::string>{"AnimSet(30,142)", "AnimSet(31,152)", "AnimSet(32,142)", "AnimSet(33,152)"}));
  files.log.clear();
  Tick();
  MJSelect().DialogExecuteLoop();
  // e = (3 × 30 + 600) / 2 = 345.
  EXPECT_EQ(Ops(kEffectFile, "AnimSetPos(31"), std::vector<std::string>{"AnimSetPos(31,374,313)"});
  EXPECT_EQ(Ops(kEffectFile, "DrawSetAlpha(30"), std::vector<std::string>{"DrawSetAlpha(30,51)"});
}

}  // namespace
