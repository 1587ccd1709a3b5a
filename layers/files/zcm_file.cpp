/*
 * Builds buttons out of two pictures: the colours of the map picture cut the area into regions,
 * and the display picture supplies the pixels of each region's cell. A first pass over the map
 * finds the boxes; their sizes then allocate the masks and cells, which a second pass fills. A
 * last round over the used regions picks cursor points, sets how the cells are drawn and chains
 * the links before the buttons are handed over. One number ties it together: region, cell, draw
 * handle and button number are the same k.
 */
#include "layers/files/zcm_file.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/zga.h"
#include "layers/button_info.h"
#include "layers/cell_control.h"
#include "layers/image_spec.h"
#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/fixed.h"

namespace {

// Two bits from each of three colour channels give 4 * 4 * 4 = 64 values, so a region number can't
// index past an array of this size and fits a uint8_t.
constexpr int kRegions = 64;

struct Region {
  // Starts inverted so that the first pixel sets every edge through min and max. right and bottom
  // are exclusive: the single pixel (5, 7) gives 5, 7, 6, 8, a box one wide and one high.
  int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
  // The last pixel in row order, relative to the box.
  int lastX = 0, lastY = 0;
  // Stays false for a colour absent from the map; its box is still inverted and must not be turned
  // into a size.
  bool used = false;
};

struct MapSettings {
  int dx = 0, dy = 0;
  int focusSound = 0, pressSound = 0;
  bool links = true;
  ZButtonCommonInfo common;
};

// False when the building ends.
bool ReadSettings(ZScriptFile& file, MapSettings* s) {
  file.SelectDefinition("#CMO");
  ZFixed v[5] = {};
  const int r = file.NextNumbers(v, 5);
  // An incomplete #CMO ends the building before anything is added to the control, while an absent
  // one keeps the defaults of MapSettings.
  if (r == -1) return false;
  if (r == 0) {
    s->dx = zvn::FixedToInt(v[0]);
    s->dy = zvn::FixedToInt(v[1]);
    s->focusSound = zvn::FixedToInt(v[2]);
    s->pressSound = zvn::FixedToInt(v[3]);
    s->links = zvn::FixedToInt(v[4]) != 0;
  }
  s->common.Init();
  file.SelectDefinition("#CMC");
  ZFixed cancel = 0;
  if (file.NextNumber(cancel, 0)) {
    // The presence of #CMC turns cancel on, whatever its number.
    s->common.m_CancelOn = true;
    s->common.m_CancelSound = zvn::FixedToInt(cancel);
  }
  return true;
}

// A plane from an image spec: the file, or a filled plane of the spec.
// False when the file cannot be loaded.
bool LoadSpecPlane(const ZImageSpec& spec, CDIBPlane& plane, bool keepAlpha) {
  if (!spec.m_FileName.empty()) return LoadPlaneFile(plane.Impl(), spec.m_FileName, false) == 0;
  // The map is loaded without alpha, which clears the top byte of the colour. Its regions don't
  // change by that, as ClickableMapRegion reads only red, green and blue.
  plane.CreateFilled(spec.m_Width, spec.m_Height, keepAlpha ? spec.m_Color : spec.m_Color & 0xFFFFFF);
  plane.GetHasAlphaRef() = keepAlpha && spec.m_Alpha;
  return true;
}

// Kind 2 carries the colour itself and kind 1 names a pixel of the display picture; a point
// outside the picture gives 0, as do the other kinds. The result also fills the new cells, so it
// is needed even when nothing is keyed.
uint32_t KeyColour(const ZImageSpec& spec, const CDIBPlane& display) {
  if (spec.m_KeyKind == 2) return spec.m_KeyColor;
  if (spec.m_KeyKind != 1) return 0;
  int w = 0, h = 0;
  display.GetSize(&w, &h);
  const bool inside = spec.m_KeyX >= 0 && spec.m_KeyY >= 0 && spec.m_KeyX < w && spec.m_KeyY < h;
  return inside ? display.GetPixel(spec.m_KeyX, spec.m_KeyY) : 0;
}

}  // namespace

void BuildClickableMap(ZScriptFile& file, ZCellControl& cells) {
  file.SelectDefinition("$CMG");
  std::string names[2];
  if (file.NextStrings(names, 2) != 0) {
    ErrorLogger().Out("ZCMファイルの %s 行が定義されていないか、誤りがあります."_sj, "$CMG");
    return;
  }
  const std::string mapName = file.GetFolder() + names[0];
  const std::string displayName = file.GetFolder() + names[1];
  MapSettings settings;
  if (!ReadSettings(file, &settings)) return;

  // ParseImageSpec reports its own errors.
  ZImageSpec mapSpec;
  if (!ParseImageSpec(mapName, &mapSpec)) return;
  CDIBPlane map;
  if (!LoadSpecPlane(mapSpec, map, false)) {
    ReportErrorF("クリッカブルマップ画像が見つかりません. (%s)"_sj, mapName.c_str());
    return;
  }
  if (map.HasAlpha()) map.SetAlpha(0, nullptr);
  int mw = 0, mh = 0;
  map.GetSize(&mw, &mh);
  const uint32_t* mapPixels = map.GetPixels();
  // A plane without pixels counts as an empty map: the pixel loops don't run and no button is set.
  if (!mapPixels) mw = mh = 0;

  std::vector<uint8_t> regionOf(static_cast<size_t>(mw) * static_cast<size_t>(mh));
  Region regions[kRegions];
  for (int y = 0; y < mh; ++y) {
    for (int x = 0; x < mw; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(mw) + static_cast<size_t>(x);
      // 0x00FF8040 gives 3 * 16 + 2 * 4 + 1 = 57, and so does 0x00C08040: colours that differ only
      // in the low six bits of a channel share a region.
      const int k = ClickableMapRegion(mapPixels[i]);
      regionOf[i] = static_cast<uint8_t>(k);
      Region& r = regions[k];
      r.used = true;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  }

  ZImageSpec displaySpec;
  if (!ParseImageSpec(displayName, &displaySpec)) return;
  CDIBPlane display;
  if (!LoadSpecPlane(displaySpec, display, true)) {
    // Unlike a missing map, this doesn't end the building, since masks, links and buttons come
    // from the map alone.
    ReportErrorF("%s%s", displaySpec.m_FileName.c_str(), "が見つかりません."_sj);
  }
  const uint32_t key = KeyColour(displaySpec, display);
  const bool keyed = displaySpec.m_KeyKind != 0;
  // A cell covers the whole box, and the pixels in it that belong to other regions keep the fill
  // colour, which is 0 here. Alpha 255 on the picture's own pixels sets them apart from that fill
  // where no key or draw mode does.
  if (displaySpec.m_DrawMode == 0 && !keyed && !display.HasAlpha()) {
    display.SetAlpha(255, nullptr);
    display.GetHasAlphaRef() = true;
  }
  const bool alpha = display.HasAlpha();
  int dw = 0, dh = 0;
  display.GetSize(&dw, &dh);
  const uint32_t* displayPixels = display.GetPixels();
  if (!displayPixels) dw = dh = 0;

  // Cells and handles are added as whole blocks so that, in a fresh control, their numbers equal
  // the region numbers. Unused regions simply leave gaps.
  cells.CellAdd(kRegions, 0);
  cells.DrawAdd(kRegions, 0);
  std::vector<ZButtonInfo> buttons(kRegions);
  for (int k = 1; k < kRegions; ++k) {
    const Region& r = regions[k];
    if (!r.used) continue;
    ZButtonInfo& b = buttons[static_cast<size_t>(k)];
    b.m_Number = k;
    // The offset moves the button only; the mask and the cell count from the corner of the box.
    b.m_X = r.left + settings.dx;
    b.m_Y = r.top + settings.dy;
    b.m_Width = r.right - r.left;
    b.m_Height = r.bottom - r.top;
    b.m_Images[2] = b.m_Images[3] = k;
    b.m_Sounds[0] = settings.focusSound;
    b.m_Sounds[1] = settings.pressSound;
    b.m_Region.assign(static_cast<size_t>(b.m_Width) * static_cast<size_t>(b.m_Height), 0);
    cells.CellCreateFill(k, b.m_Width, b.m_Height, key, alpha);
  }
  // One pass over the map fills every region's mask and cell.
  for (int y = 0; y < mh; ++y) {
    for (int x = 0; x < mw; ++x) {
      const int k = regionOf[static_cast<size_t>(y) * static_cast<size_t>(mw) + static_cast<size_t>(x)];
      if (k == 0) continue;
      Region& r = regions[k];
      ZButtonInfo& b = buttons[static_cast<size_t>(k)];
      const int bx = x - r.left, by = y - r.top;
      // Boxes of different regions can overlap, so the mask tells which pixels are the region's
      // own. In a box 4 wide, the point (1, 2) is entry 2 * 4 + 1 = 9.
      b.m_Region[static_cast<size_t>(by) * static_cast<size_t>(b.m_Width) + static_cast<size_t>(bx)] = 1;
      r.lastX = bx;
      r.lastY = by;
      // The display picture may be smaller than the map. Pixels beyond its edge keep the fill
      // colour but still count in the mask.
      if (x < dw && y < dh) {
        cells.CellSetPixel(k, bx, by, displayPixels[static_cast<size_t>(y) * static_cast<size_t>(dw) + x]);
      }
    }
  }
  int previous = -1;
  for (int k = 1; k < kRegions; ++k) {
    const Region& r = regions[k];
    if (!r.used) continue;
    ZButtonInfo& b = buttons[static_cast<size_t>(k)];
    const int cx = b.m_Width / 2, cy = b.m_Height / 2;
    // The centre of a ring or an L shape can lie outside the region. The last pixel scanned is in
    // it by construction, so the cursor point falls on the button either way.
    const bool centre = b.m_Region[static_cast<size_t>(cy) * static_cast<size_t>(b.m_Width) + cx] != 0;
    b.m_CursorX = centre ? cx : r.lastX;
    b.m_CursorY = centre ? cy : r.lastY;
    cells.CellSetDrawMode(k, displaySpec.m_DrawMode);
    cells.CellSetKeyColor(k, key);
    cells.CellSetKeyed(k, keyed);
    if (settings.links) {
      // Used regions are chained by rising number. With 3, 7 and 9 in use, button 7 gets 3 in
      // links 8 and 4, and 9 in links 2 and 6. The first one gets -1 backwards, and the chain
      // doesn't wrap round.
      b.m_Links[8] = b.m_Links[4] = previous;
      if (previous >= 0) buttons[static_cast<size_t>(previous)].m_Links[2] = k;
      if (previous >= 0) buttons[static_cast<size_t>(previous)].m_Links[6] = k;
    }
    previous = k;
  }
  cells.ButtonSetCommon(settings.common);
  cells.ButtonLoadSounds(file);
  // A separate loop, because a button's forward links are written only when the next used region
  // is reached.
  for (int k = 1; k < kRegions; ++k) {
    if (regions[k].used) cells.SetButton(k, &buttons[static_cast<size_t>(k)]);
  }
}

void ZZcmFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  ReportLoading(fileName);
  if (!m_File.Load(fileName, -1)) ReportFileNotFound(fileName);
  BuildClickableMap(m_File, *m_Cells);
}
