// The info panel. For now its animations end at once, but the point
// changes still reach the records: points move only through the panel.
#pragma once

class ZMJInfoDraw {
 public:
  // Adds the changes to the user's points, the computer's points and the
  // item points. A point change of more than 99900 or not of whole
  // hundreds, or an item change of more than 990 or not of whole tens, is
  // logged and applied all the same.
  void TensuPointAdd(int pcChange, int comChange, int itemChange);
  // One frame of the count: 0 running, -1 idle.
  int TensuExecuteLoop() { return -1; }
  void Init() {}
  // -1 the panel's background; 0 plain, 1 and 3 the riichi marks.
  void SetMode(int mode) {}
  void KyokuDraw() {}
  void TensuReset() {}
  void RestDraw(int rest) {}
  void SeatCheck() {}
  int SeatExecuteLoop() { return -1; }
};

ZMJInfoDraw& MJInfoDraw();
