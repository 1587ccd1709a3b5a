/*
 * Offers a cell control's animations, draw handles and cells to the layer's callers. Load reads
 * the definition file and builds its cells into the control; after that nearly all calls pass
 * straight through. Without a control calls do nothing and queries return a neutral value. The
 * methods that set a z order also switch the control to sorted drawing.
 */
#include "layers/files/zan_file.h"

#include "layers/cell_control.h"
#include "layers/cell_definitions.h"
#include "layers/image_spec.h"

void ZZanFile::Load(const std::string& fileName) {
  if (m_Cells == nullptr) return;
  LoadFile(fileName);
  // Builds from the lines LoadFile has put into m_File, so it must come second; 0 asks for no
  // empty cells behind them.
  LoadCellDefinitions(m_File, *m_Cells, 0);
}

void ZZanFile::DrawReserve(int count) {
  // Grows the handles to at least `count` and never shrinks them: with 3 present, asking for 8
  // adds 5 and asking for 2 adds none.
  if (m_Cells != nullptr && count > m_Cells->GetDrawCount()) m_Cells->DrawAdd(count - m_Cells->GetDrawCount(), 0);
}

void ZZanFile::AnimSet(int handle, int anime) {
  if (m_Cells != nullptr) m_Cells->AnimSet(handle, anime);
}

void ZZanFile::AnimChange(int handle, int anime) {
  if (m_Cells != nullptr) m_Cells->AnimChange(handle, anime);
}

void ZZanFile::AnimRequest(int handle, int anime) {
  if (m_Cells != nullptr) m_Cells->AnimRequest(handle, anime);
}

void ZZanFile::AnimPlay(int handle, int anime) {
  if (m_Cells == nullptr) return;
  m_Cells->AnimSet(handle, anime);
  // Starts the animation just set, so the order of the two calls matters.
  m_Cells->AnimStart(handle);
}

// Uses m_Cells unchecked; callers must have tested it. Sorting is only ever switched on here, and
// not again when it already is.
void ZZanFile::UseSortedDrawing() {
  if (!m_Cells->IsSortedDrawing()) m_Cells->SetSortedDrawing(true);
}

void ZZanFile::AnimSetPosOrder(int handle, int x, int y, int z) {
  if (m_Cells == nullptr) return;
  m_Cells->AnimSetPos(handle, x, y);
  // While sorting is off this only records z in the handle; once it is on, it also moves the
  // handle's entry in the draw order.
  m_Cells->DrawSetOrder(handle, z);
  UseSortedDrawing();
}

void ZZanFile::AnimSetPos(int handle, int x, int y) {
  if (m_Cells != nullptr) m_Cells->AnimSetPos(handle, x, y);
}

void ZZanFile::DrawResetSize(int handle) {
  if (m_Cells != nullptr) m_Cells->DrawResetSize(handle);
}

void ZZanFile::DrawSetSize(int handle, int w, int h) {
  if (m_Cells != nullptr) m_Cells->DrawSetSize(handle, w, h);
}

void ZZanFile::AnimStart(int handle) {
  if (m_Cells != nullptr) m_Cells->AnimStart(handle);
}

void ZZanFile::AnimStop(int handle) {
  if (m_Cells != nullptr) m_Cells->AnimStop(handle);
}

void ZZanFile::AnimSuspend(int handle) {
  if (m_Cells != nullptr) m_Cells->AnimSuspend(handle);
}

bool ZZanFile::AnimIsPlaying(int handle) { return m_Cells != nullptr && m_Cells->AnimIsPlaying(handle); }

// The rectangle is relative to the control, which adds its origin; null removes the clip.
void ZZanFile::DrawSetClip(int handle, const RECT* rect) {
  if (m_Cells != nullptr) m_Cells->DrawSetClip(handle, rect);
}

void ZZanFile::DrawSetAlpha(int handle, int alpha) {
  if (m_Cells != nullptr) m_Cells->DrawSetAlpha(handle, alpha);
}

void ZZanFile::DrawSetBright(int handle, int bright) {
  if (m_Cells != nullptr) m_Cells->DrawSetBright(handle, bright);
}

void ZZanFile::DrawSetOrder(int handle, int z) {
  if (m_Cells == nullptr) return;
  m_Cells->DrawSetOrder(handle, z);
  UseSortedDrawing();
}

// -1 when there is no control.
int ZZanFile::AnimGetNumber(int handle) { return m_Cells != nullptr ? m_Cells->AnimGetNumber(handle) : -1; }

ZFixed ZZanFile::AnimGetValue(int handle) {
  return m_Cells != nullptr ? m_Cells->AnimGetValue(handle) : zvn::kFixedNone;
}

void ZZanFile::DrawSetVisible(int handle, bool visible) {
  if (m_Cells != nullptr) m_Cells->DrawSetVisible(handle, visible);
}

void ZZanFile::DrawSetCell(int handle, int cell) {
  if (m_Cells != nullptr) m_Cells->DrawSetCell(handle, cell);
}

void ZZanFile::DrawSetCellPos(int handle, int cell, int x, int y) {
  if (m_Cells != nullptr) m_Cells->DrawSetCellPos(handle, cell, x, y);
}

// Changes the pixel without marking the screen; call CellRefresh afterwards to have it redrawn.
void ZZanFile::CellSetPixel(int cell, int x, int y, uint32_t colour) {
  if (m_Cells != nullptr) m_Cells->CellSetPixel(cell, x, y, colour);
}

uint32_t ZZanFile::CellGetPixel(int cell, int x, int y) {
  return m_Cells != nullptr ? m_Cells->CellGetPixel(cell, x, y) : 0;
}

void ZZanFile::CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) {
  if (m_Cells != nullptr) m_Cells->CellFillRect(cell, left, top, right, bottom, colour);
}

// Marks the handles showing the target cell by itself, as do CellBltKey and CellStretchBlt, so no
// CellRefresh is needed.
void ZZanFile::CellBlt(int src, const RECT* srcRect, int dst, int x, int y) {
  if (m_Cells != nullptr) m_Cells->CellBlt(src, srcRect, dst, x, y);
}

void ZZanFile::CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) {
  if (m_Cells != nullptr) m_Cells->CellBltKey(src, srcRect, dst, x, y);
}

void ZZanFile::CellStretchBlt(int src, const RECT* srcRect, int dst, const RECT* dstRect) {
  if (m_Cells != nullptr) m_Cells->CellStretchBlt(src, srcRect, dst, dstRect);
}

// The pixels are writable, so they are fetched by way of CellGetPlane and not through the
// control's read-only CellGetBits.
uint32_t* ZZanFile::CellGetBits(int cell, int* w, int* h, RECT* srcRect) {
  CDIBPlane* plane = CellGetPlane(cell, w, h, srcRect);
  return plane != nullptr ? plane->GetPixels() : nullptr;
}

CDIBPlane* ZZanFile::CellGetPlane(int cell, int* w, int* h, RECT* srcRect) {
  return m_Cells != nullptr ? m_Cells->CellGetPlane(cell, w, h, srcRect) : nullptr;
}

// Without a control w and h are left unwritten, so callers should give them a value beforehand.
void ZZanFile::CellGetSize(int cell, int* w, int* h) {
  if (m_Cells != nullptr) m_Cells->CellGetSize(cell, w, h);
}

// Like DrawReserve, only ever adds: with 10 cells present, a count of 12 adds 2.
void ZZanFile::CellReserve(int count) {
  if (m_Cells != nullptr && count > m_Cells->GetCellCount()) m_Cells->CellAdd(count - m_Cells->GetCellCount(), 0);
}

void ZZanFile::CellLoadAt(int cell, int x, int y, const std::string& imageSpec) {
  if (m_Cells == nullptr) return;
  LoadImageSpec(cell, -1, imageSpec, *m_Cells);
  // The offset goes onto the cell after its image has been loaded.
  m_Cells->CellSetOffset(cell, x, y);
}

void ZZanFile::CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) {
  if (m_Cells == nullptr) return;
  m_Cells->CellCreateFill(cell, w, h, colour, alpha);
  m_Cells->CellSetOffset(cell, x, y);
}

// Call this once the cell has its image: the key colour is kept by the plane, and a cell without
// one ignores it. The colour is set even when `keyed` is false.
void ZZanFile::CellSetDrawKey(int cell, int drawMode, bool keyed, uint32_t keyColour) {
  if (m_Cells == nullptr) return;
  m_Cells->CellSetDrawMode(cell, drawMode);
  m_Cells->CellSetKeyed(cell, keyed);
  m_Cells->CellSetKeyColor(cell, keyColour);
}

void ZZanFile::DrawRefresh(int handle) {
  if (m_Cells != nullptr) m_Cells->DrawRefresh(handle);
}

// `rect` is relative to the cell and null means all of it. Needed after CellSetPixel and
// CellFillRect, which mark nothing.
void ZZanFile::CellRefresh(int cell, const RECT* rect) {
  if (m_Cells != nullptr) m_Cells->CellRefresh(cell, rect);
}
