// The button layer file: a page of buttons and free animations. Its cell
// lines give the images, "#BFC" the draw handles in order (a button number,
// or -1 for an animation), "#BMS" and "#BMG" make toggle and radio buttons,
// "#BBP" places the animations, and the shared button and sound lines give
// the buttons their look, sounds and navigation.
#pragma once

#include <string>
#include <vector>

#include "layers/button_info.h"
#include "layers/files/button_layer_file.h"

// One draw handle of the page, in "#BFC" order.
struct ZZbtDrawEntry {
  bool m_Anim = false;
  // Index of the button record; -1 for an animation.
  int m_Button = -1;
  int m_Pattern = -1;
  int m_X = 0;
  int m_Y = 0;
};

// Reads "#BFC", "#BMS", "#BMG" and "#BBP" into fresh lists. An error line
// ends the reading; what was read before it stays.
void ReadButtonLayout(ZScriptFile& file, std::vector<ZButtonInfo>& buttons, std::vector<ZZbtDrawEntry>& draws);

class ZZbtFile : public ZButtonLayerFile {
 public:
  void Load(const std::string& fileName) override;
  void ButtonSetFocus(int button, bool focus) override;
  void ButtonSetPos(int button, int x, int y) override;
  void ButtonSetCheck(int button, bool check) override;
  // Animation handles only: other draw numbers get an error line.
  void SetDrawPattern(int drawNo, int anime) override;
  void SetDrawPatternPos(int drawNo, int x, int y) override;
  int ButtonGetResult() override;
  bool ButtonGetCheck(int button) override;
  int ButtonGetChanged() override;
  int ButtonGetGroupCheck(int group) override;
  int ButtonGetGroupChange(int group) override;

  const std::vector<ZZbtDrawEntry>& GetDrawList() const { return m_Draws; }

 private:
  // The animation entry of a draw number, nullptr after the error line.
  ZZbtDrawEntry* AnimEntry(int drawNo);

  std::vector<ZZbtDrawEntry> m_Draws;
};
