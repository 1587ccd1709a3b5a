// The view pan of the next screen update. This form keeps no track: it is
// never set, so a screen update runs its transition, and its save group is
// written empty so that saves made now load once pans are drawn.
#pragma once

#include <string>

#include "graphics/plane.h"
#include "script/serializer.h"

class ZPanTrack {
 public:
  void Clear() {}
  void SetImage(const std::string& fileName) {}
  void AddSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) {}
  bool IsSet() const { return false; }
  // False once the track is over.
  bool GetRect(RECT& out, int ms) const { return false; }

  // Group PAN (the image name, the segments' end times).
  void Store(ZSerializer& s);
  void Restore(ZSerializer& s);
};
