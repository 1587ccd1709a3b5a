// The dialog: its whole text at once, choice buttons over the "?"
// paragraphs, the answer handed to the engine, and the built-in dialog
// opened by the layer manager.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layers/layer_base.h"
#include "platform/sj.h"
#include "text/windows/window_testing.h"
#include "text/windows/zdg_file.h"

namespace {

// Cells: a frame, choices 100 and 101, and the file's own button 10 at
// 0, 100. A 70-pixel area of 20-pixel lines.
constexpr const char* kDialog =
    "$CGF=\"<40*4:FF0000:0\"\n#UNT=0,0,10,1\n#TFC=1,100,101,10\n#TXA=10,20,400,70\n"
    "$TDF=\"<SIZE=20><FEED=0>\"\n#BPS=10,0,100\n#BAB=10,10,10\n";

class Zdg : public window_testing::Rig {
 protected:
  ZZdgFile& Dialog(const std::string& text) {
    auto& d = dynamic_cast<ZZdgFile&>(Open("ask.zdg", kDialog));
    d.PutText(text.c_str(), 0);
    d.StartInput();
    return d;
  }
  int Logged(const std::string& text) {
    int n = 0;
    for (const std::string& m : m_Capture.logged()) n += m == text;
    return n;
  }
  // Pointer onto x, y and a click; the result stands for the frame after.
  void ClickAt(int x, int y) {
    input.Move(x, y);
    Click();
    Frame();
  }
};

TEST_F(Zdg, ChoicesBecomeButtonsAndTheClickedOneIsTheLastSelection) {
  ZZdgFile& d = Dialog("どうしますか?はい?いいえ?"_sj);
  EXPECT_EQ(d.Page().m_State, ZTextPage::kChoice);
  for (int i = 0; i < 2; ++i) {
    const ZButtonInfo* b = cells.ButtonGetInfo(100 + i);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->m_Enabled);
    EXPECT_EQ(b->m_Y, 40 + 20 * i);
    EXPECT_EQ(b->m_Height, 20);
  }
  EXPECT_TRUE(d.IsWaiting());
  ClickAt(50, 65);
  EXPECT_FALSE(d.IsWaiting());
  EXPECT_EQ(state.LastSelect, 101);
  EXPECT_TRUE(d.Control().IsEmpty());
}

TEST_F(Zdg, WithoutChoicesOrWithOnlyDisabledOnesItWaitsForAButton) {
  const struct {
    const char* text;
    int state;
  } cases[] = {
      {"abc", ZTextPage::kFinished},
      {"質問%はい%いいえ?"_sj, ZTextPage::kChoice},
  };
  for (const auto& c : cases) {
    ZZdgFile& d = Dialog(c.text);
    EXPECT_EQ(d.Page().m_State, c.state) << c.text;
    Frames(3);
    EXPECT_TRUE(d.IsWaiting()) << c.text;
    ClickAt(5, 105);
    EXPECT_FALSE(d.IsWaiting()) << c.text;
    EXPECT_EQ(state.LastSelect, 10) << c.text;
  }
}

TEST_F(Zdg, ALineThatDoesNotFitIsLoggedOnceAndDrawnClipped) {
  for (const char* text : {"a|b|c", "a|b|c|d"}) {
    m_Capture.logged().clear();
    Dialog(text);
    EXPECT_EQ(Logged("行あふれした"_sj), std::string(text).size() > 5 ? 1 : 0) << text;
  }
  EXPECT_EQ(LetterPositions().back(), std::make_pair(10, 80));
  const ZDrawInfo* last = nullptr;
  for (int h = 0; h < cells.GetDrawCount(); ++h)
    if (cells.DrawGetInfo(h)->m_Key != 0) last = cells.DrawGetInfo(h);
  ASSERT_NE(last, nullptr);
  ASSERT_TRUE(last->m_Clip.has_value());
  EXPECT_EQ(last->m_Clip->bottom, 90);
}

TEST_F(Zdg, EveryLineEndMovesTheTextDown) {
  Dialog("a||b");
  EXPECT_EQ(LetterPositions(), (std::vector<std::pair<int, int>>{{10, 20}, {10, 60}}));
}

// A dialog's page lays out like any other: its letters carry the game's
// antialias level.
TEST_F(Zdg, ItsLettersCarryTheGamesAntialiasLevel) {
  for (auto [set, carried] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{5, 2}}) {
    zvn::SetTextAntialias(set);
    ZZdgFile& d = Dialog("a漢?はい?"_sj);
    int letters = 0;
    for (const ZTextItem& item : d.Control().Items())
      if (item.m_Kind == ZTextItem::kLetter) {
        EXPECT_EQ(item.m_Draw.m_Antialias, carried) << set;
        ++letters;
      }
    EXPECT_GE(letters, 2) << set;
  }
  zvn::SetTextAntialias(1);
}

TEST_F(Zdg, AChoiceWithoutItsButtonIsLogged) {
  ZZdgFile& d = Dialog("質問?はい?いいえ?うん?"_sj);
  EXPECT_EQ(d.Page().m_State, ZTextPage::kChoice);
  EXPECT_EQ(Logged("ZZdgFile::_under_SelectStart()"), 1);
}

class BuiltInDialog : public window_testing::Rig {
 protected:
  void SetUp() override {
    Rig::SetUp();
    m_Base.CreateWorkPlanes();
  }
  ZLayerBase m_Base;
};

TEST_F(BuiltInDialog, OpenedByTheLayerManagerItHandsTheAnswerOver) {
  m_Base.OpenDialog(":TWO.zdg", 100, 200, "どうしますか?はい?いいえ?"_sj);
  m_Base.Update();
  ASSERT_EQ(m_Base.GetState(), ZLayerBase::kStateDialogInput);
  // The second choice's line, below the first, inside the dialog at 100, 200.
  input.Move(100 + 150, 200 + 5 + 20 + 20 + 5);
  // The pressed button's flash plays out first.
  for (int i = 0; i < 100 && state.LastSelect < 0; ++i) {
    input.left = i == 0;
    m_Base.Update();
    input.NextFrame();
  }
  EXPECT_EQ(state.LastSelect, 101);
  EXPECT_NE(m_Base.GetState(), ZLayerBase::kStateDialogInput);
}

}  // namespace
