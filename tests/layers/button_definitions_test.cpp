// The shared button lines: what each key sets, the common settings, and
// the button numbers that end the reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cell_testing.h"
#include "layers/button_definitions.h"
#include "platform/sj.h"
#include "script/script_file.h"

namespace {

// Definition lines are written to a file, loaded as a script and passed to ReadButtonDefinitions,
// which fills three button records and the common settings; the tests then compare fields and the
// captured log. Read replaces the records on each call, while the common settings are reset unless
// keepCommon is set, so two reads can build on each other.
class ButtonDefinitions : public cell_testing::Screen {
 protected:
  // Records numbered 1 to 3, read from the lines.
  void Read(const std::string& lines, bool keepCommon = false) {
    WriteLines("b.zbt", lines);
    ASSERT_TRUE(m_File.Load("b.zbt", -1));
    m_Buttons.assign(3, ZButtonInfo());
    for (int i = 0; i < 3; ++i) m_Buttons[static_cast<size_t>(i)].m_Number = i + 1;
    if (!keepCommon) m_Common.Init();
    ReadButtonDefinitions(m_File, m_Buttons, m_Common);
  }
  const ZButtonInfo& B(int n) const { return m_Buttons[static_cast<size_t>(n - 1)]; }
  // Ten entries, the index being the direction: 8, 2, 4 and 6 take the straight links in the order
  // they are written, and 1, 3, 7 and 9 the diagonals; 0 and 5 stay -1.
  static std::vector<int> Links(const int* links) { return std::vector<int>(links, links + 10); }

  ZScriptFile m_File;
  std::vector<ZButtonInfo> m_Buttons;
  ZButtonCommonInfo m_Common;
};

TEST_F(ButtonDefinitions, EveryKeySetsItsFields) {
  using Check = std::function<bool(const ZButtonInfo&)>;
  // Images, sounds and links that a line does not give stay -1: #BNP=2,1,2,3,4 fills four of the
  // seven images. #BNE=2,1,3,4,5,6,7,8,9 puts 1, 3, 4, 5 at indices 8, 2, 4, 6 and then 6, 7, 8, 9
  // at 7, 1, 9, 3.
  const struct {
    const char* line;
    Check check;
  } cases[] = {
      {"#BPS=2,30,40", [](const ZButtonInfo& b) { return b.m_X == 30 && b.m_Y == 40; }},
      {"#BAB=2,5,6", [](const ZButtonInfo& b) { return b.m_HitMode == 0 && b.m_Width == 5 && b.m_Height == 6; }},
      {"#BAG=2,7", [](const ZButtonInfo& b) { return b.m_HitMode == 1 && b.m_MapCell == 7; }},
      {"#BAR=2,8", [](const ZButtonInfo& b) { return b.m_HitMode == 2 && b.m_MapCell == 8; }},
      {"#BNP=2,1,2,3,4",
       [](const ZButtonInfo& b) {
         return std::vector<int>(b.m_Images, b.m_Images + 7) == std::vector<int>{1, 2, 3, 4, -1, -1, -1};
       }},
      {"#BSP=2,1,2,3,4,5,6,7",
       [](const ZButtonInfo& b) {
         return std::vector<int>(b.m_Images, b.m_Images + 7) == std::vector<int>{1, 2, 3, 4, 5, 6, 7};
       }},
      {"#BNS=2,5,6",
       [](const ZButtonInfo& b) {
         return std::vector<int>(b.m_Sounds, b.m_Sounds + 4) == std::vector<int>{5, 6, -1, -1};
       }},
      {"#BSS=2,5,6,7,8",
       [](const ZButtonInfo& b) { return std::vector<int>(b.m_Sounds, b.m_Sounds + 4) == std::vector<int>{5, 6, 7, 8}; }},
      {"#BDO=2", [](const ZButtonInfo& b) { return b.m_Checked; }},
      {"#BDD=2", [](const ZButtonInfo& b) { return !b.m_Enabled; }},
      {"#BDH=2", [](const ZButtonInfo& b) { return !b.m_Visible; }},
      {"#BDR=-1,2", [](const ZButtonInfo& b) { return !b.m_Returns; }},
      {"#BTR=2,2", [](const ZButtonInfo& b) { return b.m_FitMode == 2; }},
      {"#BNF=2,1,3,4,5",
       [](const ZButtonInfo& b) { return Links(b.m_Links) == std::vector<int>{-1, -1, 3, -1, 4, -1, 5, -1, 1, -1}; }},
      {"#BNE=2,1,3,4,5,6,7,8,9",
       [](const ZButtonInfo& b) { return Links(b.m_Links) == std::vector<int>{-1, 7, 3, 9, 4, -1, 5, 6, 1, 8}; }},
      {"#BCI=2,1,2,3,4,1,5,6,7",
       [](const ZButtonInfo& b) {
         return b.m_ChoiceRect.left == 1 && b.m_ChoiceRect.top == 2 && b.m_ChoiceRect.right == 3 &&
                b.m_ChoiceRect.bottom == 4 && b.m_ChoiceFlag && b.m_ChoiceValues[0] == 5 && b.m_ChoiceValues[2] == 7 &&
                b.m_HasChoiceInfo && b.m_ChoiceKind == 1;
       }},
      {"#BDM=2,-3,4", [](const ZButtonInfo& b) { return b.m_CursorX == -3 && b.m_CursorY == 4; }},
  };
  for (const auto& c : cases) {
    Read(c.line);
    EXPECT_TRUE(c.check(B(2))) << c.line;
    // Read does not empty the capture, so an error line from one case would fail the later ones
    // too.
    EXPECT_TRUE(m_Capture.lines.empty()) << c.line;
    // Only the button named changes.
    EXPECT_EQ(B(1).m_X, 0) << c.line;
    EXPECT_TRUE(B(1).m_Enabled && B(1).m_Visible && B(1).m_Returns && !B(1).m_Checked) << c.line;
    EXPECT_EQ(B(3).m_Images[0], -1) << c.line;
  }
}

// The number -1 in #BNE and #BNF addresses m_Common instead of a record, whereas in #BDO it is a
// bad number.
TEST_F(ButtonDefinitions, NegativeNumbersSetTheCommonLinks) {
  Read("#BNE=-1,1,2,3,4,5,6,7,8");
  EXPECT_EQ(Links(m_Common.m_Links), (std::vector<int>{-1, 6, 2, 8, 3, -1, 4, 5, 1, 7}));
  // #BNF clears the diagonals #BNE (or anything before) set.
  Read("#BNF=-1,9,8,7,6", true);
  // Without keepCommon the second read would start from fresh settings, and the cleared diagonals
  // 1, 3, 7 and 9 would prove nothing.
  EXPECT_EQ(Links(m_Common.m_Links), (std::vector<int>{-1, -1, 8, -1, 7, -1, 6, -1, 9, -1}));
  EXPECT_TRUE(m_Capture.lines.empty());
}

// Each key turns its setting on by being there and stores its sound; 0 is a real number here, as
// #BOP=0 shows, and -1 means that none was given.
TEST_F(ButtonDefinitions, CancelAndOutsideClickNeedANumber) {
  const struct {
    const char* lines;
    bool cancel;
    int cancelSound;
    bool outside;
    int outsideSound;
  } cases[] = {
      {"", false, -1, false, -1},
      {"#BCP=4", true, 4, false, -1},
      {"#BOP=0", false, -1, true, 0},
      {"#BCP=2\n#BOP=3", true, 2, true, 3},
  };
  for (const auto& c : cases) {
    Read(c.lines);
    EXPECT_EQ(m_Common.m_CancelOn, c.cancel) << c.lines;
    EXPECT_EQ(m_Common.m_CancelSound, c.cancelSound) << c.lines;
    EXPECT_EQ(m_Common.m_OutsideOn, c.outside) << c.lines;
    EXPECT_EQ(m_Common.m_OutsideSound, c.outsideSound) << c.lines;
  }
}

TEST_F(ButtonDefinitions, ABadButtonNumberEndsTheReading) {
  // There is no record for 99 or 4, and #BDO refuses -1. #BPS takes several tuples on a line, so
  // 1,5,5 is applied before 99 stops the reading.
  const struct {
    const char* lines;
    const char* key;
  } cases[] = {
      {"#BPS=1,5,5,99,6,6\n#BAB=1,7,7\n#BDM=1,7,7", "#BPS"},
      {"#BPS=1,5,5\n#BDO=-1\n#BDM=1,7,7", "#BDO"},
      {"#BPS=1,5,5\n#BNF=4,1,1,1,1\n#BDM=1,7,7", "#BNF"},
  };
  for (const auto& c : cases) {
    Read(c.lines);
    // The tuples before the bad one stay; the keys read after it are not.
    EXPECT_EQ(B(1).m_X, 5) << c.lines;
    EXPECT_EQ(B(1).m_Width, 0) << c.lines;
    EXPECT_EQ(B(1).m_CursorX, 0) << c.lines;
    EXPECT_EQ(m_Capture.lines,
              std::vector<std::string>{"【エラー】 定義行"_sj + std::string(c.key) + " の「ボタン番号」が不正な値です."_sj});
    // The next case compares the whole list, so this case's error must go first.
    m_Capture.lines.clear();
  }
  // An incomplete tuple ends it too.
  Read("#BPS=1,5\n#BAB=1,7,7");
  // #BPS=1,5 lacks the second coordinate, so the #BAB after it is not applied.
  EXPECT_EQ(B(1).m_Width, 0);
  EXPECT_FALSE(m_Capture.All().empty());
}

}  // namespace
