// The layer file: what one screen layer shows (an image, an animation, a
// button page, a text window, ...). Every operation has a do-nothing
// default, so a caller may address any layer file with any operation and a
// file without the feature ignores it. Concrete classes are built by type
// number through a registry that each kind of file registers into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/plane.h"
#include "script/fixed.h"

class CDIBPlane;
class ZCellControl;

class ZLayerFile {
 public:
  ZLayerFile() = default;
  ZLayerFile(const ZLayerFile&) = delete;
  ZLayerFile& operator=(const ZLayerFile&) = delete;
  virtual ~ZLayerFile() = default;

  virtual bool IsNull() { return false; }
  virtual void Load(const std::string& fileName) {}
  virtual void SetCellControl(ZCellControl* cells) {}
  virtual void SetPos(int x, int y) {}
  virtual bool IsWaiting() { return false; }
  virtual void Update() {}
  virtual void StartInput() {}
  virtual void EndInput() {}
  virtual void GetImageSize(int* w, int* h) {}
  virtual void DrawReserve(int count) {}
  // anime < 0 removes the handle's animation.
  virtual void AnimSet(int handle, int anime) {}
  virtual void AnimChange(int handle, int anime) {}
  virtual void AnimRequest(int handle, int anime) {}
  virtual void AnimPlay(int handle, int anime) {}
  virtual void AnimSetPosOrder(int handle, int x, int y, int z) {}
  virtual void AnimSetPos(int handle, int x, int y) {}
  virtual void DrawResetSize(int handle) {}
  virtual void DrawSetSize(int handle, int w, int h) {}
  virtual void AnimStart(int handle) {}
  virtual void AnimStop(int handle) {}
  virtual void AnimSuspend(int handle) {}
  virtual bool AnimIsPlaying(int handle) { return false; }
  // Relative to the control's origin; null clears it.
  virtual void DrawSetClip(int handle, const RECT* rect) {}
  virtual void DrawSetAlpha(int handle, int alpha) {}
  virtual void DrawSetBright(int handle, int bright) {}
  virtual void DrawSetOrder(int handle, int z) {}
  virtual int AnimGetNumber(int handle) { return -1; }
  virtual ZFixed AnimGetValue(int handle) { return zvn::kFixedNone; }
  virtual void DrawSetVisible(int handle, bool visible) {}
  // The handle shows the cell (-1 nothing) without an animation.
  virtual void DrawSetCell(int handle, int cell) {}
  virtual void DrawSetCellPos(int handle, int cell, int x, int y) {}
  virtual void CellSetPixel(int cell, int x, int y, uint32_t colour) {}
  virtual uint32_t CellGetPixel(int cell, int x, int y) { return 0; }
  virtual void CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) {}
  virtual void CellBlt(int src, const RECT* srcRect, int dst, int x, int y) {}
  virtual void CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) {}
  virtual void CellStretchBlt(int src, const RECT* srcRect, int dst, const RECT* dstRect) {}
  virtual uint32_t* CellGetBits(int cell, int* w, int* h, RECT* srcRect) { return nullptr; }
  virtual CDIBPlane* CellGetPlane(int cell, int* w, int* h, RECT* srcRect) { return nullptr; }
  virtual void CellGetSize(int cell, int* w, int* h) {}
  virtual void CellReserve(int count) {}
  virtual void CellLoadAt(int cell, int x, int y, const std::string& imageSpec) {}
  virtual void CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) {}
  virtual void CellSetDrawKey(int cell, int drawMode, bool keyed, uint32_t keyColour) {}
  virtual void DrawRefresh(int handle) {}
  virtual void CellRefresh(int cell, const RECT* rect) {}
  virtual void TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) {}
  virtual void ButtonSetEnable(int button, bool enable) {}
  virtual void ButtonSetVisible(int button, bool visible) {}
  virtual void ButtonSetFocus(int button, bool focus) {}
  virtual void ButtonSetReturn(int button, bool ret) {}
  virtual int ButtonGetFocus() { return -1; }
  virtual void ButtonSetPos(int button, int x, int y) {}
  virtual void ButtonSetCheck(int button, bool check) {}
  virtual void SetDrawPattern(int drawNo, int anime) {}
  virtual void SetDrawPatternPos(int drawNo, int x, int y) {}
  // A button number, -1 none yet, -2 cancelled, -3 a click outside every button.
  virtual int ButtonGetResult() { return -1; }
  virtual bool ButtonGetCheck(int button) { return false; }
  virtual int ButtonGetChanged() { return -1; }
  virtual int ButtonGetGroupCheck(int group) { return -1; }
  virtual int ButtonGetGroupChange(int group) { return -1; }
  virtual void PutText(const char* text, int option) {}
  virtual void AnimPlayAt(int handle, int anime, int x, int y) {}
  virtual void BarShow(int bar, int x, int y) {}
  virtual void BarHide(int bar) {}
  virtual void BarSetValue(int bar, ZFixed value) {}
  virtual void BarSetValueInt(int bar, int value) {}
  virtual void BarGetMarkPos(int bar, int* x, int* y) {}
  virtual void LabelDrawAll() {}
  virtual void LabelSetText(int label, const char* text) {}
  virtual void LabelSetPos(int label, int x, int y) {}
  virtual void LabelSetVisible(int label, bool visible) {}
  virtual void LabelGetSize(int label, int* w, int* h) {}
  virtual void StaticCounterShow(int index) {}
  virtual void StaticCounterHide(int index) {}
  virtual void StaticCounterSetValue(int index, ZFixed value) {}
  virtual void StaticCounterSetValueInt(int index, int value) {}
  virtual void CounterSetFormat(int counter, int format) {}
  virtual void CounterShow(int counter) {}
  virtual void CounterHide(int counter) {}
  virtual void CounterSetValue(int counter, ZFixed value) {}
  virtual void CounterSetValueInt(int counter, int value) {}
  virtual void CounterSetPos(int counter, int x, int y) {}
  virtual void OneShotNumber(int format, int x, int y, ZFixed value) {}
  virtual void OneShotNumberInt(int format, int x, int y, int value) {}
  virtual void OneShotAnime(int anime, int x, int y) {}
  virtual void OneShotClear() {}
  // Save/load screen: its mode (negative: hidden).
  virtual void SetMode(int mode) {}
};

// The file of an empty slot: accepts everything and does nothing.
class ZNullLayerFile : public ZLayerFile {
 public:
  bool IsNull() override { return true; }
};

// Type numbers by extension (case-insensitive): 0 bmp, zga, jpg, jpeg or no
// extension; 1 zan, 2 zbt, 3 ztx, 4 zpb, 5 zdg, 6 zst, 7 zct, 8 zsv, 9 zmb,
// 10 zcm; -1 anything else, after an error line.
int GetLayerFileType(const std::string& fileName);

// Which slot a type may be loaded into.
bool IsReadySlotType(int type);
bool IsPageSlotType(int type);

using ZLayerFileCreator = std::function<std::unique_ptr<ZLayerFile>()>;

// Installs the class of a type (0 to 10) and returns the one it replaces
// (empty when none), so a test can put the old one back. An empty creator
// removes the class.
ZLayerFileCreator RegisterLayerFileClass(int type, ZLayerFileCreator creator);

// A new file of the type's class; null, after an error line naming the
// file, when the type has no class.
std::unique_ptr<ZLayerFile> CreateLayerFile(int type, const std::string& fileName);
