// Speed of the win evaluation on random winning hands: the decomposition
// alone (the plain check and the full reading list) and the whole
// CalcBestAgari pipeline, with the heap allocations per call counted by a
// counting allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/counting_allocator.h"
#include "mahjong/rules/ai_assist.h"

using zvn::bench::AllocationCount;
using zvn::bench::FillSmallBlockPool;

namespace {

// Four sets and a pair from a full tile set with red fives, a few of the
// sets called; the winning tile is one of the concealed tiles.
std::vector<ZMJHandInfo> WinningHands(int count, unsigned seed) {
  // Builds each hand by random draws and throws it away whole when a tile runs out, so every
  // returned hand splits into four sets and a pair. The seed fixes the list.
  std::mt19937 rng(seed);
  std::vector<ZMJHandInfo> hands;
  while (static_cast<int>(hands.size()) < count) {
    int left[40] = {};
    for (int k = 1; k < 38; ++k) left[k] = zvn::IsTileKind(k) ? 4 : 0;
    bool redLeft[3] = {true, true, true};
    // Hands out one tile of a kind, or -1 when the kind doesn't exist or its four copies are gone.
    // One five in three comes out red while its suit still has one: kind 15 is then 151 instead of
    // 150, and k < 30 keeps honour kind 35 out.
    auto take = [&](int k) -> HaiID {
      if (!zvn::IsTileKind(k) || left[k] == 0) return -1;
      --left[k];
      if (k < 30 && k % 10 == 5 && redLeft[k / 10] && rng() % 3 == 0) {
        redLeft[k / 10] = false;
        return k * 10 + 1;
      }
      return k * 10;
    };
    ZMJHandInfo h;
    std::vector<HaiID> tehai;
    // One hand in three draws all its sets from a single number suit, which gives denser hands
    // with more possible readings.
    const int suits = rng() % 3 == 0 ? 1 : 4;
    const int oneSuit = rng() % 3;
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) {
      const int s = suits == 1 ? oneSuit : static_cast<int>(rng() % 4);
      const int k = s * 10 + 1 + static_cast<int>(rng() % (s == 3 ? 7 : 9));
      // Only the first four groups can be runs, because the fifth is the pair. A run must start at
      // 7 or below in a number suit, so that k + 2 stays in it.
      const bool seq = i < 4 && s < 3 && k % 10 <= 7 && rng() % 2;
      std::vector<HaiID> set;
      for (int j = 0; j < (i == 4 ? 2 : 3); ++j) set.push_back(take(seq ? k + j : k));
      // One missing tile rejects the whole hand. The tiles already taken need no return, because
      // left and redLeft are rebuilt for the next attempt.
      ok = std::find(set.begin(), set.end(), -1) == set.end();
      if (!ok) break;
      // About one set in six is called. The pair never is, so at least two concealed tiles remain
      // and the winning tile can always be taken from them.
      if (i < 4 && rng() % 6 == 0) {
        ZMJMentu m;
        m.SetMentu(1, set.back(), set);
        h.m_Mentu.push_back(m);
      } else {
        tehai.insert(tehai.end(), set.begin(), set.end());
      }
    }
    if (!ok) continue;
    // Without the shuffle the winning tile would always be the last tile of the last concealed
    // group, which is the pair.
    std::shuffle(tehai.begin(), tehai.end(), rng);
    h.m_Tumo = tehai.back();
    tehai.pop_back();
    h.m_Tehai = tehai;
    h.SortTehai();
    h.m_AgariType = rng() % 2;
    hands.push_back(h);
  }
  return hands;
}

// The list is built once and shared by the evaluation benchmarks, while the pool is filled on
// every call. The size of 4096 matches the mask 4095 in the loops, which wraps the index without a
// division.
const std::vector<ZMJHandInfo>& Hands() {
  FillSmallBlockPool();
  static const std::vector<ZMJHandInfo> hands = WinningHands(4096, 1219);
  return hands;
}

// allocations is the total over the whole run and is divided by the iterations here. Callers that
// didn't count pass 0 and then erase the counter, so that no false zero is reported.
void Report(benchmark::State& state, long long allocations) {
  state.SetItemsProcessed(state.iterations());
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_DecompositionCheck(benchmark::State& state) {
  const auto& hands = Hands();
  size_t i = 0;
  // Read after Hands() so that building the list isn't counted.
  const long long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZMJAIAssist::ExtractHeadKoutu(hands[i++ & 4095], nullptr, nullptr));
  }
  Report(state, AllocationCount() - before);
}
BENCHMARK(BM_DecompositionCheck);

void BM_DecompositionReadings(benchmark::State& state) {
  const auto& hands = Hands();
  std::vector<ZMJHandInfo> out;
  // One pass over all the hands lets out grow before the count begins, so the figure shows the
  // steady state and not the first growth of its buffers.
  for (const ZMJHandInfo& h : hands) ZMJAIAssist::ExtractHeadKoutu(h, nullptr, &out);  // warm-up
  size_t i = 0;
  const long long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZMJAIAssist::ExtractHeadKoutu(hands[i++ & 4095], nullptr, &out));
  }
  Report(state, AllocationCount() - before);
}
BENCHMARK(BM_DecompositionReadings);

void BM_CalcBestAgari(benchmark::State& state) {
  const auto& hands = Hands();
  // The start values go in first so that the slot changed below keeps its setting.
  // MJRound().Init() comes before the indicator tile for the same reason; 40 is kind 4.
  MJRule().SetStartValues();
  MJRule().m_Slot[16] = 1;
  MJRound().Init();
  MJRound().m_DoraHyouji[0] = 40;
  ZMJPlayerStatus status;
  status.m_Kaze = 2;
  ZMJHandInfo out;
  for (const ZMJHandInfo& h : hands) ZMJAIAssist::CalcBestAgari(h, status, out);  // warm-up
  size_t i = 0;
  const long long before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZMJAIAssist::CalcBestAgari(hands[i++ & 4095], status, out));
  }
  Report(state, AllocationCount() - before);
}
BENCHMARK(BM_CalcBestAgari);

}  // namespace

// ---- shanten and waits ----

namespace {

// Gives 13 sorted tiles and a drawn one, at most four of a kind and none red. suitOnly 1 limits
// the kinds to 11 to 19; a negative value allows them all.
std::vector<ZMJHandInfo> RandomFourteen(int count, unsigned seed, int suitOnly) {
  std::mt19937 rng(seed);
  std::vector<ZMJHandInfo> hands;
  while (static_cast<int>(hands.size()) < count) {
    int left[40] = {};
    for (int k = 1; k < 38; ++k) left[k] = zvn::IsTileKind(k) ? 4 : 0;
    ZMJHandInfo h;
    while (h.m_Tehai.size() < 14) {
      const int k = suitOnly >= 0 ? suitOnly * 10 + 1 + static_cast<int>(rng() % 9) : 1 + static_cast<int>(rng() % 37);
      // Zero stands both for a used-up kind and for a number that is no tile kind, so this one
      // test rejects both.
      if (left[k] == 0) continue;
      --left[k];
      h.m_Tehai.push_back(k * 10);
    }
    h.m_Tumo = h.m_Tehai.back();
    h.m_Tehai.pop_back();
    h.SortTehai();
    hands.push_back(h);
  }
  return hands;
}

// Each digit becomes a tile of the first suit, so '5' gives 50; the digits must be 1 to 9. The
// drawn tile is passed as a finished tile number, not as a digit.
ZMJHandInfo Parse(const char* tehai, HaiID tumo) {
  ZMJHandInfo h;
  for (const char* p = tehai; *p; ++p) h.m_Tehai.push_back((*p - '0') * 10);
  h.m_Tumo = tumo;
  return h;
}

// Dense one-suit hands (characters), the hardest inputs of the search.
const std::vector<ZMJHandInfo>& HardHands() {
  static const std::vector<ZMJHandInfo> hands = {
      Parse("1112345678999", 50), Parse("1122334455667", 80), Parse("2233445566778", 90),
      Parse("1223344556678", 90), Parse("1234456678899", 30), Parse("1112223334445", 60),
      Parse("2345567789999", 10), Parse("1133557799224", 60),
  };
  return hands;
}

void BM_ShantenTable(benchmark::State& state) {
  // Count and seed match those of the minimum-only and marks benchmarks, so their times refer to
  // the same hands. The count must stay 1024 to fit the mask 1023.
  static const std::vector<ZMJHandInfo> hands = RandomFourteen(1024, 7, -1);
  std::vector<ZMJHandInfo> list;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ZMJAIAssist::MakeShantenTbl(hands[i++ & 1023], list, 1));
  Report(state, 0);
  state.counters.erase("allocs/call");
}
BENCHMARK(BM_ShantenTable);

// Passes null and 0 for the list arguments and takes only the minimum. hands must hold at least
// 1024 entries, because the mask can produce any index up to 1023.
void MinimumShanten(benchmark::State& state, const std::vector<ZMJHandInfo>& hands) {
  size_t i = 0;
  int minimum = 0;
  for (auto _ : state) {
    ZMJAIAssist::GetNormalShanten(hands[i++ & 1023], nullptr, 0, &minimum);
    benchmark::DoNotOptimize(minimum);
  }
  Report(state, 0);
  state.counters.erase("allocs/call");
}

void BM_ShantenMinimumOnly(benchmark::State& state) {
  static const std::vector<ZMJHandInfo> hands = RandomFourteen(1024, 7, -1);
  MinimumShanten(state, hands);
}
BENCHMARK(BM_ShantenMinimumOnly);

// The same hands without their drawn tile.
void BM_ShantenMinimumThirteen(benchmark::State& state) {
  // Built from the same seed and count, then stripped of the drawn tile, so the 13 tiles in hand
  // equal those of the 14-tile benchmark.
  static const std::vector<ZMJHandInfo> hands = [] {
    std::vector<ZMJHandInfo> h = RandomFourteen(1024, 7, -1);
    for (ZMJHandInfo& x : h) x.m_Tumo = -1;
    return h;
  }();
  MinimumShanten(state, hands);
}
BENCHMARK(BM_ShantenMinimumThirteen);

// The raises-shanten marks of a 14-tile hand: one shanten a discard.
void BM_ShantenSagariMarks(benchmark::State& state) {
  static const std::vector<ZMJHandInfo> hands = RandomFourteen(1024, 7, -1);
  // One entry for each possible discard: the 13 tiles in hand and the drawn one.
  std::vector<ZMJSutehaiCand> cands(14);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ZMJAIAssist::SetNormalShantenSagariMark(hands[i++ & 1023], cands));
  Report(state, 0);
  state.counters.erase("allocs/call");
}
BENCHMARK(BM_ShantenSagariMarks);

void BM_ShantenOneSuitRandom(benchmark::State& state) {
  // Suit 1 only, kinds 11 to 19, which packs 14 tiles into nine kinds and so leaves many more ways
  // to group them than a mixed hand.
  static const std::vector<ZMJHandInfo> hands = RandomFourteen(1024, 8, 1);
  std::vector<ZMJHandInfo> list;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ZMJAIAssist::MakeShantenTbl(hands[i++ & 1023], list, 1));
  Report(state, 0);
  state.counters.erase("allocs/call");
}
BENCHMARK(BM_ShantenOneSuitRandom);

// One run per hard hand; the slowest of them is the worst case.
void BM_ShantenHardHand(benchmark::State& state) {
  // The argument indexes HardHands directly. The range 0 to 7 below covers its eight hands and has
  // to change with the list.
  const ZMJHandInfo& h = HardHands()[static_cast<size_t>(state.range(0))];
  std::vector<ZMJHandInfo> list;
  for (auto _ : state) benchmark::DoNotOptimize(ZMJAIAssist::MakeShantenTbl(h, list, 1));
  Report(state, 0);
  state.counters.erase("allocs/call");
}
BENCHMARK(BM_ShantenHardHand)->DenseRange(0, 7);

// TenpaiCheck on tenpai hands that drew a useless tile, by number of waits.
void BM_TenpaiCheck(benchmark::State& state) {
  // Accepts 1, 3 or 9; any other argument gets the nine-wait hand.
  const int waits = static_cast<int>(state.range(0));
  ZMJPlayerInfo& p = MJPlayer(0);
  // Seat 0 is global state, so it is reset before the rules, the round and the hand are set up;
  // earlier benchmarks may have left values in it.
  p = ZMJPlayerInfo();
  MJRule().SetStartValues();
  MJRound().Init();
  ZMJHandInfo h;
  if (waits == 1) {
    h.m_Tehai = {10, 20, 30, 140, 150, 160, 270, 280, 290, 220, 240, 250, 250};  // 2-4 bamboo waits on 3
  } else if (waits == 3) {
    h.m_Tehai = {20, 30, 40, 50, 60, 110, 110, 110, 270, 280, 290, 250, 250};  // 1-4-7 characters
  } else {
    h.m_Tehai = {10, 10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 90};  // pure nine gates
  }
  // Kind 37 occurs in none of the three hands, so discarding it gives back the 13 tenpai tiles
  // with the waits named above.
  h.m_Tumo = 370;
  // The one-wait hand lists 270 to 290 before 220 and would otherwise go in out of order.
  SortHaiList(h.m_Tehai);
  p.m_Hand = h;
  bool tenpai = false;
  for (auto _ : state) benchmark::DoNotOptimize(tenpai = ZMJAIAssist::TenpaiCheck(0));
  Report(state, 0);
  state.counters.erase("allocs/call");
  // Reads the waits of the last discard candidate, after the loop because the player's record was
  // reset above and TenpaiCheck runs on it there. Comparing this counter with the argument shows
  // whether the hand was read as intended.
  state.counters["waits"] = static_cast<double>(p.m_Sutehai.m_Cand.back().m_Mati.size());
}
BENCHMARK(BM_TenpaiCheck)->Arg(1)->Arg(3)->Arg(9);

}  // namespace
