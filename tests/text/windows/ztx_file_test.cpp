// The text window: typing pace, waits, skip and auto modes, choices, full
// pages, the back log, events and the system buttons, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/cell.h"
#include "platform/sj.h"
#include "text/windows/window_testing.h"
#include "text/windows/ztx_file.h"

namespace {

// Cells 0 to 8: a picture, the frame, the icon, choices 100 and 101 and
// the toggles 33, 37, 22, 23. One text area of three 20-pixel lines.
constexpr const char* kCells = "$CGF=\"<40*4:FF0000:0\"\n#UNT=0,0,10,1\n";
// The area runs from y 20 to 90. Lines start at 20, 40 and 60; a fourth would start at 80 and end
// at 100, 10 pixels too low, which is the overflow the full-page tests rely on.
constexpr const char* kArea = "#TXA=10,20,400,70\n$TDF=\"<SIZE=20><FEED=20>\"\n";
constexpr const char* kRoles = "#TFC=0,1,2,100,101,33,37,22,23\n";

class Ztx : public window_testing::Rig {
 protected:
  // Builds the definition from cells, roles, area and extra lines, so a test can swap the roles or
  // append to the end. A file that opens as another type throws std::bad_cast here, which fails
  // the test at once. Loops call it once per case to start from a fresh window.
  ZZtxFile& Window(const std::string& extra = "", const std::string& roles = kRoles) {
    return dynamic_cast<ZZtxFile&>(Open("win.ztx", kCells + roles + kArea + extra));
  }
  ZZtxFile& Win() { return dynamic_cast<ZZtxFile&>(*file); }
  // The text as the executor gives it: put, then input started.
  void Show(const std::string& text, int option = 0) {
    file->PutText(text.c_str(), option);
    file->StartInput();
  }
  int State() { return Win().Page().m_State; }
  // Frames until the state leaves `state`, the leaving frame included.
  int FramesIn(int state, int limit = 1000) {
    // The limit makes a state that never ends show up as a wrong count instead of a hang. A window
    // that is already in another state gives 0 and runs no frame.
    int n = 0;
    while (State() == state && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  int Logged(const std::string& text) {
    int n = 0;
    // Only whole messages count, so a longer line that merely contains the text is not included.
    for (const std::string& m : m_Capture.logged()) n += m == text;
    return n;
  }
};

TEST_F(Ztx, LettersFollowTheIntervalAgainstTheFramePeriod) {
  // The counts work out with a 20 ms frame: 20 / 16 gives one letter, 20 / 8 gives two, and 49 ms
  // needs two frames a letter. Fractions are dropped, not carried: 2.5 letters a frame would
  // otherwise make 5 after two frames, not 4.
  const struct {
    int interval;
    const char* prefix;
    std::vector<int> letters;  // after frames 1 to 6
  } cases[] = {
      {16, "", {1, 2, 3, 4, 5, 6}},
      {8, "", {2, 4, 6, 8, 10, 12}},
      {49, "", {1, 1, 2, 2, 3, 3}},
      // The page's own speed wins over the user's.
      {100, "<SPEED=8>", {2, 4, 6, 8, 10, 12}},
  };
  for (const auto& c : cases) {
    Window();
    host.interval = c.interval;
    Show(std::string(c.prefix) + "abcdefghijklmnopqrstuvwxyz#");
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
      Frame();
      seen.push_back(LetterCount());
    }
    EXPECT_EQ(seen, c.letters) << c.interval << c.prefix;
    EXPECT_TRUE(file->IsWaiting());
  }
}

TEST_F(Ztx, TheSkipKeyShowsPagesAtOnceAndPassesTheirWaits) {
  Window();
  host.interval = 100;
  Show("abc<C>def#");
  std::vector<int> letters;
  // At an interval of 100 typing alone would need many frames. With the key, frame 1 shows abc
  // whole, frame 2 passes the click wait, frame 3 adds def, and frame 4 passes the page end and
  // clears the page.
  for (int i = 0; i < 5; ++i) {
    input.skip = true;
    Frame();
    letters.push_back(LetterCount());
  }
  EXPECT_EQ(letters, (std::vector<int>{3, 3, 6, 0, 0}));
  EXPECT_FALSE(file->IsWaiting());
}

TEST_F(Ztx, ClickSkipShowsTheRestAndLevelTwoAlsoPassesTheWait) {
  for (int mode : {1, 2}) {
    // Interval 10 types two letters in the first frame, so the click arrives in the middle of the
    // sixteen letters a to p.
    Window();
    host.interval = 10;
    Show("<CLICKSKIPMODE=" + std::to_string(mode) + ">abcdefghijklmnop<C>q#");
    Frame();
    EXPECT_EQ(LetterCount(), 2);
    Click();
    EXPECT_EQ(LetterCount(), 16) << mode;
    EXPECT_EQ(State(), ZTextPage::kClickWait) << mode;
    Frames(2);
    // The click that skipped does not also pass the wait.
    EXPECT_EQ(State(), mode == 1 ? ZTextPage::kClickWait : ZTextPage::kPageEndWait) << mode;
    // A click wait keeps the page, so in mode 2 the q joins the sixteen letters already there and
    // makes 17.
    EXPECT_EQ(LetterCount(), mode == 1 ? 16 : 17) << mode;
  }
}

TEST_F(Ztx, AClickPassesAClickWaitAndAPageEndClearsThePage) {
  // The interval is left at the rig's default, at which one frame types all letters up to the next
  // event. Most tests below count on this when they run a single frame after Show.
  Window();
  Show("ab<C>cd#");
  Frame();
  EXPECT_EQ(State(), ZTextPage::kClickWait);
  // Idle frames show that without auto mode the wait does not run out by itself.
  Frames(5);
  EXPECT_EQ(State(), ZTextPage::kClickWait);
  // The click's outside-click result passes the wait the frame after.
  Click();
  EXPECT_EQ(State(), ZTextPage::kClickWait);
  Frames(2);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(LetterCount(), 4);
  Click();
  Frames(2);
  EXPECT_EQ(LetterCount(), 0);
  EXPECT_FALSE(file->IsWaiting());
}

TEST_F(Ztx, AutoModeWaitsByTheLettersShownAndForTheVoice) {
  // The wait is the letters times autoWait, but at least 500 ms: 3 x 64 = 192 is raised to 500.
  // With a 20 ms frame, 39 frames are 780 ms, the first past 768, and 26 are 520 ms, the first
  // past 500.
  const struct {
    const char* text;
    int frames;
  } cases[] = {
      // 12 x 64 = 768 ms; 3 letters wait the least, 500 ms.
      {"abcdefghijkl#", 39},
      {"abc#", 26},
  };
  for (const auto& c : cases) {
    Window();
    host.autoMode = true;
    host.autoWait = 64;
    Show(c.text);
    Frame();
    ASSERT_EQ(State(), ZTextPage::kPageEndWait);
    EXPECT_EQ(FramesIn(ZTextPage::kPageEndWait), c.frames) << c.text;
    EXPECT_EQ(LetterCount(), 0);
  }

  Window();
  host.autoMode = true;
  host.autoWait = 64;
  Show("<V=\"v01.ogg\">abc#");
  // Cleared before the first frame, so the list holds only what typing and the page end do to the
  // voice, not what opening the window did.
  host.voice.calls.clear();
  host.voice.playing = true;
  Frame();
  // A hundred frames go far past the 26 that three letters wait, so only the playing voice can
  // still hold the page. Once it ends, a single frame is enough to go on.
  Frames(100);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  host.voice.playing = false;
  Frame();
  EXPECT_NE(State(), ZTextPage::kPageEndWait);
  // The page end stops the voice (voice stop mode 1).
  EXPECT_EQ(host.voice.calls, (std::vector<std::string>{"load v01.ogg", "play", "stop"}));
}

TEST_F(Ztx, AFullAreaInAutoModeWaitsAsAPageEndDoes) {
  Window();
  host.autoMode = true;
  host.autoWait = 64;
  Show("a|b|c|d#");
  Frame();
  ASSERT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(LetterCount(), 3);
  EXPECT_EQ(FramesIn(ZTextPage::kPageEndWait), 26);
  // This frame types the d that did not fit; the page was cleared, so it stands on the first line.
  Frame();
  EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 20}}));
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  // The count restarted with the page: one letter waits 500 ms again.
  EXPECT_EQ(FramesIn(ZTextPage::kPageEndWait), 26);
}

TEST_F(Ztx, ChoicesBecomeButtonsOverTheirLines) {
  // The mark before an item decides whether it can be chosen: ? enables it and % disables it. In
  // the second case はい follows ? and いいえ follows %, which gives true and false. With no enabled
  // item there is nothing to choose, and the text waits as at a page end.
  const struct {
    const char* text;
    int state;
    std::vector<bool> enabled;
  } cases[] = {
      {"質問?はい?いいえ?"_sj, ZTextPage::kChoice, {true, true}},
      {"質問?はい%いいえ?"_sj, ZTextPage::kChoice, {true, false}},
      {"質問%はい%いいえ?"_sj, ZTextPage::kPageEndWait, {false, false}},
  };
  for (const auto& c : cases) {
    Window();
    Show(c.text);
    // Every event ends the frame's stepping.
    FramesIn(ZTextPage::kTyping);
    EXPECT_EQ(State(), c.state) << c.text;
    for (int i = 0; i < 2; ++i) {
      const ZButtonInfo* b = cells.ButtonGetInfo(100 + i);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->m_Enabled, c.enabled[static_cast<size_t>(i)]) << c.text << i;
      EXPECT_EQ(b->m_X, 10);
      // The question takes the first line at y 20, so the choices fall on the lines at 40 and 60,
      // and each button covers its whole line rather than just the letters.
      EXPECT_EQ(b->m_Y, 40 + 20 * i) << c.text << i;
      EXPECT_EQ(b->m_Width, 400);
      EXPECT_EQ(b->m_Height, 20);
    }
  }
}

TEST_F(Ztx, AClickedChoiceIsTheLastSelectionAndTheTextGoesOn) {
  Window();
  Show("質問?はい?いいえ?"_sj);
  FramesIn(ZTextPage::kTyping);
  ASSERT_EQ(State(), ZTextPage::kChoice);
  // y 65 lies in the second choice's line, 60 to 80, so button 101 is hit, and LastSelect receives
  // that button number rather than an index.
  input.Move(50, 65);
  Click();
  Frames(3);
  EXPECT_EQ(state.LastSelect, 101);
  EXPECT_FALSE(file->IsWaiting());
  EXPECT_EQ(LetterCount(), 0);
  EXPECT_FALSE(cells.ButtonGetInfo(101)->m_Visible);
}

TEST_F(Ztx, ChoicesWithoutButtonsAreLoggedAndNeverWaitedForEndlessly) {
  // Only button 100: the second choice has nothing to click.
  Window("", "#TFC=0,1,2,100\n");
  Show("質問?はい?いいえ?"_sj);
  FramesIn(ZTextPage::kTyping);
  EXPECT_EQ(State(), ZTextPage::kChoice);
  EXPECT_EQ(Logged("ZZtxFile::_under_SelectStart()"), 1);

  // No choice button at all: a click goes on.
  m_Capture.logged().clear();
  Window("", "#TFC=0,1,2\n");
  Show("質問?はい?いいえ?"_sj);
  FramesIn(ZTextPage::kTyping);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(Logged("ZZtxFile::_under_SelectStart()"), 2);
  Click();
  Frames(2);
  EXPECT_FALSE(file->IsWaiting());
}

TEST_F(Ztx, AFullAreaWaitsAndClearsOrScrolls) {
  Window();
  Show("a|b|c|d#");
  Frame();
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 20}, {10, 40}, {10, 60}}));
  Click();
  Frames(2);
  EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 20}}));

  // Line-over mode 1 pauses 500 ms, then scrolls by the overflow (10
  // pixels), 2 pixels a frame at SCROLLSPEED 10, or at once below 1.
  for (const char* speed : {"", "<SCROLLSPEED=0>"}) {
    Window();
    Show(std::string("<LINEOVERMODE=1>") + speed + "a|b|c|d#");
    Frame();
    // In this mode the full area is a timed pause, not a page end, so no click is needed before
    // the scroll.
    EXPECT_EQ(State(), ZTextPage::kTimedWait);
    const int frames = 1 + FramesIn(ZTextPage::kTimedWait) + FramesIn(ZTextPage::kScrolling);
    EXPECT_EQ(frames, *speed ? 27 : 31) << speed;
    Frames(2);
    EXPECT_EQ(State(), ZTextPage::kPageEndWait);
    // All four lines stay and each has moved up by 10, where the default mode clears the page and
    // shows d alone.
    EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 10}, {10, 30}, {10, 50}, {10, 70}}))
        << speed;
  }
}

TEST_F(Ztx, AnAmpersandClearsThePageAsItsLastLetterAppears) {
  Window();
  host.interval = 20;
  Show("abc&");
  std::vector<int> letters;
  for (int i = 0; i < 6; ++i) {
    Frame();
    letters.push_back(LetterCount());
    // Checked in each frame, because the page must be cleared without ever stopping for a click.
    EXPECT_NE(State(), ZTextPage::kPageEndWait);
  }
  // Then the text end and the terminator, one item a frame.
  EXPECT_EQ(letters, (std::vector<int>{1, 2, 3, 0, 0, 0}));
  EXPECT_FALSE(file->IsWaiting());
}

TEST_F(Ztx, AnEmptyParagraphMovesTheTextDownOnce) {
  Window();
  Show("a||b#");
  Frame();
  // b stands one line below a, at 40, although there are two breaks; a full line for each would
  // put it at 60.
  EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 20}, {20 - 10, 40}}));
}

TEST_F(Ztx, APageEndDeletesOnlyTheLettersOfALineHoldingAnEvent) {
  Window();
  // Taken before any text, so the window's own cells are in the count. Coming back to exactly
  // these numbers shows that the page end neither left letters behind nor removed a cell of the
  // window.
  const int baseCells = cells.GetCellCount();
  const int baseHandles = cells.GetDrawCount();
  // The middle line holds only a timed wait and no letter, so the deletion must cope with a line
  // that has no letter cell to remove.
  Show("a|<WAIT=40>|b#");
  Frames(5);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(LetterCount(), 2);
  Click();
  Frame();
  EXPECT_EQ(cells.GetCellCount(), baseCells);
  EXPECT_EQ(cells.GetDrawCount(), baseHandles);
}

TEST_F(Ztx, TheWheelOpensTheBackLogInTheHistoryColourAndARightClickLeavesIt) {
  Window("$THC=\"102030\"\n");
  Show("abc#");
  Frame();
  Click();
  Frames(2);
  Show("de#");
  Frame();
  ASSERT_EQ(State(), ZTextPage::kPageEndWait);

  // The log shows the page already passed, the three letters of abc, while the page of two letters
  // stays in its wait and comes back when the log is left.
  input.wheel = -1;
  Frame();
  EXPECT_TRUE(backLog.IsViewing());
  Frame();
  EXPECT_EQ(LetterCount(), 3);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  for (int h = 0; h < cells.GetDrawCount(); ++h) {
    const ZCell* cell = cells.DrawGetCell(h);
    if (cells.DrawGetInfo(h)->m_Key != 0 && cell != nullptr && !cell->m_TextInfo.m_Text.empty()) {
      // The definition gives the colour as red, green, blue; m_Color has red in the lowest byte,
      // so 102030 becomes 0x302010.
      EXPECT_EQ(cell->m_TextInfo.m_Color, 0x302010);
    }
  }

  input.right = true;
  Frame();
  EXPECT_FALSE(backLog.IsViewing());
  Frame();
  EXPECT_EQ(LetterCount(), 2);
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);

  // Without the game's back log the wheel does nothing.
  host.backLog = false;
  input.wheel = -1;
  Frame();
  EXPECT_FALSE(backLog.IsViewing());
}

TEST_F(Ztx, EventsReachTheEngine) {
  // The fourth role is 0, a plain picture, so frame cell 3 is free for the <ANIIO=3,...> tags. The
  // #TAI line defines text animation 1, with 3 as its main animation and 4 as its in animation.
  Window("#TAI=1,0,3,4,5\n", "#TFC=0,1,2,0\n");
  Show("<WAIT=40>a<V=\"v.ogg\">b</V>c<SE=\"s.wav\">d<EFFECT>e</EFFECT><ANI=0,6,1,2><ANIIO=3,1,0,0>f#");
  Frame();
  EXPECT_EQ(State(), ZTextPage::kTimedWait);
  EXPECT_EQ(LetterCount(), 0);
  // Each event ends the frame's stepping.
  for (int i = 0; i < 30 && State() != ZTextPage::kPageEndWait; ++i) Frame();
  EXPECT_EQ(State(), ZTextPage::kPageEndWait);
  EXPECT_EQ(LetterCount(), 6);
  EXPECT_EQ(host.voice.calls, (std::vector<std::string>{"load v.ogg", "play", "stop"}));
  EXPECT_EQ(host.effects.calls, (std::vector<std::string>{"file s.wav", "play 0"}));
  EXPECT_EQ(host.events, (std::vector<std::string>{"filters", "end filters"}));
  EXPECT_EQ(cells.AnimGetNumber(0), 6);
  // Text animation 1 starts with its in animation.
  EXPECT_EQ(cells.AnimGetNumber(cells.DrawFindId(Win().Page().m_FrameIds[3])), 4);

  // An unknown id is logged and the cell keeps what it shows.
  Click();
  Frames(2);
  const auto shown = [this] { return cells.AnimGetNumber(cells.DrawFindId(Win().Page().m_FrameIds[3])); };
  // The in animation has ended: the main one runs.
  EXPECT_EQ(shown(), 3);
  // Id 7 has no #TAI line, so the tag must change neither the picture nor the stored id 1.
  Show("<ANIIO=3,7,0,0>g#");
  Frame();
  EXPECT_EQ(Logged("ZZtxFile::_under_TextInOutAniPlay"), 1);
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(Win().Page().m_AniStates[3].id, 1);
}

TEST_F(Ztx, AniWaitHoldsTheTextWhileTheCellsAnimationRuns) {
  // The in animation 4 runs 100 ms.
  Window("#TAI=1,0,3,4,5\n:4\n@CWT 100\n@CED\n", "#TFC=0,1,2,0\n");
  Show("<ANIIO=3,1,0,0><ANIWAIT=3>ab#");
  Frame();
  // A reference, so the loop sees the phase as the frames change it. It belongs to this window's
  // page and must not be used after another Window call.
  const ZTextAniState& cell = Win().Page().m_AniStates[3];
  ASSERT_NE(cell.phase, 0);
  int frames = 0;
  for (; frames < 200 && cell.phase != 0; ++frames) {
    EXPECT_EQ(LetterCount(), 0);
    Frame();
  }
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 200);
  Frames(2);
  EXPECT_EQ(LetterCount(), 2);
}

TEST_F(Ztx, ToggleButtonsFollowTheEngineAndTheEngineFollowsAClick) {
  // The lines place button 33 at 0, 100 and button 23 at 20, 100, each 10 x 10, so the clicks at
  // 5, 105 and 25, 105 land inside them.
  Window("#BPS=33,0,100\n#BAB=33,10,10\n#BPS=23,20,100\n#BAB=23,10,10\n");
  host.skipRead = true;
  host.autoMode = true;
  Show("abc#");
  Frame();
  EXPECT_TRUE(cells.ButtonGetCheck(33));
  EXPECT_TRUE(cells.ButtonGetCheck(37));
  EXPECT_TRUE(cells.ButtonGetCheck(22));
  EXPECT_FALSE(cells.ButtonGetCheck(23));

  input.Move(5, 105);
  Click();
  Frames(2);
  EXPECT_EQ(host.functions, (std::vector<int>{33}));
  // The click goes through the engine's function 33, which turns skipRead off, and the button's
  // check then follows that flag.
  EXPECT_FALSE(host.skipRead);
  EXPECT_FALSE(cells.ButtonGetCheck(33));

  input.Move(25, 105);
  Click();
  Frames(2);
  EXPECT_EQ(host.fullScreenRequests, (std::vector<bool>{true}));
}

TEST_F(Ztx, ALabelOnAFrameCellShowsAndOtherLabelNumbersAreIgnored) {
  // Role numbers from 200 stand for labels, counted from 0, so 200 is label 0 and the $STT text is
  // its first content.
  Window("$STT=\"ab\"\n", "#TFC=0,1,2,200\n");
  EXPECT_EQ(LetterCount(), 2);
  file->LabelSetText(0, "xyz");
  // None of these numbers has a cell in this window: -1 is below the range, 1 is not defined, and
  // 70000 is far above. The count of 1 at the end shows that none was created.
  for (int label : {-1, 1, 70000}) file->LabelSetText(label, "q");
  file->LabelDrawAll();
  EXPECT_EQ(LetterCount(), 3);
  EXPECT_EQ(Win().Labels().Count(), 1);
}

TEST_F(Ztx, FrameCellProblemsAreReported) {
  // The label role 65737 is 65737 - 200 = label 65537, the number in the message.
  const struct {
    const char* roles;
    const char* error;
  } cases[] = {
      {"#TFC=0,2\n", "定義行#TFC で、テキストを割り当てていません."_sj},
      {"#TFC=1,1\n", "定義行#TFC で、２つ以上のテキストを割り当てています."_sj},
      {"#TFC=1,2,2\n", "定義行#TFC で、２つ以上の制御アイコンを割り当てています."_sj},
      {"#TFC=1,3,3\n", "定義行#TFC で、２つ以上の制御ボタンを割り当てています."_sj},
      {"#TFC=1,100,100\n", "定義行#TFC で、２つ以上の選択カーソルを割り当てています."_sj},
      {"#TFC=1,65737\n", "定義行#TFC のラベル番号 65537 が範囲外です."_sj},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so a message from an earlier one cannot satisfy the check.
    m_Capture.lines.clear();
    Window("", c.roles);
    EXPECT_TRUE(m_Capture.Has(std::string(c.error))) << c.roles;
    EXPECT_FALSE(file->IsWaiting());
  }
  EXPECT_EQ(Win().Labels().Count(), 0);
}

}  // namespace
