// What every button-making layer file (the button page, the clickable map)
// shares: its cell control and definition file, the input switch, and the
// hand-over of the chosen number as the engine's last selection.
#pragma once

#include "layers/layer_file.h"
#include "script/script_file.h"

class ZButtonLayerFile : public ZLayerFile {
 public:
  ~ZButtonLayerFile() override;

  void SetCellControl(ZCellControl* cells) override;
  void SetPos(int x, int y) override;
  // True until a result exists; then the result becomes the last selection
  // and input ends.
  bool IsWaiting() override;
  void StartInput() override;
  void EndInput() override;
  void ButtonSetEnable(int button, bool enable) override;
  void ButtonSetVisible(int button, bool visible) override;
  void ButtonSetReturn(int button, bool ret) override;
  int ButtonGetFocus() override;

 protected:
  ZCellControl* m_Cells = nullptr;
  ZScriptFile m_File;
};
