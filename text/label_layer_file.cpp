/*
 * Passes position and label calls on to a borrowed cell control and to its own label list.
 * SetCellControl lends the control a pointer to m_File, which the destructor takes back.
 */
#include "text/label_layer_file.h"

#include "layers/cell_control.h"

ZLabelLayerFile::~ZLabelLayerFile() {
  // The control outlives the file; it must not keep naming its lines.
  if (m_Cells != nullptr && m_Cells->GetDefinitionFile() == &m_File) m_Cells->SetDefinitionFile(nullptr);
}

void ZLabelLayerFile::SetCellControl(ZCellControl* cells) {
  m_Cells = cells;
  if (m_Cells != nullptr) m_Cells->SetDefinitionFile(&m_File);
}

void ZLabelLayerFile::SetPos(int x, int y) {
  if (m_Cells != nullptr) m_Cells->SetPos(x, y);
}

void ZLabelLayerFile::LabelSetText(int label, const char* text) {
  if (m_Labels.Has(label)) m_Labels.SetText(label, text != nullptr ? text : "");
}

void ZLabelLayerFile::LabelSetPos(int label, int x, int y) {
  if (m_Labels.Has(label)) m_Labels.SetPos(label, x, y);
}

void ZLabelLayerFile::LabelSetVisible(int label, bool visible) {
  if (m_Labels.Has(label)) m_Labels.SetVisible(label, visible);
}

// An unknown label leaves *w and *h as they were, so the caller should set them beforehand.
void ZLabelLayerFile::LabelGetSize(int label, int* w, int* h) {
  if (m_Labels.Has(label)) m_Labels.GetSize(label, w, h);
}
