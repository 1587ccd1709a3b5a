// The scripted input of headless runs: the event file, the virtual cursor
// and its smooth moves.
#include <gtest/gtest.h>

#include "engine/engine_input.h"
#include "engine_test_support.h"
#include "testing/report_capture.h"

namespace {

using zvn::testing::TempFolder;

TEST(ScriptedInput, ReadsEventsAndReportsBadLines) {
  TempFolder folder;
  // Seven lines are refused: an unknown event, a frame that is no number, a move without y, dir 5,
  // key 13, a surplus word and frame 0. The "#" line and the empty line are passed over without a
  // report.
  folder.Write("in.txt", {"# pointer and buttons", "2 move 100 50", "3 left", "3 hold right", "4 dir 6", "5 key 3",
                          "6 skip", "7 escape", "", "8 jump", "x left", "9 move 1", "10 dir 5", "11 key 13",
                          "12 left extra", "0 left"});
  zvn::testing::ReportCapture report;
  ZScriptedInput input;
  ASSERT_TRUE(input.LoadScript((folder.Path() / "in.txt").string()));
  int bad = 0;
  for (const std::string& line : report.lines) bad += line.find("bad input line") != std::string::npos;
  EXPECT_EQ(bad, 7);
  EXPECT_TRUE(report.Contains("in.txt(10): bad input line \"8 jump\""));

  // Each Update is one frame, counted from 1, so the checks must follow the script's frame numbers
  // in step.
  input.Update();  // frame 1
  EXPECT_FALSE(input.IsCurMoved());
  input.Update();  // 2
  int x = 0, y = 0;
  input.GetCurMousePos(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_TRUE(input.IsCurMoved());
  input.Update();  // 3
  EXPECT_FALSE(input.IsCurMoved());
  EXPECT_TRUE(input.IsLeftPush() && input.IsCurLeftPush() && input.IsLeftPress());
  // "hold right" gives a press without a push, while "left" gives both.
  EXPECT_TRUE(input.IsRightPress());
  EXPECT_FALSE(input.IsRightPush());
  input.Update();  // 4
  EXPECT_EQ(input.GetCurDirPush(), 6);
  // A plain "left" lasts for its one frame only.
  EXPECT_FALSE(input.IsLeftPress());
  input.Update();  // 5
  EXPECT_EQ(input.GetFunctionKeyPush(), 3);
  input.Update();  // 6
  EXPECT_TRUE(input.IsSkipPress());
  input.Update();  // 7
  EXPECT_TRUE(input.IsEscapePress());
  EXPECT_FALSE(input.LoadScript((folder.Path() / "none.txt").string()));
}

TEST(ScriptedInput, TheVirtualCursorGlidesAsTheWindowsDoes) {
  ZScriptedInput input;
  input.SetMousePos(0, 0);
  input.Update();
  // 100 pixels at speed 10: 11 steps, the last two eased.
  EXPECT_EQ(input.MoveMouseTo(100, 0, 10, 0), 1);
  std::vector<int> xs;
  while (input.IsMouseMoving()) {
    input.Update();
    int x = 0, y = 0;
    input.GetCurMousePos(x, y);
    // Frames in which the cursor stands still are left out, so the strict increase below can hold.
    if (input.IsCurMoved()) xs.push_back(x);
  }
  ASSERT_FALSE(xs.empty());
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);
  EXPECT_EQ(xs.size(), 9u);
  // The first of the 11 steps: 100 / 11 is 9 in whole pixels.
  EXPECT_EQ(xs.front(), 9);
  int x = 0, y = 0;
  input.GetMousePos(x, y);
  EXPECT_LE(x, 100);
}

}  // namespace
