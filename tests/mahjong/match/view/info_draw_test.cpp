// The info panel moves the points of both players and the item points.
#include <gtest/gtest.h>

#include "mahjong/match/view/info_draw.h"
#include "mahjong/rules/mj_records.h"
#include "testing/mahjong_fakes.h"

namespace {

TEST(InfoPanel, PointChangesReachTheRecordsAndOddOnesAreLogged) {
  struct Case {
    int pc, com, item;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {-1000, 1000, 50, {}},
      {99900, -99900, 990, {}},
      {150, 0, 0, {"ZMJInfoDraw::TensuPointAdd(1)"}},
      {0, 100000, 0, {"ZMJInfoDraw::TensuPointAdd(2)"}},
      {0, 0, 5, {"ZMJInfoDraw::TensuPointAdd(3)"}},
      {0, 0, -1000, {"ZMJInfoDraw::TensuPointAdd(3)"}},
  };
  for (const Case& c : cases) {
    zvn::testing::RecordingErrorLogger log;
    const int pc = MJPlayer(0).m_Status.m_Tensu, com = MJPlayer(1).m_Status.m_Tensu, item = MJItem().m_ItemPoint;
    MJInfoDraw().TensuPointAdd(c.pc, c.com, c.item);
    EXPECT_EQ(MJPlayer(0).m_Status.m_Tensu, pc + c.pc);
    EXPECT_EQ(MJPlayer(1).m_Status.m_Tensu, com + c.com);
    EXPECT_EQ(MJItem().m_ItemPoint, item + c.item);
    EXPECT_EQ(log.m_Lines, c.logged) << c.pc << " " << c.com << " " << c.item;
    MJPlayer(0).m_Status.m_Tensu = pc;
    MJPlayer(1).m_Status.m_Tensu = com;
    MJItem().m_ItemPoint = item;
  }
  EXPECT_EQ(MJInfoDraw().TensuExecuteLoop(), -1);
}

}  // namespace
