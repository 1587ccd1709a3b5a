// What every layer file with text labels shares (the string layer file,
// the text window, the dialog): its cell control and definition file, the
// label list, and the four label operations, which ignore a label the file
// has not got so that a script's number cannot grow the list.
#pragma once

#include "layers/layer_file.h"
#include "script/script_file.h"
#include "text/text_label.h"

class ZLabelLayerFile : public ZLayerFile {
 public:
  ~ZLabelLayerFile() override;

  void SetCellControl(ZCellControl* cells) override;
  void SetPos(int x, int y) override;
  void LabelDrawAll() override { m_Labels.DrawAll(); }
  void LabelSetText(int label, const char* text) override;
  void LabelSetPos(int label, int x, int y) override;
  void LabelSetVisible(int label, bool visible) override;
  void LabelGetSize(int label, int* w, int* h) override;

  const ZTextLabelList& Labels() const { return m_Labels; }

 protected:
  ZCellControl* m_Cells = nullptr;
  ZScriptFile m_File;
  ZTextLabelList m_Labels;
};
