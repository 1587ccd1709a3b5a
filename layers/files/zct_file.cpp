/*
 * Shows numbers by giving each character of a formatted value its own draw handle, which plays
 * that character's animation. A counter first passes through SetFormat, which reserves its
 * handles, and then through Draw, which lets the conditions choose a format, turns the value into
 * text and places the characters. Counters from the file, counters made by the script and
 * one-shots share these steps but live in separate lists. A counter finds its handles by the id of
 * the first one, and moves or deletes them together by its key. Update must run for finished
 * one-shots to give their handles back.
 */
#include "layers/files/zct_file.h"

#include <algorithm>
#include <climits>

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

const char* BadCounterMessage() { return "カウンタ番号が不正な値です"_sj; }
const char* BadFormatMessage() { return "カウンタの「書式番号」の値が範囲外です"_sj; }

// Sums are made in 64 bits and narrowed here, so an extreme position stops at the int limit
// instead of overflowing: 3000000000 becomes 2147483647.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

bool ZCounterCondition::Matches(ZFixed v) const {
  // With bounds 0 and 10 the value 10 fails kind 0 but matches kind 1. Kinds 6 and 7 compare with
  // m_Lower alone. An unknown kind doesn't match, so its condition has no effect.
  switch (m_Kind) {
    case 0: return m_Lower < v && v < m_Upper;
    case 1: return m_Lower <= v && v <= m_Upper;
    case 2: return v > m_Lower;
    case 3: return v >= m_Lower;
    case 4: return v < m_Upper;
    case 5: return v <= m_Upper;
    case 6: return v == m_Lower;
    case 7: return v != m_Lower;
    default: return false;
  }
}

int ZCounterFormat::CharAnime(char c) const {
  // The ten digits are consecutive animations: with a base of 20, '7' is animation 27.
  if (c >= '0' && c <= '9') return ClampInt(int64_t{m_DigitBase} + (c - '0'));
  switch (c) {
    case '+': return m_Plus;
    case '=': return m_Equals;
    case '-': return m_Minus;
    case ' ': return m_Blank;
    case '.': return m_Point;
    case ',': return m_Comma;
    // A character with -1 shows nothing but still takes its place in the row, as Draw steps past
    // it.
    default: return -1;
  }
}

void ZZctFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  LoadFile(fileName);
  LoadCellDefinitions(m_File, *m_Cells, 0);
  LoadFormats();
  // Needs the finished formats: each counter is checked against them and reserves handles by their
  // sizes.
  LoadFileCounters();
}

void ZZctFile::LoadFormats() {
  m_File.SelectDefinition("$NMF");
  for (std::string spec; m_File.NextString(spec, "");) {
    ZCounterFormat f;
    // Comes before the fixed settings below, so that they hold whatever the spec asks for. Draw
    // looks up one byte at a time, which is why padding and digits have to be single-byte
    // characters. The place of the spec in $NMF is the number of the format.
    f.m_NumFormat.StrToFormat(spec);
    // Every character the number shows must have a cell.
    f.m_NumFormat.m_PadChar.assign(1, ' ');
    f.m_NumFormat.m_FullWidth = false;
    f.m_NumFormat.m_ZeroSignIsEquals = true;
    m_Formats.push_back(std::move(f));
  }

  // NextNumbers answers 0 for a tuple, 1 at the end, -1 for an incomplete
  // tuple, which ends the three groups.
  using Field = int ZCounterFormat::*;
  static constexpr struct {
    const char* key;
    Field fields[6];
  } kGroups[] = {
      {"#NMD",
       {&ZCounterFormat::m_StepX, &ZCounterFormat::m_StepY, &ZCounterFormat::m_Align, &ZCounterFormat::m_DigitBase,
        &ZCounterFormat::m_Prefix, &ZCounterFormat::m_Suffix}},
      {"#NMM",
       {&ZCounterFormat::m_Plus, &ZCounterFormat::m_Minus, &ZCounterFormat::m_Equals, &ZCounterFormat::m_Blank,
        &ZCounterFormat::m_Point, &ZCounterFormat::m_Comma}},
  };
  ZFixed v[7];
  // Starts at 1 so that the first group is read; after that, only a group that came to its normal
  // end opens the next.
  int r = 1;
  for (const auto& group : kGroups) {
    if (r != 1) break;
    m_File.SelectDefinition(group.key);
    while ((r = m_File.NextNumbers(v, 7)) == 0) {
      const int n = zvn::FixedToInt(v[0]);
      if (!IsFormat(n)) {
        ReportErrorF("%s(%s %d)", BadFormatMessage(), group.key, n);
        // A bad format number costs only its own tuple, while an incomplete tuple ends the
        // reading.
        continue;
      }
      ZCounterFormat& f = m_Formats[static_cast<size_t>(n)];
      // Value 0 is the format number and value i + 1 goes to field i. The #NMD tuple 0, 16, 0, 9,
      // 20, -1, -1 gives format 0 an x step of 16, alignment 9, digits from animation 20, and no
      // prefix or suffix.
      for (int i = 0; i < 6; ++i) f.*group.fields[i] = zvn::FixedToInt(v[i + 1]);
    }
  }
  if (r == 1) {
    m_File.SelectDefinition("#NMX");
    while (m_File.NextNumbers(v, 5) == 0) {
      const int n = zvn::FixedToInt(v[0]);
      const int target = zvn::FixedToInt(v[1]);
      // The target is checked here because Draw and the reservation below index m_Formats with it
      // unchecked. All formats exist by now, so a condition may name a later one. The tuple has
      // the lower bound in v[3] and the upper in v[4], the reverse of their order in the struct.
      if (!IsFormat(n) || !IsFormat(target)) {
        ReportErrorF("%s(#NMX %d, %d)", BadFormatMessage(), n, target);
        continue;
      }
      // The bounds are values as written.
      m_Formats[static_cast<size_t>(n)].m_Conditions.push_back({target, zvn::FixedToInt(v[2]), v[4], v[3]});
    }
  }

  for (ZCounterFormat& f : m_Formats) {
    f.m_Cells = f.m_NumFormat.GetMaxLength() + (f.m_Prefix >= 0 ? 1 : 0) + (f.m_Suffix >= 0 ? 1 : 0);
  }
  // A loop of its own, because a target can stand later in the list and its m_Cells must be known
  // first. A format of 5 cells with a target of 9 reserves 9, so Draw can switch between them
  // without new handles.
  for (ZCounterFormat& f : m_Formats) {
    f.m_ReservedCells = f.m_Cells;
    for (const ZCounterCondition& c : f.m_Conditions) {
      f.m_ReservedCells = std::max(f.m_ReservedCells, m_Formats[static_cast<size_t>(c.m_Target)].m_Cells);
    }
  }
}

void ZZctFile::LoadFileCounters() {
  ZFixed v[4];
  m_File.SelectDefinition("#NMC");
  while (m_File.NextNumbers(v, 4) == 0) {
    const int format = zvn::FixedToInt(v[0]);
    if (!IsFormat(format)) {
      ReportErrorF("%s(#NMC %d)", BadFormatMessage(), format);
      // A skipped tuple takes no index: if the second of three is bad, the third becomes file
      // counter 1.
      continue;
    }
    m_FileCounters.emplace_back();
    ZCounter& counter = m_FileCounters.back();
    SetFormat(counter, format);
    counter.m_X = zvn::FixedToInt(v[1]);
    counter.m_Y = zvn::FixedToInt(v[2]);
    if (zvn::FixedToFlag(v[3])) Draw(counter);
  }
}

int ZZctFile::CounterFind(int number) {
  if (number < 0) {
    ReportErrorF("%s", BadCounterMessage());
    return -1;
  }
  for (size_t i = 0; i < m_Counters.size(); ++i) {
    if (m_Counters[i].m_Number == number) return static_cast<int>(i);
  }
  // A new counter has no format and no handles; show, hide, value and position calls leave it
  // alone until CounterSetFormat gives it one. Callers get an index because this may move the
  // other counters in memory.
  m_Counters.emplace_back();
  m_Counters.back().m_Number = number;
  return static_cast<int>(m_Counters.size()) - 1;
}

ZCounter* ZZctFile::FileCounter(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_FileCounters.size()) {
    ReportErrorF("%s(%d)", BadCounterMessage(), index);
    return nullptr;
  }
  return &m_FileCounters[static_cast<size_t>(index)];
}

int ZZctFile::HandleCount(const ZCounter& counter) const {
  // Goes by the base format and not by m_Format, which can be a condition target with a smaller
  // reservation of its own.
  return IsFormat(counter.m_BaseFormat) ? m_Formats[static_cast<size_t>(counter.m_BaseFormat)].m_ReservedCells : 1;
}

void ZZctFile::SetFormat(ZCounter& counter, int format) {
  if (!IsFormat(format)) {
    ReportErrorF("%s", BadFormatMessage());
    return;
  }
  if (counter.m_BaseFormat == format) return;
  const int oldReserved =
      IsFormat(counter.m_BaseFormat) ? m_Formats[static_cast<size_t>(counter.m_BaseFormat)].m_ReservedCells : 0;
  const int reserved = m_Formats[static_cast<size_t>(format)].m_ReservedCells;
  counter.m_BaseFormat = format;
  counter.m_Format = format;
  // Taken once and kept through later format changes, so one key covers all handles the counter
  // ever has.
  if (counter.m_Key < 0) counter.m_Key = m_Cells->DrawGetFreeKey();
  // Formats with equal reservations can share the handles. A negative id means that an earlier
  // DrawAdd failed, so the allocation is tried again.
  if (oldReserved == reserved && counter.m_FirstId >= 0) return;
  m_Cells->DrawDeleteByKey(counter.m_Key);
  const int first = m_Cells->DrawAdd(reserved, counter.m_Key);
  // The id is kept rather than the handle number; Draw, Hide and Update turn it back into a handle
  // each time and reach the others as first + i.
  counter.m_FirstId = first >= 0 ? m_Cells->DrawGetId(first) : -1;
}

void ZZctFile::SetValue(ZCounter& counter, ZFixed value) {
  // An unchanged value returns before drawing, so setting the same number every frame doesn't
  // restart its animations. A hidden counter only stores the value, and Show draws it later.
  if (counter.m_BaseFormat < 0 || counter.m_Value == value) return;
  counter.m_Value = value;
  if (counter.m_Shown) Draw(counter);
}

void ZZctFile::Show(ZCounter& counter) {
  if (counter.m_BaseFormat >= 0 && !counter.m_Shown) Draw(counter);
}

void ZZctFile::Hide(ZCounter& counter) {
  if (counter.m_BaseFormat < 0 || !counter.m_Shown) return;
  const int first = m_Cells->DrawFindId(counter.m_FirstId);
  if (first >= 0) {
    const int n = HandleCount(counter);
    // Clears the handles without deleting them, so a later Show needs no new allocation.
    for (int i = 0; i < n; ++i) m_Cells->AnimSet(first + i, -1);
  }
  counter.m_Shown = false;
}

void ZZctFile::Draw(ZCounter& counter) {
  int format = counter.m_BaseFormat;
  // All conditions of the base format are tried and the last match wins. If v >= 0 leads to format
  // 1 and a later v >= 100 to format 2, the value 150 is drawn with 2. The conditions of the
  // target itself aren't followed.
  for (const ZCounterCondition& c : m_Formats[static_cast<size_t>(format)].m_Conditions) {
    if (c.Matches(counter.m_Value)) format = c.m_Target;
  }
  counter.m_Format = format;
  const ZCounterFormat& f = m_Formats[static_cast<size_t>(format)];
  const std::string text = ZNumConvert::DoubleToStr(counter.m_Value, &f.m_NumFormat);

  struct Cell {
    int anime;
    int64_t x, y;
  };
  std::vector<Cell> cells;
  int64_t x = 0, y = 0;
  // After the last character x and y hold the extent of the whole row, one step per character,
  // which the alignment below relies on.
  auto put = [&](int anime) {
    cells.push_back({anime, x, y});
    x += f.m_StepX;
    y += f.m_StepY;
  };
  if (f.m_Prefix >= 0) put(f.m_Prefix);
  for (char c : text) put(f.CharAnime(c));
  if (f.m_Suffix >= 0) put(f.m_Suffix);

  // Splits 1 to 9 into a column and a row of a 3 by 3 grid. Alignment 9 gives kx 2 and ky 2, so
  // five characters with an x step of 16 start 80 left of the counter's position; alignment 5
  // gives 1 and 1, and they start 40 left.
  const int k = f.m_Align - 1;
  const int kx = k % 3;
  const int ky = k / 3;
  const int64_t dx = kx == 1 ? x / 2 : kx == 2 ? x : 0;
  const int64_t dy = ky == 1 ? y / 2 : ky >= 2 ? y : 0;

  // A counter whose handles are gone draws nothing; one never writes past
  // the handles it keeps.
  const int first = m_Cells->DrawFindId(counter.m_FirstId);
  if (first >= 0) {
    const int n = HandleCount(counter);
    const int used = std::min(n, static_cast<int>(cells.size()));
    for (int i = 0; i < used; ++i) {
      const Cell& c = cells[static_cast<size_t>(i)];
      m_Cells->AnimSet(first + i, c.anime);
      if (c.anime < 0) continue;
      m_Cells->AnimSetPos(first + i, ClampInt(c.x - dx + counter.m_X), ClampInt(c.y - dy + counter.m_Y));
      m_Cells->AnimStart(first + i);
    }
    // Clears what a longer text left behind: when an unpadded 100 becomes 99, the third handle
    // would otherwise keep its old digit.
    for (int i = used; i < n; ++i) m_Cells->AnimSet(first + i, -1);
  }
  counter.m_Shown = true;
}

void ZZctFile::Update() {
  if (m_Cells == nullptr) return;
  for (auto it = m_OneShots.begin(); it != m_OneShots.end();) {
    const int first = m_Cells->DrawFindId(it->m_FirstId);
    // One character still playing keeps the whole number. When the handles can't be found this
    // stays false, so the record is dropped as well.
    bool playing = false;
    if (first >= 0) {
      const int n = HandleCount(*it);
      for (int i = 0; i < n && !playing; ++i) playing = m_Cells->AnimIsPlaying(first + i);
    }
    if (playing) {
      ++it;
      continue;
    }
    m_Cells->DrawDeleteByKey(it->m_Key);
    it = m_OneShots.erase(it);
  }
}

void ZZctFile::ForFileCounters(int index, void (ZZctFile::*op)(ZCounter&)) {
  if (m_Cells == nullptr) return;
  if (index < 0) {
    for (ZCounter& c : m_FileCounters) (this->*op)(c);
  } else if (ZCounter* c = FileCounter(index)) {
    (this->*op)(*c);
  }
}

void ZZctFile::ForCounters(int counter, void (ZZctFile::*op)(ZCounter&)) {
  if (m_Cells == nullptr) return;
  // Negative numbers are taken here as all counters, so CounterFind gets only numbers it accepts
  // and its result can be used as an index untested.
  if (counter < 0) {
    for (ZCounter& c : m_Counters) (this->*op)(c);
  } else {
    (this->*op)(m_Counters[static_cast<size_t>(CounterFind(counter))]);
  }
}

void ZZctFile::StaticCounterShow(int index) { ForFileCounters(index, &ZZctFile::Show); }

void ZZctFile::StaticCounterHide(int index) { ForFileCounters(index, &ZZctFile::Hide); }

void ZZctFile::StaticCounterSetValue(int index, ZFixed value) {
  if (m_Cells == nullptr) return;
  // A negative index doesn't mean all counters here, as it does for show and hide; FileCounter
  // reports it as an error.
  if (ZCounter* c = FileCounter(index)) SetValue(*c, value);
}

void ZZctFile::StaticCounterSetValueInt(int index, int value) { StaticCounterSetValue(index, zvn::IntToFixed(value)); }

void ZZctFile::CounterSetFormat(int counter, int format) {
  if (m_Cells == nullptr) return;
  const int i = CounterFind(counter);
  if (i >= 0) SetFormat(m_Counters[static_cast<size_t>(i)], format);
}

void ZZctFile::CounterShow(int counter) { ForCounters(counter, &ZZctFile::Show); }

void ZZctFile::CounterHide(int counter) { ForCounters(counter, &ZZctFile::Hide); }

void ZZctFile::CounterSetValue(int counter, ZFixed value) {
  if (m_Cells == nullptr) return;
  const int i = CounterFind(counter);
  if (i >= 0) SetValue(m_Counters[static_cast<size_t>(i)], value);
}

void ZZctFile::CounterSetValueInt(int counter, int value) { CounterSetValue(counter, zvn::IntToFixed(value)); }

void ZZctFile::CounterSetPos(int counter, int x, int y) {
  if (m_Cells == nullptr) return;
  const int i = CounterFind(counter);
  if (i < 0) return;
  ZCounter& c = m_Counters[static_cast<size_t>(i)];
  // Without a format the position isn't stored, so CounterSetFormat has to come before this call.
  if (c.m_BaseFormat < 0) return;
  // Moves the handles by the difference, which keeps the alignment and needs no redraw: from x 100
  // to 130 they shift by 30. The old position must be read before the lines below replace it.
  m_Cells->DrawMoveByKey(c.m_Key, ClampInt(int64_t{x} - c.m_X), ClampInt(int64_t{y} - c.m_Y));
  c.m_X = x;
  c.m_Y = y;
}

void ZZctFile::OneShotNumber(int format, int x, int y, ZFixed value) {
  if (m_Cells == nullptr) return;
  ZCounter counter;
  SetFormat(counter, format);
  // A bad format leaves the base format at -1, with which Draw would index outside m_Formats.
  if (counter.m_BaseFormat < 0) return;
  counter.m_X = x;
  counter.m_Y = y;
  counter.m_Value = value;
  Draw(counter);
  // Stored after Draw, when the record holds the key and first id by which Update and OneShotClear
  // free its handles.
  m_OneShots.push_back(counter);
}

void ZZctFile::OneShotNumberInt(int format, int x, int y, int value) {
  OneShotNumber(format, x, y, zvn::IntToFixed(value));
}

void ZZctFile::OneShotAnime(int anime, int x, int y) {
  if (m_Cells == nullptr) return;
  ZCounter counter;
  // The base format stays -1, so HandleCount answers 1 and Update watches just this one handle.
  counter.m_Key = m_Cells->DrawGetFreeKey();
  const int h = m_Cells->DrawAdd(1, counter.m_Key);
  if (h < 0) return;
  counter.m_FirstId = m_Cells->DrawGetId(h);
  m_Cells->AnimSet(h, anime);
  m_Cells->AnimSetPos(h, x, y);
  m_Cells->AnimStart(h);
  m_OneShots.push_back(counter);
}

void ZZctFile::OneShotClear() {
  if (m_Cells == nullptr) return;
  for (const ZCounter& c : m_OneShots) m_Cells->DrawDeleteByKey(c.m_Key);
  m_OneShots.clear();
}
