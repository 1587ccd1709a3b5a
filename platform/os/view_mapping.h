// The one mapping between window pixels and game pixels: the menu strip above
// the picture in a window, the letterbox scale in full screen. The mouse maps
// positions back through it and the present draws through it.
#pragma once

struct ZRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class ZViewMapping {
 public:
  ZViewMapping() = default;
  // Windowed: the picture at (0, menuHeight), unscaled.
  static ZViewMapping Windowed(int gameWidth, int gameHeight, int menuHeight);
  // Full screen: the picture scaled to fit the output, centred, aspect kept.
  static ZViewMapping Letterboxed(int gameWidth, int gameHeight, int outputWidth, int outputHeight);

  // Where the picture lands in the window.
  ZRect GetPictureRect() const { return m_Picture; }
  int GetGameWidth() const { return m_GameWidth; }
  int GetGameHeight() const { return m_GameHeight; }
  // Window pixel -> game pixel (floor; outside the picture gives positions
  // outside 0..size-1) and back (the top-left window pixel of a game pixel).
  void WindowToGame(int wx, int wy, int& gx, int& gy) const;
  void GameToWindow(int gx, int gy, int& wx, int& wy) const;

 private:
  int m_GameWidth = 0, m_GameHeight = 0;
  ZRect m_Picture;
};
