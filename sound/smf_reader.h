// Our reader of Standard MIDI Files. It checks the header and every chunk,
// walks every track event by event and builds the tempo map, which gives
// the song's length and converts between ticks and milliseconds. Only a
// file it accepts reaches the synthesizer, and then as the reader's own
// normalized copy: the header and the "MTrk" chunks it checked, each track
// ending with its end-of-track event, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSmfReader {
 public:
  // The synthesizer plays at most this many tracks.
  static constexpr int kMaxTracks = 128;

  // True when the bytes are a song we play; else Error() says why.
  bool Read(const std::uint8_t* bytes, std::size_t size);
  const std::string& Error() const { return m_Error; }

  int Format() const { return m_Format; }
  int TrackCount() const { return m_Tracks; }
  bool IsSmpte() const { return m_SmpteTicksPerSecond > 0; }
  // The tick of the last event of the longest track.
  std::int64_t LastTick() const { return m_LastTick; }
  // Microseconds from the start to a tick, and the tick at a time.
  std::int64_t TickToMicroseconds(std::int64_t tick) const;
  std::int64_t MicrosecondsToTick(std::int64_t us) const;
  int LengthMs() const { return static_cast<int>(TickToMicroseconds(m_LastTick) / 1000); }
  // Frames at rate from the start to the last tick.
  std::uint64_t LengthFrames(int rate) const;

  // What the synthesizer loads. An SMPTE song is given as ticks per
  // quarter note at a fixed tempo (SynthTempo), since the synthesizer plays
  // only those; its own tempo events then do not count.
  const std::vector<std::uint8_t>& SynthBytes() const { return m_Synth; }
  // Microseconds per quarter note the synthesizer must hold; 0: the file's.
  int SynthTempo() const { return m_SynthTempo; }

 private:
  struct Tempo {
    std::int64_t tick;
    std::int64_t us;  // at that tick
    int usPerQuarter;
  };

  bool Fail(const std::string& why);
  bool ReadTrack(const std::uint8_t* data, std::size_t size);

  std::string m_Error;
  int m_Format = 0;
  int m_Tracks = 0;
  int m_Division = 0;  // ticks per quarter note
  double m_SmpteTicksPerSecond = 0;
  std::int64_t m_LastTick = 0;
  std::vector<Tempo> m_Tempo;  // by tick, first at tick 0
  std::vector<std::uint8_t> m_Synth;
  int m_SynthTempo = 0;
};
