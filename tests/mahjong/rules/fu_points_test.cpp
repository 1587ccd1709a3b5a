// Points by han and fu, the limit classes, the fu breakdown word and the
// choice of the best reading.
#include <gtest/gtest.h>

#include "mahjong/rules/ai_assist.h"
#include "mahjong_table.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"

using namespace zvn::testing;

namespace {

// The three results of CalcTensu that the tables below compare.
struct Scored {
  int tensu, limit, han;
};

// Prices a cleared record, so points, limit and han come from this call alone. The rules in force
// at the time apply, which is why the tests set them first.
Scored Score(int fu, int han, bool dealer) {
  ZMJHandInfo c;
  c.Clear();
  ZMJAIAssist::CalcTensu(fu, han, dealer, c);
  return {c.m_YakuInfo.m_Tensu, c.m_YakuInfo.m_Limit, c.m_YakuInfo.m_Han};
}

}  // namespace

TEST(Points, HanOneToFourByFu) {
  MJRule().SetStartValues();
  // Ron points of the usual table, non-dealer and dealer, han 1 to 4.
  const struct {
    int fu;
    // The basic value is fu times 2 to the power of han + 2. A non-dealer gets four times that and
    // a dealer six times, rounded up to the next hundred. For 30 fu and 1 han it is 240: 960
    // becomes 1000, and 1440 becomes 1500. Above a basic value of 2000 the mangan cap of 8000 or
    // 12000 applies, as at 40 fu and 4 han with 2560.
    int child[4];
    int dealer[4];
  } rows[] = {
      {20, {700, 1300, 2600, 5200}, {1000, 2000, 3900, 7700}},
      {25, {800, 1600, 3200, 6400}, {1200, 2400, 4800, 9600}},
      {30, {1000, 2000, 3900, 7700}, {1500, 2900, 5800, 11600}},
      {40, {1300, 2600, 5200, 8000}, {2000, 3900, 7700, 12000}},
      {50, {1600, 3200, 6400, 8000}, {2400, 4800, 9600, 12000}},
      {60, {2000, 3900, 7700, 8000}, {2900, 5800, 11600, 12000}},
      {70, {2300, 4500, 8000, 8000}, {3400, 6800, 12000, 12000}},
      {80, {2600, 5200, 8000, 8000}, {3900, 7700, 12000, 12000}},
      {90, {2900, 5800, 8000, 8000}, {4400, 8700, 12000, 12000}},
      {100, {3200, 6400, 8000, 8000}, {4800, 9600, 12000, 12000}},
      {110, {3600, 7100, 8000, 8000}, {5300, 10600, 12000, 12000}},
  };
  for (const auto& r : rows) {
    for (int han = 1; han <= 4; ++han) {
      const Scored c = Score(r.fu, han, false), d = Score(r.fu, han, true);
      EXPECT_EQ(c.tensu, r.child[han - 1]) << r.fu << " fu " << han << " han";
      EXPECT_EQ(d.tensu, r.dealer[han - 1]) << r.fu << " fu " << han << " han, dealer";
      // In this table 8000 appears only where the cap applies, so it also marks the rows with
      // limit class 1.
      EXPECT_EQ(c.limit, r.child[han - 1] == 8000 ? 1 : 0);
      EXPECT_EQ(c.han, han);
    }
  }
}

TEST(Points, LimitClasses) {
  struct Row {
    // rule9 goes to slot 9, which lets 13 han or more count as a yakuman. rule10 goes to slot 10,
    // which rounds hands just short of mangan up to it, such as 4 han at 30 fu or 3 han at 60.
    int fu, han, rule9, rule10;
    // From 1000 han on, each whole thousand is one yakuman and the rest is dropped: 3500 gives 3,
    // so the class is 5 + 3 = 8, the points are 3 x 32000 = 96000, and hanField is 3000. The other
    // rows keep their han as given.
    int limit, child, dealer, hanField;
  } rows[] = {
      {30, 5, 1, 0, 1, 8000, 12000, 5},
      {30, 6, 1, 0, 2, 12000, 18000, 6},
      {30, 7, 1, 0, 2, 12000, 18000, 7},
      {30, 8, 1, 0, 3, 16000, 24000, 8},
      {30, 10, 1, 0, 3, 16000, 24000, 10},
      {30, 11, 1, 0, 4, 24000, 36000, 11},
      {30, 12, 1, 0, 4, 24000, 36000, 12},
      {30, 13, 1, 0, 5, 32000, 48000, 13},  // counted yakuman
      {30, 20, 1, 0, 5, 32000, 48000, 20},
      {30, 13, 0, 0, 4, 24000, 36000, 13},  // without it: sanbaiman
      {30, 4, 1, 1, 1, 8000, 12000, 4},     // rounded up to mangan
      {30, 3, 1, 1, 0, 3900, 5800, 3},
      {60, 3, 1, 1, 1, 8000, 12000, 3},
      {60, 3, 1, 0, 0, 7700, 11600, 3},
      {0, 1000, 1, 0, 6, 32000, 48000, 1000},  // yakuman
      {0, 2000, 1, 0, 7, 64000, 96000, 2000},  // double
      {0, 3500, 1, 0, 8, 96000, 144000, 3000}, // multiples count whole
      {0, 100, 1, 0, 1, 8000, 12000, 100},     // renhou as mangan
      {0, 300, 1, 0, 3, 16000, 24000, 300},    // renhou as baiman
  };
  for (const Row& r : rows) {
    // Back to the defaults before the two slots are set, so no row inherits the rules of the one
    // before.
    MJRule().SetStartValues();
    MJRule().m_Slot[9] = r.rule9;
    MJRule().m_Slot[10] = r.rule10;
    const Scored c = Score(r.fu, r.han, false), d = Score(r.fu, r.han, true);
    EXPECT_EQ(c.limit, r.limit) << r.han << " han " << r.fu << " fu";
    EXPECT_EQ(c.tensu, r.child) << r.han << " han " << r.fu << " fu";
    EXPECT_EQ(d.tensu, r.dealer) << r.han << " han " << r.fu << " fu";
    EXPECT_EQ(c.han, r.hanField);
  }
  MJRule().SetStartValues();
}

TEST(Points, NothingBelowOneHanAndAnUnknownClassIsLogged) {
  RecordingErrorLogger log;
  const Scored none = Score(30, 0, false);
  EXPECT_EQ(none.tensu, 0);
  EXPECT_EQ(none.han, 0);
  // With 0 fu the han value names a class. 600 is neither one of the fixed values 100 and 300 nor
  // a full thousand, so it earns nothing and the log line ends with the value.
  const Scored odd = Score(0, 600, false);
  EXPECT_EQ(odd.tensu, 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::CalcTensu 想定外の満貫種.600"_sj));
}

TEST(Fu, BreakdownWordOfTenHands) {
  RecordingErrorLogger log;
  struct Row {
    const char* name;
    const char* tehai;
    const char* calls;
    const char* win;
    int agariType;
    // Settings for this row, with rNN=0 turning off a rule slot. r11=0 makes the double-wind pair
    // worth four fu instead of two: 20, 10 for the closed ron, 2 for the single wait and 4 for the
    // pair give 36, against 34 with the rule on.
    const char* options;
    unsigned word;
    // The points use the value rounded up to the next ten, so 62 fu at 1 han pays 2300, the price
    // of 70 fu, and 32 fu at 2 han pays 2600, that of 40. The 25 of seven pairs is not rounded.
    int fu;       // before rounding
    int tensu;
  } rows[] = {
      // Pair first, then the sets by key kind.
      {"pinfu ron", "23m456p55p789s234s", "", "4m", 1, "", 0xDDDD0000u, 30, 1000},
      {"pinfu self-draw", "23m456p55p789s234s", "", "4m", 0, "", 0xDDDD0040u, 20, 1300},
      {"pinfu shape self-draw without the rule", "23m456p55p789s234s", "", "4m", 0, "r18=0", 0xDDDD0030u, 22,
       1000},
      {"open pinfu shape ron", "23m456p55p678s", "c234s", "4m", 1, "", 0xDDDD0020u, 30, 1000},
      {"open pinfu shape ron without the rule", "23m456p55p678s", "c234s", "4m", 1, "r12=0", 0xDDDD0010u, 20,
       700},
      {"closed wait, concealed terminal triplet", "13m456p55p999s234s", "", "2m", 1, "reach=1", 0x8DDD0100u, 40,
       1300},
      {"ron into a triplet", "55m99s123p456p789p", "", "5m", 1, "", 0xDDD50400u, 32, 2600},
      {"double-wind pair on a single wait", "123m456p789s234s1z", "", "1z", 1, "seat=0 reach=1 r11=0",
       0xDDDD2300u, 36, 2000},
      {"double-wind pair at two fu", "123m456p789s234s1z", "", "1z", 1, "seat=0 reach=1", 0xDDDD1300u, 34,
       2000},
      {"quads", "345s67s55m", "a9999m k2222p", "8s", 4, "", 0xDD9C0030u, 62, 2300},
      {"open honour triplet", "123m456s78s99p", "p555z", "9s", 1, "", 0x6DDD0010u, 24, 1000},
      {"seven pairs at 25", "1133m5577p2299s4z", "", "4z", 1, "", 0xFFFFFFF1u, 25, 1600},
      {"seven pairs at 50", "1133m5577p2299s4z", "", "4z", 1, "r19=0", 0xFFFFFFF2u, 50, 1600},
      {"yakuman are not counted in fu", "119m19p19s123456z", "", "7z", 1, "", 0xFFFFFFFFu, 0, 32000},
  };
  for (const Row& r : rows) {
    Situation s = MakeSituation(r.tehai, r.calls, r.win, r.agariType, r.options);
    ZMJHandInfo out;
    ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 0) << r.name;
    EXPECT_EQ(out.m_YakuInfo.m_FuBits, r.word) << r.name << std::hex << " got " << out.m_YakuInfo.m_FuBits;
    // The two rows of plain seven pairs both pay 1600, as 2 han at 25 fu and 1 han at 50 cost the
    // same. There the fu and the word tell the rules apart, not the points.
    EXPECT_EQ(out.m_YakuInfo.m_Fu, r.fu) << r.name;
    EXPECT_EQ(out.m_YakuInfo.m_Tensu, r.tensu) << r.name;
  }
  EXPECT_TRUE(log.m_Lines.empty());
  // The options of a row change the shared rules and round, so both are put back for the tests
  // that follow.
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Fu, InconsistentCandidatesGiveNoFu) {
  RecordingErrorLogger log;
  MJRule().SetStartValues();
  ZMJPlayerStatus st;
  ZMJHandInfo c;
  c.Clear();
  c.m_YakuInfo.m_Shape = 1;
  c.m_Mentu.resize(2);
  c.m_Mentu[0].SetMentu(0, -1, {10, 20, 30});
  c.m_Mentu[1].SetMentu(0, -1, {50, 50});
  // The record is broken in several ways and mended step by step, so each call stops at another
  // check. Here neither set carries the mark of the winning tile.
  ZMJAIAssist::MakeHuTbl(c, st);
  EXPECT_EQ(c.m_YakuInfo.m_Fu, 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::MakeHuTbl アガリ牌を含むメンツが見つからなかった."_sj));
  // Marks the 5m of the pair. The first check now passes, and the next one finds two sets where
  // five are needed.
  c.m_Mentu[1].SetAgariIndex(50);
  // A leftover value, which shows that a failing call sets the fu back to 0.
  c.m_YakuInfo.m_Fu = 7;
  ZMJAIAssist::MakeHuTbl(c, st);
  EXPECT_EQ(c.m_YakuInfo.m_Fu, 0);
  EXPECT_TRUE(log.Has("ZMJAIAssist::MakeHuTbl 雀頭四面子系なのに総メンツ数が５ではなかった."_sj));
  // A set without a kind at the front is reported before the wrong number of sets. The log still
  // holds the earlier lines, but the messages differ, so an old one cannot satisfy a later check.
  c.m_Mentu.insert(c.m_Mentu.begin(), ZMJMentu());
  ZMJAIAssist::MakeHuTbl(c, st);
  EXPECT_TRUE(log.Has("ZMJAIAssist::MakeHuTbl 未確定なメンツがあった."_sj));
  c.m_YakuInfo.m_Shape = 0;
  ZMJAIAssist::MakeHuTbl(c, st);
  EXPECT_TRUE(log.Has("ZMJAIAssist::MakeHuTbl 牌形が未設定."_sj));
}

TEST(SelectBestAgari, TiesAndCodes) {
  auto cand = [](int status, int tensu, int han, int fu) {
    ZMJHandInfo c;
    c.Clear();
    c.m_YakuInfo.m_Status = status;
    c.m_YakuInfo.m_Tensu = tensu;
    c.m_YakuInfo.m_Han = han;
    c.m_YakuInfo.m_Fu = fu;
    c.m_Tumo = 10 * (tensu + han + fu) % 370;  // tells the copies apart
    return c;
  };
  struct Row {
    const char* name;
    std::vector<ZMJHandInfo> cands;
    // The index of the chosen candidate or a code: -1 for an empty list, -2 when none has status
    // 0, and -3 when the best one has no points.
    int expected;
  } rows[] = {
      {"empty", {}, -1},
      {"none scores", {cand(2, 8000, 5, 30), cand(1, 0, 0, 0)}, -2},
      {"best has no points", {cand(0, 0, 1, 30)}, -3},
      {"more points", {cand(0, 1000, 1, 30), cand(0, 2000, 1, 30)}, 1},
      {"status 2 never chosen", {cand(0, 1000, 1, 30), cand(2, 8000, 5, 30)}, 0},
      {"equal points, more han", {cand(0, 8000, 4, 40), cand(0, 8000, 5, 30)}, 1},
      {"equal points and han, more fu", {cand(0, 3900, 3, 30), cand(0, 3900, 3, 32)}, 1},
      {"full tie keeps the first", {cand(0, 3900, 3, 30), cand(0, 3900, 3, 30)}, 0},
      {"fewer points lose", {cand(0, 3900, 3, 30), cand(0, 2000, 6, 110)}, 0},
  };
  for (const Row& r : rows) {
    ZMJHandInfo out;
    // Tiles from an earlier use, so the checks below can tell a cleared record from an untouched
    // one.
    out.m_Tehai = {10, 20};
    // In the full tie both candidates are alike down to m_Tumo, so the returned index alone shows
    // that the first one is kept.
    EXPECT_EQ(ZMJAIAssist::SelectBestAgari(r.cands, out), r.expected) << r.name;
    if (r.expected >= 0) {
      EXPECT_EQ(out.m_Tumo, r.cands[r.expected].m_Tumo) << r.name;
      EXPECT_EQ(out.m_YakuInfo.m_Tensu, r.cands[r.expected].m_YakuInfo.m_Tensu);
    } else {
      EXPECT_TRUE(out.m_Tehai.empty()) << r.name;  // left cleared
      EXPECT_EQ(out.m_Tumo, -1);
      EXPECT_EQ(out.m_YakuInfo.m_Tensu, 0);
    }
  }
}

TEST(CalcBestAgari, Codes) {
  Situation s = MakeSituation("123456789m1122p", "", "", 1, "");
  ZMJHandInfo out;
  // Thirteen tiles without a winning tile. Codes 2 and 3 are those of ExtractHeadKoutu, handed on
  // unchanged.
  EXPECT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 2);
  s = MakeSituation("1357m2468p1357s1z", "", "2z", 1, "");
  EXPECT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 3);
  // A winning shape without a yaku.
  s = MakeSituation("345p678s99m23s", "p222m", "4s", 1, "");
  // The open 222m rules out a closed-hand yaku and the pair of 9m rules out all simples, so the
  // shape is complete but earns nothing.
  EXPECT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 4);
  EXPECT_TRUE(out.m_Mentu.empty());
  // The winning tile stays named in the result.
  s = MakeSituation("111234m567p789s5s", "", "5s", 1, "reach=1");
  ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 0);
  EXPECT_EQ(out.m_Tumo, Tile("5s"));
  // Four sets and the pair.
  EXPECT_EQ(out.m_Mentu.size(), 5u);
  MJRule().SetStartValues();
}

// One result record reused over wins and failures of every shape ends each
// call as a fresh record would: nothing of an earlier reading stays.
TEST(CalcBestAgari, ReusedResultMatchesFresh) {
  const struct {
    const char *tehai, *calls, *win;
    int type;
    const char* options;
  } rows[] = {
      {"111234m567p789s5s", "", "5s", 1, "reach=1"},
      {"1133m5577p2299s1z", "", "1z", 0, ""},  // seven pairs
      {"345p678s99m23s", "p222m", "4s", 1, ""},  // no yaku
      {"19m19p19s1234567z", "", "1m", 0, ""},  // thirteen orphans
      {"23m567p99s", "p777z a1111p", "1m", 0, ""},
      {"1357m2468p1357s1z", "", "2z", 1, ""},  // no winning shape
      {"11122233344m", "p555z", "4m", 1, "dora=3m"},
  };
  // Writes the result out as one string, including the sets with their marks and the numeric
  // fields, so that a single comparison finds a leftover value and the failure message shows it.
  auto text = [](const ZMJHandInfo& h) {
    std::string t = ZMJAIAssist::HandToText(h) + "|" + SlotText(h.m_YakuInfo);
    for (const ZMJMentu& m : h.m_Mentu) {
      t += "|" + std::to_string(m.m_Kind) + "," + std::to_string(m.m_NakiState) + "," +
           std::to_string(m.m_AgariIndex) + "," + ZMJAIAssist::HaiListToText(m.m_Hai);
    }
    const ZMJYakuInfo& y = h.m_YakuInfo;
    for (int v : {y.m_Shape, static_cast<int>(y.m_Menzen), y.m_Status, static_cast<int>(y.m_FuBits), y.m_Fu, y.m_Han,
                  y.m_Limit, y.m_Tensu, h.m_AgariType, h.m_Shanten})
      t += "|" + std::to_string(v);
    return t;
  };
  std::vector<std::string> fresh;
  for (const auto& r : rows) {
    const Situation s = MakeSituation(r.tehai, r.calls, r.win, r.type, r.options);
    // A new record for each row gives the reference texts, with nothing from an earlier row in
    // them.
    ZMJHandInfo out;
    const int code = ZMJAIAssist::CalcBestAgari(s.hand, s.status, out);
    fresh.push_back(std::to_string(code) + "|" + text(out));
  }
  // Pins the codes of several rows, so the test is known to mix wins with both kinds of failure.
  // If all rows ended alike, reuse would hardly be tested.
  EXPECT_EQ(fresh[0].substr(0, 2), "0|");
  EXPECT_EQ(fresh[1].substr(0, 2), "0|");
  EXPECT_EQ(fresh[2].substr(0, 2), "4|");
  EXPECT_EQ(fresh[3].substr(0, 2), "0|");
  EXPECT_EQ(fresh[5].substr(0, 2), "3|");
  ZMJHandInfo reused;
  // In the first pass each row follows the one above it; the second also puts the first row after
  // the last, so a winning result with dora is overwritten by one without.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < std::size(rows); ++i) {
      const auto& r = rows[i];
      // Built anew because the options act on shared rules and round data, which the row before
      // has changed.
      const Situation s = MakeSituation(r.tehai, r.calls, r.win, r.type, r.options);
      const int code = ZMJAIAssist::CalcBestAgari(s.hand, s.status, reused);
      EXPECT_EQ(std::to_string(code) + "|" + text(reused), fresh[i]) << "row " << i << " pass " << pass;
    }
  }
  MJRule().SetStartValues();
}
