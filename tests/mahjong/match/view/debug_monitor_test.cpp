// The debug monitor on a recording glyph file: keyed and appended rows,
// scrolling by the screen height and the row limit, glyph and image items,
// the glyph index of Shift-JIS text and a full monitor; its rows composed
// on the screen from generated sheets; and the lines a match writes.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "layers/files/zan_file.h"
#include "layers/layer.h"
#include "mahjong/match/view/debug_monitor.h"
#include "../match_steps_support.h"
#include "table_test_support.h"

namespace zvn::testing {
namespace {

// The name serves twice: below the test folder it is the path of the file the fixtures write, and
// it is the prefix of the lines that the recording file puts into files.log.
const std::string kGlyphFile = "MJ/デバグ汎用.zan"_sj;
constexpr std::uint32_t kFill = ZDebugMonitor::kFill;

// Holds the one global monitor attached to layer 17 of an 800 x 600 screen. Each test starts with
// an empty operation log, a fresh monitor and so free slots from 0 upwards, which is why the
// expected slot numbers below can be written as constants.
class Monitor : public TableTest {
 protected:
  // The old screen size is read in the initializers because the body overwrites it. The glyph file
  // is written before Attach loads it, and the monitor is replaced by a fresh one first because it
  // is global and would carry over rows from an earlier test.
  Monitor() : m_OldWidth(GetScreenWidth()), m_OldHeight(GetScreenHeight()) {
    std::filesystem::create_directories(folder.Path() / "MJ");
    std::ofstream(folder.Path() / kGlyphFile, std::ios::binary) << "; glyphs\r\n";
    SetScreenSize(800, 600);
    MJDebugMonitor() = ZDebugMonitor();
    MJDebugMonitor().Attach(17, kGlyphFile);
    // Kept apart because the log is cleared after the opening frames, and the attach operations
    // would be lost with it.
    attachLog = files.log;
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
  }
  // Both the monitor and the screen size outlive the fixture, so they are put back for the tests
  // that follow.
  ~Monitor() override {
    MJDebugMonitor() = ZDebugMonitor();
    SetScreenSize(m_OldWidth, m_OldHeight);
  }
  static ZDebugMonitor& Mon() { return MJDebugMonitor(); }
  // Returns the operations without the file name prefix, so expected values read
  // "DrawSetCell(0,-1)". Entries taken straight from files.log, as in attachLog, still carry it.
  std::vector<std::string> Log(const std::string& op = "") const { return Ops(kGlyphFile, op); }
  // The rows' slots by row number: -1 where no slot shows the row.
  static std::vector<int> RowSlots() {
    // Turns the slot table round. A slot's state is a row number when it lies in 0 to kMaxRows -
    // 1; free slots, glyph items and image items lie outside that range and are passed over.
    std::vector<int> out(Mon().GetLineKeys().size(), -1);
    for (int slot = 0; slot < ZDebugMonitor::kSlotCount; ++slot) {
      const int state = Mon().GetSlotState(slot);
      if (state >= 0 && state < ZDebugMonitor::kMaxRows) {
        // The bound is expected and then tested again, since a failed EXPECT does not stop the
        // function and the write to out[state] would leave the vector.
        EXPECT_LT(state, static_cast<int>(out.size())) << slot;
        if (state < static_cast<int>(out.size())) {
          EXPECT_EQ(out[state], -1) << "row " << state << " shown twice";
          out[state] = slot;
        }
      }
    }
    return out;
  }
  ZLayer& MonitorLayer() { return *layers.FindLayer(17); }
  // Takes the source as a corner and a size but logs it as two corners: left 6, top 30, size 6 x
  // 10 becomes 6,30,12,40.
  static std::string Blt(int sheet, int slot, int x, int y, int left, int top, int w, int h) {
    return Op("CellBltKey", {sheet, slot, x, y, left, top, left + w, top + h});
  }

  std::vector<std::string> attachLog;

 private:
  int m_OldWidth, m_OldHeight;
};

TEST_F(Monitor, AttachLoadsReservesAndShowsAndTheFlagFollowsShowAndToggle) {
  const std::vector<std::string> expected = {kGlyphFile + ".Load()", kGlyphFile + ".DrawReserve(300)"};
  EXPECT_EQ(attachLog, expected);
  EXPECT_EQ(Mon().GetLayer(), 17);
  EXPECT_TRUE(Mon().IsVisible());
  EXPECT_TRUE(MonitorLayer().IsPageVisible());
  // The flag and the layer's page must change together; each step below checks both, so a change
  // to one alone is caught.
  Mon().Show(false);
  EXPECT_FALSE(Mon().IsVisible());
  EXPECT_FALSE(MonitorLayer().IsPageVisible());
  Mon().ToggleShow();
  EXPECT_TRUE(Mon().IsVisible());
  EXPECT_TRUE(MonitorLayer().IsPageVisible());
  Mon().ToggleShow();
  EXPECT_FALSE(MonitorLayer().IsPageVisible());
}

// The rules write through DebugMonitor(), the view works on MJDebugMonitor(). While the host lives
// they are the same object, so a line written by the rules shows up as a row; once the host is
// destroyed the rules must no longer reach it.
TEST_F(Monitor, TheGameHostInstallsTheMonitorForTheRules) {
  EXPECT_EQ(&DebugMonitor(), &MJDebugMonitor());
  DebugMonitor().WriteInt("n", -5);
  ASSERT_EQ(Mon().GetLineKeys().size(), 1u);
  EXPECT_EQ(Mon().GetLineKeys()[0], "n");
  host.reset();
  EXPECT_NE(&DebugMonitor(), &MJDebugMonitor());
}

TEST_F(Monitor, ALineIsAFilledCellOfItsGlyphsOnItsRow) {
  // Key and text are joined by a colon, giving "A:1". The cell has a one-pixel margin at the left
  // and top: 1 + 3 x 6 = 19 wide and 1 + 10 = 11 high. A glyph's place comes from its code with 16
  // columns: 49 is column 1, row 3, hence source 6,30.
  Mon().WriteLine("A", "1");
  // 'A', ':' and '1' are codes 49, 42 and 33 of the single-byte sheet.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       Op("CellCreateFillAt", {0, 0, 0, 19, 11, static_cast<int>(kFill), 1}),
                       Blt(301, 0, 1, 1, 6, 30, 6, 10), Blt(301, 0, 7, 1, 60, 20, 6, 10),
                       Blt(301, 0, 13, 1, 6, 20, 6, 10), "DrawSetCellPos(0,0,0,0)"}));
  files.log.clear();
  // A double-byte character is 10 wide from the double-byte sheet: "亜"
  // is row 16 cell 1, sheet row 11.
  Mon().WriteLine("", "x亜"_sj);
  // With an empty key there is no colon. 'x' is code 104, column 8 and row 6. The width mixes both
  // glyph sizes, 1 + 6 + 10 = 17, and the second glyph starts at 7, where the first one ends. The
  // row takes slot 1 and sits 11 pixels down.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       Op("CellCreateFillAt", {1, 0, 0, 17, 11, static_cast<int>(kFill), 1}),
                       Blt(301, 1, 1, 1, 6 * 8, 10 * 6, 6, 10), Blt(302, 1, 7, 1, 0, 110, 10, 10),
                       "DrawSetCellPos(1,1,0,11)"}));
}

// A non-empty key names at most one row, so writing it again keeps the row's number, while lines
// with an empty key are appended even when their text is equal.
TEST_F(Monitor, AKeyedRowIsReplacedInPlaceAndUnkeyedLinesAreAppended) {
  Mon().WriteLine("A", "1");
  Mon().WriteLine("B", "2");
  Mon().WriteLine("", "free");
  Mon().WriteLine("", "free");
  files.log.clear();
  Mon().WriteLine("B", "22");
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  // The old cell is taken off the screen before the slot is filled again. The freed slot is taken
  // up at once, so row 1 stays in slot 1.
  EXPECT_EQ(log.front(), "DrawSetCell(1,-1)");
  EXPECT_EQ(log[1], Op("CellCreateFillAt", {1, 0, 0, 25, 11, static_cast<int>(kFill), 1}));
  EXPECT_EQ(log.back(), "DrawSetCellPos(1,1,0,11)");
  EXPECT_EQ(Mon().GetLineKeys(), (std::deque<std::string>{"A", "B", "", ""}));
  EXPECT_EQ(RowSlots(), (std::vector<int>{0, 1, 2, 3}));
  // Four rows hold four of the 300 slots; the replacement must not have used up a fifth.
  EXPECT_EQ(Mon().GetFreeCount(), 296);
  // A key is compared exactly.
  Mon().WriteLine("b", "3");
  EXPECT_EQ(Mon().GetLineKeys().size(), 5u);
}

// A row is 11 pixels high, so 600 / 11 = 54 whole rows fit and the next line pushes out row 0.
TEST_F(Monitor, The55thLineScrollsA600PixelScreen) {
  Mon().WriteLine("first", "0");
  for (int i = 1; i < 54; ++i) Mon().WriteLine("", "line");
  // The open bracket in the prefix matters: without it the DrawSetCellPos lines, which each
  // written row produces, would match as well.
  EXPECT_EQ(Log("DrawSetCell("), std::vector<std::string>{});
  files.log.clear();
  Mon().WriteLine("", "55th");
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "DrawSetCell(0,-1)");
  // Every other row moves up 11 pixels, in slot order.
  for (int slot = 1; slot < 54; ++slot) EXPECT_EQ(log[slot], Op("DrawSetCellPos", {slot, slot, 0, 11 * (slot - 1)}));
  // The new last row takes the freed slot.
  EXPECT_EQ(log.back(), "DrawSetCellPos(0,0,0,583)");
  // The row count stays at 54, and the keys move up with their rows, so the empty key of the
  // former row 1 is now in front.
  EXPECT_EQ(Mon().GetLineKeys().size(), 54u);
  EXPECT_EQ(Mon().GetLineKeys().front(), "");
  // Rows move but their slots do not: the former row 1 is row 0 in slot 1, and the new last row
  // sits in slot 0. Slot order and row order differ from here on.
  std::vector<int> slots = RowSlots();
  EXPECT_EQ(slots.back(), 0);
  EXPECT_EQ(slots.front(), 1);
  // The scrolled key is gone: writing it again appends and scrolls.
  Mon().WriteLine("first", "again");
  EXPECT_EQ(Mon().GetLineKeys().back(), "first");
  EXPECT_EQ(Mon().GetLineKeys().size(), 54u);
}

// By height alone 1200 / 11 = 109 rows would fit, so here the limit of 100 rows decides and the
// 101st line scrolls.
TEST_F(Monitor, AtMostAHundredRowsOnA1200PixelScreen) {
  SetScreenSize(800, 1200);
  for (int i = 0; i < 101; ++i) Mon().WriteLine("", std::to_string(i).c_str());
  EXPECT_EQ(Mon().GetLineKeys().size(), 100u);
  // Free slots pass this check too. It catches a row left with number 100 after the scroll.
  for (int slot = 0; slot < ZDebugMonitor::kSlotCount; ++slot) EXPECT_LT(Mon().GetSlotState(slot), 100) << slot;
  // Removing every glyph item leaves all text rows.
  Mon().HideGlyphs(-1);
  const std::vector<int> slots = RowSlots();
  EXPECT_EQ(std::count(slots.begin(), slots.end(), -1), 0);
  EXPECT_EQ(Mon().GetFreeCount(), 200);
  files.log.clear();
  Mon().WriteLine("", "102nd");
  EXPECT_EQ(Log().back(), Op("DrawSetCellPos", {1, 1, 0, 11 * 99}));
}

// Rows, glyph items and image items share one pool of 300 slots. When it is empty, row 0 is given
// up for the newcomer; without any row the call has no effect.
TEST_F(Monitor, AFullMonitorDropsWhatItCannotScrollFor) {
  // Every slot an image item: nothing to scroll.
  for (int id = 0; id < ZDebugMonitor::kSlotCount; ++id) Mon().ShowImage(id, 0, 0, 0);
  EXPECT_EQ(Mon().GetFreeCount(), 0);
  files.log.clear();
  Mon().WriteLine("k", "dropped");
  Mon().ShowNumber(1, 5, 0, 0);
  Mon().ShowImage(400, 1, 0, 0);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  // A dropped line must not leave its key behind, or the keys would no longer match the rows on
  // the screen.
  EXPECT_TRUE(Mon().GetLineKeys().empty());
  // With text rows to scroll, an item takes row 0's slot.
  Mon().HideImage(-1);
  // The rows are written before the images, so they hold slots 0 to 2 and the 297 images fill the
  // remainder.
  for (int i = 0; i < 3; ++i) Mon().WriteLine("", "row");
  for (int id = 0; id < ZDebugMonitor::kSlotCount - 3; ++id) Mon().ShowImage(id, 0, 0, 0);
  Mon().ShowNumber(1, 5, 0, 0);
  // The number needs a slot, so the oldest of the three rows goes and its slot 0 now holds glyph
  // item 1.
  EXPECT_EQ(Mon().GetLineKeys().size(), 2u);
  EXPECT_EQ(Mon().GetSlotState(0), ZDebugMonitor::kGlyphBase + 1);
  // A screen lower than one row shows no line.
  Mon().ClearAll();
  // 10 / 11 gives no whole row. The line must be refused before a slot is taken, as the free count
  // below confirms.
  SetScreenSize(800, 10);
  files.log.clear();
  Mon().WriteLine("", "low");
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_EQ(Mon().GetFreeCount(), 300);
}

TEST_F(Monitor, ClearAllLeavesItAttachedAndVisibleAndDetachStopsDrawing) {
  Mon().WriteLine("A", "1");
  Mon().ShowNumber(3, 42, 10, 10);
  Mon().ShowImage(3, 1, 20, 20);
  files.log.clear();
  Mon().ClearAll();
  // One slot each for the row, the number and the image. They are taken off in slot order, and no
  // cell is created or moved.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DrawSetCell(0,-1)", "DrawSetCell(1,-1)", "DrawSetCell(2,-1)"}));
  EXPECT_EQ(Mon().GetFreeCount(), 300);
  EXPECT_TRUE(Mon().GetLineKeys().empty());
  EXPECT_EQ(Mon().GetLayer(), 17);
  EXPECT_TRUE(Mon().IsVisible());
  EXPECT_TRUE(MonitorLayer().IsPageVisible());
  Mon().WriteLine("A", "2");
  // Clearing starts both numberings afresh: the line is row 0 at the top again and gets slot 0.
  EXPECT_EQ(Log().back(), "DrawSetCellPos(0,0,0,0)");

  // Unlike ClearAll, Detach also gives up the layer. Later calls then neither draw nor keep
  // anything, so no key may be stored either.
  Mon().Detach();
  EXPECT_EQ(Mon().GetLayer(), -1);
  EXPECT_EQ(Mon().GetFreeCount(), 300);
  files.log.clear();
  Mon().WriteLine("A", "3");
  Mon().ShowGauge(1, {1}, 0, 0);
  Mon().ShowImage(1, 1, 0, 0);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  EXPECT_TRUE(Mon().GetLineKeys().empty());
}

TEST_F(Monitor, GaugesAndNumbersAreGlyphItemsOfTheGaugeSheet) {
  // A gauge value is limited to -16..16 and moved up by 16 to give its code: 20 becomes 32, -20
  // becomes 0, 3 becomes 19. The cell is 1 + 4 x 4 = 17 wide and 1 + 6 = 7 high.
  Mon().ShowGauge(5, {20, -20, 0, 3}, 30, 40);
  // Codes 32, 0, 16 and 19, each 4 x 6 at column code mod 16.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       Op("CellCreateFillAt", {0, 0, 0, 17, 7, static_cast<int>(kFill), 1}),
                       Blt(300, 0, 1, 1, 0, 12, 4, 6), Blt(300, 0, 5, 1, 0, 0, 4, 6), Blt(300, 0, 9, 1, 0, 6, 4, 6),
                       Blt(300, 0, 13, 1, 12, 6, 4, 6), "DrawSetCellPos(0,0,30,40)"}));
  EXPECT_EQ(Mon().GetSlotState(0), ZDebugMonitor::kGlyphBase + 5);
  files.log.clear();
  // '-', '1', '2' of "%d"; the same id replaces the item.
  Mon().ShowNumber(5, -12, 1, 2);
  // Digits share their cells with the gauge values: '1' is code 17 at 4,6 and '2' is code 18 at
  // 8,6. The minus sign is code 35, column 3 of row 2. Three glyphs give a width of 1 + 3 x 4 =
  // 13.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "DrawSetCell(0,-1)", Op("CellCreateFillAt", {0, 0, 0, 13, 7, static_cast<int>(kFill), 1}),
                       Blt(300, 0, 1, 1, 12, 12, 4, 6), Blt(300, 0, 5, 1, 4, 6, 4, 6), Blt(300, 0, 9, 1, 8, 6, 4, 6),
                       "DrawSetCellPos(0,0,1,2)"}));
  files.log.clear();
  // An empty gauge shows nothing; codes outside the sheet leave the fill.
  Mon().ShowGauge(6, {}, 0, 0);
  // An array of length zero is not standard C++, so one unused element stands in and the count
  // passed is 0.
  int none[1] = {0};
  Mon().ShowGaugeArray(6, none, 0, 0, 0);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  // These are sheet codes, taken without the shift by 16. The codes -1 and 37 draw nothing but
  // keep their place, so 36 lands at x = 1 + 2 x 4 = 9.
  Mon().ShowGlyphs(6, {-1, 37, 36}, 0, 0);
  EXPECT_EQ(Log("CellBltKey("), std::vector<std::string>{Blt(300, 1, 9, 1, 16, 12, 4, 6)});
  // Hiding one id keeps the others; images are not glyph items.
  Mon().ShowImage(5, 0, 0, 0);
  // Glyph item 6 is in slot 1, glyph item 5 in slot 0 and image 5 in slot 2. After HideGlyphs(-1)
  // the image alone remains, hence 299 free slots.
  Mon().HideGlyphs(6);
  EXPECT_EQ(Mon().GetSlotState(1), ZDebugMonitor::kFree);
  EXPECT_EQ(Mon().GetSlotState(0), ZDebugMonitor::kGlyphBase + 5);
  Mon().HideGlyphs(-1);
  EXPECT_EQ(Mon().GetFreeCount(), 299);
}

TEST_F(Monitor, ImageItemsShowTheMarkerImagesAndIdsOutsideTheStatesAreDropped) {
  // An image item creates no cell of its own: its slot is pointed at cell 400 + image, here 402.
  Mon().ShowImage(3, 2, 10, 20);
  EXPECT_EQ(Log(), std::vector<std::string>{"DrawSetCellPos(0,402,10,20)"});
  EXPECT_EQ(Mon().GetSlotState(0), ZDebugMonitor::kImageBase + 3);
  files.log.clear();
  Mon().ShowImage(3, 4, 11, 21);
  EXPECT_EQ(Log(), (std::vector<std::string>{"DrawSetCell(0,-1)", "DrawSetCellPos(0,404,11,21)"}));
  // Glyph and image ids are counted from different bases, so number 3 does not replace image 3 but
  // takes slot 1, and hiding all images leaves it there.
  Mon().ShowNumber(3, 1, 0, 0);
  Mon().HideImage(-1);
  EXPECT_EQ(Mon().GetSlotState(0), ZDebugMonitor::kFree);
  EXPECT_EQ(Mon().GetSlotState(1), ZDebugMonitor::kGlyphBase + 3);
  files.log.clear();
  // A negative id would read as a text row, a large one overflow.
  Mon().ShowNumber(-2, 1, 0, 0);
  Mon().ShowNumber(99999, 1, 0, 0);
  Mon().ShowImage(-2, 1, 0, 0);
  Mon().ShowImage(2147483647, 1, 0, 0);
  // Here the id is valid and the image number is not; it too must be refused before a slot is
  // taken.
  Mon().ShowImage(1, 2147483647, 0, 0);
  EXPECT_EQ(Log(), std::vector<std::string>{});
  // The one slot in use is still that of number 3.
  EXPECT_EQ(Mon().GetFreeCount(), 299);
}

struct GlyphCase {
  const char* what;
  std::string text;
  std::vector<int> codes;
};

TEST(MonitorGlyphs, ShiftJisTextGivesSheetIndexes) {
  // Double-byte codes start at kDoubleCode, which keeps them apart from the single-byte ones.
  // Within them the index is 94 x sheet row + cell - 1: row 4 cell 2 gives 94 x 3 + 1.
  const int k = ZDebugMonitor::kDoubleCode;
  const GlyphCase cases[] = {
      {"symbol, row 1 cell 2", "\x81\x41", {k + 1}},
      {"kana, row 4 cell 2", "\x82\xA0", {k + 94 * 3 + 1}},
      {"full-width P, row 3 cell 48", "\x82\x6F", {k + 94 * 2 + 47}},
      {"first level-1 kanji, row 16 cell 1", "\x88\x9F", {k + 94 * 11}},
      {"last level-1 kanji, row 47 cell 51", "\x98\x72", {k + 94 * 42 + 50}},
      {"first level-2 kanji, row 48 cell 1", "\x98\x9F", {k + 94 * 9}},
      {"level-2 kanji, row 49 cell 1", "\x99\x40", {k + 94 * 10}},
      {"level-2 kanji, row 84 cell 6", "\xEA\xA4", {k + 94 * 9 + 5}},
      {"half-width katakana", "\xB1\xDF", {8, 8}},
      {"ASCII and controls", "A~\x7F\x0A", {'A' - 16, '~' - 16, 111, 8}},
      {"lead byte at the end", "A\x88", {'A' - 16, 8}},
      {"trail below 0x40: the byte is read again", "\x81\x30", {8, '0' - 16}},
      {"trail 0x7F", "\x81\x7F", {8, 111}},
      {"lead beyond the JIS rows", "\xF0\x40", {8, '@' - 16}},
      {"lead after a broken pair", "\x81\x20\x82\xA0", {8, 16, k + 94 * 3 + 1}},
  };
  for (const GlyphCase& c : cases) {
    std::vector<int> codes;
    // The text is passed as a zero-terminated string, so a lead byte at the end meets the
    // terminator as its trail. It must then give the single code 8, like the other bytes without a
    // glyph, and reading must stop there.
    ZDebugMonitor::TextToGlyphs(c.text.c_str(), codes);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

// The row and cell of every JIS X 0208 character from its EUC-JP form, by
// iconv, against the arithmetic.
TEST(MonitorGlyphs, TheIndexAgreesWithTheConverterForEveryCharacter) {
  iconv_t cd = iconv_open("EUC-JP", "SHIFT_JIS");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int checked = 0;
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    // The bytes 0xA0 to 0xDF are not lead bytes in Shift-JIS; half-width katakana lie there.
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char out[8] = {};
      char* inp = in;
      char* outp = reinterpret_cast<char*>(out);
      std::size_t inLeft = 2, outLeft = sizeof out;
      // Called without buffers, iconv returns to its initial state, so a pair that failed to
      // convert cannot affect the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Keeps the pairs that convert to a two-byte EUC-JP character of the main set. Pairs without
      // a character make iconv fail, and the test of the first byte drops codes that begin with a
      // shift byte such as 0x8E.
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || sizeof out - outLeft != 2 ||
          out[0] < 0xA1 || out[0] > 0xFE)
        continue;
      // EUC-JP stores row and cell with 0xA0 added to each: B0 A1 is row 16, cell 1.
      const int row = out[0] - 0xA0, cell = out[1] - 0xA0;
      // Rows 1 to 12 keep their order, and the later rows up to 47 move up by 4 more, so row 16 is
      // sheet row 11. From row 48 on, even rows fall on sheet row 9 and odd ones on 10, so
      // different level-2 kanji share a glyph.
      const int sheetRow = row <= 12 ? row - 1 : row <= 47 ? row - 5 : 9 + row % 2;
      ASSERT_EQ(ZDebugMonitor::SjisToKutenIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)),
                94 * sheetRow + cell - 1)
          << std::hex << lead << " " << trail;
      ++checked;
    }
  }
  iconv_close(cd);
  // Without this count the test would pass even if the converter rejected every pair.
  EXPECT_GT(checked, 6000);
}

// Whatever the bytes, every glyph lies inside its sheet: 112 single-byte
// glyphs, 94 x 43 double-byte ones.
TEST(MonitorGlyphs, NoPairReachesOutsideItsSheet) {
  std::vector<int> codes;
  // The lead starts at 1 because a zero would end the text at once. The trail does include 0,
  // which covers a single byte at the end of the text.
  for (int lead = 1; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail) {
      const char text[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      codes.clear();
      ZDebugMonitor::TextToGlyphs(text, codes);
      for (int code : codes) {
        const bool single = code >= 0 && code < 112;
        const bool twin = code >= ZDebugMonitor::kDoubleCode && code < ZDebugMonitor::kDoubleCode + 94 * 43;
        ASSERT_TRUE(single || twin) << lead << " " << trail << ": " << code;
      }
    }
}

}  // namespace
}  // namespace zvn::testing

namespace zvn::testing {
namespace {

// The real animation file over generated glyph sheets, composed by the
// layer manager on an 800 x 600 screen.
constexpr std::uint32_t kKey = 0xFF00FF;

// Sheet pixel of a glyph: a cell-sized block whose inner rows carry the
// code, framed by the key colour.
std::uint32_t SheetPixel(int x, int y, int w, int h, int columns) {
  // The reverse of how the monitor finds a glyph: with 16 columns of 6 x 10, the pixel 6,30
  // belongs to code 3 x 16 + 1 = 49.
  const int code = y / h * columns + x / w;
  const int gx = x % w, gy = y % h;
  // The frame covers the left, right and top edges; the bottom line belongs to the glyph.
  if (gx == 0 || gy == 0 || gx == w - 1) return kKey;
  // The row within the glyph stays below 16, so it never runs into the code's digits. Even the
  // last double-byte code, 4041, gives a value below 0x210000, far from the key colour and the
  // fill.
  return 0x200000u + static_cast<std::uint32_t>(code) * 0x10u + static_cast<std::uint32_t>(gy);
}

// Checks pixels where Monitor checks calls: a real ZZanFile reads the sheets from disk, and frames
// are drawn into a plane that the test can read.
class MonitorPixels : public TableTest {
 protected:
  void SetUp() override {
    const std::filesystem::path mj = folder.Path() / "MJ";
    std::filesystem::create_directories(mj);
    const struct {
      const char* name;
      int w, h, columns, rows;
    } sheets[] = {{"gauge.bmp", 4, 6, 16, 3}, {"single.bmp", 6, 10, 16, 7}, {"double.bmp", 10, 10, 94, 43}};
    for (const auto& s : sheets) {
      const std::vector<std::uint8_t> bmp = EncodeBitmap24(
          s.w * s.columns, s.h * s.rows, [&](int x, int y) { return SheetPixel(x, y, s.w, s.h, s.columns); });
      // The stream is a temporary and is closed at the end of the statement, so the sheet is
      // completely on disk before Attach loads the file.
      std::ofstream(mj / s.name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    }
    // Puts the three sheets at 300, 301 and 302, the numbers from which the monitor copies gauge,
    // single-byte and double-byte glyphs. The order of the names must match the pairs at the end.
    std::ofstream(folder.Path() / kGlyphFile, std::ios::binary)
        << "$CGF=\":@0,0:gauge.bmp\",\":@0,0:single.bmp\",\":@0,0:double.bmp\"\r\n#ALL=300,0,301,1,302,2\r\n";
    // The previous creator is kept because the registration outlives the test; TearDown puts it
    // back.
    m_OldZan = RegisterLayerFileClass(1, [] { return std::make_unique<ZZanFile>(); });
    m_OldWidth = GetScreenWidth();
    m_OldHeight = GetScreenHeight();
    SetScreenSize(800, 600);
    m_Grid.Init(800, 600);
    m_Screen.Create(800, 600);
    SetDrawTarget(&m_Screen);
    SetDirtyGrid(&m_Grid);
    layers.CreateWorkPlanes();
    MJDebugMonitor() = ZDebugMonitor();
    MJDebugMonitor().Attach(17, kGlyphFile);
    layers.StartScreenTrans();
    Frames(20);
  }
  // The draw target and the grid are set as pointers to members of this fixture, so they are
  // withdrawn here, while the members still exist.
  void TearDown() override {
    MJDebugMonitor() = ZDebugMonitor();
    SetDrawTarget(nullptr);
    SetDirtyGrid(nullptr);
    RegisterLayerFileClass(1, std::move(m_OldZan));
    SetScreenSize(m_OldWidth, m_OldHeight);
  }
  // All of the grid is marked before the frame, so the result does not depend on which areas the
  // rows have marked themselves.
  void Compose() {
    m_Grid.SetAllDirty();
    Frame();
  }
  std::uint32_t ScreenPixel(int x, int y) const { return m_Screen.GetPixels()[y * 800 + x]; }

  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Screen;
  ZLayerFileCreator m_OldZan;
  int m_OldWidth = 0, m_OldHeight = 0;
};

TEST_F(MonitorPixels, RowsAreTheFillWithTheirGlyphsOnTheScreen) {
  MJDebugMonitor().WriteLine("AB", "12");
  MJDebugMonitor().WriteLine("", "ＰＣ"_sj);
  Compose();
  struct Row {
    std::vector<int> codes;  // sheet codes
    int glyphW, columns;
  };
  // "AB:12" from the single-byte sheet; full-width P and C (row 3, cells
  // 48 and 35) from the double-byte sheet.
  const Row rows[] = {{{'A' - 16, 'B' - 16, ':' - 16, '1' - 16, '2' - 16}, 6, 16}, {{94 * 2 + 47, 94 * 2 + 34}, 10, 94}};
  // The monitor was fresh, so rows 0 and 1 are in slots 0 and 1, and the row number can be used as
  // the cell number below.
  const ZCellControl& cells = *layers.FindLayer(17)->GetPageCells();
  // The composed fill: 0xFFFF55 at alpha 176 over the black screen. The
  // sheets' pixels carry no alpha, so a glyph lets the screen show.
  constexpr std::uint32_t kComposedFill = 0x00AFAF3A;
  for (int r = 0; r < 2; ++r) {
    const Row& row = rows[r];
    const int width = 1 + row.glyphW * static_cast<int>(row.codes.size());
    int w = 0, h = 0;
    cells.CellGetSize(r, &w, &h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < width + 4; ++x) {
        std::uint32_t expected = kFill;
        // The glyph under this column, after the margin. At x = 0 the division also gives 0, so
        // the later test x >= 1 is what keeps the margin out.
        const int k = (x - 1) / row.glyphW;
        if (x >= width) {
          expected = 0;
        } else if (x >= 1 && y >= 1 && k < static_cast<int>(row.codes.size())) {
          const int code = row.codes[k];
          const std::uint32_t sheet = SheetPixel(row.glyphW * (code % row.columns) + (x - 1) % row.glyphW,
                                                 10 * (code / row.columns) + y - 1, row.glyphW, 10, row.columns);
          // Key-coloured pixels are not copied, so the fill stays visible around the glyph.
          if (sheet != kKey) expected = sheet;
        }
        if (x < width) {
          ASSERT_EQ(cells.CellGetPixel(r, x, y), expected) << r << ": " << x << "," << y;
        }
        // A glyph pixel counts as fully transparent, so black appears in the shape of the glyph.
        // The fill is scaled by its alpha: 255 x 176 / 256 = 175 (0xAF) and 85 x 176 / 256 = 58
        // (0x3A). The four columns past the row's width must stay black.
        const std::uint32_t screen = expected == kFill ? kComposedFill : 0;
        ASSERT_EQ(ScreenPixel(x, 11 * r + y), screen) << r << ": " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace zvn::testing

namespace zvn::testing {
namespace {

// A match attaches the monitor to layer 17, hidden, and the settings'
// lines of the hand's start reach it through the rules' sink.
class MonitorInMatch : public MatchSteps {
 protected:
  // The reset comes after the base class is set up, so the layer found by the test must have been
  // attached while the match's frames ran.
  MonitorInMatch() { MJDebugMonitor() = ZDebugMonitor(); }
  ~MonitorInMatch() override { MJDebugMonitor() = ZDebugMonitor(); }
};

TEST_F(MonitorInMatch, TheHandsStartWritesTheSettingsLinesOnLayer17) {
  host->SetRandomSeed(1);
  app.SystemMode = 120;
  // Step 40 starts the hand.
  for (int i = 0; i < 3000 && host->GetStep() != 40; ++i) Frame();
  ASSERT_EQ(host->GetStep(), 40);
  // The log is emptied right before the one frame that leaves step 40, so the operations found
  // below come from the start of the hand.
  files.log.clear();
  Frame();
  ASSERT_NE(host->GetStep(), 40);
  EXPECT_EQ(MJDebugMonitor().GetLayer(), 17);
  EXPECT_FALSE(MJDebugMonitor().IsVisible());
  EXPECT_FALSE(layers.FindLayer(17)->IsPageVisible());
  const std::deque<std::string>& keys = MJDebugMonitor().GetLineKeys();
  for (const char* key : {"Meta1", "Meta2", "Meta3"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  // Rows are composed and placed although the monitor is hidden, so they are already there when it
  // is shown.
  EXPECT_FALSE(files.Lines(kGlyphFile + ".CellCreateFillAt(").empty());
  EXPECT_FALSE(files.Lines(kGlyphFile + ".DrawSetCellPos(").empty());
}

}  // namespace
}  // namespace zvn::testing
