// The on-screen debug monitor. For now it is the silent sink the rules
// and the computer player write to.
#pragma once

#include "mahjong/rules/mj_services.h"

class ZDebugMonitor : public ZDebugMonitorSink {
 public:
  void Attach(int layer) {}
  void Detach() {}
  void Show(bool show) {}
  void ToggleShow() {}
  void ClearLines() {}
};

ZDebugMonitor& MJDebugMonitor();
