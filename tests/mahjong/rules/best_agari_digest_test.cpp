// The whole result of CalcBestAgari, every field of the chosen reading, on a
// seeded sample of hands of every shape under random situations and rules,
// held against digests recorded once. Any change to the chosen reading, its
// set order, yaku, fu or points changes a digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mahjong/rules/ai_assist.h"

namespace {

struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void Add(long long v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  void Add(const std::vector<int>& v) {
    Add(static_cast<long long>(v.size()));
    for (int x : v) Add(x);
  }
};

void AddResult(Digest& d, int code, const ZMJHandInfo& r) {
  d.Add(code);
  d.Add(r.m_Tehai);
  d.Add(r.m_Tumo);
  d.Add(r.m_AgariType);
  d.Add(r.m_Uki);
  d.Add(r.m_Shanten);
  d.Add(r.m_ShapeType);
  d.Add(static_cast<long long>(r.m_Mentu.size()));
  for (const ZMJMentu& m : r.m_Mentu) {
    d.Add(m.m_NakiState);
    d.Add(m.m_AgariIndex);
    d.Add(m.m_Hai);
    d.Add(m.m_Kind);
    d.Add(m.m_KeyKind);
    d.Add(m.m_AkaCnt);
    d.Add(m.m_SakiMark);
  }
  const ZMJYakuInfo& y = r.m_YakuInfo;
  d.Add(y.m_Shape);
  d.Add(y.m_Menzen);
  for (int v : y.m_Yaku) d.Add(v);
  d.Add(y.m_Status);
  d.Add(y.m_FuBits);
  d.Add(y.m_Fu);
  d.Add(y.m_Han);
  d.Add(y.m_Limit);
  d.Add(y.m_Tensu);
}

// Kinds a family of hands draws its sets from.
enum Family { kAnySuit, kOneSuitHonours, kOneSuit, kTerminalsHonours, kHonours, kCalls, kSevenPairs, kThirteen };

class HandMaker {
 public:
  explicit HandMaker(unsigned seed) : m_Rng(seed) {}

  int Below(int n) { return static_cast<int>(m_Rng() % static_cast<unsigned>(n)); }

  // Four sets and a pair, seven pairs or thirteen orphans of the family,
  // the winning tile one of the concealed tiles; false when the wall ran out.
  bool Make(Family f, ZMJHandInfo& h) {
    Reset();
    h.Clear();
    std::vector<HaiID> tehai;
    if (f == kSevenPairs) {
      // A narrow range now and then: all-simples circles, one suit.
      const int base = Below(3) == 0 ? 11 + Below(2) : -1;
      std::vector<int> kinds;
      while (kinds.size() < 7) {
        const int k = base > 0 ? base + static_cast<int>(kinds.size()) : RandomKind(kAnySuit);
        bool dup = false;
        for (int x : kinds) dup = dup || x == k;
        // Now and then four of a kind, which is no seven pairs.
        if (dup && Below(20) != 0) continue;
        kinds.push_back(k);
      }
      for (int k : kinds) {
        for (int j = 0; j < 2; ++j) {
          const HaiID t = Take(k);
          if (t < 0) return false;
          tehai.push_back(t);
        }
      }
    } else if (f == kThirteen) {
      static const int kYaochu[13] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};
      for (int k : kYaochu) tehai.push_back(Take(k));
      // Mostly a terminal or honour pair; now and then a stray tile.
      const int extra = Below(8) == 0 ? RandomKind(kAnySuit) : kYaochu[Below(13)];
      const HaiID t = Take(extra);
      if (t < 0) return false;
      tehai.push_back(t);
    } else if (f == kOneSuit && Below(8) == 0) {
      // Nine gates: 1112345678999 and one more of the suit.
      const int suit = Below(3) * 10;
      for (int n : {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 1 + Below(9)}) tehai.push_back(Take(suit + n));
    } else {
      const int suit = Below(3);
      // Now and then the same sequence in the three suits.
      const int sameSeq = f == kAnySuit && Below(6) == 0 ? 1 + Below(7) : 0;
      for (int i = 0; i < 5; ++i) {
        const bool pair = i == 4;
        const bool forced = sameSeq > 0 && i < 3;
        const int k = forced ? i * 10 + sameSeq : RandomKind(f, suit);
        const bool seq =
            forced || (!pair && k < 30 && KindNumberOf(k) <= 7 && Below(f == kTerminalsHonours ? 4 : 2) == 0 &&
                       (f != kTerminalsHonours || KindNumberOf(k) == 1 || KindNumberOf(k) == 7));
        std::vector<HaiID> set;
        for (int j = 0; j < (pair ? 2 : 3); ++j) set.push_back(Take(seq ? k + j : k));
        for (HaiID t : set) {
          if (t < 0) return false;
        }
        const int callOdds = f == kCalls ? 2 : 7;
        if (!pair && Below(callOdds) == 0) {
          if (!Call(set, seq, h)) return false;
        } else if (!pair && !seq && Below(f == kCalls ? 3 : 10) == 0) {
          // A concealed quad.
          const HaiID t = Take(k);
          if (t < 0) return false;
          set.push_back(t);
          ZMJMentu m;
          m.SetMentu(0, -1, set);
          h.m_Mentu.push_back(m);
        } else {
          tehai.insert(tehai.end(), set.begin(), set.end());
        }
      }
      if (tehai.empty()) return false;
    }
    const int w = Below(static_cast<int>(tehai.size()));
    h.m_Tumo = tehai[w];
    tehai.erase(tehai.begin() + w);
    h.m_Tehai = tehai;
    h.SortTehai();
    static const int kTypes[] = {0, 0, 1, 1, 4, 5, 2, 7};
    h.m_AgariType = kTypes[Below(8)];
    return true;
  }

  // The situation and the rules: winds, riichi and its flags, first turn,
  // last tile, dealer runs, honba, dora and ura indicators, rule slots.
  void Situation(ZMJPlayerStatus& st) {
    st = ZMJPlayerStatus();
    st.m_Kaze = Below(4);
    st.m_Reach = Below(3) == 0 ? 0 : Below(4) == 0 ? 2 : 1;
    st.m_Ippatsu = Below(3) == 0;
    st.m_FirstTurn = Below(10) == 0;
    st.m_Renchan = Below(6) == 0 ? 8 + Below(3) : Below(3);
    ZMJRoundInfo& round = MJRound();
    round.Init();
    round.m_Bakaze = Below(2);
    round.m_Honba = Below(7);
    round.m_LastTumo = Below(6) == 0;
    const int shown = 1 + (Below(3) == 0 ? Below(5) : 0);
    for (int i = 0; i < 5; ++i) {
      round.m_DoraHyouji[i] = i < shown ? RandomKind(kAnySuit) * 10 : -1;
      round.m_UraHyouji[i] = i < shown ? RandomKind(kAnySuit) * 10 : -1;
    }
    ZMJRule& rule = MJRule();
    rule.SetStartValues();
    if (Below(2) == 0) {
      for (int s : {2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 32, 33})
        rule.m_Slot[s] = Below(2);
      rule.m_Slot[31] = Below(3);
    } else {
      rule.m_Slot[16] = 1;
    }
  }

 private:
  static int KindNumberOf(int k) { return k % 10; }

  void Reset() {
    for (int k = 0; k < 40; ++k) m_Left[k] = zvn::IsTileKind(k) ? 4 : 0;
    for (bool& r : m_RedLeft) r = true;
  }

  int RandomKind(Family f, int suit = 0) {
    switch (f) {
      case kOneSuitHonours:
        return Below(3) == 0 ? 31 + Below(7) : suit * 10 + 1 + Below(9);
      case kOneSuit:
        return suit * 10 + 1 + Below(9);
      case kTerminalsHonours: {
        static const int kinds[] = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37, 7, 17, 27};
        return kinds[Below(16)];
      }
      case kHonours:
        return Below(4) == 0 ? 1 + Below(3) * 10 + Below(9) : 31 + Below(7);
      default: {
        const int s = Below(4);
        return s * 10 + 1 + Below(s == 3 ? 7 : 9);
      }
    }
  }

  HaiID Take(int k) {
    if (!zvn::IsTileKind(k) || m_Left[k] == 0) return -1;
    --m_Left[k];
    if (k < 30 && k % 10 == 5 && m_RedLeft[k / 10] && Below(3) == 0) {
      m_RedLeft[k / 10] = false;
      return k * 10 + 1;
    }
    return k * 10;
  }

  // A chi or pon of the set, or an open or added quad of a triplet.
  bool Call(std::vector<HaiID> set, bool seq, ZMJHandInfo& h) {
    ZMJMentu m;
    int source = 1;
    if (!seq && Below(3) == 0) {
      const HaiID t = Take(zvn::HaiKind(set[0]));
      if (t < 0) return false;
      set.push_back(t);
      source = Below(2) == 0 ? 1 : 3;
    }
    m.SetMentu(source, set[static_cast<size_t>(Below(static_cast<int>(set.size())))], set);
    h.m_Mentu.push_back(m);
    return true;
  }

  std::mt19937 m_Rng;
  int m_Left[40] = {};
  bool m_RedLeft[3] = {};
};

TEST(CalcBestAgari, ResultsMatchTheRecordedDigests) {
  struct Row {
    Family family;
    const char *name;
    std::uint64_t digest;
  } rows[] = {
      {kAnySuit, "any suit", 14132438139638773575ull},
      {kOneSuitHonours, "one suit and honours", 6307332836384202707ull},
      {kOneSuit, "one suit", 9511068266209251904ull},
      {kTerminalsHonours, "terminals and honours", 1533731300263042136ull},
      {kHonours, "honours", 16421465779381470749ull},
      {kCalls, "calls and quads", 4164304131096253981ull},
      {kSevenPairs, "seven pairs", 6507215274958594305ull},
      {kThirteen, "thirteen orphans", 16993318281022568391ull},
  };
  constexpr int kHands = 6000;
  for (const Row& r : rows) {
    HandMaker maker(1000u + static_cast<unsigned>(r.family));
    Digest d;
    ZMJHandInfo hand, out;
    ZMJPlayerStatus st;
    int made = 0, wins = 0;
    while (made < kHands) {
      if (!maker.Make(r.family, hand)) continue;
      ++made;
      maker.Situation(st);
      const int code = ZMJAIAssist::CalcBestAgari(hand, st, out);
      wins += code == 0;
      AddResult(d, code, out);
    }
    EXPECT_EQ(d.h, r.digest) << r.name << ": " << d.h << "ull";
    EXPECT_GT(wins, kHands / 2) << r.name;
  }
  MJRule().SetStartValues();
  MJRound().Init();
}

}  // namespace
