/*
 * Hands the layer-file registry one factory per class number; each call of a factory makes a new
 * object and passes its ownership on in a unique_ptr.
 */
#include "text/windows/text_windows.h"

#include <memory>

#include "layers/layer_file.h"
#include "text/windows/zdg_file.h"
#include "text/windows/zsv_file.h"
#include "text/windows/ztx_file.h"
#include "text/zst_file.h"

void RegisterTextLayerFiles() {
  RegisterLayerFileClass(3, [] { return std::make_unique<ZZtxFile>(); });
  RegisterLayerFileClass(5, [] { return std::make_unique<ZZdgFile>(); });
  RegisterLayerFileClass(6, [] { return std::make_unique<ZZstFile>(); });
  RegisterLayerFileClass(8, [] { return std::make_unique<ZZsvFile>(); });
}
