// The info panel on layer 1: round, honba, deposits, remaining draws, both
// players' points and the item points, the seat-wind markers, and every
// change of points as a count with rising change numbers. The background
// pictures of layer 0 are set here too. Points move only through the panel.
#pragma once

class ZMJInfoDraw {
 public:
  // Every shown value unknown, every animation idle.
  void Init() { *this = ZMJInfoDraw(); }
  // Below 0 sets the background up; else the opponent picture of a situation.
  void SetMode(int mode);
  void RestDraw(int rest);
  // Round, hand, five-honba mark, honba and deposits, each when changed.
  void KyokuDraw();
  // Starts the marker animation when a seat wind changed.
  void SeatCheck();
  // One frame of it: 0 running, -1 idle.
  int SeatExecuteLoop();
  void TensuDraw(int pc, int com, int item);
  void TensuReset();
  // Starts the count of a point change. A point change of more than 99900
  // or not of whole hundreds, or an item change of more than 990 or not of
  // whole tens, is logged and applied all the same. What a running count
  // still had pending is applied first, so no change is lost.
  void TensuPointAdd(int pcChange, int comChange, int itemChange);
  // One frame of the count: 0 running, -1 idle.
  int TensuExecuteLoop();
  void TensuDeltaDraw(int pc, int com, int item);
  // Frame n of the change numbers' fade; true once they are gone.
  bool TensuDeltaFade(int n);

 private:
  // The markers at travel s (0..10000) and alpha.
  void SeatMove(int s, int alpha);

  int m_Mode = -1;
  int m_Rest = -1;
  int m_Kaze = -1, m_Kyoku = -1, m_Honba = -1, m_ReachBou = -1;
  int m_Honba5 = 0;
  int m_SeatState = -1, m_SeatCounter = 0;
  int m_SeatKaze[2] = {-2, -2};
  int m_CountState = -1, m_FadeCounter = -1, m_CountTimer = 0;
  bool m_SkipArmed = false;
  int m_ShownPc = -1, m_ShownCom = -1, m_ShownItem = -1;
  int m_PendingPc = 0, m_PendingCom = 0, m_PendingItem = 0;
  int m_SignOffset[3] = {0, 0, 0};
};

ZMJInfoDraw& MJInfoDraw();
