// The yaku-first check on its fixture table, and the saki marks.
#include <gtest/gtest.h>

#include "mahjong/rules/ai_assist.h"
#include "mahjong_table.h"
#include "platform/bool_array.h"
#include "testing/mahjong_fakes.h"

using namespace zvn::testing;

// Rule slot 0 at 1 turns the check off, so the other rows set it to 0. The two tanyao hands show
// why the whole wait matters, not just the winning tile: 34s waits on 2s and 5s, both simples, and
// gives 3, while 23s waits on 1s and 4s, and 1s would leave no yaku, so the win on 4s gives -1.
TEST(Sakiduke, FixtureTable) {
  RecordingErrorLogger log;
  struct Row {
    const char* name;
    const char* tehai;
    const char* calls;
    const char* win;
    int agariType;
    const char* options;
    int expected;
  } rows[] = {
      {"rule off", "345p678s99m23s", "p555z", "4s", 1, "r0=1", 0},
      {"haitei", "345p678s99m23s", "p222m", "4s", 0, "r0=0 last", 1},
      {"houtei", "345p678s99m23s", "p222m", "4s", 1, "r0=0 last", 1},
      {"rinshan", "345p678s99m23s", "k2222m", "4s", 4, "r0=0", 1},
      {"chankan", "345p678s99m23s", "p222m", "4s", 5, "r0=0", 1},
      {"dragon pon of the first call", "345p678s99m23s", "p555z", "4s", 1, "r0=0", 4},
      {"dragon triplet held concealed", "555z345p67s99s", "c789m", "8s", 1, "r0=0", 5},
      {"tanyao only", "345p678s55p34s", "c234m", "5s", 1, "r0=0", 3},
      {"dragon pon after a chi", "678s99m23s", "c234m p555z", "4s", 1, "r0=0", -2},
      {"one wait without a yaku", "345p678s55p23s", "c234m", "4s", 1, "r0=0", -1},
      {"no call", "23m456p55p789s234s", "", "4m", 1, "r0=0", 2},
  };
  for (const Row& r : rows) {
    Situation s = MakeSituation(r.tehai, r.calls, r.win, r.agariType, r.options);
    s.hand.SortTehai();
    ZMJHandInfo reading;
    // SakidukeCheck works on the reading that CalcBestAgari fills in, so a hand that does not
    // score ends the test here.
    ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, reading), 0) << r.name;
    EXPECT_EQ(ZMJAIAssist::SakidukeCheck(s.hand, s.status, reading), r.expected) << r.name;
  }
  // Refused hands are ordinary results and must not log an error.
  EXPECT_TRUE(log.m_Lines.empty());
  // MakeSituation writes its options into the global rules and round, so both are put back for the
  // tests that follow.
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Sakiduke, CallMarks) {
  Situation s = MakeSituation("678s99m23s", "c234m p555z", "4s", 1, "r0=0");
  ZMJHandInfo reading;
  ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, reading), 0);
  std::vector<int> marks;
  // The marks run parallel to the sets of the reading, and the index returned is that of the first
  // call: mark 2 for it, 1 for other called sets, 0 for the rest.
  const int index = ZMJAIAssist::GetNakiMentuIndex(reading, s.hand, marks);
  ASSERT_GE(index, 0);
  EXPECT_EQ(marks[index], 2);
  EXPECT_EQ(reading.m_Mentu[index].m_KeyKind, 2);  // the chi
  int called = 0, won = 0;
  for (size_t j = 0; j < marks.size(); ++j) {
    const ZMJMentu& m = reading.m_Mentu[j];
    if (m.m_KeyKind == 35) {
      EXPECT_EQ(marks[j], 1);
    }  // the later pon counts as called
    // The set completed by the discard counts as called too, though it has no call of its own.
    if (m.m_AgariIndex >= 0) {
      EXPECT_EQ(marks[j], 1);
      ++won;
    }
    called += marks[j] > 0;
  }
  EXPECT_EQ(won, 1);
  // The chi, the pon and the 2-3-4 won on 4s make three; the 6-7-8 and the pair stay at 0.
  EXPECT_EQ(called, 3);
  MJRule().SetStartValues();
}

TEST(Sakiduke, SakiMarks) {
  RecordingErrorLogger log;
  // Three identical sequences of circles, with the local yaku on.
  Situation s = MakeSituation("123123p456s7z", "c123p", "7z", 1, "r27=1");
  ZMJHandInfo reading;
  ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, reading), 0);
  // The yaku must be counted in the reading, or there would be no pattern to mark.
  ASSERT_GT(reading.m_YakuInfo.m_Yaku[kYakuIsshokuSanjun], 0);
  ZMJAIAssist::SetSakiMark(reading, s.status);
  int marked = 0;
  for (const ZMJMentu& m : reading.m_Mentu) {
    // Key 11 is the 1-2-3 of circles; the 4-5-6 and the pair must not carry its bit.
    if (m.m_Kind == ZMJMentu::kShuntu && m.m_KeyKind == 11) {
      EXPECT_TRUE(TestFlagBit(m.m_SakiMark, 11));
      ++marked;
    } else {
      EXPECT_FALSE(TestFlagBit(m.m_SakiMark, 11));
    }
  }
  EXPECT_EQ(marked, 3);
  // Sanshoku and the seat wind.
  s = MakeSituation("123m123p12s55z", "p333z", "3s", 1, "");
  ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, reading), 0);
  ZMJAIAssist::SetSakiMark(reading, s.status);
  for (const ZMJMentu& m : reading.m_Mentu) {
    // The sequences here are 1-2-3 in the three suits, so all of them belong to the sanshoku and
    // carry bit 5.
    if (m.m_Kind == ZMJMentu::kShuntu) {
      EXPECT_TRUE(TestFlagBit(m.m_SakiMark, 5));
    }
    if (m.m_KeyKind == 33) {
      EXPECT_TRUE(TestFlagBit(m.m_SakiMark, 3));
    }
  }
  // A marker that does not find its pattern logs its name.
  reading.m_YakuInfo.m_Yaku[kYakuIttsu] = 1;
  // The straight is forced into the counts although the hand has only 1-2-3 sequences, so its
  // marker finds no 4-5-6 or 7-8-9.
  ZMJAIAssist::SetSakiMark(reading, s.status);
  EXPECT_TRUE(log.Has("ZMJAIAssist::SakiMarkIttu"));
  MJRule().SetStartValues();
}
