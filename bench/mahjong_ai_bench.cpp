// The computer player's decisions on 1,000 seeded positions each: the five
// discard strategies after their preparation, the preparation itself and
// both entry points. Each reports the median, 99th percentile and maximum
// time of one call in microseconds and the heap allocations per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/counting_allocator.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"

using zvn::bench::AllocationCount;
using zvn::bench::FillSmallBlockPool;

namespace {

// BM_AfterTumo cuts 500, 250 and 250 positions out of sets of this size, so it must not drop below
// 500.
constexpr int kPositions = 1000;

// A test template: every rate 100, every weight 100, moderate limits.
ZMJAITemplete BenchTemplete() {
  // MakePositions assigns this one set of values to both of the AI's templates, so the timings
  // don't depend on which of the two is in use.
  ZMJAITemplete t;
  std::fill(std::begin(t.gradeRate), std::end(t.gradeRate), 100);
  std::fill(std::begin(t.yakuWeight), std::end(t.yakuWeight), 100);
  t.tenpaiRateWeight = 70;
  t.tenpaiPointWeight = 50;
  t.titoiMargin = 1;
  t.kokusiLimit = 3;
  t.someteLimit = 1;
  t.reachMaxDamaTensu = 2000;
  t.damaMinTensu = 8000;
  t.noYakuReachRate = 10;
  t.foldTenpaiRate = 40;
  t.foldSafeCount = 2;
  t.foldTenpaiTensu = 3000;
  t.foldShanten = 2;
  t.reachHan[0] = 1.0;
  t.reachHan[1] = 2.0;
  t.ippatsuHan = 0.3;
  t.uraHan = 0.4;
  t.kanShantenLimit[0] = 1.0;
  t.kanShantenLimit[1] = 1.5;
  return t;
}

// One decision for seat 1, held apart from the globals so that Apply can restore it before each
// call. Tiles are kind times 10, so kind 15 is 150, and -1 in tumo means no drawn tile.
struct Position {
  std::vector<HaiID> tehai;
  HaiID tumo = -1;
  std::vector<HaiID> river;  // own discards
  std::vector<HaiID> oppRiver;
  int rest = 30;
  int decided = -1;
  int pon = -1, tii = -1;  // the match's checks for the last opponent discard
};

// Four copies of every kind from 1 to 37 that IsTileKind accepts, in an order fixed by the
// generator's state.
std::vector<int> Deck(std::mt19937& rng) {
  std::vector<int> kinds;
  for (int k = 1; k < 38; ++k) {
    if (!zvn::IsTileKind(k)) continue;
    for (int i = 0; i < 4; ++i) kinds.push_back(k);
  }
  std::shuffle(kinds.begin(), kinds.end(), rng);
  return kinds;
}

// A hand near a win: four sets and a pair from the deck, two tiles swapped.
std::vector<int> NearWin(std::mt19937& rng, int swaps) {
  // Counts copies by kind so that no kind exceeds four. take either adds all n tiles or changes
  // nothing, so a refused set just makes the loop try again.
  std::vector<int> count(40, 0), out;
  auto take = [&](int k, int n) {
    if (count[k] + n > 4) return false;
    count[k] += n;
    for (int i = 0; i < n; ++i) out.push_back(k);
    return true;
  };
  while (out.size() < 12) {
    const int suit = static_cast<int>(rng() % 4);
    if (suit < 3 && rng() % 3 != 0) {
      // A run starts at 1 to 7 of its suit so that its third tile stays inside: suit 1 with an
      // offset of 6 gives 17, 18, 19.
      const int k = suit * 10 + 1 + static_cast<int>(rng() % 7);
      // All three kinds are checked before any is taken; otherwise a failure at the second or
      // third would leave part of a run in the hand.
      if (count[k] < 4 && count[k + 1] < 4 && count[k + 2] < 4) {
        take(k, 1), take(k + 1, 1), take(k + 2, 1);
      }
    } else {
      const int k = suit < 3 ? suit * 10 + 1 + static_cast<int>(rng() % 9) : 31 + static_cast<int>(rng() % 7);
      take(k, 3);
    }
  }
  // The sets come in threes, so the hand holds exactly 12 tiles here and one pair makes 14. With
  // at most two copies used, the take can't fail.
  while (out.size() < 14) {
    const int k = static_cast<int>(rng() % 37) + 1;
    if (zvn::IsTileKind(k) && count[k] <= 2) take(k, 2);
  }
  for (int s = 0; s < swaps; ++s) {
    const int k = static_cast<int>(rng() % 37) + 1;
    // A drawn number that is no tile kind, or a kind already used four times, uses up its turn
    // without a swap. So swaps is an upper limit, and the hand may stay a complete win.
    if (!zvn::IsTileKind(k) || count[k] >= 4) continue;
    const std::size_t at = rng() % out.size();
    --count[out[at]];
    out[at] = k;
    ++count[k];
  }
  return out;
}

// Writes the position into the global match state: seat 1 is the computer player and seat 0 the
// opponent. Both rivers and hands are cleared first, and ResetState comes last so that nothing of
// the previous position's AI state carries over.
void Apply(const Position& p) {
  for (int r = 0; r < 2; ++r) {
    MJPlayer(r).m_Kawa.clear();
    MJPlayer(r).m_Hand.Clear();
  }
  ZMJHandInfo& hand = MJPlayer(1).m_Hand;
  hand.m_Tehai = p.tehai;
  hand.m_Tumo = p.tumo;
  hand.SortTehai();
  for (HaiID h : p.river) MJPlayer(1).m_Kawa.push_back({h, 0, 0});
  for (HaiID h : p.oppRiver) MJPlayer(0).m_Kawa.push_back({h, 0, 0});
  // Splits the remaining tiles over two draw positions counted against 31, the first taking the
  // odd one: rest 7 gives 27 and 28, leaving 4 and 3.
  MJStock().m_TumoPos[0] = 31 - (p.rest + 1) / 2;
  MJStock().m_TumoPos[1] = 31 - p.rest / 2;
  MJAI().ResetState(1);
}

// Does the work a strategy expects to find done, in the order ReadyPhase, then UpdateHandState.
// decidedHand is written last so that neither of them can replace the position's choice.
void Prepare(const Position& p) {
  Apply(p);
  int action = 0;
  std::vector<int> positions;
  MJAI().ReadyPhase(1, {}, action, positions);
  MJAI().UpdateHandState(1);
  MJAI().state[1].decidedHand = p.decided;
}

// Positions for a strategy: 5 tenpai, 6 seven pairs, 7 thirteen orphans,
// 8 one or two shanten, 9 three or more, 0 any (the entry points).
std::vector<Position> MakePositions(int code, unsigned seed) {
  // Draws random candidates until kPositions of them pass the shanten test at the end of the loop.
  // Candidates that fail also consume random numbers, so changing any draw or test changes the
  // positions that follow, even with the same seed.
  FillSmallBlockPool();
  std::mt19937 rng(seed);
  std::vector<Position> out;
  MJAI().comTemplete = MJAI().pcTemplete = BenchTemplete();
  while (static_cast<int>(out.size()) < kPositions) {
    Position p;
    std::vector<int> kinds;
    // One swap keeps a hand close to tenpai; two to four swaps make one or two shanten likely. The
    // other codes take 14 tiles from a shuffled deck.
    if (code == 5 || code == 8) kinds = NearWin(rng, code == 5 ? 1 : 2 + static_cast<int>(rng() % 3));
    else kinds = Deck(rng), kinds.resize(14);
    for (int k : kinds) p.tehai.push_back(k * 10);
    p.tumo = p.tehai.back();
    p.tehai.pop_back();
    p.rest = 6 + static_cast<int>(rng() % 31);
    std::vector<int> deck = Deck(rng);
    // Each river gets 3 to 8 tiles, with the limit drawn anew at every test. The opponent's come
    // from index 20 on and never overlap the first eight used here.
    for (int i = 0; i < 3 + static_cast<int>(rng() % 6); ++i) p.river.push_back(deck[i] * 10);
    for (int i = 0; i < 3 + static_cast<int>(rng() % 6); ++i) p.oppRiver.push_back(deck[20 + i] * 10);
    if (code == 6) p.decided = 0;
    if (code == 7) p.decided = 1;
    Prepare(p);
    const int s = MJAI().state[1].minShanten;
    // minShanten was computed by the Prepare call above. Tenpai is 0, so codes 6 and 7 refuse
    // tenpai hands, while code 0 accepts everything.
    const bool fits = code == 0 || (code == 5 && s == 0) || ((code == 6 || code == 7) && s > 0) ||
                      (code == 8 && (s == 1 || s == 2)) || (code == 9 && s >= 3);
    if (fits) out.push_back(p);
  }
  return out;
}

// Times each call by itself, with Prepare outside both the clock and the allocation count. Google
// Benchmark's own time does include Prepare, so the counters are the figures to read.
template <typename Call>
void Report(benchmark::State& state, const std::vector<Position>& positions, Call call) {
  std::vector<double> micros;
  micros.reserve(positions.size());
  long long allocs = 0;
  for (auto _ : state) {
    // Both are cleared for every iteration, so the counters describe the last pass only; the
    // registrations here ask for a single one.
    micros.clear();
    allocs = 0;
    for (const Position& p : positions) {
      Prepare(p);
      const long long before = AllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      call(p);
      const auto t1 = std::chrono::steady_clock::now();
      allocs += AllocationCount() - before;
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  // With 1000 sorted times the median is index 500 and the 99th percentile index 990. An empty
  // position list would have no element to read.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(positions.size());
}

void BM_Strategy(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  const std::vector<Position> positions = MakePositions(code, 1000u + static_cast<unsigned>(code));
  Report(state, positions, [code](const Position&) {
    int action = 0;
    std::vector<int> out;
    ZMJAI& ai = MJAI();
    switch (code) {
      case 5: ai.TenpaiPhaseAfterTumo(1, action, out); break;
      case 6: ai.TitoiPhaseAfterTumo(1, action, out); break;
      case 7: ai.KokusiPhaseAfterTumo(1, action, out); break;
      case 8: ai.NearShantenPhaseAfterTumo(1, action, out); break;
      default: ai.FarShantenPhaseAfterTumo(1, action, out); break;
    }
    benchmark::DoNotOptimize(out.data());
  });
}
// The arguments 5 to 9 are the codes of MakePositions and of the switch above, where 9 falls to
// the default.
BENCHMARK(BM_Strategy)->DenseRange(5, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadyPhase(benchmark::State& state) {
  const std::vector<Position> positions = MakePositions(0, 77);
  Report(state, positions, [](const Position& p) {
    // Report has already run ReadyPhase through Prepare, so the position is applied again to time
    // it from a reset state. That Apply is part of the measured time and allocations.
    Apply(p);
    int action = 0;
    std::vector<int> out;
    MJAI().ReadyPhase(1, {}, action, out);
  });
}
BENCHMARK(BM_ReadyPhase)->Iterations(1)->Unit(benchmark::kMillisecond);

// The after-draw entry point on 1,000 mixed positions (500 at one or two
// shanten, 250 tenpai, 250 at three or more), and the answer to a discard
// with the match's pon and chi checks.
void BM_AfterTumo(benchmark::State& state) {
  std::vector<Position> positions = MakePositions(8, 501);
  const std::vector<Position> tenpai = MakePositions(5, 502);
  const std::vector<Position> far = MakePositions(9, 503);
  positions.resize(500);
  positions.insert(positions.end(), tenpai.begin(), tenpai.begin() + 250);
  positions.insert(positions.end(), far.begin(), far.begin() + 250);
  MJRound().ResetChecks();
  MJRound().m_ReachCheck = 0;
  Report(state, positions, [](const Position& p) {
    Apply(p);
    int action = 0;
    std::vector<int> out;
    MJAI().AIOsusumeActAfterTumo(1, {}, action, out);
    benchmark::DoNotOptimize(out.data());
  });
  MJRound().ResetChecks();
}
BENCHMARK(BM_AfterTumo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BeforeTumo(benchmark::State& state) {
  std::vector<Position> positions = MakePositions(8, 601);
  MJRule().m_Slot[0] = 1;  // no yaku-first restriction: every call is weighed
  // Turns an after-draw position into an answer to a discard: the drawn tile moves to the end of
  // the opponent's river and the hand is left with 13 tiles.
  for (Position& p : positions) {
    p.oppRiver.push_back(p.tumo);  // the discard to answer
    p.tumo = -1;
    // PonCheck and TiiCheck receive only a seat and a tile, so the hand must be in the globals
    // before they run. Their results are stored here to keep the checks out of the timing.
    Apply(p);
    p.pon = ZMJAIAssist::PonCheck(1, p.oppRiver.back());
    p.tii = ZMJAIAssist::TiiCheck(1, p.oppRiver.back());
  }
  MJRound().ResetChecks();
  Report(state, positions, [](const Position& p) {
    Apply(p);
    // Set for each position, since every discard has its own answers; the ResetChecks after the
    // run clears the last ones.
    MJRound().m_PonCheck = p.pon;
    MJRound().m_TiiCheck = p.tii;
    int action = 0;
    std::vector<int> out;
    MJAI().AIActBeforeTumo(1, p.oppRiver.back(), action, out);
    benchmark::DoNotOptimize(out.data());
  });
  MJRound().ResetChecks();
}
BENCHMARK(BM_BeforeTumo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
