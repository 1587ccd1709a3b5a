// The button layer file: its draw list, the button and sound lines it hands
// on, its animations and the choice it gives the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/files/zbt_file.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "testing/fake_frame_input.h"

namespace {

// Loads button pages and checks the handles, buttons and animations their lines make, the errors
// bad lines give and the way a click becomes a result. Handles are numbered by their place in the
// #BFC list, while buttons go by the number written there, so the two often differ. Input reaches
// the control through the fake frame input, and the choice leaves through the engine state.
class ZbtFile : public cell_testing::Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    zvn::SetFrameInput(&m_Input);
    zvn::SetEngineState(&m_State);
  }
  void TearDown() override {
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    Screen::TearDown();
  }
  // The lines after a cell line of ten 4 x 4 cells.
  std::unique_ptr<ZLayerFile> Open(const std::string& lines) {
    // The 40 x 4 picture is cut into ten cells; the caller's lines follow, since they refer to
    // those cells.
    WriteLines("page.zbt", "$CGF=\"<40*4:FF0000:0\"\n#UNT=0,0,10,1\n" + lines);
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType("page.zbt"), "page.zbt");
    EXPECT_NE(dynamic_cast<ZZbtFile*>(file.get()), nullptr);
    file->SetCellControl(&m_Cells);
    file->Load("page.zbt");
    return file;
  }
  const std::vector<ZZbtDrawEntry>& Draws(ZLayerFile& file) { return static_cast<ZZbtFile&>(file).GetDrawList(); }
  // Keeps only the lines that begin with the error tag and strips it, so tests compare the bare
  // message.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const std::string& l : m_Capture.lines)
      if (l.find("【エラー】"_sj) == 0) out.push_back(l.substr(std::string("【エラー】 "_sj).size()));
    return out;
  }

  zvn::testing::FakeFrameInput m_Input;
  ZEngineState m_State;
  ZCellControl m_Cells;
};

TEST_F(ZbtFile, TheDrawListMakesButtonsAndAnimations) {
  // The number's place in the line is the handle: in the first case button 2 is handle 1 and the
  // -1 at handle 2 is an animation. A duplicate or a number below -1 ends the list there, keeping
  // the handles before it, one in the second case and none in the third.
  const struct {
    const char* bfc;
    std::vector<int> buttons;  // per handle, -1 an animation
    const char* error;
  } cases[] = {
      {"1,2,-1,3", {1, 2, -1, 3}, nullptr},
      {"1,1,2", {1}, "定義行#BFC で、同じ値 1 のボタン番号を割り当てています."_sj},
      {"-2,1", {}, "定義行#BFC で、不正な機能番号 -2 を割り当てています."_sj},
  };
  for (const auto& c : cases) {
    m_Capture.lines.clear();
    ZCellControl cells;
    // The same file is rewritten for each case.
    WriteLines("page.zbt", std::string("#BFC=") + c.bfc);
    auto file = CreateLayerFile(2, "page.zbt");
    file->SetCellControl(&cells);
    file->Load("page.zbt");
    ASSERT_EQ(cells.GetDrawCount(), static_cast<int>(c.buttons.size())) << c.bfc;
    for (int h = 0; h < cells.GetDrawCount(); ++h) {
      const int n = c.buttons[static_cast<size_t>(h)];
      EXPECT_EQ(cells.ButtonFind(n), n < 0 ? -1 : h) << c.bfc;
      EXPECT_EQ(Draws(*file)[static_cast<size_t>(h)].m_Anim, n < 0) << c.bfc;
    }
    EXPECT_EQ(Errors(), c.error ? std::vector<std::string>{std::string(c.error)} : std::vector<std::string>{});
  }
}

TEST_F(ZbtFile, LayoutLinesMakeTogglesRadiosAndPlaceAnimations) {
  // Button 1 becomes a toggle, type 1; buttons 2 and 3 become radios, type 2, in group 5. Handle 1
  // is the animation and gets pattern 4 at 10, 20.
  auto file = Open("#BFC=1,-1,2,3\n#BMS=1\n#BMG=2,5,3,5\n#BBP=1,4,10,20\n#BNP=1,0,1,2,3\n#BSP=2,0,1,2,3,4,5,6\n#BDO=3");
  EXPECT_EQ(m_Cells.ButtonGetInfo(1)->m_Type, 1);
  EXPECT_EQ(m_Cells.ButtonGetInfo(2)->m_Type, 2);
  EXPECT_EQ(m_Cells.ButtonGetInfo(2)->m_Group, 5);
  // Both radios share the group, and the one named last in the line is the checked one.
  EXPECT_EQ(file->ButtonGetGroupCheck(5), 3);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 1);
  EXPECT_EQ(m_Cells.AnimGetNumber(1), 4);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(1));
  // The animation's place is read after an update has run it.
  m_Cells.Update();
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_X, 10);
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_Y, 20);
  EXPECT_TRUE(Errors().empty());

  // The page has handles 0 and 1 only, and handle 0 is button 1. So #BBP fails on 0 as a button
  // and on 2 as out of range, and buttons 4 and -1 do not exist.
  const struct {
    const char* lines;
    const char* error;
  } bad[] = {
      {"#BFC=1,-1\n#BBP=0,5,10,20", "定義行#BBP の「描画番号」でボタンの描画番号を指定しています."_sj},
      {"#BFC=1,-1\n#BBP=2,5,10,20", "定義行#BBP の「描画番号」が不正な値です."_sj},
      {"#BFC=1,-1\n#BMS=4", "定義行#BMS の「ボタン番号」が不正な値です."_sj},
      {"#BFC=1,-1\n#BMG=-1,2", "定義行#BMG の「ボタン番号」が不正な値です."_sj},
  };
  for (const auto& c : bad) {
    m_Capture.lines.clear();
    ZCellControl cells;
    WriteLines("bad.zbt", c.lines);
    auto f = CreateLayerFile(2, "bad.zbt");
    f->SetCellControl(&cells);
    f->Load("bad.zbt");
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string(c.error)}) << c.lines;
    // The bad line is dropped alone: both handles stay and the animation handle has no pattern.
    EXPECT_EQ(cells.GetDrawCount(), 2);
    EXPECT_EQ(cells.AnimGetNumber(1), -1);
  }
}

TEST_F(ZbtFile, DrawPatternsGoToAnimationHandlesOnly) {
  auto file = Open("#BFC=1,-1\n#BBP=1,4,10,20");
  m_Capture.lines.clear();
  file->SetDrawPattern(1, 6);
  EXPECT_EQ(m_Cells.AnimGetNumber(1), 6);
  file->SetDrawPatternPos(1, 30, 40);
  m_Cells.Update();
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_X, 30);
  file->SetDrawPattern(1, 7);  // keeps the new place
  m_Cells.Update();
  EXPECT_EQ(m_Cells.DrawGetInfo(1)->m_Y, 40);
  // The draw list keeps the pattern from the definition; later changes go to the running animation
  // only.
  EXPECT_EQ(Draws(*file)[1].m_Pattern, 4);
  // Three refused calls: handle 0 is a button, and 2 and -1 lie outside the list.
  file->SetDrawPattern(0, 5);
  file->SetDrawPatternPos(2, 1, 1);
  file->SetDrawPattern(-1, 5);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "アニメ用でない描画番号にアニメ・パターンをセットしようとしています.（描画番号：0）"_sj,
                          "描画番号が範囲外です.（描画番号：2）"_sj, "描画番号が範囲外です.（描画番号：-1）"_sj}));
  // The refused pattern left the button's handle without an animation.
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
}

TEST_F(ZbtFile, AClickEndsTheWaitOnceAndBecomesTheLastSelection) {
  auto file = Open("#BFC=1,2\n#BPS=2,20,0\n#BAB=1,10,10,2,10,10\n#BNP=1,0,1,2,3,2,0,1,2,3\n#BNS=2,4,5\n#BCP=6");
  EXPECT_TRUE(m_Cells.GetButtonCommon().m_CancelOn);
  file->StartInput();
  EXPECT_TRUE(file->IsWaiting());
  // Button 2 lies at 20, 0 with an area of 10 x 10, so this point is inside it.
  m_Input.Move(25, 5);
  m_Cells.Update();
  m_Input.NextFrame();
  EXPECT_EQ(file->ButtonGetFocus(), 2);
  m_Input.left = true;
  m_Cells.Update();
  m_Input.NextFrame();
  // The press alone does not end the wait; the result is there after the next update.
  EXPECT_TRUE(file->IsWaiting());
  m_Cells.Update();
  EXPECT_EQ(file->ButtonGetResult(), 2);
  // Sound 4 belongs to the focus and 5 to the click, each played once.
  EXPECT_EQ(m_Cells.GetSeManager().TakePlayedNumbers(), (std::vector<int>{4, 5}));
  // IsWaiting is more than a query: when the wait is over it stores the choice in the engine
  // state, so the value is cleared right before the call.
  m_State.LastSelect = -1;
  EXPECT_FALSE(file->IsWaiting());
  EXPECT_EQ(m_State.LastSelect, 2);
  // Input is off now: nothing changes the result until it starts again.
  m_Input.Move(5, 5);
  m_Input.left = true;
  for (int i = 0; i < 3; ++i) m_Cells.Update();
  EXPECT_FALSE(file->IsWaiting());
  EXPECT_EQ(file->ButtonGetResult(), 2);
  // Starting again clears the old result, otherwise the wait would end at once with the previous
  // choice.
  file->StartInput();
  EXPECT_EQ(file->ButtonGetResult(), -1);
  EXPECT_TRUE(file->IsWaiting());
}

}  // namespace
