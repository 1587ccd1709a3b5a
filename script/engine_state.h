// The engine state that belongs to no single component: the native-mode
// request and result, selection results, the click interrupt, the save
// screen's texts, cursor and caption (the fields of the save group GAM, in
// its order), and the system-function requests that wait for a safe point
// of the next frame. The engine application object is built on it.
#pragma once

#include <string>
#include <vector>

struct ZEngineState {
  // System-function numbers that become pending commands.
  static constexpr int kLoadScreen = 11;
  static constexpr int kSaveScreen = 12;
  static constexpr int kQuickLoad = 13;
  static constexpr int kQuickSave = 14;
  static constexpr int kSystemHide = 24;

  // Save group GAM, in this order.
  int SystemMode = 0;
  std::string SystemStr;
  int InnerResult = 0;
  std::string InnerResultMsg;
  int LastSelect = -1;
  std::vector<int> LastOnButton;
  int LastSelectX = 0;
  int LastSelectY = 0;
  int ClickInterruptFlag = 0;
  std::string ClickInterruptFile;
  std::string SaveMessage[2];
  int SaveMosaic = 0;
  std::string CursorFileName;
  bool CursorVisible = true;
  std::string SystemCaption = "Dirireva Zeza Zovid";
  bool AbortFlag = false;

  // Not saved: a loaded save sets it again.
  bool SaveLoadEnabled = true;
  // 0 none; run and cleared by the next engine step.
  int PendingSystemCommand = 0;

  // 11 to 14 need save and load enabled; they return whether it is.
  bool RequestLoadScreen() { return RequestSaveLoad(kLoadScreen); }
  bool RequestSaveScreen() { return RequestSaveLoad(kSaveScreen); }
  bool RequestQuickLoad() { return RequestSaveLoad(kQuickLoad); }
  bool RequestQuickSave() { return RequestSaveLoad(kQuickSave); }
  void RequestSystemHide() { PendingSystemCommand = kSystemHide; }

 private:
  bool RequestSaveLoad(int command) {
    if (SaveLoadEnabled) PendingSystemCommand = command;
    return SaveLoadEnabled;
  }
};
