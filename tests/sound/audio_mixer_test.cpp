// The mixer lines and the faders, on an injected clock.
#include "sound/audio_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/sound.h"
#include "sound/sound_mixer.h"

namespace {

// Keeps the volumes it is given.
class RecordingSound : public CSoundBase {
 public:
  int Open(const char*) override { return 0; }
  int Close() override { return 0; }
  int Play() override { return 0; }
  int Resume() override { return 0; }
  int Stop() override { return 0; }
  int Pause() override { return 0; }
  bool IsPlay() override { return true; }
  bool GetLoopMode() override { return false; }
  int SetLoopMode(bool) override { return 0; }
  int GetCurrentPos() override { return 0; }
  int SetCurrentPos(int) override { return 0; }
  int GetLength() override { return 0; }
  int SetVolume(int v) override {
    volumes.push_back(v);
    return 0;
  }
  // Before the first SetVolume this gives 0, which no fade test expects, so a fader that set
  // nothing would be noticed.
  int GetVolume() override { return volumes.empty() ? 0 : volumes.back(); }
  std::vector<int> volumes;
};

class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mixer lines are shared by the whole program, so each test starts with all of them at
    // full volume and unmuted.
    SetClock(&m_Clock);
    for (int line = 0; line < zvn::kMixerLines; ++line) SetLine(line, 0xFFFF, 0xFFFF);
  }
  // The clock is a member of the fixture and dies with it, so the pointer to it has to be
  // withdrawn first.
  void TearDown() override { SetClock(nullptr); }

  static void SetLine(int line, unsigned left, unsigned right) {
    zvn::MixerLine(line).left = left;
    zvn::MixerLine(line).right = right;
    zvn::MixerLine(line).mute = false;
  }
  // Copies the two atomic values into a plain pair that can be compared and printed.
  static std::pair<unsigned, unsigned> Line(int line) {
    return {zvn::MixerLine(line).left.load(), zvn::MixerLine(line).right.load()};
  }
  // Moving the clock does not change a volume by itself. The fade steps run as idle tasks, which
  // must therefore come after the advance.
  void After(int ms) {
    m_Clock.Advance(ms);
    RunIdleTasks();
  }

  ZVirtualClock m_Clock{1000};
};

TEST_F(FaderTest, ASoundFadeFallsLinearlyToSilence) {
  RecordingSound sound;
  CSoundFader fader;
  fader.target = &sound;
  fader.level = -1200;
  ASSERT_EQ(fader.FadeOut(1000), 0);
  EXPECT_EQ(sound.GetVolume(), -1200);
  After(500);
  // Halfway from -1200 to -10000: half of the 8800 between them is 4400, which gives -5600.
  EXPECT_EQ(sound.GetVolume(), -5600);
  After(500);
  EXPECT_EQ(sound.GetVolume(), -10000);
  After(1);
  EXPECT_FALSE(fader.IsFading());
  EXPECT_EQ(sound.GetVolume(), -10000);
  After(1);
  // The fade ends in one idle pass, and by the pass after it the task is gone from the list.
  EXPECT_EQ(GetIdleTaskCount(), 0);
  // Stop brings back the level the fade started from, even after the fade has finished.
  fader.Stop();
  EXPECT_EQ(sound.GetVolume(), -1200);
}

TEST_F(FaderTest, AFadeOfNoTimeEndsAtOnce) {
  RecordingSound sound;
  CSoundFader fader;
  fader.target = &sound;
  fader.level = -500;
  // Zero and negative times both jump to silence inside FadeOut, without waiting for an idle pass.
  for (int ms : {0, -20}) {
    fader.FadeOut(ms);
    EXPECT_FALSE(fader.IsFading());
    EXPECT_EQ(sound.GetVolume(), -10000);
  }
  CMixerFader lines;
  lines.FadeOutLine(zvn::kSynthLine, 0);
  EXPECT_FALSE(lines.IsFading(zvn::kSynthLine));
  EXPECT_EQ(Line(zvn::kSynthLine), std::make_pair(0u, 0u));
  lines.StopLine(zvn::kSynthLine);
  EXPECT_EQ(Line(zvn::kSynthLine), std::make_pair(0xFFFFu, 0xFFFFu));
}

TEST_F(FaderTest, ALineFadeScalesTheStoredValues) {
  // Unequal sides show that both are scaled by the same share: at half time 0x8000 becomes 0x4000
  // and 0x4000 becomes 0x2000.
  SetLine(2, 0x8000, 0x4000);
  CMixerFader fader;
  fader.FadeOutLine(2, 1000);
  EXPECT_TRUE(fader.IsFading(2));
  After(500);
  EXPECT_EQ(Line(2), std::make_pair(0x4000u, 0x2000u));
  After(501);
  EXPECT_FALSE(fader.IsFading(2));
  EXPECT_EQ(Line(2), std::make_pair(0u, 0u));
  fader.StopLine(2);
  EXPECT_EQ(Line(2), std::make_pair(0x8000u, 0x4000u));
  EXPECT_FALSE(fader.IsFading(7));
}

TEST_F(FaderTest, VolumesAndBalances) {
  CAudioMixer mixer;
  ASSERT_TRUE(mixer.IsOpened());
  // Volumes are limited to 0 through 0xFFFF and balances to -0x7FFF through 0x8000. A negative
  // balance lowers the left side and a positive one the right: -0x4000 at full volume leaves
  // 0x7FFE on the left. Reading back takes the louder side as the volume and works out the balance
  // from the difference, so at volume 0 the balance reads 0.
  struct Case {
    int volume, balance;
    unsigned left, right;
    int gotVolume, gotBalance;
  } cases[] = {
      {0x20000, -0x9000, 0, 0xFFFF, 0xFFFF, -0x7FFF},
      {0xFFFF, 0x9000, 0xFFFF, 0, 0xFFFF, 0x8000},
      {0x8000, 0, 0x8000, 0x8000, 0x8000, 0},
      {0xFFFF, -0x4000, 0x7FFE, 0xFFFF, 0xFFFF, -0x4000},
      {-5, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    ASSERT_EQ(mixer.SetVolume(1, c.volume, c.balance), 0);
    EXPECT_EQ(Line(1), std::make_pair(c.left, c.right));
    int volume = 0, balance = 0;
    ASSERT_EQ(mixer.GetVolume(1, volume, balance), 0);
    EXPECT_EQ(volume, c.gotVolume);
    EXPECT_EQ(balance, c.gotBalance);
  }
  int volume, balance;
  bool mute;
  // The valid lines are 0 to 3, and these are the nearest numbers outside them.
  for (int bad : {-1, 4}) {
    EXPECT_EQ(mixer.SetVolume(bad, 0, 0), -1);
    EXPECT_EQ(mixer.GetVolume(bad, volume, balance), -1);
    EXPECT_EQ(mixer.SetMute(bad, true), -1);
    EXPECT_EQ(mixer.GetMute(bad, mute), -1);
  }
}

// A mixer remembers volumes and mutes when it is created and puts them back when it is destroyed,
// which is why the inner blocks matter.
TEST_F(FaderTest, AClosedMixerLeavesTheLinesAsItFoundThem) {
  SetLine(3, 0x1000, 0x2000);
  {
    CAudioMixer mixer;
    mixer.SetVolume(3, 0xFFFF, 0);
    mixer.SetMute(3, true);
    mixer.SetMute(0, true);
  }
  EXPECT_EQ(Line(3), std::make_pair(0x1000u, 0x2000u));
  EXPECT_FALSE(zvn::MixerLine(3).mute);
  EXPECT_FALSE(zvn::MixerLine(0).mute);
  {
    // Stored values become the new baseline.
    CAudioMixer mixer;
    mixer.SetVolume(3, 0x3000, 0);
    mixer.SetMute(3, true);
    mixer.StoreVolumes();
    mixer.StoreMutes();
    // This change comes after the store, so it is undone at the end of the block and 0x3000
    // returns.
    mixer.SetVolume(3, 0xFFFF, 0);
  }
  EXPECT_EQ(Line(3), std::make_pair(0x3000u, 0x3000u));
  EXPECT_TRUE(zvn::MixerLine(3).mute);
  // Two mixers see the same lines.
  CAudioMixer a, b;
  // The mute is kept in the shared line and not in the mixer object, so b reads what a has set.
  a.SetMute(1, true);
  bool on = false;
  b.GetMute(1, on);
  EXPECT_TRUE(on);
}

}  // namespace
