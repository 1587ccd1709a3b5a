/*
 * Reads a layer's text labels from its file and draws them, or does nothing without cells.
 */
#include "text/zst_file.h"

#include "platform/reporter.h"

void ZZstFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  ReportLoading(fileName);
  if (!m_File.Load(fileName, -1)) ReportFileNotFound(fileName);
  m_Labels.SetCellControl(m_Cells);
  m_Labels.Load(m_File);
  m_Labels.AddAnchors(m_Labels.Count());
  m_Labels.DrawAll();
}
