// A scenario that writes 100 settings values in one frame: with the file
// held, the writes change the copy in memory and the frame's end writes the
// file once. The reference is one whole write of the same file, timed in the
// same run: the frame costs that write plus the 100 writes in memory (the
// aim is under 1 ms for these). BM_SettingsUnheld100 is the cost without
// holding, one synced rewrite per value.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/ini_file.h"

namespace {

class SettingsFolder {
 public:
  SettingsFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "zvn-bench-XXXXXX").string();
    m_Root = mkdtemp(templ.data());
    m_File = m_Root + "/GAME.INI";
    // The keys a game keeps: the system's own and 100 of the scenario's.
    std::vector<std::string> lines;
    for (int i = 0; i < 16; ++i) lines.push_back("System.Key" + std::to_string(i) + "=" + std::to_string(i));
    for (int i = 0; i < 100; ++i) lines.push_back(Key(i) + "=0");
    ZIniFile::SaveLines(File(), lines);
  }
  ~SettingsFolder() {
    ZIniFile::ReleaseAll();
    std::filesystem::remove_all(m_Root);
  }
  ZPath File() const { return ZPath::Absolute(m_File); }
  static std::string Key(int i) { return "Game.Flag" + std::to_string(i); }

 private:
  std::string m_Root;
  std::string m_File;
};

void WriteHundred(const ZPath& file, int pass) {
  for (int i = 0; i < 100; ++i) ZIniFile::WriteString(file, SettingsFolder::Key(i), std::to_string(pass + i));
}

void BM_SettingsFrameOf100Writes(benchmark::State& state) {
  SettingsFolder folder;
  ZIniFile::Hold(folder.File());
  int pass = 0;
  for (auto _ : state) {
    WriteHundred(folder.File(), ++pass);
    ZIniFile::Flush();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SettingsFrameOf100Writes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 100 writes alone, into the held copy.
void BM_Settings100WritesInMemory(benchmark::State& state) {
  SettingsFolder folder;
  ZIniFile::Hold(folder.File());
  int pass = 0;
  for (auto _ : state) WriteHundred(folder.File(), ++pass);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Settings100WritesInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: one whole write of the same file.
void BM_SettingsOneFileWrite(benchmark::State& state) {
  SettingsFolder folder;
  std::vector<std::string> lines;
  ZIniFile::LoadLines(folder.File(), lines);
  for (auto _ : state) ZIniFile::SaveLines(folder.File(), lines);
}
BENCHMARK(BM_SettingsOneFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsUnheld100(benchmark::State& state) {
  SettingsFolder folder;
  int pass = 0;
  for (auto _ : state) WriteHundred(folder.File(), ++pass);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SettingsUnheld100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
