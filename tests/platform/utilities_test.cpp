/*
 * Checks the small platform utilities against fixed values, the standard library and their own
 * limits: random numbers, cosine table, bit arrays, CPU level, block pool, lock and external
 * programs. Most tests build their own object, but the forced CPU level and the pool behind
 * operator new are process-wide, so the tests that use them also undo what they did. The long
 * loops take their length from Samples.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "file_fixture.h"
#include "platform/bool_array.h"
#include "platform/cosine_table.h"
#include "platform/cpu.h"
#include "platform/external_program.h"
#include "platform/memory_pool.h"
#include "platform/random.h"
#include "platform/section_lock.h"
#include "testing/scale.h"

namespace {

TEST(MersenneTwister, ReferenceValues) {
  // First outputs of the 1998 reference generator (sgenrand) for these seeds.
  struct Case {
    std::uint32_t seed;
    std::uint32_t first;
  };
  const Case cases[] = {{0, 477480905u}, {1, 3556162021u}, {4357, 2867219139u}, {5489, 3526893021u},
                        {0xFFFFFFFFu, 1255396560u}};
  for (const Case& c : cases) {
    CMersenneTwister m;
    m.SetSeed(c.seed);
    EXPECT_EQ(m.Get(), c.first) << c.seed;
  }
  // A generator that was never seeded must behave as if seeded with 4357: its first value equals
  // the one in that row above.
  CMersenneTwister unseeded;
  const std::uint32_t want[] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
  for (std::uint32_t w : want) EXPECT_EQ(unseeded.Get(), w);
}

TEST(MersenneTwister, SeedingTwiceRepeatsTheSequence) {
  CMersenneTwister m;
  m.SetSeed(20240101u);
  // 1300 values run through the 624-word state twice and stop 52 words into the third block.
  // Seeding again must therefore reset the read position as well as the words.
  std::vector<std::uint32_t> a(1300), b(1300);
  for (auto& v : a) v = m.Get();
  m.SetSeed(20240101u);
  for (auto& v : b) v = m.Get();
  EXPECT_EQ(a, b);
}

TEST(MersenneTwister, MatchesTheStandardEngineFromTheSameState) {
  // Seed ours, then hand std::mt19937 the same 624 words it was seeded with.
  std::uint32_t x = 987654321u;
  std::ostringstream state;
  for (int i = 0; i < 624; ++i) {
    // Each state word is made from two steps of the x * 69069 + 1 generator: the upper 16 bits of
    // the first become its high half, those of the second its low half. The multiplication is
    // meant to wrap at 32 bits.
    std::uint32_t word = x & 0xFFFF0000u;
    x = x * 69069u + 1u;
    word |= (x & 0xFFFF0000u) >> 16;
    x = x * 69069u + 1u;
    state << word << ' ';
  }
  // The libstdc++ text form of the engine ends with the read position. 624 means that every word
  // is used up, so the first call generates a new block, as ours does right after seeding.
  state << 624;
  std::mt19937 standard;
  std::istringstream in(state.str());
  in >> standard;
  ASSERT_TRUE(in);
  CMersenneTwister ours;
  ours.SetSeed(987654321u);
  int n = zvn::testing::Samples(5000);
  for (int i = 0; i < n; ++i) ASSERT_EQ(ours.Get(), standard()) << i;
}

TEST(CosineTable, Entries) {
  CCosineTable table;
  struct Case {
    int index;
    std::int32_t want;
  };
  // A full turn has 512 entries and 65536 stands for 1.0. Entry 64 is 45 degrees: 65536 * 0.70711
  // is about 46340.95, cut to 46340 and not rounded. Indexes outside the turn wrap, so 512 reads
  // as 0 and -64 as 448.
  const Case cases[] = {{0, 65536}, {64, 46340}, {128, 0}, {192, -46340}, {256, -65536},
                        {384, 0},   {448, 46340}, {1, 65531}, {512, 65536}, {-64, 46340}};
  for (const Case& c : cases) EXPECT_EQ(table[c.index], c.want) << c.index;
  CCosineTable again;
  // Entry 320 is 225 degrees. It is read through the static table after a second object was built,
  // which must not disturb the shared values.
  EXPECT_EQ(CCosineTable::Table()[320], -46340);
}

TEST(BoolArray, ResizeKeepsAndClearsBits) {
  ZBoolArray a;
  a.Resize(32);
  for (std::uint32_t i = 0; i < 32; ++i) a.Set(i, true);
  a.Resize(32);
  EXPECT_EQ(a.GetWords(), (std::vector<std::uint32_t>{0xFFFFFFFFu}));
  // One bit more than a word holds adds a second word, and the new bits start clear.
  a.Resize(33);
  EXPECT_EQ(a.GetWords(), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0u}));
  // Shrinking has to clear bit 31 in the word that remains; otherwise growing to 32 again would
  // bring the old value back.
  a.Resize(31);
  EXPECT_EQ(a.GetWords(), (std::vector<std::uint32_t>{0x7FFFFFFFu}));
  EXPECT_FALSE(a.Get(31));
  a.Resize(32);
  EXPECT_FALSE(a.Get(31));  // a bit cleared by shrinking stays clear
  a.Resize(0);
  EXPECT_TRUE(a.GetWords().empty());
  a.Resize(10);
  for (std::uint32_t i = 0; i < 10; ++i) EXPECT_FALSE(a.Get(i));
}

TEST(BoolArray, OutOfRangeBitsChangeNothing) {
  ZBoolArray a;
  // 40 bits occupy two words, so bit 40 has storage behind it although it is out of range. A check
  // against the word count alone would let it through.
  a.Resize(40);
  a.Set(40, true);
  a.Set(static_cast<std::uint32_t>(-1), true);
  EXPECT_FALSE(a.Get(40));
  EXPECT_EQ(a.GetWords(), (std::vector<std::uint32_t>{0u, 0u}));
  a.Set(39, true);
  EXPECT_TRUE(a.Get(39));
  // Bit 39 is bit 39 - 32 = 7 of the second word, hence 0x80.
  EXPECT_EQ(a.GetWords()[1], 0x80u);
  ZBoolArray empty;
  EXPECT_FALSE(empty.Get(0));
}

TEST(FlagWord, SetsAndTestsSingleBits) {
  std::uint32_t w = 0;
  // Bit 32 must be refused before any shift, since shifting a 32-bit value by 32 is undefined in
  // C++. The pointer comes back even when nothing is set.
  EXPECT_EQ(SetFlagBit(&w, 32, true), &w);
  EXPECT_EQ(w, 0u);
  SetFlagBit(&w, 31, true);
  EXPECT_TRUE(TestFlagBit(w, 31));
  EXPECT_FALSE(TestFlagBit(w, 30));
  EXPECT_FALSE(TestFlagBit(0xFFFFFFFFu, 32));
  SetFlagBit(&w, 0, true);
  SetFlagBit(&w, 31, false);
  EXPECT_EQ(w, 1u);
}

TEST(CpuLevel, IsFourUnlessForced) {
  EXPECT_EQ(GetCpuLevel(), 4);
  ForceCpuLevel(1);
  EXPECT_EQ(GetCpuLevel(), 1);
  // Level 0 lifts the override, which also leaves the real level in place for later tests.
  ForceCpuLevel(0);
  EXPECT_EQ(GetCpuLevel(), 4);
}

TEST(SmallBlockPool, ExhaustionAndReuse) {
  auto pool = std::make_unique<CSmallBlockPool>();
  EXPECT_EQ(pool->Allocate(17), nullptr);  // never from the pool
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < CSmallBlockPool::kBlockCount; ++i) {
    // The sizes run from 0 to 16, and each takes a whole block, so exactly kBlockCount requests
    // empty the pool.
    void* p = pool->Allocate(i % 17);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    blocks.push_back(p);
  }
  EXPECT_EQ(pool->FreeCount(), 0u);
  EXPECT_EQ(pool->Allocate(1), nullptr);  // exhausted: the heap takes over
  // The first block handed out is the last one of the area.
  EXPECT_EQ(static_cast<char*>(blocks[0]) - static_cast<char*>(blocks[1]), 16);
  ASSERT_TRUE(pool->Release(blocks[1234]));
  EXPECT_EQ(pool->Allocate(0), blocks[1234]);  // exactly that block again
  // A false result tells the caller that the address is not one of the pool's blocks; a stack
  // address and null are both refused this way.
  int local = 0;
  EXPECT_FALSE(pool->Release(&local));
  EXPECT_FALSE(pool->Release(nullptr));
  for (void* p : blocks) EXPECT_TRUE(pool->Release(p));
  EXPECT_EQ(pool->FreeCount(), CSmallBlockPool::kBlockCount);
}

TEST(SmallBlockPool, ThreadsNeverShareABlock) {
  auto pool = std::make_unique<CSmallBlockPool>();
  int rounds = zvn::testing::Samples(20000);
  auto work = [&](unsigned char mark) {
    std::vector<unsigned char*> mine;
    for (int r = 0; r < rounds; ++r) {
      if (auto* p = static_cast<unsigned char*>(pool->Allocate(16))) {
        // The whole block is filled with the thread's own mark. If the other thread were given the
        // same block, its mark would be found when this one is checked before release.
        std::memset(p, mark, 16);
        mine.push_back(p);
      }
      // Every third round releases a block, and so does any round that holds more than 64. Both
      // threads thus keep allocating and releasing at the same time, with blocks moving between
      // them.
      if (mine.size() > 64 || (r % 3 == 0 && !mine.empty())) {
        unsigned char* p = mine.back();
        mine.pop_back();
        for (int k = 0; k < 16; ++k) ASSERT_EQ(p[k], mark);  // nobody else wrote here
        pool->Release(p);
      }
    }
    for (unsigned char* p : mine) pool->Release(p);
  };
  std::thread a(work, 0xAA), b(work, 0x55);
  a.join();
  b.join();
  EXPECT_EQ(pool->FreeCount(), CSmallBlockPool::kBlockCount);
}

TEST(SmallBlockPool, GlobalNewDrawsFromIt) {
  if (!GlobalNewUsesPool()) GTEST_SKIP() << "the sanitizer build keeps the library's operator new";
  CSmallBlockPool& pool = SmallBlockPool();
  ASSERT_GT(pool.FreeCount(), 2u);
  // 16 bytes is the largest request the pool serves and 17 the first that goes to the heap.
  char* small = new char[16];
  auto* word = new int(5);
  char* large = new char[17];
  EXPECT_TRUE(pool.Owns(small));
  EXPECT_TRUE(pool.Owns(word));
  EXPECT_FALSE(pool.Owns(large));
  delete[] small;
  delete word;
  delete[] large;
  void* a = ::operator new(0);
  void* b = ::operator new(0);
  EXPECT_NE(a, b);  // size 0 still gives unique pointers
  ::operator delete(a);
  ::operator delete(b);
  struct alignas(64) Wide {
    char c;
  };
  auto* w = new Wide;
  EXPECT_FALSE(pool.Owns(w));  // aligned forms bypass the pool
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
  delete w;
  // No system can supply 2^62 bytes, so this reaches the failure path: null from the nothrow form,
  // std::bad_alloc from the plain one.
  EXPECT_EQ(::operator new(std::size_t(1) << 62, std::nothrow), nullptr);
  EXPECT_THROW(static_cast<void>(::operator new(std::size_t(1) << 62)), std::bad_alloc);
}

TEST(SectionLock, IsReentrantAndExcludesOtherThreads) {
  CSectionLock lock;
  lock.Enter();
  lock.Enter();
  // Two Enters and one Leave keep the lock held, so the other thread must wait until the second
  // Leave.
  lock.Leave();
  int counter = 0;
  std::thread other([&] {
    zvn::SectionGuard guard(lock);
    ++counter;
  });
  // Gives the other thread time to reach the lock. If it starts late the counter is still 0, so a
  // slow machine cannot make the check below fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(counter, 0);  // still held once
  lock.Leave();
  other.join();
  EXPECT_EQ(counter, 1);
}

class ExternalProgramTest : public zvn::testing::FileFixture {};

TEST_F(ExternalProgramTest, StartsProgramsWithoutAShell) {
  // An empty command line and a program that cannot be found both give 1.
  EXPECT_EQ(RunExternalProgram({}, true), 1);
  EXPECT_EQ(RunExternalProgram({"zvn-no-such-program"}, true), 1);
  // After the -c script, sh takes the next argument as $0, so the text with the shell characters
  // is $1 and this path is $2. The call waits for the program, so the file is complete when it is
  // read.
  std::string out = m_Root + "/out.txt";
  // Shell characters in an argument reach the program unchanged.
  ASSERT_EQ(RunExternalProgram({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", "a;b $(x) `y` |z", out}, true), 0);
  EXPECT_EQ(Slurp(out), "a;b $(x) `y` |z");
}

TEST_F(ExternalProgramTest, ChildNotAwaitedIsReaped) {
  ASSERT_EQ(RunExternalProgram({"true"}, false), 0);
  // WNOWAIT only looks: once no child is left, the background wait reaped it.
  bool reaped = false;
  // Polls for up to 200 * 10 ms, about two seconds. P_ALL covers every child of the process, so
  // ECHILD is reached only when none at all is left.
  for (int i = 0; i < 200 && !reaped; ++i) {
    siginfo_t info{};
    reaped = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
}

}  // namespace
