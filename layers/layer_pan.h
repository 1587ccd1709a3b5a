// The view pan of the next screen update: a timeline of segments, each
// moving a rectangle of one large image from a start to an end rectangle
// (jumping, linearly or accelerated); the layer manager draws the
// rectangle scaled to the whole screen every frame, then clears the track.
#pragma once

#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "script/serializer.h"

class ZPanSegment {
 public:
  static constexpr int kJump = 0;
  static constexpr int kLinear = 1;
  static constexpr int kAccelerated = 2;

  void Set(int mode, int duration, const RECT& start, const RECT& end, int startSpeed);
  // The rectangle ms into the segment; false (out unchanged) for a mode
  // this build does not know.
  bool Interpolate(RECT& out, int ms);
  // Group PIF with the index; false when loading finds no such group.
  bool Serialize(ZSerializer& s, int index, bool save);

  // Per coordinate (left, top, right, bottom), pixels per second and per
  // second squared; computed on first use after Set or a load.
  const double* GetVelocities() {
    Derive();
    return m_Velocity;
  }
  const double* GetAccelerations() {
    Derive();
    return m_Acceleration;
  }

  int m_Mode = -1;
  int m_EndTime = 0;
  RECT m_StartPos{};
  RECT m_EndPos{};
  int m_StartSpeed = 0;

 private:
  void Derive();

  bool m_Stale = true;
  double m_Velocity[4] = {};
  double m_Acceleration[4] = {};
};

class ZPanTrack {
 public:
  ZPanTrack() { Clear(); }

  void Clear();
  void SetImage(const std::string& fileName);
  void AddSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed);
  bool IsSet() const { return m_Set; }
  // The rectangle ms from the start of the track; false once the track is
  // over (out: the last end rectangle). Without segments out stays.
  bool GetRect(RECT& out, int ms);
  const CDIBPlane& GetImage() const { return m_Image; }
  const std::string& GetImageName() const { return m_InterCG; }
  const std::vector<int>& GetOffsetTimes() const { return m_OffsetTime; }
  const std::vector<ZPanSegment>& GetSegments() const { return m_Segments; }

  // Group PAN (the image name, the segments' end times), then PIF for each
  // segment.
  void Store(ZSerializer& s);
  void Restore(ZSerializer& s);

 private:
  void LoadImage();
  void UpdateSet() { m_Set = !m_OffsetTime.empty() && !m_InterCG.empty(); }

  bool m_Set = false;
  std::string m_InterCG;
  std::vector<ZPanSegment> m_Segments;
  std::vector<int> m_OffsetTime;
  CDIBPlane m_Image;
};
