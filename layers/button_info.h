// Button records of a cell control: one per button handle, the settings
// common to all buttons of the control and the control's input state.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/plane.h"

struct ZButtonInfo {
  int m_Number = -1;
  // 0 plain, 1 toggle, 2 radio.
  int m_Type = 0;
  int m_Group = 0;
  int m_X = 0;
  int m_Y = 0;
  // Animation numbers: disabled, normal, focused, pressed, and the three
  // checked forms of the last three.
  int m_Images[7] = {-1, -1, -1, -1, -1, -1, -1};
  int m_Sounds[4] = {-1, -1, -1, -1};
  int m_CursorX = 0;
  int m_CursorY = 0;
  // Indexed by keypad direction.
  int m_Links[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  RECT m_ChoiceRect{0, 0, 0, 0};
  bool m_ChoiceFlag = false;
  int m_ChoiceValues[3] = {-1, -1, -1};
  bool m_Enabled = true;
  bool m_Checked = false;
  bool m_Visible = true;
  bool m_Returns = true;
  bool m_Focused = false;
  bool m_Pressed = false;
  bool m_HasChoiceInfo = false;
  int m_ChoiceKind = 0;
  // 0 box, 1 box of a cell's size, 2 a cell's region mask.
  int m_HitMode = 0;
  int m_Width = 0;
  int m_Height = 0;
  int m_MapCell = -1;
  std::vector<uint8_t> m_Region;
  // 0 as drawn, 1 clipped to the hit box, 2 stretched to it.
  int m_FitMode = 0;
};

struct ZButtonCommonInfo {
  void Init() { *this = ZButtonCommonInfo(); }

  int m_Links[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool m_CancelOn = false;
  int m_CancelSound = -1;
  bool m_OutsideOn = false;
  int m_OutsideSound = -1;
};

struct ZButtonState {
  void Init() { *this = ZButtonState(); }

  int m_Focused = -1;
  // A button number; -1 no result yet, -2 cancelled, -3 clicked outside.
  int m_Result = -1;
  std::vector<int> m_Checked;
  int m_LastChanged = -1;
  int m_PointerX = 0;
  int m_PointerY = 0;
};
