// The call effects, the cut-in, the draw announcements, the popup and the
// riichi sticks on recording layer files.
#include <gtest/gtest.h>

#include <set>

#include "table_test_support.h"

#include "mahjong/match/view/effect_naki.h"
#include "platform/random.h"
#include "testing/fake_channel.h"

namespace {

using zvn::testing::RecordingErrorLogger;
using zvn::testing::CountingSe;
using zvn::testing::RecordingVoice;
using zvn::testing::TableTest;

const std::string kNakiFile = "MJ/麻雀効果鳴き.zan"_sj;
const std::string kRyukyokuFile = "MJ/麻雀流局.zan"_sj;
const std::string kStickFile = "MJ/麻雀リーチ棒.zmb"_sj;
const std::string kStickEffectFile = "MJ/麻雀リーチ棒効果.zan"_sj;
const std::string kCutInFile = "MJ/cutin.zan";

// Loads the five effect files on the layers the effects draw to, and puts recorders in place of
// the sound and voice services. The effect object is global and is replaced before and after each
// test.
class Effects : public TableTest {
 protected:
  Effects() {
    const std::pair<int, std::string> table[] = {{6, kStickFile},     {7, kStickEffectFile}, {9, kRyukyokuFile},
                                                 {15, kNakiFile},     {16, kCutInFile}};
    for (const auto& [layer, name] : table) layers.GetLayer(layer)->LoadReadyFile(name);
    layers.StartScreenTrans();
    Frames(20);
    files.log.clear();
    // A copy of the current services, so all but the sound and voice entries keep working. Its
    // address is handed out, which means the copy must stay alive as long as it is installed.
    services = MJServices();
    services.se = &sounds;
    services.voice = &voices;
    SetMJServices(&services);
    MJEffectNaki() = ZMJEffectNaki();
    // A fixed seed gives the same random numbers on each run.
    EngineRandom().SetSeed(5);
  }
  ~Effects() override {
    // Must happen before the member services is destroyed, since the installed pointer refers to
    // it.
    SetMJServices(&rig.services);
    MJEffectNaki() = ZMJEffectNaki();
  }
  std::vector<std::string> Log(const std::string& file, const std::string& op = "") const { return Ops(file, op); }
  // Frames of a loop until it reports its end; the count of frames run.
  template <typename Loop>
  int Run(Loop loop, int limit = 2000) {
    // The clock advances before each call, and the frame that reports the end is counted too. A
    // result equal to the limit means that the loop did not end by itself.
    int n = 0;
    while (n < limit) {
      Tick();
      ++n;
      if (loop() < 0) break;
    }
    return n;
  }
  int RunNaki() {
    return Run([] { return MJEffectNaki().NakiDrawExecuteLoop(); });
  }

  ZGameHostServices services;
  CountingSe sounds;
  RecordingVoice voices;
};

TEST_F(Effects, EveryKindShowsItsWordParticlesAndSound) {
  struct Case {
    int kind, word, base, variants, size, se;
  };
  // The word's animation is 42 + kind. The particle animations follow one another without gaps: 3
  // variants x 6 frames from 0, 2 x 6 from 18 and 2 x 6 from 30, where kinds 2, 3 and 4 share the
  // middle block.
  const Case cases[] = {{0, 42, 0, 3, 150, 6},  {1, 43, 0, 3, 150, 6},  {2, 44, 18, 2, 120, 3},
                        {3, 45, 18, 2, 120, 3}, {4, 46, 18, 2, 120, 3}, {5, 47, 30, 2, 150, 4}};
  for (const Case& c : cases) {
    files.log.clear();
    sounds.played.clear();
    MJEffectNaki().NakiDrawStart(0, c.kind, 0);
    EXPECT_EQ(Log(kNakiFile, "AnimSet(0,"), std::vector<std::string>{Op("AnimSet", {0, c.word})});
    EXPECT_EQ(Log(kNakiFile, "AnimSetPos(0,"), std::vector<std::string>{"AnimSetPos(0,280,376)"});
    const int frames = RunNaki();
    EXPECT_EQ(sounds.played, std::vector<int>{c.se}) << c.kind;
    // Particle animations: base + variant + frame x variants, frames 0..5.
    std::set<int> animes;
    for (const std::string& op : Log(kNakiFile, "AnimSet(")) {
      // "AnimSet(" is 8 characters long, and stoi stops at the comma, so this reads the handle.
      // Handle 0 is the word; the particles start at 1.
      const int handle = std::stoi(op.substr(8));
      if (handle == 0) continue;
      const int anime = std::stoi(op.substr(op.find(',') + 1));
      animes.insert(anime);
      // A particle keeps its variant through all frames, and the variant follows from the handle:
      // with 3 variants, handle 5 shows variant 1, so animations 1, 4, 7 and so on.
      EXPECT_EQ((anime - c.base) % c.variants, (handle - 1) % c.variants) << op;
    }
    EXPECT_EQ(*animes.begin(), c.base);
    // The last frame of the last variant must occur as well: for kind 0 that is 0 + 6 x 3 - 1 =
    // 17.
    EXPECT_EQ(*animes.rbegin(), c.base + 6 * c.variants - 1);
    // Every particle shown is started at the full size once.
    EXPECT_EQ(Log(kNakiFile, "AnimStart(").size() - 1, animes.empty() ? 0 : Log(kNakiFile, "AnimSet(").size() - 1);
    EXPECT_NE(std::find(files.log.begin(), files.log.end(), kNakiFile + "." + Op("DrawSetSize", {5, c.size, c.size})),
              files.log.end());
    // Word fade and clear at the end.
    EXPECT_EQ(Log(kNakiFile, "AnimPlay(0,").back(), "AnimPlay(0,-1)");
    // The particles are over after 23 frames at most, so the word has to outlast them.
    EXPECT_GT(frames, 23);
  }
}

TEST_F(Effects, ParticleSizeGrowsFromAThirdAndAHandleIsSetOnlyOnANewAnimation) {
  // The arguments below are row, particle, kind and time. Particle 7 has handle 8 and variant 1.
  MJEffectNaki().NakiDrawStart(0, 0, -1);
  files.log.clear();
  MJEffectNaki().NakiDrawExecuteLoopOne(0, 7, 0, 0);  // a third of S, truncated
  // A new animation is first set to the full 150 and started, and then gets its real size. At time
  // 0 that is 4900 x 150 / 14701 = 49. The position is the centre 140,426 less half the size, 24.
  EXPECT_EQ(Log(kNakiFile), (std::vector<std::string>{"AnimSet(8,1)", "DrawSetSize(8,150,150)", "AnimStart(8)",
                                                     "DrawSetSize(8,49,49)", "AnimSetPos(8,116,402)"}));
  files.log.clear();
  MJEffectNaki().NakiDrawExecuteLoopOne(0, 7, 0, 8);  // the same frame 0
  // The size at time t is ((198 - t) x t + 4900) / 14701 of the full one and reaches all of it at
  // t = 99. Multiplying before dividing keeps the precision: at t = 8 it is 963000 / 14701 = 65.
  // Halving is done by the doubled divisor, not on the truncated size.
  const int m = ((198 - 8) * 8 + 4900) * 150;
  EXPECT_EQ(Log(kNakiFile), (std::vector<std::string>{Op("DrawSetSize", {8, m / 14701, m / 14701}),
                                                     Op("AnimSetPos", {8, 140 - m / 29402, 426 - m / 29402})}));
  files.log.clear();
  MJEffectNaki().NakiDrawExecuteLoopOne(0, 7, 0, 98);
  // Time 98 is in the last frame, 5, so the animation is 1 + 5 x 3 = 16.
  EXPECT_EQ(Log(kNakiFile).front(), "AnimSet(8,16)");
  EXPECT_EQ(Log(kNakiFile, "DrawSetSize(").back(), "DrawSetSize(8,149,149)");  // S at 99
  files.log.clear();
  MJEffectNaki().NakiDrawExecuteLoopOne(0, 7, 0, 99);
  EXPECT_EQ(Log(kNakiFile), std::vector<std::string>{"AnimPlay(8,-1)"});
  RecordingErrorLogger log;
  // Kinds run from 0 to 5. Kind 6 must be reported under the method's name.
  MJEffectNaki().NakiDrawExecuteLoopOne(0, 7, 6, 10);
  EXPECT_EQ(log.m_Lines, std::vector<std::string>{"ZMJEffectNaki::NakiDrawExecuteLoopOne"});
}

TEST_F(Effects, BurstEndsWithin23FramesLeftToRightForTheUser) {
  for (int row = 0; row < 2; ++row) {
    MJEffectNaki().NakiDrawStart(row, 2, -1);
    // Cleared after the start, so the word's own AnimSet is gone and the first one found below
    // belongs to a particle.
    files.log.clear();
    int frames = 0;
    // Handles 1 and 40 are the two ends of the row of particles. Whichever side starts, the burst
    // is over when both are cleared.
    while (Log(kNakiFile, "AnimPlay(40,-1)").empty() || Log(kNakiFile, "AnimPlay(1,-1)").empty()) {
      MJEffectNaki().NakiDrawExecuteLoop();
      ASSERT_LT(++frames, 40);
    }
    // The sound frame, then at most 23 frames of particles.
    EXPECT_LE(frames, 1 + 23);
    // The first particle to appear: at the left for the user, the right for the computer.
    const std::string first = Log(kNakiFile, "AnimSet(").front();
    const int handle = std::stoi(first.substr(8));
    if (row == 0) {
      EXPECT_LT(handle, 20) << first;
    } else {
      EXPECT_GT(handle, 20) << first;
    }
    // Plays the word out to its end before the next round starts a new call.
    RunNaki();
  }
}

TEST_F(Effects, CutInOnlyForTheComputersRiichiWithCharacterZeroOrOne) {
  struct Case {
    int row, kind, chara;
    bool cutIn;
  };
  const Case cases[] = {{1, 5, 0, true}, {1, 5, 1, true}, {1, 5, 2, false}, {1, 5, -1, false},
                        {0, 5, 0, false}, {1, 4, 0, false}};
  for (const Case& c : cases) {
    files.log.clear();
    sounds.played.clear();
    MJEffectNaki().NakiDrawStart(c.row, c.kind, c.chara);
    EXPECT_LT(RunNaki(), 2000);
    EXPECT_EQ(!Log(kCutInFile).empty(), c.cutIn) << c.row << c.kind << c.chara;
    // With a cut-in, its sound 16 comes before the call's own sound; without one, the call's sound
    // is the first.
    EXPECT_EQ(sounds.played.front() == 16, c.cutIn);
  }
}

TEST_F(Effects, CutInTimelinesOfBothCharacters) {
  struct Case {
    int chara, frames, figure;
  };
  // Character 0: 1000 + 800 + 150 ms after the entry frame; character 1: 16
  // frames to 255, then 800 + 150 ms.
  const Case cases[] = {{0, 1 + 50 + 40 + 8, 300}, {1, 1 + 16 + 40 + 8, 1}};
  // At 20 ms a frame, 1000, 800 and 150 ms take 50, 40 and 8 frames, the last one rounded up from
  // 7.5. With the entry frame that makes 99 frames for character 0 and 65 for character 1.
  for (const Case& c : cases) {
    ZMJEffectCutIn cut;
    files.log.clear();
    cut.Start(c.chara);
    EXPECT_EQ(Run([&] { return cut.ExecuteLoop(); }), c.frames) << c.chara;
    // Character 0 comes in from the left edge, character 1 from the right edge of the 800 pixel
    // screen.
    const std::string x = c.chara == 0 ? "-600" : "800";
    const std::vector<std::string> entry = Log(kCutInFile);
    EXPECT_EQ(std::vector<std::string>(entry.begin(), entry.begin() + 10),
              (std::vector<std::string>{"AnimPlay(0,0)", "AnimSetPos(0,0,0)", "DrawSetAlpha(0,0)",
                                        Op("AnimPlay", {c.figure, 1}), "AnimSetPos(" + std::to_string(c.figure) + "," + x + ",0)",
                                        "AnimPlay(2,2)", "AnimSetPos(2," + x + ",0)", "AnimPlay(301,3)",
                                        "DrawSetSize(301,2400,600)", "AnimSetPos(301,0,0)"}));
    // Every handle in use is cleared at the end.
    std::map<int, int> last;
    for (const std::string& op : Log(kCutInFile, "AnimPlay("))
      last[std::stoi(op.substr(9))] = std::stoi(op.substr(op.find(',') + 1));
    for (const auto& [handle, anime] : last) EXPECT_EQ(anime, -1) << "handle " << handle;
    // Makes sure the figure was shown at all, since the loop above would also pass for a handle
    // that never appears.
    EXPECT_EQ(last.count(c.figure), 1u);
  }
  ZMJEffectCutIn none;
  // A character without a cut-in must end on the first call.
  none.Start(2);
  EXPECT_EQ(none.ExecuteLoop(), -1);
}

TEST_F(Effects, CutInEmitsAtMostOneSpritePerFrameAndNeverMoreThanTheSlots) {
  for (int period : {20, 120}) {
    frameRate.SetPeriod(period);
    ZMJEffectCutIn cut;
    files.log.clear();
    cut.Start(0);
    while (cut.ExecuteLoop() >= 0) {
    }
    int sprites = 0, most = 0, live = 0;
    for (const std::string& op : Log(kCutInFile, "AnimPlay(")) {
      const int handle = std::stoi(op.substr(9));
      // Sprites use the handles from 10 to 299; the background, the figures and the flash lie
      // outside.
      if (handle < 10 || handle >= 300) continue;
      const bool shown = op.find(",-1)") == std::string::npos;
      // Showing adds one and clearing takes one away, so live is the number of sprites on the
      // screen, and most is its highest value.
      live += shown ? 1 : -1;
      sprites += shown ? 1 : 0;
      most = std::max(most, live);
    }
    // 1000 ms of emission, one per 50 ms at most, and never two in a frame.
    EXPECT_EQ(sprites, period == 20 ? 20 : 9) << period;
    EXPECT_LE(most, ZMJEffectCutIn::kSlots);
    EXPECT_EQ(live, 0) << period;
  }
  frameRate.SetPeriod(20);
}

TEST_F(Effects, ALongFrameLeavesNoBacklogOfSprites) {
  ZMJEffectCutIn cut;
  cut.Start(0);
  cut.ExecuteLoop();
  // In 400 ms eight sprites would fall due. They must not be made up for afterwards, so the log is
  // cleared after the long frame and the frames that follow are counted.
  frameRate.SetPeriod(400);
  cut.ExecuteLoop();
  frameRate.SetPeriod(20);
  files.log.clear();
  // Ten 20 ms frames after it: 200 ms, four or five sprites.
  for (int i = 0; i < 10; ++i) cut.ExecuteLoop();
  int sprites = 0;
  for (const std::string& op : Log(kCutInFile, "AnimPlay(")) {
    const int handle = std::stoi(op.substr(9));
    if (handle >= 10 && handle < 300 && op.find(",-1)") == std::string::npos) ++sprites;
  }
  EXPECT_LE(sprites, 5);
  EXPECT_GE(sprites, 4);
}

TEST_F(Effects, DrawAnnouncementsWithTheirVoices) {
  MJEffectNaki().RyukyokuDrawStart(0, false);
  EXPECT_EQ(voices.events, (std::vector<std::string>{std::string("Load ") + "Voice/他_R02.ogg"_sj, "Play"}));
  EXPECT_EQ(sounds.played, std::vector<int>{10});
  // 6 frames to 84 by 16, 11 by 8, then 1000 ms.
  EXPECT_EQ(Run([] { return MJEffectNaki().RyukyokuDrawExecuteLoop(); }), 6 + 11 + 51);
  EXPECT_EQ(Log(kRyukyokuFile, "DrawSetSize(0,").back(), "DrawSetSize(0,280,100)");

  struct Case {
    int announcement;
    bool tenpai;
    std::string voice;
    int word, plate, image, plateImage, plateX, plateY;
  };
  // Handles and images depend on the announcement. The plate starts off the screen, on the right
  // for announcement 1 and on the left for 2.
  const Case cases[] = {{1, true, "Voice/他_R00.ogg"_sj, 4, 2, 1, 4, 800, 137},
                        {2, false, "Voice/他_R01.ogg"_sj, 3, 1, 2, 3, -600, 467}};
  for (const Case& c : cases) {
    files.log.clear();
    voices.events.clear();
    MJEffectNaki().RyukyokuDrawStart(c.announcement, c.tenpai);
    EXPECT_EQ(voices.events, (std::vector<std::string>{"Load " + c.voice, "Play"}));
    EXPECT_EQ(Log(kRyukyokuFile, "AnimPlay(" + std::to_string(c.word) + ","),
              std::vector<std::string>{Op("AnimPlay", {c.word, c.image})});
    EXPECT_EQ(Log(kRyukyokuFile, "AnimSetPos(" + std::to_string(c.plate) + ",").front(),
              Op("AnimSetPos", {c.plate, c.plateX, c.plateY}));
    EXPECT_EQ(Run([] { return MJEffectNaki().RyukyokuDrawExecuteLoop(); }), 10 + 46);
    // The plate travels 600 pixels inwards: from 800 to 200, or from -600 to 0.
    EXPECT_EQ(Log(kRyukyokuFile, "AnimSetPos(" + std::to_string(c.plate) + ",").back(),
              Op("AnimSetPos", {c.plate, c.plateX - (c.plateX > 0 ? 600 : -600), c.plateY}));
  }
  EXPECT_EQ(Log(kRyukyokuFile, "DrawSetSize(3,").back(), "DrawSetSize(3,200,50)");
  // There is no announcement 4, so the loop ends at once.
  MJEffectNaki().RyukyokuDrawStart(4, false);
  EXPECT_EQ(MJEffectNaki().RyukyokuDrawExecuteLoop(), -1);
}

TEST_F(Effects, ClosingWaitsForReleaseThenHoldsOrEndsOnAHeldButton) {
  struct Case {
    bool autoPlay;
    std::set<int> held;  // frames after the start
    int frames;
  };
  // Released after 3 frames; 1000 ms = 51 frames, 2000 ms = 101; 8 fade frames.
  const Case cases[] = {{true, {1, 2, 3}, 3 + 1 + 51 + 8}, {false, {1, 2, 3}, 3 + 1 + 101 + 8},
                        {false, {1, 2, 3, 10}, 3 + 1 + 5 + 1 + 8}};
  for (const Case& c : cases) {
    MJMetaCtrl().AutoPlay = c.autoPlay;
    // The clock runs on from case to case, so the held frames are entered relative to the current
    // one, and those of the last case are removed.
    const int base = input.frame;
    input.leftHoldFrames.clear();
    for (int f : c.held) input.leftHoldFrames.insert(base + f);
    files.log.clear();
    MJEffectNaki().RyukyokuDrawStart(3, false);
    EXPECT_EQ(Run([] { return MJEffectNaki().RyukyokuDrawExecuteLoop(); }), c.frames) << c.autoPlay;
    EXPECT_EQ(Log(kRyukyokuFile, "AnimPlay(").size(), 5u);
  }
  // This setting is global and would otherwise stay changed for later tests.
  MJMetaCtrl().AutoPlay = false;
}

TEST_F(Effects, PopupOpensInTenFramesThenStaysOrEndsOnAClick) {
  MJEffectNaki().PopupStart(true);
  EXPECT_EQ(Log(kNakiFile, "AnimSet("), (std::vector<std::string>{"AnimSet(55,64)", "AnimSet(66,60)"}));
  files.log.clear();
  // The loop returns 0 throughout the opening; a negative value would mean the end.
  for (int i = 0; i < 10; ++i) {
    Tick();
    EXPECT_EQ(MJEffectNaki().PopupExecuteLoop(), 0);
  }
  std::vector<std::string> copies;
  // One copy for each opening frame, on the handles 56 to 65 between the two set at the start.
  for (int c = 1; c <= 10; ++c) copies.push_back(Op("AnimPlay", {55 + c, 62}));
  EXPECT_EQ(Log(kNakiFile, "AnimPlay("), copies);
  EXPECT_EQ(Log(kNakiFile, "DrawSetSize(66,").back(), "DrawSetSize(66,160,80)");
  EXPECT_EQ(Log(kNakiFile, "AnimSetPos(66,").back(), "AnimSetPos(66,320,260)");
  // 4500 / 20 = 225 frames and the one that reports the end.
  EXPECT_EQ(Run([] { return MJEffectNaki().PopupExecuteLoop(); }), 226);  // 4500 ms

  MJEffectNaki().PopupStart(false);
  // The limit of 10 stops just after the opening. The click is then placed three frames ahead, and
  // the popup must end in exactly that frame.
  Run([] { return MJEffectNaki().PopupExecuteLoop(); }, 10);
  input.rightFrames = {input.frame + 3};
  EXPECT_EQ(Run([] { return MJEffectNaki().PopupExecuteLoop(); }), 3);
}

TEST_F(Effects, RiichiStickShrinksInTwentyFramesThenPlaysItsEffect) {
  for (bool special : {true, false}) {
    files.log.clear();
    MJEffectNaki().ReachBouStart(1, special);
    EXPECT_EQ(Run([] { return MJEffectNaki().ReachBouExecuteLoop(); }), 22);
    const std::vector<std::string> sizes = Log(kStickFile, "DrawSetSize(");
    ASSERT_EQ(sizes.size(), 21u);
    EXPECT_EQ(sizes[0], "DrawSetSize(1,354,30)");
    // The stick shrinks with the square of the remaining frames, from three times its final size:
    // 236 x 19 x 19 / 400 + 118 = 330 wide and 20 x 19 x 19 / 400 + 10 = 28 high after one frame.
    // Frame 20 leaves 118 x 10.
    EXPECT_EQ(sizes[1], Op("DrawSetSize", {1, 361 * 236 / 400 + 118, 361 * 20 / 400 + 10}));
    EXPECT_EQ(sizes[20], "DrawSetSize(1,118,10)");
    EXPECT_EQ(Log(kStickFile, "AnimSetPos(").back(), "AnimSetPos(1,668,232)");
    // The effect starts where the stick came to rest. The old animation is cleared first, and the
    // special flag selects animation 1 instead of 0.
    EXPECT_EQ(Log(kStickEffectFile), (std::vector<std::string>{"AnimPlay(1,-1)", Op("AnimSet", {1, special ? 1 : 0}),
                                                              "AnimSetPos(1,668,232)", "AnimStart(1)"}));
  }
  files.log.clear();
  // Clears the sticks and effects of both rows, although just row 1 was used here.
  MJEffectNaki().ReachBouClear();
  EXPECT_EQ(Log(kStickFile), (std::vector<std::string>{"AnimPlay(0,-1)", "AnimPlay(1,-1)"}));
  EXPECT_EQ(Log(kStickEffectFile), (std::vector<std::string>{"AnimPlay(0,-1)", "AnimPlay(1,-1)"}));
}

}  // namespace
