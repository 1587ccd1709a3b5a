// The file layer's hot paths: LZSS unpacking (MB/s of output) and finding
// files in folder archives, the way a game's scripts and images are read:
// the whole lookup, the probe of an archive's index alone, and the first
// lookup that reads the entry table, beside one stat() of the archive.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/folder_archive.h"
#include "platform/lookup_cache.h"
#include "platform/lzss_decoder.h"
#include "platform/memory_file.h"
#include "platform/os/inotify_watch.h"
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

// A game folder whose "data" folder ships as data.dat with n entries of
// the given size.
class ArchiveFolder {
 public:
  explicit ArchiveFolder(int entries, std::size_t contentSize = 2000) {
    std::string templ = (std::filesystem::temp_directory_path() / "zvn-bench-XXXXXX").string();
    m_Root = mkdtemp(templ.data());
    std::vector<zvn::testing::ArchiveItem> items;
    std::string content = SampleText(contentSize);
    for (int i = 0; i < entries; ++i) items.push_back({"scene\\file" + std::to_string(i) + ".txt", content, i % 2 == 0});
    std::ofstream(Archive(), std::ios::binary) << zvn::testing::BuildArchive(2, items);
    SetBaseFolder(m_Root);
    zvn::ClearFileNameCache();
    // Lookups keep their answers while the folders are watched, as in the program.
    zvn::FileLookups().SetWatch(zvn::InotifyWatch::Open());
  }
  ~ArchiveFolder() { std::filesystem::remove_all(m_Root); }
  std::string Archive() const { return m_Root + "/data.dat"; }

 private:
  std::string m_Root;
};

// The names a lookup asks for, made before timing: a name of the archive in
// another case, or one it does not hold.
std::vector<std::string> LookupNames(int entries, bool existing) {
  std::vector<std::string> names;
  for (int i = 0; i < 1024; ++i) {
    int n = i * 7919 % entries;
    names.push_back(existing ? "Data\\Scene\\FILE" + std::to_string(n) + ".TXT"
                             : "Data\\Scene\\MISSING" + std::to_string(n) + ".TXT");
  }
  return names;
}

// The whole question a game asks (loose file, then the archives upward);
// the first lookup, which reads the table, happens before timing.
void ArchiveLookup(benchmark::State& state, bool existing) {
  int entries = static_cast<int>(state.range(0));
  ArchiveFolder folder(entries, 16);
  std::vector<std::string> names = LookupNames(entries, existing);
  CMemoryFile file;
  if ((file.Exists(names[0]) == 0) != existing) state.SkipWithError("the lookup answered wrongly");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(file.Exists(names[i++ % names.size()]));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_ArchiveLookupExisting(benchmark::State& state) { ArchiveLookup(state, true); }
void BM_ArchiveLookupMissing(benchmark::State& state) { ArchiveLookup(state, false); }
BENCHMARK(BM_ArchiveLookupExisting)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ArchiveLookupMissing)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// The probe of an archive's index alone, as the lookup makes it once the
// archive's file is found and its stamp checked.
void IndexFind(benchmark::State& state, bool existing) {
  int entries = static_cast<int>(state.range(0));
  ArchiveFolder folder(entries, 16);
  std::unique_ptr<zvn::ArchiveFile> archive = zvn::ArchiveFile::Open(folder.Archive());
  zvn::ArchiveIndex index(*archive);
  std::vector<std::string> names;
  for (const std::string& name : LookupNames(entries, existing)) {
    std::string inner = name.substr(5);
    ToLowerInPlace(inner);
    names.push_back(inner);
  }
  zvn::ArchiveEntry entry;
  if (index.Find(names[0], entry) != existing) state.SkipWithError("the index answered wrongly");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(index.Find(names[i++ % names.size()], entry));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_ArchiveIndexFindExisting(benchmark::State& state) { IndexFind(state, true); }
void BM_ArchiveIndexFindMissing(benchmark::State& state) { IndexFind(state, false); }
BENCHMARK(BM_ArchiveIndexFindExisting)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ArchiveIndexFindMissing)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// The reference for the lookups: one stat() of the archive, the least a
// lookup that notices a rewritten archive must pay.
void BM_StatReference(benchmark::State& state) {
  ArchiveFolder folder(1, 16);
  std::string archive = folder.Archive();
  struct stat st;
  for (auto _ : state) benchmark::DoNotOptimize(::stat(archive.c_str(), &st));
}
BENCHMARK(BM_StatReference);

// The first lookup in an archive: its table is read. Each round gives the
// archive a new modification time, so that the lookup reads it again.
void BM_ArchiveFirstLookup(benchmark::State& state) {
  int entries = static_cast<int>(state.range(0));
  ArchiveFolder folder(entries, 16);
  std::string archive = folder.Archive();
  CMemoryFile file;
  std::string name = "data\\scene\\file" + std::to_string(entries - 1) + ".txt";
  long second = 1000000000;
  for (auto _ : state) {
    state.PauseTiming();
    const timespec times[2] = {{second, 0}, {second, 0}};
    ++second;
    utimensat(AT_FDCWD, archive.c_str(), times, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(file.Exists(name));
  }
}
BENCHMARK(BM_ArchiveFirstLookup)->Arg(10000)->Unit(benchmark::kMillisecond);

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
