/*
 * Keeps short marked-up texts on screen as letter cells placed just before an anchor handle.
 * Setters only store values; Draw compares them with what was last drawn and then leaves, moves or
 * rebuilds the cells. Each label owns its cells and handles through two keys, and -1 means it has
 * none. The list grows on demand, fills itself from a script's definitions and gives its labels
 * their anchors.
 */
#include "text/text_label.h"

#include <algorithm>

#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"
#include "script/script_file.h"

ZTextLabel::ZTextLabel() {
  m_Control.AddTextArea(0, 0, zvn::GetScreenWidth(), zvn::GetScreenHeight(), false);
}

ZTextLabel::~ZTextLabel() { DeleteCells(); }

// A growing list moves its labels; the cells go with them.
ZTextLabel::ZTextLabel(ZTextLabel&& o) noexcept
    : m_AnchorId(o.m_AnchorId),
      m_Text(std::move(o.m_Text)),
      m_X(o.m_X),
      m_Y(o.m_Y),
      m_DrawnX(o.m_DrawnX),
      m_DrawnY(o.m_DrawnY),
      m_Width(o.m_Width),
      m_Height(o.m_Height),
      m_Visible(o.m_Visible),
      m_Control(std::move(o.m_Control)),
      m_Expansion(std::move(o.m_Expansion)),
      m_PreviousExpansion(std::move(o.m_PreviousExpansion)),
      m_CellKey(o.m_CellKey),
      m_DrawKey(o.m_DrawKey),
      m_Cells(o.m_Cells) {
  // The source is destroyed after the move, and with its keys still set its destructor would
  // delete the cells that now belong to this label.
  o.m_CellKey = o.m_DrawKey = -1;
}

// With the stored expansion emptied, a text with a non-empty expansion counts as changed at the
// next visible Draw, even if it is the same text again.
void ZTextLabel::SetText(const std::string& text) {
  m_Text = text;
  m_Expansion.clear();
  m_PreviousExpansion.clear();
}

void ZTextLabel::SetPos(int x, int y) {
  m_X = x;
  m_Y = y;
}

void ZTextLabel::GetSize(int* w, int* h) const {
  if (w != nullptr) *w = m_Width;
  if (h != nullptr) *h = m_Height;
}

// Letters far off the screen are placed anew instead of moved: their
// positions, and the move between them, must stay inside the int range.
bool ZTextLabel::IsMovable() const {
  // Two values within this bound differ by less than 2097152, so the subtraction in Draw cannot
  // overflow.
  constexpr int kFar = 1 << 20;
  const auto near = [](int v) { return v > -kFar && v < kFar; };
  return near(m_X) && near(m_Y) && near(m_DrawnX) && near(m_DrawnY) && near(m_Width) && near(m_Height);
}

// Does nothing without keys, so it may be called repeatedly. The control must still exist when a
// label holding cells is destroyed.
void ZTextLabel::DeleteCells() {
  if (m_CellKey < 0 || m_Cells == nullptr) return;
  m_Cells->DrawDeleteByKey(m_DrawKey);
  m_Cells->CellDeleteByKey(m_CellKey);
  m_CellKey = m_DrawKey = -1;
}

// Values inside the text can change without SetText, so the text is expanded at each visible Draw
// to find out. A hidden label gives up its cells, and the lack of them forces a rebuild once it is
// shown again.
void ZTextLabel::Draw() {
  if (m_Cells == nullptr || m_AnchorId < 0) return;
  if (!m_Visible) {
    DeleteCells();
    return;
  }
  m_PreviousExpansion = m_Expansion;
  m_Expansion = ExpandTextValues(m_Text);
  if (HasCells() && m_Expansion == m_PreviousExpansion && IsMovable()) {
    if (m_X != m_DrawnX || m_Y != m_DrawnY) {
      m_Cells->DrawMoveByKey(m_DrawKey, m_X - m_DrawnX, m_Y - m_DrawnY);
      m_DrawnX = m_X;
      m_DrawnY = m_Y;
    }
    return;
  }
  DeleteCells();
  if (m_Text.empty()) return;
  m_CellKey = m_Cells->CellGetFreeKey();
  m_DrawKey = m_Cells->DrawGetFreeKey();
  m_Control.SetText(m_Text, 0, false);
  m_Width = m_Height = 0;
  for (;;) {
    m_Control.NextItem();
    const ZTextItem& item = m_Control.GetCurrentItem();
    // Only the first line is drawn: a line end, the text end or any other kind stops the walk.
    // Tags count towards the extent but get no cell.
    if (item.m_Kind != ZTextItem::kLetter && item.m_Kind != ZTextItem::kTag) break;
    m_Width = std::max(m_Width, SaturateInt(0LL + item.m_Draw.m_X + item.m_Width));
    m_Height = std::max(m_Height, SaturateInt(0LL + item.m_Draw.m_Y + item.m_Height));
    if (item.m_Kind != ZTextItem::kLetter) continue;
    // Looked up for each letter because the insertion below shifts the anchor along. The new
    // handle takes the anchor's former index, which is why the cell is set at that index, and the
    // letters stay in reading order.
    const int anchor = m_Cells->DrawFindId(m_AnchorId);
    if (anchor < 0) break;
    const int c = m_Cells->CellAdd(1, m_CellKey);
    // A cell left without a handle here still carries the key, so DeleteCells removes it later.
    if (m_Cells->DrawInsert(anchor, 1, m_DrawKey) == 0) break;
    m_Cells->CellCreateText(c, item.m_Draw);
    m_Cells->DrawSetCellPos(anchor, c, SaturateInt(0LL + m_X + item.m_Draw.m_X),
                            SaturateInt(0LL + m_Y + item.m_Draw.m_Y));
  }
  m_DrawnX = m_X;
  m_DrawnY = m_Y;
  m_Control.Clear();
}

// Clearing comes first: the old labels delete their cells through the old control, which must
// still be alive.
void ZTextLabelList::SetCellControl(ZCellControl* cells) {
  m_Labels.clear();
  m_Cells = cells;
}

// Asking for label 3 of an empty list creates labels 0 to 3. The pointer holds only until the list
// grows again.
ZTextLabel* ZTextLabelList::Extend(int label) {
  if (label < 0) return nullptr;
  while (Count() <= label) {
    m_Labels.emplace_back();
    m_Labels.back().SetCellControl(m_Cells);
  }
  return &m_Labels[static_cast<size_t>(label)];
}

namespace {

// A label number read from a definition line; false, after an error line,
// for one no label list may have.
bool IsLabelNumber(const char* key, int label) {
  if (label >= 0 && label <= ZTextLabelList::kMaxLabel) return true;
  ReportErrorF("定義行%s のラベル番号 %d が範囲外です."_sj, key, label);
  return false;
}

}  // namespace

void ZTextLabelList::Load(ZScriptFile& file) {
  file.SelectDefinition("$STT");
  std::string text;
  for (int i = 0; file.NextStrings(&text, 1) == 0; ++i) SetText(i, text);
  file.SelectDefinition("#STP");
  ZFixed v[3] = {};
  // A refused number skips its own group only, and reading goes on. The check comes before SetPos
  // because that would extend the list up to whatever number it is given.
  while (file.NextNumbers(v, 3) == 0) {
    const int label = zvn::FixedToInt(v[0]);
    if (IsLabelNumber("#STP", label)) SetPos(label, zvn::FixedToInt(v[1]), zvn::FixedToInt(v[2]));
  }
  file.SelectDefinition("#STH");
  while (file.NextNumbers(v, 1) == 0) {
    const int label = zvn::FixedToInt(v[0]);
    if (IsLabelNumber("#STH", label)) SetVisible(label, false);
  }
}

void ZTextLabelList::AddAnchors(int count) {
  if (m_Cells == nullptr || count <= 0) return;
  // One call: a list may hold tens of thousands of labels.
  const int first = m_Cells->DrawAdd(count, 0);
  if (first < 0) return;
  // Labels keep the handle's id, not its index, since indices shift when letters are inserted.
  for (int i = 0; i < count; ++i) Attach(i, m_Cells->DrawGetId(first + i));
}

void ZTextLabelList::Attach(int label, int handleId) {
  if (ZTextLabel* l = Extend(label)) l->Attach(handleId);
}

void ZTextLabelList::SetText(int label, const std::string& text) {
  if (ZTextLabel* l = Extend(label)) l->SetText(text);
}

void ZTextLabelList::SetPos(int label, int x, int y) {
  if (ZTextLabel* l = Extend(label)) l->SetPos(x, y);
}

void ZTextLabelList::SetVisible(int label, bool visible) {
  if (ZTextLabel* l = Extend(label)) l->SetVisible(visible);
}

void ZTextLabelList::GetSize(int label, int* w, int* h) {
  if (ZTextLabel* l = Extend(label)) l->GetSize(w, h);
}

void ZTextLabelList::DrawAll() {
  for (ZTextLabel& l : m_Labels) l.Draw();
}

// Unlike the setters this never extends the list; a number outside it gives null.
const ZTextLabel* ZTextLabelList::Get(int label) const {
  return label >= 0 && label < Count() ? &m_Labels[static_cast<size_t>(label)] : nullptr;
}
