// The image layer file: one picture (a file, or a filled image described by
// its name) as cell 0 on draw handle 0.
#pragma once

#include <string>

#include "layers/layer_file.h"

class ZZcgFile : public ZLayerFile {
 public:
  void Load(const std::string& fileName) override;
  void SetCellControl(ZCellControl* cells) override;
  void SetPos(int x, int y) override;
  void GetImageSize(int* w, int* h) override;

 private:
  ZCellControl* m_Cells = nullptr;
};
