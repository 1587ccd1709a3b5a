// Whole hands played by automatic play on the recording layer files: the
// 136 tiles add up after every frame, every step has a handler, every action
// was allowed by its check, only listed failures are logged, and a seed
// gives the same trace.
#include <gtest/gtest.h>

#include <set>

#include "match_steps_support.h"

namespace {

using zvn::testing::IsHandEnd;
using zvn::testing::MatchSteps;
using zvn::testing::RecordingErrorLogger;
using MatchPlay = MatchSteps;


const std::set<int> kHandled = {
    0,   1,   2,   5,   6,   10,  11,  20,  21,  30,  31,  40,  41,  50,  51,  52,  60,  61,  70,  71,  72,  73,
    80,  100, 120, 140, 141, 142, 145, 160, 161, 162, 180, 181, 190, 191, 200, 201, 220, 230, 231, 240, 241, 250,
    251, 260, 261, 262, 270, 271, 272, 275, 276, 280, 290, 291, 300, 301, 302, 320, 321, 322, 340, 341, 350, 351,
    352, 353, 360, 361, 390, 391, 392, 400, 500, 580};

struct HandRun {
  std::vector<int> trace;
  int checked = 0;    // frames after which the tiles were counted
  int lost = 0;       // of them, those after which they did not add up
  int unhandled = 0;  // frames that ended on a step without a handler
  int disallowed = 0;
  int calls = 0;      // pons and chis made
  int firstLost = 0;  // the step of the first
};

class AutoHands : public MatchPlay {
 protected:
  AutoHands() { rig.ClickRecommended(); }
  HandRun PlayHand(std::uint32_t seed) {
    ResetRecords();
    host->ResetNativeMode();
    host->SetRandomSeed(seed);
    host->SetStep(0);
    app.SystemMode = 120;
    HandRun run;
    bool dealt = false;
    std::vector<HaiID> outside;
    ZMJRoundInfo answerChecks;
    for (int frame = 0; frame < 200000 && !IsHandEnd(host->GetStep()); ++frame) {
      const int before = host->GetStep();
      Frame();
      const int step = host->GetStep();
      if (run.trace.empty() || run.trace.back() != step) run.trace.push_back(step);
      if (!kHandled.count(step)) ++run.unhandled;
      // The wall is built and dealt in step 60.
      if (!dealt && step == 61) {
        dealt = true;
        outside = zvn::testing::TilesOutsideTheWall();
      }
      if (dealt && ++run.checked && !TilesAddUp(outside) && run.lost++ == 0) run.firstLost = step;
      // The answer to a discard goes where the checks written before it
      // allowed (step 141 clears them once it has its answer).
      if (step == 141) answerChecks = MJRound();
      if (before != step && ((step == 160 && answerChecks.m_AgariCheck < 0) ||
          (step == 180 && answerChecks.m_PonCheck < 0 && answerChecks.m_TiiCheck < 0) ||
          (step == 200 && answerChecks.m_KanCheck < 0)))
        ++run.disallowed;
      // A call made is the one its check allowed: a triplet for pon, a
      // sequence for chi.
      if (before == 191 && step != 191) {
        ++run.calls;
        const std::vector<ZMJMentu>& sets = MJPlayer(MJRound().m_CurPlayer).m_Hand.m_Mentu;
        if (sets.empty() || (sets.back().m_Kind == ZMJMentu::kKoutu && answerChecks.m_PonCheck < 0) ||
            (sets.back().m_Kind == ZMJMentu::kShuntu && answerChecks.m_TiiCheck < 0))
          ++run.disallowed;
      }
      // The decision after a draw goes where its check allowed.
      if (before == 291 && step != 291) {
        const ZMJRoundInfo& round = MJRound();
        if ((step == 300 && round.m_AgariCheck < 0) || (step == 360 && round.m_KanCheck < 0) ||
            (step == 340 && round.m_ReachCheck < 0))
          ++run.disallowed;
      }
    }
    return run;
  }
};

TEST_F(AutoHands, SeededHandsRunFromTheDealToTheirEndAndRepeat) {
  // Plain shuffled walls: the fixture templates are for reading, not for
  // building walls.
  vars.SetNumberByName(100000000, "#opt", 1);
  RecordingErrorLogger logger;
  std::set<int> ends;
  int calls = 0;
  for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
    const HandRun run = PlayHand(seed);
    ASSERT_GT(run.checked, 0) << seed;
    ASSERT_TRUE(IsHandEnd(run.trace.back())) << seed << ::testing::PrintToString(std::vector<int>(run.trace.end() - std::min<std::size_t>(run.trace.size(), 30), run.trace.end())) << ::testing::PrintToString(logger.m_Lines);
    ends.insert(run.trace.back());
    calls += run.calls;
    EXPECT_EQ(run.lost, 0) << seed << " " << run.firstLost;
    EXPECT_EQ(run.unhandled, 0) << seed;
    EXPECT_EQ(run.disallowed, 0) << seed;
    if (seed <= 2 || seed % 250 == 0) {
      EXPECT_EQ(PlayHand(seed).trace, run.trace) << seed;
    }
  }
  // The computer player's own trace of its kan decisions is the one line.
  for (const std::string& line : logger.m_Lines)
    if (line.rfind("rest:", 0) != 0) ADD_FAILURE() << line;
  EXPECT_GT(calls, 0);
  EXPECT_TRUE(ends.count(400));
  EXPECT_TRUE(ends.count(500));
}

}  // namespace
