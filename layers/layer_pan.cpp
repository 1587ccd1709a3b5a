/*
 * Finds where a moving rectangle stands at a given time. AddSegment stores a segment together with
 * the running end time of the track up to it, so the two vectors run in parallel. GetRect picks
 * the segment by those end times, turns track time into time within the segment and hands it to
 * Interpolate. The track counts as set only with both an image name and end times, so SetImage,
 * AddSegment and Restore finish with UpdateSet.
 */
#include "layers/layer_pan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "layers/layer_filters.h"

namespace {

int Side(const RECT& r, int i) {
  const int sides[4] = {r.left, r.top, r.right, r.bottom};
  return sides[i];
}

RECT FromSides(const std::int64_t s[4]) {
  auto fit = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
  return RECT{fit(s[0]), fit(s[1]), fit(s[2]), fit(s[3])};
}

}  // namespace

// --- one segment ---

void ZPanSegment::Set(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) {
  m_Mode = mode;
  m_EndTime = duration;
  m_StartPos = start;
  m_EndPos = end;
  m_StartSpeed = startSpeed;
  m_Stale = true;
}

// Both corners are scaled by the top-left corner's path when both move.
void ZPanSegment::Derive() {
  // Set and loading only mark the values stale, so the square roots are taken once per segment and
  // not on each frame.
  if (!m_Stale) return;
  double delta[4];
  for (int i = 0; i < 4; ++i) delta[i] = static_cast<double>(Side(m_EndPos, i)) - Side(m_StartPos, i);
  const double c = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1]);
  const double d = std::sqrt(delta[2] * delta[2] + delta[3] * delta[3]);
  const double S = m_StartSpeed;
  const bool topLeft = delta[0] != 0 || delta[1] != 0;
  const bool bottomRight = delta[2] != 0 || delta[3] != 0;
  for (double& v : m_Velocity) v = 0;
  if (topLeft) {
    // The bottom-right corner is also divided by c, the top-left distance. With top-left moving
    // (30, 40), c is 50, and a start speed of 100 gives (60, 80); a bottom-right move of (60, 80)
    // then gets (120, 160). When the top-left corner rests, c is 0, hence the separate branch with
    // d.
    for (int i = 0; i < (bottomRight ? 4 : 2); ++i) m_Velocity[i] = delta[i] * S / c;
  } else if (bottomRight) {
    for (int i = 2; i < 4; ++i) m_Velocity[i] = delta[i] * S / d;
  }
  const double Ts = m_EndTime * 0.001;
  // Solves delta = Ts * (Ts * a + v), the form Interpolate uses, so there is no factor of one
  // half. A delta of 100 with v = 20 over 2 s gives a = (50 - 20) / 2 = 15, and 2 * (2 * 15 + 20)
  // is 100 again.
  for (int i = 0; i < 4; ++i) m_Acceleration[i] = Ts > 0 ? (delta[i] / Ts - m_Velocity[i]) / Ts : 0;
  m_Stale = false;
}

bool ZPanSegment::Interpolate(RECT& out, int ms) {
  const int T = m_EndTime;
  ms = std::min(ms, T);
  switch (m_Mode) {
    case kJump:
      out = ms < T ? m_StartPos : m_EndPos;
      return true;
    case kLinear: {
      // A segment without time has nothing to move through.
      if (T <= 0 || ms >= T) {
        out = m_EndPos;
        return true;
      }
      std::int64_t s[4];
      for (int i = 0; i < 4; ++i) {
        const std::int64_t a = Side(m_StartPos, i), b = Side(m_EndPos, i);
        // Multiplying before dividing keeps the precision, and 64 bits hold the product. Division
        // truncates toward the start: from 10 to 0 at 1 of 3 ms is 10 - 3 = 7.
        s[i] = a + (b - a) * ms / T;
      }
      out = FromSides(s);
      return true;
    }
    case kAccelerated: {
      // At its end time the path has reached the end rectangle; rounding
      // of the doubles must not leave it a pixel short.
      if (T <= 0 || ms >= T) {
        out = m_EndPos;
        return true;
      }
      Derive();
      const double t = ms * 0.001;
      std::int64_t s[4];
      for (int i = 0; i < 4; ++i) {
        const double moved = std::trunc(t * (t * m_Acceleration[i] + m_Velocity[i]));
        // Clamped while still a double, because converting a double outside the integer's range is
        // undefined.
        const double v = std::clamp(Side(m_StartPos, i) + moved, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        s[i] = static_cast<std::int64_t>(v);
      }
      out = FromSides(s);
      return true;
    }
    default:
      return false;
  }
}

bool ZPanSegment::Serialize(ZSerializer& s, int index, bool save) {
  if (!s.Start("PIF", index)) return false;
  s.Set(m_Mode, "Mode");
  s.Set(m_EndTime, "EndTime");
  s.Set(m_StartPos, "StartPos");
  s.Set(m_EndPos, "EndPos");
  s.Set(m_StartSpeed, "StartSpeed");
  s.End();
  if (!save) m_Stale = true;
  return true;
}

// --- the track ---

void ZPanTrack::Clear() {
  m_Segments.clear();
  m_OffsetTime.clear();
  m_InterCG.clear();
  m_Image.Release();
  m_Set = false;
}

void ZPanTrack::LoadImage() {
  m_Image.Release();
  // A failed load also drops the name, so the following UpdateSet leaves the track unset.
  if (m_InterCG.empty() || m_Image.Load(m_InterCG, false) != 0) m_InterCG.clear();
}

void ZPanTrack::SetImage(const std::string& fileName) {
  m_InterCG = fileName;
  LoadImage();
  UpdateSet();
}

void ZPanTrack::AddSegment(int mode, int duration, const RECT& start, const RECT& end, int startSpeed) {
  m_Segments.emplace_back().Set(mode, duration, start, end, startSpeed);
  const std::int64_t before = m_OffsetTime.empty() ? 0 : m_OffsetTime.back();
  m_OffsetTime.push_back(static_cast<int>(std::clamp<std::int64_t>(before + duration, INT_MIN, INT_MAX)));
  UpdateSet();
}

bool ZPanTrack::GetRect(RECT& out, int ms) {
  if (m_Segments.empty()) return false;
  for (size_t i = 0; i < m_Segments.size() && i < m_OffsetTime.size(); ++i) {
    // An end time belongs to the next segment. With ends 500 and 800, ms 500 is segment 1 at local
    // 0, and ms 800 is past the track. A segment of no duration is passed over.
    if (m_OffsetTime[i] > ms) {
      const std::int64_t local = std::int64_t{ms} - (i == 0 ? 0 : m_OffsetTime[i - 1]);
      m_Segments[i].Interpolate(out, static_cast<int>(std::clamp<std::int64_t>(local, INT_MIN, INT_MAX)));
      return true;
    }
  }
  out = m_Segments.back().m_EndPos;
  return false;
}

void ZPanTrack::Store(ZSerializer& s) {
  s.SetMode(true);
  if (s.Start("PAN", 0)) {
    s.Set(m_InterCG, "m_InterCG");
    zvn::SetIntVector(s, m_OffsetTime, "m_OffsetTime", true);
    s.End();
  }
  for (size_t i = 0; i < m_Segments.size(); ++i) {
    s.SetMode(true);
    m_Segments[i].Serialize(s, static_cast<int>(i), true);
  }
}

// The end times bound the segments: a save cannot ask for more than it
// holds words for.
void ZPanTrack::Restore(ZSerializer& s) {
  Clear();
  s.SetMode(false);
  if (!s.Start("PAN", 0)) return;
  s.Set(m_InterCG, "m_InterCG");
  zvn::SetIntVector(s, m_OffsetTime, "m_OffsetTime", false);
  s.End();
  LoadImage();
  // A segment whose group is not found keeps mode -1, for which Interpolate leaves the rectangle
  // alone.
  m_Segments.resize(m_OffsetTime.size());
  for (size_t i = 0; i < m_Segments.size(); ++i) {
    s.SetMode(false);
    m_Segments[i].Serialize(s, static_cast<int>(i), false);
  }
  UpdateSet();
}
