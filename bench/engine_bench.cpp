// Save data: taking the snapshot, writing it into a slot and loading the
// slot back, for a state of 1,000 variables and 20 layers' worth of groups.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_app.h"
#include "engine/save_archive.h"
#include "platform/error_logger.h"
#include "script/engine_state.h"
#include "script/variables.h"

namespace {

// Saving and loading go through the same TransferGameState call, and SetMode picks the direction,
// so it has to come first.
class EngineStatePart : public ZSnapshotPart {
 public:
  void SaveState(ZSerialize& s) override {
    s.SetMode(true);
    TransferGameState(s, state);
  }
  void LoadState(ZSerialize& s) override {
    s.SetMode(false);
    TransferGameState(s, state);
  }
  // Reads into a throwaway state, which leaves the member state as it was.
  void TrialLoad(ZSerialize& s) override {
    ZEngineState scratch;
    s.SetMode(false);
    TransferGameState(s, scratch);
  }
  ZEngineState state;
};

class VariablesPart : public ZSnapshotPart {
 public:
  VariablesPart() {
    // The three letters encode i in base 26, lowest digit first, so no two names collide: i = 27
    // gives "#BBa" and i = 700 gives "$YAb".
    for (int i = 0; i < 1000; ++i) {
      // Keys are the first four bytes: spread them over distinct four-byte names.
      const std::string name = std::string(i % 2 ? "#" : "$") + static_cast<char>('A' + i % 26) +
                               static_cast<char>('A' + (i / 26) % 26) + static_cast<char>('a' + i / 676);
      vars.DefineWork(name, 4);
    }
  }
  void SaveState(ZSerialize& s) override { vars.SaveState(s); }
  void LoadState(ZSerialize& s) override { vars.LoadState(s); }
  // The load runs on a copy of the manager, so it starts from the same definitions without being
  // called on vars itself.
  void TrialLoad(ZSerialize& s) override {
    ZVariableManager scratch = vars;
    scratch.LoadState(s);
  }
  ZVariableManager vars;
};

// What a layer writes: its file names, positions and a few hundred values.
class LayersPart : public ZSnapshotPart {
 public:
  void SaveState(ZSerialize& s) override { Transfer(s, true); }
  void LoadState(ZSerialize& s) override { Transfer(s, false); }
  // A trial needs no scratch object here, because Transfer works on local values only.
  void TrialLoad(ZSerialize& s) override { Transfer(s, false); }

 private:
  // One routine serves both directions, which keeps the order and names of the fields the same for
  // saving and loading.
  void Transfer(ZSerialize& s, bool save) {
    s.SetMode(save);
    for (int layer = 0; layer < 20; ++layer) {
      s.Start("LYR", layer);
      std::string file = "image/layer" + std::to_string(layer) + ".zcg";
      // Parentheses matter: this makes 200 elements equal to layer, while braces would make a
      // vector of just two.
      std::vector<int> values(200, layer);
      std::vector<std::string> names(10, "cell_name");
      RECT r{0, 0, 640, 480};
      s.Set(file, "file");
      s.Set(&values, "values");
      s.Set(&names, "names");
      s.Set(r, "rect");
      s.End();
    }
  }
};

// The archive is given the addresses of the parts in this object, so a Fixture must stay where it
// was built. The archive is declared last and therefore destroyed before the parts it points to.
struct Fixture {
  Fixture() {
    SetErrorLogger(&quiet);
    folder = std::filesystem::temp_directory_path() / ("zvn_engine_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    archive.SetDataPrefix(folder.string() + "/BENCH.");
    archive.SetParts({&state, &layers, &vars});
  }
  // This body runs before the members are destroyed, so the logger is unhooked while quiet still
  // exists.
  ~Fixture() {
    std::filesystem::remove_all(folder);
    SetErrorLogger(nullptr);
  }
  // Drops every message, so that log output does not add to the timings.
  class Quiet : public CErrorLogger {
   public:
    int Out(const char*, ...) override { return 0; }
  } quiet;
  std::filesystem::path folder;
  EngineStatePart state;
  LayersPart layers;
  VariablesPart vars;
  ZSaveArchive archive;
};

void BM_TakeSnapshot(benchmark::State& st) {
  Fixture f;
  for (auto _ : st) f.archive.TakeSnapshot();
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMicrosecond);

// The snapshot and the header are made once outside the loop, so only SaveSlot is timed. Each pass
// writes slot 1 again.
void BM_SaveSlot(benchmark::State& st) {
  Fixture f;
  f.archive.TakeSnapshot();
  const std::vector<std::uint8_t> header(2048, 0);
  for (auto _ : st) benchmark::DoNotOptimize(f.archive.SaveSlot(1, header));
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

// Slot 1 has to be filled first, as the loop only reads it back.
void BM_LoadSlot(benchmark::State& st) {
  Fixture f;
  f.archive.TakeSnapshot();
  f.archive.SaveSlot(1, std::vector<std::uint8_t>(2048, 0));
  for (auto _ : st) benchmark::DoNotOptimize(f.archive.LoadSlot(1));
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

}  // namespace
