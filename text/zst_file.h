// The string layer file: nothing but a list of text labels, given by the
// file's label lines, each on a draw handle of its own.
#pragma once

#include <string>

#include "text/label_layer_file.h"

class ZZstFile : public ZLabelLayerFile {
 public:
  void Load(const std::string& fileName) override;
};
