// The text window: types the scenario's text letter by letter at the
// user's speed, acts on the events in it (waits, voices, sound effects,
// animations, filters, choices), waits for clicks, scrolls or clears full
// pages, follows the skip, fast-forward and auto modes, runs the system
// buttons and shows the back log. It waits (IsWaiting) until the whole
// text has been shown and passed.
#pragma once

#include <string>

#include "text/windows/text_page.h"

class ZZtxFile : public ZTextPageFile {
 public:
  void Load(const std::string& fileName) override;
  bool IsWaiting() override { return m_Page.m_State >= 0; }
  void Update() override;
  void StartInput() override;
  void PutText(const char* text, int option) override;
  void AnimPlayAt(int handle, int anime, int x, int y) override;

 private:
  void SyncSystemButtons();
  void RunSystemFunction(int number);
  bool IsAdvanceRequested();
  bool StepItem();
  bool StepEvent(const ZTextItem& item, bool viewing);
  bool StepLineEnd(bool viewing);
  void StepUntilStop();
  void ClearPage();
  void EndText();
  void OpenBackLog();
  void LeaveBackLog();
  // The page cleared and typed anew from the control's items.
  void RestartPage();
  void UpdateClickSkip();
  void UpdateSkipRead();
  void SelectStart();
  void PageEndWait(bool autoWait);
  void StartAutoWait();
  void ShowClickIcon(int kind);
  void HideClickIcon();
  void TextInOutAniPlay(int cell, int id, int x, int y);
  void TextInOutAniExecuteLoop(int cell);
  bool IsAnimationWaiting();
  void UpdateTyping();
  void UpdateClickWait();
  void UpdateScrolling();
  int ButtonResult() const;
};
