// Animation scripts of the cell control: what a handle shows frame by
// frame, the per-handle operations, the commands and the lines an
// animation cannot run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "cell_testing.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

namespace {

// Status values are fixed-point numbers with 100,000,000 to the unit: a status of 1.5 is expected
// as 150000000.
constexpr ZFixed kOne = zvn::kFixedOne;

// A test writes an animation script, has the control load it, requests or sets an animation on a
// handle, and advances it with Step, one Update being one 20 ms frame. The result is read through
// Shown, Pos and the draw info, and warnings are counted in the captured log. In the scripts ":1"
// is the label where animation 1 starts, and "@" begins a command.
class CellAnim : public cell_testing::Screen {
 protected:
  // The base class is set up first and torn down last. Warnings are switched on because tests
  // count them, and the expected step numbers rest on the frame time of 20.
  void SetUp() override {
    Screen::SetUp();
    SetReportShowWarning(true);
    zvn::SetFrameTime(20);
  }
  void TearDown() override {
    SetReportShowWarning(false);
    zvn::SetFrameTime(20);
    Screen::TearDown();
  }
  // The lines (LF-separated) as the control's definition file at `name`;
  // cells 0 to count - 1, cell c being (10 + c) x (20 + c) pixels.
  void LoadScript(ZCellControl& cells, ZScriptFile& file, const std::string& lines, int count = 5,
             const std::string& name = "anim.zan") {
    WriteLines(name, lines);
    ASSERT_TRUE(file.Load(name, -1));
    cells.SetDefinitionFile(&file);
    // The cells must exist before they can be filled. Their differing widths are what Shown turns
    // back into a cell number.
    cells.CellAdd(count, 0);
    for (int c = 0; c < count; ++c) cells.CellCreateFill(c, 10 + c, 20 + c, 0xFF000000u | static_cast<uint32_t>(c), true);
  }
  void Script(const std::string& lines, int count = 5, const std::string& name = "anim.zan") {
    LoadScript(m_Cells, m_File, lines, count, name);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) m_Cells.Update();
  }
  // The cell the handle shows, -1 none.
  static int Shown(const ZCellControl& cells, int h) {
    // Holds while the cells have the sizes LoadScript gave them: width 13 is cell 3. A handle
    // without a cell gives -1.
    const ZCell* cell = cells.DrawGetCell(h);
    return cell ? cell->m_Width - 10 : -1;
  }
  int Shown(int h) const { return Shown(m_Cells, h); }
  std::tuple<int, int> Pos(int h) const { return {m_Cells.DrawGetInfo(h)->m_X, m_Cells.DrawGetInfo(h)->m_Y}; }
  int Warnings() const {
    int n = 0;
    for (const std::string& l : m_Capture.lines) n += l.find("【警告】"_sj) == 0;
    return n;
  }

  ZScriptFile m_File;
  ZCellControl m_Cells;
};

// A request leaves the handle playing until the next step, which shows the cell and ends. Five
// cells exist, so 5 and 7 show nothing, yet the requested number is kept.
TEST_F(CellAnim, ANumberWithoutALabelIsAStillPictureOfThatCell) {
  Script(":1\n@CED");
  const struct {
    int number, cell;
  } cases[] = {{3, 3}, {0, 0}, {4, 4}, {7, -1}, {5, -1}};
  int h = 0;
  for (const auto& c : cases) {
    m_Cells.AnimRequest(h, c.number);
    EXPECT_TRUE(m_Cells.AnimIsPlaying(h));
    Step();
    EXPECT_EQ(Shown(h), c.cell) << c.number;
    EXPECT_FALSE(m_Cells.AnimIsPlaying(h)) << c.number;
    EXPECT_EQ(m_Cells.AnimGetNumber(h), c.number);
    ++h;
  }
}

TEST_F(CellAnim, ThePassOfTheQueueTakesTheNewestRequest) {
  Script(
      ":1\n@ADR 1,0,0\n@CWT 40\n@CCP\n@ALP\n"
      ":4\n@ADR 4,0,0\n@CWT 1000\n"
      ":5\n@ADR 3,0,0\n@CWT 1000\n"
      ":6\n@ADR 2,0,0\n@ACS 6\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(Shown(0), 1);
  for (int n : {4, 5, 6}) m_Cells.AnimRequest(0, n);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 1);
  // The 40 ms wait begun in step 1 lets @CCP run in step 3, the second of these two. It takes 6,
  // and the older requests 4 and 5 are dropped without running.
  Step(2);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 6);
  EXPECT_EQ(Shown(0), 2);
  EXPECT_EQ(m_Cells.AnimGetValue(0), 6 * kOne);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(0));

  // The newest request negative: the animation goes and the handle shows
  // nothing; an earlier positive one is dropped.
  m_Cells.AnimRequest(1, 1);
  Step();
  m_Cells.AnimRequest(1, 5);
  m_Cells.AnimRequest(1, -1);
  Step(2);
  EXPECT_EQ(m_Cells.AnimGetNumber(1), -1);
  EXPECT_EQ(m_Cells.AnimGetValue(1), zvn::kFixedNone);
  EXPECT_EQ(Shown(1), -1);
  Step();
  EXPECT_EQ(Shown(1), -1);

  // Nothing queued: CCP passes.
  m_Cells.AnimRequest(2, 1);
  // Six steps take the loop past @CCP in steps 3 and 5 with an empty queue.
  Step(6);
  EXPECT_EQ(m_Cells.AnimGetNumber(2), 1);
  EXPECT_EQ(Shown(2), 1);
}

TEST_F(CellAnim, RequestsOfNegativeNumbers) {
  Script(":1\n@ADR 2,0,0\n@CWT 1000");
  m_Cells.AnimRequest(0, -1);  // no state: nothing
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
  // The request changed no animation, but naming handle 0 has added it.
  EXPECT_EQ(m_Cells.GetDrawCount(), 1);

  m_Cells.AnimSet(0, 1);  // stopped: a negative request removes it
  m_Cells.AnimStart(0);
  Step();
  EXPECT_EQ(Shown(0), 2);
  m_Cells.AnimStop(0);
  m_Cells.AnimRequest(0, -1);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
  EXPECT_EQ(Shown(0), -1);

  m_Cells.AnimRequest(0, 1);  // running: queued, nothing else
  m_Cells.AnimRequest(0, -1);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(0));
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 1);
}

TEST_F(CellAnim, SuspendStartAndStopSetTheStatusValue) {
  Script(":1\n@AES 3,2\n@ACS 5\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  EXPECT_EQ(m_Cells.AnimGetValue(0), 0);
  Step();
  // @AES 3,2 gives the end value 3 and the suspend value 2, @ACS the status 5. Suspending shows 2
  // and starting brings 5 back; stopping shows 3, and a start after that begins from 0 rather than
  // 5.
  const struct {
    void (ZCellControl::*op)(int);
    ZFixed value;
    bool playing;
  } sequence[] = {
      {&ZCellControl::AnimSuspend, 2 * kOne, false}, {&ZCellControl::AnimStart, 5 * kOne, true},
      {&ZCellControl::AnimStart, 5 * kOne, true},    {&ZCellControl::AnimStop, 3 * kOne, false},
      {&ZCellControl::AnimStart, 0, true},
  };
  int i = 0;
  for (const auto& s : sequence) {
    (m_Cells.*s.op)(0);
    EXPECT_EQ(m_Cells.AnimGetValue(0), s.value) << i;
    EXPECT_EQ(m_Cells.AnimIsPlaying(0), s.playing) << i;
    ++i;
  }
  // A stopped animation has lost its number and its lines.
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
}

TEST_F(CellAnim, AWaitSpansWholeFrames) {
  // The line after the wait runs in step 1 + ms / 20, the quotient rounded up: 30 ms gives 1 + 2 =
  // 3, 100 ms gives 6. Zero and negative waits do not hold the animation, so the line runs in step
  // 1.
  const struct {
    const char* wait;
    int steps;  // the step in which the line after the wait runs
  } cases[] = {{"30", 3}, {"20", 2}, {"100", 6}, {"0", 1}, {"-50", 1}, {"21", 3}};
  for (const auto& c : cases) {
    ZCellControl cells;
    ZScriptFile file;
    LoadScript(cells, file, std::string(":1\n@ADR 0,0,0\n@CWT ") + c.wait + "\n@ADR 1,0,0\n@CED", 2, "w.zan");
    cells.AnimRequest(0, 1);
    int step = 0;
    while (step < 10 && Shown(cells, 0) != 1) {
      cells.Update();
      ++step;
    }
    EXPECT_EQ(step, c.steps) << c.wait;
  }
}

TEST_F(CellAnim, WaitsSaturateInsteadOfWrapping) {
  // Wrapped, the second wait would be 294,967,296 ms.
  Script(":1\n@CWT -2000000000\n@CWT -2000000000\n@ADR 1,0,0\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(Shown(0), 1);
}

TEST_F(CellAnim, AnchorCodesMoveTheFrameByTheCellSize) {
  // With a 100 x 60 cell at 200, 100, codes 1, 4, 7 keep x, 2, 5, 8 take off 50 and 3, 6, 9 take
  // off 100; the rows 1 to 3, 4 to 6 and 7 to 9 take 0, 30 and 60 off y. Outside that range 0 and
  // -3 act as 1, and 10 acts as 7.
  const struct {
    int anchor, x, y;
  } cases[] = {{0, 200, 100}, {1, 200, 100}, {2, 150, 100}, {3, 100, 100}, {4, 200, 70},  {5, 150, 70},
               {6, 100, 70},  {7, 200, 40},  {8, 150, 40},  {9, 100, 40},  {10, 200, 40}, {-3, 200, 100}};
  for (const auto& c : cases) {
    ZAnimInfo anim;
    anim.m_Frame.m_OffsetX = 200;
    anim.m_Frame.m_OffsetY = 100;
    anim.m_Frame.m_Anchor = c.anchor;
    anim.UpdateFramePos(100, 60);
    EXPECT_EQ(std::make_tuple(anim.m_Frame.m_X, anim.m_Frame.m_Y), std::make_tuple(c.x, c.y)) << c.anchor;
  }
  // Halves are integer halves.
  ZAnimInfo odd;
  odd.m_Frame.m_Anchor = 5;
  odd.UpdateFramePos(11, 21);
  EXPECT_EQ(std::make_tuple(odd.m_Frame.m_X, odd.m_Frame.m_Y), std::make_tuple(-5, -10));
}

TEST_F(CellAnim, AnAnchoredFrameFollowsTheBasePosition) {
  Script(":1\n@ADA 1,200,100,5\n@CWT 1000");
  // Replaces cell 1 after the script is loaded, so anchor 5 takes off 50 and 30: 200, 100 becomes
  // 150, 70.
  m_Cells.CellCreateFill(1, 100, 60, 0xFF000000, true);
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(Pos(0), std::make_tuple(150, 70));
  m_Cells.AnimSetPos(0, 10, -20);
  EXPECT_EQ(Pos(0), std::make_tuple(150, 70));  // at the next step
  Step();
  EXPECT_EQ(Pos(0), std::make_tuple(160, 50));
  // A stopped animation still moves.
  m_Cells.AnimStop(0);
  m_Cells.AnimSetPos(0, 0, 0);
  Step();
  EXPECT_EQ(Pos(0), std::make_tuple(150, 70));
}

TEST_F(CellAnim, ACellBeyondTheLastKeepsThePreviousFrame) {
  Script(":1\n@ADR 1,5,6\n@CWT 20\n@ADA 99,0,0,5\n@CWT 20\n@ADR 99,1,1\n@CWT 20\n@AER\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  // The lines naming cell 99 still run their waits, but neither the picture nor the position
  // changes, so 5, 6 holds until @AER in step 4.
  for (int step = 0; step < 3; ++step) {
    Step();
    EXPECT_EQ(Shown(0), 1) << step;
    EXPECT_EQ(Pos(0), std::make_tuple(5, 6)) << step;
  }
  Step();
  EXPECT_EQ(Shown(0), -1);
}

TEST_F(CellAnim, SizeLines) {
  const struct {
    const char* args;
    bool sized;
    int w, h;
    bool warned;
  } cases[] = {
      {"", false, 0, 0, false},      {" 30", false, 0, 0, false},    {" 40,50", true, 40, 50, false},
      {" 40,50,30", true, 40, 50, false}, {" 40,50,30,1", true, 7, 8, true},
  };
  for (const auto& c : cases) {
    ZCellControl cells;
    ZScriptFile file;
    LoadScript(cells, file, std::string(":1\n@DSC") + c.args + "\n@CWT 1000", 0, "s.zan");
    // A size set beforehand tells the outcomes apart: fewer than two arguments remove it, two or
    // three replace it, and four leave 7 x 8 in place with a warning.
    cells.DrawSetSize(0, 7, 8);
    const int before = Warnings();
    cells.AnimRequest(0, 1);
    cells.Update();
    const ZDrawInfo& info = *cells.DrawGetInfo(0);
    if (c.warned) {
      ASSERT_TRUE(info.m_Size.has_value());
      EXPECT_EQ(std::make_tuple(info.m_Size->cx, info.m_Size->cy), std::make_tuple(7, 8));
      EXPECT_TRUE(m_Capture.Contains("命令行@DSC の引数が多すぎます."_sj));
    } else if (c.sized) {
      ASSERT_TRUE(info.m_Size.has_value()) << c.args;
      EXPECT_EQ(std::make_tuple(info.m_Size->cx, info.m_Size->cy), std::make_tuple(c.w, c.h));
    } else {
      EXPECT_FALSE(info.m_Size.has_value()) << c.args;
    }
    EXPECT_EQ(Warnings() - before, c.warned ? 1 : 0) << c.args;
  }
}

TEST_F(CellAnim, TooManyArgumentsWarnAndTheLeadingOnesAct) {
  // The 20 before the surplus 9 is each command's wait, so the four commands run in four
  // successive steps. Unlike @DSC with too many arguments, they act on their valid ones in spite
  // of the warning.
  Script(":1\n@ADR 1,2,3,20,9\n@ADA 2,4,5,1,20,9\n@DBL 100,20,9\n@AER 20,9\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(Shown(0), 1);
  EXPECT_EQ(Pos(0), std::make_tuple(2, 3));
  Step();
  EXPECT_EQ(Shown(0), 2);
  EXPECT_EQ(Pos(0), std::make_tuple(4, 5));
  Step();
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_Alpha, 100);
  Step();
  EXPECT_EQ(Shown(0), -1);
  for (const char* command : {"ADR", "ADA", "DBL", "AER"})
    EXPECT_TRUE(m_Capture.Contains(std::string("命令行@"_sj) + command + " の引数が多すぎます."_sj)) << command;
  EXPECT_EQ(Warnings(), 4);
}

TEST_F(CellAnim, ALineAnimationsCannotRunEndsTheStepAndIsPassedNextTime) {
  const char* lines[] = {"just text", "@CCW "};
  for (const char* line : lines) {
    ZCellControl cells;
    ZScriptFile file;
    LoadScript(cells, file, std::string(":1\n@ADR 0,0,0\n") + line + "\n@ADR 1,0,0\n@CWT 1000", 2, "t.zan");
    const int before = Warnings();
    cells.AnimRequest(0, 1);
    cells.Update();
    // The frame was not given to the handle in that step.
    EXPECT_EQ(Shown(cells, 0), -1) << line;
    EXPECT_EQ(Warnings() - before, 1) << line;
    EXPECT_TRUE(m_Capture.Contains(std::string("アニメの実行中に不明な行がありました. → "_sj) + line));
    cells.Update();
    EXPECT_EQ(Shown(cells, 0), 1) << line;
    // One more update would bring a second warning if the line were tried again.
    cells.Update();
    EXPECT_EQ(Warnings() - before, 1) << line;
  }
}

// Ten lines per update bound a script that never waits, so Update returns. The first step runs
// @ACS 1 to 7, @ALP, @ACS 1 and @ACS 2, leaving 2; counting :L1 as well would leave 1.
TEST_F(CellAnim, ALoopWithoutWaitsRunsTenLinesAFrameAndLabelsDoNotCount) {
  Script(":1\n@ACS 1\n@ACS 2\n:L1\n@ACS 3\n@ACS 4\n@ACS 5\n@ACS 6\n@ACS 7\n@ALP");
  m_Cells.AnimRequest(0, 1);
  // Eight lines a round: 1-7, ALP, 1, 2 | 3-7, ALP, 1-4 | 5-7, ALP, 1-6 |
  // 7, ALP, 1-7, ALP | 1-7, ALP, 1, 2.
  for (ZFixed want : {2, 4, 6, 7, 2}) {
    Step();
    EXPECT_EQ(m_Cells.AnimGetValue(0), want * kOne);
  }
}

TEST_F(CellAnim, JumpsToLabelsTheFirstLineAndNowhere) {
  Script(
      "@ACS 7\n@CWT 1000\n"
      ":3\n@ADR 2,0,0\n@CJP \":XX\"\n@ADR 4,0,0\n"
      ":4\n@CJP \"\"\n"
      ":1\n@CJP \"elsewhere\"\n@CIF 0,\":L2\"\n@CIF 0.5,\":L2\"\n@ACS 1\n:L2\n@ACS 2\n@CWT 1000");
  // A missing label: the animation ends as the still picture of its number.
  m_Cells.AnimRequest(0, 3);
  Step();
  EXPECT_EQ(Shown(0), 2);
  Step();
  // The still picture is that of the animation's number, 3; the @ADR 4 behind the jump does not
  // run.
  EXPECT_EQ(Shown(0), 3);
  EXPECT_FALSE(m_Cells.AnimIsPlaying(0));
  // An empty label: the first line of the file.
  m_Cells.AnimRequest(1, 4);
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(1), 7 * kOne);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(1));
  // No colon: nothing; CIF jumps on any number but 0.
  m_Cells.AnimRequest(2, 1);
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(2), 2 * kOne);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(2));
}

TEST_F(CellAnim, StatusEndAndSuspendValuesAreUnscaled) {
  Script(":1\n@ACS 1.5\n@AES 0.25,-2\n@CWT 20\n@CED\n:2\n@ACS 3\n@CED");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(0), 150000000);
  m_Cells.AnimSuspend(0);
  EXPECT_EQ(m_Cells.AnimGetValue(0), -2 * kOne);
  m_Cells.AnimStart(0);
  // Two steps are enough for the 20 ms wait to pass and @CED to run, which replaces the status by
  // the first @AES value, 0.25.
  Step(2);
  EXPECT_FALSE(m_Cells.AnimIsPlaying(0));
  EXPECT_EQ(m_Cells.AnimGetValue(0), 25000000);
  // Without AES the end value is -1.0.
  m_Cells.AnimRequest(1, 2);
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(1), zvn::kFixedNone);
}

TEST_F(CellAnim, OpacityLinesAndTheirWait) {
  // The second argument of @DBL is a wait: 40 ms from step 1 puts the next @DBL in step 3, so step
  // 2 still shows 128.
  Script(":1\n@DBL 128,40\n@DBL 64\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_Alpha, 128);
  Step();
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_Alpha, 128);
  Step();
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_Alpha, 64);
}

TEST_F(CellAnim, ImagesLoadRelativeToTheFileWithTheirOptions) {
  Script(":1\n@ALD 0,\":+:pic.zga\"\n@ALD 1,\"pic.zga\"\n@CWT 1000", 2, "sub/anim.zan");
  // Written after the script is loaded, which is early enough because @ALD reads the picture when
  // it runs. Both names are taken from the script's folder, sub.
  WriteZga("sub/pic.zga", 3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112});
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(m_Cells.CellGetPixel(0, 2, 1), 0xFF101112u);
  EXPECT_EQ(m_Cells.CellGetPixel(1, 0, 0), 0xFF010203u);
  // The handle is pointed at each cell in turn to reach its default info: the name with ":+:"
  // gives draw mode 1, the plain one 0.
  m_Cells.DrawSetCell(0, 0);
  EXPECT_EQ(m_Cells.DrawGetCell(0)->m_DefaultInfo.m_DrawMode, 1);
  m_Cells.DrawSetCell(0, 1);
  EXPECT_EQ(m_Cells.DrawGetCell(0)->m_DefaultInfo.m_DrawMode, 0);
  EXPECT_TRUE(m_Capture.All().empty());
}

TEST_F(CellAnim, EveryHandleKeepsItsOwnVariables) {
  Script(
      ":1\n@CDF #v, #w[3]\n@AGP #v\n@AGP #w[2]\n@CWT 20\n@ACS #v\n@CWT 1000\n"
      ":2\n@CDF #v\n@AGP #v\n@CWT 20\n@ACS #v\n@CWT 1000\n"
      ":3\n@CWT 20\n@ACS #v\n@CWT 1000\n");
  // @AGP stores the animation's own number in the variable and @ACS reads it after a wait, so
  // handles sharing one #v could not end with 1 and 2.
  m_Cells.AnimRequest(0, 1);
  m_Cells.AnimRequest(1, 2);
  Step();
  // Requested a step later, when the other two handles have already declared #v, and it still
  // finds none.
  m_Cells.AnimRequest(2, 3);
  Step(2);
  EXPECT_EQ(m_Cells.AnimGetValue(0), 1 * kOne);
  EXPECT_EQ(m_Cells.AnimGetValue(1), 2 * kOne);
  // Never declared here: an error line, 0.
  EXPECT_EQ(m_Cells.AnimGetValue(2), 0);
  EXPECT_FALSE(m_Capture.lines.empty());
  // A new animation starts without the old one's variables.
  m_Cells.AnimSet(0, 3);
  m_Cells.AnimStart(0);
  const size_t lines = m_Capture.lines.size();
  Step(2);
  EXPECT_EQ(m_Cells.AnimGetValue(0), 0);
  EXPECT_GT(m_Capture.lines.size(), lines);
}

TEST_F(CellAnim, AVariableOfAbsurdSizeIsRefused) {
  // One @CDF line names both: #big is refused while #ok is made, and its last index 65535 can be
  // written and read. Reading #big later gives 0.
  Script(":1\n@CDF #big[70000], #ok[65536]\n@AGP #ok[65535]\n@ACS #ok[65535]\n@CWT 20\n@ACS #big\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(0), 1 * kOne);
  EXPECT_TRUE(m_Capture.Contains("#big"));
  Step();
  EXPECT_EQ(m_Cells.AnimGetValue(0), 0);
}

TEST_F(CellAnim, PositionsAtTheEndsOfTheRangeStayOffTheScreen) {
  Script(":1\n@ADR 0,2147483647,2147483647\n@DSC 2147483647,2147483647\n@ALD 2147483647,\"<2*2:FFFFFF>\"\n@CWT 1000\n"
         ":2\n@ADR 1,-2147483648,-2147483648\n@CWT 1000");
  // Script position, base position, cell offset and control position all lie at or next to the
  // ends of the range. Added in 32 bits they could come back onto the screen: 2147483647 +
  // 2147483647 wraps to -2.
  m_Cells.CellSetOffset(0, 2147483647, 2147483647);
  m_Cells.CellSetOffset(1, -2147483647, -2147483647);
  m_Cells.AnimRequest(0, 1);
  m_Cells.AnimSetPos(0, 2147483647, 2147483647);
  m_Cells.AnimRequest(1, 2);
  m_Cells.AnimSetPos(1, -2147483647, -2147483647);
  m_Cells.SetPos(2147483647, -2147483647);
  Step();
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(Shown(1), 1);
  DrawAll(m_Cells);
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(At(x, y), 0u) << x << "," << y;
}

TEST_F(CellAnim, ChangingToTheSameNumberKeepsTheAnimationGoing) {
  Script(":1\n@ADR 1,0,0\n@CWT 40\n@ADR 2,0,0\n@CWT 1000\n:3\n@ADR 3,0,0\n@CWT 1000");
  m_Cells.AnimRequest(0, 1);
  Step();
  m_Cells.AnimChange(0, 1);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(0));
  // The wait begun in the first step ends in the third; had AnimChange restarted the animation,
  // cell 1 would still be showing here.
  Step(2);
  EXPECT_EQ(Shown(0), 2);
  m_Cells.AnimChange(0, 3);
  // A different number replaces the animation but does not start it.
  EXPECT_FALSE(m_Cells.AnimIsPlaying(0));
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 3);
  EXPECT_EQ(m_Cells.AnimGetValue(0), zvn::kFixedNone);
  m_Cells.AnimChange(1, -1);  // no state: nothing
  EXPECT_EQ(m_Cells.AnimGetNumber(1), -1);
  m_Cells.AnimChange(0, -1);  // removes the state
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
  EXPECT_EQ(Shown(0), -1);
}

TEST_F(CellAnim, SteppingPastTheLastLineStopsAsAnEndWithOneWarning) {
  Script(":1\n@AES 4,0\n@ADR 1,0,0");
  m_Cells.AnimRequest(0, 1);
  // The lines run out after @ADR, and the steps that follow must not warn again. The end value 4
  // is taken as with @CED, and cell 1 stays on show.
  Step(3);
  EXPECT_FALSE(m_Cells.AnimIsPlaying(0));
  EXPECT_EQ(m_Cells.AnimGetValue(0), 4 * kOne);
  EXPECT_EQ(Shown(0), 1);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(m_Capture.Contains("anim.zan"));
}

TEST_F(CellAnim, HandleNumbersFollowTheHandleRule) {
  Script(":1\n@CED");
  m_Cells.AnimSet(-1, 1);
  m_Cells.AnimRequest(-2, 1);
  EXPECT_EQ(m_Cells.AnimGetNumber(-1), -1);
  // One line for each of the three calls, the reading one included.
  EXPECT_EQ(m_Capture.lines.size(), 3u);
  EXPECT_TRUE(m_Capture.Contains("不適切なアニメ・ハンドルが指定されています."_sj));
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
  // Operations on a handle without a state only add handles.
  m_Cells.AnimStart(3);
  m_Cells.AnimSetPos(4, 1, 1);
  // Handles count from 0 and are filled up to the one named, so 4 makes five.
  EXPECT_EQ(m_Cells.GetDrawCount(), 5);
  EXPECT_FALSE(m_Cells.AnimIsPlaying(4));
  EXPECT_EQ(m_Cells.AnimGetValue(4), zvn::kFixedNone);
  m_Cells.AnimSet(ZCellControl::kMaxDrawHandle + 1, 1);
  EXPECT_EQ(m_Cells.GetDrawCount(), 5);
}

}  // namespace
