// A display without a machine: it records every request as a line of text,
// refuses the modes it is told to refuse, and keeps every presented
// rectangle with a copy of the pixels shown there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/direct_draw.h"
#include "platform/os/window.h"

// One display mode request; the defaulted equality compares all four fields, so a refusal at 32
// bits leaves the same size at 16 bits allowed.
struct FakeDisplayMode {
  int width;
  int height;
  bool fullScreen;
  int bitDepth;
  bool operator==(const FakeDisplayMode&) const = default;
};

class FakeDisplayBackend : public ZDisplayBackend {
 public:
  ZDisplayResult LeaveFullScreen() override {
    calls.push_back("leave");
    return leaveResult;
  }
  // The request is recorded before its outcome is decided, so refused attempts show up in calls
  // too, as in "mode 640x480 full 32".
  ZDisplayResult SetMode(int width, int height, bool fullScreen, int bitDepth) override {
    calls.push_back("mode " + std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full " : " window ") +
                    std::to_string(bitDepth));
    // Checked ahead of the refused list: with noWindow set, even a refused mode answers kNoWindow.
    if (noWindow) return ZDisplayResult::kNoWindow;
    for (const FakeDisplayMode& m : refused) {
      if (m == FakeDisplayMode{width, height, fullScreen, bitDepth}) return ZDisplayResult::kRefused;
    }
    return ZDisplayResult::kOk;
  }
  int GetDesktopDepth() override { return desktopDepth; }
  void SetClientSize(int width, int height) override {
    calls.push_back("client " + std::to_string(width) + "x" + std::to_string(height));
    clientWidth = width;
    clientHeight = height;
  }
  void UpdateScreenMode() override {
    // A snapshot of IsFullScreen() at this call; later mode changes don't show here until the next
    // call.
    windowFullScreen = IsFullScreen();
    calls.push_back(windowFullScreen ? "apply full" : "apply window");
  }
  // Right and bottom are exclusive, and pixels outside rect keep what earlier calls put there.
  // Nothing is clipped: rect must lie inside the picture and within kScreenSide on both axes.
  // Calls go to presents, not to calls.
  void Present(const ZPixelView& picture, const RECT& rect) override {
    presents.push_back(rect);
    shown = picture;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        // The two row strides differ: pixel (3, 2) lands at 2 * 1024 + 3 = 2051 whatever the
        // picture's pitch, which counts pixels.
        screen[static_cast<std::size_t>(y) * kScreenSide + x] = picture.pixels[static_cast<std::size_t>(y) * picture.pitch + x];
      }
    }
  }
  bool IsMinimized() override { return minimized; }
  bool IsActive() override { return active; }
  bool HasMenu() override { return hasMenu; }
  int GetMenuHeight() override { return menuHeight; }
  int GetCursorY() override { return cursorY; }
  ZViewMapping GetViewMapping() override { return mapping; }

  // What the window shows, pixel by pixel, for pictures up to this side.
  static constexpr int kScreenSide = 1024;
  std::uint32_t ScreenPixel(int x, int y) const { return screen[static_cast<std::size_t>(y) * kScreenSide + x]; }

  std::vector<std::string> calls;
  // Modes that SetMode turns down; empty accepts every mode while noWindow is false.
  std::vector<FakeDisplayMode> refused;
  bool noWindow = false;
  ZDisplayResult leaveResult = ZDisplayResult::kOk;
  int desktopDepth = 32;
  // Zero until the first SetClientSize.
  int clientWidth = 0, clientHeight = 0;
  bool windowFullScreen = false;
  std::vector<RECT> presents;
  ZPixelView shown;
  std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenSide) * kScreenSide, 0);
  bool minimized = false;
  bool active = true;
  bool hasMenu = true;
  int menuHeight = 22;
  int cursorY = 300;
  // Set by hand: neither SetMode nor SetClientSize updates it.
  ZViewMapping mapping = ZViewMapping::Windowed(640, 480, 0);
};
