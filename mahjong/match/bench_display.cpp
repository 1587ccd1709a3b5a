// The test bench's displays of the discard evaluation.
#include "mahjong/match/game_host.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"

namespace {
// The monitor's image items: the ranks take one per hand position, the
// shanten marks the ones from here.
constexpr int kShantenMarkItems = 20;
}  // namespace

std::vector<int> ZMJGameHost::RankByGrade(const std::vector<int>& grades) {
  std::vector<int> rank(grades.size(), -1);
  for (int r = 0; r < static_cast<int>(grades.size()); ++r) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(grades.size()); ++i) {
      if (rank[i] < 0 && (best < 0 || grades[i] <= grades[best])) best = i;
    }
    rank[best] = r;
  }
  return rank;
}

void ZMJGameHost::ShowGradeRanking() {
  const ZMJPlayerInfo& user = MJPlayer(0);
  const std::vector<ZMJSutehaiCand>& cands = user.m_Sutehai.m_Cand;
  std::vector<int> grades;
  for (const ZMJSutehaiCand& c : cands) grades.push_back(c.m_Grade);
  const std::vector<int> rank = RankByGrade(grades);
  const int handSize = static_cast<int>(user.m_Hand.m_Tehai.size());
  ZDebugMonitorSink& monitor = DebugMonitor();
  for (int i = 0; i < static_cast<int>(cands.size()); ++i) {
    int x = 0, y = 0;
    MJHandDrawPos().GetHandDrawPos(x, y, 0, i >= handSize, i);
    monitor.ShowNumber(i, cands[i].m_Grade, x + 82, y + 512);
    monitor.ShowImage(i, rank[i], x + 104, y + 507);
    if (cands[i].m_ShantenUp) monitor.ShowImage(kShantenMarkItems + i, 14, x + 114, y + 523);
  }
}
