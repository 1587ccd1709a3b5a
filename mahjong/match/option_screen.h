// The options screen (native mode 990) and the maker logo (999). For now
// each closes on its first frame: the options screen with 1, the logo
// without a result.
#pragma once

class ZMJOptionScreen {
 public:
  void Open() {}
  // 0 while the screen runs; 1 once it closes.
  int ExecuteLoop() { return 1; }
};

class ZMJLogoScreen {
 public:
  void Open() {}
  int ExecuteLoop() { return 1; }
};
