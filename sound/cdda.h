// CD audio. There is no CD device here: opening fails with the device's
// own line, and with the device closed nothing plays.
#pragma once

#include <string>

class CCDDA {
 public:
  CCDDA() = default;
  ~CCDDA() { Close(); }
  CCDDA(const CCDDA&) = delete;
  CCDDA& operator=(const CCDDA&) = delete;

  // 0 ok; 1 the device cannot be opened (logged).
  int Open(const std::string& drive);
  int Close();
  bool IsOpen() const { return m_Open; }
  // 0 ok; 1 the device did not open.
  int PlayTrack(int track);
  // 0 ok; 1 not open; 2 not playing.
  int Stop();
  void SetLoop(bool loop) { m_Loop = loop; }
  bool IsPlay() const { return m_Playing; }

 private:
  std::string m_Drive;
  bool m_Open = false;
  bool m_Loop = false;
  bool m_Playing = false;
};
