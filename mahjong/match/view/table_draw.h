// The table view. For now only its win screen's loop, which reports at
// once that the screen is done.
#pragma once

class ZMJDraw {
 public:
  // One frame of the win screen: 0 while it runs, -1 when idle or done.
  int ExecuteLoopYakuDraw() { return -1; }
  // Starts the closing of the win screen.
  void CloseYakuDraw() {}
};

ZMJDraw& MJDraw();
