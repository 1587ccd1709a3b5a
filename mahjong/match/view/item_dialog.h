// The item window: the user's 16 items in a 4 by 4 grid with the number
// held of each and the item points, over layers 12 (background, pictures,
// digits) and 13 (the buttons: 1 to 16 the items, 100 the view's close,
// 101 undo, 102 the shop's close). In the shop the user buys with points;
// the view only shows what is held. Purchases go to a working copy that
// reaches the inventory when the window closes.
#pragma once

class ZMJItemDialog {
 public:
  static constexpr int kBackLayer = 12;
  static constexpr int kButtonLayer = 13;
  static constexpr int kItems = 16;
  static constexpr int kMaxHeld = 9;
  static constexpr int kPrice[kItems] = {20, 40, 40, 80, 120, 180, 200, 1000, 20, 40, 60, 100, 10, 80, 150, 250};

  // mode 0 the shop, 1 the view of what is held.
  void Open(int mode);
  // One frame: -1 while open, 0 when closed (also when not open).
  int ExecuteLoop();
  // The grid, the counts, the points and what can be bought.
  void Draw(int mode);

  int GetState() const { return m_State; }
  int GetPoints() const { return m_Work[0]; }

 private:
  void LoadWork();
  int CloseButton() const { return m_Mode == 1 ? 100 : 102; }

  int m_State = -1;  // -1 closed, 0 fading in, 1 starting input, 2 open, 3 closing
  int m_Fade = 0;
  int m_Mode = 0;
  // [0] the points, [1..16] the counts, [17] the automatic close in ms.
  int m_Work[18] = {};
};
