// The window's menu bar drawn with ImGui from the built menu: always in a
// window, in full screen only while the pointer is on the strip (or a popup
// of it is open). A chosen item posts its command to the window, so the
// main-window hook runs it at the next pump, outside ImGui's frame.
#pragma once

#include <string>

#include "platform/os/window_backend.h"

class CDIBDraw;
class CWindow;
class ZMenu;

class ZMenuBarOverlay : public ZWindowOverlay {
 public:
  // Added to the window's overlays until destroyed.
  ZMenuBarOverlay(const ZMenu& menu, CWindow& window, CDIBDraw& screen);
  ~ZMenuBarOverlay() override;
  ZMenuBarOverlay(const ZMenuBarOverlay&) = delete;
  ZMenuBarOverlay& operator=(const ZMenuBarOverlay&) = delete;

  void DrawOverlay() override;
  // Once a frame: a frame that presented nothing (an idle screen) presents
  // the last picture again, so that the bar follows the pointer.
  void KeepShown();

 private:
  const ZMenu& m_Menu;
  CWindow& m_Window;
  CDIBDraw& m_Screen;
  ZWindowHandle m_Native;
  bool m_Drawn = false;
};

// A CP932 menu caption as ImGui shows it: UTF-8, the "&" marks dropped
// ("&&" shows one "&").
std::string MenuLabel(const std::string& caption);
