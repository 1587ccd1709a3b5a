// Seeded headless hands of the computer player against the plain bot: every
// action allowed by its check, every tile accounted for, the same seeds the
// same report, and only known lines in the error log. The figures of a long
// run come from tools/zvn_mahjong_strength.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai_strength.h"
#include "ai_test_support.h"
#include "testing/scale.h"

namespace zvn::testing {
namespace {

// For each bot: the plain one, with riichi, with riichi and folding.
TEST_F(AiTable, StrengthHarnessKeepsTheRules) {
  const int pairs = Samples(8);
  for (int style = 0; style < 3; ++style) {
    SCOPED_TRACE(style);
    strength::Bot bot;
    bot.riichi = style >= 1;
    bot.fold = style == 2;
    MJStock().ClearStock();
    log.m_Lines.clear();
    const strength::Totals a = strength::PlayPairs(pairs, 11, bot);
    const std::vector<std::string> lines = log.m_Lines;
    const strength::Totals b = strength::PlayPairs(pairs, 11, bot);
    EXPECT_EQ(a.illegal, 0) << (a.why.empty() ? "" : a.why[0]);
    EXPECT_EQ(a.lostTiles, 0);
    EXPECT_EQ(a.hands, 2 * pairs);
    EXPECT_EQ(a.aiWins + a.botWins + a.draws + a.aborts, a.hands);
    EXPECT_GT(a.decisions, 0);
    EXPECT_EQ(strength::Report(a), strength::Report(b));
    EXPECT_EQ(a.botRiichis > 0, bot.riichi);
    if (!bot.fold) {
      EXPECT_EQ(a.botFolds, 0);
    }
    // The kan condition writes its line at every call; nothing else may come.
    for (const std::string& l : lines) {
      EXPECT_EQ(l.rfind("rest:", 0), 0u) << l;
    }
    std::printf("%s", strength::Report(a).c_str());
  }
}

}  // namespace
}  // namespace zvn::testing
