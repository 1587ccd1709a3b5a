// Image names with load options, as every definition file writes them:
//   [folder/][:option:]file       '+' additive, '-' subtractive,
//                                 '@x,y' key from a pixel, '&RRGGBB' key colour
//   [:option:]<w*h:RRGGBB:alpha   a filled image instead of a file
// An empty file part is one transparent pixel.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/plane.h"

class ZCellControl;

struct ZImageSpec {
  // 0 keep, 1 additive, 2 subtractive.
  int m_DrawMode = 0;
  // 0 no colour key, 1 key from a pixel, 2 key colour.
  int m_KeyKind = 0;
  int m_KeyX = 0;
  int m_KeyY = 0;
  uint32_t m_KeyColor = 0;
  // Empty: a filled image.
  std::string m_FileName;
  int m_Width = 0;
  int m_Height = 0;
  // 0xAARRGGBB.
  uint32_t m_Color = 0;
  bool m_Alpha = false;
};

// False, after an error line, for an unknown option or a filled image too
// large for a plane; the record is then unusable.
bool ParseImageSpec(const std::string& name, ZImageSpec* spec);

// Applies the name to cells first .. end - 1 (end < 0: first only), which
// share one plane when it names a file. The size of cell `first`, or of the
// filled image; 0, 0 when the name does not parse (nothing changes then).
SIZE LoadImageSpec(int first, int end, const std::string& name, ZCellControl& cells);
