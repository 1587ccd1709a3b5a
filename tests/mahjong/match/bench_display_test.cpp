// The bench's ranking of discard grades and its page arithmetic.
#include <gtest/gtest.h>

#include "mahjong/match/game_host.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_records.h"
#include "testing/mahjong_fakes.h"

namespace {

// Checks the bench's display arithmetic: the ranks of discard grades, the page counts and the
// monitor calls that show the ranking over the hand. The last test replaces the hand positions and
// the monitor with fakes and edits the shared player 0, which it puts back before comparing.
TEST(BenchDisplay, RanksSmallestFirstAndTheLaterOfEqualGrades) {
  struct Case {
    std::vector<int> grades;
    std::vector<int> rank;
  };
  const Case cases[] = {
      {{}, {}},
      {{5}, {0}},
      {{30, 10, 20}, {2, 0, 1}},
      {{7, 7, 7}, {2, 1, 0}},
      {{4, 1, 4, 1}, {3, 1, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ZMJGameHost::RankByGrade(c.grades), c.rank);
}

TEST(BenchDisplay, PageCounts) {
  // Pages are rounded up, with 5 entries to a breakdown page and 24 to a shanten page: 6 entries
  // need two breakdown pages, 25 a second shanten page.
  for (auto [count, breakdown, shanten] : {std::tuple{0, 0, 0}, {1, 1, 1}, {5, 1, 1}, {6, 2, 1}, {24, 5, 1}, {25, 5, 2}}) {
    EXPECT_EQ(ZMJGameHost::BreakdownPageCount(count), breakdown) << count;
    EXPECT_EQ(ZMJGameHost::ShantenPageCount(count), shanten) << count;
  }
}

class GridPositions : public ZMJHandDrawPos {
 public:
  GridPositions() { SetMJHandDrawPos(this); }
  ~GridPositions() override { SetMJHandDrawPos(nullptr); }
  void GetHandDrawPos(int& x, int& y, int layout, bool drawn, int index) const override {
    x = index * 40 + (drawn ? 10 : 0);
    y = layout * 100;
  }
};

TEST(BenchDisplay, GradeRankingOverTheHand) {
  zvn::testing::RecordingDebugMonitor monitor;
  GridPositions positions;
  ZMJPlayerInfo& user = MJPlayer(0);
  const ZMJPlayerInfo saved = user;
  user.m_Hand.m_Tehai = {10, 20};
  user.m_Hand.m_Tumo = 30;
  user.m_Sutehai.m_Cand.assign(3, ZMJSutehaiCand{});
  user.m_Sutehai.m_Cand[0].m_Grade = 50;
  user.m_Sutehai.m_Cand[1].m_Grade = 20;
  user.m_Sutehai.m_Cand[1].m_ShantenUp = 1;
  user.m_Sutehai.m_Cand[2].m_Grade = 50;
  ZMJGameHost::ShowGradeRanking();
  user = saved;
  // The tiles lie at x 0, 40 and 2 * 40 + 10 = 90; the grade is shown 82 to the right and its rank
  // 104. Only entry 1 has m_ShantenUp set and gets an extra image.
  EXPECT_EQ(monitor.m_Calls, (std::vector<std::string>{
                                 "ShowNumber(0,50,82,512)", "ShowImage(0,2,104,507)",
                                 "ShowNumber(1,20,122,512)", "ShowImage(1,0,144,507)", "ShowImage(21,14,154,523)",
                                 "ShowNumber(2,50,172,512)", "ShowImage(2,1,194,507)",
                             }));
}

}  // namespace
