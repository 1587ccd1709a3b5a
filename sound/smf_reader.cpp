/*
 * Reads a Standard MIDI File from memory, refuses what it cannot play and writes a normalized copy
 * for the synthesizer. Read checks the header and passes the track chunks to ReadTrack, which
 * appends to m_Synth, collects tempo changes in m_Tempo and raises m_LastTick. Read then turns
 * m_Tempo into a map with absolute times, which the two conversions search; SMPTE songs use a
 * constant rate instead. The conversions and LengthFrames give useful results after a Read that
 * returned true.
 */
#include "sound/smf_reader.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kDefaultTempo = 500000;  // 120 beats a minute
// With ticks under 2^31 and a tempo of at most 24 bits, tick times tempo stays under 2^55 and fits
// std::int64_t.
constexpr std::int64_t kMaxTick = std::numeric_limits<std::int32_t>::max();
// The largest length whose milliseconds still fit an int, as LengthMs needs.
constexpr std::int64_t kMaxMicroseconds = std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1000;

std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
int Be16(const std::uint8_t* p) { return p[0] << 8 | p[1]; }

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
// Collects groups of seven bits from the low end, then writes them high end first with the top bit
// set on all but the last. 200 becomes 81 48 in hex; 0 still gives one byte because the loop tests
// at its end.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) out.push_back(static_cast<std::uint8_t>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

// A variable-length number of at most four bytes inside [p, end).
bool ReadVarLen(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    const std::uint8_t c = *p++;
    value = value << 7 | (c & 0x7F);
    if ((c & 0x80) == 0) return true;
  }
  return false;
}

// Meta events whose data have a fixed length.
int FixedMetaLength(int type) {
  switch (type) {
    case 0x2F: return 0;  // end of track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
  }
}

}  // namespace

// Drops the part of the copy already built, so a refused file leaves nothing to load, and returns
// false so that callers can fail in one statement.
bool CSmfReader::Fail(const std::string& why) {
  m_Error = why;
  m_Synth.clear();
  return false;
}

bool CSmfReader::Read(const std::uint8_t* bytes, std::size_t size) {
  *this = CSmfReader();
  if (bytes == nullptr || size < 14 || std::string(reinterpret_cast<const char*>(bytes), 4) != "MThd")
    return Fail("no MThd header");
  const std::uint32_t headerLength = Be32(bytes + 4);
  if (headerLength < 6 || headerLength > size - 8) return Fail("the MThd chunk does not fit the file");
  m_Format = Be16(bytes + 8);
  m_Tracks = Be16(bytes + 10);
  const int division = Be16(bytes + 12);
  if (m_Format > 1) return Fail("format " + std::to_string(m_Format) + " (only 0 and 1 play)");
  if (m_Tracks == 0 || (m_Format == 0 && m_Tracks != 1) || m_Tracks > kMaxTracks)
    return Fail("a track count of " + std::to_string(m_Tracks) + " for format " + std::to_string(m_Format));
  int synthDivision = division;
  // The top bit marks SMPTE time: the high byte is the negated frame rate, the low byte the ticks
  // in a frame. 0xE728 gives 25 frames of 40 ticks, 1000 ticks a second.
  if (division & 0x8000) {
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0)
      return Fail("an SMPTE division of " + std::to_string(fps) + " frames of " + std::to_string(ticksPerFrame) +
                  " ticks");
    // 29 is drop-frame time, 29.97 frames a second.
    const double rate = fps == 29 ? 30000.0 / 1001.0 : fps;
    m_SmpteTicksPerSecond = rate * ticksPerFrame;
    // A quarter note of (nominal frames x ticks) ticks lasts a second of
    // nominal frames.
    const int nominal = fps == 29 ? 30 : fps;
    synthDivision = nominal * ticksPerFrame;
    // At 29 frames of 80 ticks a quarter note is 2400 ticks in 1.001 seconds, which is the same
    // 2397.6 ticks a second as the rate above.
    m_SynthTempo = fps == 29 ? 1001000 : 1000000;
  } else {
    if (division == 0) return Fail("a division of 0 ticks per quarter note");
    m_Division = division;
  }

  m_Synth = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(m_Format), 0,
             static_cast<std::uint8_t>(m_Tracks), static_cast<std::uint8_t>(synthDivision >> 8),
             static_cast<std::uint8_t>(synthDivision & 0xFF)};
  std::size_t at = 8 + std::size_t{headerLength};
  int found = 0;
  while (found < m_Tracks) {
    if (size - at < 8) return Fail("track " + std::to_string(found + 1) + " of " + std::to_string(m_Tracks) + " is missing");
    const std::uint32_t length = Be32(bytes + at + 4);
    if (length > size - at - 8) return Fail("a chunk at offset " + std::to_string(at) + " runs past the end of the file");
    if (std::string(reinterpret_cast<const char*>(bytes + at), 4) == "MTrk") {
      if (!ReadTrack(bytes + at + 8, length))
        return Fail("track " + std::to_string(found + 1) + ": " + m_Error);
      ++found;
    }
    // Chunks with another name are stepped over, neither counted nor copied.
    at += 8 + std::size_t{length};
  }

  if (!IsSmpte()) {
    // Tempo events of every track by tick; at one tick the last read counts.
    std::stable_sort(m_Tempo.begin(), m_Tempo.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    // The entry at tick 0 holds the default until a tempo event comes, and gives the conversions
    // an entry at or before any tick from 0 on.
    std::vector<Tempo> map{{0, 0, kDefaultTempo}};
    for (const Tempo& t : m_Tempo) {
      const Tempo& last = map.back();
      // Time so far plus the ticks since the last change at the old tempo. At 480 ticks a quarter,
      // a change at tick 960 after the default starts at 960 * 500000 / 480 = 1000000. It is
      // worked out before push_back, which may move what last refers to.
      const std::int64_t us = last.us + (t.tick - last.tick) * last.usPerQuarter / m_Division;
      if (t.tick == last.tick)
        map.back().usPerQuarter = t.usPerQuarter;
      else
        map.push_back({t.tick, us, t.usPerQuarter});
    }
    m_Tempo = std::move(map);
  }
  if (TickToMicroseconds(m_LastTick) > kMaxMicroseconds) return Fail("the song is longer than 24 days");
  return true;
}

// Walks one track's events and appends its normalized chunk: every event
// with its own status byte, the track cut after its end-of-track event (or
// given one at its end).
bool CSmfReader::ReadTrack(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> events;
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  std::int64_t tick = 0;
  std::uint32_t carried = 0;  // delta of events left out, given to the next one
  int status = 0;
  bool ended = false;
  while (p < end && !ended) {
    std::uint32_t delta = 0;
    if (!ReadVarLen(p, end, delta)) return Fail("a delta time runs past the track");
    tick += delta;
    if (tick > kMaxTick) return Fail("the track is longer than 2^31 ticks");
    carried += delta;
    if (p >= end) return Fail("an event is missing after its delta time");
    const std::uint8_t first = *p;
    if (first == 0xFF) {
      if (end - p < 2) return Fail("a meta event is cut off");
      const int type = p[1];
      p += 2;
      std::uint32_t length = 0;
      if (!ReadVarLen(p, end, length) || length > static_cast<std::size_t>(end - p))
        return Fail("meta event " + std::to_string(type) + " runs past the track");
      const int fixed = FixedMetaLength(type);
      if (fixed >= 0 && static_cast<int>(length) != fixed)
        return Fail("meta event " + std::to_string(type) + " has " + std::to_string(length) + " bytes");
      if (type == 0x51) {
        // Three bytes, high first: 07 A1 20 is 500000. The fixed length check above ensures they
        // are there.
        const int usPerQuarter = p[0] << 16 | p[1] << 8 | p[2];
        if (usPerQuarter == 0) return Fail("a tempo of 0");
        m_Tempo.push_back({tick, 0, usPerQuarter});
      }
      ended = type == 0x2F;
      PutVarLen(events, carried);
      carried = 0;
      events.push_back(0xFF);
      events.push_back(static_cast<std::uint8_t>(type));
      PutVarLen(events, length);
      events.insert(events.end(), p, p + length);
      p += length;
      status = 0;  // meta and system exclusive events end running status
    } else if (first == 0xF0 || first == 0xF7) {
      ++p;
      std::uint32_t length = 0;
      if (!ReadVarLen(p, end, length) || length > static_cast<std::size_t>(end - p))
        return Fail("a system exclusive event runs past the track");
      // The synthesizer takes F0 messages; an F7 escape is left out.
      if (first == 0xF0) {
        PutVarLen(events, carried);
        carried = 0;
        events.push_back(0xF0);
        PutVarLen(events, length);
        events.insert(events.end(), p, p + length);
      }
      // An F7 leaves carried as it was: an escape after 96 ticks and a note 24 ticks later give
      // the note a delta of 120.
      p += length;
      status = 0;
    } else {
      // A byte below 0x80 here is data under the running status, so p stays on it. After 90 3C 40,
      // the bytes 3E 40 are written as 90 3E 40.
      if (first & 0x80) {
        if (first >= 0xF0) return Fail("status byte " + std::to_string(first) + " in a track");
        status = first;
        ++p;
      } else if (status == 0) {
        return Fail("a data byte without a status");
      }
      const int kind = status & 0xF0;
      const int count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      if (end - p < count) return Fail("a channel message is cut off");
      for (int i = 0; i < count; ++i)
        if (p[i] & 0x80) return Fail("a channel message's data byte has its top bit set");
      PutVarLen(events, carried);
      carried = 0;
      events.push_back(static_cast<std::uint8_t>(status));
      events.insert(events.end(), p, p + count);
      p += count;
    }
  }
  if (!ended) {
    PutVarLen(events, carried);
    events.insert(events.end(), {0xFF, 0x2F, 0x00});
  }
  m_LastTick = std::max(m_LastTick, tick);
  // The chunk is added once the whole track has passed, when its length is known.
  m_Synth.insert(m_Synth.end(), {'M', 'T', 'r', 'k'});
  PutBe32(m_Synth, static_cast<std::uint32_t>(events.size()));
  m_Synth.insert(m_Synth.end(), events.begin(), events.end());
  return true;
}

std::int64_t CSmfReader::TickToMicroseconds(std::int64_t tick) const {
  if (IsSmpte()) return static_cast<std::int64_t>(static_cast<double>(tick) * 1e6 / m_SmpteTicksPerSecond);
  if (m_Tempo.empty() || m_Division == 0) return 0;
  // upper_bound finds the first entry after tick, so the one before it is the tempo in force. That
  // needs a tick of at least 0.
  auto it = std::upper_bound(m_Tempo.begin(), m_Tempo.end(), tick,
                             [](std::int64_t t, const Tempo& e) { return t < e.tick; });
  const Tempo& seg = *std::prev(it);
  return seg.us + (tick - seg.tick) * seg.usPerQuarter / m_Division;
}

std::int64_t CSmfReader::MicrosecondsToTick(std::int64_t us) const {
  if (us <= 0) return 0;
  if (IsSmpte()) return static_cast<std::int64_t>(static_cast<double>(us) * m_SmpteTicksPerSecond / 1e6);
  if (m_Tempo.empty() || m_Division == 0) return 0;
  auto it = std::upper_bound(m_Tempo.begin(), m_Tempo.end(), us,
                             [](std::int64_t t, const Tempo& e) { return t < e.us; });
  const Tempo& seg = *std::prev(it);
  // Rounds down like the other direction, so a round trip can lose a tick: at 480 ticks and 500000
  // a quarter, tick 1 is 1041 microseconds, and 1041 * 480 / 500000 is 0. The result stops at the
  // last tick.
  return std::min(m_LastTick, seg.tick + (us - seg.us) * m_Division / seg.usPerQuarter);
}

// One and a half seconds at a rate of 44100 give 66150 frames; a part of a frame is dropped.
std::uint64_t CSmfReader::LengthFrames(int rate) const {
  return static_cast<std::uint64_t>(TickToMicroseconds(m_LastTick)) * static_cast<std::uint64_t>(rate) / 1000000;
}
