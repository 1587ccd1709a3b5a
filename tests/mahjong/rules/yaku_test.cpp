// Yaku of the best reading: one row per yaku, the rule switches, the
// yakuman priority, the minimum han and renhou.
#include <gtest/gtest.h>

#include "mahjong/rules/ai_assist.h"
#include "mahjong_table.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"

using namespace zvn::testing;

namespace {

// Each row describes one winning hand as text and the yaku it must score. Check turns the row into
// a hand, a status and the global rule and round settings, lets CalcBestAgari pick the best
// reading and compares that reading's non-zero slots as one string. The tests differ only in their
// rows, apart from those at the end that call the scoring helpers directly. Rule and round are
// global, so most tests put the start values back once their rows are done.
struct Row {
  const char* name;
  const char* tehai;
  const char* calls;
  const char* win;
  int agariType;  // 0 self-draw, 1 ron, 4 replacement draw, 5 robbing a quad
  const char* options;
  const char* slots;  // expected non-zero slots of the best reading; "" = no scoring win
};

void Check(const Row& r) {
  // An option such as r16=1 sets rule slot 16, and the other words set seat, riichi, indicators or
  // the moment of the win. A digit 0 among the tiles is a red five.
  Situation s = MakeSituation(r.tehai, r.calls, r.win, r.agariType, r.options);
  ZMJHandInfo out;
  const int code = ZMJAIAssist::CalcBestAgari(s.hand, s.status, out);
  // An empty expectation accepts any non-zero code, so such a row does not tell a hand that is not
  // complete from one that merely lacks a yaku.
  if (r.slots[0] == '\0') {
    EXPECT_NE(code, 0) << r.name;
    return;
  }
  // The ASSERT leaves only this function, so the remaining rows of the caller's loop still run.
  ASSERT_EQ(code, 0) << r.name;
  // The whole string is compared, so a yaku that appears in addition fails the row just like a
  // missing one.
  EXPECT_EQ(SlotText(out.m_YakuInfo), r.slots) << r.name;
}

// Slots read number:value. The value is the han, 1000 for a yakuman and 2000 for a double one;
// renhou has values of its own. A yakuman hides ordinary yaku: the daisangen row shows no dragon
// han. An indicator points to the next tile and each copy held counts: indicator 4p makes the
// three 5p of the hand worth 3, and a second one of 1s adds the single 2s, giving 41:4. Where a
// hand cannot avoid another yaku, the row lists both, as with chiihou beside the thirteen
// unconnected tiles.
const Row kYakuRows[] = {
    {"pinfu", "23m456p55p789s234s", "", "4m", 1, "", "0:1"},
    {"open tanyao", "23m456p678s55p", "c345s", "4m", 1, "", "1:1"},
    {"iipeikou", "112233m456p78s99s", "", "9s", 1, "", "0:1 2:1"},
    {"white", "555z123m456p78s11p", "", "9s", 1, "", "3:1"},
    {"green", "666z123m456p78s11p", "", "9s", 1, "", "4:1"},
    {"red", "777z123m456p78s11p", "", "9s", 1, "", "5:1"},
    {"seat wind", "333z123m456p78s11p", "", "9s", 1, "", "6:1"},
    {"prevailing wind", "111z123m456p78s11p", "", "9s", 1, "", "7:1"},
    {"double wind", "111z123m456p78s11p", "", "9s", 1, "seat=0", "6:1 7:1"},
    {"chanta", "123m789p78s222z99s", "", "9s", 1, "", "8:2"},
    {"honroutou", "111m111s222z9s", "p999p", "9s", 1, "", "9:2 12:2 14:2"},
    {"sanshoku", "123m123p123s45m55p", "", "6m", 1, "", "0:1 10:2"},
    {"ittsu", "12345678m234p55s", "", "9m", 1, "", "0:1 11:2"},
    {"toitoi", "444p666s888m4z", "p222m", "4z", 1, "", "12:2 14:2"},
    {"sanshoku doukou", "222p222s567m4z", "p222m", "4z", 1, "", "13:2"},
    {"sanankou", "222m444p666s78m55s", "", "9m", 1, "", "14:2"},
    {"sankantsu", "78m55s", "k2222m a4444p k6666s", "9m", 1, "", "15:2"},
    {"shousangen", "555z666z77z123m45p", "", "6p", 1, "", "3:1 4:1 16:2"},
    {"chiitoitsu", "1133m5577p2299s4z", "", "4z", 1, "", "17:2"},
    {"three identical sequences", "112233m456p5s", "c123m", "5s", 1, "r27=1", "18:1"},
    {"three consecutive triplets", "222333444m67p55s", "", "8p", 1, "r28=1", "1:1 14:2 19:2"},
    {"ryanpeikou", "223344m556677p5s", "", "5s", 1, "", "1:1 20:3"},
    {"junchan", "123m789p78s999m11s", "", "9s", 1, "", "21:3"},
    {"honitsu", "123m345m78m222z44z", "", "9m", 1, "", "22:3"},
    {"chinitsu", "123456m11m23m", "c789m", "4m", 1, "", "11:1 23:5"},
    {"suuankou", "111m333p555s77s22z", "", "7s", 0, "", "24:1000"},
    {"suuankou single wait", "111m333p555s777s2z", "", "2z", 0, "", "25:2000"},
    {"daisangen", "555z666z777z12m99p", "", "3m", 1, "", "26:1000"},
    {"tsuuiisou", "111z222z66z77z", "p555z", "7z", 1, "", "27:1000"},
    {"shousuushii", "111z222z333z44z56m", "", "7m", 1, "", "28:1000"},
    {"daisuushii", "111z222z333z5m", "p444z", "5m", 1, "", "29:2000"},
    {"ryuuiisou", "234s234s666s888s6z", "", "6z", 1, "", "30:1000"},
    {"chuuren", "1112235678999m", "", "4m", 1, "", "31:1000"},
    {"pure nine gates", "1112345678999m", "", "5m", 1, "", "32:2000"},
    {"chinroutou", "111m999m111p9s", "p999p", "9s", 1, "", "33:1000"},
    {"suukantsu", "5z", "a1111m k2222p k3333s k4444z", "5z", 1, "", "34:2000"},
    {"four consecutive triplets", "222333444m6p", "p555m", "6p", 1, "r29=1", "35:1000"},
    {"seven consecutive circle pairs", "1122334455667p", "", "7p", 1, "r30=1", "36:1000"},
    {"kokushi", "119m19p19s123456z", "", "7z", 1, "", "37:1000"},
    {"kokushi thirteen-sided", "19m19p19s1234567z", "", "1m", 1, "", "38:2000"},
    {"dora", "23m456p55p789s234s", "", "4m", 1, "dora=4p", "0:1 39:3"},
    {"ura dora", "23m456p55p789s234s", "", "4m", 1, "reach=1 ura=4p", "0:1 40:3 44:1"},
    {"kan dora", "23m456p55p789s234s", "", "4m", 1, "kandora=1s kandora=4p", "0:1 41:4"},
    {"kan ura dora", "23m456p55p789s234s", "", "4m", 1, "reach=1 kanura=1s", "0:1 42:1 44:1"},
    {"red fives", "23m406p55p789s234s", "", "4m", 1, "r16=1", "0:1 43:1"},
    {"riichi", "23m456p55p789s234s", "", "4m", 1, "reach=1", "0:1 44:1"},
    {"double riichi", "23m456p55p789s234s", "", "4m", 1, "reach=2", "0:1 45:2"},
    {"ippatsu", "23m456p55p789s234s", "", "4m", 1, "reach=1 ippatsu", "0:1 44:1 46:1"},
    {"menzen tsumo", "23m456p55p789s234s", "", "4m", 0, "", "0:1 47:1"},
    {"rinshan", "345p678s99m23s", "k2222m", "4s", 4, "", "48:1"},
    {"chankan", "345p678s99m23s", "p2222m", "4s", 5, "", "49:1"},
    {"haitei", "345p678s99m23s", "p222m", "4s", 0, "last", "50:1"},
    {"houtei", "345p678s99m23s", "p222m", "4s", 1, "last", "51:1"},
    {"tenhou", "23m456p55p789s234s", "", "4m", 0, "seat=0 first", "52:1000"},
    {"chiihou", "23m456p55p789s234s", "", "4m", 0, "first", "53:1000"},
    {"renhou", "23m456p55p789s234s", "", "4m", 1, "first r31=1", "54:100"},
    {"eight dealer wins", "23m456p55p789s234s", "", "4m", 1, "seat=0 renchan=8 r32=1", "55:1000"},
    {"thirteen unconnected", "147m258p369s1235z", "", "5z", 0, "first r33=1", "53:1000 56:1000"},
};

// Most rows flip one switch on a hand from the table above. With r22=0 a double yakuman falls back
// to the slot of its plain form: 25 becomes 24, 29 becomes 28 and 32 becomes 31, while four quads
// stay in slot 34 and drop to 1000. Options must not carry over from row to row: "renhou off"
// follows a row with r31=2 and expects plain pinfu. The last rows show the indicator wrapping
// round, from nine to one, north to east and red to white.
const Row kRuleRows[] = {
    {"pinfu self-draw off", "23m456p55p789s234s", "", "4m", 0, "r18=0", "47:1"},
    {"open tanyao off", "23m456p678s55p", "c345s", "4m", 1, "r17=0", ""},
    {"closed tanyao ignores the switch", "23m456p678s55p345s", "", "4m", 1, "r17=0", "0:1 1:1"},
    {"seven pairs one han", "1133m5577p2299s4z", "", "4z", 1, "r19=0", "17:1"},
    {"honroutou three han", "111m111s222z9s", "p999p", "9s", 1, "r20=0", "9:3 12:2 14:2"},
    {"ryanpeikou two han", "223344m556677p5s", "", "5s", 1, "r21=1", "1:1 20:2"},
    {"single-wait suuankou single", "111m333p555s777s2z", "", "2z", 0, "r22=0", "24:1000"},
    {"big four winds single", "111z222z333z5m", "p444z", "5m", 1, "r22=0", "28:1000"},
    {"pure nine gates single", "1112345678999m", "", "5m", 1, "r22=0", "31:1000"},
    {"four quads single", "5z", "a1111m k2222p k3333s k4444z", "5z", 1, "r22=0", "34:1000"},
    {"all green needs the dragon", "234s234s666s888s4s", "", "4s", 1, "r23=0", "1:1 2:1 23:6"},
    {"all green with the dragon", "234s234s666s888s6z", "", "6z", 1, "r23=0", "30:1000"},
    {"nine gates of circles", "1112235678999p", "", "4p", 1, "", "31:1000"},
    {"nine gates characters only", "1112235678999p", "", "4p", 1, "r24=0", "23:6"},
    {"ippatsu off", "23m456p55p789s234s", "", "4m", 1, "reach=1 ippatsu r26=0", "0:1 44:1"},
    {"three identical sequences off", "112233m456p5s", "c123m", "5s", 1, "", ""},
    {"ura dora off", "23m456p55p789s234s", "", "4m", 1, "reach=1 ura=4p r13=0", "0:1 44:1"},
    {"ura dora without riichi", "23m456p55p789s234s", "", "4m", 1, "ura=4p", "0:1"},
    {"kan dora off", "23m456p55p789s234s", "", "4m", 1, "kandora=4p r14=0", "0:1"},
    {"kan ura dora off", "23m456p55p789s234s", "", "4m", 1, "reach=1 kanura=1s r15=0", "0:1 44:1"},
    {"red fives off", "23m406p55p789s234s", "", "4m", 1, "r16=0", "0:1"},
    {"renhou baiman", "23m456p55p789s234s", "", "4m", 1, "first r31=2", "54:300"},
    {"renhou off", "23m456p55p789s234s", "", "4m", 1, "first", "0:1"},
    {"renhou not for the dealer", "23m456p55p789s234s", "", "4m", 1, "seat=0 first r31=1", "0:1"},
    {"eight dealer wins off", "23m456p55p789s234s", "", "4m", 1, "seat=0 renchan=8", "0:1"},
    {"seven dealer wins", "23m456p55p789s234s", "", "4m", 1, "seat=0 renchan=7 r32=1", "0:1"},
    {"dora of a nine is the one", "23m456p55p789s234s", "", "4m", 1, "dora=8s", "0:1 39:1"},
    {"dora of north is east", "123m456p789s55p11z", "", "1z", 1, "dora=4z", "7:1 39:3"},
    {"dora of red is white", "555z123m456p78s11p", "", "9s", 1, "dora=7z", "3:1 39:3"},
};

}  // namespace

TEST(Yaku, OneRowPerYaku) {
  RecordingErrorLogger log;
  for (const Row& r : kYakuRows) Check(r);
  // The streamed front() is evaluated only when the expectation fails, so an empty list is never
  // read.
  EXPECT_TRUE(log.m_Lines.empty()) << log.m_Lines.front();
  // The last rows leave their rule, seat and round settings behind in global state, which later
  // tests would otherwise inherit.
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Yaku, RuleSwitches) {
  RecordingErrorLogger log;
  for (const Row& r : kRuleRows) Check(r);
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Yaku, YakumanPriorityAndSeveralAtOnce) {
  // With the start value of rule 8 the yakuman of a hand are counted together; with r8=0 a single
  // one stays. In these rows it is the one with the lowest slot: 26 before 27, 37 before 53 and
  // 56, and 25 before 29. A change to the order of the slots could therefore change which yakuman
  // is paid.
  const Row rows[] = {
      {"all counted", "666z777z111z2z", "p555z", "2z", 1, "", "26:1000 27:1000"},
      {"first of the list", "666z777z111z2z", "p555z", "2z", 1, "r8=0", "26:1000"},
      // Thirteen orphans that are also unconnected, won on the first draw.
      {"three kept", "119m19p19s123456z", "", "7z", 0, "first r33=1", "37:1000 53:1000 56:1000"},
      {"kokushi first", "119m19p19s123456z", "", "7z", 0, "first r33=1 r8=0", "37:1000"},
      {"single-wait suuankou before the winds", "111z222z333z444z5m", "", "5m", 1, "r8=0", "25:2000"},
      {"both double yakuman", "111z222z333z444z5m", "", "5m", 1, "", "25:2000 29:2000"},
  };
  for (const Row& r : rows) Check(r);
  MJRule().SetStartValues();
}

TEST(Yaku, MinimumHan) {
  // With r2=1 a hand needs two han from five honba on. Pinfu alone fails at 5 honba, passes with
  // riichi added, and is enough at 4 honba. Without the rule it is enough even at 9. Dora are left
  // out of the count, so three dora tiles do not rescue a hand without a yaku.
  const Row rows[] = {
      // An open hand whose only han are dora never scores.
      {"dora only", "345p678s99m23s", "p222m", "4s", 1, "dora=1m", ""},
      {"one han at five honba with the rule", "23m456p55p789s234s", "", "4m", 1, "honba=5 r2=1", ""},
      {"two han at five honba", "23m456p55p789s234s", "", "4m", 1, "honba=5 r2=1 reach=1", "0:1 44:1"},
      {"one han at four honba", "23m456p55p789s234s", "", "4m", 1, "honba=4 r2=1", "0:1"},
      {"one han without the rule", "23m456p55p789s234s", "", "4m", 1, "honba=9", "0:1"},
      // Red fives and ippatsu come after the minimum too.
      {"red fives never lift", "345p678s99m23s", "p202m", "4s", 1, "r16=1", ""},
  };
  for (const Row& r : rows) Check(r);
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Yaku, RenhouAgainstTheRegularHand) {
  // Renhou and the regular yaku are alternatives and never add up: either slot 54 stands alone or
  // it is absent. A value of 100 replaces five han but not six, and 300 replaces six as well.
  const Row rows[] = {
      // Pinfu, tanyao, sanshoku, iipeikou: 1 + 1 + 2 + 1 = 5 han.
      {"five han", "223344m234p23s44s", "", "4s", 1, "first r31=1", "54:100"},
      // Riichi makes it 6 han, haneman: the regular hand stays.
      {"six han", "223344m234p23s44s", "", "4s", 1, "first reach=1 r31=1", "0:1 1:1 2:1 10:2 44:1"},
      // Baiman renhou beats 6-7 han but not 8.
      {"baiman against six", "223344m234p23s44s", "", "4s", 1, "first reach=1 r31=2", "54:300"},
  };
  for (const Row& r : rows) Check(r);
  MJRule().SetStartValues();
}

TEST(Yaku, SituationalYakuNeedTheirSituation) {
  // These are near misses, where one condition of a situational yaku is absent. The flag for the
  // last tile gives nothing extra on a replacement draw, the first turn gives the dealer nothing
  // on a ron, and a riichi flag on a hand with a called triplet is dropped while houtei still
  // counts.
  const Row rows[] = {
      // A replacement draw on the last tile is rinshan only.
      {"rinshan on the last draw", "345p678s99m23s", "k2222m", "4s", 4, "last", "48:1"},
      // Tenhou needs a closed hand and a plain self-draw.
      {"first-turn ron is no tenhou", "23m456p55p789s234s", "", "4m", 1, "seat=0 first", "0:1"},
      {"ron is not menzen tsumo", "23m456p55p789s234s", "", "4m", 1, "", "0:1"},
      {"open riichi flag ignored", "345p678s99m23s", "p222m", "4s", 1, "reach=1 last", "51:1"},
  };
  for (const Row& r : rows) Check(r);
  MJRule().SetStartValues();
  MJRound().Init();
}

TEST(Yaku, PinfuEdgeCases) {
  // Apart from pinfu these hands hold no yaku, and a ron rules out menzen tsumo. Refusing pinfu
  // therefore leaves no scoring win, which is what the empty expectation stands for. The seat=0
  // row matters because east is then both seat and prevailing wind, so its pair has a value.
  const Row rows[] = {
      {"1-2-3 won on 3 is an edge", "12m456p55p789s234s", "", "3m", 1, "r17=1", ""},
      {"1-2-3 won on 1 is two-sided", "23m456p55p789s234s", "", "1m", 1, "", "0:1"},
      {"7-8-9 won on 7 is an edge", "89m456p55p123s234s", "", "7m", 1, "", ""},
      {"middle wait", "13m456p55p789s234s", "", "2m", 1, "", ""},
      {"won on the pair", "123m456p5p789s234s", "", "5p", 1, "", ""},
      {"valued pair", "23m456p77z789s234s", "", "4m", 1, "", ""},
      {"double-wind pair", "23m456p11z789s234s", "", "4m", 1, "seat=0", ""},
  };
  for (const Row& r : rows) Check(r);
  MJRule().SetStartValues();
}

TEST(Yaku, ConcealedTripletsCompletedByRon) {
  // Four concealed triplets, one completed by the ron tile: sanankou only.
  const Row r = {"", "111m333p555s77s22z", "", "7s", 1, "", "12:2 14:2"};
  Check(r);
}

TEST(Yaku, InconsistentCandidatesAreLogged) {
  // The candidates are built by hand and passed straight to MakeYakuTbl, so that contradictory
  // data reaches it without a search for readings in between.
  RecordingErrorLogger log;
  MJRule().SetStartValues();
  ZMJPlayerStatus st;
  std::vector<ZMJHandInfo> cands(1);
  // Shape 9 is no valid shape. The candidate must come back with status 1 and a log entry rather
  // than being scored.
  cands[0].m_YakuInfo.m_Shape = 9;
  ZMJAIAssist::MakeYakuTbl(cands, st);
  EXPECT_EQ(cands[0].m_YakuInfo.m_Status, 1);
  EXPECT_TRUE(log.Has("ZMJAIAssist::MakeYakuTbl 牌形に誤りがある."_sj));
  // A dragon sequence.
  cands[0].Clear();
  cands[0].m_YakuInfo.m_Shape = 1;
  cands[0].m_Mentu.resize(1);
  // The ids 350, 360 and 370 are the three dragons. Honours cannot form a sequence, so the dragon
  // check has to report the set instead of counting it.
  cands[0].m_Mentu[0].SetKindTiles(ZMJMentu::kShuntu, {350, 360, 370});
  ZMJAIAssist::MakeYakuTbl(cands, st);
  EXPECT_TRUE(log.Has("ZMJAIAssist::IsSangenYaku 三元牌なのに順子／不明なメンツ2"_sj));
}

TEST(Yaku, NineGatesNeverHoldsAQuad) {
  // 1111-2345678-999 with the ones declared as a concealed quad.
  const Row r = {"", "2345678999m", "a1111m", "5m", 0, "", "23:6 47:1"};
  Check(r);
}

TEST(Yaku, YakuhaiCountAndDoraTile) {
  MJRule().SetStartValues();
  MJRound().Init();
  ZMJPlayerStatus st;
  st.m_Kaze = 0;
  // The dealer's seat wind and the round wind are both east here, so the tile counts twice. A
  // dragon counts once, and a wind that is neither seat nor round wind counts nothing.
  EXPECT_EQ(ZMJAIAssist::GetYakuhaiCount(31, st), 2);
  EXPECT_EQ(ZMJAIAssist::GetYakuhaiCount(35, st), 1);
  EXPECT_EQ(ZMJAIAssist::GetYakuhaiCount(33, st), 0);
  EXPECT_EQ(ZMJAIAssist::GetYakuhaiCount(5, st), 0);
  // Tile ids are ten times the kind, so 90 is the 9 of characters and 370 the red dragon. Both
  // wrap round to the first tile of their group, 10 and 350.
  MJRound().m_DoraHyouji[0] = 90;   // 9m shows 1m
  MJRound().m_DoraHyouji[1] = 370;  // red shows white
  EXPECT_TRUE(ZMJAIAssist::IsDoraTile(10));
  EXPECT_TRUE(ZMJAIAssist::IsDoraTile(350));
  // The id 51 is the red five of characters. Neither indicator points to it, and red fives are off
  // in the start values.
  EXPECT_FALSE(ZMJAIAssist::IsDoraTile(51));
  // Slot 14 governs the kan dora. Switching it off silences the second indicator, which is why
  // white stops being dora below.
  MJRule().m_Slot[14] = 0;
  // With red fives on, tile 51 is dora by itself, without an indicator.
  MJRule().m_Slot[16] = 1;
  EXPECT_FALSE(ZMJAIAssist::IsDoraTile(350));
  EXPECT_TRUE(ZMJAIAssist::IsDoraTile(51));
  // An id of -1, standing for no tile, must be answered with false.
  EXPECT_FALSE(ZMJAIAssist::IsDoraTile(-1));
  MJRule().SetStartValues();
  MJRound().Init();
}
