// Single steps of the template generator under scripted draws: the yaku
// patterns, the cut of fifth copies, the kinds of the sets, the dora
// scores, the gathering of pairs and the red copies of the fives.
#include <algorithm>
#include <vector>

#include "platform/sj.h"
#include "stock_test_support.h"

// Reaches the steps of one generator pass.
struct ZMJStockTestAccess {
  // Each forwarder is a plain call into one step of the generator, so a test can set up the rows
  // by hand and run that step alone, without the steps that normally precede it.
  static void Pattern(ZMJStock& s, int row, int pattern, int n) { s.SetYakuPattern(row, pattern, n); }
  static void UseCnt(ZMJStock& s) { s.GetUseCntTblFromMentu(); }
  static int* Used(ZMJStock& s) { return s.m_Used; }
  // Beware of the mixed results: Leader returns true when a set received a number, while Dora and
  // Specific return true when the step failed.
  static bool Leader(ZMJStock& s, int row, int category) { return s.SetLeaderMentu(row, category); }
  static bool Enough(ZMJStock& s, const int* used, int shape, int kind) { return s.IsEnoughMentu(used, shape, kind); }
  static bool Dora(ZMJStock& s) { return s.ChooseDora(); }
  static bool Specific(ZMJStock& s, int row, int type, int min, int max) {
    return s.GatherHandUnderSpecificHai(row, type, min, max, 0, 0);
  }
  static void Convert(ZMJStock& s) { s.ConvertStockIDtoStockHai(); }
};

// Sets compare and print by suit, number and shape.
static bool operator==(const ZMJStockMentu& a, const ZMJStockMentu& b) {
  // Every field counts, so a set that got its suit but no number yet differs from a finished one.
  return a.m_Suit == b.m_Suit && a.m_Number == b.m_Number && a.m_Shape == b.m_Shape;
}

// GoogleTest finds this by the argument type, so it stays outside zvn::testing, next to
// operator==. Without it a failed comparison would print raw bytes.
static void PrintTo(const ZMJStockMentu& m, std::ostream* os) {
  *os << "(" << m.m_Suit << "," << m.m_Number << "," << m.m_Shape << ")";
}

namespace zvn::testing {
namespace {

using StepTest = StockTest;
using A = ZMJStockTestAccess;

// The shape also tells how m_Number reads: a sequence is named by its lowest tile, so {0, 3, kSeq}
// is 3-4-5, while a triplet is named by its own tile.
constexpr int kSeq = 2;
constexpr int kTriplet = 3;

std::vector<ZMJStockMentu> Free(int n) { return std::vector<ZMJStockMentu>(n); }

TEST_F(StepTest, YakuPatternsFillTheFreeSets) {
  struct Case {
    const char* name;
    int pattern, n;
    std::vector<ZMJStockMentu> before;
    // Raw values, which the step reduces to its own range: in the first case the copies draw 2 and
    // 3 among three sequences, giving 7-8-9 and, since 3 wraps to 0, 1-2-3.
    std::vector<uint32_t> draws;
    std::vector<ZMJStockMentu> after;
  };
  // Stands for a set that is still free; where it ends a result, the pattern must stop at its size
  // n and leave that set alone.
  const ZMJStockMentu f;
  // The two double sequence cases differ only in the third draw. The first two, 1 and 3, name the
  // sequence 4-5-6 of suit 1 and are consumed either way. The third picks a set: 0 hits the
  // sequence already there, which is copied, and 1 hits a free set, so the named sequence is
  // entered twice.
  const Case cases[] = {
      {"straight of size 5: one straight and two copies",
       0,
       5,
       Free(6),
       {1, 2, 3},
       {{1, 1, kSeq}, {1, 4, kSeq}, {1, 7, kSeq}, {1, 7, kSeq}, {1, 1, kSeq}, f}},
      {"straight with two free sets remembers what it filled", 0, 4, Free(2), {2, 1}, {{2, 1, kSeq}, {2, 4, kSeq}}},
      {"three colours beside a picked sequence",
       1,
       3,
       {{2, 3, kSeq}, f, f, f},
       {0},
       {{2, 3, kSeq}, {0, 3, kSeq}, {1, 3, kSeq}, f}},
      {"three colours from a picked free set", 1, 3, Free(4), {2, 4}, {{0, 5, kSeq}, {1, 5, kSeq}, {2, 5, kSeq}, f}},
      {"double sequence copies a picked sequence once",
       2,
       2,
       {{0, 2, kSeq}, f, f},
       {1, 3, 0},
       {{0, 2, kSeq}, {0, 2, kSeq}, f}},
      {"double sequence from a picked free set",
       2,
       2,
       {{0, 2, kSeq}, f, f},
       {1, 3, 1},
       {{0, 2, kSeq}, {1, 4, kSeq}, {1, 4, kSeq}}},
      {"double sequence already present", 2, 3, {{0, 2, kSeq}, {0, 2, kSeq}, f}, {}, {{0, 2, kSeq}, {0, 2, kSeq}, f}},
      {"double sequence without sets", 2, 5, {}, {}, {}},
      {"one suit counts the sets of the suit",
       1 + 2,
       3,
       {{1, 3, kSeq}, f, f, f},
       {1},
       {{1, 3, kSeq}, {1, 0, 0}, {1, 0, 0}, f}},
      {"value honours of the computer",
       4,
       5,
       Free(6),
       {4, 0, 0, 0, 0},
       {{3, 3, kTriplet}, {3, 5, kTriplet}, {3, 6, kTriplet}, {3, 7, kTriplet}, {3, 1, kTriplet}, f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->ClearStock();
    stock->m_Work[1].m_Mentu = c.before;
    // A fresh script also sets the draw counter back to 0, which the exact count below relies on.
    random = ScriptedRandom();
    random.values.assign(c.draws.begin(), c.draws.end());
    A::Pattern(*stock, 1, c.pattern, c.n);
    EXPECT_EQ(stock->m_Work[1].m_Mentu, c.after);
    // The number of draws is part of the expectation: an extra or a missing draw would shift every
    // later decision of a scripted pass.
    EXPECT_EQ(random.draws, static_cast<int>(c.draws.size()));
  }
}

TEST_F(StepTest, FifthCopyIsCutFromTheRowTheShufflePutsFifth) {
  // Row 0: a triplet of 5-characters; row 1: 3-4-5 and 5-6-7.
  stock->m_Work[0].m_Mentu = {{0, 5, kTriplet}};
  // Together with the triplet this makes 3 + 1 + 1 = 5 copies of the 5, one more than exist.
  stock->m_Work[1].m_Mentu = {{0, 3, kSeq}, {0, 5, kSeq}};
  // Owners 0, 0, 0, 1, 1 shuffled to 1, 1, 0, 0, 0.
  Script({3, 3, 0, 0, 0});
  A::UseCnt(*stock);
  // One draw per copy of the 5; the kinds within the limit of four are not shuffled.
  EXPECT_EQ(random.draws, 5);
  EXPECT_EQ(stock->m_Work[0].m_CutHai, std::vector<int>{5});
  EXPECT_TRUE(stock->m_Work[1].m_CutHai.empty());
  const int* used = A::Used(*stock);
  // The count is taken after the cut, hence 4 and not 5.
  EXPECT_EQ(used[5], 4);
  EXPECT_EQ(used[3], 1);
  EXPECT_EQ(used[7], 1);

  stock->ClearStock();
  // Six copies, all owned by row 0, so two are cut there whatever the order of the shuffle.
  stock->m_Work[0].m_Mentu = {{0, 5, kTriplet}, {0, 5, kTriplet}};
  stock->m_Work[1].m_Mentu = {{4, 1, kSeq}, {3, 0, kTriplet}};  // neither is a set of tiles
  Script({});
  A::UseCnt(*stock);
  EXPECT_EQ(stock->m_Work[0].m_CutHai, (std::vector<int>{5, 5}));
  EXPECT_EQ(log.Count("ZMJStock::GetUseCntTblFromMentu(1)"), 1);
  EXPECT_EQ(log.Count("ZMJStock::GetUseCntTblFromMentu(4)"), 1);
}

TEST_F(StepTest, SetsTakeTheFirstShuffledKindOfTheirCategory) {
  struct Case {
    const char* name;
    ZMJStockMentu set;
    int category;
    // A sequence is blocked by any of its three tiles: with kind 2 used up 1-2-3 is out, and the
    // next terminal sequence is 7-8-9.
    std::vector<int> usedUp;  // kinds already used four times
    ZMJStockMentu result;
  };
  // Category 1 asks for sets with a terminal, 2 for sets without, 0 takes both. Suit -1 leaves the
  // suit open. An honour triplet has no simple kind, so that case keeps number 0 and reports
  // failure.
  const Case cases[] = {
      {"terminal sequence", {0, 0, kSeq}, 1, {}, {0, 1, kSeq}},
      {"terminal sequence without 1-2-3", {0, 0, kSeq}, 1, {2}, {0, 7, kSeq}},
      {"simple sequence", {-1, 0, kSeq}, 2, {}, {0, 2, kSeq}},
      {"simple sequence of the circles", {1, 0, kSeq}, 2, {}, {1, 2, kSeq}},
      {"any sequence", {2, 0, kSeq}, 0, {21}, {2, 2, kSeq}},
      {"terminal triplet", {-1, 0, kTriplet}, 1, {1}, {0, 9, kTriplet}},
      {"honour triplet", {3, 0, kTriplet}, 2, {}, {3, 0, kTriplet}},
      {"simple triplet", {-1, 0, kTriplet}, 2, {2, 3}, {0, 4, kTriplet}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->ClearStock();
    std::fill(A::Used(*stock), A::Used(*stock) + 40, 0);
    // The index is the kind, suit * 10 + number, so 21 is the 1 of suit 2.
    for (int k : c.usedUp) A::Used(*stock)[k] = 4;
    // The numbered triplet in front must be passed over; the set to fill is at index 1.
    stock->m_Work[0].m_Mentu = {{0, 9, kTriplet}, c.set};
    // With no scripted values each draw is 0, which keeps the candidates in ascending order and
    // makes the lowest usable kind the first.
    Script({});
    bool given = A::Leader(*stock, 0, c.category);
    EXPECT_EQ(given, c.result.m_Number != 0);
    EXPECT_EQ(stock->m_Work[0].m_Mentu[1], c.result);
  }
  // Only sets without a number take part; none left: nothing is drawn.
  stock->m_Work[0].m_Mentu = {{0, 9, kTriplet}};
  // Only the counter is reset, so that it covers just the next call.
  random.draws = 0;
  EXPECT_FALSE(A::Leader(*stock, 0, 0));
  EXPECT_EQ(random.draws, 0);
}

TEST_F(StepTest, EnoughTilesForEachShape) {
  int used[40] = {};
  used[5] = 2;
  used[6] = 3;
  used[7] = 4;
  struct Case {
    int shape, kind;
    bool enough;
    // A null entry demands silence: running out of tiles is a normal refusal, and only a shape or
    // kind that cannot exist is logged.
    const char* logged;
  };
  // The tiles wanted plus those used may not exceed four: a pair of 5 gives 2 + 2 = 4 and fits, a
  // pair of 6 gives 3 + 2 = 5 and does not. A sequence needs one of each tile, so 4-5-6 fits but
  // 5-6-7 fails on the 7. Starting at 8 or among the honours it would leave the suit.
  const Case cases[] = {
      {1, 5, true, nullptr},
      {1, 6, false, nullptr},
      {3, 5, false, nullptr},
      {3, 4, true, nullptr},
      {2, 4, true, nullptr},
      {2, 5, false, nullptr},
      {2, 8, false, "ZMJStock::IsEnoughMentu(2)"},
      {2, 31, false, "ZMJStock::IsEnoughMentu(2)"},
      {1, 10, false, "ZMJStock::IsEnoughMentu(1)"},
      {3, 38, false, "ZMJStock::IsEnoughMentu(3)"},
      {3, -4, false, "ZMJStock::IsEnoughMentu(3)"},
      {4, 5, false, "ZMJStock::IsEnoughMentu(4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape << " " << c.kind);
    log.Clear();
    EXPECT_EQ(A::Enough(*stock, used, c.shape, c.kind), c.enough);
    EXPECT_EQ(log.m_Lines, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  }
}

TEST_F(StepTest, FirstDoraFavoursKindsBothPlayersHold) {
  struct Case {
    const char* name;
    std::vector<int> row0, row1;
    int doraMin;
    // The single draw indexes the weighted entries: 0 to 6 give 12, 7 to 9 give 22, and 10 wraps
    // round to 12.
    uint32_t g;
    int dora;  // 0: the step fails
  };
  // 12 is held by both with its indicator free (score 17: 7 entries), 22
  // by the user alone (13: 3 entries), so ten entries in kind order.
  const Case cases[] = {
      {"both players", {12, 22}, {12}, 0, 6, 12},
      {"one player", {12, 22}, {12}, 0, 7, 22},
      {"ten entries", {12, 22}, {12}, 0, 10, 12},
      {"indicator used up", {11, 11, 11, 11, 12}, {12, 22}, 0, 5, 22},
      {"nobody holds a kind", {}, {}, 0, 1, 1},
      {"each player must hold it", {12, 22}, {12, 13}, 1, 3, 12},
      {"no kind both hold has an indicator", {11, 11, 11, 11, 12}, {12}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stock->ClearStock();
    log.Clear();
    // Both templates get the same minimum; with 1, a kind held by one player alone no longer
    // qualifies.
    stock->m_PcTemplete.m_DoraMin = stock->m_ComTemplete.m_DoraMin = c.doraMin;
    stock->m_Work[0].m_YamaKind = c.row0;
    stock->m_Work[1].m_YamaKind = c.row1;
    random = ScriptedRandom();
    random.values = {c.g};
    bool failed = A::Dora(*stock);
    EXPECT_EQ(failed, c.dora == 0);
    if (c.dora != 0) {
      EXPECT_EQ(stock->m_DoraKind[0], c.dora);
      // The indicator is the kind just below the dora, except that a 1 is indicated by the 9 of
      // its suit. Only kind 1 needs this here, as the other expected doras lie inside a suit.
      EXPECT_EQ(stock->m_DoraHyoujiKind[0], c.dora == 1 ? 9 : c.dora - 1);
    } else {
      EXPECT_EQ(log.Count("::表ドラが選択できなかった."_sj), 1);
    }
    // The search among kinds nobody holds is the fallback, so its line also appears once when that
    // search fails too.
    EXPECT_EQ(log.Count("::誰も持っていない牌検索"_sj), c.row0.empty() || c.dora == 0 ? 1 : 0);
  }
}

TEST_F(StepTest, SixPairsGatheredDealAllTwelvePairTiles) {
  std::vector<int> stream = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  // Nineteen single kinds fill the twelve pair tiles up to the 31 of a full stream.
  for (int k : {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31}) stream.push_back(k);
  ASSERT_EQ(stream.size(), 31u);
  stock->m_Work[0].m_YamaKind = stream;
  EXPECT_FALSE(A::Specific(*stock, 0, 3, 6, 6));
  const std::vector<int>& out = stock->m_Work[0].m_YamaKind;
  ASSERT_EQ(out.size(), 31u);
  // The deal is the first 13 tiles: all twelve pair tiles and one other, in any order.
  std::vector<int> deal(out.begin(), out.begin() + 13);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(std::count(deal.begin(), deal.end(), k), 2) << k;
  std::vector<int> sorted = out;
  std::sort(sorted.begin(), sorted.end());
  std::sort(stream.begin(), stream.end());
  // Gathering may only reorder the stream; a lost or doubled tile would show here.
  EXPECT_EQ(sorted, stream);

  // Fewer pairs than the minimum: the gathering fails without a log line.
  stock->m_Work[0].m_YamaKind = stream;
  EXPECT_TRUE(A::Specific(*stock, 0, 3, 7, 7));
  EXPECT_TRUE(log.m_Lines.empty());
  // Type 9 is no known type, which is logged, unlike a shortage of pairs.
  EXPECT_TRUE(A::Specific(*stock, 0, 9, 0, 0));
  EXPECT_EQ(log.Count("ZMJStock::GatherHandUnderSpecificHai(2)"), 1);
}

TEST_F(StepTest, RedFivesAreCopiesChosenByTheRule) {
  struct Case {
    int rule;
    std::vector<uint32_t> draws;
    std::vector<HaiID> fives;  // the tiles of four 5-circles, one 5-characters, one 5-bamboo
  };
  // A tile is kind * 10, plus 1 if red. The draws go to the 5-characters, the 5-circles and the
  // 5-bamboo in that order, with two for the circles under rule 2. There c counts among the three
  // copies other than b: b 1, c 1 skips copy 1 and means copy 2. Rules 0 and 5 draw nothing.
  const Case cases[] = {
      {0, {}, {150, 150, 150, 150, 50, 250}},           {1, {0, 2, 1}, {150, 150, 151, 150, 51, 250}},
      {2, {0, 2, 2, 0}, {150, 150, 151, 151, 51, 251}},  // b 2, c 2 gives copies 2 and 3
      {2, {1, 1, 1, 1}, {150, 151, 151, 150, 50, 250}},  // b 1, c 1 gives copies 1 and 2
      {2, {0, 3, 0, 0}, {151, 150, 150, 151, 51, 251}},  // b 3, c 0 gives copies 3 and 0
      {5, {}, {150, 150, 150, 150, 50, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    MJRule().m_Slot[16] = c.rule;
    stock->ClearStock();
    // Copies are numbered in the order they stand in the stream, so the only 5-characters and the
    // only 5-bamboo are copy 0 and turn red only on a draw of 0.
    stock->m_Work[0].m_YamaKind = {15, 15, 15, 15, 5, 25};
    random = ScriptedRandom();
    random.values.assign(c.draws.begin(), c.draws.end());
    A::Convert(*stock);
    EXPECT_EQ(stock->m_Row[0].m_Yama, c.fives);
    EXPECT_EQ(random.draws, static_cast<int>(c.draws.size()));
  }
  // A red copy index the supply never reaches makes no red tile.
  MJRule().m_Slot[16] = 2;
  // The draws choose copies 2 and 3 of the 5-circles, but the stream holds only copies 0 and 1.
  stock->ClearStock();
  stock->m_Work[0].m_YamaKind = {15, 15};
  Script({0, 2, 2, 0});
  A::Convert(*stock);
  EXPECT_EQ(stock->m_Row[0].m_Yama, (std::vector<HaiID>{150, 150}));
  EXPECT_TRUE(log.m_Lines.empty());
}

}  // namespace
}  // namespace zvn::testing
