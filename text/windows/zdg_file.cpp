/*
 * Shows a complete text in one go and then waits for a button. Loading builds the page, its
 * buttons and its labels; putting a text lays it out and steps its items until the page is
 * finished or its choices stand as buttons. After that the wait is a poll of the button result,
 * whose first value other than -1 ends it.
 */
#include "text/windows/zdg_file.h"

#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/error_logger.h"
#include "platform/sj.h"
#include "script/engine_state.h"

void ZZdgFile::Load(const std::string& fileName) {
  if (!LoadPage(fileName, true)) return;
  MakeButtons(true);
  AttachLabels();
}

bool ZZdgFile::IsWaiting() {
  if (m_Cells == nullptr) return false;
  const int result = m_Cells->GetButtonState().m_Result;
  if (result == -1) return true;
  // A negative result other than -1 ends the wait too and is stored like a button number.
  if (ZEngineState* state = zvn::GetEngineState()) state->LastSelect = result;
  m_Control.Clear();
  m_Cells->ButtonEnableInput(false);
  return false;
}

void ZZdgFile::StartInput() {
  if (m_Cells != nullptr) m_Cells->ButtonEnableInput(true);
}

void ZZdgFile::EndInput() {
  if (m_Cells != nullptr) m_Cells->ButtonEnableInput(false);
}

void ZZdgFile::PutText(const char* text, int option) {
  if (m_Cells == nullptr) return;
  m_Control.Clear();
  m_Control.SetText(text != nullptr ? text : "", option, false);
  m_Page.m_State = ZTextPage::kTyping;
  m_Page.m_ChoiceY = 0;
  m_Page.m_ChoiceHeight = 0;
  while (true) {
    // StepItem gives false after a letter or a line end, so the inner loop runs on. It gives true
    // after a tag as well, and then the unchanged typing state sends the outer loop round again.
    while (!StepItem()) {
    }
    if (m_Page.m_State < 0 || m_Page.m_State == ZTextPage::kChoice) break;
  }
  if (ZDirtyRectGrid* grid = zvn::GetDirtyGrid()) grid->SetAllDirty();
}

bool ZZdgFile::StepItem() {
  m_Control.NextItem();
  const ZTextItem& item = m_Control.GetCurrentItem();
  const bool selection = m_Control.GetLayout().m_Selection != 0;
  switch (item.m_Kind) {
    case ZTextItem::kTag:
      // Tag 202 records a choice and closes the list, which stops PutText; 203 and 204 record one
      // and let the text go on.
      if (selection && item.m_Tag.m_Id == 202) {
        RecordChoice();
        SelectStart();
      } else if (selection && (item.m_Tag.m_Id == 203 || item.m_Tag.m_Id == 204)) {
        RecordChoice();
      }
      return true;
    case ZTextItem::kLetter:
      PutLetter(item);
      return false;
    case ZTextItem::kLineEnd:
    case ZTextItem::kTextEnd: {
      GrowChoice();
      // Summed in 64 bits and held to int, so extreme gaps cannot wrap the line position.
      m_Page.m_LineY = SaturateInt(0LL + m_Page.m_LineY + item.m_LineGap + item.m_LineHeight);
      ++m_Page.m_LineNumber;
      const ZTextItem& next = m_Control.GetNextItem();
      if (next.m_Kind != ZTextItem::kTerminator &&
          0LL + next.m_LineHeight + m_Page.m_LineY > m_Control.GetTextArea().height) {
        ErrorLogger().Out("%s", "行あふれした"_sj);
      }
      return false;
    }
    default:
      // The terminator, or nothing laid out.
      m_Page.m_State = ZTextPage::kFinished;
      return true;
  }
}

void ZZdgFile::SelectStart() {
  // A dialog waits for its own buttons (or the cancel) whatever the choices.
  MakeChoiceButtons("ZZdgFile::_under_SelectStart()");
  m_Page.m_State = ZTextPage::kChoice;
}
