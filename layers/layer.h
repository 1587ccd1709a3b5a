// One screen layer: the page file shown now and the ready file that the
// next screen update shows, each drawing into its own cell control (the two
// controls exchange roles at every commit), and the forwarders through which
// callers reach the file loaded or kept last.
#pragma once

#include <memory>
#include <string>

#include "layers/cell_control.h"
#include "layers/layer_file.h"
#include "script/services_layers.h"

// Callers load into the ready slot, set the file up through the forwarders and then commit, which
// makes it the page. A slot always has a file: the shared null object stands for an empty one, so
// the forwarders call without a test. Setup calls go to the active file, which a load that builds
// a file sets to that file and a commit sets to the new page.
class ZLayer : public ZLayerInterface {
 public:
  ZLayer();
  ~ZLayer() override;
  // The pointers below lead into the object itself and own the files: a copy would point into the
  // other layer and delete its files a second time.
  ZLayer(const ZLayer&) = delete;
  ZLayer& operator=(const ZLayer&) = delete;

  // An image or text window that the page already holds under the same name isn't loaded again;
  // the ready type becomes -2 and the next commit keeps the page.
  void LoadReadyFile(const std::string& fileName) override;
  // Replaces the page at once, without a commit. When no file can be built for the name, nothing
  // changes.
  void LoadPageFile(const std::string& fileName);
  // The next commit empties the page; until then the page stays addressable.
  void ClearReadyFile() override;
  void ClearPageFile();
  // Exchanges files and cells, so the old page ends up in the ready slot and is deleted there. The
  // ready type is -2 afterwards, which makes a second commit do nothing until the next load or
  // clear.
  void CommitReadyFile();
  // Frees the file and empties its cells but leaves the type and name as they were; ClearReadyFile
  // resets those too.
  void DeleteReadyFile();
  void DeletePageFile();
  bool IsEmpty();
  // A control without draw handles has nothing to draw, animate or fade,
  // and the table may hold hundreds of empty layers: they cost a test each.
  void Draw() {
    if (m_PageCells->GetDrawCount() > 0) m_PageCells->Draw();
  }
  // The file goes first, so what it sets in this frame, such as a trail's replayed commands, is in
  // place when the cells update. A ready file isn't updated: its trails stand still until the
  // commit.
  void Update() {
    if (m_PageFile != &m_NullFile) m_PageFile->Update();
    if (m_PageCells->GetDrawCount() > 0) m_PageCells->Update();
  }
  // The ready cells while a ready file is loaded, else the page cells.
  void Show() override;
  // While a ready file is loaded this hides the next page and leaves the shown one as it is, since
  // visibility belongs to the cell control.
  void Hide() override;
  void ShowPage();
  void HidePage();
  bool IsPageVisible() const;

  int GetPageType() const { return m_PageType; }
  // A number from 0 up means a loaded file. Test this rather than the name, which is also set when
  // the page was kept.
  int GetReadyType() const { return m_ReadyType; }
  const std::string& GetPageName() const { return m_PageName; }
  const std::string& GetReadyName() const { return m_ReadyName; }
  ZLayerFile* GetPageFile() const { return m_PageFile; }
  ZLayerFile* GetReadyFile() const { return m_ReadyFile; }
  ZLayerFile* GetActiveFile() const { return m_ActiveFile; }
  ZCellControl* GetPageCells() const { return m_PageCells; }
  // Asks the page alone: a button of a ready file isn't found before the commit.
  bool HasButton(int button) override { return m_PageCells->ButtonFind(button) >= 0; }
  ZCellControl* GetReadyCells() const { return m_ReadyCells; }

  // --- forwarders to the page file ---
  bool IsWaiting() override { return m_PageFile->IsWaiting(); }
  // Input goes to the page, even while the active file is the ready one.
  void StartInput() override { m_PageFile->StartInput(); }
  void EndInput() override { m_PageFile->EndInput(); }
  void SetMode(int mode) { m_PageFile->SetMode(mode); }
  int ButtonGetResult() override { return m_PageFile->ButtonGetResult(); }
  int ButtonGetFocus() override { return m_PageFile->ButtonGetFocus(); }
  bool ButtonGetCheck(int button) override { return m_PageFile->ButtonGetCheck(button); }

  // --- forwarders to the active file ---
  void SetPos(int x, int y) override { m_ActiveFile->SetPos(x, y); }
  void DrawReserve(int count) override { m_ActiveFile->DrawReserve(count); }
  // The number is passed on unchanged and the file decides what it means: ZZmbFile takes it for a
  // trail and moves the whole trail over time.
  void AnimSetPos(int handle, int x, int y) override { m_ActiveFile->AnimSetPos(handle, x, y); }
  void DrawSetSize(int handle, int w, int h) override { m_ActiveFile->DrawSetSize(handle, w, h); }
  void DrawResetSize(int handle) override { m_ActiveFile->DrawResetSize(handle); }
  void DrawSetAlpha(int handle, int alpha) override { m_ActiveFile->DrawSetAlpha(handle, alpha); }
  void DrawSetCell(int handle, int cell) override { m_ActiveFile->DrawSetCell(handle, cell); }
  void DrawSetCellPos(int handle, int cell, int x, int y) override {
    m_ActiveFile->DrawSetCellPos(handle, cell, x, y);
  }
  void AnimSet(int handle, int anime) override { m_ActiveFile->AnimSet(handle, anime); }
  void AnimRequest(int handle, int anime) override { m_ActiveFile->AnimRequest(handle, anime); }
  void AnimPlay(int handle, int anime) override { m_ActiveFile->AnimPlay(handle, anime); }
  void AnimStart(int handle) override { m_ActiveFile->AnimStart(handle); }
  void AnimStop(int handle) override { m_ActiveFile->AnimStop(handle); }
  int AnimGetNumber(int handle) override { return m_ActiveFile->AnimGetNumber(handle); }
  ZFixed AnimGetValue(int handle) override { return m_ActiveFile->AnimGetValue(handle); }
  void CellFillRect(int cell, int left, int top, int right, int bottom, uint32_t colour) override {
    m_ActiveFile->CellFillRect(cell, left, top, right, bottom, colour);
  }
  void CellBltKey(int src, const RECT* srcRect, int dst, int x, int y) override {
    m_ActiveFile->CellBltKey(src, srcRect, dst, x, y);
  }
  void CellCreateFillAt(int cell, int x, int y, int w, int h, uint32_t colour, bool alpha) override {
    m_ActiveFile->CellCreateFillAt(cell, x, y, w, h, colour, alpha);
  }
  void ButtonSetPos(int button, int x, int y) override { m_ActiveFile->ButtonSetPos(button, x, y); }
  // Goes to the active file, while ButtonGetCheck asks the page: between a load and its commit the
  // two may concern different files.
  void ButtonSetCheck(int button, bool check) override { m_ActiveFile->ButtonSetCheck(button, check); }
  void ButtonSetEnable(int button, bool enable) override { m_ActiveFile->ButtonSetEnable(button, enable); }
  void ButtonSetVisible(int button, bool visible) override { m_ActiveFile->ButtonSetVisible(button, visible); }
  void ButtonSetFocus(int button, bool focus) override { m_ActiveFile->ButtonSetFocus(button, focus); }
  void ButtonSetReturn(int button, bool ret) override { m_ActiveFile->ButtonSetReturn(button, ret); }
  void SetDrawPattern(int drawNo, int anime) override { m_ActiveFile->SetDrawPattern(drawNo, anime); }
  void SetDrawPatternPos(int drawNo, int x, int y) override { m_ActiveFile->SetDrawPatternPos(drawNo, x, y); }
  void PutText(const char* text, int option) override { m_ActiveFile->PutText(text, option); }
  void AnimPlayAt(int handle, int anime, int x, int y) override { m_ActiveFile->AnimPlayAt(handle, anime, x, y); }
  void BarShow(int bar, int x, int y) override { m_ActiveFile->BarShow(bar, x, y); }
  void BarHide(int bar) override { m_ActiveFile->BarHide(bar); }
  void BarSetValue(int bar, ZFixed value) override { m_ActiveFile->BarSetValue(bar, value); }
  void BarSetValueInt(int bar, int value) override { m_ActiveFile->BarSetValueInt(bar, value); }
  void LabelDrawAll() override { m_ActiveFile->LabelDrawAll(); }
  void LabelSetText(int label, const char* text) override { m_ActiveFile->LabelSetText(label, text); }
  void LabelSetPos(int label, int x, int y) override { m_ActiveFile->LabelSetPos(label, x, y); }
  void LabelSetVisible(int label, bool visible) override { m_ActiveFile->LabelSetVisible(label, visible); }
  void CounterSetFormat(int counter, int format) override { m_ActiveFile->CounterSetFormat(counter, format); }
  void CounterSetValue(int counter, ZFixed value) override { m_ActiveFile->CounterSetValue(counter, value); }
  void CounterShow(int counter) override { m_ActiveFile->CounterShow(counter); }
  void CounterHide(int counter) override { m_ActiveFile->CounterHide(counter); }
  void CounterSetPos(int counter, int x, int y) override { m_ActiveFile->CounterSetPos(counter, x, y); }
  void StaticCounterSetValue(int index, ZFixed value) override { m_ActiveFile->StaticCounterSetValue(index, value); }
  void StaticCounterShow(int index) override { m_ActiveFile->StaticCounterShow(index); }
  void StaticCounterHide(int index) override { m_ActiveFile->StaticCounterHide(index); }
  void OneShotNumber(int format, int x, int y, ZFixed value) override {
    m_ActiveFile->OneShotNumber(format, x, y, value);
  }
  void OneShotAnime(int anime, int x, int y) override { m_ActiveFile->OneShotAnime(anime, x, y); }
  void OneShotClear() override { m_ActiveFile->OneShotClear(); }
  // In ZZmbFile copies leaves out the head, and delay is one less than the distance between
  // places: 2 copies with a delay of 3 use three handles, 4 frames apart. Setting a trail again
  // discards its history.
  void TrailSet(int trail, int copies, int alphaPercent, int delay, bool order) override {
    m_ActiveFile->TrailSet(trail, copies, alphaPercent, delay, order);
  }

 private:
  // The slot's file is replaced: the caller refills the pointer.
  void DeleteSlot(ZLayerFile*& file, ZCellControl& cells);
  // Marks the area while the control is visible in both directions: after showing and before
  // hiding.
  void SetShown(ZCellControl& cells, bool visible);

  // These two point to the controls below and change places at a commit; the controls themselves
  // stay put.
  ZCellControl* m_PageCells;
  ZCellControl* m_ReadyCells;
  ZCellControl m_FirstCells;
  ZCellControl m_SecondCells;
  // Owned, unless it is the address of m_NullFile, which is a member and must not be deleted.
  ZLayerFile* m_PageFile;
  ZLayerFile* m_ReadyFile;
  // Not an owner: it equals the page file, the ready file or the null file. Deleting the file it
  // points to sets it back to m_NullFile first.
  ZLayerFile* m_ActiveFile;
  int m_PageType = -1;
  // -1 cleared (the next commit empties the page), -2 nothing to commit.
  int m_ReadyType = -1;
  std::string m_PageName;
  std::string m_ReadyName;
  ZNullLayerFile m_NullFile;
};

// What a layer number outside the table gives: every call does nothing.
class ZInertLayer : public ZLayerInterface {
 public:
  // Methods not overridden here, such as Show and HasButton, keep what ZLayerInterface does.
  void LoadReadyFile(const std::string&) override {}
  void ClearReadyFile() override {}
  void SetPos(int, int) override {}
  // False, so a caller that waits for the layer goes on at once.
  bool IsWaiting() override { return false; }
  void StartInput() override {}
  void PutText(const char*, int) override {}
  void DrawReserve(int) override {}
  void AnimSet(int, int) override {}
  void AnimRequest(int, int) override {}
  void AnimPlayAt(int, int, int, int) override {}
  void AnimSetPos(int, int, int) override {}
  void AnimStart(int) override {}
  void AnimStop(int) override {}
  ZFixed AnimGetValue(int) override { return zvn::kFixedNone; }
  void TrailSet(int, int, int, int, bool) override {}
  void SetDrawPattern(int, int) override {}
  void ButtonSetCheck(int, bool) override {}
  void ButtonSetEnable(int, bool) override {}
  void ButtonSetVisible(int, bool) override {}
  void ButtonSetReturn(int, bool) override {}
  void LabelDrawAll() override {}
  void LabelSetText(int, const char*) override {}
  void LabelSetPos(int, int, int) override {}
  void LabelSetVisible(int, bool) override {}
  void StaticCounterShow(int) override {}
  void StaticCounterHide(int) override {}
  void StaticCounterSetValue(int, ZFixed) override {}
  void CounterSetFormat(int, int) override {}
  void CounterSetPos(int, int, int) override {}
  void CounterShow(int) override {}
  void CounterHide(int) override {}
  void CounterSetValue(int, ZFixed) override {}
  void OneShotNumber(int, int, int, ZFixed) override {}
  void OneShotAnime(int, int, int) override {}
  void OneShotClear() override {}
  void BarSetValue(int, ZFixed) override {}
  void BarShow(int, int, int) override {}
  void BarHide(int) override {}
};
