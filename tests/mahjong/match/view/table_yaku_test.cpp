// The win screen on a recording layer file: the lines and images built from
// evaluation blocks, the frames of every state with a voice of a given
// length, the skip, the closing by click and under AutoPlay, the refusal.
#include <gtest/gtest.h>

#include <map>

#include "table_test_support.h"

#include "mahjong/rules/ai_assist.h"

namespace {

using zvn::testing::CountingSe;
using zvn::testing::RecordingErrorLogger;
using zvn::testing::RecordingVoice;
using zvn::testing::TableTest;

// Ops matches log lines by this name as a prefix, so the layer has to be loaded under the same
// string that Log passes on.
const std::string kYakuFile = "MJ/麻雀役表示.zan"_sj;

// Runs the win screen against a layer that only logs its drawing calls, so a test can compare the
// exact calls of one frame. Voice and sound effects go to recorders owned by the fixture, which
// lets a test choose how long a voice lasts.
class WinScreen : public TableTest {
 protected:
  WinScreen() {
    layers.GetLayer(ZMJDraw::kYakuLayer)->LoadReadyFile(kYakuFile);
    layers.StartScreenTrans();
    Frames(20);
    // Loading leaves its own lines in the log; dropping them here lets a test compare the whole
    // log from its first InitYakuDraw.
    files.log.clear();
    // The current services are copied and only sound effects and voice replaced, so the rest keeps
    // working as the rig set it up.
    services = MJServices();
    services.se = &sounds;
    services.voice = &voice;
    SetMJServices(&services);
  }
  // The services object and both recorders die right after this body, so the global pointer has to
  // go back to the rig's services first.
  ~WinScreen() override { SetMJServices(&rig.services); }

  std::vector<std::string> Log(const std::string& op = "") const { return Ops(kYakuFile, op); }
  // One frame of the screen after the voice and the input moved on.
  int Step() {
    // The voice moves on before the screen runs: a voice of length 10 started in one frame is
    // already silent when the screen looks at it ten frames later.
    voice.Advance();
    Tick();
    return MJDraw().ExecuteLoopYakuDraw();
  }
  // Frames until the screen reports -1, counted per state they ran in.
  std::map<int, int> RunStates(int limit = 3000) {
    std::map<int, int> frames;
    for (int n = 0; n < limit; ++n) {
      const int state = MJDraw().GetYakuState();
      ++frames[state];
      if (Step() < 0) break;
    }
    return frames;
  }
  static ZMJYakuInfo Block(std::initializer_list<std::pair<int, int>> yaku, int han, int fu, int limit, int points) {
    ZMJYakuInfo info;
    // Slots not named keep the value of a default block. The han total is not summed from the
    // slots, so a caller has to pass a matching one.
    for (const auto& [slot, value] : yaku) info.m_Yaku[slot] = value;
    info.m_Han = han;
    info.m_Fu = fu;
    info.m_Limit = limit;
    info.m_Tensu = points;
    return info;
  }

  ZGameHostServices services;
  CountingSe sounds;
  RecordingVoice voice;
};

TEST_F(WinScreen, LinesTakeTheSituationalYakuFirstAndTheDoraTogether) {
  // Riichi, menzen tsumo, pinfu, tanyao and dora 1 + ura 2 + kan 1 + red 1.
  const ZMJYakuInfo info = Block({{kYakuReach, 1}, {kYakuMenzenTsumo, 1}, {0, 1}, {1, 1}, {kYakuDora, 1},
                                  {kYakuUraDora, 2}, {kYakuKanDora, 1}, {kYakuAkaDora, 1}},
                                 9, 20, 2, 12000);
  MJDraw().InitYakuDraw(info, false, false);
  // The four dora slots give one entry, kYakuDora, standing for 1 + 2 + 1 + 1 = 5 han.
  EXPECT_EQ(MJDraw().GetYakuList(), (std::vector<int>{kYakuReach, kYakuMenzenTsumo, 0, 1, kYakuDora}));
  std::vector<std::string> expected;
  // Every build first clears all 22 handles, 0 to 21, whatever number of lines follows.
  for (int h = 0; h <= 21; ++h) expected.push_back(Op("AnimPlay", {h, -1}));
  const int lines[5][2] = {{kYakuReach, 1}, {kYakuMenzenTsumo, 1}, {0, 1}, {1, 1}, {kYakuDora, 5}};
  for (int k = 0; k < 5; ++k) {
    expected.push_back(Op("CellCreateFillAt", {k, 0, 0, 230, 21, 0, 1}));
    // A line's name is image slot + 20 and its han image value + 80, so the dora line of 5 takes
    // image 85 at x 170.
    expected.push_back(Op("CellBltKey", {lines[k][0] + 20, k, 0, 0}));
    expected.push_back(Op("CellBltKey", {lines[k][1] + 80, k, 170, 0}));
  }
  // Non-dealer, 9 han without fu; haneman, 12000 from the ten-thousands.
  for (const char* op : {"CellCreateFillAt(18,0,0,230,21,0,1)", "CellBltKey(156,18,0,0)", "CellBltKey(158,18,198,0)",
                         "CellBltKey(169,18,180,0)", "CellCreateFillAt(19,0,0,230,21,0,1)", "CellBltKey(142,19,0,0)",
                         "CellBltKey(159,19,198,0)", "CellBltKey(161,19,120,0)", "CellBltKey(162,19,135,0)",
                         "CellBltKey(160,19,150,0)", "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"})
    expected.push_back(op);
  EXPECT_EQ(Log(), expected);
}

TEST_F(WinScreen, HanFuAndPointDigitsOfSampleBlocks) {
  // Digits are images 160 to 169, set 15 pixels apart and right-aligned: the last digit of the fu
  // stands at x 120, of the han and the points at x 180. The limit picks image 140 + limit, and
  // the dealer image is 155 against 156 for a non-dealer. Fu are rounded up to the next ten, so 22
  // shows as 30 and 102 as 110.
  struct Case {
    const char* what;
    ZMJYakuInfo info;
    bool dealer;
    std::vector<std::string> score, points;
  };
  const Case cases[] = {
      {"1 han 30 fu, 1000", Block({{1, 1}}, 1, 22, 0, 1000), false,
       {"CellBltKey(156,18,0,0)", "CellBltKey(158,18,198,0)", "CellBltKey(161,18,180,0)", "CellBltKey(157,18,138,0)",
        "CellBltKey(163,18,105,0)", "CellBltKey(160,18,120,0)"},
       {"CellBltKey(140,19,0,0)", "CellBltKey(159,19,198,0)", "CellBltKey(161,19,135,0)", "CellBltKey(160,19,150,0)",
        "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"}},
      {"dealer 2 han 110 fu", Block({{kYakuReach, 1}, {kYakuMenzenTsumo, 1}}, 2, 102, 0, 10600), true,
       {"CellBltKey(155,18,0,0)", "CellBltKey(158,18,198,0)", "CellBltKey(162,18,180,0)", "CellBltKey(157,18,138,0)",
        "CellBltKey(161,18,90,0)", "CellBltKey(161,18,105,0)", "CellBltKey(160,18,120,0)"},
       {"CellBltKey(140,19,0,0)", "CellBltKey(159,19,198,0)", "CellBltKey(161,19,120,0)", "CellBltKey(160,19,135,0)",
        "CellBltKey(166,19,150,0)", "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"}},
      {"13 han: two digits and no fu", Block({{23, 6}, {1, 1}, {kYakuDora, 6}}, 13, 40, 5, 32000),
       false,
       {"CellBltKey(156,18,0,0)", "CellBltKey(158,18,198,0)", "CellBltKey(161,18,165,0)", "CellBltKey(163,18,180,0)"},
       {"CellBltKey(145,19,0,0)", "CellBltKey(159,19,198,0)", "CellBltKey(163,19,120,0)", "CellBltKey(162,19,135,0)",
        "CellBltKey(160,19,150,0)", "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"}},
      {"double yakuman: no han, no fu, 96000", Block({{24, 2000}}, 2000, 40, 7, 96000), true,
       {"CellBltKey(155,18,0,0)"},
       {"CellBltKey(147,19,0,0)", "CellBltKey(159,19,198,0)", "CellBltKey(169,19,120,0)", "CellBltKey(166,19,135,0)",
        "CellBltKey(160,19,150,0)", "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"}},
      {"six digits", Block({{24, 3000}}, 3000, 0, 8, 144000), true, {"CellBltKey(155,18,0,0)"},
       {"CellBltKey(148,19,0,0)", "CellBltKey(159,19,198,0)", "CellBltKey(161,19,105,0)", "CellBltKey(164,19,120,0)",
        "CellBltKey(164,19,135,0)", "CellBltKey(160,19,150,0)", "CellBltKey(160,19,165,0)",
        "CellBltKey(160,19,180,0)"}},
  };
  for (const Case& c : cases) {
    // The log grows across builds, so without this each case would also see the drawing of the
    // ones before it.
    files.log.clear();
    MJDraw().InitYakuDraw(c.info, c.dealer, false);
    // Each yaku line takes two pictures, name and value. What is left has to be exactly the score
    // and point pictures, which catches a picture drawn into a cell that the two filters below
    // would miss.
    EXPECT_EQ(Log("CellBltKey(").size() - 2 * MJDraw().GetYakuList().size(), c.score.size() + c.points.size())
        << c.what;
    std::vector<std::string> score, points;
    for (const std::string& op : Log("CellBltKey(")) {
      // The second argument is the target cell. No x or y used here is 18 or 19, so the text match
      // cannot pick up a coordinate by mistake.
      if (op.find(",18,") != std::string::npos) score.push_back(op);
      if (op.find(",19,") != std::string::npos) points.push_back(op);
    }
    EXPECT_EQ(score, c.score) << c.what;
    EXPECT_EQ(points, c.points) << c.what;
  }
}

TEST_F(WinScreen, YakumanAndHundredsLinesShowTheirClassImages) {
  // n-fold yakuman count by thousands from image 135, hundreds from 131.
  MJDraw().InitYakuDraw(Block({{kYakuTenhou, 1000}, {37, 2000}, {kYakuDora, 200}}, 3000, 0, 8, 144000), true, false);
  EXPECT_EQ(MJDraw().GetYakuList(), (std::vector<int>{kYakuTenhou, 37, kYakuDora}));
  const std::vector<std::string> expected = {
      "CellBltKey(72,0,0,0)",     "CellBltKey(135,0,170,0)",  "CellBltKey(57,1,0,0)",     "CellBltKey(136,1,170,0)",
      "CellBltKey(59,2,0,0)",     "CellBltKey(132,2,170,0)",  "CellBltKey(155,18,0,0)",   "CellBltKey(148,19,0,0)",
      "CellBltKey(159,19,198,0)", "CellBltKey(161,19,105,0)", "CellBltKey(164,19,120,0)", "CellBltKey(164,19,135,0)",
      "CellBltKey(160,19,150,0)", "CellBltKey(160,19,165,0)", "CellBltKey(160,19,180,0)"};
  EXPECT_EQ(Log("CellBltKey("), expected);
}

TEST_F(WinScreen, AtMostEighteenLinesTheRestLogged) {
  RecordingErrorLogger logger;
  ZMJYakuInfo info = Block({}, 30, 40, 6, 32000);
  // Twenty slots compete for line cells 0 to 17, so slots 18 and 19 are dropped and slot 17 is the
  // last one shown. Cells 18 and 19 stay reserved for the score and the points.
  for (int slot = 0; slot < 20; ++slot) info.m_Yaku[slot] = 1;
  MJDraw().InitYakuDraw(info, false, false);
  ASSERT_EQ(MJDraw().GetYakuList().size(), 18u);
  EXPECT_EQ(MJDraw().GetYakuList().back(), 17);
  EXPECT_EQ(logger.m_Lines, std::vector<std::string>{"ZMJDraw::InitYakuDraw: 2 yaku lines not shown"});
  // No line cell reaches the screen's own cells.
  for (const std::string& op : Log("CellCreateFillAt("))
    EXPECT_TRUE(op.rfind("CellCreateFillAt(18,", 0) == 0 || op.rfind("CellCreateFillAt(19,", 0) == 0 ||
                std::stoi(op.substr(17)) < 18)
        << op;
  // 18 line cells plus the score and the points cell make 20 fills.
  EXPECT_EQ(Log("CellCreateFillAt(").size(), 20u);
}

TEST_F(WinScreen, ABlockWithoutAScoringWinIsRefused) {
  // Three separate grounds for refusal: zero points, negative points, and a status of 2 although
  // the points are positive.
  const ZMJYakuInfo blocks[] = {Block({{1, 1}}, 1, 30, 0, 0), Block({{1, 1}}, 1, 30, 0, -100),
                                [] {
                                  ZMJYakuInfo b = Block({{1, 1}}, 1, 30, 0, 1000);
                                  b.m_Status = 2;
                                  return b;
                                }()};
  for (const ZMJYakuInfo& info : blocks) {
    RecordingErrorLogger logger;
    files.log.clear();
    MJDraw().InitYakuDraw(info, false, true);
    EXPECT_EQ(logger.m_Lines, std::vector<std::string>{"ZMJDraw::InitYakuDraw"});
    // The handles are cleared, nothing is built and nothing runs.
    EXPECT_EQ(Log().size(), 22u);
    // Equal totals here and in the line above mean the 22 clearing calls are the whole log.
    EXPECT_EQ(Log("AnimPlay(").size(), 22u);
    EXPECT_EQ(MJDraw().ExecuteLoopYakuDraw(), -1);
    EXPECT_TRUE(voice.events.empty());
  }
}

TEST_F(WinScreen, FramesOfEveryStateWithAVoiceOfKFrames) {
  struct Case {
    int k;
    int lineWait, resultWait;
  };
  // A line waits 500 ms (26 frames) or for its voice; the result for its voice.
  const Case cases[] = {{0, 26, 1}, {10, 26, 5}, {60, 60 - 8 + 1, 60 - 6 + 1}};
  // The voice starts in the frame before the line's 7 rising frames, so 60 frames leave 60 - 7 =
  // 53 for state 4. The result's voice starts in state 5 and loses 5 frames to state 6, leaving 55
  // of 60, or 5 of 10. A line with a 10-frame voice still waits its full 26.
  for (const Case& c : cases) {
    voice.length = c.k;
    voice.events.clear();
    sounds.played.clear();
    MJDraw().InitYakuDraw(Block({{kYakuReach, 1}, {1, 1}}, 2, 40, 0, 2600), false, false);
    const std::map<int, int> frames = RunStates();
    // States 2, 3 and 4 run once per line, hence the factor 2 for the two lines of this block.
    const std::map<int, int> expected = {{0, 1}, {1, 26}, {2, 2}, {3, 2 * 7}, {4, 2 * c.lineWait},
                                         {5, 1}, {6, 5},  {7, c.resultWait}};
    EXPECT_EQ(frames, expected) << c.k;
    EXPECT_EQ(voice.events,
              (std::vector<std::string>{"Load " + std::string("Voice/他_Y44.ogg"_sj), "Play",
                                        "Load " + std::string("Voice/他_Y01.ogg"_sj), "Play", "Stop",
                                        "Load " + std::string("Voice/他_M00.ogg"_sj), "Play"}))
        << c.k;
    // One effect for the whole screen, not one per line.
    EXPECT_EQ(sounds.played, std::vector<int>{8});
    // The result stays until the screen is closed.
    EXPECT_EQ(MJDraw().GetYakuState(), -1);
    EXPECT_EQ(MJDraw().ExecuteLoopYakuDraw(), -1);
  }
}

// A line starts at y 410 with no height and ends at 389 with height 21, so its lower edge stays at
// 410 while it grows upwards. The first line then moves from 389 to 368 to make room for the
// second.
TEST_F(WinScreen, LinesRiseIntoPlaceAndTheResultGrowsFromTheMiddle) {
  MJDraw().InitYakuDraw(Block({{kYakuReach, 1}, {1, 1}}, 2, 40, 0, 2600), false, false);
  while (MJDraw().GetYakuState() != 2) Step();
  files.log.clear();
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"AnimSet(0,0)", "AnimSetPos(0,285,410)", "DrawSetSize(0,230,0)",
                                             "AnimStart(0)"}));
  // The second line: the heading and the first line climb by its height.
  while (MJDraw().GetYakuState() != 2) Step();
  // This frame sets up the second line; the rise itself runs in state 3.
  Step();
  std::vector<std::string> last;
  while (MJDraw().GetYakuState() == 3) {
    // Clearing before each step leaves in last only the calls of the final rising frame, where the
    // line reaches full size and its size override is removed.
    files.log.clear();
    Step();
    last = Log();
  }
  EXPECT_EQ(last, (std::vector<std::string>{"AnimSetPos(18,285,351)", "AnimSetPos(0,285,368)", "AnimSetPos(1,285,389)",
                                            "DrawSetSize(1,230,21)", "DrawResetSize(1)"}));
  while (MJDraw().GetYakuState() != 5) Step();
  files.log.clear();
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"AnimSet(20,18)", "AnimSetPos(20,285,413)", "AnimSet(21,19)",
                                             "AnimSetPos(21,285,434)", "DrawSetAlpha(20,0)", "AnimStart(20)",
                                             "DrawSetAlpha(21,0)", "AnimStart(21)"}));
  files.log.clear();
  // The alpha step of 51 reaches 255 in the five frames of state 6. Height is 21 * 51 / 255 = 4,
  // and half of the missing 17 rows, 8, moves the line from y 413 to 421.
  Step();
  // 51 of 255: 51 wider, 4 high, 25 to the left, centred on the line.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DrawSetSize(20,281,4)", "AnimSetPos(20,260,421)", "DrawSetAlpha(20,51)",
                                             "DrawSetSize(21,281,4)", "AnimSetPos(21,260,442)",
                                             "DrawSetAlpha(21,51)"}));
}

TEST_F(WinScreen, AHeldButtonSkipsOnlyAfterARelease) {
  voice.length = 200;
  // Held from the start: nothing is skipped while it stays held.
  for (int f = 1; f <= 20; ++f) input.leftHoldFrames.insert(input.frame + f);
  // The button is already down when the screen starts, as after a click that led here; such a
  // press must not count as a skip.
  MJDraw().InitYakuDraw(Block({{kYakuReach, 1}, {1, 1}}, 2, 40, 0, 2600), false, false);
  for (int f = 0; f < 20; ++f) Step();
  EXPECT_EQ(MJDraw().GetYakuState(), 1);
  // Released once, then held: every step completes at once, only the
  // limit's voice is waited for.
  Step();
  // The other button is used for the second hold, so either one skips. 400 frames outlast the 208
  // that the run needs.
  for (int f = 1; f <= 400; ++f) input.rightHoldFrames.insert(input.frame + f);
  std::map<int, int> frames = RunStates();
  // State 7 lasts 199 because the 200-frame voice loses just the single frame of state 6; the hold
  // does not cut it short.
  EXPECT_EQ(frames, (std::map<int, int>{{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 199}}));
}

TEST_F(WinScreen, ClosingWaitsForAClickOrTwoAndAHalfSecondsUnderAutoPlay) {
  for (bool autoPlay : {false, true}) {
    MJMetaCtrl().AutoPlay = autoPlay;
    MJDraw().InitYakuDraw(Block({{1, 1}}, 1, 30, 0, 1000), false, false);
    // The first run plays the screen to its resting state; closing is a separate phase, started by
    // CloseYakuDraw and counted by the second run.
    RunStates();
    MJDraw().CloseYakuDraw();
    if (!autoPlay) {
      // 300 frames are more than twice the 126 of the timed close, so a timer running without
      // AutoPlay would show up here.
      for (int f = 0; f < 300; ++f) EXPECT_EQ(Step(), 0);
      input.leftFrames.insert(input.frame + 1);
    }
    files.log.clear();
    const std::map<int, int> frames = RunStates();
    // 126 frames of 20 ms pass 2500 ms; the fade takes 16 frames.
    EXPECT_EQ(frames, autoPlay ? (std::map<int, int>{{11, 126}, {15, 16}}) : (std::map<int, int>{{10, 1}, {15, 16}}));
    // The last handle ends fully transparent, and handle 0 gets one alpha change in each of the 16
    // fading frames.
    EXPECT_EQ(Log("DrawSetAlpha(").back(), "DrawSetAlpha(21,0)");
    EXPECT_EQ(Log("DrawSetAlpha(0,").size(), 16u);
  }
}

TEST_F(WinScreen, TheAutomaticCloseFlagFadesOutWithoutBeingClosed) {
  // The third argument is the close flag. AutoPlay is off and CloseYakuDraw is never called, yet
  // one run goes from state 7 through the timed wait to the fade without returning -1 in between.
  // The voice has length 0, so state 7 takes one frame.
  MJDraw().InitYakuDraw(Block({{1, 1}}, 1, 30, 0, 1000), false, true);
  const std::map<int, int> frames = RunStates();
  EXPECT_EQ(frames.at(7), 1);
  EXPECT_EQ(frames.at(11), 126);
  EXPECT_EQ(frames.at(15), 16);
}

}  // namespace
