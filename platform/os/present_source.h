// What a window shows: a 32-bit back buffer of the game size. The screen
// object registered for a thread (CAppManager::AddScreen) is such a source;
// modal loops ask it for the picture to keep on the screen.
#pragma once

#include <cstdint>

// Pixels 0xAARRGGBB (alpha ignored), rows top-down, pitch in pixels.
struct ZPixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

class ZPresentSource {
 public:
  virtual ~ZPresentSource() = default;
  // The last finished picture; valid until the next frame is composed.
  virtual ZPixelView GetPresentPixels() = 0;
};
