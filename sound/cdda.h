// CD audio. CCDDA reads the disc's track table when it opens, plays one
// track or a range of tracks and plays it again at its end while looping,
// and converts between disc positions and track times. The drive is a
// backend: the program's has no drive, so opening fails and ":N" music
// plays from the track files; tests use a fake one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/window_hook.h"

// Disc positions: minute in the lowest byte, second in the next, frame in
// the third.
using ZMsf = std::uint32_t;
constexpr int MsfMinute(ZMsf p) { return static_cast<int>(p & 0xFF); }
constexpr int MsfSecond(ZMsf p) { return static_cast<int>(p >> 8 & 0xFF); }
constexpr ZMsf MakeMsf(int minute, int second, int frame = 0) {
  return static_cast<ZMsf>((minute & 0xFF) | (second & 0xFF) << 8 | (frame & 0xFF) << 16);
}

// wParam of MM_MCINOTIFY when a play reached its end.
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 1;

// A CD drive. A play that reaches its end posts MM_MCINOTIFY with
// MCI_NOTIFY_SUCCESSFUL and the device id to the application window.
class ZCDBackend {
 public:
  virtual ~ZCDBackend() = default;
  // element: "" the default drive, else the drive letter and a colon. The
  // device id, or -1 when no device opens.
  virtual int Open(const std::string& element) = 0;
  virtual void Close(int id) = 0;
  // Status queries; false when they fail.
  virtual bool TrackCount(int id, int& count) = 0;
  virtual bool DiscLength(int id, ZMsf& length) = 0;
  virtual bool TrackStart(int id, int track, ZMsf& start) = 0;
  virtual bool TrackLength(int id, int track, ZMsf& length) = 0;
  // From from to to (-1: to the end of the disc); false when it fails.
  virtual bool Play(int id, ZMsf from, std::int64_t to) = 0;
  virtual void Stop(int id) = 0;
};

// The program's backend: this platform has no CD drive.
class ZNoCDBackend : public ZCDBackend {
 public:
  int Open(const std::string&) override { return -1; }
  void Close(int) override {}
  bool TrackCount(int, int&) override { return false; }
  bool DiscLength(int, ZMsf&) override { return false; }
  bool TrackStart(int, int, ZMsf&) override { return false; }
  bool TrackLength(int, int, ZMsf&) override { return false; }
  bool Play(int, ZMsf, std::int64_t) override { return false; }
  void Stop(int) override {}
};

class CCDDA : public CWindowHookBase {
 public:
  static constexpr int kMaxTracks = 99;

  // backend: not owned; null: the program's, which has no drive.
  explicit CCDDA(ZCDBackend* backend = nullptr);
  ~CCDDA() override;
  CCDDA(const CCDDA&) = delete;
  CCDDA& operator=(const CCDDA&) = delete;

  // 0 ok; 1 the device cannot be opened; 2, 3, 4 a status query failed (the
  // device is closed again). Every failure is logged.
  int Open(const std::string& drive);
  // 0; 1 when there is no device.
  int Close();
  bool IsOpen() const { return m_Open; }
  int PlayTrack(int track) { return Play(track, track); }
  // 0 ok; 1 the device did not open; 2 a track outside the disc; 3 the
  // play failed.
  int Play(int first, int last);
  // An MSF range, to = -1: to the end. keep: the range to loop stays the
  // one before. 0 ok; 1 not open; 2 the play failed.
  int PlayDW(ZMsf from, std::int64_t to, bool keep);
  // 0 ok; 1 not open (logged); 2 not playing.
  int Stop();
  void SetLoop(bool loop) { m_Loop = loop; }
  bool IsPlay() const { return m_Playing; }

  // The end of a play: looping, the same range again; else stopped.
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  // The disc's track and time of position (not relative to the track); -1
  // when not open.
  virtual int PositionToTrackTime(ZMsf position, int& track, int& h, int& m, int& s, int& ms);
  // The disc position of a time into track; -1 when not open, for a track
  // outside the disc or a time past its end.
  virtual int TrackTimeToPosition(ZMsf& position, int track, int h, int m, int s);

 private:
  ZNoCDBackend m_NoDrive;
  ZCDBackend* m_Backend;
  int m_TrackCount = 0;
  ZMsf m_Lengths[kMaxTracks + 1] = {};  // 0: the whole disc
  ZMsf m_Starts[kMaxTracks + 1] = {};
  int m_DeviceId = -1;
  bool m_Open = false;
  bool m_Loop = false;
  ZMsf m_PlayFrom = 0;
  std::int64_t m_PlayTo = -1;
  bool m_Playing = false;
  std::string m_Drive;
};
