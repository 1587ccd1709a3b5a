// The rig of the save/load screen tests: a definition of still-picture
// cells, a real save archive over the rig's folder with one component
// that keeps a number, and a text host whose clock and latest slot the
// test sets.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/save_archive.h"
#include "graphics/dib_plane.h"
#include "text/text_draw_info.h"
#include "text/windows/window_testing.h"
#include "text/windows/zsv_file.h"

namespace zsv_testing {

// Animation numbers: every one is the cell of that number, a still picture.
constexpr int kDigit = 0;  // 0 to 9
// Definition repeats these numbers as literals, so a constant changed only here would make a test
// look for the wrong cell.
constexpr int kDateSeparator = 10;
constexpr int kTimeSeparator = 11;
constexpr int kMarker = 12;
constexpr int kNoData = 13;
constexpr int kDialog = 14;  // 14 to 17 by mode
constexpr int kTabNormal = 20;
constexpr int kTabFocus = 30;
constexpr int kTabChecked = 40;
constexpr int kReturnNormal = 50;
constexpr int kSlotFocus = 52;
constexpr int kSlotPress = 53;
constexpr int kSlotEmptyPress = 54;
constexpr int kYes = 55;
constexpr int kNo = 56;
constexpr int kLoadResult = 57;
constexpr int kSaveResult = 58;
constexpr int kThumbW = 16;
constexpr int kThumbH = 12;

// With the defaults the tenth slot lies at 10 + 300 = 310 across and 10 + 4 * 90 = 370 down, and
// its button ends at 590, left of the tabs at 600. A third column would start at 610 and run under
// them.
struct Layout {
  int tabs = 3;
  bool verticalTabs = true;
  int columns = 2;
  int rows = 5;
  bool columnMajor = false;
  int thumbW = kThumbW;
  int thumbH = kThumbH;
};

// Slots from 10, 10, 300 across and 90 down; slot buttons 280 x 80 over
// them; tabs of 30 x 20 from 600, 10; the return button at 600, 440.
inline std::string Definition(const Layout& l = Layout(), const std::string& leaveOut = "") {
  std::vector<std::string> lines{
      "$CGF=\"<640*10:FF8040\"",
      "#UNT=0,0,64,1",
      "$SVW=\"<64*48:000080\",\"<64*48:008000\",\"\",\"\"",
      "#SVG=600,10,30,20,30," + std::to_string(l.verticalTabs) + "," + std::to_string(l.tabs) + ",20,30,40,-1,-1",
      "#SVR=600,440,30,20,50,50,50,-1,-1",
      "#SVL=10,10,300,90," + std::to_string(l.columns) + "," + std::to_string(l.rows) + "," +
          std::to_string(l.columnMajor),
      "#SVP=4,6," + std::to_string(l.thumbW) + "," + std::to_string(l.thumbH),
      "#SVS=0,0,280,80,52,53,-1,-1,54,-1",
      "#SVF=20,20,10,0",
      "#SVN=2,2,12",
      "#SVD=40,20,10,0,10,11",
      "#SVT=100,40,100,60",
      "$SVX=\"<SIZE=10>\",\"<SIZE=10>\"",
      "#SVU=50,50,13",
      "#SVQ=200,100,14,20,20,10,0,200,100,15,20,20,10,0,200,100,16,0,0,0,0,200,100,17,0,0,0,0",
      "#SVO=20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,"
      "55,55,-1,-1,6",
      "#SVC=140,60,40,20,56,56,56,-1,-1,4,140,60,40,20,56,56,56,-1,-1,4,140,60,40,20,56,56,56,-1,-1,4,140,60,40,"
      "20,56,56,56,-1,-1,4",
      "#SVV=0,0,57,58",
  };
  std::string text;
  // rfind from position 0 matches only at the line's start, so leaveOut is a prefix: "#SVN" drops
  // one line, "#SV" every line beginning so. An empty prefix would match each line and leave
  // nothing, hence the test before it.
  for (const std::string& line : lines)
    if (leaveOut.empty() || line.rfind(leaveOut, 0) != 0) text += line + "\n";
  return text;
}

// Letters of 6 to 9 x 8 pixels whose colours tell letter, x and y apart.
class LetterRenderer : public ZTextRendererInterface {
 public:
  // The destructor clears the registration and does not put an earlier renderer back, so the lives
  // of two of these must not overlap.
  LetterRenderer() { ZTextDrawInfo::SetRenderer(this); }
  ~LetterRenderer() override { ZTextDrawInfo::SetRenderer(nullptr); }
  // The cast keeps the lead byte of a double-byte letter positive, so the width never falls below
  // 6. 'A' is 65, which gives 6 + 1 = 7.
  void Measure(const ZTextDrawInfo& record, int* w, int* h) override {
    *w = 6 + (record.m_Text.empty() ? 0 : static_cast<unsigned char>(record.m_Text[0]) % 4);
    *h = 8;
  }
  // 'A' at x 2, y 3 becomes 0x90410203: 0x80 + 16, the letter, x, y. The top byte has room up to x
  // 15; at 16 it would overflow.
  void Draw(const ZTextDrawInfo& record, CDIBPlane& plane) override {
    const std::uint32_t letter = record.m_Text.empty() ? 0 : static_cast<unsigned char>(record.m_Text[0]);
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        plane.Impl().GetRow(y)[x] = static_cast<std::uint32_t>(0x80 + x * 8) << 24 | letter << 16 |
                                    static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
  }
};

// Keeps one number in group TST.
class ValuePart : public ZSnapshotPart {
 public:
  // The group and key must stay the same as in Read, or a saved number is not found again.
  void SaveState(ZSerialize& s) override {
    s.SetMode(true);
    s.Start("TST", 0);
    s.Set(value, "value");
    s.End();
  }
  void LoadState(ZSerialize& s) override { Read(s, value); }
  void TrialLoad(ZSerialize& s) override {
    int scratch = 0;
    Read(s, scratch);
  }
  int value = 0;

 private:
  // When the group does not open, out keeps its old value and End is not called.
  static void Read(ZSerialize& s, int& out) {
    s.SetMode(false);
    if (s.Start("TST", 0)) {
      s.Set(out, "value");
      s.End();
    }
  }
};

// Each slot call is noted before it goes to the archive, so the lists also hold calls that fail
// there. SaveSlot does not move latest; SetSaveLatest or the test does.
class SaveHost : public window_testing::FakeTextHost {
 public:
  std::string SaveSlotFileName(int slot) override {
    names.push_back(slot);
    return archive.SaveSlotFileName(slot);
  }
  bool SaveSlot(int slot, const std::vector<std::uint8_t>& header) override {
    saves.push_back(slot);
    return archive.SaveSlot(slot, header);
  }
  bool LoadSlot(int slot) override {
    loads.push_back(slot);
    return archive.LoadSlot(slot);
  }
  int GetSaveLatest() override { return latest; }
  void SetSaveLatest(int slot) override { latest = slot; }
  std::tm GetLocalTime() override { return clock; }

  void SetClock(int year, int month, int day, int hour, int minute, int second) {
    // The reset leaves weekday and day of year at 0, as they are not worked out from the date.
    // 2024, 3, 5 gives tm_year 124 and tm_mon 2.
    clock = std::tm{};
    clock.tm_year = year - 1900;
    clock.tm_mon = month - 1;
    clock.tm_mday = day;
    clock.tm_hour = hour;
    clock.tm_min = minute;
    clock.tm_sec = second;
  }

  ZSaveArchive archive;
  ValuePart part;
  int latest = 0;
  std::tm clock{};
  std::vector<int> names;
  std::vector<int> saves;
  std::vector<int> loads;
};

}  // namespace zsv_testing
