// Tile names, hand texts and the error-log dump, byte for byte.
#include <gtest/gtest.h>

#include "mahjong/rules/ai_assist.h"
#include "platform/sj.h"
#include "testing/mahjong_fakes.h"
#include "testing/mahjong_hands.h"

using namespace zvn::testing;

// Pins the exact text that ZMJAIAssist builds for tile lists, whole hands and hand analysis. The
// first two tests compare returned strings, while the dump is read back through
// RecordingErrorLogger, because its text arrives as a log line. Spaces, brackets and digit width
// all count, so a changed tile name or separator shows up here.
TEST(HandText, TileNamesAndSuitLabels) {
  EXPECT_EQ(ZMJAIAssist::HaiListToText(Tiles("19m19p19s1234567z")),
            "一九①⑨１９東南西北白發中"_sj);
  EXPECT_EQ(ZMJAIAssist::HaiListToText(Tiles("0m0p0s")), "五⑤５"_sj);  // red fives read as fives
  // The suit labels sit at ids 0, 100, 200 and 300; 380 and 390 add nothing to the text.
  EXPECT_EQ(ZMJAIAssist::HaiListToText({0, 100, 200, 300, 380, 390}), "萬○¶字"_sj);
  EXPECT_EQ(ZMJAIAssist::HaiListToText({-1, 400, 12345, -100}), "");
}

TEST(HandText, HandToText) {
  struct Row {
    const char* tehai;
    const char* tumo;
    const char* calls[2];
    const char* text;
  } rows[] = {
      {"12m", "3m", {"c123p", "a1111z"}, "一二 三  [①②③] 東東東東"_sj},
      {"", "", {"c123p", nullptr}, "[①②③]"_sj},
      {"", "5z", {"p555z", nullptr}, "[白白白]"_sj},  // no drawn tile without concealed ones
      {"12m", "", {nullptr, nullptr}, "一二"_sj},
      {"12m", "3m", {nullptr, nullptr}, "一二 三"_sj},
  };
  for (const Row& r : rows) {
    ZMJHandInfo h = Hand(r.tehai, r.tumo);
    for (const char* c : r.calls) {
      // Unused call slots are nullptr and must be skipped before c[0] is read. Prefix 'a' gives
      // source 0, which prints without brackets.
      if (c) h.m_Mentu.push_back(Called(c + 1, c[0] == 'a' ? 0 : 1));
    }
    EXPECT_EQ(ZMJAIAssist::HandToText(h), std::string(r.text)) << r.text;
  }
}

TEST(HandText, DumpHandAnalysis) {
  RecordingErrorLogger log;
  ZMJHandInfo h;
  h.m_Mentu.push_back(Called("123m"));
  h.m_Mentu.push_back(Called("55p", 0));
  h.m_Uki = Tiles("1z");
  h.m_Tehai = Tiles("9m");
  struct Row {
    int level;
    const char* text;
  } rows[] = {
      {-1, "P:★和了：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {0, "P:◎聴牌：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {1, "P:１向聴：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {9, "P:９向聴：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {10, "P:10向聴：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {13, "P:13向聴：一二三* ⑤⑤  浮:東 暗:九"_sj},
      {-2, "P:一二三* ⑤⑤  浮:東 暗:九"_sj},
      {14, "P:一二三* ⑤⑤  浮:東 暗:九"_sj},  // past the labels: none, never beyond the table
      {99, "P:一二三* ⑤⑤  浮:東 暗:九"_sj},
  };
  for (const Row& r : rows) {
    // Clearing per row lets the size check prove that one dump writes exactly one line.
    log.Clear();
    ZMJAIAssist::DumpHandAnalysis(h, "P:", r.level);
    ASSERT_EQ(log.m_Lines.size(), 1u);
    EXPECT_EQ(log.m_Lines[0], std::string(r.text)) << r.level;
  }
  log.Clear();
  ZMJHandInfo bare;
  ZMJAIAssist::DumpHandAnalysis(bare, "x", -2);
  EXPECT_EQ(log.m_Lines.at(0), "x");
}
