// The win evaluation against an independent riichi scorer: hands scored by
// the peer library at development time (tests/mahjong/peer) are scored here
// and yaku, fu and points compared. The rule block is set to the peer's
// rules; the one rule that cannot match, four quads as a double yakuman, is
// skipped wherever the peer names that yaku.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mahjong/rules/ai_assist.h"
#include "mahjong_table.h"

using namespace zvn::testing;

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, sep)) out.push_back(field);
  if (!line.empty() && line.back() == sep) out.push_back("");
  return out;
}

// Our slots with the peer's grouping: every dora kind in one count, every
// ura dora kind in another.
std::string PeerSlotText(const ZMJYakuInfo& y) {
  ZMJYakuInfo merged = y;
  merged.m_Yaku[kYakuDora] += merged.m_Yaku[kYakuKanDora];
  merged.m_Yaku[kYakuUraDora] += merged.m_Yaku[kYakuKanUraDora];
  merged.m_Yaku[kYakuKanDora] = merged.m_Yaku[kYakuKanUraDora] = 0;
  return SlotText(merged);
}

}  // namespace

TEST(PeerWin, AgreesWithThePeerScorer) {
  std::ifstream in(ZVN_TEST_DATA "/../mahjong/peer/win_fixtures.txt");
  ASSERT_TRUE(in) << "fixture file missing";
  std::string line;
  int compared = 0, skipped = 0, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::vector<std::string> f = Split(line, ';');
    ASSERT_EQ(f.size(), 15u) << "line " << lineNo;
    if (f[12].find("34:") != std::string::npos) {
      ++skipped;
      continue;
    }
    std::string options = "r16=1 r11=0 seat=" + f[4] + " bakaze=" + f[5] + " reach=" + f[6];
    if (f[7] == "1") options += " ippatsu";
    if (f[8] == "1") options += " last";
    if (f[9] == "1") options += " first";
    std::istringstream dora(f[10]), ura(f[11]);
    std::string t;
    for (bool firstDora = true; dora >> t; firstDora = false) options += (firstDora ? " dora=" : " kandora=") + t;
    for (bool firstUra = true; ura >> t; firstUra = false) options += (firstUra ? " ura=" : " kanura=") + t;
    Situation s = MakeSituation(f[0], f[1], f[2], std::stoi(f[3]), options);
    ZMJHandInfo out;
    ASSERT_EQ(ZMJAIAssist::CalcBestAgari(s.hand, s.status, out), 0) << "line " << lineNo << ": " << line;
    const ZMJYakuInfo& y = out.m_YakuInfo;
    EXPECT_EQ(PeerSlotText(y), f[12]) << "line " << lineNo << ": " << line;
    const int fu = std::stoi(f[13]);
    if (fu > 0) {
      const int ourFu = y.m_Shape == 2 ? y.m_Fu : (y.m_Fu + 9) / 10 * 10;
      EXPECT_EQ(ourFu, fu) << "line " << lineNo << ": " << line;
    }
    EXPECT_EQ(y.m_Tensu, std::stoi(f[14])) << "line " << lineNo << ": " << line;
    ++compared;
  }
  RecordProperty("compared", compared);
  RecordProperty("skipped", skipped);
  EXPECT_GE(compared, 5000);
  EXPECT_LT(skipped, 100);
  MJRule().SetStartValues();
  MJRound().Init();
}
