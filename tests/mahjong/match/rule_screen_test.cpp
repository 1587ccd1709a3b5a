// The rules screen: the buttons it checks from "#rul", the info line of
// the row under the pointer, the defaults, storing on OK and cancel, and a
// button page that is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match_test_support.h"

namespace {

using zvn::testing::kRuleButtons;
using zvn::testing::kRuleInfo;
using zvn::testing::MatchTest;

// Drives the rules screen by calling its open and execute steps directly instead of through a host
// mode. ExecuteRuleScreen returns 0 while the screen stays open and 1 once it has closed; the call
// inside Open only starts the input and uses up no scripted button result, so the results begin
// with the next call. What was chosen is compared through the "#rul" values and the checked
// buttons.
class RuleScreen : public MatchTest {
 protected:
  // Opens the screen and runs its first step (the input starts).
  void Open() {
    MJRule().OpenRuleScreen(false);
    Frames(20);
    ASSERT_EQ(layers.GetState(), ZLayerBase::kStateIdle);
    ASSERT_EQ(MJRule().ExecuteRuleScreen(), 0);
  }
  std::vector<int> Values(int first) const {
    std::vector<int> v;
    // Neighbouring slots get different choices, so a shift by one slot shows; first moves the
    // pattern to give another set.
    for (int i = 0; i < kRuleSlots; ++i) v.push_back((i + first) % 3);
    return v;
  }
  static std::set<int> CheckedFor(const std::vector<int>& values) {
    std::set<int> out;
    // A slot's three buttons lie 40 apart: slot 1 with choice 2 is button 81.
    for (int i = 0; i < kRuleSlots; ++i) out.insert(i + 40 * values[static_cast<std::size_t>(i)]);
    return out;
  }
};

TEST_F(RuleScreen, OpeningChecksTheChoiceOfEverySlot) {
  WriteRuleFiles();
  const std::vector<int> values = Values(1);
  SetRul(values);
  Open();
  ASSERT_NE(Buttons(), nullptr);
  EXPECT_EQ(Buttons()->Checked(), CheckedFor(values));
  EXPECT_EQ(files.Lines(kRuleButtons + ".StartInput").size(), 1u);
  EXPECT_EQ(files.Lines(kRuleInfo + ".DrawReserve"), std::vector<std::string>{kRuleInfo + ".DrawReserve(1)"});
}

TEST_F(RuleScreen, EveryRowShowsTheInfoOfItsSlot) {
  WriteRuleFiles();
  Open();
  // Rows 0 to 21 in the left column, 22 to 43 in the right one.
  const int expected[44] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  -1, -1, 9,  10, 11, 12, -1, -1, 13, 14, 15, 16,
                            -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1, -1, 26, 27, 28, 29, 30, 31, 32, 33, 34, -1};
  // Rows are 20 pixels high from y 70, and the added 19 tests their last line: row 21 is read at
  // 509. Rows 10 and 11 both expect -1 and still log all three calls, so it is the change of row
  // that redraws the line, not a change of slot.
  for (int row = 0; row < 44; ++row) {
    files.log.clear();
    const int x = row < 22 ? 30 : 764;
    const int y = 70 + 20 * (row % 22) + 19;
    input.SetMousePos(x, y);
    ASSERT_EQ(MJRule().ExecuteRuleScreen(), 0);
    const std::vector<std::string> want = {kRuleInfo + ".AnimSet(0," + std::to_string(expected[row]) + ")",
                                           kRuleInfo + ".AnimSetPos(0,0,540)", kRuleInfo + ".AnimStart(0)"};
    EXPECT_EQ(files.Lines(kRuleInfo), want) << "row " << row;
  }
  // The same row again shows nothing new; leaving the columns clears it.
  files.log.clear();
  ASSERT_EQ(MJRule().ExecuteRuleScreen(), 0);
  EXPECT_TRUE(files.Lines(kRuleInfo).empty());
  input.SetMousePos(400, 200);
  ASSERT_EQ(MJRule().ExecuteRuleScreen(), 0);
  EXPECT_EQ(files.Lines(kRuleInfo),
            (std::vector<std::string>{kRuleInfo + ".AnimSet(0,-1)", kRuleInfo + ".AnimStart(0)"}));
  EXPECT_EQ(MJRule().m_ScreenRow, -1);
}

TEST_F(RuleScreen, DefaultsThenOkStoreTheDefaults) {
  WriteRuleFiles();
  files.buttonResults[kRuleButtons] = {-1, 201, -1, 200};
  SetRul(std::vector<int>(kRuleSlots, 0));
  Open();
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 0);
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 0);
  // Button 201 changes the buttons on the screen; the stored values stay at 0 until OK.
  EXPECT_EQ(Rul(), std::vector<int>(kRuleSlots, 0));
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 0);
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 1);
  std::vector<int> defaults;
  for (int i = 0; i < kRuleSlots; ++i) defaults.push_back(ZMJRule::DefaultValue(i));
  EXPECT_EQ(Rul(), defaults);
  // One default is pinned to a value other than 0. If they were all 0, the comparison above would
  // also pass with nothing stored.
  EXPECT_EQ(defaults[16], 2);
  EXPECT_EQ(files.Lines(kRuleButtons + ".EndInput").size(), 1u);
  EXPECT_EQ(MJRule().m_ScreenState, -1);
}

TEST_F(RuleScreen, CancelStoresTheScreenAsItStands) {
  WriteRuleFiles();
  files.buttonResults[kRuleButtons] = {-2};
  std::vector<int> values = Values(2);
  // A value that is no choice checks nothing and stores as 2.
  values[5] = 7;
  // Slot 5 with the value 7 would be button 285, which is none of its three.
  SetRul(values);
  Open();
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 1);
  values[5] = 2;
  EXPECT_EQ(Rul(), values);
}

TEST_F(RuleScreen, AMissingButtonPageClosesAtOnceAndStoresNothing) {
  WriteRuleFiles(false);
  const std::vector<int> values = Values(0);
  SetRul(values);
  // The fixture's Open is not used, because it expects the first execute to return 0 and here it
  // returns 1.
  MJRule().OpenRuleScreen(false);
  const auto missing = std::count_if(report.lines.begin(), report.lines.end(), [](const std::string& l) {
    return l.find("が見つかりません."_sj) != std::string::npos;
  });
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(report.Contains(kRuleButtons + "が見つかりません."_sj));
  EXPECT_EQ(MJRule().ExecuteRuleScreen(), 1);
  EXPECT_EQ(Rul(), values);
}

TEST_F(RuleScreen, TheCaptureFormKeepsTheOtherLayers) {
  WriteRuleFiles();
  // Puts a page on a layer outside the rules screen to see whether it survives. The capture form
  // has to be tried first, since the normal form removes that page.
  layers.GetLayer(3)->LoadReadyFile(kRuleInfo);
  layers.StartScreenTrans();
  Frames(3);
  MJRule().OpenRuleScreen(true);
  EXPECT_EQ(layers.GetScreenTransStep(), 256);
  Frames(5);
  ASSERT_NE(layers.FindLayer(3), nullptr);
  EXPECT_EQ(layers.FindLayer(3)->GetPageName(), kRuleInfo);
  MJRule().OpenRuleScreen(false);
  EXPECT_EQ(layers.GetScreenTransStep(), 43);
  Frames(20);
  EXPECT_TRUE(layers.FindLayer(3) == nullptr || layers.FindLayer(3)->GetPageName().empty());
}

}  // namespace
