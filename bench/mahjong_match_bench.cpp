// One frame of the mahjong host on the rules screen (native mode 980): the
// host's step with the pointer moving over the info rows, the layer
// manager's update and the composition of the 800 x 600 screen, with the
// button page and the info line as recording layer files. Target: the
// frame with the whole screen dirty under 2 ms (a tenth of a frame),
// reported beside the unscaled 800 x 600 blit it cannot do without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "fuzz/quiet_logger.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/files/zan_file.h"
#include "layers/files/zbt_file.h"
#include "layers/layer_file.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"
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

// The demo game's folder as the base, with the real animation and button
// files in place of the recording ones.
class DemoScene : public zvn::bench::MatchScreenScene {
 public:
  explicit DemoScene(const std::string& tag) : MatchScreenScene(tag, ZVN_DEMO_DIR "/mahjong/") {
    m_OldZan = RegisterLayerFileClass(1, [] { return std::make_unique<ZZanFile>(); });
    m_OldZbt = RegisterLayerFileClass(2, [] { return std::make_unique<ZZbtFile>(); });
    m_Rig->layers.CreateWorkPlanes();
  }
  ~DemoScene() {
    RegisterLayerFileClass(1, std::move(m_OldZan));
    RegisterLayerFileClass(2, std::move(m_OldZbt));
  }

 private:
  ZLayerFileCreator m_OldZan, m_OldZbt;
};

// A full table frame: both hands of nine tiles with four sets, rivers of
// 20, ten indicators, the wait box, the hover frame and the icons, redrawn
// by the view on the demo game's tile sheet, pop-ups, effects and dialog
// page, then the layer manager's update and the composition of the 800 x
// 600 screen with every cell dirty; and the same frame while a discard
// slides in (one step of its slide a frame). Target: under 2 ms, beside the
// unscaled blit.
class TableScene : public DemoScene {
 public:
  TableScene() : DemoScene("zvn_table_bench_") {
    const std::pair<int, std::string> files[] = {{ZMJDraw::kTileLayer, "MJ/麻雀牌.zan"_sj},
                                                 {ZMJDraw::kPopupLayer, "MJ/麻雀ポップアップ.zan"_sj},
                                                 {ZMJSelect::kEffectLayer, "MJ/麻雀ダイアログEFC.zan"_sj},
                                                 {ZMJSelect::kDialogLayer, "MJ/麻雀ダイアログ.zbt"_sj}};
    for (const auto& [layer, name] : files) m_Rig->layers.GetLayer(layer)->LoadReadyFile(name);
    m_Rig->layers.StartScreenTrans();
    for (int i = 0; i < 20; ++i) m_Rig->Frame();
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
      player.m_Kawa[5].m_Taken = 1;
      player.m_Sutehai.m_Cand.resize(10);
      for (int p : {4, 5}) {
        player.m_Sutehai.m_Cand[p].m_Mati = {3, 6, 9};
        player.m_Sutehai.m_Cand[p].m_MatiCnt = {4, 2, 1};
      }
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
    for (int row = 0; row < 2; ++row) MJPlayer(row) = ZMJPlayerInfo();
    MJRound().Init();
    MJMetaCtrl() = ZMJMetaCtrl();
  }

  // The files loaded are the demo's own, not recording stand-ins.
  bool UsesDemoFiles() const {
    return m_Rig->files.files.empty() && std::filesystem::exists(ZVN_DEMO_DIR "/mahjong/MJ/tiles.bmp");
  }

  void Frame(bool discard) {
    ZMJDraw& draw = MJDraw();
    if (discard) {
      // A discard slides in, one step a frame; the next follows when it
      // has landed, the river kept between 20 and 24 tiles.
      if (!m_Sliding) {
        if (MJPlayer(0).m_Kawa.size() >= 24) MJPlayer(0).m_Kawa.resize(20);
        draw.KawaAdd(0, 90, false);
      }
      m_Sliding = draw.KawaExecuteLoop() >= 0;
    }
    for (int row = 0; row < 2; ++row) {
      draw.HandRedraw(row);
      const std::vector<ZMJKawaHai>& river = MJPlayer(row).m_Kawa;
      // The sliding tile is the slide's to place.
      const int settled = static_cast<int>(river.size()) - (row == 0 && m_Sliding ? 1 : 0);
      for (int n = 0; n < settled; ++n)
        draw.KawaDrawTile(30 * row, ZMJDraw::kKawaX[row], ZMJDraw::kKawaY[row], row, river, n);
    }
    draw.DoraDraw();
    // The wait box rebuilt over a new tile every frame.
    m_Hover = m_Hover == 4 ? 5 : 4;
    draw.MatiDrawLoop(m_Hover);
    draw.MatiDrawLoop(m_Hover);
    MJSelect().SetHoverHai(0, m_Hover);
    MJSelect().OsusumeIconDraw(0, 2, -1);
    m_Grid.SetAllDirty();
    m_Rig->layers.Update();
  }

 private:
  int m_Hover = 4;
  bool m_Sliding = false;
};

void BM_TableViewFrame(benchmark::State& state) {
  TableScene scene;
  if (!scene.UsesDemoFiles()) {
    state.SkipWithError("the demo game's table files did not load");
    return;
  }
  const bool discard = state.range(0) != 0;
  for (auto _ : state) scene.Frame(discard);
}
BENCHMARK(BM_TableViewFrame)->ArgName("discard")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


// The automatic match on the demo game, frame by frame: the host's step
// and the layer manager's composition of the whole 800 x 600 table with
// every cell dirty, each new match from the character choice to the end of
// its first hand on plain shuffled walls. The frames whose step asks the
// computer player for a decision (the answer to a discard, the action
// after a draw, the nine-terminals draw, robbing a concealed kan) are
// reported apart from the rest. Target: the rest under 2 ms at the 99th
// percentile; beside them the unscaled blit, timed after every frame.
class MatchFrameScene : public DemoScene {
 public:
  MatchFrameScene() : DemoScene("zvn_match_frame_bench_") {
    for (const auto& [name, count] : std::vector<std::pair<std::string, int>>{{"#itm", 16}, {"#iuf", 1}, {"#ipt", 1}})
      m_Rig->vars.DefineWork(name, count);
    // "#opt"[1]: no stacking.
    m_Rig->vars.SetNumberByName(100000000, "#opt", 1);
    m_Rig->host->SetAutoPlayHands(1);
    // The real button pages read the pointer and the engine state as the
    // program gives them.
    zvn::SetFrameInput(&m_Rig->input);
    zvn::SetEngineState(&m_Rig->app);
  }
  ~MatchFrameScene() {
    zvn::SetFrameInput(nullptr);
    zvn::SetEngineState(nullptr);
    zvn::testing::ResetMatchRecords();
    MJMetaCtrl() = ZMJMetaCtrl();
  }

  void StartMatch(std::uint32_t seed) {
    zvn::testing::ResetMatchRecords();
    m_Rig->host->ResetNativeMode();
    m_Rig->host->SetStep(0);
    m_Rig->host->SetRandomSeed(seed);
    m_Rig->app.SystemMode = 120;
  }
  bool HandEnded() const {
    const int step = m_Rig->host->GetStep();
    return step == 400 || step == 500 || step == 580;
  }
  // One frame; true when its step asked the computer player.
  bool Frame() {
    const int step = m_Rig->host->GetStep();
    const bool decision =
        step == 140 || step == 290 || step == 391 || (step == 270 && MJRound().m_CurPlayer == 1);
    m_Grid.SetAllDirty();
    m_Rig->Frame();
    return decision;
  }
  // The table's files are the demo's own, not recording stand-ins.
  bool UsesDemoFiles() const { return m_Rig->files.Find("MJ/麻雀牌.zan"_sj) == nullptr; }
};

void BM_AutoPlayMatchFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  MatchFrameScene scene;
  CDIBPlane source, target;
  source.Create(kW, kH);
  target.Create(kW, kH);
  std::vector<double> plain, decided, blit;
  constexpr int kHands = 20;
  for (auto _ : state) {
    for (int seed = 1; seed <= kHands; ++seed) {
      scene.StartMatch(static_cast<std::uint32_t>(seed));
      for (int frame = 0; !scene.HandEnded(); ++frame) {
        if (frame == 20000) {
          state.SkipWithError("a hand did not end");
          return;
        }
        const auto t0 = Clock::now();
        const bool decision = scene.Frame();
        const auto t1 = Clock::now();
        target.BltFast(&source, 0, 0, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(target.GetPixels());
        const auto t2 = Clock::now();
        (decision ? decided : plain).push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        blit.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      }
    }
  }
  if (!scene.UsesDemoFiles()) {
    state.SkipWithError("the demo game's table files did not load");
    return;
  }
  const auto at = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  };
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  state.counters["p50_ms"] = at(plain, 0.5);
  state.counters["p99_ms"] = at(plain, 0.99);
  state.counters["mean_ms"] = mean(plain);
  state.counters["ai_p50_ms"] = at(decided, 0.5);
  state.counters["ai_p99_ms"] = at(decided, 0.99);
  state.counters["ai_mean_ms"] = mean(decided);
  state.counters["ai_frames_per_hand"] = static_cast<double>(decided.size()) / kHands;
  state.counters["frames_per_hand"] = static_cast<double>(plain.size() + decided.size()) / kHands;
  state.counters["blit_p50_ms"] = at(blit, 0.5);
  state.counters["blit_p99_ms"] = at(blit, 0.99);
}
BENCHMARK(BM_AutoPlayMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Automatic hands without a screen, each a new match from the character
// choice to the end of its first hand, on plain shuffled walls: the hands
// played per CPU second (target: at least 50 over 200 seeded hands), and the
// frames that took a decision of the computer player apart from the rest.
class AutoHandScene {
 public:
  AutoHandScene()
      : m_Folder(std::filesystem::temp_directory_path() / ("zvn_match_hands_" + std::to_string(getpid()))) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    SetBaseFolder(m_Folder.string() + "/");
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
    m_Rig->WriteMatchFiles(m_Folder, ZVN_TEST_DATA "/mahjong/ai_templete.csv");
    m_Rig->ClickRecommended();
    // "#opt"[1]: no stacking.
    m_Rig->vars.SetNumberByName(100000000, "#opt", 1);
  }
  ~AutoHandScene() {
    m_Rig.reset();
    zvn::testing::ResetMatchRecords();
    MJMetaCtrl() = ZMJMetaCtrl();
    SetBaseFolder("");
    SetErrorLogger(nullptr);
    SetReportStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
  }

  // The frames of one hand; 0 when it did not end.
  int PlayHand(std::uint32_t seed) {
    zvn::testing::ResetMatchRecords();
    m_Rig->host->ResetNativeMode();
    m_Rig->host->SetStep(0);
    m_Rig->host->SetRandomSeed(seed);
    m_Rig->app.SystemMode = 120;
    for (int frame = 1; frame <= 20000; ++frame) {
      m_Rig->Frame();
      const int step = m_Rig->host->GetStep();
      if (step == 400 || step == 500 || step == 580) return frame;
    }
    return 0;
  }

 private:
  std::filesystem::path m_Folder;
  QuietLogger m_Quiet;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
};

void BM_AutoPlayHands(benchmark::State& state) {
  AutoHandScene scene;
  std::uint32_t seed = 0;
  long long frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      const int n = scene.PlayHand(++seed);
      if (n == 0) {
        state.SkipWithError("a hand did not end");
        return;
      }
      frames += n;
    }
  }
  state.counters["hands"] = benchmark::Counter(200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames_per_hand"] =
      static_cast<double>(frames) / (200.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutoPlayHands)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// ---- the settlement and the panel count allocate nothing ----
// Counted by the counting allocator over whole calls: the settlement's
// functions on a spread of wins, draws and next hands, and the info panel's
// count of a change from its start to its end. The panel's count is
// measured over a layer file that keeps nothing (its own work: must be 0)
// and over the demo game's animation file (reported: the layer's cells
// make a record for each handle shown again after it was cleared).
#include "bench/counting_allocator.h"
#include "mahjong/match/settlement.h"
#include "mahjong/match/view/info_draw.h"

namespace {

void ReportAllocations(benchmark::State& state, long long allocations, bool mustBeNone) {
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (mustBeNone && allocations != 0) state.SkipWithError("allocated");
}

void BM_SettlementAllocations(benchmark::State& state) {
  zvn::bench::FillSmallBlockPool();
  ZMJRoundInfo round;
  ZMJPlayerStatus pc, com;
  const std::uint8_t tenpai[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  int i = 0;
  long long sum = 0;
  const long long before = zvn::bench::AllocationCount();
  for (auto _ : state) {
    ++i;
    pc.m_Reach = i & 1;
    com.m_Reach = (i >> 1) & 1;
    round.m_Renchan = (i >> 2) & 1;
    const int points = ZMJSettlement::WinPoints(1000 * (i & 31), i % 4, i % 6);
    const ZMJPointChange win = ZMJSettlement::WinPayment(i & 1, points, i % 9);
    const ZMJPointChange sticks = ZMJSettlement::DepositPayment(i & 1, ZMJSettlement::DeclaredSticks(pc, com));
    const ZMJPointChange nagashi = ZMJSettlement::NagashiPayment(i & 3);
    const ZMJPointChange noten = ZMJSettlement::TenpaiPayment(tenpai[i & 3], i % 3);
    ZMJSettlement::NextHand(round, pc, com);
    sum += win.pc + win.item + sticks.com + nagashi.pc + noten.com + round.m_Kyoku +
           ZMJSettlement::MatchEndStep(win.pc, noten.com) + ZMJSettlement::WonMatchResult(i & 1, i % 6) +
           ZMJSettlement::LostMatchResult(i & 1);
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, zvn::bench::AllocationCount() - before, true);
}
BENCHMARK(BM_SettlementAllocations);

// The panel on layer 1, over the demo's own animation file or a layer file
// that does nothing.
class PanelScene {
 public:
  explicit PanelScene(bool demoFile) : m_DemoFile(demoFile) {
    SetReportStderr(false);
    SetErrorLogger(&m_Quiet);
    m_OldBase = GetBaseFolder();
    SetBaseFolder(ZVN_DEMO_DIR "/mahjong/");
    m_Rig = std::make_unique<zvn::testing::MatchRig>();
    m_OldZan = RegisterLayerFileClass(1, [demoFile]() -> std::unique_ptr<ZLayerFile> {
      if (demoFile) return std::make_unique<ZZanFile>();
      return std::make_unique<ZLayerFile>();
    });
    ZLayerInterface* panel = m_Rig->layers.GetLayer(1);
    panel->LoadReadyFile("MJ/麻雀情報.zan"_sj);
    m_Rig->layers.StartScreenTrans();
    for (int i = 0; i < 20; ++i) m_Rig->Frame();
    panel->DrawReserve(57);
    MJInfoDraw().Init();
    MJInfoDraw().TensuReset();
    for (int row = 0; row < 2; ++row) MJPlayer(row).m_Status.m_Tensu = 25000;
  }
  ~PanelScene() {
    RegisterLayerFileClass(1, std::move(m_OldZan));
    m_Rig.reset();
    MJInfoDraw().Init();
    zvn::testing::ResetMatchRecords();
    SetBaseFolder(m_OldBase);
    SetErrorLogger(nullptr);
    SetReportStderr(true);
  }
  PanelScene(const PanelScene&) = delete;
  PanelScene& operator=(const PanelScene&) = delete;

  bool UsesDemoFile() const { return m_Rig->files.files.empty() && m_DemoFile; }

  // One change counted to its end; the frames it took.
  int Count(int sign) {
    MJInfoDraw().TensuPointAdd(-1200 * sign, 1200 * sign, 10);
    int frames = 1;
    while (MJInfoDraw().TensuExecuteLoop() >= 0 && frames < 10000) ++frames;
    return frames;
  }

 private:
  bool m_DemoFile;
  QuietLogger m_Quiet;
  std::string m_OldBase;
  std::unique_ptr<zvn::testing::MatchRig> m_Rig;
  ZLayerFileCreator m_OldZan;
};

void BM_PanelCountAllocations(benchmark::State& state) {
  zvn::bench::FillSmallBlockPool();
  const bool demoFile = state.range(0) != 0;
  PanelScene scene(demoFile);
  if (demoFile && !scene.UsesDemoFile()) {
    state.SkipWithError("the demo game's panel file did not load");
    return;
  }
  // The first counts place the digits and fill the sound effects' bounded
  // record of what was played.
  int sign = 1;
  for (int i = 0; i < 64; ++i, sign = -sign) scene.Count(sign);
  long long frames = 0;
  const long long before = zvn::bench::AllocationCount();
  for (auto _ : state) {
    frames += scene.Count(sign);
    sign = -sign;
  }
  ReportAllocations(state, zvn::bench::AllocationCount() - before, !demoFile);
  state.counters["frames/count"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PanelCountAllocations)->ArgName("demoFile")->Arg(0)->Arg(1);

}  // namespace
