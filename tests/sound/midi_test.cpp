// MIDI music: our SMF reader on files the tests write, and the synthesizer
// device rendered offline through our mixer on the virtual clock with the
// real FluidSynth and the system's General MIDI sound font.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/memory_file.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/midi_player.h"
#include "sound/smf_reader.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"
#include "sound/sound_settings.h"
#include "testing/offline_sound.h"
#include "testing/recording_logger.h"
#include "testing/script_fakes.h"
#include "testing/smf_writer.h"
#include "../platform/archive_builder.h"

namespace {

using namespace zvn::testing;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// 480 ticks a quarter note at the default 120 beats a minute: 1 ms is
// 0.96 ticks. A piano note from 0 to 0.5 s in a song of 1.5 s.
std::string ShortNoteSong() {
  SmfTrack t;
  t.Program(0, 0, 0).Note(0, 480, 0, 60).End(1440);
  return Smf(480, {t});
}

// Tempo 120 to tick 960 (1 s), then 240 to the end at tick 1920 (1.5 s);
// a note at tick 1440, which is 1.25 s in.
std::string TempoChangeSong() {
  SmfTrack tempo;
  tempo.Tempo(0, 500000).Tempo(960, 250000).End(1920);
  SmfTrack notes;
  notes.Program(0, 0, 0).Note(1440, 120, 0, 72);
  return Smf(480, {tempo, notes});
}

// An organ chord held for the whole 2 s song: it sounds at every moment.
std::string HeldSong() {
  SmfTrack t;
  t.Program(0, 0, 19);
  for (int key : {60, 64, 67}) t.Note(0, 1920, 0, key);
  t.End(1920);
  return Smf(480, {t});
}

// A piano note struck every 100 ms for 2 s.
std::string RepeatedSong() {
  SmfTrack t;
  t.Program(0, 0, 0);
  for (std::uint32_t tick = 0; tick < 1920; tick += 96) t.Note(tick, 80, 0, 67);
  t.End(1920);
  return Smf(480, {t});
}

// ---- reader

TEST(SmfReader, RefusesWhatIsNotASongWePlay) {
  SmfTrack good;
  good.Note(0, 10, 0, 60);
  const std::string track = good.Chunk();
  const std::string header = SmfHeader(0, 1, 480);
  struct Case {
    std::string bytes;
    const char* error;  // a part of the reason; null: accepted
  };
  const Case cases[] = {
      {header + track, nullptr},
      {"RIFF" + header.substr(4) + track, "MThd"},
      {header.substr(0, 10), "MThd"},
      {SmfHeader(2, 1, 480) + track, "format 2"},
      {SmfHeader(0, 2, 480) + track + track, "track count"},
      {SmfHeader(1, 0, 480), "track count"},
      {SmfHeader(1, 129, 480) + track, "track count"},
      {SmfHeader(0, 1, 0) + track, "division of 0"},
      {SmfHeader(0, 1, 0xE700 | 10) + track, nullptr},           // 25 frames of 10 ticks
      {SmfHeader(0, 1, 0xE600 | 10) + track, "SMPTE division"},  // 26 frames
      {SmfHeader(0, 1, 0xE800) + track, "SMPTE division"},       // 0 ticks a frame
      {SmfHeader(1, 2, 480) + track, "track 2 of 2 is missing"},
      {header + track.substr(0, track.size() - 1), "past the end"},
      {header + "MTrk" + SmfTrack::Be32(4) + std::string("\x00\x3C\x40\x00", 4), "without a status"},
      {header + "MTrk" + SmfTrack::Be32(3) + std::string("\x00\x90\x3C", 3), "cut off"},
      {header + "MTrk" + SmfTrack::Be32(4) + std::string("\x00\x90\x3C\x80", 4), "top bit"},
      {header + "MTrk" + SmfTrack::Be32(5) + std::string("\x00\xFF\x51\x03\x07", 5), "runs past"},
      {header + "MTrk" + SmfTrack::Be32(6) + std::string("\x00\xFF\x51\x02\x07\xA1", 6), "has 2 bytes"},
      {header + "MTrk" + SmfTrack::Be32(7) + std::string("\x00\xFF\x51\x03\x00\x00\x00", 7), "tempo of 0"},
      {header + "MTrk" + SmfTrack::Be32(5) + std::string("\xFF\xFF\xFF\xFF\x7F", 5), "delta time"},
      {header + "MTrk" + SmfTrack::Be32(3) + std::string("\x00\xF2\x00", 3), "status byte"},
      // Running status ends at a meta event.
      {header + "MTrk" + SmfTrack::Be32(10) + std::string("\x00\x90\x3C\x40\x00\xFF\x01\x00\x00\x3C", 10),
       "without a status"},
  };
  for (const Case& c : cases) {
    CSmfReader r;
    const bool ok = r.Read(Bytes(c.bytes), c.bytes.size());
    if (!c.error) {
      EXPECT_TRUE(ok) << r.Error();
      continue;
    }
    EXPECT_FALSE(ok) << c.error;
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << r.Error() << " / " << c.error;
    EXPECT_TRUE(r.SynthBytes().empty());
  }
}

TEST(SmfReader, TempoMapGivesLengthAndPositions) {
  const std::string song = TempoChangeSong();
  CSmfReader r;
  ASSERT_TRUE(r.Read(Bytes(song), song.size())) << r.Error();
  EXPECT_EQ(r.Format(), 1);
  EXPECT_EQ(r.TrackCount(), 2);
  EXPECT_EQ(r.LastTick(), 1920);
  EXPECT_EQ(r.LengthMs(), 1500);
  EXPECT_EQ(r.LengthFrames(44100), 66150u);
  const std::pair<std::int64_t, std::int64_t> points[] = {
      {0, 0}, {480, 500000}, {960, 1000000}, {1440, 1250000}, {1920, 1500000}};
  for (auto [tick, us] : points) {
    EXPECT_EQ(r.TickToMicroseconds(tick), us) << tick;
    EXPECT_EQ(r.MicrosecondsToTick(us), tick) << us;
  }
  // Past the end the tick stays at the last one.
  EXPECT_EQ(r.MicrosecondsToTick(9000000), 1920);

  // SMPTE: 25 frames of 40 ticks, 1000 ticks a second whatever the tempo.
  SmfTrack t;
  t.Tempo(0, 250000).Note(0, 500, 0, 60).End(2000);
  const std::string smpte = SmfHeader(0, 1, 0xE728) + t.Chunk();
  ASSERT_TRUE(r.Read(Bytes(smpte), smpte.size())) << r.Error();
  EXPECT_TRUE(r.IsSmpte());
  EXPECT_EQ(r.LengthMs(), 2000);
  EXPECT_EQ(r.MicrosecondsToTick(500000), 500);
  // The synthesizer gets 1000 ticks a quarter note held at one a second.
  EXPECT_EQ(r.SynthBytes()[12] << 8 | r.SynthBytes()[13], 1000);
  EXPECT_EQ(r.SynthTempo(), 1000000);
}

TEST(SmfReader, TheSynthesizerGetsOnlyTheCheckedChunks) {
  // Running status, a chunk of another kind, an escape event, no end of
  // track, and bytes after the last track.
  const std::string events("\x00\x90\x3C\x40\x60\x3C\x00\x00\xF7\x01\xF8\x10\x80\x3C\x00", 15);
  const std::string file = SmfHeader(0, 1, 96) + "XTRA" + SmfTrack::Be32(2) + "ab" + "MTrk" +
                           SmfTrack::Be32(static_cast<std::uint32_t>(events.size())) + events + "tail";
  CSmfReader r;
  ASSERT_TRUE(r.Read(Bytes(file), file.size())) << r.Error();
  EXPECT_EQ(r.LastTick(), 0x60 + 0x10);
  const std::string expected = SmfHeader(0, 1, 96) + "MTrk" + SmfTrack::Be32(16) +
                               std::string("\x00\x90\x3C\x40\x60\x90\x3C\x00\x10\x80\x3C\x00\x00\xFF\x2F\x00", 16);
  EXPECT_EQ(std::string(r.SynthBytes().begin(), r.SynthBytes().end()), expected);
}

// ---- the device on the synthesizer

class MidiTest : public OfflineSoundTest {
 protected:
  void SetUp() override {
    m_Font = CMidiPlayer::FindSoundFont();
    if (m_Font.empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    CMidiPlayer::SetSoundFont(m_Font);
    OfflineSoundTest::SetUp();
    // The device is opened by the first sound, as in the program.
    m_Opener = std::make_unique<CSound>();
  }
  void TearDown() override {
    m_Opener.reset();
    OfflineSoundTest::TearDown();
  }

  // Loudness of the output in [fromMs, toMs).
  double Rms(int fromMs, int toMs) const {
    double sum = 0;
    const std::size_t a = static_cast<std::size_t>(fromMs) * 441 / 10, b = static_cast<std::size_t>(toMs) * 441 / 10;
    for (std::size_t i = a; i < b && i < m_Out.size(); ++i) sum += double(m_Out[i]) * m_Out[i];
    return std::sqrt(sum / double(b - a));
  }
  int Peak(int fromMs, int toMs) const {
    int peak = 0;
    for (std::size_t i = static_cast<std::size_t>(fromMs) * 441 / 10; i < static_cast<std::size_t>(toMs) * 441 / 10; ++i)
      peak = std::max(peak, std::abs(int(m_Out.at(i))));
    return peak;
  }
  // The first sample at or after fromMs louder than level.
  std::size_t Onset(int fromMs, int level = 300) const {
    for (std::size_t i = static_cast<std::size_t>(fromMs) * 441 / 10; i < m_Out.size(); ++i)
      if (std::abs(m_Out[i]) > level) return i;
    return m_Out.size();
  }

  std::string m_Font;
  std::unique_ptr<CSound> m_Opener;
};

constexpr double kSounds = 200;
constexpr double kQuiet = 20;

TEST_F(MidiTest, PauseResumesWhereItLeftOffAndStopPlayStartsAgain) {
  WriteFile("song.mid", RepeatedSong());
  CMidiPlayer midi;
  ASSERT_FALSE(midi.HasNullDevice());
  ASSERT_EQ(midi.Open("song.mid"), 0);
  EXPECT_EQ(midi.SetVolume(-500), -1);
  EXPECT_EQ(midi.GetVolume(), 0);
  ASSERT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.GetLength(), 2000);
  Frames(30);
  EXPECT_EQ(midi.GetCurrentPos(), 600);
  EXPECT_EQ(midi.Pause(), 0);
  EXPECT_FALSE(midi.IsPlay());
  Frames(10);
  EXPECT_EQ(midi.GetCurrentPos(), 600);
  EXPECT_EQ(midi.Resume(), 0);
  EXPECT_TRUE(midi.IsPlay());
  Frames(10);
  EXPECT_EQ(midi.GetCurrentPos(), 800);
  // Every note is silenced at once: the paused frames are silent.
  EXPECT_GT(Rms(100, 600), kSounds);
  EXPECT_LT(Peak(600, 800), kQuiet);
  // The resumed song strikes its next notes.
  EXPECT_GT(Rms(850, 1000), kSounds);

  EXPECT_EQ(midi.Stop(), 0);
  EXPECT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.GetCurrentPos(), 0);
  Frames(5);
  EXPECT_EQ(midi.GetCurrentPos(), 100);
}

TEST_F(MidiTest, PausesAreCountedAndResumeOnlyEndsThem) {
  WriteFile("song.mid", HeldSong());
  struct Case {
    const char* steps;  // P play, S stop/pause, R resume; each 100 ms apart
    std::vector<int> results;
    bool playing;
    int position;  // ms at the end
  };
  const Case cases[] = {
      {"PR", {0, 0}, true, 200},            // a resume without a pause
      {"PRR", {0, 0, 0}, true, 300},        // a resume while playing
      {"PSR", {0, 0, 0}, true, 200},        // goes on from 100 ms
      {"PSSR", {0, 0, 0, 0}, false, 100},   // two pauses need two resumes
      {"PSSRR", {0, 0, 0, 0, 0}, true, 200},
      {"PSP", {0, 0, 0}, true, 100},        // play starts from 0
      {"R", {0}, false, -1},                // nothing paused, no device yet
  };
  for (const Case& c : cases) {
    CMidiPlayer midi;
    ASSERT_EQ(midi.Open("song.mid"), 0);
    std::vector<int> results;
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'P') results.push_back(midi.Play());
      if (*s == 'S') results.push_back(midi.Pause());
      if (*s == 'R') results.push_back(midi.Resume());
      Frames(5);
    }
    EXPECT_EQ(results, c.results) << c.steps;
    EXPECT_EQ(midi.IsPlay(), c.playing) << c.steps;
    EXPECT_EQ(midi.GetCurrentPos(), c.position) << c.steps;
  }
}

TEST_F(MidiTest, ALoopingSongRestartsAtItsLastTickAndAOneShotSongStops) {
  WriteFile("song.mid", ShortNoteSong());
  for (bool loop : {true, false}) {
    m_Out.clear();
    CMidiPlayer midi;
    ASSERT_EQ(midi.Open("song.mid"), 0);
    midi.SetLoopMode(loop);
    ASSERT_EQ(midi.Play(), 0);
    Frames(200);  // 4 s
    const std::size_t first = Onset(0);
    ASSERT_LT(first, 4410u) << loop;
    EXPECT_GT(Rms(100, 400), kSounds);
    EXPECT_LT(Rms(1300, 1500), kQuiet);
    if (loop) {
      // Each pass starts 66150 samples after the one before; the
      // synthesizer starts notes on its 64-sample blocks.
      const std::size_t second = Onset(1450), third = Onset(2950);
      EXPECT_NEAR(double(second - first), 66150.0, 64.0);
      EXPECT_NEAR(double(third - first), 132300.0, 64.0);
      EXPECT_GT(Rms(1600, 1900), kSounds);
      EXPECT_LT(Rms(2800, 3000), kQuiet);
      EXPECT_TRUE(midi.IsPlay());
      EXPECT_EQ(midi.GetCurrentPos(), 1000);  // 4000 - 2 x 1500
      EXPECT_EQ(midi.Stop(), 0);
      EXPECT_FALSE(midi.IsPlay());
    } else {
      EXPECT_FALSE(midi.IsPlay());
      EXPECT_LT(Rms(1500, 4000), kQuiet);
      // As stopped at its end: the position stays there, one resume plays
      // from there and ends at once.
      EXPECT_EQ(midi.GetCurrentPos(), 1500);
      EXPECT_EQ(midi.Resume(), 0);
      Frames(1);
      EXPECT_FALSE(midi.IsPlay());
    }
  }
}

TEST_F(MidiTest, ASongShorterThanASynthesizerBlockDoesNotLoop) {
  SmfTrack t;
  t.End(1);  // about 1 ms, 45 samples
  WriteFile("tiny.mid", Smf(480, {t}));
  CMidiPlayer midi;
  ASSERT_EQ(midi.Open("tiny.mid"), 0);
  midi.SetLoopMode(true);
  ASSERT_EQ(midi.Play(), 0);
  Frames(1);
  EXPECT_FALSE(midi.IsPlay());
  EXPECT_EQ(midi.GetCurrentPos(), 1);
}

TEST_F(MidiTest, PositionsFollowATempoChange) {
  WriteFile("song.mid", TempoChangeSong());
  CMidiPlayer midi;
  ASSERT_EQ(midi.Open("song.mid"), 0);
  EXPECT_EQ(midi.GetLength(), -1);  // the device opens at the first play
  ASSERT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.GetLength(), 1500);
  Frames(80);
  // The note at tick 1440 sounds 1.25 s in, not at 1.5 s as at one tempo
  // (FluidSynth's player starts notes on its 64-sample blocks and times
  // each tempo's segment from the block it saw the change in).
  const std::size_t onset = Onset(0, 20);
  EXPECT_GE(onset, 55125u);
  EXPECT_LT(onset, 55125u + 441);
  EXPECT_FALSE(midi.IsPlay());
  EXPECT_EQ(midi.GetCurrentPos(), 1500);

  // A seek lands on the tick of its time: the note again 250 ms later.
  m_Out.clear();
  ASSERT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.SetCurrentPos(1000), 0);
  EXPECT_EQ(midi.GetCurrentPos(), 1000);
  Frames(20);
  EXPECT_GE(Onset(0, 20), 11025u);
  EXPECT_LT(Onset(0, 20), 11025u + 441);
  EXPECT_EQ(midi.SetCurrentPos(1501), -1);

  // SMPTE time, 25 frames of 40 ticks: a note at tick 500 sounds at 0.5 s,
  // whatever the file's tempo events say.
  SmfTrack smpte;
  smpte.Tempo(0, 125000).Program(0, 0, 0).Note(500, 100, 0, 72).End(1000);
  WriteFile("smpte.mid", SmfHeader(0, 1, 0xE728) + smpte.Chunk());
  ASSERT_EQ(midi.Open("smpte.mid"), 0);
  m_Out.clear();
  ASSERT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.GetLength(), 1000);
  Frames(55);
  EXPECT_GE(Onset(0, 20), 22050u);
  EXPECT_LT(Onset(0, 20), 22050u + 441);
  EXPECT_FALSE(midi.IsPlay());
}

TEST_F(MidiTest, ASongInAFolderArchiveOrInMemoryPlaysFromItsBytes) {
  WriteFile("music.dat", BuildArchive(3, {{"song.mid", ShortNoteSong()}}));
  CMidiPlayer midi;
  ASSERT_EQ(midi.Open("music/song.mid"), 0);
  ASSERT_EQ(midi.Play(), 0);
  Frames(20);
  EXPECT_GT(Rms(100, 400), kSounds);
  EXPECT_EQ(midi.GetLength(), 1500);
  // Nothing was copied to a file.
  for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
    EXPECT_EQ(entry.path().filename(), "music.dat");

  // A song in the program's own memory plays the same way.
  const std::string song = TempoChangeSong();
  const std::string view = RegisterMemoryView(song.data(), static_cast<std::uint32_t>(song.size()));
  ASSERT_EQ(midi.Open(view.c_str()), 0);
  ASSERT_EQ(midi.Play(), 0);
  EXPECT_EQ(midi.GetLength(), 1500);
  midi.Close();
  UnregisterMemoryView(view);
}

TEST_F(MidiTest, FailuresAreLoggedWithTheirLines) {
  WriteFile("bad.mid", "MThd nonsense");
  ScopedRecordingLogger log;
  CMidiPlayer midi;
  EXPECT_EQ(midi.Open("missing.mid"), 1);
  EXPECT_TRUE(log.Contains("CMIDIOutputMCI::Openで読み込むファイルが無いmissing.mid"_sj));
  EXPECT_EQ(midi.Play(), 1);
  ASSERT_EQ(midi.Open("bad.mid"), 0);
  EXPECT_EQ(midi.Play(), 1);
  EXPECT_TRUE(log.Contains("CMIDIOutput::MIDIデバイスがオープンできない。"_sj));
  EXPECT_TRUE(log.Contains("bad.mid: "));
  EXPECT_FALSE(midi.IsPlay());
  EXPECT_EQ(midi.GetCurrentPos(), -1);
  EXPECT_EQ(midi.SetCurrentPos(0), -1);
  EXPECT_EQ(midi.Stop(), 1);
}

TEST_F(MidiTest, WithoutASoundFontTheNullDeviceAnswers) {
  ScopedRecordingLogger log;
  CMidiPlayer::SetSoundFont((m_Folder.Path() / "none.sf2").string());
  CMidiPlayer midi;
  CMidiPlayer::SetSoundFont(m_Font);
  EXPECT_TRUE(midi.HasNullDevice());
  EXPECT_TRUE(log.Contains("MIDI music is silent"));
  EXPECT_TRUE(log.Contains("FluidSynth: "));  // its own reason, through our logger
  WriteFile("song.mid", ShortNoteSong());
  struct Case {
    const char* name;
    int result;
    int expected;
  };
  const Case cases[] = {
      {"Open", midi.Open("song.mid"), 0}, {"Play", midi.Play(), 0},
      {"IsPlay", midi.IsPlay(), 0},       {"Pause", midi.Pause(), 0},
      {"Resume", midi.Resume(), 0},       {"Stop", midi.Stop(), 0},
      {"SetLoopMode", midi.SetLoopMode(true), 0},
      {"GetLoopMode", midi.GetLoopMode(), 1},
      {"GetCurrentPos", midi.GetCurrentPos(), -1},
      {"SetCurrentPos", midi.SetCurrentPos(10), -1},
      {"GetLength", midi.GetLength(), -1},
      {"SetVolume", midi.SetVolume(0), -1},
      {"GetVolume", midi.GetVolume(), -10000},
      {"Close", midi.Close(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  Frames(10);
  EXPECT_EQ(Peak(0, 200), 0);
}

// ---- through the BGM channel

TEST_F(MidiTest, ASecondMidiLoadStopsTheOnePlayingAtOnce) {
  WriteFile("a.mid", HeldSong());
  WriteFile("b.mid", ShortNoteSong());
  ZBgmChannel bgm;
  ASSERT_TRUE(bgm.Load("a.mid"));
  ASSERT_TRUE(bgm.Play(true));
  Frames(10);
  EXPECT_TRUE(bgm.IsPlay());
  ASSERT_TRUE(bgm.Load("b.mid"));
  EXPECT_FALSE(bgm.IsPlay());
  Frames(10);
  EXPECT_GT(Rms(50, 200), kSounds);
  EXPECT_LT(Peak(200, 400), kQuiet);
  ASSERT_TRUE(bgm.Play(false));
  Frames(10);
  EXPECT_GT(Rms(450, 600), kSounds);
}

TEST_F(MidiTest, AMidiFadeSilencesTheSynthLineAndStopRestoresIt) {
  WriteFile("a.mid", HeldSong());
  ZBgmChannel bgm;
  ASSERT_TRUE(bgm.Load("a.mid"));
  ASSERT_TRUE(bgm.Play(true));
  Frames(10);
  bgm.FadeOut(500);
  EXPECT_TRUE(bgm.IsFading());
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    bgm.Update();
  }
  // Halfway the line is near half; at the end silent.
  EXPECT_LT(Rms(200 + 400, 200 + 500), Rms(200, 300) * 0.7);
  EXPECT_GT(Rms(200 + 200, 200 + 300), kSounds);
  Frames(1);
  bgm.Update();
  EXPECT_FALSE(bgm.IsFading());
  EXPECT_FALSE(bgm.IsPlay());
  EXPECT_EQ(Peak(700, 720), 0);
  EXPECT_EQ(zvn::MixerLine(zvn::kSynthLine).left.load(), 0xFFFFu);
  EXPECT_EQ(zvn::MixerLine(zvn::kSynthLine).right.load(), 0xFFFFu);
  // The restored line carries the next play.
  ASSERT_TRUE(bgm.Play(true));
  Frames(10);
  EXPECT_GT(Rms(800, 920), kSounds);
}

}  // namespace
