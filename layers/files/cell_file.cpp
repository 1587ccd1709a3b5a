/*
 * Ties a definition file to the cell control that draws it, and unties the two on destruction.
 */
#include "layers/files/cell_file.h"

#include "layers/cell_control.h"
#include "platform/reporter.h"

// A control that has since been given another definition file keeps it.
ZCellFile::~ZCellFile() {
  // The control outlives the file; it must not keep naming its lines.
  if (m_Cells != nullptr && m_Cells->GetDefinitionFile() == &m_File) m_Cells->SetDefinitionFile(nullptr);
}

void ZCellFile::SetCellControl(ZCellControl* cells) {
  m_Cells = cells;
  if (m_Cells != nullptr) m_Cells->SetDefinitionFile(&m_File);
}

void ZCellFile::SetPos(int x, int y) {
  if (m_Cells != nullptr) m_Cells->SetPos(x, y);
}

bool ZCellFile::LoadFile(const std::string& fileName) {
  ReportLoading(fileName);
  // The loading line is reported before the attempt, so a failure line follows it.
  if (m_File.Load(fileName, -1)) return true;
  ReportFileNotFound(fileName);
  return false;
}
