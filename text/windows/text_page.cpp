/*
 * Keeps the state of one text page, builds it from a layer file and puts its letters, choices and
 * labels on the cell control. LoadPage must come first: it fills m_Roles and the page's frame ids,
 * which MakeButtons and AttachLabels index in parallel. Letters then go out through PutLetter
 * under per-line keys, and DeleteLines takes them away by the same keys. Choices are gathered by
 * RecordChoice and GrowChoice before MakeChoiceButtons turns them into button areas.
 */
#include "text/windows/text_page.h"

#include <algorithm>

#include "layers/button_definitions.h"
#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "layers/draw_context.h"
#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"

void ZTextPage::Reset() {
  // The frame ids and the icon height outlast a reset, so both are set aside before the whole
  // object is overwritten.
  const std::vector<int> frames = std::move(m_FrameIds);
  const int iconHeight = m_IconHeight;
  *this = ZTextPage();
  m_FrameIds = frames;
  m_IconHeight = iconHeight;
  // Index 0 holds a default entry; those read from the file are appended behind it.
  m_AniTable.push_back(ZTextAniEntry{});
}

int ZTextPage::FindAniEntry(int id) const {
  // Where an id occurs twice the earlier entry wins.
  for (size_t i = 0; i < m_AniTable.size(); ++i)
    if (m_AniTable[i].id == id) return static_cast<int>(i);
  return -1;
}

// Lines may arrive in whatever order: skipped ones are filled with -1, which the getters also
// return for lines beyond the end. A negative line is ignored.
void ZTextPage::SetLineCell(int line, int cellKey, int handleKey) {
  if (line < 0) return;
  const size_t n = static_cast<size_t>(line) + 1;
  if (m_LineCells.size() < n) m_LineCells.resize(n, -1);
  if (m_LineHandles.size() < n) m_LineHandles.resize(n, -1);
  m_LineCells[static_cast<size_t>(line)] = cellKey;
  m_LineHandles[static_cast<size_t>(line)] = handleKey;
}

int ZTextPage::GetLineCell(int line) const {
  return line >= 0 && static_cast<size_t>(line) < m_LineCells.size() ? m_LineCells[static_cast<size_t>(line)] : -1;
}

int ZTextPage::GetLineHandle(int line) const {
  return line >= 0 && static_cast<size_t>(line) < m_LineHandles.size() ? m_LineHandles[static_cast<size_t>(line)]
                                                                         : -1;
}

// --- the layer file ---

namespace {

int ToInt(ZFixed v) { return zvn::FixedToInt(v); }

// n numbers of the selected key: 0 read, 1 none left, -1 incomplete.
int NextInts(ZScriptFile& file, int* out, int n) {
  // There is room for five numbers, so n must not exceed 5. Zeros come out for numbers the read
  // did not deliver.
  ZFixed v[5] = {};
  const int r = file.NextNumbers(v, n);
  for (int i = 0; i < n; ++i) out[i] = ToInt(v[i]);
  return r;
}

void ReportRepeatedRole(int role) {
  if (role == 1)
    ReportErrorF("%s", "定義行#TFC で、２つ以上のテキストを割り当てています."_sj);
  else if (role == 2)
    ReportErrorF("%s", "定義行#TFC で、２つ以上の制御アイコンを割り当てています."_sj);
  else if (role < 10)
    ReportErrorF("%s", "定義行#TFC で、２つ以上の制御ボタンを割り当てています."_sj);
  else
    ReportErrorF("%s", "定義行#TFC で、２つ以上の選択カーソルを割り当てています."_sj);
}

// Role 200 + n binds a cell to label n, so 203 stands for label 3.
constexpr int kLabelRole = 200;

}  // namespace

void ZTextPageFile::ReadFrameCells(bool dialog) {
  m_Roles.clear();
  m_File.SelectDefinition("#TFC");
  int frameCell = -1;
  int iconCell = -1;
  int v = 0;
  while (NextInts(m_File, &v, 1) == 0) {
    // A repeated role ends the list, and the cells before it stay in use. Zero and negative values
    // mark cells without a role and may repeat.
    if (v > 0 && std::find(m_Roles.begin(), m_Roles.end(), v) != m_Roles.end()) {
      ReportRepeatedRole(v);
      break;
    }
    // Replaced by 0 rather than skipped, because a cell's number is its place in this list and
    // later cells would otherwise shift.
    if (v >= kLabelRole && v - kLabelRole > ZTextLabelList::kMaxLabel) {
      ReportErrorF("定義行#TFC のラベル番号 %d が範囲外です."_sj, v - kLabelRole);
      v = 0;
    }
    if (v == 1) frameCell = static_cast<int>(m_Roles.size());
    if (v == 2) iconCell = static_cast<int>(m_Roles.size());
    m_Roles.push_back(v);
  }
  if (frameCell < 0 && !dialog) ReportErrorF("%s", "定義行#TFC で、テキストを割り当てていません."_sj);

  const int n = static_cast<int>(m_Roles.size());
  if (n > 0 && m_Cells->DrawAdd(n, 0) < 0) {
    // With no roles left, MakeButtons and AttachLabels find nothing to do and do not index frame
    // ids that were not made.
    m_Roles.clear();
    return;
  }
  // Ids are stored instead of positions, since PutLetter inserts handles later and positions can
  // change; DrawFindId turns an id back into the current one.
  m_Page.m_FrameIds.clear();
  for (int i = 0; i < n; ++i) m_Page.m_FrameIds.push_back(m_Cells->DrawGetId(i));
  m_Page.m_AniStates.assign(static_cast<size_t>(n), ZTextAniState{});
  m_Page.m_TextHandleId = frameCell >= 0 ? m_Page.m_FrameIds[static_cast<size_t>(frameCell)] : -1;
  // A dialog gets no icon, even if a cell has that role.
  m_Page.m_IconId = iconCell >= 0 && !dialog ? m_Page.m_FrameIds[static_cast<size_t>(iconCell)] : -1;
}

// Reads the keys in a fixed order. At most of them an incomplete entry ends the whole reading, and
// the settings of the later keys then keep what they had.
void ZTextPageFile::ReadDefinitions(bool dialog) {
  m_Control.ClearTextAreas();
  const bool bind = !dialog;
  const auto fullScreen = [this] {
    m_Control.AddTextArea(0, 0, zvn::GetScreenWidth(), zvn::GetScreenHeight(), false);
  };
  int v[5] = {};
  int r = 0;
  m_File.SelectDefinition("#TXA");
  while ((r = NextInts(m_File, v, 4)) == 0) m_Control.AddTextArea(v[0], v[1], v[2], v[3], bind);
  // The full-screen area comes behind the file's own and is added even when their list breaks off,
  // so there is at least one area to write in.
  fullScreen();
  if (r < 0) return;

  std::string s[3];
  m_File.SelectDefinition("$TDF");
  if ((r = m_File.NextStrings(s, 1)) < 0) return;
  if (r == 0 && !s[0].empty()) m_Control.SetDefaultFormat(s[0]);

  m_File.SelectDefinition("#TBP");
  while ((r = NextInts(m_File, v, 4)) == 0) {
    m_Cells->AnimSet(v[0], v[1]);
    m_Cells->AnimSetPos(v[0], v[2], v[3]);
    m_Cells->AnimStart(v[0]);
  }
  if (r < 0) return;

  m_File.SelectDefinition("#TIF");
  while ((r = NextInts(m_File, v, 2)) == 0) {
    m_Page.m_IconX.push_back(v[0]);
    m_Page.m_IconY.push_back(v[1]);
    // A list of positions selects mode 1. An #TIM entry read afterwards replaces it with mode 2.
    m_Page.m_IconMode = 1;
  }
  if (r < 0) return;

  m_File.SelectDefinition("#TIM");
  if ((r = NextInts(m_File, v, 2)) < 0) return;
  if (r == 0) {
    m_Page.m_IconHeight = v[1];
    m_Page.m_IconMode = 2;
  }

  m_File.SelectDefinition("#TIP");
  // Up to two numbers are read. Running out or an error just ends the loop here and does not stop
  // the keys that follow.
  for (int i = 0; i < 2 && NextInts(m_File, v, 1) == 0; ++i) m_Page.m_IconAnim[i] = v[0];

  m_File.SelectDefinition("$THC");
  if ((r = m_File.NextStrings(s, 1)) < 0) return;
  m_Page.m_HistoryColour = ParseTagColour(r == 0 ? s[0] : "FFDEAD");

  m_File.SelectDefinition("$TKY");
  // Cleared before reading, so that words of the page loaded before do not carry over; the markup
  // characters below are treated alike.
  m_Control.ClearKeywords();
  while ((r = m_File.NextStrings(s, 2)) == 0) m_Control.AddKeyword(s[0], s[1]);
  if (r < 0) return;

  m_File.SelectDefinition("$TMC");
  m_Control.ClearMarkupChars();
  while ((r = m_File.NextStrings(s, 3)) == 0) m_Control.AddMarkupChar(s[0], s[1], s[2]);
  if (r < 0) return;

  m_File.SelectDefinition("#TAI");
  while (NextInts(m_File, v, 5) == 0) m_Page.m_AniTable.push_back(ZTextAniEntry{v[0], v[1], v[2], v[3], v[4]});
}

// False only without a cell control. A file that is not found is reported and loading goes on. The
// reset has to come before the two Read calls, as it would wipe what they store.
bool ZTextPageFile::LoadPage(const std::string& fileName, bool dialog) {
  if (m_Cells == nullptr) return false;
  ReportLoading(fileName);
  if (!m_File.Load(fileName, -1)) ReportFileNotFound(fileName);
  LoadCellDefinitions(m_File, *m_Cells, 0);
  m_Page.Reset();
  ReadFrameCells(dialog);
  ReadDefinitions(dialog);
  return true;
}

void ZTextPageFile::MakeButtons(bool dialog) {
  ZButtonCommonInfo common;
  common.Init();
  std::vector<ZButtonInfo> buttons;
  for (int role : m_Roles) {
    // Roles below 10 are text, icon or unassigned cells and those from 200 on are labels; what
    // lies between becomes a button numbered by its role.
    if (role < 10 || role >= kLabelRole) continue;
    ZButtonInfo b;
    b.m_Number = role;
    if (!dialog && (role == 22 || role == 23 || role == 33 || role == 37)) b.m_Type = 1;
    buttons.push_back(b);
  }
  ReadButtonDefinitions(m_File, buttons, common);
  if (dialog) {
    common.m_OutsideOn = false;
  } else {
    common.m_CancelOn = true;
    common.m_OutsideOn = true;
  }
  m_Cells->ButtonSetCommon(common);
  m_Cells->ButtonLoadSounds(m_File);
  for (size_t i = 0; i < m_Roles.size(); ++i) {
    // A button belongs to the cell at its role's position. Cells without a button give a negative
    // index and are passed over.
    const int k = FindButtonInfo(buttons, m_Roles[i]);
    if (k >= 0) m_Cells->SetButton(static_cast<int>(i), &buttons[static_cast<size_t>(k)]);
  }
}

// Relies on m_Roles and m_FrameIds having equal length and order, as ReadFrameCells leaves them.
// The cell control is set first and the labels are loaded before being attached; drawing comes
// last.
void ZTextPageFile::AttachLabels() {
  m_Labels.SetCellControl(m_Cells);
  m_Labels.Load(m_File);
  for (size_t i = 0; i < m_Roles.size(); ++i) {
    if (m_Roles[i] >= kLabelRole) m_Labels.Attach(m_Roles[i] - kLabelRole, m_Page.m_FrameIds[i]);
  }
  m_Labels.DrawAll();
}

// Leads from a cell number over its lasting id to the handle's current position. Numbers outside
// the page give -1.
int ZTextPageFile::HandleOfCell(int cell) const {
  if (cell < 0 || static_cast<size_t>(cell) >= m_Page.m_FrameIds.size()) return -1;
  return m_Cells->DrawFindId(m_Page.m_FrameIds[static_cast<size_t>(cell)]);
}

void ZTextPageFile::AnimPlayOn(int handleId, int anime, int x, int y) {
  const int h = m_Cells->DrawFindId(handleId);
  // A handle that no longer exists is passed over without a report.
  if (h < 0) return;
  m_Cells->AnimSet(h, anime);
  m_Cells->AnimSetPos(h, x, y);
  m_Cells->AnimStart(h);
}

void ZTextPageFile::PutLetter(const ZTextItem& item) {
  const ZTextArea area = m_Control.GetTextArea();
  const int line = m_Page.m_LineNumber;
  int cellKey = m_Page.GetLineCell(line);
  int drawKey = m_Page.GetLineHandle(line);
  // The first letter of a line fetches fresh keys and later ones reuse them, so all cells and
  // handles of a line can be deleted by one key each.
  if (cellKey < 0 || drawKey < 0) {
    cellKey = m_Cells->CellGetFreeKey();
    drawKey = m_Cells->DrawGetFreeKey();
    m_Page.SetLineCell(line, cellKey, drawKey);
  }
  const int c = m_Cells->CellAdd(1, cellKey);
  int h = m_Cells->DrawFindId(m_Page.m_TextHandleId);
  if (h >= 0) {
    // The letter goes in at the text cell's own position, which makes h the new handle's position.
    // Without a text cell the handle is appended instead.
    if (m_Cells->DrawInsert(h, 1, drawKey) == 0) return;
  } else if ((h = m_Cells->DrawAdd(1, drawKey)) < 0) {
    return;
  }
  m_Cells->CellCreateText(c, item.m_Draw);
  // Clipped while it shows nothing yet, the new handle's box is marked
  // once, when the letter is placed.
  const RECT clip{area.x, area.y, SaturateInt(0LL + area.x + area.width), SaturateInt(0LL + area.y + area.height)};
  m_Cells->DrawSetClip(h, &clip);
  // The letter's position counts from its line and the line's from the area. With an area at y
  // 300, a line at 28 and a letter at 2, the cell lands at 330.
  m_Cells->DrawSetCellPos(h, c, SaturateInt(0LL + area.x + item.m_Draw.m_X),
                          SaturateInt(0LL + area.y + m_Page.m_LineY + item.m_Draw.m_Y));
  ++m_Page.m_LettersSinceWait;
}

void ZTextPageFile::RecordChoice() {
  const ZTextArea area = m_Control.GetTextArea();
  // A height above 0 means a choice is still open. It is stored when the next one starts, so the
  // last choice needs one further call to reach the list.
  if (m_Page.m_ChoiceHeight > 0) {
    m_Page.m_Choices.push_back(
        ZTextChoice{area.x, m_Page.m_ChoiceY, area.width, m_Page.m_ChoiceHeight, m_Page.m_ChoiceEnabled});
    m_Page.m_ChoiceHeight = 0;
  }
  const ZTextItem& item = m_Control.GetCurrentItem();
  m_Page.m_ChoiceY = SaturateInt(0LL + m_Page.m_LineY + area.y);
  m_Page.m_ChoiceHeight = item.m_LineHeight;
  // A disabled item is kept with its flag, because the place in the list decides the button
  // number.
  m_Page.m_ChoiceEnabled = item.m_SelectItem != 0;
}

void ZTextPageFile::GrowChoice() {
  const ZTextItem& next = m_Control.GetNextItem();
  // When a selection or item tag comes next, the coming line belongs to another choice and the
  // open one keeps its height.
  if (next.m_Kind == ZTextItem::kTag && next.m_Tag.m_Id >= 202 && next.m_Tag.m_Id <= 204) return;
  if (m_Page.m_ChoiceHeight <= 0) return;
  const ZTextItem& item = m_Control.GetCurrentItem();
  // A wrapped choice covers its lines and the gap between them: 24 high, with a gap of 4 and a
  // line of 24, it grows to 52.
  m_Page.m_ChoiceHeight = SaturateInt(0LL + m_Page.m_ChoiceHeight + item.m_LineGap + item.m_LineHeight);
}

bool ZTextPageFile::MakeChoiceButtons(const char* caller) {
  bool clickable = false;
  for (size_t i = 0; i < m_Page.m_Choices.size(); ++i) {
    const ZTextChoice& choice = m_Page.m_Choices[i];
    // Choice 0 uses button 100, choice 1 button 101 and so on. The page must already have these
    // buttons; a missing one is logged and its choice left out.
    const int number = 100 + static_cast<int>(i);
    const int h = m_Cells->ButtonFind(number);
    const ZButtonInfo* old = m_Cells->ButtonGetInfo(number);
    if (h < 0 || old == nullptr) {
      ErrorLogger().Out("%s", caller);
      continue;
    }
    // Starts from the existing button, so settings not assigned below stay as they are.
    ZButtonInfo b = *old;
    b.m_X = choice.x;
    b.m_Y = choice.y;
    b.m_Width = choice.width;
    b.m_Height = choice.height;
    b.m_HitMode = 0;
    b.m_Enabled = choice.enabled;
    b.m_Checked = false;
    b.m_Visible = true;
    b.m_Returns = true;
    m_Cells->SetButton(h, &b);
    // Disabled choices are shown as well but do not count here; the result tells whether at least
    // one can be picked.
    clickable = clickable || choice.enabled;
  }
  return clickable;
}

void ZTextPageFile::DeleteLines() {
  // The current line is included. Lines that got no letters have keys of -1 and are skipped.
  for (int line = 0; line <= m_Page.m_LineNumber; ++line) {
    const int drawKey = m_Page.GetLineHandle(line);
    const int cellKey = m_Page.GetLineCell(line);
    if (drawKey >= 0) m_Cells->DrawDeleteByKey(drawKey);
    if (cellKey >= 0) m_Cells->CellDeleteByKey(cellKey);
  }
  // Freed keys may go to a label next; no line may keep naming them.
  m_Page.m_LineCells.clear();
  m_Page.m_LineHandles.clear();
}
