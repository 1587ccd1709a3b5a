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

#include <array>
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
#include "script/fixed.h"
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
  // Cell c shows cell s's plane itself, not a copy: the cells of a run cut
  // from one filled image share it as the cells of one file do.
  void CellSharePlane(int c, int s);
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
  CDIBPlane* CellGetPlane(int c, int* w, int* h, RECT* rect);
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

  // --- animations (scripts at the numbered labels of the definition
  // file; a number without a label shows that cell as a still picture) ---
  // The per-handle rule holds: a negative handle is reported and ignored,
  // one past the last adds handles up to it.
  // n < 0 removes the state; else n is set up, stopped.
  void AnimSet(int h, int n);
  // Nothing when the handle already has number n.
  void AnimChange(int h, int n);
  // Starts n at once on a stopped or new state; queued while running.
  void AnimRequest(int h, int n);
  void AnimSetPos(int h, int x, int y);
  void AnimStart(int h);
  void AnimStop(int h);
  void AnimSuspend(int h);
  bool AnimIsPlaying(int h);
  // -1 without a state.
  int AnimGetNumber(int h);
  // -1.0 without a state.
  ZFixed AnimGetValue(int h);
  // Argument n of the line being run, as text with the handle's variables.
  std::string AnimArgString(int h, int n);
  // "" goes to the first line of the file, ":label" to the label's line
  // (none: the animation becomes a still picture); anything else stays.
  void AnimJump(int h, const std::string& label);

  // The handlers by three capitals, (c1-'A')*676 + (c2-'A')*26 + (c3-'A').
  using AnimCommand = void (ZCellControl::*)(int h, ZAnimInfo& anim);
  using AnimCommandTable = std::array<AnimCommand, 17576>;
  // Empties the table and enters the animation commands.
  static void InitAnimCommands(AnimCommandTable& table);
  // At most this many script lines run in one step of a handle.
  static constexpr int kAnimLinesPerStep = 10;

  // --- buttons (one per handle at most, found by their numbers; the
  // frame's input comes from layers/draw_context.h) ---
  // none removes handle h's button; a record is copied in after the
  // checks of its number and handle.
  void SetButton(int h, const ZButtonInfo* info);
  void ButtonDeleteAll();
  void ButtonSetCommon(const ZButtonCommonInfo& common) { m_ButtonCommon = common; }
  // The sound-effect lines of the file.
  void ButtonLoadSounds(ZScriptFile& file) { m_SeManager.LoadDefinition(file); }
  void ButtonEnableInput(bool on);
  const ZButtonState& GetButtonState() const { return m_ButtonState; }
  const ZButtonCommonInfo& GetButtonCommon() const { return m_ButtonCommon; }
  // nullptr when no handle has that number.
  const ZButtonInfo* ButtonGetInfo(int number) const;
  // -1 when none or the number is negative.
  int ButtonFind(int number) const;
  void ButtonSetPos(int number, int x, int y);
  void ButtonSetEnable(int number, bool on);
  void ButtonSetVisible(int number, bool on);
  void ButtonSetFocus(int number, bool on);
  void ButtonSetReturn(int number, bool on);
  void ButtonSetNavi(int number, int up, int down, int left, int right);
  void ButtonSetCheck(int number, bool on);
  bool ButtonGetCheck(int number) const;
  // 0 for group 0 or less; the first checked radio button of the group,
  // -1 none.
  int ButtonGetGroupCheck(int group) const;
  int ButtonGetGroupChange(int group) const;
  void ButtonUpdateImage(int h);
  void ButtonMapSize(int h, int c);
  void ButtonMapRegion(int h, int c);
  void ButtonMoveCursor(int h);

  void Draw();
  // Buttons, animations, then fades.
  void Update();
  // The sound step, then, while input is on, press, focus, click and cancel.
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
  // A record kept from a deleted one, renewed, else a new one.
  template <class T>
  static std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& spares, void (T::*renew)()) {
    if (spares.empty()) return std::make_unique<T>();
    std::unique_ptr<T> record = std::move(spares.back());
    spares.pop_back();
    (record.get()->*renew)();
    return record;
  }
  // A new handle at `at`; maxId is the highest id in use and follows it.
  void InsertHandle(int at, int key);
  void ShowCell(int h, ZCell* cell);
  // The screen box of handle h, kept for this frame's runs when it draws.
  void AddDrawBox(int h);
  // A new plane of w x h for the cell.
  CDIBPlane& NewPlane(ZCell& cell, int w, int h);
  // The cell's plane, first copied when the cell shares it with equal
  // letters; for everything that changes a plane's pixels or settings.
  CDIBPlane& OwnPlane(ZCell& cell);
  void CellBltPlain(int s, const RECT* rect, int d, int x, int y, bool keyed);

  ZButtonInfo* Button(int h) { return h >= 0 && h < GetDrawCount() ? m_Buttons[h].get() : nullptr; }
  ZButtonInfo* ButtonByNumber(int number) { return Button(ButtonFind(number)); }
  // Enabled or visible := on; the focus goes.
  void ButtonSetState(int number, bool ZButtonInfo::*flag, bool on);
  // 0 none pressed, 1 its animation runs, 2 it has ended.
  int ButtonGetPressPhase();
  void ButtonReleaseAll();
  // True when the focused button changed; old and now are handles or -1.
  bool ButtonUpdateFocus(int* old, int* now);
  // The handle a direction leads to from the focused one; `from` when none.
  int ButtonNavigate(int from, int dir);
  // The first enabled, visible button under the pointer, -1 none.
  int ButtonHitTest(int x, int y) const;
  void SetHandleButton(int number);
  void ButtonCheckClick(int focused);
  void ButtonCheckCancel();
  void ButtonPlay(int sound);

  // One table for every control, built once.
  static const AnimCommandTable& AnimCommands();
  // The state of a valid handle, nullptr without one.
  ZAnimInfo* AnimState(int h) { return m_AnimInfos[h].get(); }
  // A new state on the handle, made from a removed one when there is one.
  ZAnimInfo& NewAnimState(int h);
  // Runs the lines of one step; false when the step of the handle ends
  // there (a text line, the animation removed).
  bool AnimRunLines(int h);
  void AnimStill(ZAnimInfo& anim);
  void AnimSetFrame(ZAnimInfo& anim, int cell, int x, int y, int anchor);
  size_t AnimArgCount() const;
  ZFixed AnimArg(ZAnimInfo& anim, size_t i) const;
  int AnimArgInt(ZAnimInfo& anim, size_t i) const;
  // The warning of a line with more than max arguments; true when it was.
  bool AnimTooMany(const char* command, size_t max) const;
  void AnimCFM(int h, ZAnimInfo& anim);
  void AnimCDF(int h, ZAnimInfo& anim);
  void AnimCJP(int h, ZAnimInfo& anim);
  void AnimCIF(int h, ZAnimInfo& anim);
  void AnimCED(int h, ZAnimInfo& anim);
  void AnimCWT(int h, ZAnimInfo& anim);
  void AnimCCP(int h, ZAnimInfo& anim);
  void AnimADR(int h, ZAnimInfo& anim);
  void AnimADA(int h, ZAnimInfo& anim);
  void AnimAER(int h, ZAnimInfo& anim);
  void AnimACS(int h, ZAnimInfo& anim);
  void AnimAES(int h, ZAnimInfo& anim);
  void AnimALP(int h, ZAnimInfo& anim);
  void AnimALD(int h, ZAnimInfo& anim);
  void AnimAGP(int h, ZAnimInfo& anim);
  void AnimDBL(int h, ZAnimInfo& anim);
  void AnimDSC(int h, ZAnimInfo& anim);

  std::vector<std::unique_ptr<ZCell>> m_Cells;
  std::vector<ZCell*> m_ShowCells;
  std::vector<std::unique_ptr<ZDrawInfo>> m_DrawInfos;
  // Records of deleted cells and handles, taken again before any new one
  // is allocated: a page of text makes and drops hundreds of each.
  std::vector<std::unique_ptr<ZCell>> m_SpareCells;
  std::vector<std::unique_ptr<ZDrawInfo>> m_SpareDrawInfos;
  std::vector<std::unique_ptr<ZAnimInfo>> m_AnimInfos;
  // Removed states, kept so that a handle cleared and set again every few
  // frames allocates nothing.
  std::vector<std::unique_ptr<ZAnimInfo>> m_SpareAnimInfos;
  std::vector<std::unique_ptr<ZButtonInfo>> m_Buttons;
  int m_X = 0;
  int m_Y = 0;
  bool m_Visible = true;
  bool m_SortedDrawing = false;
  std::vector<OrderEntry> m_DrawOrder;
  struct DrawBox {
    int handle;
    RECT box;
  };
  std::vector<DrawBox> m_DrawBoxes;  // scratch of Draw, kept for its capacity
  ZScriptFile* m_DefinitionFile = nullptr;
  bool m_ButtonInput = false;
  bool m_Refocus = true;
  int m_PressedButton = 0;
  ZSeManager m_SeManager;
  ZButtonCommonInfo m_ButtonCommon;
  ZButtonState m_ButtonState;
  int m_LastCellId = 0;
  int m_LastDrawId = 0;
  // No cell or handle in use has an id above these (ids only grow them;
  // they drop back to 0 when the list is empty), so a new id is checked
  // against the list only below them.
  int m_CellIdBound = 0;
  int m_DrawIdBound = 0;
  // Cells rendered from a text record, by the record's hash: the search
  // for an equal record looks at one bucket, not at every cell.
  std::unordered_map<std::size_t, std::vector<ZCell*>> m_TextCells;
};
