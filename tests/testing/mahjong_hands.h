// Short tile notation for mahjong tests: digits followed by their suit
// letter, m characters, p circles, s bamboo, z honours (1-7 east, south,
// west, north, white, green, red); 0 is a red five. "123m05p777z" is
// 1-2-3 characters, a plain and a red five of circles and three red dragons.
#pragma once

#include <string>
#include <vector>

#include "mahjong/rules/mj_records.h"

namespace zvn::testing {

inline std::vector<HaiID> Tiles(const std::string& text) {
  std::vector<HaiID> out;
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
      continue;
    }
    int suit = c == 'm' ? 0 : c == 'p' ? 1 : c == 's' ? 2 : c == 'z' ? 3 : -1;
    if (suit < 0) continue;
    for (char d : digits) {
      int n = d - '0';
      out.push_back(n == 0 ? (suit * 10 + 5) * 10 + 1 : (suit * 10 + n) * 10);
    }
    digits.clear();
  }
  return out;
}

inline HaiID Tile(const std::string& text) { return Tiles(text).at(0); }

// A concealed hand: concealed tiles and the drawn or winning tile.
inline ZMJHandInfo Hand(const std::string& tehai, const std::string& tumo = "", int agariType = 0) {
  ZMJHandInfo h;
  h.Clear();
  h.m_Tehai = Tiles(tehai);
  h.m_Tumo = tumo.empty() ? -1 : Tile(tumo);
  h.m_AgariType = agariType;
  return h;
}

// A called set as the match adds it: pon and chi pass the called tile last.
inline ZMJMentu Called(const std::string& tiles, int callSource = 1) {
  ZMJMentu m;
  std::vector<HaiID> t = Tiles(tiles);
  m.SetMentu(callSource, callSource == 0 ? -1 : t.back(), t);
  return m;
}

}  // namespace zvn::testing
