// A display without a screen: every mode can be set and nothing is shown.
// The headless run composes into the screen object's back buffer through
// it and writes the last picture to a file.
#pragma once

#include "graphics/direct_draw.h"

class ZHeadlessDisplay : public ZDisplayBackend {
 public:
  ZDisplayResult LeaveFullScreen() override { return ZDisplayResult::kOk; }
  ZDisplayResult SetMode(int width, int height, bool, int) override {
    m_Width = width;
    m_Height = height;
    return ZDisplayResult::kOk;
  }
  int GetDesktopDepth() override { return 32; }
  void SetClientSize(int, int) override {}
  void UpdateScreenMode() override {}
  void Present(const ZPixelView&, const RECT&) override { ++presents; }
  bool IsMinimized() override { return false; }
  bool IsActive() override { return true; }
  bool HasMenu() override { return false; }
  int GetMenuHeight() override { return 0; }
  int GetCursorY() override { return 0; }
  ZViewMapping GetViewMapping() override { return ZViewMapping::Windowed(m_Width, m_Height, 0); }

  int presents = 0;

 private:
  int m_Width = 640;
  int m_Height = 480;
};
