// One frame of the mahjong host on the rules screen (native mode 980): the
// host's step with the pointer moving over the info rows, the layer
// manager's update and the composition of the 800 x 600 screen, with the
// button page and the info line as recording layer files. Target: the
// frame with the whole screen dirty under 2 ms (a tenth of a frame),
// reported beside the unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_records.h"
#include "match_screen_scene.h"

namespace {

using zvn::bench::kH;
using zvn::bench::kW;

class RulesScene : public zvn::bench::MatchScreenScene {
 public:
  RulesScene() : MatchScreenScene("zvn_match_bench_") {
    m_Rig->WriteRuleFiles(m_Folder, kW, kH, true);
    m_Rig->layers.CreateWorkPlanes();
    m_Rig->app.SystemMode = 980;
    for (int i = 0; i < 40; ++i) Frame(false);
  }

  bool IsOnRulesScreen() const { return m_Rig->app.SystemMode == 980 && m_Rig->host->GetStep() == 981; }

  void Frame(bool allDirty) {
    // Down the left column, one row every other frame.
    m_Tick = (m_Tick + 1) % 44;
    m_Rig->input.SetMousePos(40, 70 + 10 * m_Tick);
    if (allDirty) m_Grid.SetAllDirty();
    m_Rig->Frame();
  }

 private:
  int m_Tick = 0;
};

void BM_RulesScreenFrame(benchmark::State& state) {
  RulesScene scene;
  if (!scene.IsOnRulesScreen()) {
    state.SkipWithError("the rules screen did not open");
    return;
  }
  const bool allDirty = state.range(0) != 0;
  for (auto _ : state) scene.Frame(allDirty);
}
BENCHMARK(BM_RulesScreenFrame)->ArgName("allDirty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The table view's share of a table frame: both hands of nine tiles with
// four sets, rivers of 20, ten indicators, the wait box, the hover frame and
// the icons, redrawn through the layers (whose pages stay empty here, so the
// figure is the view's calls and the layer manager's pass), and the frame in
// which one discard slides in.
class TableScene {
 public:
  TableScene() {
    SetErrorLogger(&m_Quiet);
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
    // No page is loaded: every call reaches the empty page of its layer.
    for (int row = 0; row < 2; ++row) {
      ZMJPlayerInfo& player = MJPlayer(row);
      player = ZMJPlayerInfo();
      player.m_Hand.m_Tehai = {10, 20, 30, 40, 50, 60, 70, 80, 90};
      player.m_Hand.m_Tumo = 110;
      for (int k = 0; k < 4; ++k) {
        ZMJMentu set;
        set.m_Kind = k == 0 ? ZMJMentu::kKantu : ZMJMentu::kKoutu;
        set.m_NakiState = k % 4;
        set.m_Hai.assign(k == 0 ? 4 : 3, 310 + 10 * k);
        player.m_Hand.m_Mentu.push_back(set);
      }
      player.m_Kawa.resize(20);
      for (int i = 0; i < 20; ++i) player.m_Kawa[i].m_Hai = (i % 9 + 1) * 10;
      player.m_Kawa[3].m_ReachHai = 1;
      player.m_Sutehai.m_Cand.resize(10);
      player.m_Sutehai.m_Cand[4].m_Mati = {3, 6, 9};
      player.m_Sutehai.m_Cand[4].m_MatiCnt = {4, 2, 1};
    }
    for (int k = 0; k < 5; ++k) {
      MJRound().m_DoraHyouji[k] = 130 + 10 * k;
      MJRound().m_UraHyouji[k] = 230 + 10 * k;
    }
    MJMetaCtrl().Assist = true;
    MJDraw().MatiDrawSetHand(81, 507, &MJPlayer(0));
    MJSelect().m_OsusumeAct = 6;
    MJSelect().m_OsusumeList = {4};
  }
  ~TableScene() {
    m_Rig.reset();
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    MJRound().Init();
    MJMetaCtrl() = ZMJMetaCtrl();
    SetErrorLogger(nullptr);
  }

  void Frame(bool discard) {
    ZMJDraw& draw = MJDraw();
    if (discard) {
      // One discard slides in while its river runs on.
      if (MJPlayer(0).m_Kawa.size() >= 24) MJPlayer(0).m_Kawa.resize(20);
      draw.KawaAdd(0, 90, false);
      for (int i = 0; i < 7; ++i) draw.KawaExecuteLoop();
    }
    for (int row = 0; row < 2; ++row) {
      draw.HandRedraw(row);
      const std::vector<ZMJKawaHai>& river = MJPlayer(row).m_Kawa;
      for (int n = 0; n < static_cast<int>(river.size()); ++n)
        draw.KawaDrawTile(30 * row, ZMJDraw::kKawaX[row], ZMJDraw::kKawaY[row], row, river, n);
    }
    draw.DoraDraw();
    // The wait box rebuilt over a new tile every frame.
    m_Hover = m_Hover == 4 ? 5 : 4;
    draw.MatiDrawLoop(m_Hover);
    draw.MatiDrawLoop(m_Hover);
    MJSelect().SetHoverHai(0, m_Hover);
    MJSelect().OsusumeIconDraw(0, 2, -1);
    m_Rig->layers.Update();
  }

 private:
  QuietLogger m_Quiet;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
  int m_Hover = 4;
};

void BM_TableViewFrame(benchmark::State& state) {
  TableScene scene;
  const bool discard = state.range(0) != 0;
  for (auto _ : state) scene.Frame(discard);
}
BENCHMARK(BM_TableViewFrame)->ArgName("discard")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


}  // namespace
