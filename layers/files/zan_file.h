// The animation layer file: a definition file whose cell lines build the
// cells and whose numbered labels are the animations of its handles. Every
// animation, draw-parameter and cell operation goes straight to the cell
// control.
#pragma once

#include <cstdint>
#include <string>

#include "layers/files/cell_file.h"

// Holds no data of its own: it declares overrides and one private helper, so the state behind
// these calls lives in the inherited members and the cell control. The name of the first parameter
// tells which numbers a call expects: a handle for something drawn, a cell for an image. The two
// are both plain ints, so the compiler won't notice a mix-up. The override on the public methods
// turns a signature that drifts from the base class into a compile error instead of a silent new
// function.
class ZZanFile : public ZCellFile {
 public:
  void Load(const std::string& fileName) override;
  void DrawReserve(int count) override;
  void AnimSet(int handle, int anime) override;
  void AnimChange(int handle, int anime) override;
  void AnimRequest(int handle, int anime) override;
  void AnimPlay(int handle, int anime) override;
  // Carries a draw order z along with the position, as DrawSetOrder does alone; AnimSetPos has no
  // z.
  void AnimSetPosOrder(int handle, int x, int y, int z) override;
  void AnimSetPos(int handle, int x, int y) override;
  void DrawResetSize(int handle) override;
  void DrawSetSize(int handle, int w, int h) override;
  void AnimStart(int handle) override;
  void AnimStop(int handle) override;
  void AnimSuspend(int handle) override;
  bool AnimIsPlaying(int handle) override;
  void DrawSetClip(int handle, const RECT* rect) override;
  void DrawSetAlpha(int handle, int alpha) override;
  void DrawSetBright(int handle, int bright) override;
  void DrawSetOrder(int handle, int z) override;
  int AnimGetNumber(int handle) override;
  ZFixed AnimGetValue(int handle) override;
  void DrawSetVisible(int handle, bool visible) override;
  void DrawSetCell(int handle, int cell) override;
  void DrawSetCellPos(int handle, int cell, int x, int y) override;
  void CellSetPixel(int cell, int x, int y, uint32_t colour) override;
  uint32_t CellGetPixel(int cell, int x, int y) override;
  // The rectangle is given by its four edges, whereas CellCreateFillAt takes a corner with a width
  // and a height.
  void CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) override;
  void CellBlt(int src, const RECT* srcRect, int dst, int x, int y) override;
  void CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) override;
  void CellStretchBlt(int src, const RECT* srcRect, int dst, const RECT* dstRect) override;
  uint32_t* CellGetBits(int cell, int* w, int* h, RECT* srcRect) override;
  CDIBPlane* CellGetPlane(int cell, int* w, int* h, RECT* srcRect) override;
  void CellGetSize(int cell, int* w, int* h) override;
  void CellReserve(int count) override;
  void CellLoadAt(int cell, int x, int y, const std::string& imageSpec) override;
  void CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) override;
  void CellSetDrawKey(int cell, int drawMode, bool keyed, uint32_t keyColour) override;
  void DrawRefresh(int handle) override;
  void CellRefresh(int cell, const RECT* rect) override;

 private:
  // Sorted drawing on, the first time a handle gets a draw order.
  void UseSortedDrawing();
};
