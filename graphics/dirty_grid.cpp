/*
 * Keeps one flag per screen tile plus the range of marked columns and rows, and reads the marks
 * back as row runs or one box. Init sizes the grid and Reset clears it for new marks. AddRect
 * marks tiles until the all-dirty flag is set, which then overrides the tile data for the readers.
 * GetNextRect keeps its place in a cursor between calls, so RewindRects must come before a second
 * pass.
 */
#include "graphics/dirty_grid.h"

#include <algorithm>

void ZDirtyRectGrid::Init(int width, int height) {
  m_Width = std::max(width, 0);
  m_Height = std::max(height, 0);
  // A partial tile at the edge counts as a whole one: width 1000 gives 25 columns, 1010 gives 26.
  m_Columns = m_Width / kTileSize + (m_Width % kTileSize != 0);
  m_Rows = m_Height / kTileSize + (m_Height % kTileSize != 0);
  m_Tiles = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(m_Columns) * m_Rows);
  Reset();
}

void ZDirtyRectGrid::Reset() {
  std::fill_n(m_Tiles.get(), static_cast<std::size_t>(m_Columns) * m_Rows, 0);
  // An inverted range means nothing is marked, and the first AddRect replaces both ends through
  // min and max.
  m_MinColumn = m_Columns;
  m_MinRow = m_Rows;
  m_MaxColumn = -1;
  m_MaxRow = -1;
  m_AllDirty = false;
  RewindRects();
}

void ZDirtyRectGrid::AddRect(int x, int y, int w, int h) {
  if (m_AllDirty || m_Tiles == nullptr || x >= m_Width || y >= m_Height) return;
  // 64-bit sums: a far-off rectangle must not wrap onto the screen.
  const long long right = static_cast<long long>(x) + w;
  const long long bottom = static_cast<long long>(y) + h;
  if (right < 0 || bottom < 0) return;
  const int c0 = x < 0 ? 0 : x / kTileSize;
  const int r0 = y < 0 ? 0 : y / kTileSize;
  // With x 30 and w 10, right is 40, so columns 0 and 1 are marked.
  const int c1 = right >= m_Width ? m_Columns - 1 : static_cast<int>(right / kTileSize);
  const int r1 = bottom >= m_Height ? m_Rows - 1 : static_cast<int>(bottom / kTileSize);
  if (c0 == 0 && r0 == 0 && c1 == m_Columns - 1 && r1 == m_Rows - 1) {
    m_AllDirty = true;
    return;
  }
  m_MinColumn = std::min(m_MinColumn, c0);
  m_MinRow = std::min(m_MinRow, r0);
  m_MaxColumn = std::max(m_MaxColumn, c1);
  m_MaxRow = std::max(m_MaxRow, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) m_Tiles[static_cast<std::size_t>(r) * m_Columns + c] = 1;
}

void ZDirtyRectGrid::GetBoundingRect(RECT* rect) const {
  if (m_AllDirty) {
    *rect = RECT{0, 0, m_Width, m_Height};
    return;
  }
  *rect = RECT{m_MinColumn * kTileSize, m_MinRow * kTileSize, (m_MaxColumn + 1) * kTileSize,
               (m_MaxRow + 1) * kTileSize};
}

void ZDirtyRectGrid::RewindRects() {
  m_CursorColumn = 0;
  m_CursorRow = 0;
}

bool ZDirtyRectGrid::GetNextRect(RECT* rect) {
  if (m_AllDirty) {
    // The cursor leaves (0, 0) after the one full-screen run.
    if (m_CursorColumn != 0 || m_CursorRow != 0 || m_Rows == 0) return false;
    *rect = RECT{0, 0, m_Width, m_Height};
    m_CursorRow = m_Rows;
    return true;
  }
  // Rows outside the marked ones are passed over whole, as a scan of
  // their tiles would.
  if (m_CursorRow < m_MinRow) {
    // With no marks m_MinRow equals m_Rows, so the loop below is not entered.
    m_CursorRow = m_MinRow;
    m_CursorColumn = 0;
  }
  while (m_CursorRow < m_Rows) {
    if (m_CursorRow > m_MaxRow) {
      m_CursorRow = m_Rows;
      m_CursorColumn = 0;
      break;
    }
    const std::int32_t* row = m_Tiles.get() + static_cast<std::size_t>(m_CursorRow) * m_Columns;
    if (m_CursorColumn >= m_Columns || row[m_CursorColumn] == 0) {
      if (++m_CursorColumn >= m_Columns) {
        m_CursorColumn = 0;
        ++m_CursorRow;
      }
      continue;
    }
    const int s = m_CursorColumn;
    int e = s;
    while (e < m_Columns && row[e] != 0) ++e;
    // The last run is cut at the screen edge: at width 1010 the tile from 1000 ends at 1010, not
    // 1040.
    const int top = m_CursorRow * kTileSize;
    *rect = RECT{s * kTileSize, top, std::min(e * kTileSize, m_Width), std::min(top + kTileSize, m_Height)};
    if (e == m_Columns) {
      m_CursorColumn = 0;
      ++m_CursorRow;
    } else {
      // The cursor rests on the clean tile that ended the run, and the next call steps over it.
      m_CursorColumn = e;
    }
    return true;
  }
  return false;
}
