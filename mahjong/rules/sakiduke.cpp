// The yaku-first check: a win after a call must have had its yaku fixed
// before the winning tile came; the saki marks tell which sets carry the
// set-bound yaku.
#include "mahjong/rules/ai_assist.h"
#include "platform/bool_array.h"
#include "platform/error_logger.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

// Class of each yaku slot, as SakidukeCheck reads it: 1 accepts the win before the waits are
// tried, 3 accepts it once a called set is found, and 2 is reported as an error at that same
// point. Class 4 decides nothing by itself and leaves the answer to the saki marks.
constexpr int kYakuClass[kYakuSlots] = {
    2, 3, 2, 4, 4, 4, 4, 4, 3, 3,  // 0-9
    4, 4, 3, 4, 4, 4, 4, 2, 4, 4,  // 10-19
    2, 3, 3, 3, 2, 2, 4, 3, 4, 3,  // 20-29
    3, 2, 2, 3, 3, 3, 2, 2, 2, 0,  // 30-39
    0, 0, 0, 0, 2, 2, 0, 1, 1, 1,  // 40-49
    1, 1, 2, 2, 2, 0, 2, 0,        // 50-57
};

bool IsKoutuLike(const M& m) { return m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu; }

// Bits add up, so one set can carry several yaku: a triplet that is both seat and round wind gets
// bits 3 and 4, a mark of 24.
void Mark(M& m, int bit) { SetFlagBit(&m.m_SakiMark, static_cast<std::uint32_t>(bit), true); }

// A set taken from the opponent, as the check sees it.
bool CountsAsCalled(const M& m) {
  // The set holding the winning tile is kept apart here, even if it has a call state;
  // GetNakiMentuIndex picks it up by its m_AgariIndex.
  if (m.m_AgariIndex >= 0) return false;
  if (m.m_Kind == M::kShuntu || m.m_Kind == M::kKoutu) return m.m_NakiState > 0;
  // For a quad only state 3 counts, while a sequence or triplet counts with any positive state.
  return m.m_Kind == M::kKantu && m.m_NakiState == 3;
}

bool SameSet(const M& a, const M& b) {
  return a.m_NakiState == b.m_NakiState && a.m_AgariIndex == b.m_AgariIndex && a.m_Kind == b.m_Kind &&
         a.m_KeyKind == b.m_KeyKind && a.m_AkaCnt == b.m_AkaCnt && a.m_Hai == b.m_Hai;
}

int Shuntu(const ZMJHandInfo& r, int kind) {
  int n = 0;
  for (const M& m : r.m_Mentu) n += m.m_Kind == M::kShuntu && m.m_KeyKind == kind;
  return n;
}

int Koutu(const ZMJHandInfo& r, int kind) {
  int n = 0;
  for (const M& m : r.m_Mentu) n += IsKoutuLike(m) && m.m_KeyKind == kind;
  return n;
}

}  // namespace

int ZMJAIAssist::GetYakuClass(int slot) { return slot >= 0 && slot < kYakuSlots ? kYakuClass[slot] : 0; }

void ZMJAIAssist::SakiMarkSanshoku(ZMJHandInfo& r) {
  // Kinds are suit * 10 + number, so n = 3 looks for sequences keyed 3, 13 and 23. A sequence
  // starts at 7 at the latest.
  for (int n = 1; n <= 7; ++n) {
    if (!Shuntu(r, n) || !Shuntu(r, 10 + n) || !Shuntu(r, 20 + n)) continue;
    for (M& m : r.m_Mentu) {
      // A duplicate sequence is marked too, since either copy can serve the yaku.
      if (m.m_Kind == M::kShuntu && KindNumber(m.m_KeyKind) == n) Mark(m, 5);
    }
    return;
  }
  // Reached only when the yaku was scored but the sets do not show it.
  ErrorLogger().Out("ZMJAIAssist::SakiMarkSanshoku");
}

void ZMJAIAssist::SakiMarkIttu(ZMJHandInfo& r) {
  int suit = -1;
  for (int s = 0; s < 3; ++s) {
    if (Shuntu(r, s * 10 + 1) && Shuntu(r, s * 10 + 4) && Shuntu(r, s * 10 + 7)) suit = s;
  }
  if (suit < 0) {
    ErrorLogger().Out("ZMJAIAssist::SakiMarkIttu");
    return;
  }
  for (M& m : r.m_Mentu) {
    const int n = KindNumber(m.m_KeyKind);
    if (m.m_Kind == M::kShuntu && KindSuit(m.m_KeyKind) == suit && (n == 1 || n == 4 || n == 7)) Mark(m, 6);
  }
}

void ZMJAIAssist::SakiMarkSanshokudoko(ZMJHandInfo& r) {
  for (int n = 1; n <= 9; ++n) {
    if (!Koutu(r, n) || !Koutu(r, 10 + n) || !Koutu(r, 20 + n)) continue;
    for (M& m : r.m_Mentu) {
      // Honor kinds have numbers as well, so without the honor test a wind or dragon triplet could
      // match n.
      if (IsKoutuLike(m) && !IsHonorKind(m.m_KeyKind) && KindNumber(m.m_KeyKind) == n) Mark(m, 7);
    }
    return;
  }
  ErrorLogger().Out("ZMJAIAssist::SakiMarkSanshokudoko");
}

void ZMJAIAssist::SakiMarkIsosanshun(ZMJHandInfo& r) {
  for (int k = 0; k < kKindCount; ++k) {
    if (Shuntu(r, k) < 3) continue;
    for (M& m : r.m_Mentu) {
      if (m.m_Kind == M::kShuntu && m.m_KeyKind == k) Mark(m, 11);
    }
    return;
  }
  ErrorLogger().Out("ZMJAIAssist::SakiMarkIsosanshun");
}

void ZMJAIAssist::SakiMarkSanrenko(ZMJHandInfo& r) {
  for (int start = 1; start <= 7; ++start) {
    for (int s = 0; s < 3; ++s) {
      // With start at most 7, k + 2 stays in the suit (17, 18, 19 at the top of the second), so
      // the range test below needs no suit check.
      const int k = s * 10 + start;
      if (!Koutu(r, k) || !Koutu(r, k + 1) || !Koutu(r, k + 2)) continue;
      for (M& m : r.m_Mentu) {
        if (IsKoutuLike(m) && m.m_KeyKind >= k && m.m_KeyKind <= k + 2) Mark(m, 12);
      }
      return;
    }
  }
  ErrorLogger().Out("ZMJAIAssist::SakiMarkSanrenko");
}

// Needs m_YakuInfo already filled, because only scored yaku leave marks. Old marks are cleared
// first, so a reading can be marked again.
void ZMJAIAssist::SetSakiMark(ZMJHandInfo& r, const ZMJPlayerStatus& status) {
  const int* y = r.m_YakuInfo.m_Yaku;
  const ZMJRule& rule = MJRule();
  for (M& m : r.m_Mentu) m.m_SakiMark = 0;
  // Winds are kinds 31 to 34, just below the dragons at 35 to 37.
  const int seat = status.m_Kaze + 31, round = MJRound().m_Bakaze + 31;
  for (M& m : r.m_Mentu) {
    if (!IsKoutuLike(m)) continue;
    const int k = m.m_KeyKind;
    if (k == 35 && y[kYakuHaku] > 0) Mark(m, 0);
    if (k == 36 && y[kYakuHatsu] > 0) Mark(m, 1);
    if (k == 37 && y[kYakuChun] > 0) Mark(m, 2);
    if (k == seat && y[kYakuJikaze] > 0) Mark(m, 3);
    if (k == round && y[kYakuBakaze] > 0) Mark(m, 4);
  }
  if (y[kYakuSanshoku] > 0) SakiMarkSanshoku(r);
  if (y[kYakuIttsu] > 0) SakiMarkIttu(r);
  if (y[kYakuSanshokuDoukou] > 0) SakiMarkSanshokudoko(r);
  const bool selfDraw = r.m_AgariType % 4 == 0;
  for (M& m : r.m_Mentu) {
    // A triplet completed by another player's tile does not count as concealed, so the winning set
    // gets the bit only on a self-draw.
    if (y[kYakuSanankou] > 0 && IsKoutuLike(m) && m.m_NakiState == 0 && (selfDraw || m.m_AgariIndex < 0))
      Mark(m, 8);
    if (y[kYakuSankantsu] > 0 && m.m_Kind == M::kKantu) Mark(m, 9);
    const bool group = m.m_Kind == M::kToitu || IsKoutuLike(m);
    if ((y[kYakuShousangen] > 0 || y[kYakuDaisangen] > 0) && group && IsDragonKind(m.m_KeyKind))
      Mark(m, y[kYakuShousangen] > 0 ? 10 : 13);
  }
  if (rule[27] != 0 && y[kYakuIsshokuSanjun] > 0) SakiMarkIsosanshun(r);
  if (rule[28] != 0 && y[kYakuSanrenkou] > 0) SakiMarkSanrenko(r);
  if (y[kYakuShousuushii] > 0) {
    for (M& m : r.m_Mentu) {
      if ((m.m_Kind == M::kToitu || IsKoutuLike(m)) && IsWindKind(m.m_KeyKind)) Mark(m, 14);
    }
  }
}

// Fills marks with one entry per set of the reading: 2 for the hand's first called set, 1 for
// other called sets and the one holding the winning tile, 0 for the rest. Returns the index of the
// 2, or -1 if the hand has no called set or the reading lacks it.
int ZMJAIAssist::GetNakiMentuIndex(const ZMJHandInfo& reading, const ZMJHandInfo& hand, std::vector<int>& marks) {
  marks.assign(reading.m_Mentu.size(), 0);
  int first = -1;
  for (size_t i = 0; i < hand.m_Mentu.size() && first < 0; ++i) {
    if (CountsAsCalled(hand.m_Mentu[i])) first = static_cast<int>(i);
  }
  int found = -1;
  for (size_t j = 0; j < reading.m_Mentu.size(); ++j) {
    const M& m = reading.m_Mentu[j];
    if (!CountsAsCalled(m) && m.m_AgariIndex < 0) continue;
    marks[j] = 1;
    if (first >= 0 && SameSet(m, hand.m_Mentu[first])) {
      marks[j] = 2;
      found = static_cast<int>(j);
    }
  }
  return found;
}

// Negative results are failures; the others tell which test settled the matter. The reading's
// marks are rewritten only if the check gets as far as SetSakiMark.
int ZMJAIAssist::SakidukeCheck(const ZMJHandInfo& hand, const ZMJPlayerStatus& status, ZMJHandInfo& reading) {
  if (MJRule()[0] == 1) return 0;
  const int* y = reading.m_YakuInfo.m_Yaku;
  for (int s = 0; s < kYakuSlots; ++s) {
    if (y[s] > 0 && kYakuClass[s] == 1) return 1;
  }
  // Every wait must give a scoring win on its own.
  const int n = static_cast<int>(hand.m_Tehai.size());
  ZMJSutehaiInfo waits;
  // One slot per concealed tile plus a last one for the drawn tile. Slot n therefore holds the
  // waits of the hand as it stood before the winning tile.
  waits.m_Cand.resize(n + 1);
  MakeMatiTbl(hand, n, waits, false, nullptr, nullptr);
  ZMJHandInfo copy = hand, best;
  for (int w : waits.m_Cand[n].m_Mati) {
    // A wait is a kind and m_Tumo a tile id, so kind 12 becomes tile 120.
    copy.m_Tumo = w * 10;
    if (CalcBestAgari(copy, status, best) != 0) return -1;
  }
  std::vector<int> marks;
  const int index = GetNakiMentuIndex(reading, hand, marks);
  if (index < 0) return 2;
  for (int s = 0; s < kYakuSlots; ++s) {
    if (y[s] <= 0) continue;
    if (kYakuClass[s] == 3) return 3;
    if (kYakuClass[s] == 2) {
      ErrorLogger().Out("ZMJAIAssist::SakidukeCheck");
      return -3;
    }
  }
  SetSakiMark(reading, status);
  // The first call already carries a yaku, which fixes it from then on.
  if (reading.m_Mentu[index].m_SakiMark != 0) return 4;
  std::uint32_t bits = 0, called = 0;
  for (size_t j = 0; j < reading.m_Mentu.size(); ++j) {
    bits |= reading.m_Mentu[j].m_SakiMark;
    if (marks[j] > 0) called |= reading.m_Mentu[j].m_SakiMark;
  }
  // A yaku counts as fixed early only if none of its sets was called or holds the winning tile.
  // With a concealed triplet of kind 35 (bit 0) and a seat wind triplet finished by the win (bit
  // 3), bits is 9 and called is 8; 1 remains, so the result is 5.
  return (bits & ~called) != 0 ? 5 : -2;
}
