#include "text/zst_file.h"

#include "layers/cell_control.h"
#include "platform/reporter.h"

ZZstFile::~ZZstFile() {
  if (m_Cells != nullptr && m_Cells->GetDefinitionFile() == &m_File) m_Cells->SetDefinitionFile(nullptr);
}

void ZZstFile::SetCellControl(ZCellControl* cells) {
  m_Cells = cells;
  if (m_Cells != nullptr) m_Cells->SetDefinitionFile(&m_File);
}

void ZZstFile::SetPos(int x, int y) {
  if (m_Cells != nullptr) m_Cells->SetPos(x, y);
}

void ZZstFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  ReportLoading(fileName);
  if (!m_File.Load(fileName, -1)) ReportFileNotFound(fileName);
  m_Labels.SetCellControl(m_Cells);
  m_Labels.Load(m_File);
  m_Labels.AddAnchors(m_Labels.Count());
  m_Labels.DrawAll();
}

void ZZstFile::LabelSetText(int label, const char* text) {
  if (Has(label)) m_Labels.SetText(label, text != nullptr ? text : "");
}

void ZZstFile::LabelSetPos(int label, int x, int y) {
  if (Has(label)) m_Labels.SetPos(label, x, y);
}

void ZZstFile::LabelSetVisible(int label, bool visible) {
  if (Has(label)) m_Labels.SetVisible(label, visible);
}

void ZZstFile::LabelGetSize(int label, int* w, int* h) {
  if (Has(label)) m_Labels.GetSize(label, w, h);
}
