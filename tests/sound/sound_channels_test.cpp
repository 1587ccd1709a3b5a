// The BGM, voice and sound-effect channels on our mixer, rendered offline
// on the virtual clock from WAVE files the tests write: every play lands
// at the sample of its clock reading.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "script/script_file.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/se_manager.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"
#include "sound/sound_settings.h"
#include "sound/voice_channel.h"
#include "testing/offline_sound.h"
#include "testing/recording_logger.h"
#include "testing/script_fakes.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

constexpr int kFrame = 882;  // samples of a 20 ms frame at 44.1 kHz

// Mono 44.1 kHz: sample i is base + i, so every position shows.
std::vector<std::int16_t> Counting(int frames, int base) {
  std::vector<std::int16_t> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>(base + i % 1000);
  return s;
}

class ChannelTest : public OfflineSoundTest {
 protected:
  void SetUp() override {
    OfflineSoundTest::SetUp();
    // Full volume: the mix is the sum of the samples.
    SoundSettings().musicMaxVolume = 0;
    SoundSettings().seMaxVolume = 0;
  }

  void WriteWave(const std::string& name, const std::vector<std::int16_t>& samples) {
    WaveFmt f;
    f.rate = 44100;
    WriteFile(name, MakeWave(f, PcmBytes(samples)));
  }
  void WriteText(const std::string& name, const std::vector<std::string>& lines) { m_Folder.Write(name, lines); }
};

// ---- BGM

TEST_F(ChannelTest, TrackNamesGoToTheFirstTrackFileThatExists) {
  struct Case {
    std::vector<std::string> files;
    std::string expected;
  };
  const Case cases[] = {
      {{"005.ogg.sli", "005.wav.sli", "005.ogg", "005.wav", "005.mid"}, "Track/005.ogg.sli"},
      {{"005.wav.sli", "005.ogg", "005.wav"}, "Track/005.wav.sli"},
      {{"005.ogg", "005.wav"}, "Track/005.ogg"},
      {{"005.wav", "005.mid"}, "Track/005.wav"},
      {{"005.mid"}, "Track/005.mid"},
      {{"015.wav", "05.wav"}, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_Folder.Path() / "Track");
    for (const std::string& f : c.files) WriteFile("Track/" + f, "x");
    EXPECT_EQ(ZBgmChannel::TrackToFile(5), c.expected) << c.files.front();
  }
  // Through Load, with the CD setting on or off: the drive is missing, so
  // the one failed open is logged once and the track file plays.
  std::filesystem::remove_all(m_Folder.Path() / "Track");
  WriteWave("Track/005.wav", Counting(441, 100));
  for (bool useCD : {false, true}) {
    ZBgmChannel::ForgetCDMissing();
    SoundSettings().useCD = useCD;
    ScopedRecordingLogger log;
    ZBgmChannel bgm;
    EXPECT_TRUE(bgm.Load(":5"));
    EXPECT_TRUE(bgm.Load(":5"));
    EXPECT_TRUE(bgm.Play(false));
    EXPECT_EQ(bgm.GetFileName(), ":5");
    EXPECT_EQ(bgm.CurrentStream().GetFileName(), "Track/005.wav");
    int opens = 0;
    for (const std::string& m : log.messages) opens += m.find("CCDDA::OpenでMCI_OPENに失敗"_sj) != std::string::npos;
    EXPECT_EQ(opens, useCD ? 1 : 0);
    EXPECT_TRUE(bgm.IsPlay());
  }
}

TEST_F(ChannelTest, BadTrackNamesAndMissingTracks) {
  ScopedRecordingLogger log;
  EXPECT_EQ(ZBgmChannel::ParseTrackNo(":12345"), 0);
  EXPECT_TRUE(log.Contains("トラック番号の指定に誤りがある"_sj));
  EXPECT_EQ(ZBgmChannel::ParseTrackNo(":7"), 7);
  EXPECT_EQ(ZBgmChannel::ParseTrackNo(":123"), 123);
  // A track without a file is silent, with one line naming it; the current
  // item plays on.
  WriteWave("a.wav", Counting(44100, 0));
  ZBgmChannel bgm;
  ASSERT_TRUE(bgm.Load("a.wav"));
  bgm.Play(true);
  log.messages.clear();
  EXPECT_FALSE(bgm.Load(":9"));
  EXPECT_EQ(log.messages.size(), 1u);
  EXPECT_TRUE(log.Contains("track 9"));
  bgm.Play(true);
  EXPECT_EQ(bgm.GetFileName(), "a.wav");
  EXPECT_TRUE(bgm.IsPlay());
}

TEST_F(ChannelTest, BgmRefusesWhatItCannotPlay) {
  WriteWave("x.mp3", Counting(441, 0));
  WriteFile("x.mp3.sli", "LoopStart=0\r\nLoopLength=10\r\n");
  WriteFile("junk.wav", "not a sound at all");
  ScopedRecordingLogger log;
  ZBgmChannel bgm;
  EXPECT_FALSE(bgm.Load("x.mp3.sli"));
  EXPECT_FALSE(bgm.Load("x.txt"));
  EXPECT_FALSE(bgm.Load(""));
  // No reader takes it: the empty player becomes current and nothing starts.
  EXPECT_FALSE(bgm.Load("junk.wav"));
  bgm.Play(false);
  EXPECT_FALSE(bgm.IsPlay());
  // Disabled: success, and nothing sounds.
  WriteWave("a.wav", Counting(4410, 100));
  bgm.SetEnabled(false);
  EXPECT_TRUE(bgm.Load("a.wav"));
  EXPECT_TRUE(bgm.Play(true));
  EXPECT_FALSE(bgm.IsPlay());
  Frames(2);
  for (std::int16_t s : m_Out) ASSERT_EQ(s, 0);
}

TEST_F(ChannelTest, FadeOutStopsTheItemAtTheNextUpdate) {
  WriteWave("a.wav", Counting(44100, 1000));
  SoundSettings().musicMaxVolume = -1200;
  ZBgmChannel bgm;
  ASSERT_TRUE(bgm.Load("a.wav"));
  bgm.Play(true);
  bgm.FadeOut(-1);
  EXPECT_TRUE(bgm.IsFading());
  Frames(50);  // 1000 ms: half way from -1200 to -10000
  EXPECT_EQ(bgm.CurrentStream().GetVolume(), -5600);
  Frames(50);
  bgm.Update();
  EXPECT_TRUE(bgm.IsPlay()) << "the update that sees the end stops it";
  Frames(1);
  bgm.Update();
  EXPECT_FALSE(bgm.IsFading());
  EXPECT_FALSE(bgm.IsPlay());
  // Stop put the level back for the next play.
  EXPECT_EQ(bgm.CurrentStream().GetVolume(), -1200);
}

TEST_F(ChannelTest, WaitsHoldUntilTheTimeOrTheEnd) {
  WriteWave("short.wav", Counting(4410, 0));  // 100 ms
  ZBgmChannel bgm;
  // Nothing plays: the time counts from the last Play.
  bgm.Load("short.wav");
  bgm.Play(false);
  Frames(10);
  bgm.Update();
  ASSERT_FALSE(bgm.IsPlay());
  bgm.WaitEnd(300);
  int frames = 0;
  for (; bgm.IsWaiting() && frames < 100; ++frames) {
    Frame();
    bgm.Update();
  }
  EXPECT_EQ(frames, 6);  // 200 ms gone, > 300 after six more frames
  // Playing once: until its end.
  bgm.Play(false);
  bgm.WaitEnd(5000);
  for (frames = 0; bgm.IsWaiting() && frames < 100; ++frames) {
    Frame();
    bgm.Update();
  }
  // The mix notices the end in the frame after its last sample.
  EXPECT_EQ(frames, 6);
  // Looped: never.
  bgm.Play(true);
  bgm.WaitEnd(0);
  for (frames = 0; bgm.IsWaiting() && frames < 100; ++frames) {
    Frame();
    bgm.Update();
  }
  EXPECT_EQ(frames, 100);
  bgm.Stop();
  bgm.Update();
  EXPECT_FALSE(bgm.IsWaiting());
}

TEST_F(ChannelTest, LoopFileRepeatsItsRegion) {
  const auto sound = Counting(1500, 0);
  WriteWave("m.wav", sound);
  struct Case {
    std::string keys;
    int start;
    int end;  // 0: the whole sound loops
    bool logged;
  };
  const Case cases[] = {
      {"LoopStart=500\r\nLoopLength=400\r\n", 500, 900, false},
      {"LoopStart=1000\r\nLoopLength=500\r\n", 1000, 1500, false},
      {"", 0, 0, false},
      {"LoopStart=-1\r\nLoopLength=400\r\n", 0, 0, true},
      {"LoopStart=500\r\nLoopLength=0\r\n", 0, 0, true},
      {"LoopStart=1000\r\nLoopLength=501\r\n", 0, 0, true},
      {"LoopStart=500\r\n", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteFile("m.wav.sli", c.keys);
    ScopedRecordingLogger log;
    m_Out.clear();
    {
      ZBgmChannel bgm;
      ASSERT_TRUE(bgm.Load("m.wav.sli"));
      bgm.Play(true);
      Frames(6);
    }
    EXPECT_EQ(log.Contains("m.wav.sli"), c.logged);
    const int start = c.end ? c.start : 0;
    const int end = c.end ? c.end : 1500;
    std::vector<std::int16_t> expected;
    for (int i = 0; expected.size() < m_Out.size(); ++i) expected.push_back(sound[i < end ? i : start + (i - end) % (end - start)]);
    ASSERT_EQ(m_Out, expected);
  }
  // Played once, the sound runs to its end.
  WriteFile("m.wav.sli", "LoopStart=500\r\nLoopLength=400\r\n");
  m_Out.clear();
  ZBgmChannel bgm;
  bgm.Load("m.wav.sli");
  bgm.Play(false);
  Frames(2);
  EXPECT_EQ(std::vector<std::int16_t>(m_Out.begin(), m_Out.begin() + 1500), sound);
  EXPECT_EQ(m_Out[1500], 0);
}

// ---- Voice

TEST_F(ChannelTest, VoicePrefixesSilenceCharacters) {
  struct Case {
    std::string name;
    std::vector<std::string> prefixes;
    std::string switches;
    bool silenced;
  };
  const std::string kanjiA = "\x88\x9f_";  // a kanji whose trail byte is no letter
  const std::string trailA = "\x83\x41";   // trail byte 'A'
  const std::string traila = "\x83\x61";   // trail byte 'a': another character
  const Case cases[] = {
      {"b_012.ogg", {"A_", "B_"}, "DE", true},
      {"A_001.ogg", {"A_", "B_"}, "DE", false},
      {"a_001.ogg", {"A_", "B_"}, "ED", true},
      {"B_001.ogg", {"A_", "B_"}, "E", false},
      {"A_001.ogg", {"A_"}, "", false},
      {"A_001.ogg", {}, "EEE", false},
      {kanjiA + "1.ogg", {kanjiA}, "E", true},
      {traila + "1.ogg", {trailA}, "E", false},
      {trailA + "1.ogg", {trailA}, "E", true},
      {"A", {"A_"}, "E", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZVoiceChannel::IsSilenced(c.name, c.prefixes, c.switches), c.silenced) << c.name << " " << c.switches;

  // A skipped voice becomes current without sound; its wait ends at the
  // next update.
  WriteWave("b_012.wav", Counting(44100, 100));
  WriteWave("A_001.wav", Counting(882 * 3, 100));
  SoundSettings().voicePrefixes = {"A_", "B_"};
  SoundSettings().voiceSwitches = "DE";
  ZVoiceChannel voice;
  EXPECT_TRUE(voice.Load("b_012.wav"));
  EXPECT_TRUE(voice.Play(false));
  EXPECT_EQ(voice.GetFileName(), "b_012.wav");
  EXPECT_FALSE(voice.IsPlay());
  voice.WaitEnd(0);
  voice.SetWait(0);
  Frame();
  voice.Update();
  EXPECT_FALSE(voice.IsWaiting());
  for (std::int16_t s : m_Out) ASSERT_EQ(s, 0);
  voice.Load("A_001.wav");
  voice.Play(false);
  EXPECT_TRUE(voice.IsPlay());
}

TEST_F(ChannelTest, VoicePlaysOnceOrLoopsUntilStopped) {
  WriteWave("v.wav", Counting(882, 100));
  ZVoiceChannel voice;
  voice.Load("v.wav");
  voice.Play(false);
  Frames(3);
  EXPECT_FALSE(voice.IsPlay());
  EXPECT_EQ(std::vector<std::int16_t>(m_Out.begin(), m_Out.begin() + 882), Counting(882, 100));
  EXPECT_EQ(m_Out[882], 0);
  // Without a new Load, Play starts the current voice again; looped it
  // goes on until Stop.
  voice.Play(true);
  Frames(5);
  EXPECT_TRUE(voice.IsPlay());
  voice.Stop();
  Frames(2);
  EXPECT_FALSE(voice.IsPlay());
  // A new voice ends the one before it.
  WriteWave("w.wav", Counting(44100, 3000));
  voice.Load("v.wav");
  voice.Play(true);
  voice.Load("w.wav");
  voice.Play(false);
  EXPECT_EQ(voice.GetFileName(), "w.wav");
  m_Out.clear();
  Frames(3);
  EXPECT_EQ(m_Out.back(), 3000 + (3 * 882 - 1) % 1000);
}

// ---- Sound effects

class SeTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    WriteWave("se/a.wav", Counting(kFrame, 1000));
    WriteWave("se/c.wav", Counting(882 * 6, 100));
  }
  void TearDown() override {
    // The players go while the clock is still the test's.
    se.Clear();
    ChannelTest::TearDown();
  }
  void Define(const std::vector<std::string>& lines) {
    WriteText("se/set.zse", lines);
    se.SetFile("se/set.zse");
  }
  ZSeManager se;
};

TEST_F(SeTest, ChannelsFromTheFileList) {
  Define({"$SEF = \"a.wav\",\"\",\"c.wav\""});
  ASSERT_EQ(se.GetChannelCount(), 3);
  EXPECT_EQ(se.GetChannel(1)->GetFileName(), "");
  se.Play(1);
  se.PlayLoop(1);
  Frame();
  for (std::int16_t s : m_Out) ASSERT_EQ(s, 0);
  se.Play(0);
  se.Play(7);
  se.Play(-1);
  EXPECT_TRUE(se.GetChannel(0)->IsPlay());
  // A file no reader takes leaves its channel silent for good.
  WriteFile("se/bad.wav", "junk");
  Define({"$SEF = \"bad.wav\""});
  se.Play(0);
  EXPECT_EQ(se.GetChannel(0)->GetFileName(), "");
  EXPECT_FALSE(se.GetChannel(0)->IsPlay());
}

TEST_F(SeTest, SpacingDropsPlaysTooCloseTogether) {
  Define({"$SEF = \"c.wav\"", "#SEM = 0, 3"});
  std::vector<int> started;
  for (int f = 1; f <= 4; ++f) {
    const int before = se.GetChannel(0)->GetPlayerCount();
    se.Play(0);
    if (se.GetChannel(0)->GetPlayerCount() > before) started.push_back(f);
    se.Update();
    Frame();
  }
  EXPECT_EQ(started, (std::vector<int>{1, 4}));
  // Both play: the second starts three frames later, on top of the first.
  EXPECT_EQ(m_Out[0], 100);
  EXPECT_EQ(m_Out[3 * kFrame], 100 + (3 * kFrame) % 1000 + 100);
  // Finished players go, the main one stays.
  Frames(10);
  se.Update();
  EXPECT_EQ(se.GetChannel(0)->GetPlayerCount(), 1);
}

TEST_F(SeTest, SinglePlayerQueuesRepeatsUpToItsLimit) {
  for (int limit : {2, -1}) {
    SCOPED_TRACE(limit);
    Define({"$SEF = \"a.wav\"", "#SEE = 0", "#SES = 0, " + std::to_string(limit)});
    m_Out.clear();
    for (int i = 0; i < 5; ++i) se.Play(0);
    int starts = 0;
    for (int f = 0; f < 30; ++f) {
      se.Update();
      const std::size_t at = m_Out.size();
      Frame();
      for (std::size_t i = at; i < m_Out.size(); ++i) starts += m_Out[i] == 1000;
    }
    EXPECT_EQ(starts, limit < 0 ? 5 : 3);
    EXPECT_EQ(se.GetChannel(0)->GetPlayerCount(), 1);
  }
}

TEST_F(SeTest, StopClearsTheQueuedLoop) {
  Define({"$SEF = \"a.wav\"", "#SEE = 0", "#SES = 0, 3"});
  se.Play(0);
  se.PlayLoop(0);  // queued while playing: the repeat loops
  se.Play(0);
  se.Stop(0);
  Frame();
  se.Update();
  // After Stop the channel plays again, once.
  se.Play(0);
  EXPECT_TRUE(se.GetChannel(0)->IsPlay());
  Frames(3);
  se.Update();
  EXPECT_FALSE(se.GetChannel(0)->IsPlay());
}

TEST_F(SeTest, GroupsStopEachOther) {
  Define({"$SEF = \"c.wav\",\"a.wav\",\"c.wav\"", "#SEG = 0, 0, 1, 0"});
  se.Play(0);
  se.Play(2);
  EXPECT_TRUE(se.GetChannel(0)->IsPlay());
  se.Play(1);
  EXPECT_FALSE(se.GetChannel(0)->IsPlay());
  EXPECT_TRUE(se.GetChannel(1)->IsPlay());
  EXPECT_TRUE(se.GetChannel(2)->IsPlay());
  // A looped play looks at no group.
  se.PlayLoop(0);
  EXPECT_TRUE(se.GetChannel(1)->IsPlay());
}

TEST_F(SeTest, IncompletePairsEndTheDefinition) {
  struct Case {
    std::vector<std::string> lines;
    int spacing;
    int fade;
    int group;
    bool preloaded;
  };
  const Case cases[] = {
      {{"$SEF = \"a.wav\"", "#SEM = 0, 4", "#SET = 0, 500", "#SEG = 0, 2"}, 4, 500, 2, true},
      {{"$SEF = \"a.wav\"", "#SES = 0, 1, 0", "#SEM = 0, 4", "#SEG = 0, 2"}, 1, 2000, -1, false},
      {{"$SEF = \"a.wav\"", "#SEM = 0, 4, 0", "#SET = 0, 500", "#SEG = 0, 2"}, 4, 2000, -1, false},
      {{"$SEF = \"a.wav\"", "#SET = 0, 500, 0", "#SEG = 0, 2"}, 1, 500, 2, true},
      {{"$SEF = \"a.wav\"", "#SET = 5, 500, -1, 700", "#SEP = 0"}, 1, 2000, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    ScopedRecordingLogger log;
    Define(c.lines);
    const ZSeChannel& ch = *se.GetChannel(0);
    EXPECT_EQ(ch.spacing, c.spacing);
    EXPECT_EQ(ch.fadeTime, c.fade);
    EXPECT_EQ(ch.group, c.group);
    EXPECT_EQ(ch.GetPlayerCount(), c.preloaded ? 1 : 0);
  }
}

TEST_F(SeTest, FadesStopTheChannelAndGoWithTheirPlayers) {
  Define({"$SEF = \"c.wav\"", "#SET = 0, 40"});
  se.Play(0);
  se.FadeOut(0, -1);
  se.FadeOut(0, -1);  // replaces the fader, does not stack one
  se.Update();
  Frame();
  se.Update();
  EXPECT_TRUE(se.GetChannel(0)->IsPlay());
  Frames(2);
  se.Update();
  EXPECT_FALSE(se.GetChannel(0)->IsPlay());
  EXPECT_FALSE(se.GetChannel(0)->IsFading());
  // Players of a multi-player channel fading while they end: the finished
  // ones go with their faders.
  Define({"$SEF = \"a.wav\"", "#SET = 0, 1000"});
  se.Play(0);
  se.Update();
  se.Play(0);
  se.FadeOut(0, -1);
  for (int f = 0; f < 60; ++f) {
    Frame();
    se.Update();
  }
  EXPECT_EQ(se.GetChannel(0)->GetPlayerCount(), 1);
  EXPECT_EQ(GetIdleTaskCount(), 0);
  se.Clear();
  EXPECT_EQ(se.GetChannelCount(), 0);
}

TEST_F(SeTest, DisabledManagerPlaysOnlyLoops) {
  Define({"$SEF = \"a.wav\",\"c.wav\""});
  se.SetEnabled(false);
  se.Play(0);
  EXPECT_FALSE(se.GetChannel(0)->IsPlay());
  se.PlayLoop(1);
  EXPECT_TRUE(se.GetChannel(1)->IsPlay());
  se.SetFile("se/a.wav");
  EXPECT_EQ(se.GetChannelCount(), 2) << "a disabled manager loads nothing";
}

}  // namespace
