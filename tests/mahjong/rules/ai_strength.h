// A headless two-player table for measuring the computer player: the
// computer (row 1) plays against a plain bot (row 0) that wins whenever it
// may, never calls or kans, and discards to lower its shanten (ties: most
// unseen tiles accepted, then the lowest position). Two switches make it
// stronger: riichi (it declares whenever it is tenpai and the check allows,
// then discards every drawn tile that does not win) and folding (after the
// opponent's riichi, at two shanten or more, it discards the safest tile:
// kinds in the opponent's river first, then honours seen three times, then
// the rest by fewest unseen).
// Each wall is played twice with the seats and streams swapped.
//
// The table follows the match's rules as far as this comparison needs: East
// and West seats, 25,000 points, the deal of row 0 then row 1, the checks
// stored before every decision, riichi with its stick once the discard
// passes, the riichi-furiten flag, calls and kans with their replacement
// draw, kan dora, settlement with honba, the no-tenpai payment, the
// nine-terminals draw and the four-quad draw. Items, the winning-tile
// search, the last-chance draw and level changes are off; the wall is a
// plain shuffle. Every pair starts from 25,000 points and no honba.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "tests/testing/tile_supply.h"

namespace zvn::strength {

struct Bot {
  bool riichi = false;
  bool fold = false;
};

struct HandResult {
  int winner = -1;  // -1 draw
  bool ron = false;
  bool aborted = false;
  int delta[2] = {0, 0};
  bool illegal = false;   // an action its check did not allow
  std::string why;        // the first such action
  bool lostTile = false;  // the 136 tiles did not add up
};

struct Totals {
  int hands = 0;
  int aiWins = 0, botWins = 0, aiDealIns = 0, botDealIns = 0, draws = 0, aborts = 0;
  long long aiNet = 0;
  double aiNetSq = 0;
  int illegal = 0, lostTiles = 0;
  int botRiichis = 0, botFolds = 0;
  // Every decision of the computer folded in: equal digests, equal play.
  long long decisions = 0;
  std::uint64_t digest = 1469598103934665603ull;
  std::vector<std::string> why;
};

class Table {
 public:
  explicit Table(std::uint32_t seed, Bot bot = Bot(), Totals* totals = nullptr)
      : m_Rng(seed), m_Bot(bot), m_Totals(totals) {}

  // Plays one hand on the wall of the seed with the given dealer row;
  // swap gives each row the other's stream.
  HandResult PlayHand(std::uint32_t wallSeed, int dealer, bool swap) {
    HandResult result;
    m_Result = &result;
    Deal(wallSeed, dealer, swap);
    int row = dealer;
    bool rinshan = false;
    std::vector<HaiID> called;
    for (int step = 0; step < 400; ++step) {
      if (!called.empty() || rinshan || Draw(row)) {
        // after the draw (or the call)
      } else {
        Exhaust(result);
        break;
      }
      int action = 0;
      std::vector<int> positions;
      SetChecksAfterDraw(row, !called.empty());
      if (MJPlayer(row).m_Status.m_FirstTurn && called.empty() && row == 1 &&
          ZMJAIAssist::IsKyushuKyuhai(MJPlayer(row).m_Hand, MJPlayer(row).m_Status) && MJAI().AIKyushuKyuhai(row)) {
        result.aborted = true;
        break;
      }
      Decide(row, called, action, positions);
      called.clear();
      rinshan = false;
      Verify(row, action, positions);
      if (action == 1) {
        Settle(result, row, -1);
        break;
      }
      if (action == 4) {
        Kan(row, positions);
        rinshan = true;
        if (!Draw(row)) {
          Exhaust(result);
          break;
        }
        MJPlayer(row).m_Hand.m_AgariType = 4;
        continue;
      }
      const HaiID tile = Discard(row, positions.empty() ? -1 : positions[0], action == 5);
      Account();
      const int other = 1 - row;
      int answer = 0;
      std::vector<int> take;
      SetChecksBeforeDraw(other, tile);
      Answer(other, tile, answer, take);
      Verify(other, answer, take);
      if (answer == 1) {
        Settle(result, other, row);
        break;
      }
      PassRiichi(row, tile);
      // Four quads by both players: the hand is drawn once the discard passes.
      if (ZMJAIAssist::IsSukaikan()) {
        result.aborted = true;
        break;
      }
      if (answer == 2 || answer == 3 || answer == 4) {
        called = Call(other, tile, take, answer == 4);
        if (answer == 4) {
          called.clear();
          rinshan = true;
          if (!Draw(other)) {
            Exhaust(result);
            break;
          }
          MJPlayer(other).m_Hand.m_AgariType = 4;
        }
        row = other;
        continue;
      }
      if (MJStock().GetRestTumoCnt() <= 0) {
        Exhaust(result);
        break;
      }
      row = other;
    }
    m_Result = nullptr;
    for (int r = 0; r < 2; ++r) MJPlayer(r).m_Status.m_Tensu += result.delta[r];
    return result;
  }

 private:
  void Deal(std::uint32_t wallSeed, int dealer, bool swap) {
    std::vector<HaiID> tiles;
    for (int k = 1; k < 38; ++k) {
      if (!IsTileKind(k)) continue;
      for (int i = 0; i < 4; ++i) tiles.push_back(k * 10);
    }
    std::mt19937 wall(wallSeed);
    for (std::size_t i = tiles.size() - 1; i > 0; --i) std::swap(tiles[i], tiles[wall() % (i + 1)]);
    ZMJStock& st = MJStock();
    st.ClearStock();
    st.SetRandom([this] { return static_cast<std::uint32_t>(m_Rng()); });
    std::size_t at = 0;
    for (int r = 0; r < 2; ++r) {
      const int to = swap ? 1 - r : r;
      st.m_Row[to].m_Yama.assign(tiles.begin() + at, tiles.begin() + at + 31);
      at += 31;
    }
    st.m_Row[0].m_Yobi.assign(tiles.begin() + at, tiles.begin() + at + 14);
    at += 14;
    for (int i = 0; i < 10; ++i) st.m_DoraHyouji[i] = tiles[at++];
    m_Outside.assign(tiles.begin() + at, tiles.end());
    st.m_TumoPos[0] = st.m_TumoPos[1] = 0;
    const int honba = MJRound().m_Honba;
    MJRound().Init();
    MJRound().m_Honba = honba;
    for (int r = 0; r < 2; ++r) {
      ZMJPlayerInfo& p = MJPlayer(r);
      const int points = p.m_Status.m_Tensu;
      p.m_Hand.Clear();
      p.m_Kawa.clear();
      p.m_Status.Clear();
      p.m_Status.m_Tensu = points;
      p.m_Status.m_Kaze = r == dealer ? 0 : 2;
      p.m_Status.m_FirstTurn = 1;
      MJAI().ResetState(r);
    }
    for (int r = 0; r < 2; ++r) {
      st.GetHaipai(r, MJPlayer(r).m_Hand.m_Tehai);
      MJPlayer(r).m_Hand.SortTehai();
    }
    st.GetDoraView(MJRound().m_DoraHyouji, MJRound().m_UraHyouji);
    MJRound().SetDoraKinds();
    Account();
  }

  bool Draw(int row) {
    if (MJStock().GetRestTumoCnt() <= 0) return false;
    HaiID t = -1;
    if (MJStock().GetTumo(row, t, true) != 0) return false;
    MJPlayer(row).m_Hand.m_Tumo = t;
    MJPlayer(row).m_Hand.m_AgariType = 0;
    MJRound().m_LastTumo = MJStock().GetRestTumoCnt() == 0;
    Account();
    return true;
  }

  void SetChecksAfterDraw(int row, bool afterCall) {
    ZMJRoundInfo& r = MJRound();
    r.ResetChecks();
    if (afterCall) return;
    r.m_AgariCheck = ZMJAIAssist::AgariCheckAfterTumo(row);
    r.m_ReachCheck = ZMJAIAssist::ReachCheck(row);
    r.m_KanCheck = MJStock().GetRestTumoCnt() > 0 ? ZMJAIAssist::KanCheckAfterTumo(row) : -1;
  }

  void SetChecksBeforeDraw(int row, HaiID tile) {
    ZMJRoundInfo& r = MJRound();
    r.ResetChecks();
    MJPlayer(row).m_Hand.m_AgariType = 1;  // a win on the opponent's discard
    r.m_AgariCheck = ZMJAIAssist::AgariCheckBeforeTumo(row, tile);
    if (MJStock().GetRestTumoCnt() <= 0) return;
    r.m_PonCheck = ZMJAIAssist::PonCheck(row, tile);
    r.m_TiiCheck = ZMJAIAssist::TiiCheck(row, tile);
    r.m_KanCheck = ZMJAIAssist::KanCheckBeforeTumo(row, tile);
  }

  void Decide(int row, const std::vector<HaiID>& called, int& action, std::vector<int>& positions) {
    if (row == 1) {
      MJAI().AIOsusumeActAfterTumo(row, called, action, positions);
      Record(action, positions);
      return;
    }
    if (MJRound().m_AgariCheck >= 0) {
      action = 1;
      return;
    }
    action = 6;
    const ZMJPlayerStatus& own = MJPlayer(row).m_Status;
    if (own.m_Reach > 0 || own.m_ReachPending > 0) {
      positions = {-1};
      return;
    }
    int shanten = 99;
    positions = {BotDiscard(row, shanten)};
    if (m_Bot.riichi && MJRound().m_ReachCheck >= 0) {
      // The check refilled the discard candidates: keep a discard that waits.
      const std::vector<ZMJSutehaiCand>& cands = MJPlayer(row).m_Sutehai.m_Cand;
      const int n = static_cast<int>(MJPlayer(row).m_Hand.m_Tehai.size());
      auto waits = [&](int pos) {
        const size_t i = static_cast<size_t>(pos < 0 ? n : pos);
        return i < cands.size() && !cands[i].m_Mati.empty();
      };
      int pick = waits(positions[0]) ? positions[0] : -2;
      for (int i = 0; i <= n && pick == -2; ++i) {
        if (waits(i)) pick = i == n ? -1 : i;
      }
      if (pick != -2) {
        action = 5;
        positions = {pick};
        if (m_Totals) ++m_Totals->botRiichis;
        return;
      }
    }
    if (m_Bot.fold && shanten >= 2 && MJPlayer(1 - row).m_Status.m_Reach > 0) {
      positions = {SafestDiscard(row)};
      if (m_Totals) ++m_Totals->botFolds;
    }
  }

  void Answer(int row, HaiID tile, int& action, std::vector<int>& positions) {
    if (row == 1) {
      MJAI().AIActBeforeTumo(row, tile, action, positions);
      Record(action, positions);
      return;
    }
    action = MJRound().m_AgariCheck >= 0 ? 1 : 0;
  }

  // The bot's discard: lowest shanten, then most unseen tiles accepted,
  // then the lowest position.
  void Record(int action, const std::vector<int>& positions) {
    if (!m_Totals) return;
    std::uint64_t& d = m_Totals->digest;
    auto mix = [&](long long v) {
      for (int b = 0; b < 8; ++b) d = (d ^ static_cast<std::uint64_t>((v >> (8 * b)) & 0xff)) * 1099511628211ull;
    };
    mix(action);
    mix(static_cast<long long>(positions.size()));
    for (int p : positions) mix(p);
    ++m_Totals->decisions;
  }

  // Kinds in the opponent's river, then honours seen three times, then the
  // fewest unseen; ties by the lowest position (the drawn tile last).
  int SafestDiscard(int row) {
    const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
    int unseen[kKindCount];
    ZMJAIAssist::GetRestCntTbl(row, unseen);
    bool inRiver[kKindCount] = {};
    for (const ZMJKawaHai& e : MJPlayer(1 - row).m_Kawa) {
      if (e.m_Hai >= 0 && IsKindIndex(HaiKind(e.m_Hai))) inRiver[HaiKind(e.m_Hai)] = true;
    }
    const int n = static_cast<int>(hand.m_Tehai.size());
    int best = n, bestKey = 1 << 30;
    for (int i = 0; i <= n; ++i) {
      const int k = HaiKind(i < n ? hand.m_Tehai[i] : hand.m_Tumo);
      const int grade = inRiver[k] ? 0 : IsHonorKind(k) && unseen[k] <= 1 ? 1 : 2;
      const int key = grade * 100 + unseen[k];
      if (key < bestKey) {
        best = i;
        bestKey = key;
      }
    }
    return best == n ? -1 : best;
  }

  int BotDiscard(int row, int& bestShanten) {
    const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
    const int n = static_cast<int>(hand.m_Tehai.size());
    int unseen[kKindCount];
    ZMJAIAssist::GetRestCntTbl(row, unseen);
    // Only a kind next to or equal to a held tile can lower the shanten.
    bool near[kKindCount] = {};
    auto mark = [&](HaiID h) {
      const int k = HaiKind(h);
      for (int d = -2; d <= 2; ++d) {
        if (IsKindIndex(k + d) && (k < 30 ? (k + d) / 10 == k / 10 : d == 0)) near[k + d] = true;
      }
    };
    for (HaiID h : hand.m_Tehai) mark(h);
    mark(hand.m_Tumo);
    int best = 0, bestAccept = -1;
    bestShanten = 99;
    ZMJHandInfo copy;
    for (int i = 0; i <= n; ++i) {
      copy = hand;
      if (i < n) copy.m_Tehai[i] = hand.m_Tumo;
      copy.m_Tumo = -1;
      copy.SortTehai();
      int s = 99;
      ZMJAIAssist::GetNormalShanten(copy, nullptr, 0, &s);
      if (s > bestShanten) continue;
      int accept = 0;
      for (int k = 1; k < 38; ++k) {
        if (!IsTileKind(k) || unseen[k] == 0 || !near[k]) continue;
        copy.m_Tumo = k * 10;
        int t = 99;
        ZMJAIAssist::GetNormalShanten(copy, nullptr, 0, &t);
        if (t < s) accept += unseen[k];
      }
      copy.m_Tumo = -1;
      if (s < bestShanten || accept > bestAccept) {
        best = i;
        bestShanten = s;
        bestAccept = accept;
      }
    }
    return best == n ? -1 : best;
  }

  void Verify(int row, int action, const std::vector<int>& positions) {
    const ZMJRoundInfo& r = MJRound();
    bool ok = true;
    if (action == 1) ok = r.m_AgariCheck >= 0;
    if (action == 2) ok = r.m_PonCheck >= 0;
    if (action == 3) ok = r.m_TiiCheck >= 0;
    if (action == 4) ok = r.m_KanCheck >= 0;
    if (action == 5) ok = r.m_ReachCheck >= 0;
    if ((action == 5 || action == 6) && positions.size() != 1) ok = false;
    if (!ok) Flag(row, action, "check");
  }

  HaiID Discard(int row, int position, bool riichi) {
    ZMJPlayerInfo& p = MJPlayer(row);
    std::vector<HaiID> out;
    if (!p.m_Hand.PullUp({position}, false, out) || out.empty()) {
      Flag(row, 6, "discard");
      return -1;
    }
    ZMJKawaHai e;
    e.m_Hai = out[0];
    e.m_ReachHai = riichi ? 1 : 0;
    p.m_Kawa.push_back(e);
    if (riichi) p.m_Status.m_ReachPending = p.m_Status.m_FirstTurn ? 2 : 1;
    if (p.m_Status.m_Reach > 0) p.m_Status.m_Ippatsu = 0;
    if (p.m_Status.m_ReachPending == 0) p.m_Status.m_FirstTurn = 0;
    return out[0];
  }

  // The riichi stands once its discard passed; a winning tile let pass in
  // riichi makes the hand furiten.
  void PassRiichi(int row, HaiID tile) {
    ZMJPlayerStatus& s = MJPlayer(row).m_Status;
    if (s.m_ReachPending) {
      s.m_Reach = s.m_ReachPending;
      s.m_ReachPending = 0;
      s.m_Ippatsu = MJRule()[26] > 0 ? 1 : 0;
      s.m_FirstTurn = 0;
      if (m_Result) m_Result->delta[row] -= 1000;
      MJRound().m_ReachBou += 1;
    }
    const int other = 1 - row;
    if (MJPlayer(other).m_Status.m_Reach > 0 && MJRound().m_AgariCheck >= 0) {
      MJPlayer(other).m_Status.m_ReachFuriten = 1;
    }
    (void)tile;
  }

  std::vector<HaiID> Call(int row, HaiID tile, const std::vector<int>& positions, bool kan) {
    ZMJPlayerInfo& p = MJPlayer(row);
    std::vector<HaiID> tiles;
    p.m_Hand.PullUp(positions, !kan, tiles);
    tiles.push_back(tile);
    p.m_Hand.AddMentu(row, 1, tiles);
    MJPlayer(1 - row).m_Kawa.back().m_Taken = 1;
    for (int r = 0; r < 2; ++r) {
      MJPlayer(r).m_Status.m_FirstTurn = 0;
      MJPlayer(r).m_Status.m_Ippatsu = 0;
    }
    if (kan) RevealKanDora();
    Account();
    return tiles;
  }

  void Kan(int row, const std::vector<int>& positions) {
    ZMJPlayerInfo& p = MJPlayer(row);
    std::vector<HaiID> tiles;
    p.m_Hand.PullUp(positions, false, tiles);
    p.m_Hand.AddMentu(row, 0, tiles);
    for (int r = 0; r < 2; ++r) MJPlayer(r).m_Status.m_Ippatsu = 0;
    RevealKanDora();
    Account();
  }

  void RevealKanDora() {
    if (MJRule()[14] == 0) return;
    MJStock().GetDoraView(MJRound().m_DoraHyouji, MJRound().m_UraHyouji);
    MJRound().SetDoraKinds();
  }

  void Settle(HandResult& result, int winner, int loser) {
    ZMJPlayerInfo& w = MJPlayer(winner);
    ZMJHandInfo hand = w.m_Hand, best;
    if (loser >= 0) {
      hand.m_Tumo = MJPlayer(loser).m_Kawa.back().m_Hai;
      hand.m_AgariType = 1;
      MJPlayer(loser).m_Kawa.back().m_Taken = 1;
    }
    if (ZMJAIAssist::CalcBestAgari(hand, w.m_Status, best) != 0) {
      Flag(winner, 1, "no scoring win");
      return;
    }
    static constexpr int kHonba[3] = {0, 300, 1500};
    const int pay = best.m_YakuInfo.m_Tensu + kHonba[std::clamp(MJRule()[7], 0, 2)] * MJRound().m_Honba;
    const int other = 1 - winner;
    result.winner = winner;
    result.ron = loser >= 0;
    result.delta[winner] += pay + 1000 * MJRound().m_ReachBou;
    result.delta[other] -= pay;
    MJRound().m_ReachBou = 0;
  }

  void Exhaust(HandResult& result) {
    bool tenpai[2];
    for (int r = 0; r < 2; ++r) {
      ZMJHandInfo& h = MJPlayer(r).m_Hand;
      if (h.m_Tumo != -1) {
        h.m_Tehai.push_back(h.m_Tumo);
        h.m_Tumo = -1;
        h.SortTehai();
      }
      tenpai[r] = ZMJAIAssist::TenpaiCheck(r);
    }
    static constexpr int kNoten[3] = {0, 1500, 3000};
    const int pay = kNoten[std::clamp(MJRule()[6], 0, 2)];
    if (tenpai[0] != tenpai[1]) {
      const int t = tenpai[0] ? 0 : 1;
      result.delta[t] += pay;
      result.delta[1 - t] -= pay;
    }
  }

  // Every tile is in a hand, a set, a river (taken ones once), a stream
  // ahead of its draw position, the spare stream, the indicators or
  // outside the supply.
  void Account() {
    if (!zvn::testing::TilesAddUp(m_Outside) && m_Result) m_Result->lostTile = true;
  }

  void Flag(int row, int action, const char* what) {
    if (!m_Result) return;
    if (!m_Result->illegal) {
      m_Result->why = std::string(what) + " row " + std::to_string(row) + " action " + std::to_string(action) + " " +
                      ZMJAIAssist::HandToText(MJPlayer(row).m_Hand);
    }
    m_Result->illegal = true;
  }

  std::mt19937 m_Rng;
  Bot m_Bot;
  Totals* m_Totals;
  std::vector<HaiID> m_Outside;
  HandResult* m_Result = nullptr;
};

// Plays the pairs of hands and sums them up; the report is plain text.
inline Totals PlayPairs(int pairs, std::uint32_t seed, Bot bot = Bot()) {
  Totals t;
  Table table(seed, bot, &t);
  for (int i = 0; i < pairs; ++i) {
    const std::uint32_t wall = seed * 7919u + static_cast<std::uint32_t>(i);
    for (int game = 0; game < 2; ++game) {
      for (int r = 0; r < 2; ++r) MJPlayer(r).m_Status.m_Tensu = 25000;
      MJRound().m_Honba = 0;
      const HandResult h = table.PlayHand(wall, game == 0 ? 1 : 0, game == 1);
      ++t.hands;
      t.illegal += h.illegal;
      if (h.illegal) t.why.push_back(h.why);
      t.lostTiles += h.lostTile;
      if (h.aborted) ++t.aborts;
      else if (h.winner < 0) ++t.draws;
      else if (h.winner == 1) {
        ++t.aiWins;
        if (h.ron) ++t.botDealIns;
      } else {
        ++t.botWins;
        if (h.ron) ++t.aiDealIns;
      }
      t.aiNet += h.delta[1];
      t.aiNetSq += static_cast<double>(h.delta[1]) * h.delta[1];
    }
  }
  // The wall drew from the table's generator, which ends here.
  MJStock().SetRandom({});
  MJStock().ClearStock();
  return t;
}

inline std::string Report(const Totals& t) {
  auto rate = [&](int n) {
    const double p = t.hands ? static_cast<double>(n) / t.hands : 0.0;
    const double se = t.hands ? std::sqrt(p * (1 - p) / t.hands) : 0.0;
    char b[64];
    std::snprintf(b, sizeof b, "%.4f +- %.4f", p, se);
    return std::string(b);
  };
  const double mean = t.hands ? static_cast<double>(t.aiNet) / t.hands : 0.0;
  const double var = t.hands ? t.aiNetSq / t.hands - mean * mean : 0.0;
  const double se = t.hands ? std::sqrt(std::max(var, 0.0) / t.hands) : 0.0;
  char b[512];
  std::snprintf(b, sizeof b,
                "hands %d\nai wins %s\nbot wins %s\nai deal-ins %s\nbot deal-ins %s\ndraws %s\naborts %d\n"
                "ai net per hand %.1f +- %.1f\nbot riichis %d\nbot folds %d\nillegal %d\nlost tiles %d\n"
                "decisions %lld digest %016llx\n",
                t.hands, rate(t.aiWins).c_str(), rate(t.botWins).c_str(), rate(t.aiDealIns).c_str(),
                rate(t.botDealIns).c_str(), rate(t.draws).c_str(), t.aborts, mean, se, t.botRiichis, t.botFolds,
                t.illegal, t.lostTiles, t.decisions, static_cast<unsigned long long>(t.digest));
  return b;
}

}  // namespace zvn::strength
