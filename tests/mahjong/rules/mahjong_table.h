// Table-test helpers of the win evaluation: a row names a hand, its calls,
// the winning tile and the situation as short texts.
//   calls:   "p222m c345s k2222m a1111z x5505m" pon, chi, open quad,
//            concealed quad, added quad (pon, chi and open quad take the
//            last tile from a discard; an added quad keeps its order)
//   options: "seat=0 bakaze=1 reach=1 ippatsu first last honba=5 renchan=8
//            dora=4p ura=4p kandora=1z kanura=1z r16=1" (rN=V sets rule slot N)
#pragma once

#include <sstream>
#include <string>

#include "mahjong/rules/ai_assist.h"
#include "testing/mahjong_hands.h"

namespace zvn::testing {

struct Situation {
  ZMJHandInfo hand;
  ZMJPlayerStatus status;
};

// Resets the rule block and the round state, then applies the row.
inline Situation MakeSituation(const std::string& tehai, const std::string& calls, const std::string& win,
                               int agariType, const std::string& options) {
  MJRule().SetStartValues();
  MJRound().Init();
  Situation s;
  s.hand = Hand(tehai, win, agariType);
  std::istringstream cs(calls);
  std::string c;
  while (cs >> c) {
    ZMJMentu m;
    std::vector<HaiID> t = Tiles(c.substr(1));
    const int source = c[0] == 'a' ? 0 : c[0] == 'x' ? 3 : 1;
    m.SetMentu(source, source ? t.back() : -1, t);
    s.hand.m_Mentu.push_back(m);
  }
  s.status.m_Kaze = 2;
  s.status.m_Tensu = 25000;
  int kanDora = 1, kanUra = 1;
  std::istringstream os(options);
  std::string o;
  while (os >> o) {
    const size_t eq = o.find('=');
    const std::string key = o.substr(0, eq);
    const std::string value = eq == std::string::npos ? "1" : o.substr(eq + 1);
    if (key == "seat") s.status.m_Kaze = std::stoi(value);
    else if (key == "bakaze") MJRound().m_Bakaze = std::stoi(value);
    else if (key == "reach") s.status.m_Reach = std::stoi(value);
    else if (key == "ippatsu") s.status.m_Ippatsu = 1;
    else if (key == "first") s.status.m_FirstTurn = 1;
    else if (key == "renchan") s.status.m_Renchan = std::stoi(value);
    else if (key == "last") MJRound().m_LastTumo = 1;
    else if (key == "honba") MJRound().m_Honba = std::stoi(value);
    else if (key == "dora") MJRound().m_DoraHyouji[0] = Tile(value);
    else if (key == "ura") MJRound().m_UraHyouji[0] = Tile(value);
    else if (key == "kandora") MJRound().m_DoraHyouji[kanDora++] = Tile(value);
    else if (key == "kanura") MJRound().m_UraHyouji[kanUra++] = Tile(value);
    else if (key[0] == 'r') MJRule().m_Slot[std::stoi(key.substr(1))] = std::stoi(value);
  }
  return s;
}

// The non-zero yaku slots as "slot:value" pairs in slot order.
inline std::string SlotText(const ZMJYakuInfo& y) {
  std::string text;
  for (int i = 0; i < kYakuSlots; ++i) {
    if (y.m_Yaku[i] == 0) continue;
    if (!text.empty()) text += " ";
    text += std::to_string(i) + ":" + std::to_string(y.m_Yaku[i]);
  }
  return text;
}

}  // namespace zvn::testing
