// The item window. For now it closes as soon as it opens.
#pragma once

class ZMJItemDialog {
 public:
  // mode 0 the shop, 1 the view of what is held.
  void Open(int mode) {}
  // One frame: -1 while open, 0 when closed (also when not open).
  int ExecuteLoop() { return 0; }
};
