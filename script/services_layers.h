// What the script executor and the engine need of the layer manager and its
// layers. The layer manager and the layer object implement these; the
// headless runner and the tests use recording stand-ins.
#pragma once

#include <string>
#include <vector>

#include "graphics/plane.h"
#include "script/fixed.h"

class CDIBDraw;

// One screen layer: forwards each call to the layer file active on it; a
// layer file without the feature ignores the call.
class ZLayerInterface {
 public:
  virtual ~ZLayerInterface() = default;

  // The next page: shown at the next screen update.
  virtual void LoadReadyFile(const std::string& fileName) = 0;
  virtual void ClearReadyFile() = 0;
  virtual void SetPos(int x, int y) = 0;
  virtual bool IsWaiting() = 0;
  virtual void StartInput() = 0;
  // option: the already-read mark of a scenario text line.
  virtual void PutText(const char* text, int option) = 0;

  virtual void DrawReserve(int count) = 0;
  // anime < 0 removes the handle's animation.
  virtual void AnimSet(int handle, int anime) = 0;
  virtual void AnimRequest(int handle, int anime) = 0;
  virtual void AnimPlayAt(int handle, int anime, int x, int y) = 0;
  virtual void AnimSetPos(int handle, int x, int y) = 0;
  virtual void AnimStart(int handle) = 0;
  virtual void AnimStop(int handle) = 0;
  // -1.0 when the handle has no animation.
  virtual ZFixed AnimGetValue(int handle) = 0;
  virtual void TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) = 0;
  virtual void SetDrawPattern(int drawNo, int anime) = 0;

  virtual void ButtonSetCheck(int button, bool check) = 0;
  virtual void ButtonSetEnable(int button, bool enable) = 0;
  virtual void ButtonSetVisible(int button, bool visible) = 0;
  virtual void ButtonSetReturn(int button, bool ret) = 0;

  virtual void LabelDrawAll() = 0;
  virtual void LabelSetText(int label, const char* text) = 0;
  virtual void LabelSetPos(int label, int x, int y) = 0;
  virtual void LabelSetVisible(int label, bool visible) = 0;

  virtual void StaticCounterShow(int index) = 0;
  virtual void StaticCounterHide(int index) = 0;
  virtual void StaticCounterSetValue(int index, ZFixed value) = 0;
  virtual void CounterSetFormat(int counter, int format) = 0;
  virtual void CounterSetPos(int counter, int x, int y) = 0;
  virtual void CounterShow(int counter) = 0;
  virtual void CounterHide(int counter) = 0;
  virtual void CounterSetValue(int counter, ZFixed value) = 0;
  virtual void OneShotNumber(int format, int x, int y, ZFixed value) = 0;
  virtual void OneShotAnime(int anime, int x, int y) = 0;
  virtual void OneShotClear() = 0;

  // The value is clamped to the bar's range by the bar.
  virtual void BarSetValue(int bar, ZFixed value) = 0;
  virtual void BarShow(int bar, int x, int y) = 0;
  virtual void BarHide(int bar) = 0;

  // What the match reads back of its pages; a layer without a page answers
  // nothing chosen, nothing checked, no animation.
  virtual void EndInput() {}
  virtual int ButtonGetResult() { return -1; }
  virtual int ButtonGetFocus() { return -1; }
  virtual bool ButtonGetCheck(int button) { return false; }
  virtual int AnimGetNumber(int handle) { return -1; }

  // What the match draws with: handle alpha and size, cells built in
  // place, button and draw-pattern positions; a layer without a page
  // ignores them.
  virtual void AnimPlay(int handle, int anime) {}
  virtual void DrawSetAlpha(int handle, int alpha) {}
  virtual void DrawSetSize(int handle, int w, int h) {}
  virtual void DrawResetSize(int handle) {}
  // The handle shows the cell (-1 nothing) without an animation.
  virtual void DrawSetCell(int handle, int cell) {}
  virtual void DrawSetCellPos(int handle, int cell, int x, int y) {}
  virtual void CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) {}
  virtual void CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) {}
  virtual void CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) {}
  virtual void ButtonSetPos(int button, int x, int y) {}
  virtual void ButtonSetFocus(int button, bool focus) {}
  virtual void SetDrawPatternPos(int drawNo, int x, int y) {}
  virtual void BarSetValueInt(int bar, int value) {}
  virtual void Show() {}
  virtual void Hide() {}
  // Whether the shown page holds a button of that number.
  virtual bool HasButton(int button) { return false; }
};

// Layer-file type numbers that FindTopLayerByType takes.
enum ZLayerFileType {
  kLayerTypeImage = 0,
  kLayerTypeAnimation = 1,
  kLayerTypeButton = 2,
  kLayerTypeTextWindow = 3,
  kLayerTypeProgressBar = 4,
  kLayerTypeDialog = 5,
  kLayerTypeLabel = 6,
  kLayerTypeCounter = 7,
  kLayerTypeSaveScreen = 8,
  kLayerTypeTrail = 9,
  kLayerTypeClickMap = 10,
};

// The layer manager: layers 0 to 999, screen transitions, filters, the view
// pan, dialogs, button pages and movies.
class ZLayerBaseInterface {
 public:
  static constexpr int kLayerCount = 1000;
  // State numbers: the script runs only while the manager is idle.
  static constexpr int kStateIdle = 0;
  static constexpr int kStateMovie = 6;

  virtual ~ZLayerBaseInterface() = default;

  virtual void SetScreen(CDIBDraw* screen) = 0;
  virtual void CreateWorkPlanes() = 0;
  virtual void SetUnivTransRule(int number, const std::string& ruleFile, int vague) = 0;
  virtual void LoadSystemLayer(const std::string& fileName, int x, int y) = 0;
  // 0 load, 1 save, 2 quick load, 3 quick save.
  virtual void ShowSystemLayer(int mode) = 0;
  virtual void SystemHide() = 0;
  virtual void Update() = 0;
  virtual void Present() = 0;
  virtual int GetState() const = 0;

  // Callers pass 0 to 999 only; a missing layer is created.
  virtual ZLayerInterface* GetLayer(int index) = 0;
  // The highest index whose page file has that type; -1 when none.
  virtual int FindTopLayerByType(int type) = 0;
  virtual bool IsAnyLayerWaiting() = 0;
  virtual void ClearAllReadyFiles() = 0;

  virtual void SetScreenTrans(int mode, int step) = 0;
  virtual void SetDialogTrans(int mode, int step) = 0;
  virtual void StartScreenTrans() = 0;
  virtual void AddFilter(int layer, int kind, int p1, int p2, int p3, const std::vector<int>& options) = 0;
  virtual void StartFilters() = 0;
  virtual void EndFilters() = 0;
  virtual void SetPanImage(const std::string& fileName) = 0;
  virtual void AddPanSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) = 0;
  virtual void OpenDialog(const std::string& fileName, int x, int y, const std::string& text) = 0;
  // pairs: draw number and animation number, as given.
  virtual void OpenButtonPage(const std::string& fileName, int x, int y, const std::vector<int>& pairs) = 0;
  virtual void PlayMovie(const std::string& fileName, int fitMode, bool clickSkip) = 0;

  // The layers that the system hide function hides until a click.
  std::vector<int> m_SystemHideLayer;
};
