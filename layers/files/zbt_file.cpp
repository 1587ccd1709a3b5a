/*
 * Turns a definition file into a page of button and animation draw handles, then passes later
 * calls on to the cell control. Loading goes from the cells to the button and draw lists, the
 * shared button definitions, the common settings and sounds, and only then to the handles, which
 * are set up from the two lists. The draw list stays after loading, because later pattern and
 * position changes look up there whether a number is an animation and where it stands; the button
 * list is a local of Load. Without a cell control the setters forward nothing and the queries
 * answer -1 or false.
 */
#include "layers/files/zbt_file.h"

#include "layers/button_definitions.h"
#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"

namespace {

// One tuple as integers: 0 read, 1 none left, -1 incomplete.
int NextInts(ZScriptFile& file, int* out, int n) {
  // Four slots fit the widest tuple read here, that of #BBP; a larger n would run past the array.
  // All n outputs are written even when the read fails, so callers test the result before they use
  // them.
  ZFixed values[4] = {};
  const int r = file.NextNumbers(values, n);
  for (int i = 0; i < n; ++i) out[i] = zvn::FixedToInt(values[i]);
  return r;
}

// False when the reading ends here.
bool ReadDrawList(ZScriptFile& file, std::vector<ZButtonInfo>& buttons, std::vector<ZZbtDrawEntry>& draws) {
  // A value's place in the line is its draw number. The values 5, -1, 7 make draws 0 and 2 the
  // buttons 5 and 7, with button indexes 0 and 1, and draw 1 an animation.
  file.SelectDefinition("#BFC");
  int n = 0;
  while (NextInts(file, &n, 1) == 0) {
    if (n >= 0) {
      // The type lines find a button by its number, so a number may stand for one record only.
      if (FindButtonInfo(buttons, n) >= 0) {
        ReportErrorF("定義行#BFC で、同じ値 %d のボタン番号を割り当てています."_sj, n);
        return false;
      }
      ZButtonInfo b;
      b.m_Number = n;
      buttons.push_back(b);
      ZZbtDrawEntry e;
      // An index rather than a pointer, since a later push_back may move the records.
      e.m_Button = static_cast<int>(buttons.size()) - 1;
      draws.push_back(e);
    } else if (n == -1) {
      ZZbtDrawEntry e;
      e.m_Anim = true;
      draws.push_back(e);
    } else {
      ReportErrorF("定義行#BFC で、不正な機能番号 %d を割り当てています."_sj, n);
      return false;
    }
  }
  return true;
}

// "#BMS" (size 1) and "#BMG" (size 2): the type, and the radio group.
bool ReadTypes(ZScriptFile& file, const char* key, int size, std::vector<ZButtonInfo>& buttons) {
  file.SelectDefinition(key);
  int v[2] = {};
  for (;;) {
    const int r = NextInts(file, v, size);
    // 1 is the normal end and lets the next definition be read. An incomplete tuple stops the
    // whole layout, so #BBP isn't reached.
    if (r == 1) return true;
    if (r != 0) return false;
    const int i = FindButtonInfo(buttons, v[0]);
    if (i < 0) {
      ReportErrorF("定義行%s の「ボタン番号」が不正な値です."_sj, key);
      return false;
    }
    ZButtonInfo& b = buttons[static_cast<size_t>(i)];
    // The tuple size picks the type. As #BMG is read after #BMS, a button named in both ends as
    // type 2 with a group.
    b.m_Type = size == 1 ? 1 : 2;
    if (size == 2) b.m_Group = v[1];
  }
}

void ReadPatterns(ZScriptFile& file, std::vector<ZZbtDrawEntry>& draws) {
  file.SelectDefinition("#BBP");
  int v[4] = {};
  while (NextInts(file, v, 4) == 0) {
    // The first value counts draw entries, not buttons: with 5, -1, 7 in #BFC only draw number 1
    // is accepted.
    if (v[0] < 0 || static_cast<size_t>(v[0]) >= draws.size()) {
      ReportErrorF("%s", "定義行#BBP の「描画番号」が不正な値です."_sj);
      return;
    }
    ZZbtDrawEntry& e = draws[static_cast<size_t>(v[0])];
    if (!e.m_Anim) {
      ReportErrorF("%s", "定義行#BBP の「描画番号」でボタンの描画番号を指定しています."_sj);
      return;
    }
    e.m_Pattern = v[1];
    e.m_X = v[2];
    e.m_Y = v[3];
  }
}

}  // namespace

void ReadButtonLayout(ZScriptFile& file, std::vector<ZButtonInfo>& buttons, std::vector<ZZbtDrawEntry>& draws) {
  buttons.clear();
  draws.clear();
  // The order matters: the type lines need the button records and #BBP needs the draw entries. A
  // step that returns false skips those after it.
  if (ReadDrawList(file, buttons, draws) && ReadTypes(file, "#BMS", 1, buttons) &&
      ReadTypes(file, "#BMG", 2, buttons)) {
    ReadPatterns(file, draws);
  }
}

void ZZbtFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  ReportLoading(fileName);
  if (!m_File.Load(fileName, -1)) ReportFileNotFound(fileName);
  LoadCellDefinitions(m_File, *m_Cells, 0);
  ZButtonCommonInfo common;
  common.Init();
  std::vector<ZButtonInfo> buttons;
  ReadButtonLayout(m_File, buttons, m_Draws);
  ReadButtonDefinitions(m_File, buttons, common);
  m_Cells->ButtonSetCommon(common);
  m_Cells->ButtonLoadSounds(m_File);
  // The page's control is fresh: draw number i is handle i.
  if (m_Cells->DrawAdd(static_cast<int>(m_Draws.size()), 0) < 0) return;
  for (size_t i = 0; i < m_Draws.size(); ++i) {
    const int h = static_cast<int>(i);
    const ZZbtDrawEntry& e = m_Draws[i];
    // An animation that no #BBP line names keeps the entry's defaults, pattern -1 at 0, 0.
    if (e.m_Anim) {
      m_Cells->AnimSet(h, e.m_Pattern);
      m_Cells->AnimSetPos(h, e.m_X, e.m_Y);
      m_Cells->AnimStart(h);
    } else {
      m_Cells->SetButton(h, &buttons[static_cast<size_t>(e.m_Button)]);
    }
  }
}

void ZZbtFile::ButtonSetFocus(int button, bool focus) {
  if (m_Cells != nullptr) m_Cells->ButtonSetFocus(button, focus);
}

void ZZbtFile::ButtonSetPos(int button, int x, int y) {
  if (m_Cells != nullptr) m_Cells->ButtonSetPos(button, x, y);
}

void ZZbtFile::ButtonSetCheck(int button, bool check) {
  if (m_Cells != nullptr) m_Cells->ButtonSetCheck(button, check);
}

// Both pattern setters call this before they test for a control, so a bad number is reported even
// without one.
ZZbtDrawEntry* ZZbtFile::AnimEntry(int drawNo) {
  if (drawNo < 0 || static_cast<size_t>(drawNo) >= m_Draws.size()) {
    ReportErrorF("描画番号が範囲外です.（描画番号：%d）"_sj, drawNo);
    return nullptr;
  }
  ZZbtDrawEntry& e = m_Draws[static_cast<size_t>(drawNo)];
  if (!e.m_Anim) {
    ReportErrorF("アニメ用でない描画番号にアニメ・パターンをセットしようとしています.（描画番号：%d）"_sj, drawNo);
    return nullptr;
  }
  return &e;
}

void ZZbtFile::SetDrawPattern(int drawNo, int anime) {
  const ZZbtDrawEntry* e = AnimEntry(drawNo);
  if (e == nullptr || m_Cells == nullptr) return;
  m_Cells->AnimSet(drawNo, anime);
  // The position comes from the entry, so the new pattern appears where #BBP or the last
  // SetDrawPatternPos put the draw.
  m_Cells->AnimSetPos(drawNo, e->m_X, e->m_Y);
  m_Cells->AnimStart(drawNo);
}

void ZZbtFile::SetDrawPatternPos(int drawNo, int x, int y) {
  ZZbtDrawEntry* e = AnimEntry(drawNo);
  if (e == nullptr || m_Cells == nullptr) return;
  // Stored as well as sent on, because the next SetDrawPattern positions the animation from the
  // entry.
  e->m_X = x;
  e->m_Y = y;
  m_Cells->AnimSetPos(drawNo, x, y);
}

int ZZbtFile::ButtonGetResult() { return m_Cells != nullptr ? m_Cells->GetButtonState().m_Result : -1; }

bool ZZbtFile::ButtonGetCheck(int button) { return m_Cells != nullptr && m_Cells->ButtonGetCheck(button); }

int ZZbtFile::ButtonGetChanged() { return m_Cells != nullptr ? m_Cells->GetButtonState().m_LastChanged : -1; }

int ZZbtFile::ButtonGetGroupCheck(int group) {
  return m_Cells != nullptr ? m_Cells->ButtonGetGroupCheck(group) : -1;
}

int ZZbtFile::ButtonGetGroupChange(int group) {
  return m_Cells != nullptr ? m_Cells->ButtonGetGroupChange(group) : -1;
}
