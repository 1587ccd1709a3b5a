// The part every cell-based layer file shares: its definition file, whose
// labels its animations name, and the cell control it draws with.
#pragma once

#include <string>

#include "layers/layer_file.h"
#include "script/script_file.h"

class ZCellFile : public ZLayerFile {
 public:
  ~ZCellFile() override;

  void SetCellControl(ZCellControl* cells) override;
  void SetPos(int x, int y) override;

 protected:
  // Loads the definition file; false, after the line that reports it,
  // when it is missing.
  bool LoadFile(const std::string& fileName);

  ZCellControl* m_Cells = nullptr;
  ZScriptFile m_File;
};
