/*
 * Turns the definition lines of a script file into cells of a control, in two passes. The first
 * gathers the image names and the checked entries of five kinds, and so learns the highest cell
 * number. The second appends all cells in one call, builds the entries in the order gathered, and
 * last applies the offset lines, since building puts offsets back to 0, 0. Entry numbers are used
 * directly as cell indexes, not shifted by cells already present.
 */
#include "layers/cell_definitions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "layers/cell_control.h"
#include "layers/image_spec.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

namespace {

// The values index kEntryKeys, so both lists must keep the same order.
enum EntryKind { kDiv, kUnt, kRng, kAll, kEfc };

// size is the count of numbers in one tuple; it may not pass the 8 slots of Entry::v and of the
// buffer in NextInts.
struct EntryKey {
  const char* key;
  int size;
};
// In the order the entries are collected and built.
constexpr EntryKey kEntryKeys[] = {{"#DIV", 8}, {"#UNT", 4}, {"#RNG", 6}, {"#ALL", 2}, {"#EFC", 8}};

// A cell number above this is refused: it would ask for tens of thousands
// of empty cells, and the products of larger counts leave 32 bits.
constexpr int64_t kMaxCell = 65536;
// Rectangle corners stay inside this, so that widths and heights fit.
constexpr int64_t kMaxCoord = int64_t{1} << 29;

// v[0] is the first cell. v[1] is the index of an image, except for kEfc, where v[1] and v[2] are
// width and height.
struct Entry {
  EntryKind kind;
  int v[8];
};

int Coord(int64_t v) { return static_cast<int>(std::clamp(v, -kMaxCoord, kMaxCoord)); }

// One tuple of n numbers as integers: 0 read, 1 none left, -1 incomplete.
int NextInts(ZScriptFile& file, int* out, int n) {
  ZFixed values[8] = {};
  const int r = file.NextNumbers(values, n);
  // Runs whatever r is, so out is overwritten even when no full tuple was read; callers must test
  // the result first.
  for (int i = 0; i < n; ++i) out[i] = zvn::FixedToInt(values[i]);
  return r;
}

// The last cell an entry builds (first for one-cell entries); the count
// of its run, 0 for a run that cannot be cut.
int64_t RunLength(const Entry& e) {
  if (e.kind == kDiv) return e.v[6] > 0 && e.v[7] > 0 ? int64_t{e.v[6]} * e.v[7] : 0;
  if (e.kind == kUnt) return e.v[2] > 0 && e.v[3] > 0 ? int64_t{e.v[2]} * e.v[3] : 0;
  return 1;
}

bool CheckEntry(const ZScriptFile& file, const Entry& e, const char* key, size_t imageCount) {
  const int64_t count = RunLength(e);
  const int64_t first = e.v[0];
  // A run from 65530 of 4 x 2 cells would end at 65537 and is refused. Passing here also keeps the
  // int products in BuildEntry from overflowing.
  if (count <= 0 || first < 0 || first + count - 1 > kMaxCell) {
    ReportErrorF("ファイル %s の定義行 %s のセル範囲が不正です.(%d)"_sj, file.GetFileName().c_str(), key, e.v[0]);
    return false;
  }
  if (e.kind != kEfc && (e.v[1] < 0 || static_cast<size_t>(e.v[1]) >= imageCount)) {
    ReportErrorF("ファイル %s の定義行 %s の画像番号(%d)は $CGF にありません."_sj, file.GetFileName().c_str(), key,
                 e.v[1]);
    return false;
  }
  return true;
}

void BuildGrid(ZCellControl& cells, int first, int columns, int rows, int x, int y, int w, int h) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Cells are numbered row by row: with first 10 and 4 columns, row 1, column 2 is cell 16.
      const int c = first + row * columns + column;
      const int64_t left = int64_t{x} + int64_t{column} * w;
      const int64_t top = int64_t{y} + int64_t{row} * h;
      const RECT r{Coord(left), Coord(top), Coord(left + w), Coord(top + h)};
      cells.CellSetOffset(c, 0, 0);
      cells.CellSetRect(c, &r);
    }
  }
}

void BuildEntry(const Entry& e, const std::vector<std::string>& images, ZCellControl& cells) {
  const int* v = e.v;
  switch (e.kind) {
    case kDiv:
      LoadImageSpec(v[0], v[0] + v[6] * v[7], images[v[1]], cells);
      BuildGrid(cells, v[0], v[6], v[7], v[2], v[3], v[4], v[5]);
      break;
    case kUnt: {
      const SIZE size = LoadImageSpec(v[0], v[0] + v[2] * v[3], images[v[1]], cells);
      // The division drops the remainder: 100 pixels in 3 columns give cells 33 wide, and the last
      // pixel column belongs to none. CheckEntry has already refused zero counts.
      BuildGrid(cells, v[0], v[2], v[3], 0, 0, size.cx / v[2], size.cy / v[3]);
      break;
    }
    case kRng: {
      LoadImageSpec(v[0], v[0] + 1, images[v[1]], cells);
      cells.CellSetOffset(v[0], 0, 0);
      const RECT r{Coord(v[2]), Coord(v[3]), Coord(v[4]), Coord(v[5])};
      cells.CellSetRect(v[0], &r);
      break;
    }
    case kAll:
      LoadImageSpec(v[0], v[0] + 1, images[v[1]], cells);
      cells.CellSetOffset(v[0], 0, 0);
      break;
    case kEfc: {
      cells.CellCreateEffect(v[0]);
      cells.CellSetOffset(v[0], 0, 0);
      const RECT r{0, 0, Coord(v[1]), Coord(v[2])};
      cells.CellSetRect(v[0], &r);
      cells.CellSetDrawMode(v[0], v[3]);
      cells.CellSetEffect(v[0], v[4], MakeEffectColour(v[3], v[4], v[5], v[6], v[7]));
      break;
    }
  }
}

// The run first .. first + count - 1 inside the cells; an error line when not.
bool CheckOffsetRun(const ZScriptFile& file, const ZCellControl& cells, const char* key, int first, int64_t count) {
  // The sum is taken in 64 bits because count is, so a huge run cannot wrap round and pass.
  if (first >= 0 && first + count <= cells.GetCellCount()) return true;
  ReportErrorF("ファイル %s の定義行 %s のCG番号(%d)が範囲外です."_sj, file.GetFileName().c_str(), key, first);
  return false;
}

// An incomplete tuple ends the reading where it stands.
void ReadOffsets(ZScriptFile& file, ZCellControl& cells) {
  int v[6];
  int r;
  file.SelectDefinition("#POS");
  while ((r = NextInts(file, v, 3)) == 0) {
    if (CheckOffsetRun(file, cells, "#POS", v[0], 1)) cells.CellSetOffset(v[0], v[1], v[2]);
  }
  // Running out of tuples (1) goes on to the next key; offsets set before an incomplete one stay.
  if (r < 0) return;
  file.SelectDefinition("#SFT");
  while ((r = NextInts(file, v, 4)) == 0) {
    if (v[1] <= 0 || !CheckOffsetRun(file, cells, "#SFT", v[0], v[1])) continue;
    for (int c = v[0]; c < v[0] + v[1]; ++c) cells.CellSetOffset(c, v[2], v[3]);
  }
  if (r < 0) return;
  file.SelectDefinition("#ALN");
  while ((r = NextInts(file, v, 6)) == 0) {
    if (v[1] <= 0 || !CheckOffsetRun(file, cells, "#ALN", v[0], v[1])) continue;
    for (int c = v[0]; c < v[0] + v[1]; ++c) cells.CellSetOffsetAnchor(c, v[2], v[3], v[4], v[5]);
  }
}

}  // namespace

// Effects 0 to 2 pack three clamped bytes: 300, -5, 16 give 0xFF0010. Effect 5 packs degrees and
// two values raised by 100 to stay non-negative: -30, 50, 0 give 330, 150, 100, or 0x014A9664.
uint32_t MakeEffectColour(int effect, int parameter, int c1, int c2, int c3) {
  if (effect >= 0 && effect <= 2) {
    auto byte = [](int c) { return static_cast<uint32_t>(std::clamp(c, 0, 255)); };
    return byte(c1) << 16 | byte(c2) << 8 | byte(c3);
  }
  if (effect != 5) return 0;
  int hue = c1 % 360;
  if (hue < 0) hue += 360;
  const int saturation = parameter != 0 ? std::clamp(c2, 0, 100) : std::clamp(c2, -100, 100);
  const int lightness = std::clamp(c3, -100, 100);
  return static_cast<uint32_t>(hue) << 16 | static_cast<uint32_t>(saturation + 100) << 8 |
         static_cast<uint32_t>(lightness + 100);
}

void LoadCellDefinitions(ZScriptFile& file, ZCellControl& cells, int extra) {
  std::vector<std::string> images;
  file.SelectDefinition("$CGF");
  for (std::string name; file.NextString(name, "");) images.push_back(file.GetFolder() + name);

  std::vector<Entry> entries;
  // With no entries, -1 leaves just the extra cells to add; with highest cell 41 and extra 3, 45
  // are added.
  int64_t last = -1;
  for (int kind = kDiv; kind <= kEfc; ++kind) {
    const EntryKey& key = kEntryKeys[kind];
    file.SelectDefinition(key.key);
    Entry e{static_cast<EntryKind>(kind), {}};
    int r;
    while ((r = NextInts(file, e.v, key.size)) == 0) {
      if (!CheckEntry(file, e, key.key, images.size())) continue;
      entries.push_back(e);
      last = std::max(last, e.v[0] + RunLength(e) - 1);
    }
    // An incomplete tuple leaves before CellAdd, so the control gets no cells at all, not even the
    // extra ones.
    if (r < 0) return;
  }

  cells.CellAdd(static_cast<int>(std::min<int64_t>(last + 1 + std::max(extra, 0), INT32_MAX)), 0);
  for (const Entry& e : entries) BuildEntry(e, images, cells);
  ReadOffsets(file, cells);
}
