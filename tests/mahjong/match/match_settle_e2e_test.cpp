// Whole matches played by automatic play on the recording layer files,
// from the first deal to the result popup: every win pays what the
// evaluation of the winner's hand gives plus the honba, the honba follows
// the renchans and the abortive draws, and no points appear or vanish
// beyond the payments the rules name.
#include <gtest/gtest.h>

#include "mahjong/match/settlement.h"
#include "mahjong/rules/ai_assist.h"
#include "match_steps_support.h"

namespace {

using zvn::testing::MatchSteps;
using zvn::testing::RecordingErrorLogger;

struct MatchRun {
  int result = 0;
  int frames = 0;
  int wins = 0, draws = 0, aborts = 0, nagashi = 0, settled = 0;
  int badPayments = 0, badHonba = 0, badQ = 0;
  bool popup = false;
  std::string firstFault;
};

class AutoMatch : public MatchSteps {
 protected:
  AutoMatch() {
    rig.ClickRecommended();
    // Plain shuffled walls.
    vars.SetNumberByName(100000000, "#opt", 1);
  }

  // Q: both players' points and every stick on the table.
  static int Q() {
    const ZMJPlayerStatus& pc = MJPlayer(0).m_Status;
    const ZMJPlayerStatus& com = MJPlayer(1).m_Status;
    return pc.m_Tensu + com.m_Tensu +
           ZMJSettlement::kStickPoints * (MJRound().m_ReachBou + ZMJSettlement::DeclaredSticks(pc, com));
  }

  MatchRun Play(std::uint32_t seed, int hands) {
    ResetRecords();
    host->ResetNativeMode();
    host->SetAutoPlayHands(hands);
    host->SetRandomSeed(seed);
    host->SetStep(0);
    app.SystemMode = 120;
    MatchRun run;
    const auto fault = [&](int& counter, const std::string& what) {
      if (counter++ == 0 && run.firstFault.empty()) run.firstFault = what + " at frame " + std::to_string(run.frames);
    };
    int expectedPayment = 0, loserBefore = 0, loser = -1;
    int expectedHonba = 0;
    int q = 0, expectedQChange = 0;
    bool seen600 = false;
    int prev = host->GetStep();
    for (; run.frames < 3000000 && app.SystemMode != 0; ++run.frames) {
      Frame();
      const int step = host->GetStep();
      if (step == prev) continue;
      switch (step) {
        case 40:
          if (MJRound().m_Honba != expectedHonba) fault(run.badHonba, "honba");
          break;
        case 402: {
          // The hand and status the host evaluated are still the winner's.
          const int w = host->GetWinner();
          ZMJHandInfo out;
          EXPECT_EQ(ZMJAIAssist::CalcBestAgari(MJPlayer(w).m_Hand, MJPlayer(w).m_Status, out), 0);
          expectedPayment =
              out.m_YakuInfo.m_Tensu + ZMJSettlement::HonbaPoints(MJRule()[7]) * MJRound().m_Honba;
          loser = host->GetLoser();
          break;
        }
        case 420:
          loserBefore = MJPlayer(loser).m_Status.m_Tensu;
          break;
        case 422:
          ++run.wins;
          if (loserBefore - MJPlayer(loser).m_Status.m_Tensu != expectedPayment) fault(run.badPayments, "payment");
          expectedQChange -= expectedPayment;
          break;
        case 621:
        case 641:
          run.popup = true;
          break;
        case 530:
          ++run.draws;
          break;
        case 542:
        case 547:
          ++run.nagashi;
          expectedQChange -= ZMJSettlement::kNagashiPoints;
          break;
        case 583:
          ++run.aborts;
          expectedHonba = MJRound().m_Honba;
          break;
        case 600:
          if (seen600 && Q() - q != expectedQChange) fault(run.badQ, "Q");
          seen600 = true;
          q = Q();
          expectedQChange = 0;
          break;
        case 601: {
          ++run.settled;
          // The step just run: the dealer stayed or the round moved on.
          expectedHonba = MJRound().m_Honba;
          const int declared = ZMJSettlement::DeclaredSticks(MJPlayer(0).m_Status, MJPlayer(1).m_Status);
          // Sticks declared in a drawn hand are lost when the dealer changes.
          if (!MJRound().m_Renchan) expectedQChange -= ZMJSettlement::kStickPoints * declared;
          break;
        }
        default:
          break;
      }
      prev = step;
    }
    run.result = app.InnerResult;
    return run;
  }
};

TEST_F(AutoMatch, ASeededMatchPlaysFromTheFirstDealToThePopupAndPaysWhatTheHandsEvaluate) {
  RecordingErrorLogger logger;
  const MatchRun run = Play(9, 0);
  EXPECT_EQ(app.SystemMode, 0);
  EXPECT_EQ(run.result, 9);
  EXPECT_GT(run.wins, 0);
  EXPECT_EQ(run.badPayments, 0) << run.firstFault;
  EXPECT_EQ(run.badHonba, 0) << run.firstFault;
  EXPECT_EQ(run.badQ, 0) << run.firstFault;
  EXPECT_GT(run.draws, 0);
  EXPECT_TRUE(run.popup);
  for (const std::string& line : logger.m_Lines)
    if (line.rfind("rest:", 0) != 0) ADD_FAILURE() << line;
}

TEST_F(AutoMatch, TheAutomaticTestModeEndsAfterTwoSettledHands) {
  for (std::uint32_t seed : {3u, 6u}) {
    const MatchRun run = Play(seed, -1);
    EXPECT_EQ(run.result, 9) << seed;
    EXPECT_EQ(run.settled, 2) << seed;
    EXPECT_EQ(host->GetHandLimit(), 2);
    EXPECT_EQ(host->GetHandCount(), 2);
    EXPECT_FALSE(run.popup) << seed;
  }
  // The program's limit replaces it.
  const MatchRun run = Play(3, 3);
  EXPECT_EQ(run.settled, 3);
  EXPECT_EQ(run.result, 9);
}

}  // namespace
