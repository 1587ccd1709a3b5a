// Buttons of the cell control: their state images, hit boxes and masks,
// navigation, checks, sounds and the frame input from press to result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cell_testing.h"
#include "platform/sj.h"
#include "script/script_file.h"
#include "testing/fake_frame_input.h"

namespace {

// Runs a cell control against a fake input source in place of the real one. A test builds a record
// with Make, attaches it with Add, sets up m_Input, and calls Frame or Click. It then reads the
// outcome from the button state, the animation number of the draw handle or the played sounds.
// Some tests build their own ZCellControl for each case, so that focus, checks and results don't
// carry over, but they still share m_Input.
class CellButtons : public cell_testing::Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    // At 20 ms a frame the 300 ms picture below lasts 15 frames, which the frame counts of the
    // press test depend on.
    zvn::SetFrameTime(20);
    zvn::SetFrameInput(&m_Input);
    // Animation 20 is the pressed picture for 300 ms.
    WriteLines("b.zan", ":20\n@ADR 13,0,0\n@CWT 300\n@CED");
    ASSERT_TRUE(m_File.Load("b.zan", -1));
    m_Cells.SetDefinitionFile(&m_File);
    m_Cells.CellAdd(20, 0);
    for (int c = 0; c < 20; ++c) m_Cells.CellCreateFill(c, 10, 10, 0xFF000000u | static_cast<uint32_t>(c), true);
  }
  void TearDown() override {
    // The input pointer is global while m_Input dies with the fixture, so it is cleared first.
    zvn::SetFrameInput(nullptr);
    Screen::TearDown();
  }
  // A plain button with a 10 x 10 box and the state images 10 to 16.
  static ZButtonInfo Make(int number, int x, int y) {
    ZButtonInfo b;
    b.m_Number = number;
    b.m_X = x;
    b.m_Y = y;
    b.m_Width = 10;
    b.m_Height = 10;
    // By index the pictures are disabled, plain, focused, pressed, checked, checked with focus,
    // and checked while pressed. Image 13 is therefore the pressed picture and 14 the checked one.
    for (int i = 0; i < 7; ++i) b.m_Images[i] = 10 + i;
    return b;
  }
  // On a new handle; its number.
  int Add(const ZButtonInfo& b) {
    // Handles count up from 0, so in tests that add only through this method the first button sits
    // on handle 0, the second on handle 1.
    const int h = m_Cells.DrawAdd(1, 0);
    m_Cells.SetButton(h, &b);
    return h;
  }
  void Frame() {
    // The update has to come first: it must see the press or direction a test has set before the
    // input moves on to the next frame.
    m_Cells.Update();
    m_Input.NextFrame();
  }
  void Click(int x, int y) {
    m_Input.Move(x, y);
    m_Input.left = true;
    // Only the frame of the press runs here. The result or the changed check arrives in a later
    // frame, which is why tests call Frame again after a click.
    Frame();
  }
  int Result() const { return m_Cells.GetButtonState().m_Result; }
  int Focused() const { return m_Cells.GetButtonState().m_Focused; }
  std::vector<int> Sounds() { return m_Cells.GetSeManager().TakePlayedNumbers(); }

  zvn::testing::FakeFrameInput m_Input;
  ZScriptFile m_File;
  ZCellControl m_Cells;
};

TEST_F(CellButtons, TheStateImageFollowsEveryFlag) {
  // Hidden gives -1 whatever else is set. Otherwise disabled beats pressed, and pressed beats
  // focused. The check counts only for types 1 and 2, so a checked button of type 0 still shows
  // 11.
  const struct {
    int type;
    bool enabled, pressed, focused, checked, visible;
    int image;
  } cases[] = {
      {0, true, false, false, false, true, 11},  {0, true, false, true, false, true, 12},
      {0, true, true, false, false, true, 13},   {0, true, true, true, false, true, 13},
      {0, false, false, true, false, true, 10},  {0, false, true, false, false, true, 10},
      {0, true, false, false, true, true, 11},   {0, true, true, false, true, true, 13},
      {1, true, false, false, true, true, 14},   {1, true, false, true, true, true, 15},
      {1, true, true, true, true, true, 16},     {2, true, false, false, true, true, 14},
      {2, true, true, false, true, true, 16},    {2, true, false, true, false, true, 12},
      {1, false, false, false, true, true, 10},  {0, true, false, false, false, false, -1},
      {1, false, true, true, true, false, -1},
  };
  int n = 0;
  for (const auto& c : cases) {
    ZButtonInfo b = Make(n++, 0, 0);
    b.m_Type = c.type;
    b.m_Enabled = c.enabled;
    b.m_Pressed = c.pressed;
    b.m_Focused = c.focused;
    b.m_Checked = c.checked;
    b.m_Visible = c.visible;
    const int h = Add(b);
    // Read without an update in between, so SetButton itself has to choose the picture.
    EXPECT_EQ(m_Cells.AnimGetNumber(h), c.image) << "case " << h;
  }
  // A state without an image shows nothing.
  ZButtonInfo b = Make(n, 0, 0);
  b.m_Images[2] = -1;
  const int h = Add(b);
  m_Cells.Update();
  EXPECT_NE(m_Cells.DrawGetCell(h), nullptr);
  // Focus selects the missing picture 2. The cell must vanish at once, without waiting for the
  // next update.
  m_Cells.ButtonSetFocus(n, true);
  EXPECT_EQ(m_Cells.AnimGetNumber(h), -1);
  EXPECT_EQ(m_Cells.DrawGetCell(h), nullptr);
}

TEST_F(CellButtons, FitModesClipOrStretchTheImageToTheBox) {
  m_Cells.SetPos(5, 7);
  const RECT old{1, 2, 3, 4};
  // Mode 1 clips to the box and drops the size, mode 2 takes the box as size and drops the clip,
  // and mode 0 drops both. An unknown mode, 7, leaves both as they were. Clips are stored with the
  // control's position added, so a box at (30, 40) starts at (35, 47).
  const struct {
    int mode;
    bool clip;
    RECT clipRect;
    bool size;
    SIZE sizeValue;
  } cases[] = {
      {0, false, {}, false, {}},
      {1, true, {5 + 30, 7 + 40, 5 + 34, 7 + 46}, false, {}},
      {2, false, {}, true, {4, 6}},
      {7, true, {old.left + 5, old.top + 7, old.right + 5, old.bottom + 7}, true, {9, 9}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const int h = m_Cells.DrawAdd(1, 0);
    // A clip and a size are set beforehand, so that the modes can be seen removing or replacing
    // them.
    m_Cells.DrawSetClip(h, &old);
    m_Cells.DrawSetSize(h, 9, 9);
    ZButtonInfo b = Make(n++, 30, 40);
    b.m_Width = 4;
    b.m_Height = 6;
    b.m_FitMode = c.mode;
    m_Cells.SetButton(h, &b);
    const ZDrawInfo& info = *m_Cells.DrawGetInfo(h);
    // Stops the test here on a mismatch, because the lines below dereference the optional value.
    ASSERT_EQ(info.m_Clip.has_value(), c.clip) << c.mode;
    if (c.clip) {
      EXPECT_EQ(info.m_Clip->left, c.clipRect.left) << c.mode;
      EXPECT_EQ(info.m_Clip->top, c.clipRect.top) << c.mode;
      EXPECT_EQ(info.m_Clip->right, c.clipRect.right) << c.mode;
      EXPECT_EQ(info.m_Clip->bottom, c.clipRect.bottom) << c.mode;
    }
    ASSERT_EQ(info.m_Size.has_value(), c.size) << c.mode;
    if (c.size) {
      EXPECT_EQ(info.m_Size->cx, c.sizeValue.cx) << c.mode;
      EXPECT_EQ(info.m_Size->cy, c.sizeValue.cy) << c.mode;
    }
  }
}

TEST_F(CellButtons, SetButtonRefusesBadNumbersAndHandles) {
  // Leaves button 1 on handle 0 and handle 1 without a button, so handles 2 and -1 are both out of
  // range.
  Add(Make(1, 0, 0));
  m_Cells.DrawAdd(1, 0);
  const struct {
    int number, handle;
    const char* message;
  } cases[] = {
      {-1, 1, "ZCellControl::SetButton() 不正なボタン番号"_sj},
      {1, 1, "ZCellControl::SetButton() 重複したボタン番号を指定している"_sj},
      {2, 2, "ZCellControl::SetButton() 不正な描画ハンドル番号"_sj},
      {2, -1, "ZCellControl::SetButton() 不正な描画ハンドル番号"_sj},
  };
  for (const auto& c : cases) {
    // Each case is compared with the whole log, so messages of the previous case must go first.
    m_Capture.logged().clear();
    const ZButtonInfo b = Make(c.number, 50, 50);
    m_Cells.SetButton(c.handle, &b);
    EXPECT_EQ(m_Capture.logged(), std::vector<std::string>{c.message}) << c.number << " " << c.handle;
    // ButtonFind gives the draw handle, not the button number. A refused call leaves the existing
    // button on handle 0 and registers nothing new.
    EXPECT_EQ(m_Cells.ButtonFind(1), 0);
    EXPECT_EQ(m_Cells.ButtonFind(2), -1);
    EXPECT_EQ(m_Cells.GetDrawCount(), 2);
  }
  // The same number again on its own handle replaces the record; none removes it.
  const ZButtonInfo moved = Make(1, 50, 50);
  m_Cells.SetButton(0, &moved);
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_X, 50);
  m_Cells.SetButton(0, nullptr);
  EXPECT_EQ(m_Cells.ButtonFind(1), -1);
  // Only the button record goes; the draw handle it sat on remains.
  EXPECT_EQ(m_Cells.GetDrawCount(), 2);
}

TEST_F(CellButtons, APressGivesItsResultOnceItsAnimationHasStopped) {
  const struct {
    int pressedImage;
    // Picture 13 has no animation in the file, so the next frame already gives the result. Picture
    // 20 needs 300 / 20 = 15 frames and one more to find it stopped.
    int framesAfterClick;
  } cases[] = {{13, 1}, {20, 16}};
  for (const auto& c : cases) {
    ZCellControl cells;
    cells.SetDefinitionFile(&m_File);
    cells.CellAdd(20, 0);
    ZButtonInfo b = Make(4, 10, 10);
    b.m_Images[3] = c.pressedImage;
    cells.DrawAdd(1, 0);
    cells.SetButton(0, &b);
    cells.ButtonEnableInput(true);
    // The box spans 10 to 19 both ways, so this point gives focus and the press goes to the button
    // in the same frame.
    m_Input.Move(12, 12);
    m_Input.left = true;
    cells.Update();
    m_Input.NextFrame();
    EXPECT_TRUE(cells.ButtonGetInfo(4)->m_Pressed);
    EXPECT_EQ(cells.AnimGetNumber(0), c.pressedImage);
    int frames = 0;
    // -1 stands for no result yet. The limit of 100 turns an animation that never ends into a
    // failed count instead of a hang.
    while (cells.GetButtonState().m_Result == -1 && frames < 100) {
      EXPECT_TRUE(cells.ButtonGetInfo(4)->m_Pressed);
      cells.Update();
      ++frames;
    }
    EXPECT_EQ(cells.GetButtonState().m_Result, 4);
    EXPECT_EQ(frames, c.framesAfterClick) << c.pressedImage;
    EXPECT_FALSE(cells.ButtonGetInfo(4)->m_Pressed);
    // Back to its focused picture; the next frame without a press clears the result.
    EXPECT_EQ(cells.AnimGetNumber(0), 12);
    cells.Update();
    EXPECT_EQ(cells.GetButtonState().m_Result, -1);
  }
}

TEST_F(CellButtons, TogglesFlipAndRadioButtonsUncheckTheirGroup) {
  ZButtonInfo toggle = Make(1, 0, 0);
  toggle.m_Type = 1;
  Add(toggle);
  // Buttons 2, 3 and 4 stand at x 40, 60 and 80. The first two share group 1, where 2 is checked;
  // 4 is checked alone in group 2.
  for (int n = 2; n <= 4; ++n) {
    ZButtonInfo radio = Make(n, 20 * n, 0);
    radio.m_Type = 2;
    radio.m_Group = n == 4 ? 2 : 1;
    radio.m_Checked = n == 2 || n == 4;
    Add(radio);
  }
  m_Cells.ButtonEnableInput(true);
  // The answer is the number of the checked button. Group 0, with nothing checked, gives 0, and
  // group 3, which no button here was given, yields -1.
  EXPECT_EQ(m_Cells.ButtonGetGroupCheck(1), 2);
  EXPECT_EQ(m_Cells.ButtonGetGroupCheck(0), 0);
  EXPECT_EQ(m_Cells.ButtonGetGroupCheck(3), -1);

  Click(62, 2);  // radio 3
  // The click only presses the button. The check moves in this second frame, once the pressed
  // picture has finished.
  Frame();
  EXPECT_TRUE(m_Cells.ButtonGetCheck(3));
  EXPECT_FALSE(m_Cells.ButtonGetCheck(2));
  EXPECT_TRUE(m_Cells.ButtonGetCheck(4));  // another group
  EXPECT_EQ(m_Cells.GetButtonState().m_LastChanged, 3);
  EXPECT_EQ(m_Cells.ButtonGetGroupChange(1), 3);
  EXPECT_EQ(m_Cells.ButtonGetGroupChange(2), -1);
  EXPECT_EQ(m_Cells.ButtonGetGroupCheck(1), 3);
  EXPECT_EQ(m_Cells.GetButtonState().m_Checked, (std::vector<int>{3, 4}));
  // Handle 1 holds button 2. With both check and focus gone, it is back to its plain picture.
  EXPECT_EQ(m_Cells.AnimGetNumber(1), 11);
  EXPECT_EQ(m_Cells.GetButtonState().m_Result, -1);  // checks give no result

  // Clicked while checked, a radio button stays checked and nothing changed.
  Click(62, 2);
  Frame();
  EXPECT_TRUE(m_Cells.ButtonGetCheck(3));
  // The record of the last change lasts for one click only: the 3 from the earlier click must not
  // remain when nothing flips.
  EXPECT_EQ(m_Cells.GetButtonState().m_LastChanged, -1);
  EXPECT_EQ(m_Cells.ButtonGetGroupChange(1), -1);

  Click(2, 2);  // the toggle, twice
  Frame();
  EXPECT_TRUE(m_Cells.ButtonGetCheck(1));
  EXPECT_EQ(m_Cells.GetButtonState().m_LastChanged, 1);
  EXPECT_EQ(m_Cells.GetButtonState().m_Checked, (std::vector<int>{1, 3, 4}));
  Click(2, 2);
  Frame();
  EXPECT_FALSE(m_Cells.ButtonGetCheck(1));
  // A radio button is not unchecked by hand; unknown numbers are false.
  m_Cells.ButtonSetCheck(3, false);
  EXPECT_TRUE(m_Cells.ButtonGetCheck(3));
  EXPECT_FALSE(m_Cells.ButtonGetCheck(99));
}

TEST_F(CellButtons, ArrowKeysFollowLinksPastDisabledAndHiddenButtons) {
  // Button 1 leads to 2, and the link given here is where 2 leads on. If 2 is disabled or hidden
  // the search goes through it, so link 3 focuses 3. With no link, an unknown number or a link
  // back to 2 itself, the search has to end and the focus stays on 1.
  const struct {
    bool enabled, visible;
    int link;
    int focus;
  } cases[] = {
      {true, true, 3, 2},  {false, true, 3, 3},  {true, false, 3, 3}, {false, true, -1, 1},
      {false, true, 99, 1}, {false, true, 2, 1},  // button 2 leads to itself
  };
  for (const auto& c : cases) {
    ZCellControl cells;
    cells.SetPos(100, 200);
    cells.DrawAdd(3, 0);
    for (int n = 1; n <= 3; ++n) {
      ZButtonInfo b = Make(n, 20 * n, 0);
      b.m_CursorX = 3;
      b.m_CursorY = 4;
      // Links are indexed by direction as on a number pad, where 6 is right. Button 3 leads to 4,
      // which doesn't exist.
      b.m_Links[6] = n == 2 ? c.link : n + 1;
      b.m_Enabled = n != 2 || c.enabled;
      b.m_Visible = n != 2 || c.visible;
      cells.SetButton(n - 1, &b);
    }
    cells.ButtonSetFocus(1, true);
    cells.ButtonEnableInput(true);
    // m_Input is shared by the cases, and this leaves only the moves made by the coming update.
    m_Input.cursorMoves.clear();
    m_Input.dir = 6;
    cells.Update();
    m_Input.NextFrame();
    EXPECT_EQ(cells.GetButtonState().m_Focused, c.focus) << c.link;
    EXPECT_EQ(cells.ButtonGetInfo(1)->m_Focused, c.focus == 1);
    if (c.focus == 1) {
      EXPECT_TRUE(m_Input.cursorMoves.empty());
    } else {
      // The pointer follows the focus to control position plus button position plus cursor offset.
      // For button 3 that is 100 + 60 + 3 = 163 and 200 + 0 + 4 = 204.
      EXPECT_EQ(m_Input.cursorMoves, (std::vector<std::pair<int, int>>{{100 + 20 * c.focus + 3, 204}}));
    }
  }
}

TEST_F(CellButtons, WithoutFocusTheCommonLinksLead) {
  Add(Make(1, 0, 0));
  Add(Make(2, 20, 0));
  ZButtonCommonInfo common;
  common.m_Links[2] = 2;
  m_Cells.ButtonSetCommon(common);
  // Keeps the pointer off both boxes, so nothing is focused before the direction key arrives.
  m_Input.Move(100, 100);
  m_Cells.ButtonEnableInput(true);
  Frame();
  EXPECT_EQ(Focused(), -1);
  m_Input.dir = 2;
  Frame();
  EXPECT_EQ(Focused(), 2);
  // The pointer is moved onto the newly focused button here too, to its x of 20.
  EXPECT_EQ(m_Input.x, 20);
}

TEST_F(CellButtons, RegionMasksFollowWhatTheCellShows) {
  // Cell 0: keyed, an opaque ring around a key-coloured centre; cell 1: alpha.
  m_Cells.CellCreateFill(0, 3, 3, 0x00FF00, false);
  m_Cells.CellSetPixel(0, 1, 1, 0x123456);
  m_Cells.CellSetKeyColor(0, 0x123456);
  m_Cells.CellSetKeyed(0, true);
  // Sets the two pixels on either side of the alpha limit: 0x7F still counts as a hit, 0x7E
  // doesn't.
  m_Cells.CellCreateFill(1, 2, 1, 0x7F000000u, true);
  m_Cells.CellSetPixel(1, 1, 0, 0x7EFFFFFFu);
  ZButtonInfo ring = Make(1, 10, 10);
  ring.m_HitMode = 2;
  ring.m_MapCell = 0;
  Add(ring);
  Add(Make(2, 10, 10));  // the same place, a plain box
  // The mask's cell replaces the width of 10 from Make, so the hit box has the same 3 columns as
  // the mask.
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Width, 3);
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Region, (std::vector<uint8_t>{1, 1, 1, 1, 0, 1, 1, 1, 1}));
  ZButtonInfo alpha = Make(3, 0, 50);
  alpha.m_HitMode = 2;
  alpha.m_MapCell = 1;
  Add(alpha);
  EXPECT_EQ(m_Cells.ButtonGetInfo(3)->m_Region, (std::vector<uint8_t>{1, 0}));

  m_Cells.ButtonEnableInput(true);
  // Where both buttons hit, button 1 wins. Its centre (11, 11) is a hole, and (13, 13) is past its
  // 3 x 3 mask, so both points fall through to button 2. At (1, 50) the alpha is too low and no
  // other button lies there.
  const struct {
    int x, y, focus;
  } cases[] = {{10, 10, 1}, {11, 11, 2}, {13, 13, 2}, {12, 12, 1}, {0, 50, 3}, {1, 50, -1}, {30, 30, -1}};
  for (const auto& c : cases) {
    m_Input.Move(c.x, c.y);
    Frame();
    EXPECT_EQ(Focused(), c.focus) << c.x << "," << c.y;
  }
}

TEST_F(CellButtons, MasksAndSizesNeverReadOutsideThePlane) {
  // A 4 x 2 rectangle from x 2 of a 4 x 2 plane: its right half lies outside.
  m_Cells.CellCreateFill(0, 4, 2, 0xFF000000u, true);
  const RECT past{2, 0, 6, 2};
  m_Cells.CellSetRect(0, &past);
  ZButtonInfo b = Make(1, 0, 0);
  b.m_HitMode = 2;
  b.m_MapCell = 0;
  Add(b);
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Width, 4);
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Height, 2);
  // Columns 2 and 3 of the plane are opaque and give 1. Columns 4 and 5 don't exist and give 0, in
  // both rows.
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Region, (std::vector<uint8_t>{1, 1, 0, 0, 1, 1, 0, 0}));
  // Wholly outside: a mask that never hits, not an empty one that always does.
  const RECT far{100, 100, 104, 102};
  m_Cells.CellSetRect(0, &far);
  // The mask is built when the button is set, so the changed rectangle is brought in by setting it
  // again.
  m_Cells.SetButton(0, &b);
  m_Cells.ButtonEnableInput(true);
  m_Input.Move(1, 1);
  Frame();
  EXPECT_EQ(Focused(), -1);

  // A rectangle far wider than any screen: no mask of gigabytes, no hit.
  const RECT wide{-(1 << 29), 0, 1 << 29, 2};
  m_Cells.CellSetRect(0, &wide);
  m_Cells.SetButton(0, &b);
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Width, 1 << 30);
  // At one byte a pixel, 1 << 30 columns by 2 rows would need 2 GiB. A single entry takes its
  // place, while the width still reports the full rectangle.
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Region.size(), 1u);
  Frame();
  EXPECT_EQ(Focused(), -1);

  // An empty cell: a box of 0 x 0; bad cells are reported.
  m_Cells.CellFree(2);
  ZButtonInfo sized = Make(2, 0, 0);
  // Mode 1 takes just the size from the cell, so the freed cell overrides the 10 x 10 of Make.
  sized.m_HitMode = 1;
  sized.m_MapCell = 2;
  Add(sized);
  EXPECT_EQ(m_Cells.ButtonGetInfo(2)->m_Width, 0);
  EXPECT_EQ(m_Cells.ButtonGetInfo(2)->m_Height, 0);
  m_Cells.ButtonMapSize(1, 99);
  m_Cells.ButtonMapRegion(1, 2);
  m_Cells.ButtonMapRegion(1, -1);
  // Compared with the whole log, so the odd rectangles and the sized button on the freed cell must
  // have passed without a message. The same freed cell is an error once a mask is asked of it.
  EXPECT_EQ(m_Capture.logged(), (std::vector<std::string>{"ZCellControl::ButtonMapSize() 不正なＣＧ番号"_sj,
                                                          "ZCellControl::ButtonMapRegion() 不正なCG番号"_sj,
                                                          "ZCellControl::ButtonMapRegion() 不正なCG番号"_sj}));
}

TEST_F(CellButtons, CancelAndOutsideClicks) {
  // Cancel gives -2 and an outside click -3. When both happen in one frame both sounds play,
  // outside first, but the result is the cancel. A button press whose option is off does nothing.
  const struct {
    bool cancelOn, outsideOn, left, right;
    int result;
    std::vector<int> sounds;
  } cases[] = {
      {true, true, true, true, -2, {8, 7}}, {true, true, false, true, -2, {7}}, {false, true, true, false, -3, {8}},
      {false, true, false, true, -1, {}},   {true, false, true, false, -1, {}},
  };
  for (const auto& c : cases) {
    ZCellControl cells;
    cells.DrawAdd(1, 0);
    const ZButtonInfo b = Make(1, 0, 0);
    cells.SetButton(0, &b);
    ZButtonCommonInfo common;
    common.m_CancelOn = c.cancelOn;
    common.m_CancelSound = 7;
    common.m_OutsideOn = c.outsideOn;
    common.m_OutsideSound = 8;
    cells.ButtonSetCommon(common);
    cells.ButtonEnableInput(true);
    // Lies outside the 10 x 10 box at the origin, so a left press here counts as an outside click.
    m_Input.Move(40, 30);
    m_Input.left = c.left;
    m_Input.right = c.right;
    cells.Update();
    m_Input.NextFrame();
    EXPECT_EQ(cells.GetButtonState().m_Result, c.result);
    EXPECT_EQ(cells.GetSeManager().TakePlayedNumbers(), c.sounds);
    if (c.result != -1) {
      EXPECT_EQ(cells.GetButtonState().m_PointerX, 40);
      EXPECT_EQ(cells.GetButtonState().m_PointerY, 30);
    }
  }
}

TEST_F(CellButtons, FocusAndPressSoundsDependOnTheCheck) {
  for (bool checked : {false, true}) {
    ZCellControl cells;
    cells.DrawAdd(1, 0);
    ZButtonInfo b = Make(1, 0, 0);
    b.m_Type = 1;
    b.m_Checked = checked;
    // Sounds 0 and 1 are for focus and press while unchecked, 2 and 3 for the same while checked.
    // A checked button thus plays 32 and then 33.
    for (int i = 0; i < 4; ++i) b.m_Sounds[i] = 30 + i;
    cells.SetButton(0, &b);
    cells.ButtonEnableInput(true);
    m_Input.Move(50, 50);
    // One update with the pointer away from the button, so that the move onto it is a real change
    // of focus.
    cells.Update();
    m_Input.Move(1, 1);
    cells.Update();
    EXPECT_EQ(cells.GetSeManager().TakePlayedNumbers(), std::vector<int>{checked ? 32 : 30});
    m_Input.left = true;
    // NextFrame has not run since the move, so the flag is reset by hand and the coming update
    // sees a press without a move.
    m_Input.moved = false;
    cells.Update();
    m_Input.NextFrame();
    // The press would flip the toggle, but its sound still follows the check as it was before the
    // press.
    EXPECT_EQ(cells.GetSeManager().TakePlayedNumbers(), std::vector<int>{checked ? 33 : 31});
    // Leaving plays nothing.
    cells.Update();
    m_Input.Move(50, 50);
    cells.Update();
    EXPECT_TRUE(cells.GetSeManager().TakePlayedNumbers().empty());
  }
}

TEST_F(CellButtons, MovedRelinkedAndSilentButtons) {
  Add(Make(1, 0, 0));
  Add(Make(2, 40, 0));
  m_Cells.ButtonSetPos(1, 20, 30);
  m_Cells.Update();
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_X, 20);
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_Y, 30);
  // The arguments run up, down, left, right and end up in slots 8, 2, 4 and 6. Only the last one,
  // 2, names a button that exists here.
  m_Cells.ButtonSetNavi(1, 5, 6, 7, 2);
  EXPECT_EQ(std::vector<int>(m_Cells.ButtonGetInfo(1)->m_Links, m_Cells.ButtonGetInfo(1)->m_Links + 10),
            (std::vector<int>{-1, -1, 6, -1, 7, -1, 2, -1, 5, -1}));
  // The hit box moved with it; without returns a click ends nothing.
  m_Cells.ButtonSetReturn(1, false);
  m_Cells.ButtonEnableInput(true);
  Click(25, 35);
  Frame();
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(Result(), -1);
  // The press still runs its course and lets go of the button; it merely leaves no result.
  EXPECT_FALSE(m_Cells.ButtonGetInfo(1)->m_Pressed);
  m_Input.dir = 6;
  Frame();
  EXPECT_EQ(Focused(), 2);
  Click(41, 1);
  Frame();
  EXPECT_EQ(Result(), 2);
}

TEST_F(CellButtons, WithoutInputAPageOnlyWaits) {
  Add(Make(1, 0, 0));
  m_Cells.ButtonEnableInput(true);
  zvn::SetFrameInput(nullptr);
  for (int i = 0; i < 3; ++i) m_Cells.Update();
  EXPECT_EQ(Result(), -1);
  EXPECT_EQ(Focused(), -1);
  // Off, nothing runs: the focus a move would give stays away.
  zvn::SetFrameInput(&m_Input);
  m_Cells.ButtonEnableInput(false);
  // This point is inside the button, so the missing focus below is due to the input being off and
  // not to a miss.
  m_Input.Move(1, 1);
  Frame();
  EXPECT_EQ(Focused(), -1);
}

}  // namespace

namespace {

// A cell control's button sounds come from the sound lines of its own
// definition file and play through its own manager.
TEST_F(CellButtons, ButtonSoundsPlayThroughTheControlsOwnManager) {
  // SDL's dummy driver lets the test run without a sound device. The last argument, 0, keeps a
  // driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // One second of 16-bit mono at 22.05 kHz.
  auto le = [](std::uint32_t v, int n) {
    // Writes the n low bytes of v, lowest first, as WAV headers need: 22050 in four bytes is 22 56
    // 00 00 in hex.
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> 8 * i & 0xFF));
    return s;
  };
  const std::string data(44100, '\x20');
  // The 16-byte PCM description: format 1, one channel, the sample rate, 22050 * 2 = 44100 bytes a
  // second, 2 bytes per sample frame and 16 bits.
  const std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
  // The RIFF size counts everything after itself: 4 for WAVE, 8 + 16 for the format chunk and 8 +
  // 44100 for the data, 44136 in all.
  WriteLines("se/click.wav", "RIFF" + le(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4) + "WAVE" +
                                 "fmt " + le(16, 4) + fmt + "data" + le(static_cast<std::uint32_t>(data.size()), 4) + data);
  WriteLines("se/buttons.zbt", "$SEF = \"\",\"click.wav\"");
  ZScriptFile sounds;
  ASSERT_TRUE(sounds.Load("se/buttons.zbt", -1));
  m_Cells.ButtonLoadSounds(sounds);
  // The two entries of the list make two channels, so click.wav is number 1, the number the cancel
  // sound uses below.
  ASSERT_EQ(m_Cells.GetSeManager().GetChannelCount(), 2);
  const ZSeChannel& click = *m_Cells.GetSeManager().GetChannel(1);
  ASSERT_EQ(click.GetPlayerCount(), 1) << "loaded in advance";
  Add(Make(1, 0, 0));
  ZButtonCommonInfo common;
  common.m_CancelOn = true;
  common.m_CancelSound = 1;
  m_Cells.ButtonSetCommon(common);
  m_Cells.ButtonEnableInput(true);
  // Loading in advance must not start the sound; the cancel further down does.
  EXPECT_FALSE(click.IsPlay());
  m_Input.Move(40, 30);
  m_Input.right = true;
  Frame();
  EXPECT_EQ(Result(), -2);
  EXPECT_TRUE(click.IsPlay());
  m_Cells.GetSeManager().Clear();
}

}  // namespace
