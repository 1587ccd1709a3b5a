// Script lines per second of the executor on a generated scenario of
// arithmetic and branches: blocks that update variables, test them and
// jump by label, with no waits, so every frame runs the full 999 lines,
// with the heap allocations per line after a warm-up frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/counting_allocator.h"
#include "platform/file_path.h"
#include "script/executor_runner.h"

namespace {

constexpr int kBlocks = 100;
constexpr int kLinesPerFrame = 999;

std::filesystem::path WriteScenario() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zvn_executor_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / "bench.zsn", std::ios::binary);
  for (int b = 0; b < kBlocks; ++b) {
    const int next = (b + 1) % kBlocks;
    out << ":" << b << "\r\n";
    out << "@CSS #a," << "#a+" << (b % 7 + 1) << "\r\n";
    out << "@CSS #b,(#a*3+#c)%11\r\n";
    out << "@CIF #b>5,\":" << next << "\"\r\n";
    out << "@CSS #c,#c-#b/2\r\n";
    out << "@CSS #t[#a%8],#t[#a%8]+1\r\n";
    out << "@CJC #a%3,\":" << next << "\",\":" << (b + 2) % kBlocks << "\"\r\n";
  }
  return dir;
}

void BM_ExecutorArithmeticAndBranches(benchmark::State& state) {
  const std::filesystem::path dir = WriteScenario();
  SetBaseFolder(dir.string() + "/");
  ZScenarioRunner runner;
  for (const char* name : {"#a", "#b", "#c"}) runner.vars.DefineWork(name, 1);
  runner.vars.DefineWork("#t", 8);
  runner.Start("bench.zsn");
  runner.RunFrame();
  zvn::bench::FillSmallBlockPool();
  const long long before = zvn::bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    runner.RunFrame();
    ++frames;
  }
  const long long allocations = zvn::bench::AllocationCount() - before;
  if (runner.ended || !runner.log.Entries().empty()) state.SkipWithError("the scenario stopped or waited");
  state.SetItemsProcessed(frames * kLinesPerFrame);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(frames * kLinesPerFrame), benchmark::Counter::kIsRate);
  state.counters["allocs/line"] = static_cast<double>(allocations) / static_cast<double>(frames * kLinesPerFrame);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExecutorArithmeticAndBranches)->Unit(benchmark::kMicrosecond);

}  // namespace
