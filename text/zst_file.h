// The string layer file: nothing but a list of text labels, given by the
// file's label lines, each on a draw handle of its own.
#pragma once

#include <string>

#include "layers/layer_file.h"
#include "script/script_file.h"
#include "text/text_label.h"

class ZZstFile : public ZLayerFile {
 public:
  ~ZZstFile() override;

  void Load(const std::string& fileName) override;
  void SetCellControl(ZCellControl* cells) override;
  void SetPos(int x, int y) override;
  void LabelDrawAll() override { m_Labels.DrawAll(); }
  // These four ignore a label the file has not got.
  void LabelSetText(int label, const char* text) override;
  void LabelSetPos(int label, int x, int y) override;
  void LabelSetVisible(int label, bool visible) override;
  void LabelGetSize(int label, int* w, int* h) override;

  const ZTextLabelList& Labels() const { return m_Labels; }

 private:
  bool Has(int label) const { return label >= 0 && label < m_Labels.Count(); }

  ZCellControl* m_Cells = nullptr;
  ZScriptFile m_File;
  ZTextLabelList m_Labels;
};
