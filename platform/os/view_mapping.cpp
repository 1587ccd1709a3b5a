/*
 * Places the game picture in the window and converts points through that rectangle. A factory
 * fixes the game size and rectangle; both conversions then only read them. Products are taken in
 * 64 bits before the division.
 */
#include "platform/os/view_mapping.h"

#include <cstdint>

namespace {

// Plain division truncates toward zero and would fold pixels just left of the picture onto game
// column 0: -1 / 2 is 0, the floor is -1.
int FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

ZViewMapping ZViewMapping::Windowed(int gameWidth, int gameHeight, int menuHeight) {
  ZViewMapping m;
  m.m_GameWidth = gameWidth;
  m.m_GameHeight = gameHeight;
  m.m_Picture = {0, menuHeight, gameWidth, gameHeight};
  return m;
}

ZViewMapping ZViewMapping::Letterboxed(int gameWidth, int gameHeight, int outputWidth, int outputHeight) {
  ZViewMapping m;
  m.m_GameWidth = gameWidth;
  m.m_GameHeight = gameHeight;
  if (gameWidth <= 0 || gameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    m.m_Picture = {0, 0, gameWidth, gameHeight};
    return m;
  }
  // Fit the width unless that makes the picture too tall.
  std::int64_t w = outputWidth, h = std::int64_t{gameHeight} * outputWidth / gameWidth;
  // 640x480 on 1920x1080: fitting the width gives h = 1440, too tall, so h = 1080, w = 1440 and x
  // = 240.
  if (h > outputHeight) {
    h = outputHeight;
    w = std::int64_t{gameWidth} * outputHeight / gameHeight;
  }
  m.m_Picture = {static_cast<int>((outputWidth - w) / 2), static_cast<int>((outputHeight - h) / 2),
                 static_cast<int>(w), static_cast<int>(h)};
  return m;
}

void ZViewMapping::WindowToGame(int wx, int wy, int& gx, int& gy) const {
  if (m_Picture.w <= 0 || m_Picture.h <= 0) {
    gx = wx;
    gy = wy;
    return;
  }
  gx = FloorDiv(std::int64_t{wx - m_Picture.x} * m_GameWidth, m_Picture.w);
  gy = FloorDiv(std::int64_t{wy - m_Picture.y} * m_GameHeight, m_Picture.h);
}

void ZViewMapping::GameToWindow(int gx, int gy, int& wx, int& wy) const {
  if (m_GameWidth <= 0 || m_GameHeight <= 0) {
    wx = gx;
    wy = gy;
    return;
  }
  // Rounded up so that mapping back lands on the same game pixel.
  wx = m_Picture.x - FloorDiv(-std::int64_t{gx} * m_Picture.w, m_GameWidth);
  // With 480 rows shown on 1080, gy = 1 lies at 2.25 and becomes 3, which maps back to 1; 2 would
  // map back to 0.
  wy = m_Picture.y - FloorDiv(-std::int64_t{gy} * m_Picture.h, m_GameHeight);
}
