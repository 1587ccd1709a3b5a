// The movie player interface: a movie opened on the screen, fitted and
// centred, played and polled once a frame. Times are milliseconds, volumes
// 0 (silent) to 1000 (full).
#pragma once

#include <string>

#include "graphics/plane.h"

class CDIBDraw;

class ZMovieBase {
 public:
  virtual ~ZMovieBase() = default;
  // The screen to draw into and the owner object (kept, not used).
  virtual void SetScreen(CDIBDraw* screen, void* owner) = 0;
  // Fit 0 native size, 1 screen width, 2 screen height, 3 whole screen.
  virtual bool Open(const std::string& fileName, int fitMode) = 0;
  virtual bool Close() = 0;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlay() = 0;
  virtual int GetCurrentPos() = 0;
  virtual bool SetCurrentPos(int ms) = 0;
  virtual int GetLength() = 0;
  virtual RECT GetRect() = 0;
  virtual bool SetVolume(int volume) = 0;
  virtual int GetVolume() = 0;
  // One frame of output and the end-of-movie check.
  virtual void Update() = 0;
};
