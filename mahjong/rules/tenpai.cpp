// Waits of every discard with unseen counts and furiten, the unseen-tile
// tables and the end-of-hand questions.
#include <algorithm>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/shanten_table.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

// Kinds are ten times the suit plus the number, with honours at 31 to 37, so 10, 20 and 30 are
// gaps.
constexpr int kAllKinds[34] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18,
                               19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37};

// One tile less of its kind; ids that name no tile count nowhere.
void Take(int* table, HaiID h) {
  if (h >= 0 && IsKindIndex(HaiKind(h))) --table[HaiKind(h)];
}

// Starts from four tiles of each kind and takes away what can be seen: both rivers, both players'
// sets, the dora indicators and, with ownHand, the concealed tiles and drawn tile of the given
// player. A negative result means some tile was counted twice or is in surplus; it is logged under
// the caller's name but left in the table.
void TableOf(int row, int* table, bool ownHand, const char* name) {
  for (int k = 0; k < kKindCount; ++k) table[k] = IsTileKind(k) ? 4 : 0;
  for (int r = 0; r < 2; ++r) {
    for (const ZMJKawaHai& e : MJPlayer(r).m_Kawa) {
      // A called discard also lies in the caller's set, so counting it here would take it away
      // twice.
      if (!e.m_Taken) Take(table, e.m_Hai);
    }
    for (const ZMJMentu& m : MJPlayer(r).m_Hand.m_Mentu) {
      for (HaiID h : m.m_Hai) Take(table, h);
    }
  }
  if (ownHand) {
    const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
    for (HaiID h : hand.m_Tehai) Take(table, h);
    Take(table, hand.m_Tumo);
  }
  for (HaiID h : MJRound().m_DoraHyouji) {
    if (IsValidHai(h)) Take(table, h);
  }
  // Slot 0 is no tile kind, so anything that ids below 10 took from it is dropped before the
  // negative check.
  table[0] = 0;
  for (int k = 0; k < kKindCount; ++k) {
    if (table[k] < 0) ErrorLogger().Out("%s(%d)", name, k);
  }
}

}  // namespace

// One wait found among the discards makes the whole hand furiten, whichever wait the winning tile
// would be. The river is searched in full, called tiles included, and tile adds the discard being
// considered, which is not in the river yet.
bool ZMJAIAssist::IsFuriten(const std::vector<ZMJKawaHai>& river, HaiID tile, const std::vector<int>& waits) {
  int count[kKindCount] = {};
  for (const ZMJKawaHai& e : river) {
    if (e.m_Hai >= 0 && IsKindIndex(HaiKind(e.m_Hai))) ++count[HaiKind(e.m_Hai)];
  }
  if (tile > 0 && IsKindIndex(HaiKind(tile))) ++count[HaiKind(tile)];
  for (int w : waits) {
    if (IsKindIndex(w) && count[w] > 0) return true;
  }
  return false;
}

namespace {

// The waits of one candidate (see MakeMatiTbl); known holds the tables'
// answers for the hand after the discard, or is null to find them here.
bool CandidateWaits(const ZMJHandInfo& hand, int index, const WaitAnswer* known, ZMJSutehaiInfo& block,
                    bool reachFuriten, const std::vector<ZMJKawaHai>* river, const int* unseen) {
  // The hand after the discard, built only when the tables or the search
  // need it.
  thread_local ZMJHandInfo copy;
  bool copied = false;
  const int n = static_cast<int>(hand.m_Tehai.size());
  auto makeCopy = [&] {
    copy = hand;
    if (index >= 0 && index < n) {
      // Without a drawn tile nothing takes the discard's place.
      if (hand.m_Tumo != -1) copy.m_Tehai[index] = hand.m_Tumo;
      else copy.m_Tehai.erase(copy.m_Tehai.begin() + index);
    }
    copy.m_Tumo = -1;
    copied = true;
  };
  // An index outside the concealed tiles means that the drawn tile itself is discarded.
  const HaiID discard = index >= 0 && index < n ? hand.m_Tehai[index] : hand.m_Tumo;
  if (block.m_Cand.size() <= static_cast<size_t>(std::max(index, 0))) block.m_Cand.resize(std::max(index, 0) + 1);
  ZMJSutehaiCand& cand = block.m_Cand[std::max(index, 0)];
  cand.m_Mati.clear();
  cand.m_MatiCnt.clear();
  WaitAnswer answers[kKindCount];
  if (known) {
    std::copy(known, known + kKindCount, answers);
  } else {
    makeCopy();
    // When the tables cannot answer for this hand, every kind goes to the search.
    if (!TableWaits(copy, answers)) std::fill(std::begin(answers), std::end(answers), kAsk);
  }
  for (int k : kAllKinds) {
    if (answers[k] == kNoWin) continue;
    if (answers[k] == kAsk) {
      if (!copied) makeCopy();
      // The kind is tried as the drawn tile of the thirteen-tile hand; a result of 0 means that it
      // completes the hand.
      copy.m_Tumo = k * 10;
      if (ZMJAIAssist::ExtractHeadKoutu(copy, nullptr, nullptr) != 0) continue;
    }
    cand.m_Mati.push_back(k);
    // Counts are pushed together with their kinds so that both lists stay parallel; without unseen
    // the count lists remain empty.
    if (unseen) cand.m_MatiCnt.push_back(unseen[k]);
    if (std::find(block.m_MatiAll.begin(), block.m_MatiAll.end(), k) == block.m_MatiAll.end()) {
      block.m_MatiAll.push_back(k);
      if (unseen) block.m_MatiAllCnt.push_back(unseen[k]);
    }
  }
  // Riichi furiten marks the candidate whatever it waits on. Otherwise its own river decides, and
  // without a river it is never marked.
  if (reachFuriten) cand.m_Furiten = 1;
  else cand.m_Furiten = river && ZMJAIAssist::IsFuriten(*river, discard, cand.m_Mati) ? 1 : 0;
  return !cand.m_Mati.empty();
}

}  // namespace

bool ZMJAIAssist::MakeMatiTbl(const ZMJHandInfo& hand, int index, ZMJSutehaiInfo& block, bool reachFuriten,
                              const std::vector<ZMJKawaHai>* river, const int* unseen) {
  return CandidateWaits(hand, index, nullptr, block, reachFuriten, river, unseen);
}

// Fills the player's discard block: candidate i is the discard of concealed tile i, and candidate
// n that of the drawn tile. Without a drawn tile only candidate n is worked out, which then gives
// the waits of the hand as it stands. Returns whether any candidate has a wait.
bool ZMJAIAssist::TenpaiCheck(int row) {
  ZMJPlayerInfo& player = MJPlayer(row);
  const ZMJHandInfo& hand = player.m_Hand;
  if (hand.m_Tehai.empty()) {
    ErrorLogger().Out("ZMJAIAssist::TenpaiCheck");
    return false;
  }
  const int n = static_cast<int>(hand.m_Tehai.size());
  ZMJSutehaiInfo& block = player.m_Sutehai;
  block.m_Cand.resize(n + 1);
  // Emptied in place: the wait lists keep their buffers.
  for (ZMJSutehaiCand& c : block.m_Cand) {
    c.m_Mati.clear();
    c.m_MatiCnt.clear();
    c.m_Furiten = 0;
    c.m_Grade = 0;
    c.m_ShantenUp = 0;
  }
  block.m_MatiAll.clear();
  block.m_MatiAllCnt.clear();
  int unseen[kKindCount];
  GetRestCntTbl(row, unseen);
  const bool furiten = player.m_Status.m_ReachFuriten != 0;
  // Only a discard that leaves a tenpai hand can wait: the shanten after
  // each discard comes from the tables first, one count a kind.
  bool mayWait[kKindCount];
  std::fill(std::begin(mayWait), std::end(mayWait), true);
  ConcealedCounts counts;
  int normal[kKindCount], titoi[kKindCount], kokusi[kKindCount];
  bool shared = false;  // the shanten numbers below also give each discard's waits
  const bool closed = hand.m_Mentu.empty();
  if (hand.m_Tumo != -1 && CountConcealed(hand, counts)) {
    DiscardShanten(counts, hand, 1, normal);
    if (closed) {
      DiscardShanten(counts, hand, 2, titoi);
      DiscardShanten(counts, hand, 3, kokusi);
    }
    for (int k = 0; k < kKindCount; ++k) {
      // Seven pairs and thirteen orphans need a closed hand, and their arrays are filled only
      // then, so closed has to be tested before they are read.
      if (counts.n[k] > 0) mayWait[k] = normal[k] <= 0 || (closed && (titoi[k] <= 0 || kokusi[k] <= 0));
    }
    // The known answers apply only to a full-sized hand, each set standing for three tiles: with
    // two sets and eight concealed tiles, 8 - 1 + 6 = 13.
    shared = TableTakesSets(hand) && counts.tiles - 1 + 3 * static_cast<int>(hand.m_Mentu.size()) == 13;
  }
  auto candidate = [&](int i) {
    const HaiID discard = i < n ? hand.m_Tehai[i] : hand.m_Tumo;
    if (discard >= 0 && IsKindIndex(HaiKind(discard)) && !mayWait[HaiKind(discard)]) {
      block.m_Cand[i].m_Furiten = furiten ? 1 : 0;  // no waits, so furiten only by riichi
      return false;
    }
    if (!shared) return MakeMatiTbl(hand, i, block, furiten, &player.m_Kawa, unseen);
    // The waits of the thirteen tiles left, from the counts and shanten
    // numbers already taken.
    const int k = HaiKind(discard);
    // Worked on a copy, since counts has to stay whole for the next discard.
    ConcealedCounts left = counts;
    --left.n[k];
    --left.tiles;
    WaitAnswer answers[kKindCount];
    CountWaits(left, normal[k], closed && titoi[k] == 0, closed && kokusi[k] == 0, answers);
    return CandidateWaits(hand, i, answers, block, furiten, &player.m_Kawa, unseen);
  };
  bool any = false;
  if (hand.m_Tumo != -1) {
    for (int i = 0; i < n; ++i) {
      // An identical id next to the last one gives the same result, and its waits are already in
      // the shared lists. A red five has another id than a plain one and is worked out on its own.
      if (i > 0 && hand.m_Tehai[i] == hand.m_Tehai[i - 1]) {
        block.m_Cand[i] = block.m_Cand[i - 1];
      } else {
        candidate(i);
      }
      any = any || !block.m_Cand[i].m_Mati.empty();
    }
  }
  // The call stands first so that it runs even when a wait was already found; otherwise candidate
  // n would stay empty.
  any = candidate(n) || any;
  return any;
}

// Lists the waits after discarding the tile at position, leaving out kinds of which the remaining
// concealed tiles already hold all four. A position outside the hand means the drawn tile.
bool ZMJAIAssist::GetMatiHaiList(const ZMJHandInfo& hand, int position, std::vector<int>& out) {
  out.clear();
  const int n = static_cast<int>(hand.m_Tehai.size());
  if (position < 0 || position > n) position = n;
  ZMJSutehaiInfo scratch;
  scratch.m_Cand.resize(n + 1);
  MakeMatiTbl(hand, position, scratch, false, nullptr, nullptr);
  int count[kKindCount] = {};
  for (int i = 0; i < n; ++i) {
    if (i != position && IsValidHai(hand.m_Tehai[i])) ++count[HaiKind(hand.m_Tehai[i])];
  }
  // When a concealed tile goes, the drawn one stays in the hand and has to be counted.
  if (position != n && IsValidHai(hand.m_Tumo)) ++count[HaiKind(hand.m_Tumo)];
  for (int w : scratch.m_Cand[position].m_Mati) {
    if (count[w] < 4) out.push_back(w);
  }
  return !out.empty();
}

void ZMJAIAssist::GetRestCntTbl(int row, int* table) { TableOf(row, table, true, "ZMJAIAssist::GetRestCntTbl"); }

// Leaves every concealed hand out of the count, the given player's too.
void ZMJAIAssist::GetClosedCntTbl(int row, int* table) {
  TableOf(row, table, false, "ZMJAIAssist::GetClosedCntTbl");
}

// Offered on the first turn only, with thirteen concealed tiles and a drawn one. Kinds are flagged
// rather than counted, so a pair of the same honour adds one towards the nine.
bool ZMJAIAssist::IsKyushuKyuhai(const ZMJHandInfo& hand, const ZMJPlayerStatus& status) {
  if (MJRule()[5] == 0 || !status.m_FirstTurn) return false;
  if (hand.m_Tehai.size() != 13) {
    ErrorLogger().Out("ZMJAIAssist::IsKyushuKyuhai(1)");
    return false;
  }
  if (hand.m_Tumo == -1) {
    ErrorLogger().Out("ZMJAIAssist::IsKyushuKyuhai(2)");
    return false;
  }
  bool seen[kKindCount] = {};
  auto mark = [&](HaiID h) {
    if (IsValidHai(h) && zvn::IsYaochuKind(HaiKind(h))) seen[HaiKind(h)] = true;
  };
  for (HaiID h : hand.m_Tehai) mark(h);
  mark(hand.m_Tumo);
  return std::count(std::begin(seen), std::end(seen), true) >= 9;
}

// Four quads end the hand only when both players share them: 3 and 1 do, 4 and 0 do not.
bool ZMJAIAssist::IsSukaikan() {
  if (MJRule()[4] == 0) return false;
  int total = 0;
  for (int r = 0; r < 2; ++r) {
    int quads = 0;
    for (const ZMJMentu& m : MJPlayer(r).m_Hand.m_Mentu) quads += m.m_Kind == ZMJMentu::kKantu;
    if (quads >= 4) return false;
    total += quads;
  }
  return total >= 4;
}

// Bit 1 stands for player 0 and bit 2 for player 1, so 3 means both qualify.
int ZMJAIAssist::GetNagashiManganMask() {
  if (MJRule()[34] == 0) return 0;
  int mask = 0;
  for (int r = 0; r < 2; ++r) {
    bool all = true;
    for (const ZMJKawaHai& e : MJPlayer(r).m_Kawa) {
      if (e.m_Hai > 0) all = all && IsValidHai(e.m_Hai) && zvn::IsYaochuKind(HaiKind(e.m_Hai));
    }
    if (all) mask += r == 0 ? 1 : 2;
  }
  return mask;
}

// Rule 0 repeats the deal always, and rule 1 does so in the round with wind 1. In all other cases
// the player with seat wind 0, the dealer, has to be tenpai.
bool ZMJAIAssist::IsRyukyokuRenchan(const std::uint8_t tenpai[2]) {
  const int rule = MJRule()[3];
  if (rule == 0) return true;
  if (rule == 1 && MJRound().m_Bakaze == 1) return true;
  for (int r = 0; r < 2; ++r) {
    if (MJPlayer(r).m_Status.m_Kaze == 0) return tenpai[r] != 0;
  }
  ErrorLogger().Out("ZMJAIAssist::IsRyukyokuRenchan");
  return false;
}
