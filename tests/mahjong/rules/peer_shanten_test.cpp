// Shanten and waits against the independent peer library: hands measured
// at development time (tests/mahjong/peer) are measured here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mahjong/rules/ai_assist.h"
#include "testing/mahjong_hands.h"

using namespace zvn::testing;

// Reads one hand per line from a fixture file and compares shanten numbers and waits with the
// recorded answers. The seven fields are concealed tiles, calls, drawn tile, normal shanten,
// seven-pairs shanten, thirteen-orphans shanten and waiting kinds. An "x" expects both special
// forms to be refused, and "-" skips the waits, while an empty last field expects no waits at all.
TEST(PeerShanten, AgreesWithThePeer) {
  std::ifstream in(ZVN_TEST_DATA "/../mahjong/peer/shanten_fixtures.txt");
  ASSERT_TRUE(in) << "fixture file missing";
  MJRule().SetStartValues();
  std::string line;
  int hands = 0, waitHands = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::string field;
    std::istringstream ls(line);
    while (std::getline(ls, field, ';')) f.push_back(field);
    // getline yields no field after a final semicolon, so the empty waits field is added by hand
    // to reach seven.
    if (!line.empty() && line.back() == ';') f.push_back("");  // tenpai on kinds all held
    ASSERT_EQ(f.size(), 7u) << line;
    ZMJHandInfo h = Hand(f[0], f[2]);
    std::istringstream cs(f[1]);
    std::string c;
    while (cs >> c) h.m_Mentu.push_back(Called(c.substr(1)));
    int normal = 99;
    ASSERT_EQ(ZMJAIAssist::GetNormalShanten(h, nullptr, 0, &normal), 0) << line;
    EXPECT_EQ(normal, std::stoi(f[3])) << line;
    ZMJHandInfo b;
    if (f[4] == "x") {
      EXPECT_EQ(ZMJAIAssist::GetTitoiShanten(h, b), -1) << line;
      EXPECT_EQ(ZMJAIAssist::GetKokusiShanten(h, b), -1) << line;
    } else {
      ASSERT_EQ(ZMJAIAssist::GetTitoiShanten(h, b), 0) << line;
      EXPECT_EQ(b.m_Shanten, std::stoi(f[4])) << line;
      ASSERT_EQ(ZMJAIAssist::GetKokusiShanten(h, b), 0) << line;
      EXPECT_EQ(b.m_Shanten, std::stoi(f[5])) << line;
    }
    if (f[6] != "-") {
      std::vector<int> expected, waits;
      std::istringstream ws(f[6]);
      for (int k; ws >> k;) expected.push_back(k);
      ZMJAIAssist::GetMatiHaiList(h, -1, waits);
      // The order of the waits counts, not just the set.
      EXPECT_EQ(waits, expected) << line;
      ++waitHands;
    }
    ++hands;
  }
  // Without these floors an empty or shortened file would pass, since the loop would compare
  // little or nothing.
  EXPECT_GE(hands, 5000);
  EXPECT_GE(waitHands, 300);
}
