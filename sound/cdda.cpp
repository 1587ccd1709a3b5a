/*
 * Plays disc tracks through a backend, using a table of track starts and lengths that Open reads
 * once. Play turns tracks into a disc range and remembers it; when the device reports the end,
 * OnMessage plays that range again or stops. Play opens the device itself if needed, while PlayDW
 * and Stop refuse to work on a closed one.
 */
#include "sound/cdda.h"

#include <algorithm>

#include "platform/error_logger.h"
#include "platform/os/application.h"
#include "platform/sj.h"

namespace {

// Minutes and seconds only: frames take no part.
int Seconds(ZMsf p) { return MsfMinute(p) * 60 + MsfSecond(p); }

}  // namespace

// The hook is what delivers the end-of-play notices to OnMessage; the destructor takes it out
// again.
CCDDA::CCDDA(ZCDBackend* backend) : m_Backend(backend ? backend : &m_NoDrive) { AddMessageHook(this); }

CCDDA::~CCDDA() {
  if (m_Open) Close();
  RemoveMessageHook(this);
}

int CCDDA::Open(const std::string& drive) {
  // Remembered so that a later Play can open the same drive.
  m_Drive = drive;
  if (m_Open) Close();
  // Only the first character counts: "D:/" and "D" both give "D:".
  const std::string element = drive.empty() ? std::string() : std::string(1, drive[0]) + ":";
  int id = m_Backend->Open(element);
  if (id < 0) {
    // Once more, with whatever device was open closed.
    Close();
    id = m_Backend->Open(element);
  }
  if (id < 0) {
    ErrorLogger().Out("%s", "CCDDA::OpenでMCI_OPENに失敗"_sj);
    return 1;
  }
  // Set before the queries, because Close does nothing while m_Open is false and a failed query
  // must release the device.
  m_DeviceId = id;
  m_Open = true;
  auto fail = [&](const char* line, int code) {
    ErrorLogger().Out("%s", line);
    Close();
    return code;
  };
  if (!m_Backend->TrackCount(id, m_TrackCount))
    return fail("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗"_sj, 2);
  // The tables hold the 99 tracks a disc can have.
  m_TrackCount = std::clamp(m_TrackCount, 0, kMaxTracks);
  if (!m_Backend->DiscLength(id, m_Lengths[0])) return fail("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗"_sj, 3);
  for (int t = 1; t <= m_TrackCount; ++t) {
    if (!m_Backend->TrackStart(id, t, m_Starts[t])) return fail("CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗"_sj, 4);
    if (!m_Backend->TrackLength(id, t, m_Lengths[t])) return fail("CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗"_sj, 4);
  }
  return 0;
}

int CCDDA::Close() {
  if (!m_Open) return 0;
  // Stop needs the device id and m_Open, so it runs before both are cleared.
  if (m_Playing) Stop();
  if (m_DeviceId < 0) return 1;
  m_Backend->Close(m_DeviceId);
  m_DeviceId = -1;
  m_Open = false;
  return 0;
}

int CCDDA::Play(int first, int last) {
  if (!m_Open && Open(m_Drive) != 0) {
    ErrorLogger().Out("%s", "CCDDA::Playで、Openに失敗。"_sj);
    return 1;
  }
  // A track below 1 (a bad ":N" name gives 0) has no start either.
  if (first < 1 || last < 1 || first > m_TrackCount || last > m_TrackCount) {
    ErrorLogger().Out("%s", "CCDDA::Playで再生トラックが最大トラック数を超えています"_sj);
    return 2;
  }
  m_PlayFrom = m_Starts[first];
  // The range ends where the track after last starts. On a disc of 10 tracks, 3 to 3 ends at the
  // start of 4, and 10 to 10 gives -1, the end of the disc.
  m_PlayTo = first < m_TrackCount && last < m_TrackCount ? std::int64_t{m_Starts[last + 1]} : -1;
  if (!m_Backend->Play(m_DeviceId, m_PlayFrom, m_PlayTo)) {
    ErrorLogger().Out("%s", "CCDDA::PlayでMCI_PLAYに失敗"_sj);
    return 3;
  }
  m_Playing = true;
  return 0;
}

int CCDDA::PlayDW(ZMsf from, std::int64_t to, bool keep) {
  if (!m_Open) {
    ErrorLogger().Out("%s", "CCDDA::PlayDWが、Openされていないのに呼び出されました"_sj);
    return 1;
  }
  if (m_DeviceId < 0) return 1;
  // An empty range counts as success without reaching the device. A to of -1 never matches, since
  // from is unsigned.
  if (std::int64_t{from} == to) return 0;
  // With keep, this range plays once and a looping end then returns to the stored one.
  if (!keep) {
    m_PlayFrom = from;
    m_PlayTo = to;
  }
  if (!m_Backend->Play(m_DeviceId, from, to)) {
    ErrorLogger().Out("%s", "CCDDA::PlayDWでMCI_PLAYに失敗"_sj);
    return 2;
  }
  m_Playing = true;
  return 0;
}

int CCDDA::Stop() {
  if (!m_Open) {
    ErrorLogger().Out("%s", "CCDDA::Stopが、Openされていないのに呼び出されました"_sj);
    return 1;
  }
  if (!m_Playing) return 2;
  m_Playing = false;
  if (m_DeviceId >= 0) m_Backend->Stop(m_DeviceId);
  return 0;
}

LRESULT CCDDA::OnMessage(ZWindowHandle, unsigned message, WPARAM wParam, LPARAM lParam) {
  // Ignores notices for other devices and plays that did not reach their end. The test for a
  // negative id keeps a closed player from matching an lParam of -1.
  if (message != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || m_DeviceId < 0 || lParam != m_DeviceId) return 0;
  if (m_Loop)
    PlayDW(m_PlayFrom, m_PlayTo, false);
  else
    Stop();
  return 1;
}

int CCDDA::PositionToTrackTime(ZMsf position, int& track, int& h, int& m, int& s, int& ms) {
  if (!m_Open) return -1;
  track = m_TrackCount;
  // The first track starting after the position ends the search, and the one before it is the
  // answer. With starts at 0:02, 4:00 and 9:00, 5:30 gives track 2; a position before the first
  // start gives 0.
  for (int t = 1; t <= m_TrackCount; ++t)
    if (Seconds(position) < Seconds(m_Starts[t])) {
      track = t - 1;
      break;
    }
  h = MsfMinute(position) / 60;
  m = MsfMinute(position) % 60;
  s = MsfSecond(position);
  ms = 0;
  return 0;
}

int CCDDA::TrackTimeToPosition(ZMsf& position, int track, int h, int m, int s) {
  // A track below 1 has no entry in the tables either.
  if (!m_Open || track < 1 || track > m_TrackCount) return -1;
  // Worked in whole seconds: 1:30 into a track starting at 4:00 is 90 + 240 = 330, so the position
  // is 5:30.
  const int c = h * 3600 + m * 60 + s;
  if (c > Seconds(m_Lengths[track])) return -1;
  const int at = c + Seconds(m_Starts[track]);
  position = MakeMsf(at / 60, at % 60);
  return 0;
}
