// The file layer's hot paths: LZSS unpacking (MB/s of output) and finding
// files in folder archives, the way a game's scripts and images are read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/lzss_decoder.h"
#include "platform/memory_file.h"
#include "tests/platform/archive_builder.h"

namespace {

// Script-like text: repetitive with some variation, as game data are.
std::string SampleText(std::size_t size) {
  std::mt19937 rng(1);
  std::string s;
  while (s.size() < size) s += "MOV @v" + std::to_string(rng() % 100) + ", " + std::to_string(rng() % 1000) + "\r\n";
  s.resize(size);
  return s;
}

void BM_LzssUnpack(benchmark::State& state) {
  std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  std::string packed = zvn::testing::LzssEncode(text);
  std::vector<std::uint8_t> out(text.size());
  CLzssDecoder decoder;
  for (auto _ : state) {
    std::uint8_t* block = out.data();
    decoder.Decode(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), block,
                   static_cast<std::uint32_t>(out.size()), false);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(text.size());
}
BENCHMARK(BM_LzssUnpack)->Arg(64 << 10)->Arg(1 << 20);

// A game folder whose "data" folder ships as data.dat with n entries.
class ArchiveFolder {
 public:
  explicit ArchiveFolder(int entries) {
    std::string templ = (std::filesystem::temp_directory_path() / "zvn-bench-XXXXXX").string();
    m_Root = mkdtemp(templ.data());
    std::vector<zvn::testing::ArchiveItem> items;
    for (int i = 0; i < entries; ++i)
      items.push_back({"scene\\file" + std::to_string(i) + ".txt", SampleText(2000), i % 2 == 0});
    std::ofstream(m_Root + "/data.dat", std::ios::binary) << zvn::testing::BuildArchive(2, items);
    SetBaseFolder(m_Root);
    zvn::ClearFileNameCache();
  }
  ~ArchiveFolder() { std::filesystem::remove_all(m_Root); }

 private:
  std::string m_Root;
};

void BM_ArchiveLookup(benchmark::State& state) {
  int entries = static_cast<int>(state.range(0));
  ArchiveFolder folder(entries);
  CMemoryFile file;
  int i = 0;
  for (auto _ : state) {
    std::string name = "Data\\Scene\\FILE" + std::to_string(i++ % entries) + ".TXT";
    benchmark::DoNotOptimize(file.Exists(name));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ArchiveLookup)->Arg(100)->Arg(1000);

void BM_ArchiveRead(benchmark::State& state) {
  int entries = static_cast<int>(state.range(0));
  ArchiveFolder folder(entries);
  CMemoryFile file;
  int i = 0;
  for (auto _ : state) {
    std::string name = "data\\scene\\file" + std::to_string(i++ % entries) + ".txt";
    benchmark::DoNotOptimize(file.Read(name));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ArchiveRead)->Arg(1000);

}  // namespace
