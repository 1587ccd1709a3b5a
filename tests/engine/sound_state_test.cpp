// The BGM, voice and sound-effect groups through the snapshot and a save
// slot: what plays looped comes back from its start, one-shot plays and
// fades do not, and a damaged group is refused before anything changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine_services.h"
#include "engine/save_archive.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "script/serializer.h"
#include "sound/audio_backend.h"
#include "sound/bgm_channel.h"
#include "sound/se_manager.h"
#include "sound/sound.h"
#include "sound/sound_settings.h"
#include "sound/voice_channel.h"
#include "testing/recording_logger.h"
#include "testing/script_fakes.h"
#include "testing/sound_encoders.h"

namespace {

using namespace zvn::testing;

// Runs the real channels and archive on a virtual clock and an offline backend, so a test decides
// exactly how much sound has played when a snapshot is taken.
class SoundState : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBaseFolder(m_Folder.Path().string() + "/");
    SetClock(&m_Clock);
    CDirectSound::SetBackend(&m_Backend);
    // The settings are shared by the whole process, so each test begins from default values.
    SoundSettings() = ZSoundSettings{};
    WaveFmt f;
    f.rate = 44100;
    for (const char* name : {"a.wav", "b.wav", "v.wav", "se/e.wav"})
      Write(name, MakeWave(f, PcmBytes(Tone(1, 44100, 1.0))));
    // The set names e.wav without a folder, yet the file lies in se/: names in a set are found
    // from the set's own place. Listing it twice gives two channels.
    m_Folder.Write("se/set.zse", {"$SEF = \"e.wav\",\"e.wav\""});
    m_Bgm = m_Factory.CreateBgmChannel();
    m_Voice = m_Factory.CreateVoiceChannel();
    m_Se = m_Factory.CreateSeManager();
    m_Archive.SetParts({m_Factory.BgmSnapshot(), m_Factory.VoiceSnapshot(), m_Factory.SeSnapshot()});
    m_Archive.SetDataPrefix(m_Folder.Path().string() + "/save_");
  }
  void TearDown() override {
    // The channels go first, while the backend and clock they use are still installed. The two
    // global pointers are then cleared, because the objects behind them are members that end with
    // the fixture.
    m_Se.reset();
    m_Voice.reset();
    m_Bgm.reset();
    CDirectSound::SetBackend(nullptr);
    SetClock(nullptr);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((m_Folder.Path() / name).parent_path());
    std::ofstream(m_Folder.Path() / name, std::ios::binary) << bytes;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // One frame is 20 ms, which at 44100 Hz is 882 samples. Clock and backend must advance by
      // the same span, or playback and time would drift apart.
      m_Clock.Advance(20);
      RunIdleTasks();
      m_Backend.Pull(882);
      m_Bgm->Update();
      m_Voice->Update();
      m_Se->Update();
    }
  }
  ZBgmChannel& Bgm() { return static_cast<ZBgmChannel&>(*m_Bgm); }
  ZVoiceChannel& Voice() { return static_cast<ZVoiceChannel&>(*m_Voice); }
  ZSeManager& Se() { return static_cast<ZSeManager&>(*m_Se); }

  TempFolder m_Folder;
  ZVirtualClock m_Clock;
  ZOfflineAudioBackend m_Backend;
  ZEngineServiceFactory m_Factory{false};
  std::unique_ptr<ZBgmChannelInterface> m_Bgm;
  std::unique_ptr<ZVoiceChannelInterface> m_Voice;
  std::unique_ptr<ZSeManagerInterface> m_Se;
  // Declared after the factory, so it is destroyed before the snapshot parts it points to.
  ZSaveArchive m_Archive;
};

TEST_F(SoundState, LoopedItemsComeBackFromTheirStart) {
  Bgm().Load("a.wav");
  Bgm().Play(true);
  Bgm().Load("b.wav");  // the ready item comes back ready
  Bgm().SetFadeSpeed(700);
  Voice().Load("v.wav");
  Voice().Play(true);
  Se().SetFile("se/set.zse");
  Se().PlayLoop(0);
  Se().Play(1);
  // Ten frames are 200 ms, or 8820 samples, so a position below 20 after the load shows a restart
  // and not a resumed play.
  Frames(10);
  m_Archive.TakeSnapshot();
  ASSERT_TRUE(m_Archive.SaveSlot(3));

  // Everything saved is now changed, so the checks after the load can't pass on leftover state.
  Bgm().Stop();
  Bgm().Play(false);  // b.wav becomes current
  Bgm().SetFadeSpeed(100);
  Voice().Stop();
  Se().SetFile("se/e.wav");
  ASSERT_TRUE(m_Archive.LoadSlot(3));
  EXPECT_EQ(Bgm().GetFileName(), "a.wav");
  EXPECT_TRUE(Bgm().IsPlay());
  EXPECT_LT(Bgm().CurrentStream().GetCurrentPos(), 20);
  EXPECT_EQ(Bgm().GetFadeSpeed(), 700);
  // Play takes the ready item, so getting b.wav here shows that the waiting item was restored
  // beside the playing one.
  Bgm().Play(false);
  EXPECT_EQ(Bgm().GetFileName(), "b.wav");
  EXPECT_TRUE(Voice().IsPlay());
  EXPECT_EQ(Voice().GetFileName(), "v.wav");
  EXPECT_EQ(Se().GetFileName(), "se/set.zse");
  ASSERT_EQ(Se().GetChannelCount(), 2);
  EXPECT_TRUE(Se().GetChannel(0)->IsPlay());
  // Channel 1 was played once, not looped, so it returns loaded but stopped.
  EXPECT_FALSE(Se().GetChannel(1)->IsPlay());

  // A single sound file's channel comes back too.
  Se().SetFile("se/e.wav");
  Se().PlayLoop(0);
  m_Archive.TakeSnapshot();
  ASSERT_TRUE(m_Archive.SaveSlot(4));
  Se().SetFile("se/set.zse");
  ASSERT_TRUE(m_Archive.LoadSlot(4));
  EXPECT_EQ(Se().GetChannelCount(), 1);
  EXPECT_TRUE(Se().GetChannel(0)->IsPlay());
}

TEST_F(SoundState, FadesAndOneShotPlaysComeBackStopped) {
  Bgm().Load("a.wav");
  Bgm().Play(true);
  // The loop is fading when the snapshot is taken, so only its file name comes back, not the play.
  Bgm().FadeOut(-1);
  Voice().Load("v.wav");
  Voice().Play(false);
  Se().SetFile("se/set.zse");
  Se().PlayLoop(0);
  Se().FadeOut(0, -1);
  Frames(2);
  m_Archive.TakeSnapshot();
  ASSERT_TRUE(m_Archive.SaveSlot(3));
  ASSERT_TRUE(m_Archive.LoadSlot(3));
  EXPECT_EQ(Bgm().GetFileName(), "a.wav");
  EXPECT_FALSE(Bgm().IsPlay());
  EXPECT_EQ(Voice().GetFileName(), "v.wav");
  EXPECT_FALSE(Voice().IsPlay());
  EXPECT_FALSE(Se().GetChannel(0)->IsPlay());
}

// Writes a group of the tag that ends early.
class ShortGroup : public ZSnapshotPart {
 public:
  explicit ShortGroup(const char* tag) : m_Tag(tag) {}
  void SaveState(ZSerialize& s) override {
    std::string name = "a.wav";
    s.SetMode(true);
    s.Start(m_Tag, 0);
    s.Set(name, "m_FileName");
    s.End();
  }
  // The loading side is empty since this part is only used to write a slot.
  void LoadState(ZSerialize&) override {}
  void TrialLoad(ZSerialize&) override {}

 private:
  const char* m_Tag;
};

TEST_F(SoundState, ADamagedGroupIsRefusedWithNothingChanged) {
  Bgm().Load("b.wav");
  Bgm().Play(true);
  Se().SetFile("se/set.zse");
  Se().PlayLoop(1);
  for (const char* tag : {"BGM", "VOI", "SND"}) {
    SCOPED_TRACE(tag);
    ShortGroup damaged(tag);
    std::vector<ZSnapshotPart*> parts;
    // Exactly one of the three parts is swapped, in the usual order: for "VOI" the list is BGM,
    // damaged, SE.
    for (ZSnapshotPart* p : {m_Factory.BgmSnapshot(), m_Factory.VoiceSnapshot(), m_Factory.SeSnapshot()})
      parts.push_back(std::string(tag) == (p == m_Factory.BgmSnapshot() ? "BGM" : p == m_Factory.VoiceSnapshot() ? "VOI" : "SND")
                          ? &damaged
                          : p);
    m_Archive.SetParts(parts);
    m_Archive.TakeSnapshot();
    ASSERT_TRUE(m_Archive.SaveSlot(7));
    // The real parts must return before the load: the damaged one would accept its own group, and
    // it dies at the end of this pass.
    m_Archive.SetParts({m_Factory.BgmSnapshot(), m_Factory.VoiceSnapshot(), m_Factory.SeSnapshot()});
    ScopedRecordingLogger log;
    // With "SND" the two groups before it are intact, and the slot is still refused as a whole.
    EXPECT_FALSE(m_Archive.LoadSlot(7));
    EXPECT_EQ(Bgm().GetFileName(), "b.wav");
    EXPECT_TRUE(Bgm().IsPlay());
    EXPECT_TRUE(Se().GetChannel(1)->IsPlay());
  }
}

}  // namespace
