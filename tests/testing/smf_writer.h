// Standard MIDI Files written at test time: tracks of events at absolute
// ticks, each closed by its end-of-track event.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zvn::testing {

// Collects events in any order and turns them into file bytes only when Chunk is called. The
// builder methods return the track itself, so calls can be chained, and they store absolute ticks;
// Chunk sorts a copy and writes the differences between ticks, leaving the track usable for more
// events. Smf puts the header before the chunks of its tracks.
class SmfTrack {
 public:
  SmfTrack& Event(std::uint32_t tick, std::vector<std::uint8_t> bytes) {
    m_Events.push_back({tick, std::move(bytes)});
    return *this;
  }
  SmfTrack& Program(std::uint32_t tick, int channel, int program) {
    // The channel shares a byte with the event kind, so it must be 0 to 15.
    return Event(tick, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  }
  SmfTrack& Control(std::uint32_t tick, int channel, int controller, int value) {
    return Event(tick, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
                        static_cast<std::uint8_t>(value)});
  }
  SmfTrack& Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity = 100) {
    Event(tick, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                 static_cast<std::uint8_t>(velocity)});
    return Event(tick + length, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0});
  }
  // Microseconds per quarter note.
  SmfTrack& Tempo(std::uint32_t tick, std::uint32_t us) {
    // Three bytes, high one first: 500000 is written as 07 A1 20.
    return Event(tick, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                        static_cast<std::uint8_t>(us)});
  }
  SmfTrack& End(std::uint32_t tick) {
    m_End = tick;
    return *this;
  }

  // The "MTrk" chunk: events in tick order (a note-off before a note-on at
  // one tick), then the end of the track.
  std::string Chunk() const {
    std::vector<Timed> events = m_Events;
    // The stable sort keeps the order of the calls among other events at one tick. Offs go first
    // so that a repeated key is not cut off by the end of the note before it.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) {
      if (a.tick != b.tick) return a.tick < b.tick;
      return IsOff(a) && !IsOff(b);
    });
    std::uint32_t end = m_End;
    // The end never comes before the last event: End(100) with an event at 480 ends the track at
    // 480.
    for (const Timed& e : events) end = std::max(end, e.tick);
    events.push_back({end, {0xFF, 0x2F, 0x00}});
    std::string body;
    std::uint32_t at = 0;
    for (const Timed& e : events) {
      VarLen(body, e.tick - at);
      at = e.tick;
      body.append(e.bytes.begin(), e.bytes.end());
    }
    return "MTrk" + Be32(static_cast<std::uint32_t>(body.size())) + body;
  }

  static std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  }
  static void VarLen(std::string& out, std::uint32_t v) {
    // Seven bits a byte, high group first, with the top bit set on all but the last: 480 becomes
    // 83 60, and 0 is a single 00.
    std::string bytes(1, static_cast<char>(v & 0x7F));
    while (v >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    out += bytes;
  }

 private:
  struct Timed {
    std::uint32_t tick;
    std::vector<std::uint8_t> bytes;
  };
  static bool IsOff(const Timed& e) { return !e.bytes.empty() && (e.bytes[0] & 0xF0) == 0x80; }

  std::vector<Timed> m_Events;
  std::uint32_t m_End = 0;
};

// The "MThd" header for tracks (format 0 for one track, else 1) and the
// raw division word.
inline std::string SmfHeader(int format, int tracks, int division) {
  // The 6 is the length of the three words that follow. The braces build strings from single
  // characters, so zero bytes are kept.
  return std::string("MThd") + SmfTrack::Be32(6) + std::string{0, static_cast<char>(format)} +
         std::string{static_cast<char>(tracks >> 8), static_cast<char>(tracks)} +
         std::string{static_cast<char>(division >> 8), static_cast<char>(division)};
}

inline std::string Smf(int division, const std::vector<SmfTrack>& tracks) {
  std::string file = SmfHeader(tracks.size() == 1 ? 0 : 1, static_cast<int>(tracks.size()), division);
  for (const SmfTrack& t : tracks) file += t.Chunk();
  return file;
}

}  // namespace zvn::testing
