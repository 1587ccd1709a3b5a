/*
 * Shows one picture through a borrowed cell control: Load adds the cell and draw handle before
 * filling and joining them. Without a control, calls do nothing, and GetImageSize leaves the
 * caller's values as they were.
 */
#include "layers/zcg_file.h"

#include "layers/cell_control.h"
#include "layers/image_spec.h"
#include "platform/reporter.h"

void ZZcgFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  ReportLoading(fileName);
  m_Cells->CellAdd(1, 0);
  m_Cells->DrawAdd(1, 0);
  LoadImageSpec(0, 1, fileName, *m_Cells);
  m_Cells->DrawSetCell(0, 0);
}

// An image has no definition file: the control's stays unset.
void ZZcgFile::SetCellControl(ZCellControl* cells) {
  m_Cells = cells;
  if (m_Cells != nullptr) m_Cells->SetDefinitionFile(nullptr);
}

void ZZcgFile::SetPos(int x, int y) {
  if (m_Cells != nullptr) m_Cells->SetPos(x, y);
}

void ZZcgFile::GetImageSize(int* w, int* h) {
  if (m_Cells != nullptr) m_Cells->CellGetSize(0, w, h);
}
