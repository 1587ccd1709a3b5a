// The call effects, the draw announcements, the match-result popup and the
// riichi sticks. For now each effect starts and ends at once: every loop
// reports its end (below 0) on its first frame.
#pragma once

class ZMJEffectNaki {
 public:
  void NakiDrawStart(int row, int kind, int charaId) {}
  int NakiDrawExecuteLoop() { return -1; }
  // announcement 0 the title, 1 and 2 the computer's and the user's tenpai
  // (flag on) or noten, 3 the closing.
  void RyukyokuDrawStart(int announcement, bool flag) {}
  int RyukyokuDrawExecuteLoop() { return -1; }
  void PopupStart(bool win) {}
  int PopupExecuteLoop() { return -1; }
  void ReachBouStart(int player, bool special) {}
  int ReachBouExecuteLoop() { return -1; }
  void ReachBouClear() {}
};

ZMJEffectNaki& MJEffectNaki();
