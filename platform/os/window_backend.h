// The machine's windows behind one interface: SDL in the program, a fake in
// tests of code that runs windows off the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/present_source.h"
#include "platform/os/view_mapping.h"
#include "platform/os/window_message.h"

// Receives the machine window's events as window messages, positions in
// window pixels.
class ZNativeWindowOwner {
 public:
  virtual ~ZNativeWindowOwner() = default;
  virtual void OnNativeMessage(const ZWindowMessage& message) = 0;
};

// Drawn over the picture at each present (ImGui menus, modals, lists).
class ZWindowOverlay {
 public:
  virtual ~ZWindowOverlay() = default;
  virtual void DrawOverlay() = 0;
};

struct ZNativeWindowParams {
  std::string captionUtf8;
  int x = 0, y = 0;           // client origin on the desktop
  int width = 0, height = 0;  // client size
  bool resizable = false;
};

class ZNativeWindow {
 public:
  virtual ~ZNativeWindow() = default;
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual bool SetPosition(int x, int y) = 0;
  virtual void GetPosition(int& x, int& y) const = 0;
  virtual void SetSize(int width, int height) = 0;
  virtual void GetSize(int& width, int& height) const = 0;
  virtual void Show(bool shown) = 0;
  virtual bool IsShown() const = 0;
  // Full screen in a display mode of exactly width x height where the
  // display has one, else over the desktop (the mapping letterboxes).
  virtual void SetFullScreen(bool on, int width, int height) = 0;
  virtual void ShowCursor(bool shown) = 0;
  // The pointer relative to the client origin, read now.
  virtual void GetCursor(int& x, int& y) const = 0;
  virtual void WarpCursor(int x, int y) = 0;
  virtual void SetTextInput(bool on) = 0;
  virtual void Focus() = 0;
  virtual bool HasKeyboardFocus() const = 0;
  // Draws the picture (null: the last one again) and the overlays, and shows it.
  virtual void Present(const ZPixelView* picture, const ZViewMapping& mapping) = 0;
  // The same, taking only rect (game pixels) of the picture; the rest of the
  // window keeps what the last present left there. A window that keeps no
  // picture of its own takes the whole one.
  virtual void PresentRect(const ZPixelView& picture, const ZRect& rect, const ZViewMapping& mapping) {
    Present(&picture, mapping);
  }
  // The client area as it was last presented, 0x00RRGGBB; false when not readable.
  virtual bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
  virtual void AddOverlay(ZWindowOverlay* overlay) = 0;
  virtual void RemoveOverlay(ZWindowOverlay* overlay) = 0;
  // True once the window has something that draws (a renderer).
  virtual bool HasRenderer() const = 0;
};

class ZWindowBackend {
 public:
  virtual ~ZWindowBackend() = default;
  // Null when the window cannot be made (or not on this thread).
  virtual std::unique_ptr<ZNativeWindow> CreateNativeWindow(const ZNativeWindowParams& params,
                                                            ZNativeWindowOwner* owner) = 0;
  virtual void GetWorkArea(int& width, int& height) = 0;
  // Hands waiting machine events to their windows' owners, waiting up to
  // waitMs for the first; does nothing on a thread that may not read them.
  virtual void PumpEvents(int waitMs) = 0;
};

ZWindowBackend& WindowBackend();
// nullptr restores the SDL backend.
void SetWindowBackend(ZWindowBackend* backend);
