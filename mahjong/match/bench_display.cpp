// The test bench's displays: the discard evaluation, the analysis pages,
// the flag row and the marks over the hand.
#include <cstdio>

#include "mahjong/match/game_host.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "script/services_layers.h"

namespace {
// The monitor's image items: the ranks take one per hand position, the
// shanten marks the ones from here.
constexpr int kShantenMarkItems = 20;
}  // namespace

// Each round gives the next rank to the smallest grade still unranked; the <= lets a later equal
// grade take over. Grades {30, 10, 10} give ranks {2, 1, 0}. Each round ranks exactly one entry,
// so best is a valid index when the inner loop ends.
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
    // Candidate i is placed at hand position i; an index at or past the hand size asks for the
    // drawn tile's place, as in ShowMarks.
    MJHandDrawPos().GetHandDrawPos(x, y, 0, i >= handSize, i);
    monitor.ShowNumber(i, cands[i].m_Grade, x + 82, y + 512);
    monitor.ShowImage(i, rank[i], x + 104, y + 507);
    // Rank images use items from 0 and these marks items from 20, so the two stay apart for up to
    // 20 candidates.
    if (cands[i].m_ShantenUp) monitor.ShowImage(kShantenMarkItems + i, 14, x + 114, y + 523);
  }
}

namespace {

constexpr int kDebugLayer = ZMJTestBench::kDebugLayer;
constexpr int kSituationLayer = ZMJTestBench::kSituationLayer;
// Layer 4: the page indicator (pages, page + 1) and the flag row.
constexpr int kPageHandles = 21;
// Follows the two page digits on handles 21 and 22; the eight flags take 23 to 30.
constexpr int kFlagHandles = 23;
constexpr int kWallMarker = ZMJTestBench::kWallMarker;
// Monitor numbers of the shanten page: shanten from 100, grades from 200.
constexpr int kShantenGlyphs = 100;
constexpr int kGradeGlyphs = 200;
constexpr int kBreakdownsPerPage = 5;
constexpr int kShantenPerPage = 24;

ZLayerInterface& BenchLayer(int n) { return *MJServices().layers->GetLayer(n); }

void ShowPageIndicator(int pages, int page) {
  ZLayerInterface& layer = BenchLayer(kSituationLayer);
  // Each number is one digit image counted from 70, so only the last digit shows. The page is
  // zero-based: 12 pages with page 4 shown gives images 72 and 75.
  layer.AnimPlayAt(kPageHandles, 70 + pages % 10, 690, 420);
  layer.AnimPlayAt(kPageHandles + 1, 70 + (page + 1) % 10, 740, 420);
}

}  // namespace

void ZMJGameHost::ClearBenchDisplay() {
  ZLayerInterface& debug = BenchLayer(kDebugLayer);
  // Handles 500 to 549 are spared because ShowMarks keeps its marks at 500 to 539; it clears its
  // own unused handles.
  for (int i = 0; i < 650; ++i)
    if (i < 500 || i >= 550) debug.AnimSet(i, -1);
  ZLayerInterface& situation = BenchLayer(kSituationLayer);
  for (int h : {kPageHandles, kPageHandles + 1, kWallMarker}) situation.AnimSet(h, -1);
  DebugMonitor().HideGlyphs(-1);
  DebugMonitor().HideImage(-1);
}

void ZMJGameHost::ShowBreakdownPage(const std::vector<ZMJHandInfo>& list, int page, int selected) {
  ZDebugMonitorSink& monitor = DebugMonitor();
  for (int i = 0; i < kBreakdownsPerPage; ++i) {
    // Page 2 starts at entry 10. The five keys are reused by each page, so a slot past the end of
    // the list is written empty, or the previous page's line would stay.
    const int k = page * kBreakdownsPerPage + i;
    char key[16];
    std::snprintf(key, sizeof key, "Agari%d", i);
    if (k >= static_cast<int>(list.size())) {
      monitor.WriteLine(key, "");
      continue;
    }
    const ZMJYakuInfo& info = list[static_cast<std::size_t>(k)].m_YakuInfo;
    monitor.Printf(key, "%s%d han:%d fu:%d points:%d status:%d", k == selected ? "*" : " ", k, info.m_Han, info.m_Fu,
                   info.m_Tensu, info.m_Status);
  }
  ShowPageIndicator(BreakdownPageCount(static_cast<int>(list.size())), page);
}

void ZMJGameHost::ShowShantenPage(const std::vector<ZMJHandInfo>& list, const std::vector<ZMJSutehaiInfo>& grades,
                                  int page) {
  ZDebugMonitorSink& monitor = DebugMonitor();
  for (int i = 0; i < kShantenPerPage; ++i) {
    const int k = page * kShantenPerPage + i;
    if (k >= static_cast<int>(list.size())) {
      // Hides what a fuller page left in this slot, both the shanten number and its grade.
      monitor.HideGlyphs(kShantenGlyphs + i);
      monitor.HideGlyphs(kGradeGlyphs + i);
      continue;
    }
    // Twelve rows fill the left column before the right one starts: i = 13 lands at x 405, y 20 +
    // 33 * 1 = 53.
    const int x = i < kShantenPerPage / 2 ? 5 : 405, y = 20 + 33 * (i % (kShantenPerPage / 2));
    monitor.ShowNumber(kShantenGlyphs + i, list[static_cast<std::size_t>(k)].m_Shanten, x, y);
    // The grade list may be shorter than the breakdowns; an entry without a record shows 0.
    const int grade = k < static_cast<int>(grades.size()) ? grades[static_cast<std::size_t>(k)].m_TotalGrade : 0;
    monitor.ShowNumber(kGradeGlyphs + i, grade, x + 40, y);
  }
  ShowPageIndicator(ShantenPageCount(static_cast<int>(list.size())), page);
}

void ZMJGameHost::ShowFlagRow(int x, int y, const std::uint8_t flags[8]) {
  ZLayerInterface& layer = BenchLayer(kSituationLayer);
  for (int i = 0; i < 8; ++i) {
    // A clear flag must remove its item, since the handle may still show the flag from an earlier
    // call.
    if (flags[i])
      layer.AnimPlayAt(kFlagHandles + i, 107 + i, x + 28 * i, y);
    else
      layer.AnimSet(kFlagHandles + i, -1);
  }
}

void ZMJGameHost::ShowMarks(const std::vector<std::uint8_t>& marks, const std::vector<int>& positions) {
  ZLayerInterface& layer = BenchLayer(kDebugLayer);
  const ZMJHandInfo& hand = MJPlayer(0).m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  // A negative position, or one past the hand, stands for the drawn tile; a negative one is looked
  // up as index n, just behind the last hand tile.
  const auto at = [&](int handle, int image, int position) {
    int x = 0, y = 0;
    MJHandDrawPos().GetHandDrawPos(x, y, 0, position < 0 || position >= n, position < 0 ? n : position);
    layer.AnimPlayAt(handle, image, 81 + x, 507 + y);
  };
  for (int p = 0; p < 20; ++p) {
    // Only a mark of 0 shows an image; nonzero marks and positions beyond the vector clear their
    // handle.
    if (p < static_cast<int>(marks.size()) && marks[static_cast<std::size_t>(p)] == 0)
      at(500 + p, 540, p);
    else
      layer.AnimSet(500 + p, -1);
  }
  // Handles 520 to 539 hold these images, so entries after the twentieth are not shown.
  for (int k = 0; k < 20; ++k) {
    if (k < static_cast<int>(positions.size()))
      at(520 + k, 541, positions[static_cast<std::size_t>(k)]);
    else
      layer.AnimSet(520 + k, -1);
  }
}
