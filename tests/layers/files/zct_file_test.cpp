// The counter layer file: formats and conditions from the definition
// lines, numbers drawn one handle per character, file counters, counters
// by number and one-shots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layers/cell_testing.h"
#include "layers/files/zct_file.h"
#include "platform/sj.h"

namespace {

// Loads small counter definitions into a ZZctFile and reads back, through the ZCellControl it
// draws on, which animation each handle plays and where it sits. A counter gets its run of handles
// from CounterSetFormat, or at load if it comes from #NMC; its value turns into animations only
// while it is shown. Hence the usual order here: format, then position or value, then show.
// Handles are numbered in the order they were added, so the tests find a counter's handles by
// counting those before it. One-shots add theirs behind these and leave through the file's own
// Update.
constexpr ZFixed kOne = zvn::kFixedOne;

class ZctFile : public cell_testing::Screen {
 protected:
  // Cells 0 to 39, one pixel wide each, and the given lines.
  ZZctFile& Open(const std::string& lines) {
    // One grey is enough: the tests compare animation numbers, positions and handle counts, not
    // pixels.
    WriteZga("cells.zga", 40, 1, std::vector<uint32_t>(40, 0xFF808080));
    WriteLines("count.zct", "$CGF=\"cells.zga\"\n#UNT=0,0,40,1\n" + lines);
    std::unique_ptr<ZLayerFile> file = CreateLayerFile(GetLayerFileType("count.zct"), "count.zct");
    m_File.reset(dynamic_cast<ZZctFile*>(file.release()));
    EXPECT_NE(m_File, nullptr);
    // The control has to be in place before Load, which already adds handles when the lines hold
    // #NMC counters.
    m_File->SetCellControl(&m_Cells);
    m_File->Load("count.zct");
    return *m_File;
  }
  // The animation numbers of n handles from first on; -1 stands for a handle that plays none.
  std::vector<int> Anims(int first, int n) {
    std::vector<int> r;
    for (int h = first; h < first + n; ++h) r.push_back(m_Cells.AnimGetNumber(h));
    return r;
  }
  // Where the handles show after the control's next step.
  std::vector<int> Xs(int first, int n) {
    m_Cells.Update();
    std::vector<int> r;
    for (int h = first; h < first + n; ++h) r.push_back(m_Cells.DrawGetInfo(h)->m_X);
    return r;
  }
  ZCellControl m_Cells;
  // Declared after m_Cells and so destroyed before it: the file was given a pointer to that
  // control.
  std::unique_ptr<ZZctFile> m_File;
};

TEST(CounterCondition, EveryKindAtItsBounds) {
  // One below, at and one above each of the bounds 10 and 20. These are raw ZFixed values, which
  // is enough because only their order matters.
  const ZFixed values[] = {9, 10, 11, 19, 20, 21};
  const struct {
    int kind;
    std::vector<bool> matches;
  } cases[] = {
      {0, {false, false, true, true, false, false}}, {1, {false, true, true, true, true, false}},
      {2, {false, false, true, true, true, true}},   {3, {false, true, true, true, true, true}},
      {4, {true, true, true, true, false, false}},   {5, {true, true, true, true, true, false}},
      {6, {false, true, false, false, false, false}}, {7, {true, false, true, true, true, true}},
      {8, {false, false, false, false, false, false}}, {-1, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // 20 is the upper and 10 the lower bound. Kinds 0 and 1 test between both, 2 and 3 against the
    // lower, 4 and 5 against the upper, the odd kind of each pair including the bound. Kinds 6 and
    // 7 are equal and unequal to the lower bound; 8 and -1 match nothing.
    const ZCounterCondition condition{0, c.kind, 20, 10};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(condition.Matches(values[i]), c.matches[i]) << c.kind << " " << values[i];
  }
}

TEST_F(ZctFile, DigitsPlayTheirAnimationsAlignedOnTheTotalAdvance) {
  // An #NMD tuple has seven numbers: format, x and y step, align, animation of digit 0, then those
  // of prefix and suffix, -1 for none. With 10 as the digit base, 120 plays 11, 12, 10.
  auto& f = Open("$NMF=\"X3D0\",\"X3D0\",\"X3D0\"\n#NMD=0,16,0,7,10,-1,-1,1,16,0,9,10,-1,-1,2,0,8,3,10,-1,-1");
  ASSERT_EQ(f.Formats().size(), 3u);
  EXPECT_EQ(f.Formats()[0].m_Cells, 3);
  const struct {
    int format;
    std::vector<int> xs;
    std::vector<int> ys;
  } cases[] = {
      {0, {100, 116, 132}, {50, 50, 50}},
      // Align 9: left by the whole advance of 48.
      {1, {52, 68, 84}, {50, 50, 50}},
      // Align 3 with a downward step: left by nothing, up by nothing.
      {2, {100, 100, 100}, {50, 58, 66}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // CounterSetFormat appends the counter's handles, so the count before it is the first of them:
    // 0, 3 and 6 for the three cases.
    const int first = m_Cells.GetDrawCount();
    f.CounterSetFormat(c.format, c.format);
    f.CounterSetPos(c.format, 100, 50);
    f.CounterSetValueInt(c.format, 120);
    f.CounterShow(c.format);
    ASSERT_EQ(m_Cells.GetDrawCount(), first + 3);
    EXPECT_EQ(Anims(first, 3), (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(Xs(first, 3), c.xs);
    std::vector<int> ys;
    for (int h = first; h < first + 3; ++h) ys.push_back(m_Cells.DrawGetInfo(h)->m_Y);
    EXPECT_EQ(ys, c.ys);
  }
  EXPECT_TRUE(m_Capture.lines.empty());
}

TEST_F(ZctFile, TheLastMatchingConditionChoosesTheFormat) {
  // Format 0 (digits from 10) uses format 1 (from 20) for v <= 0 and
  // format 2 (from 30) for v = 0.
  auto& f = Open("$NMF=\"X3D0\",\"X3D0\",\"X3D0\"\n#NMD=0,0,0,7,10,-1,-1,1,0,0,7,20,-1,-1,2,0,0,7,30,-1,-1\n"
                 "#NMX=0,1,5,0,0,0,2,6,0,0");
  f.CounterSetFormat(0, 0);
  f.CounterShow(0);
  const struct {
    int value;
    int anime;
  } cases[] = {{0, 30}, {-5, 25}, {3, 13}};
  for (const auto& c : cases) {
    // 0 meets both conditions and the later one wins, giving 30 + 0. -5 meets only the first,
    // giving 25 with no handle spent on a sign, and 3 meets neither and stays with 10 + 3.
    f.CounterSetValueInt(0, c.value);
    EXPECT_EQ(m_Cells.AnimGetNumber(0), c.anime) << c.value;
  }
}

TEST_F(ZctFile, PrefixAndSuffixTakeAStepAndAReservedCell) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,10,0,9,10,1,2");
  // Three digits plus one cell each for prefix and suffix. 12 fills only four of the five, so the
  // last handle plays nothing.
  EXPECT_EQ(f.Formats()[0].m_Cells, 5);
  EXPECT_EQ(f.Formats()[0].m_ReservedCells, 5);
  // Counters 0 to 3 have no format and take no handles, which is why counter 4 starts at handle 0.
  f.CounterSetFormat(4, 0);
  f.CounterSetPos(4, 100, 0);
  f.CounterSetValueInt(4, 12);
  f.CounterShow(4);
  ASSERT_EQ(m_Cells.GetDrawCount(), 5);
  EXPECT_EQ(Anims(0, 5), (std::vector<int>{1, 11, 12, 2, -1}));
  // Four cells advance 40, all of it taken off by align 9.
  EXPECT_EQ(Xs(0, 4), (std::vector<int>{60, 70, 80, 90}));
}

TEST_F(ZctFile, ConditionTargetsWidenTheReservedHandles) {
  auto& f = Open("$NMF=\"X2D0\",\"X5D0\"\n#NMD=0,1,0,7,10,-1,-1,1,1,0,7,20,-1,-1\n#NMX=0,1,2,99,0");
  EXPECT_EQ(f.Formats()[0].m_Cells, 2);
  // The larger of 2 and 5, not their sum: whichever format a value selects, it draws on the same
  // handles. They are reserved at CounterSetFormat, before the value is known.
  EXPECT_EQ(f.Formats()[0].m_ReservedCells, 5);
  f.CounterSetFormat(0, 0);
  EXPECT_EQ(m_Cells.GetDrawCount(), 5);
}

TEST_F(ZctFile, ARedrawOnlyForAChangedValueAndAgainAfterHiding) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,1,0,7,10,-1,-1");
  f.CounterSetFormat(0, 0);
  f.CounterSetValueInt(0, 7);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);  // not shown yet
  f.CounterShow(0);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 17);
  // A foreign animation on the handle makes a redraw visible: setting 7 again must leave the 3
  // alone, while 8 replaces it.
  m_Cells.AnimSet(0, 3);
  f.CounterSetValueInt(0, 7);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 3);
  f.CounterSetValueInt(0, 8);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 18);

  f.CounterHide(0);
  EXPECT_EQ(Anims(0, 3), (std::vector<int>{-1, -1, -1}));
  // The value is still 8, but hiding has cleared the handles, so showing has to draw even without
  // a change.
  f.CounterShow(0);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 18);
  // Negative numbers hide and show every counter by number.
  f.CounterSetFormat(1, 0);
  f.CounterSetValueInt(1, 5);
  f.CounterShow(-1);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), 15);
  f.CounterHide(-1);
  EXPECT_EQ(Anims(0, 6), (std::vector<int>(6, -1)));
  EXPECT_TRUE(m_Capture.lines.empty());
}

TEST_F(ZctFile, BadCounterAndFormatNumbersAreReportedAndChangeNothing) {
  auto& f = Open("$NMF=\"X3D0\",\"X3D0\"\n#NMD=0,1,0,7,10,-1,-1,1,1,0,7,20,-1,-1");
  // Starting on format 1 tells a refused change from an accepted one: after -1 and 2 are refused,
  // 5 must still show as 25.
  f.CounterSetFormat(0, 1);
  f.CounterSetValueInt(0, 4);
  f.CounterShow(0);
  f.CounterSetFormat(0, -1);
  EXPECT_TRUE(m_Capture.Has("カウンタの「書式番号」の値が範囲外です"_sj));
  f.CounterSetFormat(0, 2);
  f.CounterSetValueInt(0, 5);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), 25);
  m_Capture.lines.clear();
  f.CounterSetValueInt(-3, 5);
  EXPECT_TRUE(m_Capture.Has("カウンタ番号が不正な値です"_sj));
  // A counter without a format neither draws nor moves.
  f.CounterSetPos(9, 10, 10);
  f.CounterShow(9);
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);
}

TEST_F(ZctFile, CounterSetPosMovesTheHandlesByTheChange) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,10,0,7,10,-1,-1");
  f.CounterSetFormat(0, 0);
  f.CounterSetPos(0, 5, 0);
  f.CounterSetValueInt(0, 123);
  f.CounterShow(0);
  EXPECT_EQ(Xs(0, 3), (std::vector<int>{5, 15, 25}));
  // The move from 5 to 25 adds 20 to the handles already showing, and the draw info has it without
  // a control step. The next value is then laid out from the new position.
  f.CounterSetPos(0, 25, 0);
  EXPECT_EQ(m_Cells.DrawGetInfo(0)->m_X, 25);
  EXPECT_EQ(m_Cells.DrawGetInfo(2)->m_X, 45);
  f.CounterSetValueInt(0, 321);
  EXPECT_EQ(Xs(0, 3), (std::vector<int>{25, 35, 45}));
}

TEST_F(ZctFile, FileCountersAreShownAtLoadAndBadEntriesAreSkipped) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,1,0,7,10,-1,-1,5,1,0,7,20,-1,-1\n#NMX=0,7,1,0,0\n"
                 "#NMC=0,5,6,1,0,7,8,0,3,0,0,1");
  EXPECT_TRUE(m_Capture.Has("(#NMD 5)"));
  EXPECT_TRUE(m_Capture.Has("(#NMX 0, 7)"));
  EXPECT_TRUE(m_Capture.Has("(#NMC 3)"));
  EXPECT_TRUE(f.Formats()[0].m_Conditions.empty());
  // Two counters of three handles; the #NMC entry with format 3 gets none.
  ASSERT_EQ(m_Cells.GetDrawCount(), 6);
  // The first is shown with its initial value, the smallest negative step.
  EXPECT_EQ(Anims(0, 6), (std::vector<int>{10, -1, -1, -1, -1, -1}));
  // Counter 1 was loaded hidden, so 42 is only stored here and drawn as 14, 12 by the show that
  // follows.
  f.StaticCounterSetValueInt(1, 42);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), -1);
  f.StaticCounterShow(-1);
  EXPECT_EQ(Anims(3, 2), (std::vector<int>{14, 12}));
  f.StaticCounterHide(0);
  EXPECT_EQ(m_Cells.AnimGetNumber(0), -1);
  f.StaticCounterHide(-1);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), -1);
  f.StaticCounterShow(1);
  EXPECT_EQ(m_Cells.AnimGetNumber(3), 14);

  m_Capture.lines.clear();
  f.StaticCounterSetValue(2, kOne);
  f.StaticCounterShow(7);
  f.StaticCounterHide(2);
  // The skipped entry takes no number, so 2 is as far out of range as 7, and each of the three
  // calls reports one line.
  EXPECT_EQ(m_Capture.lines.size(), 3u);
}

TEST_F(ZctFile, AnIncompleteTupleEndsTheFormatLines) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,1,0,7,10,-1\n#NMM=0,1,2,3,4,5,6");
  // The #NMD tuple has six of its seven numbers, and not even the digit base it does contain is
  // taken over. The #NMM tuple after it is complete but no longer read, so m_Plus keeps -1 too.
  EXPECT_EQ(f.Formats()[0].m_DigitBase, -1);
  EXPECT_EQ(f.Formats()[0].m_Plus, -1);
}

TEST_F(ZctFile, CharactersPlayTheirAnimationsAndOthersShowNothing) {
  // Minus and point shown; the zero sign is forced to '='.
  auto& f = Open("$NMF=\"MD1\",\"ZD0X2\"\n#NMD=0,1,0,7,10,-1,-1,1,1,0,7,10,-1,-1\n#NMM=0,30,31,32,33,34,35,1,30,31,32,33,34,35");
  EXPECT_EQ(f.Formats()[0].m_NumFormat.m_PadChar, " ");
  EXPECT_TRUE(f.Formats()[1].m_NumFormat.m_ZeroSignIsEquals);
  f.CounterSetFormat(0, 0);
  // -2.5, multiplied first because -25 / 10 in integers would already be -2. It shows as minus 31,
  // digit 12, point 34 and digit 15.
  f.CounterSetValue(0, -25 * kOne / 10);
  f.CounterShow(0);
  EXPECT_EQ(Anims(0, 4), (std::vector<int>{31, 12, 34, 15}));
  f.CounterSetFormat(1, 1);
  f.CounterSetValue(1, 0);
  f.CounterShow(1);
  const int first = f.Formats()[0].m_ReservedCells;
  EXPECT_EQ(m_Cells.AnimGetNumber(first), 32);
}

TEST_F(ZctFile, ATextLongerThanItsCellsIsCutAtTheReservedHandles) {
  // Six padded positions, but only three digits counted.
  auto& f = Open("$NMF=\"X3I6D0\"\n#NMD=0,1,0,7,10,-1,-1");
  ASSERT_EQ(f.Formats()[0].m_ReservedCells, 3);
  // Checks the premise: if the text fitted into three handles, the cut below would prove nothing.
  ASSERT_GT(ZNumConvert::DoubleToStr(12 * kOne, &f.Formats()[0].m_NumFormat).size(), 3u);
  f.CounterSetFormat(0, 0);
  f.CounterSetValueInt(0, 12);
  f.CounterShow(0);
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);
  // Handles lost under the counter: nothing is drawn and nothing added.
  m_Cells.DrawDeleteAll();
  f.CounterSetValueInt(0, 13);
  EXPECT_EQ(m_Cells.GetDrawCount(), 0);
}

TEST_F(ZctFile, OneShotsLeaveAtTheUpdateAfterTheirAnimationsEnd) {
  auto& f = Open("$NMF=\"X3D0\"\n#NMD=0,1,0,7,10,-1,-1\n:5\n@ADR 0,10,10\n@CWT 1\n@CED\n:17\n@ADR 17,0,0\n@CED");
  f.CounterSetFormat(0, 0);
  f.OneShotAnime(5, 3, 4);
  // Three handles belong to the counter, so the one-shot is handle 3.
  EXPECT_EQ(m_Cells.GetDrawCount(), 4);
  EXPECT_TRUE(m_Cells.AnimIsPlaying(3));
  f.Update();
  EXPECT_EQ(m_Cells.GetDrawCount(), 4);
  while (m_Cells.AnimIsPlaying(3)) m_Cells.Update();
  // The end of the animation alone removes nothing; the handle goes only with this Update of the
  // file.
  f.Update();
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);

  // A number shown once leaves when its digits' animations have ended.
  f.OneShotNumberInt(0, 0, 0, 7);
  EXPECT_EQ(Anims(3, 3), (std::vector<int>{17, -1, -1}));
  f.OneShotAnime(5, 0, 0);
  f.Update();
  // Three counter handles, three for the number and one for animation 5. One control step ends 17
  // but not 5, which waits, so the number's three handles go together and four remain.
  EXPECT_EQ(m_Cells.GetDrawCount(), 7);
  m_Cells.Update();
  f.Update();
  EXPECT_EQ(m_Cells.GetDrawCount(), 4);
  // Removes animation 5 while it still plays, and leaves the counter's own handles alone.
  f.OneShotClear();
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);

  f.OneShotNumber(1, 0, 0, kOne);
  EXPECT_TRUE(m_Capture.Has("カウンタの「書式番号」の値が範囲外です"_sj));
  EXPECT_EQ(m_Cells.GetDrawCount(), 3);
}

}  // namespace
