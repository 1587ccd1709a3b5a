// The item window on recording layer files: the fade, what the shop
// enables, buying, undo, the view, the points' digits, the automatic close
// and a button page without its close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "table_test_support.h"

#include "mahjong/match/view/item_dialog.h"

namespace {

using zvn::testing::RecordingErrorLogger;
using zvn::testing::TableTest;

const std::string kBackFile = "MJ/アイテムDLG背景.zan"_sj;
const std::string kButtonFile = "MJ/アイテムDLG.zbt"_sj;

// Each test queues the button page's answers in advance, opens the window and runs it frame by
// frame. The window takes one answer per frame once it accepts input; -1 stands for no press and
// -2 for the right button. Results are read from the logs of the two layers and from MJItem().
class ItemWindow : public TableTest {
 protected:
  // MJItem() is shared by all tests, so it is emptied before and after each one. A test sets its
  // points and counts before Open, because the window works from the values at its opening.
  ItemWindow() { MJItem().Clear(); }
  ~ItemWindow() override { MJItem().Clear(); }

  // Loads both files; the button page answers results in turn and holds
  // every button unless told otherwise.
  void Load(std::deque<int> results, std::vector<int> buttons = AllButtons()) {
    files.buttonResults[kButtonFile] = std::move(results);
    files.pageButtons[kButtonFile] = std::move(buttons);
    layers.GetLayer(ZMJItemDialog::kBackLayer)->LoadReadyFile(kBackFile);
    layers.GetLayer(ZMJItemDialog::kButtonLayer)->LoadReadyFile(kButtonFile);
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
  }
  // 1 to 16 are the items, 100 closes the view, 101 is undo and 102 closes the shop.
  static std::vector<int> AllButtons() {
    std::vector<int> buttons;
    for (int b = 1; b <= 16; ++b) buttons.push_back(b);
    buttons.insert(buttons.end(), {100, 101, 102});
    return buttons;
  }
  // Frames until the window closes; -1 when it never does.
  int Run(int limit = 400) {
    for (frames = 1; frames <= limit; ++frames) {
      Tick();
      // A result of 0 or more means the window has closed; -1 means it goes on.
      if (dialog.ExecuteLoop() >= 0) return frames;
    }
    return -1;
  }
  // Frames until the window takes input (the first frame of state 2).
  void RunToInput() {
    // There is no frame limit here, so this is only for windows that are expected to open. No
    // answer has been taken when it returns: the next loop call gets the first one.
    while (dialog.GetState() != 2) {
      Tick();
      dialog.ExecuteLoop();
    }
  }
  std::vector<std::string> Back(const std::string& op = "") const { return Ops(kBackFile, op); }
  std::vector<std::string> Buttons(const std::string& op = "") const { return Ops(kButtonFile, op); }

  ZMJItemDialog dialog;
  int frames = 0;
};

// Open sets the backing to alpha 0 and each frame adds 30, which reaches 180 on the sixth. Input
// starts one frame later, so a press during the fade cannot buy anything.
TEST_F(ItemWindow, FadesInOverSixFramesBeforeTakingInput) {
  MJItem().m_ItemPoint = 100;
  Load({});
  dialog.Open(0);
  EXPECT_EQ(Back(), (std::vector<std::string>{"AnimSet(0,40)", "DrawSetAlpha(0,0)", "AnimStart(0)"}));
  std::vector<std::string> alphas;
  for (int f = 1; f <= 6; ++f) {
    // Cleared in every pass, so the checks see one frame at a time and, after the loop, just the
    // sixth.
    files.log.clear();
    Tick();
    EXPECT_EQ(dialog.ExecuteLoop(), -1);
    ASSERT_EQ(Back("DrawSetAlpha(0,").size(), 1u) << f;
    alphas.push_back(Back("DrawSetAlpha(0,")[0]);
    EXPECT_TRUE(Buttons("StartInput").empty()) << f;
  }
  EXPECT_EQ(alphas, (std::vector<std::string>{"DrawSetAlpha(0,30)", "DrawSetAlpha(0,60)", "DrawSetAlpha(0,90)",
                                              "DrawSetAlpha(0,120)", "DrawSetAlpha(0,150)", "DrawSetAlpha(0,180)"}));
  // The sixth frame drew the shop: its close and undo buttons and every item.
  EXPECT_EQ(Buttons("ButtonSetVisible(").size(), 2u + 16u);
  EXPECT_EQ(Buttons("ButtonSetVisible(")[0], "ButtonSetVisible(102,1)");
  files.log.clear();
  Tick();
  dialog.ExecuteLoop();
  EXPECT_EQ(Buttons("StartInput").size(), 1u);
  EXPECT_EQ(dialog.GetState(), 2);
}

// An item can be bought when its price is covered and fewer than nine are held. Item 1 is
// affordable but full; item 13 with eight held still has room for one.
TEST_F(ItemWindow, NineHeldOrTooFewPointsDisableAnItem) {
  MJItem().m_ItemPoint = 100;
  MJItem().m_ItemCnt[0] = 9;   // item 1, 20 points, nine held
  MJItem().m_ItemCnt[12] = 8;  // item 13, 10 points
  Load({});
  dialog.Open(0);
  RunToInput();
  std::vector<std::string> expected;
  for (int i = 0; i < 16; ++i) {
    // Takes the prices from the dialog's own table, so the expectation follows a change of prices.
    const bool enable = i != 0 && ZMJItemDialog::kPrice[i] <= 100;
    expected.push_back(Op("ButtonSetEnable", {i + 1, enable}));
  }
  std::vector<std::string> items;
  // "ButtonSetEnable(" is 16 characters long, so the button number starts there and stoi stops at
  // the comma. Numbers above 16 are the close and undo buttons.
  for (const std::string& op : Buttons("ButtonSetEnable("))
    if (std::stoi(op.substr(16)) <= 16) items.push_back(op);
  EXPECT_EQ(items, expected);
}

TEST_F(ItemWindow, BuyingTakesThePriceAndKeepsTheFocusWhileTheItemStaysBuyable) {
  MJItem().m_ItemPoint = 1000;
  MJItem().m_ItemCnt[12] = 7;
  // Item 13 twice (the second reaches nine), item 2 once, then close.
  Load({13, -1, 13, 2, 102});
  dialog.Open(0);
  RunToInput();
  files.log.clear();
  Tick();
  dialog.ExecuteLoop();
  EXPECT_EQ(dialog.GetPoints(), 990);
  // Eight are held now, so the item can still be bought and gets the focus back.
  EXPECT_EQ(Buttons("ButtonSetFocus("), std::vector<std::string>{"ButtonSetFocus(13,1)"});
  // The count is drawn as image 20 + 8.
  EXPECT_EQ(Back("AnimSet(32,"), std::vector<std::string>{"AnimSet(32,28)"});
  // This frame takes the -1 from the queue and buys nothing; the next one gets the second 13.
  Tick();
  dialog.ExecuteLoop();
  files.log.clear();
  Tick();
  dialog.ExecuteLoop();
  EXPECT_EQ(dialog.GetPoints(), 980);
  EXPECT_TRUE(Buttons("ButtonSetFocus(").empty());
  // The ninth piece disables the button, which is why the focus is not set again.
  EXPECT_EQ(Buttons("ButtonSetEnable(13,"), std::vector<std::string>{"ButtonSetEnable(13,0)"});
  // The inventory changes only at the close.
  EXPECT_EQ(MJItem().m_ItemPoint, 1000);
  EXPECT_GT(Run(), 0);
  // 1000 less twice 10 for item 13 and 40 for item 2.
  EXPECT_EQ(MJItem().m_ItemPoint, 940);
  EXPECT_EQ(MJItem().m_ItemCnt[12], 9);
  EXPECT_EQ(MJItem().m_ItemCnt[1], 1);
}

// The page answers with item 8 although its price is above 100. The window checks the price again
// on its own, logs the answer and stays open, so the queued 102 can still close it.
TEST_F(ItemWindow, AnItemBeyondThePointsIsLoggedAndNotBought) {
  RecordingErrorLogger logger;
  MJItem().m_ItemPoint = 100;
  Load({8, 102});
  dialog.Open(0);
  EXPECT_GT(Run(), 0);
  EXPECT_EQ(logger.m_Lines, std::vector<std::string>{"pt不足なのに選択できる"_sj});
  EXPECT_EQ(MJItem().m_ItemPoint, 100);
  EXPECT_EQ(MJItem().m_ItemCnt[7], 0);
}

// The queue spans two openings. The first buys one item and closes at 90 points. The second goes
// to 80 and 70, and undo brings back the 90 and the one item it opened with, not the 100 from
// before.
TEST_F(ItemWindow, UndoRestoresThisOpeningNotAnEarlierOne) {
  MJItem().m_ItemPoint = 100;
  Load({13, 102, 13, 13, 101, 102});
  dialog.Open(0);
  EXPECT_GT(Run(), 0);
  EXPECT_EQ(MJItem().m_ItemPoint, 90);
  dialog.Open(0);
  EXPECT_GT(Run(), 0);
  EXPECT_EQ(MJItem().m_ItemPoint, 90);
  EXPECT_EQ(MJItem().m_ItemCnt[12], 1);
}

TEST_F(ItemWindow, TheViewCoversItemsNotHeldAndBuysNothing) {
  MJItem().m_ItemPoint = 500;
  MJItem().m_ItemCnt[3] = 2;
  MJItem().m_ItemCnt[15] = 1;
  // An item's answer buys nothing; the right button closes.
  Load({13, -2});
  dialog.Open(1);
  RunToInput();
  // The view uses its own close button 100 and shows undo disabled. The list is complete, so no
  // item button may be touched.
  EXPECT_EQ(Buttons("ButtonSet"),
            (std::vector<std::string>{"ButtonSetVisible(100,1)", "ButtonSetEnable(100,1)", "ButtonSetVisible(101,1)",
                                      "ButtonSetEnable(101,0)"}));
  std::vector<std::string> covers;
  for (int i = 0; i < 16; ++i) {
    const std::vector<std::string> ops = Back("AnimSet(" + std::to_string(41 + i) + ",");
    ASSERT_EQ(ops.size(), 1u);
    covers.push_back(ops[0]);
    if (i == 3 || i == 15) continue;
    EXPECT_EQ(ops[0], Op("AnimSet", {41 + i, 50}));
    // Four items to a column: item index 6 is in column 1, row 2, at x = 20 + 190 = 210 and y =
    // 100 + 200 = 300.
    EXPECT_EQ(Back("AnimSetPos(" + std::to_string(41 + i) + ",")[0],
              Op("AnimSetPos", {41 + i, 20 + 190 * (i / 4), 100 + 100 * (i % 4)}));
  }
  // An item that is held gets its cover cleared, so it stays visible.
  EXPECT_EQ(covers[3], "AnimSet(44,-1)");
  EXPECT_EQ(covers[15], "AnimSet(56,-1)");
  EXPECT_EQ(Back("AnimSet(1,")[0], "AnimSet(1,42)");
  files.log.clear();
  EXPECT_GT(Run(), 0);
  EXPECT_EQ(MJItem().m_ItemPoint, 500);
  EXPECT_EQ(MJItem().m_ItemCnt[12], 0);
  // Closing hides the items, the view's close and undo, then clears the layer.
  std::vector<std::string> hidden = Buttons("ButtonSetVisible(");
  // Sixteen items and the two buttons of the view.
  ASSERT_EQ(hidden.size(), 18u);
  EXPECT_EQ(hidden[16], "ButtonSetVisible(100,0)");
  EXPECT_EQ(hidden[17], "ButtonSetVisible(101,0)");
  // One clear for each handle from 0 to 56.
  EXPECT_EQ(Back("AnimSet(").size(), 57u);
  EXPECT_EQ(Back("AnimSet(").back(), "AnimSet(56,-1)");
}

// In the shop the right button does not close the window but puts the cursor on the close button,
// so here -1 from Run is the wanted result.
TEST_F(ItemWindow, TheShopsRightButtonMovesToItsCloseButton) {
  MJItem().m_ItemPoint = 100;
  Load({-2});
  dialog.Open(0);
  EXPECT_EQ(Run(60), -1);
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_EQ(x, 777);
  EXPECT_EQ(y, 21);
}

// Below 1000 the leading places are blank: 99 gives -1, -1, 39, 39. From 10000 on the upper digits
// are dropped but all four places are drawn, so 10000 shows 0000 and 12345 shows 2345.
TEST_F(ItemWindow, ThePointsShowTheirLastFourDigits) {
  struct Case {
    int points;
    std::vector<int> digits;  // images of handles 36 to 39, -1 cleared
  };
  const Case cases[] = {
      {0, {-1, -1, -1, 30}}, {7, {-1, -1, -1, 37}}, {99, {-1, -1, 39, 39}}, {999, {-1, 39, 39, 39}},
      {1234, {31, 32, 33, 34}}, {10000, {30, 30, 30, 30}}, {12345, {32, 33, 34, 35}},
  };
  Load({});
  for (const Case& c : cases) {
    MJItem().m_ItemPoint = c.points;
    ZMJItemDialog window;
    window.Open(1);
    // Five calls bring the fade to just before its sixth frame, the one that draws the points. The
    // fade goes by calls, so no Tick is needed.
    for (int f = 0; f < 5; ++f) window.ExecuteLoop();
    files.log.clear();
    window.ExecuteLoop();
    std::vector<int> shown;
    for (int h = 36; h <= 39; ++h) {
      const std::vector<std::string> ops = Back("AnimSet(" + std::to_string(h) + ",");
      ASSERT_EQ(ops.size(), 1u);
      // The image number follows the comma; stoi ignores the closing bracket.
      shown.push_back(std::stoi(ops[0].substr(ops[0].find(',') + 1)));
    }
    EXPECT_EQ(shown, c.digits) << c.points;
    EXPECT_EQ(Back("AnimSetPos(39,")[0], "AnimSetPos(39,718,59)");
    EXPECT_EQ(Back("AnimSet(40,")[0], "AnimSet(40,49)");
  }
}

TEST_F(ItemWindow, AutoPlayClosesAboutASecondAfterTheCursorReachesTheCloseButton) {
  MJMetaCtrl().AutoPlay = true;
  MJItem().m_ItemPoint = 1000;
  Load({});
  dialog.Open(0);
  RunToInput();
  int stopped = -1, closed = -1;
  for (int f = 1; f <= 400 && closed < 0; ++f) {
    Tick();
    // Checked before the dialog runs, so this is the first frame on which the dialog itself can
    // find the cursor at rest.
    if (stopped < 0 && !input.IsMouseMoving()) stopped = f;
    if (dialog.ExecuteLoop() >= 0) closed = f;
  }
  // The cursor must have travelled for at least one frame. A cursor that never came to rest leaves
  // -1 and fails here too.
  ASSERT_GT(stopped, 1);
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{777, 21}));
  // 51 frames of 20 ms pass 1000 ms, the close takes one more.
  EXPECT_EQ(closed - stopped, 51);
  // Automatic play buys nothing, although the points would allow it.
  EXPECT_EQ(MJItem().m_ItemPoint, 1000);
}

// The shop needs button 102 and the view button 100. Without it the window draws nothing, ends on
// its first frame and leaves the queued purchases untaken, since a player could not close it.
TEST_F(ItemWindow, APageWithoutItsCloseButtonNeverOpens) {
  struct Case {
    int mode;
    bool fileThere;
    int missing;
  };
  for (const Case& c : {Case{0, false, 102}, Case{0, true, 102}, Case{1, true, 100}, Case{1, false, 100}}) {
    if (c.fileThere) {
      // The file on disk only decides whether the dialog reports the button; the buttons
      // themselves come from the list given to Load.
      std::filesystem::create_directories(folder.Path() / "MJ");
      std::ofstream(folder.Path() / kButtonFile) << "; buttons\r\n";
    } else {
      // The folder is kept between the cases, so the file of an earlier one has to go. In the
      // first case there is none, and remove then just returns false.
      std::filesystem::remove(folder.Path() / kButtonFile);
    }
    std::vector<int> buttons = AllButtons();
    // Both missing numbers are in AllButtons(); erase must not be given the end iterator that find
    // returns for an absent one.
    buttons.erase(std::find(buttons.begin(), buttons.end(), c.missing));
    MJItem().m_ItemPoint = 100;
    Load({13, 13}, buttons);
    // Drops anything reported while loading, so the count below covers the dialog alone.
    report.lines.clear();
    dialog.Open(c.mode);
    EXPECT_EQ(Run(), 1) << c.mode << c.fileThere;
    EXPECT_TRUE(Back().empty());
    EXPECT_EQ(MJItem().m_ItemPoint, 100);
    // A missing file the loader has named.
    ASSERT_EQ(report.lines.size(), c.fileThere ? 1u : 0u) << c.mode;
    if (c.fileThere) {
      // The report must name both the page and the missing button.
      const std::string want = kButtonFile + "にボタン"_sj + std::to_string(c.missing) + "がありません."_sj;
      EXPECT_NE(report.lines[0].find(want), std::string::npos) << report.lines[0];
    }
  }
}

// The same shop opened through MJSelect(), whose loop returns -1 while the window is up and 0 once
// it has closed. The purchase must reach the inventory on this path as well: 100 - 10 = 90.
TEST_F(ItemWindow, TheSelectionRunsTheShopToItsClose) {
  MJItem().m_ItemPoint = 100;
  Load({13, 102});
  MJSelect().OpenItemShop();
  int result = -1;
  for (int f = 0; f < 100 && result < 0; ++f) {
    Tick();
    result = MJSelect().ExecuteLoop();
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(MJItem().m_ItemPoint, 90);
  EXPECT_EQ(MJItem().m_ItemCnt[12], 1);
}

}  // namespace
