// The display of the program: the shell's application window with SDL
// behind it. Full screen is an exclusive display mode of the game size where
// the display has one, else the desktop with the picture letterboxed; the
// window switches when the mode is applied.
#pragma once

#include <memory>

#include "graphics/direct_draw.h"
#include "platform/os/window.h"

class ZSdlDisplayBackend : public ZDisplayBackend {
 public:
  explicit ZSdlDisplayBackend(CWindow& window);

  ZDisplayResult LeaveFullScreen() override;
  ZDisplayResult SetMode(int width, int height, bool fullScreen, int bitDepth) override;
  int GetDesktopDepth() override;
  void SetClientSize(int width, int height) override { m_Window.SetClientSize(width, height); }
  void UpdateScreenMode() override { m_Window.UpdateScreenMode(); }
  void Present(const ZPixelView& picture, const RECT& rect) override;
  bool IsMinimized() override { return m_Window.IsMinimized(); }
  bool IsActive() override;
  bool HasMenu() override { return m_Window.HasMenu(); }
  int GetMenuHeight() override { return m_MenuHeight; }
  int GetCursorY() override;
  ZViewMapping GetViewMapping() override { return m_Window.GetViewMapping(); }

 private:
  CWindow& m_Window;
  int m_MenuHeight;
};

// Over the calling thread's application window, which must outlive it;
// null (after an error-log line) when the thread has none.
std::unique_ptr<ZDisplayBackend> CreateSdlDisplayBackend();
