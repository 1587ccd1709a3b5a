// The picture container behind every layer file and graphic font: cells
// (numbered image slots, "CG" numbers in messages) and draw handles
// (numbered on-screen instances, each showing at most one cell with its own
// draw parameters, optionally animated and optionally a button).
//
// Every frame the owner calls Update, then Draw, which paints the visible
// handles into the current drawing target inside the dirty runs of the
// screen's grid (layers/draw_context.h). Cell and handle numbers are
// indexes; cells share planes by file name.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphics/dib_plane.h"
#include "layers/anim_info.h"
#include "layers/button_info.h"
#include "layers/cell.h"
#include "layers/draw_info.h"
#include "sound/se_manager.h"
#include "text/text_draw_info.h"

class ZScriptFile;

class ZCellControl {
 public:
  // The highest draw handle number; a larger one is refused.
  static constexpr int kMaxDrawHandle = 65536;

  ZCellControl();
  ~ZCellControl();
  ZCellControl(const ZCellControl&) = delete;
  ZCellControl& operator=(const ZCellControl&) = delete;

  // Origin 0, 0, visible, sorted drawing off, button input off; cells and
  // handles stay.
  void Reset();
  void GetPos(int* x, int* y) const;
  // Moves every handle's clip rectangle with the origin.
  void SetPos(int x, int y);
  bool IsVisible() const { return m_Visible; }
  void SetVisible(bool visible) { m_Visible = visible; }
  bool IsSortedDrawing() const { return m_SortedDrawing; }
  // Turning it on rebuilds the draw order.
  void SetSortedDrawing(bool on);
  // The file whose labels animations name and whose folder relative
  // image names use; not owned.
  void SetDefinitionFile(ZScriptFile* file) { m_DefinitionFile = file; }
  ZScriptFile* GetDefinitionFile() const { return m_DefinitionFile; }
  ZSeManager& GetSeManager() { return m_SeManager; }

  // --- cells ---
  int GetCellCount() const { return static_cast<int>(m_Cells.size()); }
  // Appends n empty cells; the number of the first, -1 for n <= 0.
  int CellAdd(int n, int key);
  void CellLoad(int c, const std::string& name);
  // The plane of the first cell with that file name, else the file loaded;
  // the cell takes the name either way.
  void CellLoadFile(int c, const std::string& name);
  // An image name with load options.
  void CellLoadSpec(int c, const std::string& spec);
  // w x h 32-bit pixels read from the stream in one read; pixels the
  // stream does not hold are 0.
  void CellReadPixels(int c, int w, int h, bool alpha, std::istream& in);
  void CellCreateFill(int c, int w, int h, uint32_t colour, bool alpha);
  void CellCreateEffect(int c);
  void CellCreateText(int c, const ZTextDrawInfo& record);
  // An empty composite of cell s's size, masked by cell t.
  void CellCreateLike(int c, int s, int t);
  void CellCompose(int c, bool maskMoves, int x, int y);
  // The current drawing target scaled to w x h, mosaicked in n x n blocks
  // when n >= 2.
  void CellCaptureScreen(int c, int w, int h, int n);
  void CellCopy(int c, int s);
  void CellFree(int c);
  void CellSetOffset(int c, int x, int y);
  void CellSetRect(int c, const RECT* rect);
  // hmode, vmode: 0 left/top, 1 centre, other right/bottom at x, y.
  void CellSetOffsetAnchor(int c, int hmode, int vmode, int x, int y);
  void CellBltTo(int c, CDIBPlane& plane, int x, int y, const SIZE* size);
  void CellDeleteAll();
  void CellDeleteByKey(int key);
  int CellGetFreeKey() const;

  // Cell defaults and pixels (coordinates relative to the cell's source
  // rectangle).
  void CellSetDrawMode(int c, int mode);
  void CellSetFade(int c, int level, int step);
  void CellSetEffect(int c, int param, uint32_t colour);
  void CellSetKeyed(int c, bool keyed);
  void CellSetKeyFromPixel(int c, int x, int y);
  void CellSetKeyColor(int c, uint32_t colour);
  void CellSetPixel(int c, int x, int y, uint32_t pixel);
  uint32_t CellGetPixel(int c, int x, int y) const;
  void CellFillRect(int c, int left, int top, int right, int bottom, uint32_t pixel);
  void CellBlt(int s, const RECT* rect, int d, int x, int y);
  void CellBltKey(int s, const RECT* rect, int d, int x, int y);
  void CellStretchBlt(int s, const RECT* srcRect, int d, const RECT* dstRect);
  const uint32_t* CellGetBits(int c, int* w, int* h, RECT* rect) const;
  CDIBPlane* CellGetPlane(int c, int* w, int* h, RECT* rect) const;
  void CellGetSize(int c, int* w, int* h) const;
  // Marks the area of every handle showing cell c (rect in the cell's
  // coordinates, none for all of it).
  void CellRefresh(int c, const RECT* rect);

  // --- draw handles ---
  int GetDrawCount() const { return static_cast<int>(m_DrawInfos.size()); }
  // Appends n handles; the number of the first, -1 for n <= 0 or when the
  // handles would pass the highest number.
  int DrawAdd(int n, int key);
  // Inserts n handles before handle `at`; at + n, 0 when nothing was.
  int DrawInsert(int at, int n, int key);
  void DrawDeleteByKey(int key);
  void DrawDeleteAll();
  void DrawSortOrder();
  void DrawSetCell(int h, int c);
  void DrawSetCellPos(int h, int c, int x, int y);
  int DrawGetId(int h) const;
  int DrawFindId(int id) const;
  int DrawGetFreeKey() const;
  void DrawMoveByKey(int key, int dx, int dy);
  // The handle's parameters and shown cell; nullptr out of range.
  const ZDrawInfo* DrawGetInfo(int h) const;
  const ZCell* DrawGetCell(int h) const;
  // Handle numbers in the order they are drawn.
  std::vector<int> DrawGetOrder() const;

  // Per-handle setters: a negative handle is reported and ignored, one
  // past the last adds handles up to it.
  void DrawSetPos(int h, int x, int y);
  void DrawMove(int h, int dx, int dy);
  void DrawSetAlpha(int h, int alpha);
  void DrawSetBright(int h, int bright);
  void DrawSetSize(int h, int w, int hh);
  void DrawResetSize(int h);
  void DrawSetVisible(int h, bool visible);
  // rect in control coordinates; none removes the clip.
  void DrawSetClip(int h, const RECT* rect);
  void DrawSetOrder(int h, int z);
  void DrawRefresh(int h);
  void DrawRefreshRect(int h, const RECT& rect);
  void DrawRefreshAll();

  void Draw();
  // Buttons, animations, then fades.
  void Update();
  void ButtonUpdate();
  void AnimStep(int h);
  void DrawStepFade(int h);

 private:
  struct OrderEntry {
    int z;
    int handle;
  };

  // The cell, or nullptr after the error line for a number that names none.
  ZCell* Cell(int c);
  const ZCell* Cell(int c) const;
  // The handle rule of the per-handle setters.
  bool EnsureHandle(int h);
  bool HandleLimitExceeded(int h);
  void ReleaseAndClear(ZCell& cell);
  void ForgetCell(const ZCell* cell);
  void DeleteCell(int c);
  void DeleteHandle(int h);
  int MaxDrawId() const;
  // A new handle at `at`; maxId is the highest id in use and follows it.
  void InsertHandle(int at, int key, int* maxId);
  void ShowCell(int h, ZCell* cell);
  void DrawHandle(int h, CDIBPlane& target, const RECT& dirty);
  // A new plane of w x h for the cell.
  CDIBPlane& NewPlane(ZCell& cell, int w, int h);
  void CellBltPlain(int s, const RECT* rect, int d, int x, int y, bool keyed);

  std::vector<std::unique_ptr<ZCell>> m_Cells;
  std::vector<ZCell*> m_ShowCells;
  std::vector<std::unique_ptr<ZDrawInfo>> m_DrawInfos;
  std::vector<std::unique_ptr<ZAnimInfo>> m_AnimInfos;
  std::vector<std::unique_ptr<ZButtonInfo>> m_Buttons;
  int m_X = 0;
  int m_Y = 0;
  bool m_Visible = true;
  bool m_SortedDrawing = false;
  std::vector<OrderEntry> m_DrawOrder;
  ZScriptFile* m_DefinitionFile = nullptr;
  bool m_ButtonInput = false;
  bool m_Refocus = true;
  int m_PressedButton = 0;
  ZSeManager m_SeManager;
  ZButtonCommonInfo m_ButtonCommon;
  ZButtonState m_ButtonState;
  int m_LastCellId = 0;
  int m_LastDrawId = 0;
  // Cells rendered from a text record, by the record's hash: the search
  // for an equal record looks at one bucket, not at every cell.
  std::unordered_map<std::size_t, std::vector<ZCell*>> m_TextCells;
};
