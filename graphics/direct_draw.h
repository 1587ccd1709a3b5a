// Display modes of the screen: a change opens, tries modes in the caller's
// order of preference (the first that works wins, later tries do nothing)
// and closes, re-creating the back buffer at the size that was set. The
// machine's display sits behind ZDisplayBackend: the shell's SDL window in
// the program, a recording fake in tests.
#pragma once

#include <memory>

#include "graphics/dib_plane.h"
#include "graphics/plane.h"
#include "platform/os/present_source.h"
#include "platform/os/view_mapping.h"

enum class ZDisplayResult {
  kOk,
  kNoWindow,  // there is no window to put into the mode
  kRefused,   // the display cannot show the mode
};

class ZDisplayBackend {
 public:
  virtual ~ZDisplayBackend() = default;

  // The desktop gets its own display mode back; asked when a change begins
  // in full screen.
  virtual ZDisplayResult LeaveFullScreen() = 0;
  // Full screen at width x height with bitDepth bits per pixel (16, 24 or
  // 32), or a window (bitDepth 0). The window itself follows when the mode
  // is applied (UpdateScreenMode).
  virtual ZDisplayResult SetMode(int width, int height, bool fullScreen, int bitDepth) = 0;
  // Bits per pixel of the desktop; 0 when it cannot be read.
  virtual int GetDesktopDepth() = 0;
  // The application window's client size, and the process-wide full-screen
  // flag and that size applied to the window.
  virtual void SetClientSize(int width, int height) = 0;
  virtual void UpdateScreenMode() = 0;

  // Shows rect of the picture (inside it; an empty rect changes no pixel
  // but still shows the window again with its overlays).
  virtual void Present(const ZPixelView& picture, const RECT& rect) = 0;
  virtual bool IsMinimized() = 0;
  // The screen's window is the active one.
  virtual bool IsActive() = 0;
  virtual bool HasMenu() = 0;
  // The height in window pixels of the menu strip, menu or not.
  virtual int GetMenuHeight() = 0;
  // The pointer's row in window pixels, read now.
  virtual int GetCursorY() = 0;
  // Window pixels <-> game pixels as the window is now.
  virtual ZViewMapping GetViewMapping() = 0;
};

class CDirectDraw {
 public:
  // Null: no display, so no mode can be set and there is no back buffer.
  explicit CDirectDraw(std::unique_ptr<ZDisplayBackend> backend);
  virtual ~CDirectDraw();
  CDirectDraw(const CDirectDraw&) = delete;
  CDirectDraw& operator=(const CDirectDraw&) = delete;

  void BeginChangeDisplay();
  void TestDisplayMode(int width, int height, bool fullScreen, int bitDepth);
  // 0 when an attempt succeeded, else 1.
  int EndChangeDisplay();
  // The stored size: full screen tries the stored depth then a window,
  // windowed only a window. 0 success, 1 no display, 2 no mode could be set.
  int ChangeDisplay(bool fullScreen);
  // A nonzero width or height replaces the stored one, a depth of 0 means
  // 16; always 0 (GetSecondary tells whether a mode could be set).
  int SetDisplay(bool fullScreen, int width, int height, int bitDepth);
  void GetDisplayMode(bool& fullScreen, int& width, int& height, int& bitDepth) const;
  bool IsFullScreen() const { return m_FullScreen; }

 protected:
  std::unique_ptr<ZDisplayBackend> m_Backend;
  bool m_FullScreen = false;
  int m_Width = 640;
  int m_Height = 480;
  int m_BitDepth = 16;
  bool m_ChangePending = false;
  bool m_ModeChanged = false;
  std::unique_ptr<CDIBPlane> m_Secondary;
};
