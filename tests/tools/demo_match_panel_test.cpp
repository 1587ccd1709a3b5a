// The demo game playing itself (mode 120) through the program: a frame
// inside the first hand is chosen in a seeded run in process, then the
// headless program is run with the same seed to that frame, and its
// screenshot must show the info panel's points, round, honba, deposits,
// remaining draws and seat markers from the demo's panel cells, with the
// higher layers composed over them as in process. Mode 120 plays no sound;
// the same match with sound on (mode 100 played by the computer) must put
// each sound effect of the run in process at its frame's sample of the
// program's mix. Without the effects' and the panel's layer files the same
// run keeps the same records, and the only new report lines are one per
// missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_paths.h"
#include "engine/engine_test_support.h"
#include "engine/game_app.h"
#include "engine/program_main.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/draw_context.h"
#include "layers/cell_control.h"
#include "layers/files/zan_file.h"
#include "layers/layer.h"
#include "layers/layer_base.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/stock.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/os/clock.h"
#include "platform/os/idle_task.h"
#include "platform/sj.h"
#include "sound/se_manager.h"
#include "sound/sound_settings.h"
#include "testing/match_rig.h"
#include "testing/report_capture.h"
#include "testing/script_fakes.h"
#include "testing/sound_encoders.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 5;
// The demo's transparent colour.
constexpr std::uint32_t kKey = 0xFF00FF;
constexpr int kWidth = 800, kHeight = 600;
// The mix's samples a second and a frame's worth of them.
constexpr int kRate = 44100, kFrameSamples = 882;
// The demo's match sound effects, MJ/SE/se00.wav to se16.wav.
constexpr int kEffectCount = 17;

// What the panel shows, read from the records.
struct PanelRecords {
  int pc = 0, com = 0, kaze[2] = {0, 0}, bakaze = 0, kyoku = 0, honba = 0, reachBou = 0, rest = 0;
  bool operator==(const PanelRecords&) const = default;
};

PanelRecords ReadRecords() {
  PanelRecords r;
  r.pc = MJPlayer(0).m_Status.m_Tensu;
  r.com = MJPlayer(1).m_Status.m_Tensu;
  r.kaze[0] = MJPlayer(0).m_Status.m_Kaze;
  r.kaze[1] = MJPlayer(1).m_Status.m_Kaze;
  r.bakaze = MJRound().m_Bakaze;
  r.kyoku = MJRound().m_Kyoku;
  r.honba = MJRound().m_Honba;
  r.reachBou = MJRound().m_ReachBou;
  r.rest = MJStock().GetRestTumoCnt();
  return r;
}

// The files of the banner, the call effects, the riichi sticks, the draw
// announcements, the panel and the debug monitor, and the two characters'
// cut-ins, of which the match loads its opponent's.
const char* const kEffectFiles[] = {"MJ/麻雀簡易メッセージ.zan"_sj, "MJ/麻雀効果鳴き.zan"_sj,  "MJ/麻雀リーチ棒.zmb"_sj,
                                    "MJ/麻雀リーチ棒効果.zan"_sj,     "MJ/麻雀流局.zan"_sj,     "MJ/麻雀情報.zan"_sj,
                                    "MJ/デバグ汎用.zan"_sj};
const char* const kCutInFiles[] = {"MJ/麻雀リーチミサヤ.zan"_sj, "MJ/麻雀リーチルコナ.zan"_sj};

class DemoMatchPanel : public ::testing::Test {
 protected:
  DemoMatchPanel() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

  // A fresh copy of the demo whose start scenario runs mode, when asked
  // without the effects' files.
  fs::path MakeGame(const std::string& name, bool withEffects, int mode = 120) {
    const fs::path start = folder.Path() / "start.zsn";
    std::ofstream(start, std::ios::binary) << "@CSS #opt,1,0,1,0\r\n@CSS #ipt,3000\r\n@CIP " << mode << "\r\n@CIR #res\r\n"
                                              "@FWN \"result\",#res\r\n@CWT 100000\r\n";
    const fs::path out = folder.Path() / name;
    EXPECT_EQ(zvn::testing::MakeDemo(out, start), 0);
    const fs::path game = out / "mahjong";
    if (!withEffects) {
      for (const char* file : kEffectFiles) EXPECT_TRUE(fs::remove(game / zvn::Cp932ToUtf8(file)));
      for (const char* file : kCutInFiles) EXPECT_TRUE(fs::remove(game / zvn::Cp932ToUtf8(file)));
    }
    return game;
  }

  // Runs the program in process as the headless program does, calling
  // each after every frame until it returns false; the frames run. The
  // match plays autoPlayHands hands by itself (-1: as the game says).
  int RunInProcess(const fs::path& game, int frames, const std::function<bool(ZGameApp& app, int frame)>& each,
                   int autoPlayHands = -1) {
    zvn::testing::ResetMatchRecords();
    ZVirtualClock clock;
    SetClock(&clock);
    int frame = 0;
    ZFileSystemProbe probe;
    ZSystemLauncher launcher;
    zvn::testing::RunProgramInProcess((game / "MAHJONG.EXE").string(), probe, launcher, [&](ZGameApp& app) {
      clockAtStart = clock.Now();
      app.GameHost()->SetRandomSeed(kSeed);
      app.GameHost()->SetAutoPlayHands(autoPlayHands);
      while (frame < frames) {
        RunFrameLoop(
            app,
            [] {
              RunIdleTasks();
              return true;
            },
            [] {}, 1);
        ++frame;
        if (!each(app, frame)) break;
      }
    });
    SetClock(nullptr);
    return frame;
  }

  // The program headless with SDL's disk driver: its exit status, and in
  // mix the interleaved stereo samples the driver wrote.
  int RunRecorded(const std::vector<std::string>& args, std::vector<std::int16_t>& mix) {
    int status = -1;
    mix = zvn::testing::RecordSound(folder.Path() / "mix.raw", [&] { status = zvn::testing::RunZvn(args); });
    return status;
  }

  zvn::testing::TempFolder folder;
  // The clock once the sound device is open, where the mix starts.
  std::uint32_t clockAtStart = 0;
};

// The test's own sound effect n: a cosine of its own pitch, loudness and
// length, loudest at its first sample so that its start shows.
std::vector<std::int16_t> TestEffect(int n) {
  std::vector<std::int16_t> s(900 + 61 * n);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>((3000 + 150 * n) * std::cos(2 * M_PI * (250 + 97 * n) * double(i) / kRate));
  return s;
}

// The demo's effects replaced by the test's at the mix rate, and its music
// silenced, so that the mix holds only effects.
void UseTestSounds(const fs::path& game) {
  zvn::testing::WaveFmt format;
  format.rate = kRate;
  for (int n = 0; n < kEffectCount; ++n) {
    const fs::path file = game / "MJ/SE" / ((n < 10 ? "se0" : "se") + std::to_string(n) + ".wav");
    ASSERT_TRUE(fs::exists(file)) << file;
    std::ofstream(file, std::ios::binary) << zvn::testing::MakeWave(format, zvn::testing::PcmBytes(TestEffect(n)));
  }
  int tracks = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(game / "Track")) {
    std::vector<std::uint8_t> wave = zvn::testing::ReadBytes(e.path());
    // The demo writes plain 44-byte headers.
    std::fill(wave.begin() + 44, wave.end(), 0);
    zvn::testing::WriteBytes(e.path(), wave);
    ++tracks;
  }
  ASSERT_GT(tracks, 0);
}

// A sound effect asked for in a frame, the clock of that frame, and
// whether the effects were on.
struct Played {
  int frame, number;
  std::uint32_t ms;
  bool on;
};

// The engine's effects asked for since the last call, as asked in frame
// at ms.
void TakePlayed(int frame, std::uint32_t ms, std::vector<Played>& played) {
  auto* se = dynamic_cast<ZSeManager*>(MJServices().se);
  if (!se) return;
  for (int n : se->TakePlayedNumbers()) played.push_back({frame, n, ms, se->IsEnabled()});
}

bool HasNumber(const std::vector<Played>& played, int number) {
  return std::any_of(played.begin(), played.end(), [&](const Played& p) { return p.number == number; });
}

struct Shown {
  int image, x, y;
};

// The panel's pictures for the records, at their places: digits of a
// number right-aligned in places, leading places only when reached.
std::vector<Shown> PanelPictures(const PanelRecords& r) {
  std::vector<Shown> out;
  const auto number = [&](int places, int image, int x, int y, int value) {
    int power = 1;
    for (int k = 1; k < places; ++k) power *= 10;
    for (int k = 0; k < places; ++k, power /= 10)
      if (k == places - 1 || value >= power) out.push_back({image + value / power % 10, x + 22 * k, y});
  };
  number(6, 50, 638, 371, std::clamp(r.pc, 0, 999900));
  out.push_back({80, 638 + 132, 371});
  number(6, 60, 14, 217, std::clamp(r.com, 0, 999900));
  out.push_back({81, 14 + 132, 217});
  out.push_back({9 + 4 * r.bakaze + r.kyoku, 10, 10});
  out.push_back({30 + r.honba / 10, 227, 29});
  out.push_back({30 + r.honba % 10, 237, 29});
  out.push_back({30 + r.reachBou / 10, 170, 29});
  out.push_back({30 + r.reachBou % 10, 180, 29});
  out.push_back({r.rest / 10, 168, 121});
  out.push_back({r.rest % 10, 192, 121});
  out.push_back({40 + r.kaze[0], 8, 534});
  out.push_back({40 + r.kaze[1], 744, -2});
  return out;
}

// The panel's pictures for the records drawn from its cells into plane,
// then the layers above the panel's drawn over them as the layer manager
// draws them (no filter runs in these frames); panel marks the panel's
// own pixels. The panel pixels the higher layers changed.
int ComposeOverPanel(ZLayerBase& layers, ZCellControl& cells, const PanelRecords& r, CDIBPlane& plane,
                     std::vector<char>& panel) {
  plane.Impl().Create(kWidth, kHeight);
  panel.assign(kWidth * kHeight, 0);
  std::vector<std::uint32_t> cellPixels(kWidth * kHeight, 0);
  for (const Shown& s : PanelPictures(r)) {
    int w = 0, h = 0;
    cells.CellGetSize(s.image, &w, &h);
    EXPECT_GT(w, 0) << s.image;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int x = s.x + i, y = s.y + j;
        const std::uint32_t pixel = cells.CellGetPixel(s.image, i, j);
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || (pixel & 0xFFFFFF) == kKey) continue;
        plane.Impl().GetRow(y)[x] = cellPixels[y * kWidth + x] = pixel;
        panel[y * kWidth + x] = 1;
      }
  }
  ZDirtyRectGrid grid;
  grid.Init(kWidth, kHeight);
  grid.SetAllDirty();
  CDIBPlane* const target = zvn::GetDrawTarget();
  ZDirtyRectGrid* const dirty = zvn::GetDirtyGrid();
  zvn::SetDrawTarget(&plane);
  zvn::SetDirtyGrid(&grid);
  for (int i = 2; i < layers.GetLayerCount(); ++i)
    if (ZLayer* layer = layers.FindLayer(i)) layer->Draw();
  if (layers.IsSystemLayerShown() && layers.GetSystemLayer()) layers.GetSystemLayer()->Draw();
  zvn::SetDrawTarget(target);
  zvn::SetDirtyGrid(dirty);
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      changed += panel[y * kWidth + x] && ((plane.Impl().GetRow(y)[x] ^ cellPixels[y * kWidth + x]) & 0xFFFFFF) ? 1 : 0;
  return changed;
}

using zvn::testing::BmpPixel;

// The first hand as the records show it: from the first draw on (the
// panel shows the draws left then) while round, hand and honba stay.
class FirstHand {
 public:
  // False before the deal and once the hand is over.
  bool Within(const PanelRecords& now) {
    if (!m_Dealt && now.kaze[0] >= 0 && now.rest > 0 && now.rest < 34) {
      m_Dealt = true;
      m_First = now;
    }
    return m_Dealt && now.bakaze == m_First.bakaze && now.kyoku == m_First.kyoku && now.honba == m_First.honba &&
           now.rest > 0;
  }
  bool Over(const PanelRecords& now) { return m_Dealt && !Within(now); }
  // The points have changed since the deal.
  bool Counted(const PanelRecords& now) const { return now.pc != m_First.pc || now.com != m_First.com; }

 private:
  bool m_Dealt = false;
  PanelRecords m_First;
};

TEST_F(DemoMatchPanel, TheScreenshotShowsThePanelOfTheSeededRun) {
  const fs::path game = MakeGame("a", true);
  // The panel's cells, read apart from the program.
  SetBaseFolder(game.string() + "/");
  ZCellControl cells;
  ZZanFile file;
  file.SetCellControl(&cells);
  file.Load("MJ/麻雀情報.zan"_sj);
  SetBaseFolder("");

  // A frame of the first hand after its first point change, at which the
  // panel has been still for 80 frames (no count, no change numbers) and
  // the draws for 3, and a higher layer draws over some of its pixels.
  PanelRecords last;
  int stillFor = 0, restStillFor = 0, chosen = -1;
  FirstHand hand;
  PanelRecords expected;
  CDIBPlane composed;
  std::vector<char> panel;
  std::vector<Played> played;
  RunInProcess(game, 3000, [&](ZGameApp& app, int frame) {
    TakePlayed(frame, 0, played);
    const PanelRecords now = ReadRecords();
    PanelRecords withoutRest = now, lastWithoutRest = last;
    withoutRest.rest = lastWithoutRest.rest = 0;
    stillFor = withoutRest == lastWithoutRest ? stillFor + 1 : 0;
    restStillFor = now.rest == last.rest ? restStillFor + 1 : 0;
    last = now;
    if (!hand.Within(now)) return !hand.Over(now);
    if (!hand.Counted(now) || stillFor < 80 || restStillFor < 3) return true;
    auto& layers = *dynamic_cast<ZLayerBase*>(app.Layers());
    EXPECT_EQ(layers.GetFilters().GetCount(), 0);
    if (ComposeOverPanel(layers, cells, now, composed, panel) == 0) return true;
    chosen = frame;
    expected = now;
    return false;
  });
  ASSERT_GT(chosen, 0) << "no quiet frame in the first hand after a count with the panel partly covered";
  // Before it the panel counted (effect 9 on each step, which only the
  // count plays) and a call word sounded (3 or 4, which only the call
  // effect plays); mode 120 asks for every sound with sound off.
  EXPECT_TRUE(HasNumber(played, 9));
  EXPECT_TRUE(HasNumber(played, 3) || HasNumber(played, 4));
  EXPECT_TRUE(std::none_of(played.begin(), played.end(), [](const Played& p) { return p.on; }));

  zvn::testing::ReportCapture report;
  const fs::path shotGame = MakeGame("b", true);
  ASSERT_NO_FATAL_FAILURE(UseTestSounds(shotGame));
  const std::string shot = (folder.Path() / "panel.bmp").string();
  std::vector<std::int16_t> mix;
  ASSERT_EQ(RunRecorded({"--headless", std::to_string(chosen), "--screenshot", shot, "--seed", std::to_string(kSeed),
                         (shotGame / "MAHJONG.EXE").string()},
                        mix),
            0);
  // The program's mix: as long as its frames, and silent.
  EXPECT_GE(mix.size(), 2u * kFrameSamples * (chosen - 1));
  EXPECT_EQ(std::count(mix.begin(), mix.end(), 0), static_cast<std::ptrdiff_t>(mix.size()));

  const std::vector<std::uint8_t> bmp = zvn::testing::ReadBytes(shot);
  ASSERT_EQ(bmp.size(), 54u + kWidth * kHeight * 3);
  // Every pixel of the panel's pictures, those under the higher layers'
  // handles as composed over the cells.
  int checked = 0, wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!panel[y * kWidth + x]) continue;
      const std::uint32_t want = composed.Impl().GetRow(y)[x] & 0xFFFFFF;
      ++checked;
      if (BmpPixel(bmp, x, y) != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << BmpPixel(bmp, x, y) << " for " << want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, 8000);
}

// The same match with sound on: mode 100 played by the computer for the
// two hands mode 120 plays. Every effect the run in process asked for in
// the first hand starts in the program's mix at the sample of its frame's
// clock, at the effects' volume, and nothing else sounds.
TEST_F(DemoMatchPanel, TheProgramsMixHoldsTheSeededRunsEffectsAtTheirFrames) {
  constexpr int kHands = 2;
  std::vector<Played> played;
  std::uint32_t frameMs = 0;
  FirstHand hand;
  int frames = 0;
  RunInProcess(
      MakeGame("a", true, 100), 3000,
      [&](ZGameApp&, int frame) {
        TakePlayed(frame, frame == 1 ? clockAtStart : frameMs, played);
        frameMs = Clock().Now();
        const PanelRecords now = ReadRecords();
        hand.Within(now);
        if (hand.Over(now)) return false;
        frames = frame;
        return true;
      },
      kHands);
  ASSERT_GT(frames, 0);
  std::erase_if(played, [&](const Played& p) { return p.frame > frames || !p.on; });
  // Among them the call words (3, 4), the win word (6) and the panel's
  // count steps (9), which no other part of the match plays.
  for (int n : {3, 4, 6, 9}) EXPECT_TRUE(HasNumber(played, n)) << n;

  const fs::path game = MakeGame("b", true, 100);
  ASSERT_NO_FATAL_FAILURE(UseTestSounds(game));
  std::vector<std::int16_t> mix;
  ASSERT_EQ(RunRecorded({"--headless", std::to_string(frames), "--seed", std::to_string(kSeed), "--autoplay",
                         std::to_string(kHands), (game / "MAHJONG.EXE").string()},
                        mix),
            0);
  ASSERT_GE(mix.size() / 2, static_cast<std::size_t>(frames - 1) * kFrameSamples);
  const std::size_t n = std::min(mix.size() / 2, static_cast<std::size_t>(frames) * kFrameSamples);

  // A channel starts one player a frame; each from its frame's sample.
  const double gain = std::pow(10.0, ZSoundSettings{}.seMaxVolume / 2000.0);
  std::vector<double> want(n, 0.0);
  std::vector<int> voices(n, 0);
  std::vector<std::pair<int, int>> started;
  for (const Played& p : played) {
    if (p.number < 0 || p.number >= kEffectCount) continue;
    if (std::find(started.begin(), started.end(), std::pair{p.frame, p.number}) != started.end()) continue;
    started.push_back({p.frame, p.number});
    const std::size_t at = static_cast<std::size_t>(p.ms - clockAtStart) * kRate / 1000;
    const std::vector<std::int16_t> wave = TestEffect(p.number);
    for (std::size_t i = 0; i < wave.size() && at + i < n; ++i) {
      want[at + i] += gain * wave[i];
      ++voices[at + i];
    }
  }
  // Each voice is scaled and rounded on its own.
  int wrong = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (int channel = 0; channel < 2; ++channel) {
      const long expected = std::lround(want[i]);
      if (std::abs(mix[2 * i + channel] - expected) > std::max(1, voices[i]) && ++wrong <= 5)
        ADD_FAILURE() << "sample " << i << " (frame " << i / kFrameSamples + 1 << "): " << mix[2 * i + channel]
                      << " for " << expected;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DemoMatchPanel, WithoutTheEffectsFilesTheRecordsStayAndEachMissingFileIsReportedOnce) {
  // Through the first hand and its count, past the frames the other tests run.
  constexpr int kFrames = 1900;
  std::vector<PanelRecords> with, without;
  zvn::testing::ReportCapture withReport;
  RunInProcess(MakeGame("a", true), kFrames, [&](ZGameApp&, int) {
    with.push_back(ReadRecords());
    return true;
  });
  const std::vector<std::string> withLines = withReport.lines;
  withReport.lines.clear();
  RunInProcess(MakeGame("b", false), kFrames, [&](ZGameApp&, int) {
    without.push_back(ReadRecords());
    return true;
  });
  ASSERT_EQ(with.size(), static_cast<std::size_t>(kFrames));
  EXPECT_TRUE(with == without);
  for (std::size_t i = 0; i < with.size() && i < without.size(); ++i)
    if (!(with[i] == without[i])) {
      ADD_FAILURE() << "frame " << i + 1 << ": pc " << with[i].pc << "/" << without[i].pc << " com " << with[i].com << "/"
                    << without[i].com << " rest " << with[i].rest << "/" << without[i].rest << " kaze " << with[i].kaze[0]
                    << "/" << without[i].kaze[0];
      break;
    }
  // The runs reached the hand's draws.
  EXPECT_LT(with.back().rest, 36);
  std::vector<std::string> added = withReport.lines;
  for (const std::string& line : withLines) {
    const auto it = std::find(added.begin(), added.end(), line);
    if (it != added.end()) added.erase(it);
  }
  const auto count = [&](const char* file) {
    const std::string line = std::string(file) + "が見つかりません."_sj;
    return std::count_if(added.begin(), added.end(), [&](const std::string& a) { return a.find(line) != std::string::npos; });
  };
  EXPECT_EQ(added.size(), std::size(kEffectFiles) + 1);
  for (const char* file : kEffectFiles) EXPECT_EQ(count(file), 1) << zvn::Cp932ToUtf8(file);
  EXPECT_EQ(count(kCutInFiles[0]) + count(kCutInFiles[1]), 1);
}

}  // namespace
