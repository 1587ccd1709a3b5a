// The save/load screen: the slot header byte by byte, the pages and their
// buttons, the dialog and the four modes, and slot files that are
// damaged, missing or out of reach.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sj.h"
#include "text/windows/zsv_testing.h"

namespace {

using namespace zsv_testing;

// A file that cannot be opened reads as an empty vector; a WordAt on that result then throws
// instead of reading out of range.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's former content. The unnamed stream closes at the end of the statement, so
// the bytes are in the file before the caller goes on.
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// The index counts 32-bit words, not bytes, and the lowest byte comes first. The loop starts at
// the highest byte and shifts it up: bytes DB 07 00 00 give 0x7DB, which is 2011. The at() throws
// if the word reaches past the end.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t word) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | bytes.at(4 * word + i);
  return v;
}

// The inverse of WordAt. It overwrites four bytes in place and cannot lengthen the vector, since
// at() throws past the end; offsets behind the word stay as they were.
void SetWordAt(std::vector<std::uint8_t>& bytes, std::size_t word, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(4 * word + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// The cell's pixels as 0xAARRGGBB, row by row.
std::vector<std::uint32_t> CellPixels(const ZCellControl& cells, int cell) {
  int w = 0, h = 0;
  RECT r{};
  // The width returned here is the row length of the whole bitmap, while the rectangle marks the
  // cell inside it. The index below therefore steps by w and not by the cell's own width.
  const std::uint32_t* bits = cells.CellGetBits(cell, &w, &h, &r);
  std::vector<std::uint32_t> out;
  // A cell without bits gives an empty vector, so two such cells compare equal. Where that
  // matters, check DrawGetCell for null as well.
  if (bits == nullptr) return out;
  // The rectangle's right and bottom edges lie outside the cell: left 0 and right 2 give two
  // pixels a row.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(bits[static_cast<std::size_t>(y) * w + x]);
  return out;
}

// The start is a byte offset and must be a multiple of 4, because it is divided down to a word
// index; the count is in pixels, one word each. Byte 2048 starts at word 512.
std::vector<std::uint32_t> FilePixels(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t count) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(WordAt(bytes, at / 4 + i));
  return out;
}

// The rig with a host that can also save. A typical test opens a screen, picks a mode, fills slots
// through SaveInto, clicks by position and then compares the slot files, the host's records and
// what the draw handles show.
class Zsv : public window_testing::Rig {
 protected:
  void SetUp() override {
    // This has to come first: the base installs its own plain host, which the SetTextHost below
    // replaces. The base's TearDown drops the file and clears the host pointer while the save
    // member still exists.
    Rig::SetUp();
    save.archive.SetDataPrefix(m_Dir.string() + "/SAVE");
    save.archive.SetParts({&save.part});
    // A fixed date, 2011-03-07 09:05:33, so that the header words and the date characters can be
    // compared with constants.
    save.SetClock(2011, 3, 7, 9, 5, 33);
    zvn::SetTextHost(&save);
    // A screen whose capture differs pixel by pixel.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        m_Target.Impl().GetRow(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 2 << 16 | y * 3 << 8 | (x ^ y));
  }

  // Each call goes through Open, which destroys the previous file and empties the cells, so a
  // reference from an earlier call is dead afterwards. The cast throws if the name does not yield
  // a save screen.
  ZZsvFile& OpenScreen(const Layout& l = Layout()) {
    return dynamic_cast<ZZsvFile&>(Open("save.zsv", Definition(l)));
  }
  std::string Path(int slot) const { return save.archive.SaveSlotFileName(slot); }

  // A save of the number into the slot, as the save mode writes it.
  void SaveInto(ZZsvFile& f, int slot, int value, const std::string& message0 = "AB",
                const std::string& message1 = "") {
    state.SaveMessage[0] = message0;
    state.SaveMessage[1] = message1;
    save.part.value = value;
    // The snapshot is taken after the value is set, because the slot's block is the snapshot and
    // not the live state. A value changed later does not reach the file.
    save.archive.TakeSnapshot();
    // Slots count from 1 and pages from 0, hence the minus one: with ten slots a page, slot 10 is
    // on page 0 and slot 25 on page 24 / 10 = 2. The page is loaded first unless the screen is
    // already choosing on it.
    if (f.GetState() == ZZsvFile::kChoosing && f.GetPage() == (slot - 1) / f.GetSlotsPerPage()) {
      // A failed ASSERT returns from this helper alone; the calling test runs on and reports its
      // own mismatches.
      ASSERT_TRUE(f.WriteHeader(slot));
    } else {
      ASSERT_TRUE(f.LoadPage((slot - 1) / f.GetSlotsPerPage()));
      ASSERT_TRUE(f.WriteHeader(slot));
    }
  }

  // Counts log lines equal to the whole text; a line that merely contains it does not count.
  int Logged(const std::string& text) {
    int n = 0;
    for (const std::string& m : m_Capture.logged()) n += m == text;
    return n;
  }
  // The number tells which picture the handle shows; the tests take -1 as nothing shown.
  int Anim(int handle) { return cells.AnimGetNumber(handle); }
  // Pointer onto x, y, a click, and the frames until the screen has seen it.
  void ClickAt(int x, int y) {
    input.Move(x, y);
    Click();
    Frames(2);
  }
  // Slot button i of a 2 x 5 row-ordered grid.
  void ClickSlot(ZZsvFile&, int i) {
    // The index is the place on the page, not the slot number. Columns are 300 apart and rows 90,
    // and the point lies 5 pixels inside the button: index 3 is column 1, row 1, so 315, 105.
    ClickAt(10 + 300 * (i % 2) + 5, 10 + 90 * (i / 2) + 5);
  }
  // Both points are fixed for the centred dialog of the default layout, whose yes button has its
  // middle at 260, 260. Another layout may need other points.
  void ClickYes() { ClickAt(265, 255); }
  void ClickNo() { ClickAt(385, 255); }
  // Tab k is button 100 + k. The tabs are taken to stand one below the other, 30 pixels apart, so
  // this does not suit horizontal tabs.
  void ClickTab(int k) { ClickAt(605, 15 + 30 * k); }

  SaveHost save;
  LetterRenderer renderer;
};

// --- the header ---

TEST_F(Zsv, TheHeaderHoldsEveryWordThePixelsAndTheBlockAtWordZero) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 3, 41, "ABC", "DE");
  const std::vector<std::uint8_t> bytes = ReadAll(Path(3));
  ASSERT_GE(bytes.size(), 2048u);
  // The date of the fixed clock, the thumbnail's size and five letters.
  const std::uint32_t want[10] = {0, 2011, 3, 7, 9, 5, 33, kThumbW, kThumbH, 5};
  // Starts at word 1 because word 0 holds the block's offset, which is known only once the image
  // sizes have been added up below.
  for (int w = 1; w < 10; ++w) EXPECT_EQ(WordAt(bytes, w), want[w]) << "word " << w;
  for (int w = 10; w < 16; ++w) EXPECT_EQ(WordAt(bytes, w), 0u) << "word " << w;
  std::uint64_t pixels = kThumbW * kThumbH;
  std::vector<ZSlotImage> images;
  for (int j = 0; j < 5; ++j) {
    // An entry is four words, x, y, width and height, and the entries start at word 16: entry 4
    // takes words 32 to 35.
    const ZSlotImage image{static_cast<int>(WordAt(bytes, 16 + 4 * j)), static_cast<int>(WordAt(bytes, 17 + 4 * j)),
                           static_cast<int>(WordAt(bytes, 18 + 4 * j)), static_cast<int>(WordAt(bytes, 19 + 4 * j))};
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, 0);
    pixels += static_cast<std::uint64_t>(image.width) * image.height;
    images.push_back(image);
  }
  // Message 0 from 100, 40, message 1 from 100, 60, letter after letter.
  EXPECT_EQ(images[0].x, 100);
  EXPECT_EQ(images[0].y, 40);
  EXPECT_GT(images[1].x, images[0].x);
  // Message 0 has three letters, so entry 3 is the first of message 1 and starts again at the left
  // on the lower line.
  EXPECT_EQ(images[3].x, 100);
  EXPECT_EQ(images[3].y, 60);
  // Five entries end at byte 4 * (16 + 20) = 144; from there to byte 2048 the area must be zero.
  for (std::size_t b = 4 * (16 + 4 * 5); b < 2048; ++b) ASSERT_EQ(bytes[b], 0) << "byte " << b;
  const std::uint32_t offset = WordAt(bytes, 0);
  // The header area is 512 words, a pixel is one word and the offset is in bytes, hence the factor
  // 4.
  EXPECT_EQ(offset, 4 * (512 + pixels));
  // The capture's pixels, then each letter's, as the cells hold them.
  EXPECT_EQ(FilePixels(bytes, 2048, kThumbW * kThumbH), CellPixels(cells, f.CaptureCell()));
  std::size_t at = 2048 + 4 * kThumbW * kThumbH;
  for (int j = 0; j < 5; ++j) {
    const std::size_t n = static_cast<std::size_t>(images[j].width) * images[j].height;
    // The first argument is the place on the page: slot 3 has index 2.
    EXPECT_EQ(FilePixels(bytes, at, n), CellPixels(cells, f.LetterCell(2, j))) << "letter " << j;
    at += 4 * n;
  }
  // Having stepped over each image's pixels, the walk must end exactly where word 0 points, with
  // no gap before the block.
  EXPECT_EQ(at, offset);
  // The block behind it is the snapshot, and it loads.
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(save.archive.Snapshot().Encode(block));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + offset, bytes.end()), block);
  // Cleared first, so that the 41 below can come only from the file.
  save.part.value = 0;
  EXPECT_TRUE(save.archive.LoadSlot(3));
  EXPECT_EQ(save.part.value, 41);
}

TEST_F(Zsv, TheDateShowsSixteenCharacters) {
  struct Case {
    std::array<int, 6> date;
    std::array<int, 16> want;
  };
  const int S = kDateSeparator, T = kTimeSeparator;
  const Case cases[] = {
      {{2011, 3, 7, 9, 5, 33}, {2, 0, 1, 1, S, 0, 3, S, 0, 7, -1, 0, 9, T, 0, 5}},
      {{1999, 12, 31, 23, 59, 59}, {1, 9, 9, 9, S, 1, 2, S, 3, 1, -1, 2, 3, T, 5, 9}},
      {{0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, S, 0, 1, S, 0, 1, -1, 0, 0, T, 0, 0}},
  };
  // Four characters of year, two each of month, day, hour and minute, three separators and one gap
  // make sixteen. Numbers are padded with zeros, the gap is -1, and the seconds do not show.
  for (const Case& c : cases) EXPECT_EQ(SlotDateCharacters(c.date, kDigit, S, T), c.want);
  // And on the page, on handles 4 to 19 of the slot.
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 1, 1);
  ASSERT_TRUE(f.LoadPage(0));
  // The animation numbers are set at once, but the positions checked below are not in place before
  // the handles have stepped.
  cells.Update();
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(Anim(f.SlotHandle(0) + 4 + k), cases[0].want[k]) << "character " << k;
    if (cases[0].want[k] >= 0) {
      // The slot's corner is 10, 10 and its date starts 40 to the right and 20 down, 10 pixels a
      // character, so character 15 stands at x 200. The gap has no picture and is left out of the
      // check.
      EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(0) + 4 + k)->m_X, 10 + 40 + 10 * k);
      EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(0) + 4 + k)->m_Y, 10 + 20);
    }
  }
}

TEST_F(Zsv, ThirtyLettersGiveThirtyEntriesAndTheBlockBehindTheirPixels) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  // 18 and 12 letters together make the 30 entries; the split between the two messages is not
  // stored as a count.
  SaveInto(f, 2, 7, std::string(18, 'x'), std::string(12, 'y'));
  const std::vector<std::uint8_t> bytes = ReadAll(Path(2));
  ASSERT_EQ(WordAt(bytes, 9), 30u);
  std::uint64_t pixels = kThumbW * kThumbH;
  // The first factor is widened so that the product is formed in 64 bits.
  for (int j = 0; j < 30; ++j) pixels += std::uint64_t{WordAt(bytes, 18 + 4 * j)} * WordAt(bytes, 19 + 4 * j);
  EXPECT_EQ(WordAt(bytes, 0), 4 * (512 + pixels));
  // The area has room for 80 entries; entry 79 ends at word 16 + 4 * 79 + 3 = 335, well inside the
  // 512 words.
  for (int j = 30; j < 80; ++j) EXPECT_EQ(WordAt(bytes, 16 + 4 * j), 0u);
}

TEST_F(Zsv, MoreThanEightyLettersKeepTheFirstEightyAndLeaveTheNextSlotAlone) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  // Slot 2 is saved first, so that its pictures and places are known before slot 1 gets too many
  // letters.
  SaveInto(f, 2, 5, "PQ");
  std::vector<std::vector<std::uint32_t>> next;
  for (int j = 0; j < 2; ++j) next.push_back(CellPixels(cells, f.LetterCell(1, j)));
  const int nextHandle = f.SlotHandle(1) + ZZsvFile::kFirstLetterHandle;
  const int nextX = cells.DrawGetInfo(nextHandle)->m_X;
  // 120 letters for 80 places: the 70 of message 0 go in first and leave 10 places for message 1.
  SaveInto(f, 1, 4, std::string(70, 'a'), std::string(50, 'b'));
  const std::vector<std::uint8_t> bytes = ReadAll(Path(1));
  EXPECT_EQ(WordAt(bytes, 9), 80u);
  EXPECT_EQ(Logged("セーブ・メッセージの文字は 80 文字までです. 残りは保存しません."_sj), 1);
  // The first 70 of message 0 and the first 10 of message 1.
  EXPECT_EQ(WordAt(bytes, 17 + 4 * 69), 40u);
  // Word 17 + 4 * j is the y of entry j. Entry 69 is the last letter on the line at 40, and entry
  // 70 the first on the line at 60.
  EXPECT_EQ(WordAt(bytes, 17 + 4 * 70), 60u);
  // Slot 2's pixels, place and handle must be as before, which shows that slot 1's surplus letters
  // did not run on into them.
  for (int j = 0; j < 2; ++j) EXPECT_EQ(CellPixels(cells, f.LetterCell(1, j)), next[j]);
  EXPECT_EQ(cells.DrawGetInfo(nextHandle)->m_X, nextX);
  EXPECT_NE(cells.DrawGetCell(nextHandle), nullptr);
  // Both read back.
  ASSERT_TRUE(f.LoadPage(0));
  EXPECT_NE(cells.DrawGetCell(f.SlotHandle(0) + ZZsvFile::kFirstLetterHandle + 79), nullptr);
  EXPECT_NE(cells.DrawGetCell(nextHandle), nullptr);
}

// --- the page ---

TEST_F(Zsv, PageTwoOfTenSlotsHoldsSlots21To30AndButton204IsSlot25) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  // WriteHeader also makes slot 25 the latest, so the load mode set next opens on its page, 24 /
  // 10 = 2.
  SaveInto(f, 25, 25);
  f.SetMode(ZZsvFile::kLoad);
  f.StartInput();
  // The latest slot's page, the cursor on its button.
  EXPECT_EQ(f.GetPage(), 2);
  ASSERT_FALSE(input.glides.empty());
  // Slot 25 has index 4 on its page, which is column 0, row 2, so the cursor goes to 150, 230.
  EXPECT_EQ(input.glides.back(), std::make_pair(10 + 140, 10 + 2 * 90 + 40));
  for (int i = 0; i < 10; ++i) {
    const int s = 21 + i;
    EXPECT_EQ(Anim(f.SlotHandle(i) + 1), kDigit + s / 10);
    EXPECT_EQ(Anim(f.SlotHandle(i) + 2), kDigit + s % 10);
    EXPECT_NE(cells.ButtonGetInfo(200 + i), nullptr);
  }
  EXPECT_EQ(cells.ButtonGetInfo(210), nullptr);
  EXPECT_TRUE(cells.ButtonGetCheck(102));
  // The marker on slot 25 (button 204); positions apply as handles step.
  cells.Update();
  EXPECT_EQ(Anim(f.MarkerHandle()), kMarker);
  EXPECT_EQ(cells.DrawGetInfo(f.MarkerHandle())->m_X, 10 + 2);
  EXPECT_EQ(cells.DrawGetInfo(f.MarkerHandle())->m_Y, 10 + 2 * 90 + 2);
  ClickSlot(f, 4);
  // Page 2 with ten slots and index 4 gives 2 * 10 + 4 + 1 = 25.
  EXPECT_EQ(f.GetSlot(), 25);
  EXPECT_EQ(f.GetState(), ZZsvFile::kConfirming);
  // The dialog of the load mode, centred, with the digits 2 and 5.
  EXPECT_EQ(Anim(f.DialogHandle()), kDialog);
  EXPECT_EQ(cells.DrawGetInfo(f.DialogHandle())->m_X, 220);
  EXPECT_EQ(Anim(f.DialogHandle() + 1), kDigit + 2);
  EXPECT_EQ(Anim(f.DialogHandle() + 2), kDigit + 5);
  EXPECT_EQ(cells.DrawGetInfo(f.DialogHandle() + 1)->m_X, 240);
  EXPECT_EQ(cells.DrawGetInfo(f.DialogHandle() + 2)->m_X, 250);
  EXPECT_EQ(input.glides.back(), std::make_pair(240 + 20, 250 + 10));
  save.part.value = 0;
  ClickYes();
  EXPECT_EQ(Anim(f.DialogHandle()), kLoadResult);
  // The result picture shows first; the load, and the end of the waiting, are checked after these
  // further frames.
  Frames(15);
  EXPECT_EQ(save.loads, std::vector<int>{25});
  EXPECT_EQ(save.part.value, 25);
  EXPECT_FALSE(f.IsWaiting());
}

TEST_F(Zsv, SlotNineShowsNoTensDigitAndSlotTenShowsOneAndZero) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(Anim(f.SlotHandle(8) + 1), -1);
  EXPECT_EQ(Anim(f.SlotHandle(8) + 2), kDigit + 9);
  EXPECT_EQ(Anim(f.SlotHandle(9) + 1), kDigit + 1);
  EXPECT_EQ(Anim(f.SlotHandle(9) + 2), kDigit + 0);
  cells.Update();
  // Index 9 is in the second column, whose left edge is 310. The tens digit has its own place at
  // 20 and the ones digit at 30, so a missing tens digit is simply left blank.
  EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(9) + 1)->m_X, 310 + 20);
  EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(9) + 2)->m_X, 310 + 30);
}

TEST_F(Zsv, AnEmptySlotCannotBeLoadedButIsSavedAtOnce) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kLoad);
  f.StartInput();
  // Empty in load mode: the empty press look and the no-data mark.
  EXPECT_EQ(cells.ButtonGetInfo(203)->m_Images[3], kSlotEmptyPress);
  EXPECT_EQ(Anim(f.SlotHandle(3) + 3), kNoData);
  cells.Update();
  EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(3) + 3)->m_X, 310 + 50);
  ClickSlot(f, 3);
  EXPECT_EQ(f.GetState(), ZZsvFile::kChoosing);
  EXPECT_EQ(Anim(f.DialogHandle()), -1);
  EXPECT_TRUE(f.IsWaiting());
  // In save mode the ordinary look, and no dialog.
  save.part.value = 9;
  // The archive refuses to save without a snapshot, so one must be taken before the slot is
  // clicked.
  save.archive.TakeSnapshot();
  f.SetMode(ZZsvFile::kSave);
  EXPECT_EQ(cells.ButtonGetInfo(203)->m_Images[3], kSlotPress);
  ClickSlot(f, 3);
  EXPECT_EQ(f.GetState(), ZZsvFile::kResult);
  EXPECT_EQ(Anim(f.DialogHandle()), kSaveResult);
  EXPECT_LE(cells.DrawGetInfo(f.DialogHandle())->m_Alpha, 40);
  Frames(15);
  EXPECT_EQ(save.saves, std::vector<int>{4});
  EXPECT_TRUE(std::filesystem::exists(Path(4)));
  // The screen stays open on the new save, marked as the latest.
  EXPECT_TRUE(f.IsWaiting());
  EXPECT_EQ(f.GetState(), ZZsvFile::kChoosing);
  EXPECT_EQ(save.latest, 4);
  EXPECT_EQ(Anim(f.SlotHandle(3) + 3), -1);
  EXPECT_EQ(Anim(f.SlotHandle(3) + 4), kDigit + 2);
  // The thumbnail on the page is the capture itself, pixel for pixel.
  EXPECT_EQ(CellPixels(cells, f.ThumbnailCell(3)), CellPixels(cells, f.CaptureCell()));
  EXPECT_EQ(Anim(f.MarkerHandle()), kMarker);
  EXPECT_EQ(cells.DrawGetInfo(f.MarkerHandle())->m_X, 310 + 2);
  // The point lies on the return button, so after a save the cursor is ready to leave the screen.
  EXPECT_EQ(input.glides.back(), std::make_pair(615, 450));
  // Saving over it asks first; no keeps the file.
  const std::vector<std::uint8_t> before = ReadAll(Path(4));
  // The minute goes from 5 to 6 so that a second save differs from the first: an unchanged file
  // proves that "no" wrote nothing, and word 5 later proves that "yes" did.
  save.clock.tm_min = 6;
  ClickSlot(f, 3);
  EXPECT_EQ(f.GetState(), ZZsvFile::kConfirming);
  EXPECT_EQ(Anim(f.DialogHandle()), kDialog + 1);
  ClickNo();
  EXPECT_EQ(f.GetState(), ZZsvFile::kChoosing);
  EXPECT_EQ(ReadAll(Path(4)), before);
  EXPECT_NE(cells.ButtonGetInfo(203), nullptr);
  ClickSlot(f, 3);
  ClickYes();
  Frames(15);
  EXPECT_EQ(WordAt(ReadAll(Path(4)), 5), 6u);
}

TEST_F(Zsv, QuickSaveAndLoadShowOnlyTheDialogAndCloseAfterYesOrNo) {
  ZZsvFile& f = OpenScreen();
  save.part.value = 3;
  save.archive.TakeSnapshot();
  // The order matters. The save must come before the load, which needs its file, and within each
  // mode "no" comes first; the single entry in saves and in loads at the end shows that "no" did
  // neither.
  for (int mode : {ZZsvFile::kQuickSave, ZZsvFile::kQuickLoad}) {
    for (bool yes : {false, true}) {
      SCOPED_TRACE(std::to_string(mode) + (yes ? " yes" : " no"));
      f.SetMode(mode);
      f.StartInput();
      EXPECT_EQ(f.GetState(), ZZsvFile::kConfirming);
      EXPECT_EQ(Anim(f.DialogHandle()), kDialog + mode);
      EXPECT_EQ(Anim(f.DialogHandle() + 1), -1);
      EXPECT_EQ(Anim(f.DialogHandle() + 2), -1);
      EXPECT_EQ(cells.ButtonGetInfo(200), nullptr);
      EXPECT_EQ(cells.ButtonGetInfo(100), nullptr);
      EXPECT_EQ(Anim(f.SlotHandle(0) + 1), -1);
      // Changed after the snapshot of value 3. If the save took the live value, the load at the
      // end would bring back 8 instead of 3.
      save.part.value = 8;
      if (yes) {
        ClickYes();
        Frames(15);
      } else {
        ClickNo();
      }
      EXPECT_FALSE(f.IsWaiting());
    }
  }
  // The quick save wrote the snapshot (value 3) as the block alone; the
  // quick load read it back.
  EXPECT_EQ(save.saves, std::vector<int>{0});
  EXPECT_EQ(save.loads, std::vector<int>{0});
  EXPECT_EQ(save.part.value, 3);
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(save.archive.Snapshot().Encode(block));
  EXPECT_EQ(ReadAll(Path(0)), block);
}

TEST_F(Zsv, TheReturnButtonAndTheCancelCloseTheScreen) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kLoad);
  f.StartInput();
  ClickAt(605, 445);
  EXPECT_FALSE(f.IsWaiting());
  // The screen has stopped waiting, so the mode is set and the input started again before the
  // cancel is tried.
  f.SetMode(ZZsvFile::kLoad);
  f.StartInput();
  input.right = true;
  Frames(3);
  EXPECT_FALSE(f.IsWaiting());
}

TEST_F(Zsv, ATabTurnsThePage) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 12, 12);
  f.SetMode(ZZsvFile::kLoad);
  f.StartInput();
  ASSERT_EQ(f.GetPage(), 1);
  ClickTab(2);
  EXPECT_EQ(f.GetPage(), 2);
  EXPECT_EQ(Anim(f.SlotHandle(0) + 1), kDigit + 2);
  // The latest slot is 12, on page 1, so page 2 shows no marker.
  EXPECT_EQ(Anim(f.MarkerHandle()), -1);
  EXPECT_TRUE(cells.ButtonGetCheck(102));
  EXPECT_FALSE(cells.ButtonGetCheck(101));
  ClickTab(1);
  EXPECT_EQ(f.GetPage(), 1);
  EXPECT_EQ(Anim(f.MarkerHandle()), kMarker);
  EXPECT_NE(cells.DrawGetCell(f.SlotHandle(1)), nullptr);
}

TEST_F(Zsv, TheLinksFollowTheTabsAndTheGridOrder) {
  struct Case {
    bool vertical;
    // In row order, left and right run through the slots by number and up and down jump by the 2
    // columns; in column order, up and down run by number and left and right jump by the 5 rows.
    // Vertical tabs are reached by left and right, horizontal ones by up and down. Slot 0 of a
    // vertical row layout thus has down 202, right 201 and left tab 101.
    bool columnMajor;
    // Slot button: up, down, left, right of slots 0, 1 and 9 of a 2 x 5 grid.
    std::array<int, 4> slot0, slot1, slot9;
    // Return button and tab 100.
    std::array<int, 4> ret, tab0;
  };
  // Page 1: its tab is 101. Up 8, down 2, left 4, right 6.
  const Case cases[] = {
      {true, false, {-1, 202, 101, 201}, {-1, 203, 200, 202}, {207, -1, 208, 101}, {102, 100, 200, 200},
       {0, 101, 200, 200}},
      {false, false, {101, 202, -1, 201}, {101, 203, 200, 202}, {207, 101, 208, -1}, {200, 200, 102, 100},
       {200, 200, 0, 101}},
      {true, true, {-1, 201, 101, 205}, {200, 202, 101, 206}, {208, -1, 204, 101}, {102, 100, 200, 200},
       {0, 101, 200, 200}},
      {false, true, {101, 201, -1, 205}, {200, 202, -1, 206}, {208, 101, 204, -1}, {200, 200, 102, 100},
       {200, 200, 0, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + (c.columnMajor ? " column" : " row"));
    Layout l;
    l.verticalTabs = c.vertical;
    l.columnMajor = c.columnMajor;
    ZZsvFile& f = OpenScreen(l);
    f.SetMode(ZZsvFile::kLoad);
    // Page 1 is chosen so that the open page's tab, 101, differs from the first tab, 100; a link
    // to the wrong one would show.
    ASSERT_TRUE(f.LoadPage(1));
    auto links = [this](int number) {
      const ZButtonInfo* b = cells.ButtonGetInfo(number);
      // A missing button gives -9, a value that no expected link has, so it cannot pass as "no
      // link", which is -1.
      return b ? std::array<int, 4>{b->m_Links[8], b->m_Links[2], b->m_Links[4], b->m_Links[6]}
               : std::array<int, 4>{-9, -9, -9, -9};
    };
    EXPECT_EQ(links(200), c.slot0);
    EXPECT_EQ(links(201), c.slot1);
    EXPECT_EQ(links(209), c.slot9);
    EXPECT_EQ(links(0), c.ret);
    EXPECT_EQ(links(100), c.tab0);
    for (int dir : {2, 4, 6, 8}) EXPECT_EQ(cells.GetButtonCommon().m_Links[dir], 101);
    EXPECT_TRUE(cells.GetButtonCommon().m_CancelOn);
  }
}

TEST_F(Zsv, WithoutAnySlotFileTheLatestSlotStaysMinusOneUntilASave) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(save.latest, -1);
  EXPECT_EQ(f.GetPage(), 0);
  // A slot file that appears later (written in another run) is not
  // searched for.
  save.part.value = 1;
  save.archive.TakeSnapshot();
  f.SetMode(ZZsvFile::kSave);
  ASSERT_TRUE(f.LoadPage(1));
  ASSERT_TRUE(f.WriteHeader(14));
  // WriteHeader has just made 14 the latest. Setting it back to -1 leaves the file on disk but
  // unknown to the screen.
  save.latest = -1;
  save.names.clear();
  EXPECT_EQ(f.FindLatestSlot(), -1);
  // The host records each slot whose name is asked for, so an empty list means that no search ran.
  // A latest of -1 stands for "none found", unlike 0, which starts a search.
  EXPECT_TRUE(save.names.empty());
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(save.latest, -1);
  EXPECT_EQ(f.GetPage(), 0);
  // A save sets it; the next opening goes to its page.
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 23, 2);
  EXPECT_EQ(save.latest, 23);
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(f.GetPage(), 2);
}

TEST_F(Zsv, TheLatestDateWinsAndOfEqualDatesTheHigherSlot) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  save.SetClock(2012, 1, 1, 0, 0, 0);
  SaveInto(f, 5, 5);
  save.SetClock(2011, 12, 31, 23, 59, 59);
  SaveInto(f, 17, 17);
  save.SetClock(2012, 1, 1, 0, 0, 0);
  // Slot 3 gets the same date as slot 5 but is saved last, so the order of saving cannot be what
  // makes 5 win; slot 17 is one second older.
  SaveInto(f, 3, 3);
  // 0 makes FindLatestSlot search the files instead of using the slot that the last save left
  // behind.
  save.latest = 0;
  EXPECT_EQ(f.FindLatestSlot(), 5);
  // A known latest slot whose file exists wins without a search.
  save.latest = 17;
  EXPECT_EQ(f.FindLatestSlot(), 17);
  // With its file gone, the known slot 17 no longer counts, and the search runs again and finds 5.
  std::filesystem::remove(Path(17));
  EXPECT_EQ(f.FindLatestSlot(), 5);
}

// --- faults ---

TEST_F(Zsv, APageThatWouldReachSlot99IsRefusedAndTheQuickSaveNeverRead) {
  Layout l;
  // Ten tabs of ten slots: page 9 would hold slots 91 to 100, so page 8, with slots 81 to 90, is
  // the last that can open.
  l.tabs = 10;
  ZZsvFile& f = OpenScreen(l);
  // Slot 0 holds what looks like a header of the latest date.
  save.part.value = 1;
  save.archive.TakeSnapshot();
  f.SetMode(ZZsvFile::kSave);
  save.SetClock(2020, 1, 1, 0, 0, 0);
  // A quick save is a block without a header, so the tempting slot 0 is made by saving slot 90
  // with a date in 2020 and copying its file. Slot 90 is then removed, so that the newest real
  // save is slot 81.
  SaveInto(f, 90, 90);
  std::filesystem::copy_file(Path(90), Path(0));
  std::filesystem::remove(Path(90));
  const std::vector<std::uint8_t> quick = ReadAll(Path(0));
  save.SetClock(2011, 1, 1, 0, 0, 0);
  SaveInto(f, 81, 81);
  save.latest = 0;
  save.names.clear();
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(save.latest, 81);
  for (int slot : save.names) EXPECT_TRUE(slot >= 1 && slot <= 90) << slot;
  f.StartInput();
  ASSERT_EQ(f.GetPage(), 8);
  m_Capture.logged().clear();
  ClickTab(9);
  EXPECT_EQ(Logged("Err. ZZsvFile::LoadPage() セーブ・ファイル数が100以上"_sj), 1);
  EXPECT_EQ(f.GetPage(), 8);
  // The refused click must also leave the tab marks alone: page 8 keeps its tab 108.
  EXPECT_TRUE(cells.ButtonGetCheck(108));
  EXPECT_FALSE(cells.ButtonGetCheck(109));
  // The first slot still shows the ones digit of 81.
  EXPECT_EQ(Anim(f.SlotHandle(0) + 2), kDigit + 1);
  // Its slot buttons still address slots 81 to 90.
  ClickSlot(f, 0);
  EXPECT_EQ(f.GetSlot(), 81);
  ClickNo();
  EXPECT_EQ(Logged("Err. ZZsvFile::LoadPage() セーブ・ファイル数が100以上"_sj), 1);
  EXPECT_FALSE(f.LoadPage(9));
  // Saving, loading and searching never touched slot 0.
  save.latest = 0;
  save.names.clear();
  EXPECT_EQ(f.FindLatestSlot(), 81);
  // The remainder catches slot 100 as well as slot 0.
  for (int slot : save.names) EXPECT_NE(slot % 100, 0);
  EXPECT_EQ(ReadAll(Path(0)), quick);
  EXPECT_EQ(std::count(save.saves.begin(), save.saves.end(), 0), 0);
}

TEST_F(Zsv, ADamagedHeaderShowsAsEmptyAndOnlyAWholeBlockLoads) {
  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    // The block still lies at word 0.
    bool blockWhole;
  };
  const Damage damages[] = {
      {"short", [](std::vector<std::uint8_t>& b) { b.resize(2000); }, false},
      {"81 images", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 9, 81); }, true},
      {"negative width", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 18, 0xFFFFFFFFu); }, true},
      {"pixels past the end",
       [](std::vector<std::uint8_t>& b) {
         // Entry 0's height, word 19, becomes a million and word 0 is worked out anew from the
         // widths and heights, words 18, 22 and 23 included. Offset and sizes then agree, and it
         // is the file's length that gives the damage away. The offset now points past the end, so
         // the block cannot load.
         SetWordAt(b, 19, 1000000);
         SetWordAt(b, 0, static_cast<std::uint32_t>(4 * (512 + kThumbW * kThumbH + 1000000 * WordAt(b, 18) +
                                                          WordAt(b, 22) * WordAt(b, 23))));
       },
       false},
      {"offset off by 4", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 0, WordAt(b, 0) + 4); }, false},
      {"offset past the end", [](std::vector<std::uint8_t>& b) { b.resize(WordAt(b, 0) - 4); }, false},
      {"thumbnail size", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 7, kThumbW + 1); }, true},
      {"year", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 1, 10000); }, true},
      {"month 0", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 2, 0); }, true},
      {"month 13", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 2, 13); }, true},
      {"day 32", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 3, 32); }, true},
      {"hour 24", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 4, 24); }, true},
      {"minute 60", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 5, 60); }, true},
      {"second -1", [](std::vector<std::uint8_t>& b) { SetWordAt(b, 6, 0xFFFFFFFFu); }, true},
  };
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 2, 77, "AB");
  const std::vector<std::uint8_t> good = ReadAll(Path(2));
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each case starts from the intact bytes, so damages do not add up.
    std::vector<std::uint8_t> bytes = good;
    d.apply(bytes);
    WriteAll(Path(2), bytes);
    m_Capture.logged().clear();
    // 0 forces a search, which has to pass over the damaged file and end at -1.
    save.latest = 0;
    f.SetMode(ZZsvFile::kLoad);
    // Skipped by the search, shown as empty with the line.
    EXPECT_EQ(save.latest, -1);
    // Once, although both the search and the page come across the file.
    EXPECT_EQ(Logged("エラー(1)：セーブファイルが壊れています."_sj), 1);
    EXPECT_EQ(Anim(f.SlotHandle(1) + 3), kNoData);
    EXPECT_EQ(Anim(f.SlotHandle(1) + 4), -1);
    EXPECT_EQ(cells.DrawGetCell(f.SlotHandle(1)), nullptr);
    EXPECT_EQ(cells.DrawGetCell(f.SlotHandle(1) + ZZsvFile::kFirstLetterHandle), nullptr);
    // It can still be chosen; the archive loads only a whole block.
    f.StartInput();
    // Neither 0 nor the saved 77, so the final value tells whether the block was loaded or the
    // state left alone.
    save.part.value = 5;
    ClickSlot(f, 1);
    // Unlike a slot without a file, a damaged one still leads to the dialog; whether it loads is
    // decided by the block alone.
    ASSERT_EQ(f.GetState(), ZZsvFile::kConfirming);
    ClickYes();
    Frames(15);
    EXPECT_FALSE(f.IsWaiting());
    EXPECT_EQ(save.part.value, d.blockWhole ? 77 : 5);
  }
}

TEST_F(Zsv, AnImageWithoutPixelsShowsNothingHoweverLongItsOtherSide) {
  ZSlotHeader header;
  header.date = {2011, 3, 7, 9, 5, 0};
  header.thumbWidth = kThumbW;
  header.thumbHeight = kThumbH;
  // The second at the far right: its place is held to int.
  header.images = {{0, 0, 0, 0x7FFFFFFF}, {0x7FFFFFFF, 5, 2, 2}};
  std::vector<std::uint8_t> bytes = header.EncodeArea();
  // Behind the header area come the thumbnail's pixels and the 4 of the second image; the first
  // adds none. With each byte 0x40, a pixel reads as 0x40404040.
  bytes.resize(bytes.size() + 4 * (kThumbW * kThumbH + 4), 0x40);
  WriteAll(Path(1), bytes);
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kLoad);
  EXPECT_EQ(save.latest, 1);
  EXPECT_EQ(cells.DrawGetCell(f.SlotHandle(0) + ZZsvFile::kFirstLetterHandle), nullptr);
  EXPECT_EQ(CellPixels(cells, f.LetterCell(0, 1)), std::vector<std::uint32_t>(4, 0x40404040u));
  EXPECT_NE(cells.DrawGetCell(f.SlotHandle(0) + ZZsvFile::kFirstLetterHandle + 1), nullptr);
  EXPECT_EQ(cells.DrawGetInfo(f.SlotHandle(0) + ZZsvFile::kFirstLetterHandle + 1)->m_X, 0x7FFFFFFF);
}

TEST_F(Zsv, ASaveThatCannotBeWrittenKeepsTheOldSlotAndTheDisplay) {
  ZZsvFile& f = OpenScreen();
  f.SetMode(ZZsvFile::kSave);
  SaveInto(f, 6, 6, "OLD");
  const std::vector<std::uint8_t> old = ReadAll(Path(6));
  f.SetMode(ZZsvFile::kSave);
  const std::vector<std::uint32_t> letter = CellPixels(cells, f.LetterCell(5, 0));
  const int latest = save.latest;
  // Five letters against the three of "OLD", so that a display wrongly changed would show a fourth
  // letter.
  state.SaveMessage[0] = "NEWER";
  m_Capture.logged().clear();
  // A data folder that takes no more bytes: the write fails part way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit was{};
  ::getrlimit(RLIMIT_FSIZE, &was);
  rlimit small = was;
  // 2500 bytes admit the header area of 2048 and 452 bytes more. Lowering just the soft limit
  // allows it to be raised again without privileges.
  small.rlim_cur = 2500;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and tested later, because the limit applies to the whole process and must
  // be lifted before an assertion can write its report or leave the test.
  const bool written = f.WriteHeader(6);
  ::setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(Path(6)), old);
  EXPECT_EQ(Logged("スロット 6 にセーブできませんでした."_sj), 1);
  EXPECT_EQ(save.latest, latest);
  EXPECT_EQ(CellPixels(cells, f.LetterCell(5, 0)), letter);
  // Index 3 would be the fourth letter of "NEWER"; "OLD" has none there.
  EXPECT_EQ(cells.DrawGetCell(f.SlotHandle(5) + ZZsvFile::kFirstLetterHandle + 3), nullptr);
  // Without a snapshot the archive refuses: no file at all.
  save.archive.ForgetSnapshot();
  EXPECT_FALSE(f.WriteHeader(7));
  EXPECT_FALSE(std::filesystem::exists(Path(7)));
  EXPECT_EQ(Anim(f.SlotHandle(6) + 3), kNoData);
}

TEST_F(Zsv, ADefinitionThatStopsReadingOpensAsNothing) {
  for (const char* key : {"#SVL", "$SVW", "#SVV", "#SVQ"}) {
    SCOPED_TRACE(key);
    m_Capture.logged().clear();
    auto& f = dynamic_cast<ZZsvFile&>(Open("save.zsv", Definition(Layout(), key)));
    EXPECT_EQ(Logged(std::string("ZSVファイルの "_sj) + key + " 行が定義されていないか、誤りがあります."_sj), 1);
    EXPECT_FALSE(f.IsLoaded());
    // Counted before the mode is set, so that the comparison below shows that an unloaded screen
    // adds no handles.
    const int handles = cells.GetDrawCount();
    f.SetMode(ZZsvFile::kLoad);
    f.StartInput();
    EXPECT_FALSE(f.IsWaiting());
    EXPECT_EQ(cells.GetDrawCount(), handles);
    EXPECT_TRUE(save.names.empty());
  }
  // A missing file is reported as such, and only so.
  m_Capture.logged().clear();
  file.reset();
  // Made by hand because Open would write the file first. The 8 is the file type that yields a
  // save screen.
  file = CreateLayerFile(8, "none.zsv");
  file->SetCellControl(&cells);
  file->Load("none.zsv");
  EXPECT_FALSE(dynamic_cast<ZZsvFile&>(*file).IsLoaded());
  EXPECT_FALSE(m_Capture.Has("ZSVファイル"_sj));
  EXPECT_FALSE(m_Capture.All().empty());
  // Malformed: no slot, a thumbnail side of 0 or past 16384.
  struct Bad {
    Layout layout;
    const char* key;
  };
  Layout noColumns, flat, huge;
  noColumns.columns = 0;
  flat.thumbH = 0;
  // One past the largest side allowed, 16384.
  huge.thumbW = 16385;
  for (const Bad& b : {Bad{noColumns, "#SVL"}, Bad{flat, "#SVP"}, Bad{huge, "#SVP"}}) {
    m_Capture.logged().clear();
    auto& f = dynamic_cast<ZZsvFile&>(Open("save.zsv", Definition(b.layout)));
    EXPECT_EQ(Logged(std::string("ZSVファイルの "_sj) + b.key + " 行が定義されていないか、誤りがあります."_sj), 1);
    EXPECT_FALSE(f.IsLoaded());
  }
}

TEST_F(Zsv, TheFileBuildsItsCellsAndHandles) {
  ZZsvFile& f = OpenScreen();
  ASSERT_TRUE(f.IsLoaded());
  // 64 cells of the definition, then 10 x 81 + 2; 10 x 101 + 3 + 8 handles.
  EXPECT_EQ(cells.GetCellCount(), 64 + 812);
  EXPECT_EQ(cells.GetDrawCount(), 1021);
  // The capture has the last of the 876 cells, index 875, behind the ten groups of 81.
  EXPECT_EQ(f.CaptureCell(), 64 + 811);
  EXPECT_EQ(f.MarkerHandle(), 1001);
  EXPECT_EQ(f.YesHandle(), 1001 + 10 + 3 + 1 + 3 + 1);
}

}  // namespace
