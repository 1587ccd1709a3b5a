// The save/load screen over 98 full slot files (a 160 x 120 thumbnail and
// 80 letter images of 24 x 24 each), 50th and 99th percentile of single
// runs (p50_us, p99_us) beside a reference timed in the same rounds, one
// unscaled blit of the whole 640 x 480 screen:
// - opening the load screen without a known latest slot: the search of
//   the slot files' dates (the 90 that 9 pages of 10 slots reach), then
//   the latest slot's page of 10 (target: < 20 ms, one frame);
// - turning to another page of 10 full slots (target: < 20 ms);
// - for the record: the header of a save (80 letters rendered, the
//   capture's and the letters' pixels) written with the block, and the
//   whole save with the capture and its mosaic.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/percentiles.h"
#include "bench/screen_blit.h"
#include "engine/save_archive.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/file_path.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/engine_state.h"
#include "text/text_draw.h"
#include "text/windows/zsv_file.h"
#include "text/zft_file.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kThumbW = 160, kThumbH = 120, kLetter = 24, kLetters = 80;

std::string Definition() {
  std::string yes, no;
  for (int m = 0; m < 4; ++m) {
    yes += std::string(m ? "," : "") + "20,60,40,20,55,55,55,-1,-1,6";
    no += std::string(m ? "," : "") + "140,60,40,20,56,56,56,-1,-1,4";
  }
  return "$CGF=\"<640*10:FF8040\"\r\n#UNT=0,0,64,1\r\n"
         "$SVW=\"<640*480:000080\",\"<640*480:008000\",\"\",\"\"\r\n"
         "#SVG=600,10,30,20,30,1,10,20,30,40,-1,-1\r\n#SVR=600,440,30,20,50,50,50,-1,-1\r\n"
         "#SVL=0,0,120,90,5,2,0\r\n#SVP=0,0,160,120\r\n#SVS=0,0,110,80,52,53,-1,-1,54,-1\r\n"
         "#SVF=20,20,10,0\r\n#SVN=2,2,12\r\n#SVD=40,20,10,0,10,11\r\n#SVT=0,40,0,64\r\n"
         "$SVX=\"<FONT=0><SIZE=24><FEED=0>\",\"<FONT=0><SIZE=24><FEED=0>\"\r\n#SVU=50,50,13\r\n"
         "#SVQ=200,100,14,20,20,10,0,200,100,15,20,20,10,0,200,100,16,0,0,0,0,200,100,17,0,0,0,0\r\n"
         "#SVO=" + yes + "\r\n#SVC=" + no + "\r\n#SVV=0,0,57,58\r\n";
}

// A slot file as the screen writes it, with a 64 KB block behind it.
std::vector<std::uint8_t> SlotFile(int slot, std::mt19937& random) {
  ZSlotHeader header;
  header.date = {2011, 1 + slot % 12, 1 + slot % 28, slot % 24, slot % 60, 0};
  header.thumbWidth = kThumbW;
  header.thumbHeight = kThumbH;
  for (int j = 0; j < kLetters; ++j) header.images.push_back(ZSlotImage{(j % 40) * 24, j / 40 * 24, kLetter, kLetter});
  std::vector<std::uint8_t> bytes = header.EncodeArea();
  const std::size_t pixels = 4 * static_cast<std::size_t>(header.PixelCount());
  for (std::size_t i = 0; i < pixels + 65536; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
  return bytes;
}

class Part : public ZSnapshotPart {
 public:
  void SaveState(ZSerialize& s) override {
    s.SetMode(true);
    s.Start("TST", 0);
    s.Set(m_Text, "text");
    s.End();
  }
  void LoadState(ZSerialize&) override {}
  void TrialLoad(ZSerialize&) override {}

 private:
  std::string m_Text = std::string(65536, 'x');
};

class Host : public ZTextHost {
 public:
  std::string SaveSlotFileName(int slot) override { return archive.SaveSlotFileName(slot); }
  bool SaveSlot(int slot, const std::vector<std::uint8_t>& header) override { return archive.SaveSlot(slot, header); }
  int GetSaveLatest() override { return latest; }
  void SetSaveLatest(int slot) override { latest = slot; }
  std::tm GetLocalTime() override {
    std::tm t{};
    t.tm_year = 111;
    t.tm_mday = 1;
    return t;
  }
  ZSaveArchive archive;
  int latest = 0;
};

class Screen {
 public:
  Screen() : m_Fonts("ＭＳ ゴシック"_sj), m_Renderer(&m_Fonts) {
    SetReportStderr(false);
    ZTextDrawInfo::SetRenderer(&m_Renderer);
    zvn::SetScreenSize(kW, kH);
    m_Grid.Init(kW, kH);
    m_Target.CreateFilled(kW, kH, 0x336699);
    zvn::SetDrawTarget(&m_Target);
    zvn::SetDirtyGrid(&m_Grid);
    zvn::SetTextHost(&m_Host);
    m_State.SaveMessage[0] = std::string(40, 'A');
    m_State.SaveMessage[1] = std::string(40, 'W');
    m_State.SaveMosaic = 4;
    zvn::SetEngineState(&m_State);
    m_Dir = std::filesystem::temp_directory_path() / "zvn_save_screen_bench";
    std::filesystem::create_directories(m_Dir);
    m_OldBase = GetBaseFolder();
    SetBaseFolder(m_Dir.string() + "/");
    std::ofstream(m_Dir / "save.zsv", std::ios::binary) << Definition();
    m_Host.archive.SetDataPrefix((m_Dir / "GAME.").string());
    m_Host.archive.SetParts({&m_Part});
    m_Host.archive.TakeSnapshot();
    std::mt19937 random(7);
    for (int slot = 1; slot <= 98; ++slot) {
      const std::vector<std::uint8_t> bytes = SlotFile(slot, random);
      std::ofstream(m_Host.archive.SaveSlotFileName(slot), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    m_File.SetCellControl(&m_Cells);
    m_File.Load("save.zsv");
  }
  ~Screen() {
    zvn::SetEngineState(nullptr);
    zvn::SetTextHost(nullptr);
    zvn::SetDrawTarget(nullptr);
    zvn::SetDirtyGrid(nullptr);
    ZTextDrawInfo::SetRenderer(nullptr);
    SetBaseFolder(m_OldBase);
    std::filesystem::remove_all(m_Dir);
    SetReportStderr(true);
  }
  ZZsvFile& File() { return m_File; }
  Host& HostOf() { return m_Host; }
  CDIBPlane& Target() { return m_Target; }
  // Handles that show a cell: thumbnails and letters.
  int Shown() const {
    int n = 0;
    for (int h = 0; h < m_Cells.GetDrawCount(); ++h) n += m_Cells.DrawGetCell(h) != nullptr;
    return n;
  }

 private:
  ZZftFile m_Fonts;
  ZTextDraw m_Renderer;
  ZDirtyRectGrid m_Grid;
  CDIBPlane m_Target;
  Host m_Host;
  ZEngineState m_State;
  Part m_Part;
  ZCellControl m_Cells;
  ZZsvFile m_File;
  std::filesystem::path m_Dir;
  std::string m_OldBase;
};

// Ten full slots, the background and the 10 x 80 letters.
constexpr int kFullPage = 10 * (1 + kLetters) + 1;

void BM_OpenLoadScreen(benchmark::State& state) {
  Screen s;
  ScreenBlit blit(s.Target(), kW, kH);
  auto prepare = [&](int) { s.HostOf().latest = 0; };
  auto open = [&](int) { s.File().SetMode(ZZsvFile::kLoad); };
  prepare(0);
  open(0);
  if (s.HostOf().latest < 1 || s.Shown() != kFullPage) state.SkipWithError("the page was not shown in full");
  for (auto _ : state) {
    state.PauseTiming();
    prepare(0);
    state.ResumeTiming();
    open(0);
  }
  Percentiles(state, 50, open, std::ref(blit), prepare);
  state.counters["latest"] = s.HostOf().latest;
}
BENCHMARK(BM_OpenLoadScreen)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_TurnPage(benchmark::State& state) {
  Screen s;
  ScreenBlit blit(s.Target(), kW, kH);
  s.File().SetMode(ZZsvFile::kLoad);
  auto turn = [&](int i) { s.File().LoadPage(3 + i % 2); };
  turn(0);
  if (s.Shown() != kFullPage) state.SkipWithError("the page was not shown in full");
  int i = 0;
  for (auto _ : state) turn(++i);
  Percentiles(state, 100, turn, std::ref(blit));
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMicrosecond);

void BM_WriteHeader(benchmark::State& state) {
  Screen s;
  ScreenBlit blit(s.Target(), kW, kH);
  s.File().SetMode(ZZsvFile::kSave);
  auto write = [&](int i) {
    if (!s.File().WriteHeader(1 + i % 10)) state.SkipWithError("the save failed");
  };
  for (auto _ : state) write(0);
  Percentiles(state, 30, write, std::ref(blit));
}
BENCHMARK(BM_WriteHeader)->Unit(benchmark::kMicrosecond)->Iterations(10);

void BM_WholeSave(benchmark::State& state) {
  Screen s;
  ScreenBlit blit(s.Target(), kW, kH);
  auto save = [&](int i) {
    s.File().SetMode(ZZsvFile::kSave);
    if (!s.File().WriteHeader(1 + s.File().GetPage() * 10 + i % 10)) state.SkipWithError("the save failed");
  };
  for (auto _ : state) save(0);
  Percentiles(state, 30, save, std::ref(blit));
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
