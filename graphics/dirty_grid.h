// The screen's record of what must be redrawn this frame: 40 x 40-pixel
// tiles marked by whatever changes, read back as row runs of dirty tiles
// (cells redraw only inside them) and as one bounding box (the area the
// screen presents).
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/plane.h"

class ZDirtyRectGrid {
 public:
  static constexpr int kTileSize = 40;

  ZDirtyRectGrid() = default;
  ZDirtyRectGrid(const ZDirtyRectGrid&) = delete;
  ZDirtyRectGrid& operator=(const ZDirtyRectGrid&) = delete;

  void Init(int width, int height);
  void Reset();
  // The right and bottom edges count: a rectangle that ends exactly on a
  // tile boundary also marks the next tile. Covering every tile sets
  // all-dirty instead.
  void AddRect(int x, int y, int w, int h);
  void SetAllDirty() { m_AllDirty = true; }
  bool IsAllDirty() const { return m_AllDirty; }
  // Not clipped to the screen; with nothing marked, left > right.
  void GetBoundingRect(RECT* rect) const;
  void RewindRects();
  bool GetNextRect(RECT* rect);

 private:
  std::unique_ptr<std::int32_t[]> m_Tiles;
  int m_Columns = 0;
  int m_Rows = 0;
  int m_Width = 0;
  int m_Height = 0;
  int m_MinColumn = 0;
  int m_MinRow = 0;
  int m_MaxColumn = -1;
  int m_MaxRow = -1;
  bool m_AllDirty = false;
  int m_CursorColumn = 0;
  int m_CursorRow = 0;
};
