// The draw parameters of handles, the defaults and pixels of cells, the
// copies between cells and the marking of what they change on screen.
#include <algorithm>
#include <climits>

#include "graphics/dirty_grid.h"
#include "layers/cell_blits.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"

namespace {
// With no grid set the mark is simply dropped, so the setters below can run before there is a
// screen.
void AddDirty(int x, int y, int w, int h) {
  if (ZDirtyRectGrid* grid = zvn::GetDirtyGrid()) grid->AddRect(x, y, w, h);
}

// Shifts by a source rectangle's corner to get from cell to plane coordinates, by the negated
// corner to get back, and by the control's origin for clips.
RECT Moved(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
}  // namespace

// --- screen marking ---

void ZCellControl::DrawRefresh(int h) {
  // A handle that shows no cell has no box, so there is nothing to mark.
  if (h < 0 || h >= GetDrawCount() || !m_ShowCells[h]) return;
  const RECT box = m_ShowCells[h]->GetScreenBox(*m_DrawInfos[h], m_X, m_Y);
  AddDirty(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// `rect` counts from the top left corner of the handle's box. Its size is cut at the box's right
// and bottom edges: in a box 100 wide, a rect from 80 to 120 marks min(40, 20) = 20 columns.
void ZCellControl::DrawRefreshRect(int h, const RECT& rect) {
  if (h < 0 || h >= GetDrawCount() || !m_ShowCells[h]) return;
  const RECT box = m_ShowCells[h]->GetScreenBox(*m_DrawInfos[h], m_X, m_Y);
  const int w = box.right - box.left, hh = box.bottom - box.top;
  AddDirty(box.left + rect.left, box.top + rect.top, std::min(rect.right - rect.left, w - rect.left),
           std::min(rect.bottom - rect.top, hh - rect.top));
}

void ZCellControl::DrawRefreshAll() {
  for (int h = 0; h < GetDrawCount(); ++h) DrawRefresh(h);
}

// Several handles may show the same cell, so every handle is compared by pointer and each match is
// marked. A null `rect` marks the whole box.
void ZCellControl::CellRefresh(int c, const RECT* rect) {
  if (c < 0 || c >= GetCellCount()) return;
  const ZCell* cell = m_Cells[c].get();
  for (int h = 0; h < GetDrawCount(); ++h) {
    if (m_ShowCells[h] != cell) continue;
    if (rect) {
      DrawRefreshRect(h, *rect);
    } else {
      DrawRefresh(h);
    }
  }
}

// --- handle parameters ---

void ZCellControl::DrawSetPos(int h, int x, int y) {
  if (!EnsureHandle(h)) return;
  ZDrawInfo& info = *m_DrawInfos[h];
  // An unchanged position marks nothing and so costs no redraw.
  if (info.m_X == x && info.m_Y == y) return;
  // Marked at the old place, which must be repainted once the handle has left it, and again below
  // at the new one.
  DrawRefresh(h);
  info.m_X = x;
  info.m_Y = y;
  DrawRefresh(h);
}

void ZCellControl::DrawMove(int h, int dx, int dy) {
  if (!EnsureHandle(h) || (dx == 0 && dy == 0)) return;
  DrawRefresh(h);
  // A move never wraps a position round the int range.
  const auto add = [](int v, int d) { return static_cast<int>(std::clamp<long long>(0LL + v + d, INT_MIN, INT_MAX)); };
  // The sum is formed as long long before the clamp: INT_MAX - 5 moved by 10 stays at INT_MAX.
  m_DrawInfos[h]->m_X = add(m_DrawInfos[h]->m_X, dx);
  m_DrawInfos[h]->m_Y = add(m_DrawInfos[h]->m_Y, dy);
  DrawRefresh(h);
}

void ZCellControl::DrawSetAlpha(int h, int alpha) {
  if (!EnsureHandle(h)) return;
  m_DrawInfos[h]->SetAlpha(alpha);
  // Opacity changes neither position nor size, so a single mark is enough; brightness below works
  // the same way.
  DrawRefresh(h);
}

void ZCellControl::DrawSetBright(int h, int bright) {
  if (!EnsureHandle(h)) return;
  m_DrawInfos[h]->SetBright(bright);
  DrawRefresh(h);
}

void ZCellControl::DrawSetSize(int h, int w, int hh) {
  if (!EnsureHandle(h)) return;
  // The box depends on the size, so the old area is marked before the change and the new one after
  // it.
  DrawRefresh(h);
  m_DrawInfos[h]->m_Size = SIZE{w, hh};
  DrawRefresh(h);
}

void ZCellControl::DrawResetSize(int h) {
  if (!EnsureHandle(h)) return;
  DrawRefresh(h);
  // An empty m_Size means that no size of its own is set, which differs from a size of 0 x 0.
  m_DrawInfos[h]->m_Size.reset();
  DrawRefresh(h);
}

void ZCellControl::DrawSetVisible(int h, bool visible) {
  if (!EnsureHandle(h)) return;
  // DrawRefresh does not test m_Visible itself, so the same call serves showing and hiding.
  DrawRefresh(h);
  m_DrawInfos[h]->m_Visible = visible;
}

void ZCellControl::DrawSetClip(int h, const RECT* rect) {
  if (!EnsureHandle(h)) return;
  // The clip cuts what is drawn, not the box: one mark covers the handle
  // before and after.
  DrawRefresh(h);
  if (rect) {
    // The rectangle comes in relative to the control and is kept in screen coordinates: with the
    // control at 100, 50, a clip of 0, 0, 20, 20 is stored as 100, 50, 120, 70.
    m_DrawInfos[h]->m_Clip = Moved(*rect, m_X, m_Y);
  } else {
    m_DrawInfos[h]->m_Clip.reset();
  }
}

// Stores z in the handle and, while sorted drawing is on, moves its entry in m_DrawOrder by
// neighbour swaps. This relies on the list being in ascending z already. With A0 B1 C1 D2, giving
// A the z 1 yields B1 C1 A1 D2; giving D the z 1 instead yields A0 D1 B1 C1.
void ZCellControl::DrawSetOrder(int h, int z) {
  if (!EnsureHandle(h)) return;
  DrawRefresh(h);
  m_DrawInfos[h]->m_Z = z;
  // Without sorted drawing only m_Z is recorded and the list stays as it is.
  if (!m_SortedDrawing) return;
  auto it = std::find_if(m_DrawOrder.begin(), m_DrawOrder.end(),
                         [h](const OrderEntry& e) { return e.handle == h; });
  if (it == m_DrawOrder.end()) return;
  // An index follows the entry through the swaps; `it` would go on naming the old place.
  size_t i = static_cast<size_t>(it - m_DrawOrder.begin());
  const int old = it->z;
  // The entry holds its own copy of z, which must agree with m_Z because the comparisons below
  // read only the entries.
  it->z = z;
  if (z > old) {
    // Later, behind the entries of equal z.
    while (i + 1 < m_DrawOrder.size() && m_DrawOrder[i + 1].z <= z) {
      std::swap(m_DrawOrder[i], m_DrawOrder[i + 1]);
      ++i;
    }
  } else if (z < old) {
    // Earlier, before the entries of equal z.
    while (i > 0 && m_DrawOrder[i - 1].z >= z) {
      std::swap(m_DrawOrder[i], m_DrawOrder[i - 1]);
      --i;
    }
  }
}

// --- cell defaults ---

void ZCellControl::CellSetDrawMode(int c, int mode) {
  // Only the cell's defaults change; ZDrawInfo::CopyFrom is what carries them into a handle's own
  // parameters.
  if (ZCell* cell = Cell(c)) cell->m_DefaultInfo.m_DrawMode = mode;
}

void ZCellControl::CellSetFade(int c, int level, int step) {
  ZCell* cell = Cell(c);
  if (!cell) return;
  ZDrawInfo& d = cell->m_DefaultInfo;
  // A step of 0 switches the fade off and leaves the stored level and step untouched.
  d.m_FadeOn = step != 0;
  if (d.m_FadeOn) {
    d.m_FadeLevel = level;
    d.m_FadeStep = step;
  }
  // The multipliers are derived from the fade, so they are recomputed whether it went on or off.
  d.UpdateColor();
}

void ZCellControl::CellSetEffect(int c, int param, uint32_t colour) {
  if (ZCell* cell = Cell(c)) {
    cell->m_DefaultInfo.m_EffectParam = param;
    cell->m_DefaultInfo.m_EffectColor = colour;
  }
}

void ZCellControl::CellSetKeyed(int c, bool keyed) {
  // The flag belongs to the cell, the key colour to its plane; the two are set separately.
  if (ZCell* cell = Cell(c)) cell->m_Keyed = keyed;
}

void ZCellControl::CellSetKeyFromPixel(int c, int x, int y) {
  ZCell* cell = Cell(c);
  // Plane changes go through OwnPlane first, whereas the reading methods use m_Plane directly.
  if (cell && cell->m_Plane) OwnPlane(*cell).SetColorKeyPos(x, y);
}

void ZCellControl::CellSetKeyColor(int c, uint32_t colour) {
  ZCell* cell = Cell(c);
  if (cell && cell->m_Plane) OwnPlane(*cell).SetColorKeyRGB(colour);
}

// --- pixels ---

void ZCellControl::CellSetPixel(int c, int x, int y, uint32_t pixel) {
  ZCell* cell = Cell(c);
  if (!cell || !cell->m_Plane || !cell->m_Plane->GetPixels()) return;
  const RECT* src = cell->GetSrcRect();
  const int px = x + (src ? src->left : 0), py = y + (src ? src->top : 0);
  const CDIBPlaneImpl& impl = OwnPlane(*cell).Impl();
  // The row is written through a raw pointer, so the range must be checked before it.
  if (px < 0 || py < 0 || px >= impl.GetWidth() || py >= impl.GetHeight()) return;
  impl.GetRow(py)[px] = pixel;
}

uint32_t ZCellControl::CellGetPixel(int c, int x, int y) const {
  const ZCell* cell = Cell(c);
  // 0 is also a possible pixel value, so it does not tell a missing cell apart.
  if (!cell || !cell->m_Plane) return 0;
  const RECT* src = cell->GetSrcRect();
  return cell->m_Plane->GetPixel(x + (src ? src->left : 0), y + (src ? src->top : 0));
}

void ZCellControl::CellFillRect(int c, int left, int top, int right, int bottom, uint32_t pixel) {
  ZCell* cell = Cell(c);
  if (!cell || !cell->m_Plane) return;
  const RECT* src = cell->GetSrcRect();
  // The corners are relative to the cell; the fill works in plane coordinates. As with
  // CellSetPixel, marking is left to CellRefresh.
  const RECT r = Moved(RECT{left, top, right, bottom}, src ? src->left : 0, src ? src->top : 0);
  zvn::FillPixels(OwnPlane(*cell).Impl(), &r, pixel);
}

// Copies between two image cells, with or without the key. `rect` is relative to the source cell
// and x, y to the target cell; effect cells and cells without a plane are left out.
void ZCellControl::CellBltPlain(int s, const RECT* rect, int d, int x, int y, bool keyed) {
  const ZCell* from = Cell(s);
  ZCell* to = Cell(d);
  if (!from || !to || from->m_Effect || to->m_Effect || !from->m_Plane || !to->m_Plane) return;
  const RECT* fromRect = from->GetSrcRect();
  RECT area;
  if (rect) {
    area = fromRect ? Moved(*rect, fromRect->left, fromRect->top) : *rect;
  } else if (fromRect) {
    area = *fromRect;
  } else {
    // Without a rectangle from the caller or the cell, the whole plane is the source.
    area = from->m_Plane->GetRect();
  }
  const RECT* toRect = to->GetSrcRect();
  const int dx = x + (toRect ? toRect->left : 0), dy = y + (toRect ? toRect->top : 0);
  // Must precede the copy, which writes to to->m_Plane.
  OwnPlane(*to);
  if (keyed) {
    to->m_Plane->Blt(from->m_Plane.get(), dx, dy, &area, nullptr, nullptr);
  } else {
    to->m_Plane->BltFast(from->m_Plane.get(), dx, dy, &area, nullptr, nullptr);
  }
  // Marked in the target cell's own coordinates, not the plane's: a 32 x 32 area copied to 5, 5
  // marks 5, 5, 37, 37.
  const RECT copied{x, y, x + (area.right - area.left), y + (area.bottom - area.top)};
  CellRefresh(d, &copied);
}

void ZCellControl::CellBlt(int s, const RECT* rect, int d, int x, int y) { CellBltPlain(s, rect, d, x, y, false); }

void ZCellControl::CellBltKey(int s, const RECT* rect, int d, int x, int y) { CellBltPlain(s, rect, d, x, y, true); }

void ZCellControl::CellStretchBlt(int s, const RECT* srcRect, int d, const RECT* dstRect) {
  const ZCell* from = Cell(s);
  ZCell* to = Cell(d);
  if (!from || !to || from->m_Effect || to->m_Effect) return;
  // Done before the address of the target's Impl is taken for the scaling.
  if (to->m_Plane) OwnPlane(*to);
  const RECT written = ScalePlaneRect(from->m_Plane ? &from->m_Plane->Impl() : nullptr,
                                      to->m_Plane ? &to->m_Plane->Impl() : nullptr, from->GetSrcRect(),
                                      to->GetSrcRect(), srcRect, dstRect);
  if (written.left >= written.right || written.top >= written.bottom) return;
  const RECT* toRect = to->GetSrcRect();
  // `written` is in plane coordinates: with the target's source rectangle starting at 64, columns
  // 70 to 90 become 6 to 26 of the cell.
  const RECT local = toRect ? Moved(written, -toRect->left, -toRect->top) : written;
  CellRefresh(d, &local);
}

// w and h receive the size of the whole plane, and `rect` the part of it the cell shows. On
// nullptr none of them is written.
const uint32_t* ZCellControl::CellGetBits(int c, int* w, int* h, RECT* rect) const {
  const ZCell* cell = Cell(c);
  if (!cell || !cell->m_Plane) return nullptr;
  cell->m_Plane->GetSize(w, h);
  *rect = cell->m_SrcRect ? *cell->m_SrcRect : RECT{0, 0, *w, *h};
  return cell->m_Plane->GetPixels();
}

// The caller may change the plane it is given.
CDIBPlane* ZCellControl::CellGetPlane(int c, int* w, int* h, RECT* rect) {
  ZCell* cell = Cell(c);
  if (!cell || !cell->m_Plane) return nullptr;
  OwnPlane(*cell).GetSize(w, h);
  *rect = cell->m_SrcRect ? *cell->m_SrcRect : RECT{0, 0, *w, *h};
  return cell->m_Plane.get();
}

// Gives the cell's own size, unlike CellGetBits, and 0 x 0 for a missing cell.
void ZCellControl::CellGetSize(int c, int* w, int* h) const {
  const ZCell* cell = Cell(c);
  *w = cell ? cell->m_Width : 0;
  *h = cell ? cell->m_Height : 0;
}
