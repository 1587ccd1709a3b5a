// Script loading in lines per second (a generated 100,000-line scenario of
// commands, expressions, labels, definitions and text) and expression
// evaluations per second, each with its heap allocations.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/counting_allocator.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"
#include "script/expression.h"
#include "script/script_file.h"
#include "script/script_line.h"
#include "script/script_source.h"
#include "script/variables.h"

namespace {

using zvn::bench::AllocationCount;
using zvn::bench::FillSmallBlockPool;

// The kind of line follows from i % 10, so ten consecutive lines hold one of each kind and the
// output depends on nothing but the count: two runs, or two benchmarks, get the same bytes.
std::string GenerateScenario(int lines) {
  std::string out;
  for (int i = 0; i < lines; ++i) {
    switch (i % 10) {
      case 0: out.append(":").append(std::to_string(i / 10 % 1000)); break;
      case 1: out += "@CDF #v" + std::string(1, static_cast<char>('a' + i % 26)) + "[4]"; break;
      case 2: out += "@CWT #cnt*100+" + std::to_string(i); break;
      case 3: out += "@CIF #cnt[1]>=2&$nam!=\"x\",\":12\""; break;
      case 4: out += "@LDB 1,2,\"bg" + std::to_string(i) + ".bmp\",3,4,5"; break;
      case 5: out += "#DEF=1.5,-2," + std::to_string(i); break;
      case 6: out += "@CSA #cnt,(1+2)*3-4/5,7"; break;
      case 7: out += "Some text of the scenario, line " + std::to_string(i) + "#"; break;
      case 8: out += "; a comment"; break;
      default: out += "@CJC #cnt==3,\":1\",\":2\""; break;
    }
    // The last line gets its line end as well, so the text has exactly as many line ends as lines.
    out += "\r\n";
  }
  return out;
}

// Times a load into a new ZScriptFile. Building and destroying the file fall inside the timed loop
// but outside the two allocation readings, which enclose Load alone.
void BM_LoadScenario(benchmark::State& state) {
  SetReportStderr(false);
  const int lines = 100000;
  std::string data = GenerateScenario(lines);
  // data has to outlive the registration, so the name is unregistered after the loop, while data
  // is still in scope.
  std::string name = RegisterMemoryView(data.data(), static_cast<std::uint32_t>(data.size()));
  // Comes before the first reading of the counter, so nothing it allocates is charged to a load.
  FillSmallBlockPool();
  long long allocations = 0;
  for (auto _ : state) {
    ZScriptFile file;
    const long long before = AllocationCount();
    benchmark::DoNotOptimize(file.Load(name, -1));
    allocations += AllocationCount() - before;
  }
  UnregisterMemoryView(name);
  // Lines over all iterations: 5 iterations make 500,000. kIsRate divides this by the measured
  // time, while allocs/line is a plain quotient.
  const double loaded = static_cast<double>(lines) * static_cast<double>(state.iterations());
  state.counters["lines/s"] = benchmark::Counter(loaded, benchmark::Counter::kIsRate);
  state.counters["allocs/line"] = static_cast<double>(allocations) / loaded;
}
BENCHMARK(BM_LoadScenario)->Unit(benchmark::kMillisecond);

// Loading into the same file again, as a jump to another scenario does:
// the file's storage is filled anew.
void BM_ReloadScenario(benchmark::State& state) {
  SetReportStderr(false);
  const int lines = 100000;
  std::string data = GenerateScenario(lines);
  std::string name = RegisterMemoryView(data.data(), static_cast<std::uint32_t>(data.size()));
  ZScriptFile file;
  // The first load is neither timed nor counted; the loop sees only loads into a file that has
  // been filled before.
  file.Load(name, -1);
  FillSmallBlockPool();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = AllocationCount();
    benchmark::DoNotOptimize(file.Load(name, -1));
    allocations += AllocationCount() - before;
  }
  UnregisterMemoryView(name);
  const double loaded = static_cast<double>(lines) * static_cast<double>(state.iterations());
  state.counters["lines/s"] = benchmark::Counter(loaded, benchmark::Counter::kIsRate);
  state.counters["allocs/line"] = static_cast<double>(allocations) / loaded;
}
BENCHMARK(BM_ReloadScenario)->Unit(benchmark::kMillisecond);

// The reference for loading: reading the same scenario's lines, unparsed.
void BM_ReadScenarioLines(benchmark::State& state) {
  const int lines = 100000;
  std::string data = GenerateScenario(lines);
  std::string name = RegisterMemoryView(data.data(), static_cast<std::uint32_t>(data.size()));
  // Declared outside the loop so that one string serves every read.
  std::string line;
  for (auto _ : state) {
    // A new source for each pass starts again at the first line; the pass ends at the first
    // ReadLine result other than 0.
    ZScriptSource source;
    source.Open(name);
    while (source.ReadLine(line, ZScriptFile::kLineCapacity) == 0) benchmark::DoNotOptimize(line.data());
  }
  UnregisterMemoryView(name);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadScenarioLines)->Unit(benchmark::kMillisecond);

// A stored argument with variables, evaluated as the executor does each time its line runs.
void BM_EvaluateExpression(benchmark::State& state) {
  SetReportStderr(false);
  ZVariableManager vars;
  vars.DefineWork("#cnt", 4);
  vars.DefineWork("$nam", 1);
  ZScriptLine line;
  // Parsed once, ahead of the loop, so that only the evaluation is measured.
  ParseScriptLine("@CWT (#cnt[1]+3)*#cnt[2]-#cnt/7+(#cnt[3]>=2&$nam!=\"x\")", 1, line);
  std::vector<ZValue> values;
  // A first evaluation fills values before the count starts, which keeps the vector's initial
  // growth out of allocs/evaluation.
  EvaluateLineArguments(line, vars, values);
  FillSmallBlockPool();
  // One reading on each side of the whole loop is enough here, as no step inside it has to be left
  // out of the count.
  const long long before = AllocationCount();
  for (auto _ : state) {
    EvaluateLineArguments(line, vars, values);
    benchmark::DoNotOptimize(values);
  }
  const long long allocations = AllocationCount() - before;
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/evaluation"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EvaluateExpression);

// Tokenizing and evaluating a text in one go, as the message markup does.
void BM_EvaluateExpressionText(benchmark::State& state) {
  SetReportStderr(false);
  ZVariableManager vars;
  vars.DefineWork("#cnt", 4);
  // The expression is passed as text each time, so tokenizing is part of every iteration, unlike
  // in BM_EvaluateExpression.
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateExpression("#cnt[1]*100+50/3", vars));
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateExpressionText);

}  // namespace
