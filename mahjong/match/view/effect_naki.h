// The call effects (the call word with a burst of particles), the
// computer's riichi cut-in, the exhaustive-draw announcements with their
// voices, the match-result popup and the riichi sticks. Every loop returns
// 0 while it runs and -1 when idle or finished.
#pragma once

class ZMJEffectCutIn {
 public:
  static constexpr int kSlots = 290;
  // Characters 0 and 1 have a cut-in; any other is done at once.
  void Start(int charaId);
  int ExecuteLoop();
  int GetState() const { return m_State; }

 private:
  void Emit(int x, int y, int anime, int interval);
  int Age(int limit);
  void ClearTrail();

  int m_State = -1;
  int m_Counter = 0;
  int m_Age[kSlots];
  int m_Emission = 0;
};

class ZMJEffectNaki {
 public:
  static constexpr int kParticles = 40;
  // kind 0 tsumo, 1 ron, 2 pon, 3 chi, 4 kan, 5 riichi; the computer's
  // riichi (row 1) with character 0 or 1 shows the cut-in first.
  void NakiDrawStart(int row, int kind, int charaId);
  int NakiDrawExecuteLoop();
  // Places particle i at progress 0..99 (beyond: hidden).
  void NakiDrawExecuteLoopOne(int row, int i, int kind, int progress);
  // announcement 0 the title, 1 and 2 the computer's and the user's tenpai
  // (flag on) or noten, 3 the closing.
  void RyukyokuDrawStart(int announcement, bool flag);
  int RyukyokuDrawExecuteLoop();
  void PopupStart(bool win);
  int PopupExecuteLoop();
  void ReachBouStart(int player, bool special);
  int ReachBouExecuteLoop();
  void ReachBouClear();

 private:
  int m_ReachState = -1, m_ReachCount = 0, m_ReachPlayer = 0;
  bool m_ReachSpecial = false;
  ZMJEffectCutIn m_CutIn;
  int m_NakiState = -1, m_WordCounter = 0, m_Row = 0, m_Kind = 0, m_CharaId = -1;
  int m_Progress[kParticles] = {};
  int m_ParticleAnime[kParticles] = {};
  int m_RyukyokuState = -1, m_RyukyokuCounter = 0, m_RyukyokuPlayer = 0, m_RyukyokuTimer = 0;
  int m_PopupState = -1, m_PopupCounter = 0;
  bool m_PopupWin = false;
};

ZMJEffectNaki& MJEffectNaki();
