// The match settings shared by the game host, the step machine and the
// presentation: the flags the native modes set, the options and progress
// that the script variables "#opt", "#sop" and "#lvg" carry, and the start
// points of both players.
#pragma once

#include "mahjong/rules/mj_services.h"

class ZMJMetaCtrl : public ZMJMetaFlags {
 public:
  static constexpr int kGirls = 2;
  static constexpr int kMaxHeart = 5;

  bool IsFreePlay() const override { return FreePlay; }
  bool IsAutoPlay() const override { return AutoPlay; }
  bool IsDebug() const override { return Debug; }
  bool IsComSelect() const override { return ComSelect; }
  bool IsComOpen() const override { return ComOpen; }
  int GetDifficulty() const override { return Difficulty; }
  bool IsNoStack() const override { return NoStack; }
  bool IsAssist() const override { return Assist; }
  bool IsItemAllowed() const { return !NoStack && !FreePlay; }

  // "#opt"[0..3], in story matches (no free, automatic or debug play)
  // with "#sop"[0..1] in place of the first two; the difficulty is held to
  // 0..2 and the cursor moves are cleared.
  void LoadOptions();
  void SaveOptions() const;
  // "#lvg"[0..1], each held to 0..5.
  void LoadProgress();
  void SaveProgress() const;
  // From the table by progress and difficulty; with Debug on, the file
  // "原点定義ファイル.csv" may replace the values for progress 0 to 3.
  void GetStartTensu(int& pcTensu, int& comTensu) const;
  // Three rows of the debug monitor: "Meta1" to "Meta3".
  void DebugDraw() const;

  bool FreePlay = false;
  bool AutoPlay = true;
  bool Debug = false;
  bool ComSelect = false;
  bool ComOpen = false;
  int Difficulty = 1;  // 0 EASY, 1 NORMAL, 2 HARD
  bool NoStack = false;
  bool Assist = false;
  bool MouseMove = false;
  int HeartCnt[kGirls] = {0, 0};
  int Girl = -1;  // the chosen character, -1 none
  int Reserved = 0;
};

// The one settings object of the program.
ZMJMetaCtrl& MJMetaCtrl();
