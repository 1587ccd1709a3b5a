#include "mahjong/match/view/info_draw.h"

#include <cstdlib>

#include "mahjong/rules/mj_records.h"
#include "platform/error_logger.h"

void ZMJInfoDraw::TensuPointAdd(int pcChange, int comChange, int itemChange) {
  if (std::abs(pcChange) > 99900 || pcChange % 100 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(1)");
  if (std::abs(comChange) > 99900 || comChange % 100 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(2)");
  if (std::abs(itemChange) > 990 || itemChange % 10 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(3)");
  MJPlayer(0).m_Status.m_Tensu += pcChange;
  MJPlayer(1).m_Status.m_Tensu += comChange;
  MJItem().m_ItemPoint += itemChange;
}
