// The test bench's capture of the rules screen: an 800 x 850 plane that
// takes the whole screen at its top and the screen's band (0, 60)-(800, 560)
// from y 600 (clipped to the plane), written as a quality-95 baseline JPEG
// "CAPMMDD-HHMM.jpg" (local time) into the data folder. A capture never
// replaces an earlier one: later ones of the same minute get "-2", "-3"...
// before ".jpg". Everything happens in the process, on the calling thread.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "graphics/dib_plane.h"

class ZMJDebugCapture {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 850;
  static constexpr int kQuality = 95;

  // The wall clock for the file name: the local time now.
  using WallClock = std::function<std::tm()>;
  ZMJDebugCapture();
  // An empty clock restores the system's local time.
  void SetClock(WallClock clock);

  // A new plane with the screen (null: none) copied into its top.
  void Begin(const CDIBPlane* screen);
  // The screen's band (0, 60)-(800, 560) copied to (0, 600).
  void CopyBand(const CDIBPlane* screen);
  // Encodes the plane and writes it into folder (ending in '/'): the file's
  // path, or empty after one error line naming it (no folder, a failed
  // encoding or write); nothing else is left behind.
  std::string Write(const std::string& folder);
  // "CAP%02d%02d-%02d%02d" of the local month, day, hour and minute, with
  // "-n" for n above 1, then ".jpg".
  static std::string FileName(const std::tm& local, int n);

  const CDIBPlane& Plane() const { return m_Plane; }

 private:
  WallClock m_Clock;
  CDIBPlane m_Plane;
};
