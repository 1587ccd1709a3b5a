// The clickable-map layer file: a map picture whose colours mark up to 63
// regions and a display picture whose pixels show a region while it has
// the focus or is pressed. Every region becomes the button of its number,
// with a per-pixel hit mask, a highlight cell and automatic links.
//   $CMG map image, display image   (load options allowed)
//   #CMO dx, dy, focus sound, press sound, links on
//   #CMC cancel sound
#pragma once

#include <cstdint>
#include <string>

#include "layers/files/button_layer_file.h"

class ZCellControl;

// The region of a map pixel 0xAARRGGBB: the top two bits of red, green and
// blue, 0 to 63; 0 is the background.
inline int ClickableMapRegion(uint32_t pixel) {
  return static_cast<int>(((pixel >> 22) & 3) * 16 + ((pixel >> 14) & 3) * 4 + ((pixel >> 6) & 3));
}

// Builds the map's cells, handles and buttons into a fresh control; an
// error line ends the building where it stands.
void BuildClickableMap(ZScriptFile& file, ZCellControl& cells);

class ZZcmFile : public ZButtonLayerFile {
 public:
  void Load(const std::string& fileName) override;
};
