// The 58 yaku slots of every decomposition candidate under the rule block
// and the winner's situation.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/readings.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using M = ZMJMentu;
using S = ReadingSet;

bool IsKoutuLike(const S& m) { return m.kind == M::kKoutu || m.kind == M::kKantu; }
bool IsGroupOfOneKind(const S& m) { return m.kind == M::kToitu || IsKoutuLike(m); }

// Win types 0 and 4 are self-draws; 1 to 3 and 5 to 7 take the other player's tile.
int SelfDraw(const Reading& c) { return c.agariType % 4 == 0; }

// A triplet or quad that was not completed by a discard.
bool IsConcealedKoutu(const Reading& c, const S& m) {
  // A triplet finished by a discard has its winning index set, so it does not count here although
  // it was never called.
  return IsKoutuLike(m) && m.naki == 0 && (SelfDraw(c) || m.agari < 0);
}

const S* WinningSet(const Reading& c) {
  for (int i = 0; i < c.nSets; ++i) {
    if (c.sets[i].holdsWin) return &c.sets[i];
  }
  return nullptr;
}

// What the set-wide tests ask of one set, by its key kind and whether it is
// a sequence: looked up by kind, as every set of every reading asks it.
enum SetFlag : std::uint8_t {
  kSetYaochu = 1,    // an honour set, a group of a 1 or 9, a sequence from 1 or 7
  kSetJunchan = 2,   // a terminal, no honour
  kSetTerminal = 4,  // a one or nine, for the groups of one kind
  kSetGreen = 8,     // only green tiles
};
// For a sequence, k is its lowest tile: 1 stands for 123 and 7 for 789, the only two that hold a
// terminal. kSetTerminal looks at the key alone and is also set for a sequence starting on 1, so
// whoever reads it has to check for a group of one kind as well.
constexpr std::uint8_t SetFlagsOf(int k, bool sequence) {
  const int num = KindNumber(k);
  const bool terminal = !IsHonorKind(k) && (num == 1 || num == 9);
  int f = 0;
  if (sequence ? num == 1 || num == 7 : IsYaochuKind(k)) f |= kSetYaochu;
  if (sequence ? num == 1 || num == 7 : terminal) f |= kSetJunchan;
  if (terminal) f |= kSetTerminal;
  // The only all-green sequence is 234 in the suit at 20; the others need a 1, 5, 7 or 9.
  if (sequence ? k == 22 : k == 22 || k == 23 || k == 24 || k == 26 || k == 28 || k == 36) f |= kSetGreen;
  return static_cast<std::uint8_t>(f);
}
constexpr auto kSetFlags = [] {
  std::array<std::array<std::uint8_t, 2>, kKindCount> flags{};
  for (int k = 0; k < kKindCount; ++k) {
    for (int s = 0; s < 2; ++s) flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = SetFlagsOf(k, s);
  }
  return flags;
}();
// Keys outside the table are computed directly, which avoids an out-of-range index.
std::uint8_t SetFlags(int k, bool sequence) {
  return IsKindIndex(k) ? kSetFlags[static_cast<std::size_t>(k)][sequence] : SetFlagsOf(k, sequence);
}

// Per-candidate count tables of the normal-shape tests.
// Bytes: small tables are cleared without a string store.
// With them, in the same pass, the tests that look at every set alike.
struct SetCounts {
  std::uint8_t shuntu[kKindCount] = {};
  std::uint8_t koutu[kKindCount] = {};  // triplets and quads
  std::uint8_t suit[kSuitCount] = {};   // sets by suit, the pair included
  int quads = 0;
  int sequences = 0;
  int anko = 0;              // concealed triplets and quads
  const S* pair = nullptr;   // the first pair
  bool noYaochu = true;      // no set with a terminal or honour
  bool allYaochu = true;     // every set with one
  bool yaochuGroups = true;  // every set a terminal or honour group
  bool junchan = true;       // every set with a terminal, no honour
  bool terminals = true;     // every set a group of ones or nines
  bool green = true, greenDragon = false;

  // The "every set" flags start true and are only ever cleared, while the counts start at zero.
  // One pass over the sets settles both.
  explicit SetCounts(const Reading& c) {
    for (int i = 0; i < c.nSets; ++i) {
      const S& m = c.sets[i];
      const int k = m.key;
      const bool sequence = m.kind == M::kShuntu;
      const std::uint8_t f = SetFlags(k, sequence);
      const bool yaochu = f & kSetYaochu;
      anko += IsConcealedKoutu(c, m);
      if (!pair && m.kind == M::kToitu) pair = &m;
      noYaochu = noYaochu && !yaochu;
      allYaochu = allYaochu && yaochu;
      yaochuGroups = yaochuGroups && !sequence && yaochu;
      junchan = junchan && (f & kSetJunchan);
      terminals = terminals && IsGroupOfOneKind(m) && (f & kSetTerminal);
      green = green && (f & kSetGreen);
      greenDragon = greenDragon || k == 36;
      // Flags are updated before this point, so a set with an unusable key still takes part in
      // them, but it must not index the count tables.
      if (!IsKindIndex(k)) continue;
      if (sequence) {
        ++shuntu[k];
        ++sequences;
      }
      if (IsKoutuLike(m)) ++koutu[k];
      if (m.kind == M::kKantu) ++quads;
      ++suit[KindSuit(k)];
    }
  }
  // 0 means that the hand is all honours and 1 that it is one suit, with or without honours; the
  // honours themselves are in suit[3].
  int NumberSuits() const { return (suit[0] > 0) + (suit[1] > 0) + (suit[2] > 0); }
  // Triplets of n consecutive kinds in one number suit.
  bool ConsecutiveKoutu(int n) const {
    for (int s = 0; s < 3; ++s) {
      // For four triplets the last start is 6, giving 6789, so a run never reaches into the next
      // suit.
      for (int start = 1; start + n - 1 <= 9; ++start) {
        bool all = true;
        for (int i = 0; i < n; ++i) all = all && koutu[s * 10 + start + i] > 0;
        if (all) return true;
      }
    }
    return false;
  }
};

// An open hand gets this only if rule 17 allows it.
void Tanyao(const SetCounts& n, ZMJYakuInfo& info) {
  if (!info.m_Menzen && MJRule()[17] == 0) return;
  if (n.noYaochu) info.m_Yaku[kYakuTanyao] = 1;
}

void Honroutou(const SetCounts& n, ZMJYakuInfo& info) {
  if (n.yaochuGroups) info.m_Yaku[kYakuHonroutou] = MJRule()[20] != 0 ? 2 : 3;
}

// An all-honour hand has no number suit and gets nothing here.
void Someru(ZMJYakuInfo& info, const SetCounts& n) {
  if (n.NumberSuits() != 1) return;
  const bool closed = info.m_Menzen;
  if (n.suit[3] == 0) info.m_Yaku[kYakuChinitsu] = closed ? 6 : 5;
  else info.m_Yaku[kYakuHonitsu] = closed ? 3 : 2;
}

// Slot values are han, while 1000 marks a yakuman and 2000 a double one. The 2 for the small
// version covers the pattern only: its two dragon triplets add 1 each in NormalShape, making 4.
void IsSangenYaku(const Reading& c, ZMJYakuInfo& info) {
  int pairs = 0, koutu = 0;
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (!IsDragonKind(m.key)) continue;
    if (m.kind == M::kToitu) ++pairs;
    else if (IsKoutuLike(m)) ++koutu;
    else ErrorLogger().Out("ZMJAIAssist::IsSangenYaku 三元牌なのに順子／不明なメンツ%d"_sj, m.kind);
  }
  if (koutu == 3) info.m_Yaku[kYakuDaisangen] = 1000;
  else if (pairs == 1 && koutu == 2) info.m_Yaku[kYakuShousangen] = 2;
}

void IsSusiho(const Reading& c, ZMJYakuInfo& info) {
  int pairs = 0, koutu = 0;
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (!IsWindKind(m.key)) continue;
    if (m.kind == M::kToitu) ++pairs;
    else if (IsKoutuLike(m)) ++koutu;
    else ErrorLogger().Out("ZMJAIAssist::IsSusiho 風牌なのに順子／不明なメンツ%d"_sj, m.kind);
  }
  if (pairs >= 2) {
    ErrorLogger().Out("%s", "ZMJAIAssist::IsSusiho 対子が２個以上."_sj);
    return;
  }
  if (pairs + koutu != 4) return;
  // Where the double yakuman rule is off, four wind triplets score in the other slot at 1000. Nine
  // gates and four concealed triplets fall back to their plain slots in the same way.
  if (MJRule()[22] == 1 && pairs == 0) info.m_Yaku[kYakuDaisuushii] = 2000;
  else info.m_Yaku[kYakuShousuushii] = 1000;
}

// Decided on tile counts rather than sets, because the same fourteen tiles can be split in several
// ways: three or more each of 1 and 9, and at least one of every number between.
void IsChurenpoto(const Reading& c, ZMJYakuInfo& info) {
  if (!info.m_Menzen) return;
  int suit = -1;
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    // A quad is four tiles of one kind held apart: never nine gates.
    if (m.kind == M::kKantu || !IsKindIndex(m.key)) return;
    const int s = KindSuit(m.key);
    if (s == 3 || (suit >= 0 && s != suit)) return;
    suit = s;
  }
  if (suit < 0) return;
  const std::uint8_t* count = c.tiles->number[suit];
  const S* w = WinningSet(c);
  if (!w) {
    ErrorLogger().Out("%s", "ZMJAIAssist::IsChurenpoto アガリ牌が見つからない."_sj);
    return;
  }
  // Suits other than the first count only under rule 24.
  if (suit != 0 && MJRule()[24] == 0) return;
  if (count[1] < 3 || count[9] < 3) return;
  for (int n = 2; n <= 8; ++n) {
    if (count[n] < 1) return;
  }
  const int won = w->won;
  // Nine-sided means that the tiles before the win were exactly 1112345678999, so the winning tile
  // is the surplus one: a fourth 1 or 9, or a second 2 to 8. Winning on a third 9 leaves count[9]
  // at 3 and fails.
  const bool nineSided = (won == 1 || won == 9) ? count[won] == 4 : count[won] == 2;
  if (MJRule()[22] == 1 && nineSided) info.m_Yaku[kYakuJunseiChuuren] = 2000;
  else info.m_Yaku[kYakuChuuren] = 1000;
}

// Seven neighbouring pairs in the suit at 10: 11 to 17, 12 to 18 or 13 to 19.
void IsDaisharin(const Reading& c, ZMJYakuInfo& info) {
  if (MJRule()[30] == 0 || !info.m_Menzen) return;
  int pairs[kKindCount] = {};
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (m.kind != M::kToitu) {
      ErrorLogger().Out("%s", "ZMJAIAssist::IsDaisharin 対子以外のメンツが見つかった."_sj);
      return;
    }
    if (IsKindIndex(m.key)) ++pairs[m.key];
  }
  int first = 0;
  // Only the lowest pair needs trying as the start. Each of the seven pairs is needed in the run,
  // so a pair below a later start would rule that run out.
  for (int k = 11; k <= 13 && first == 0; ++k) {
    if (pairs[k] > 0) first = k;
  }
  if (first == 0) return;
  for (int k = first; k < first + 7; ++k) {
    // Four equal tiles split into two pairs give 2 here and break the run.
    if (pairs[k] != 1) return;
  }
  info.m_Yaku[kYakuDaisharin] = 1000;
}

// Yakuman patterns are tested first, and if one is found the ordinary ones are dropped and the
// rest is skipped. The order within the second half matters too, since some yaku are granted only
// if a higher one sharing their pattern is still empty.
void NormalShape(const Reading& c, const ZMJPlayerStatus& status, ZMJYakuInfo& info) {
  int* y = info.m_Yaku;
  const bool closed = info.m_Menzen;
  const ZMJRule& rule = MJRule();
  const SetCounts n(c);

  if (n.anko == 3) y[kYakuSanankou] = 2;
  if (n.anko >= 4) {
    // The pair's winning index shows that the hand was waiting on the pair, with all four triplets
    // already complete.
    if (rule[22] == 1 && n.pair && n.pair->agari >= 0) y[kYakuSuuankouTanki] = 2000;
    else y[kYakuSuuankou] = 1000;
  }
  // Without honour sets the dragon and wind tests find nothing, and nine
  // gates needs a closed hand of one number suit without quads: the tests
  // are skipped where they could not find anything.
  if (n.suit[3] > 0) IsSangenYaku(c, info);
  if (n.NumberSuits() == 0) y[kYakuTsuuiisou] = 1000;
  if (n.suit[3] > 0) IsSusiho(c, info);
  // Without the green dragon the hand counts only if rule 23 is set.
  if (n.green && (rule[23] != 0 || n.greenDragon)) y[kYakuRyuuiisou] = 1000;
  if (closed && n.quads == 0 && n.suit[3] == 0 && n.NumberSuits() == 1) IsChurenpoto(c, info);
  if (n.terminals) y[kYakuChinroutou] = 1000;

  if (n.quads == 3) y[kYakuSankantsu] = 2;
  if (n.quads >= 4) y[kYakuSuukantsu] = rule[22] != 0 ? 2000 : 1000;
  if (rule[29] != 0 && n.ConsecutiveKoutu(4)) y[kYakuSuurenkou] = 1000;

  // Slots are never negative: any yakuman makes the sum positive. The
  // slots past four consecutive triplets belong to the other shapes.
  int yakuman = 0;
  for (int s = kYakuSuuankou; s <= kYakuSuurenkou; ++s) yakuman += y[s];
  if (yakuman > 0) {
    // Clears three concealed triplets, small three dragons and three quads, which may have been
    // set above. This relies on all ordinary slots lying before kYakuSuuankou.
    std::fill(y, y + kYakuSuuankou, 0);
    return;
  }

  // IsPinfuReading does not test for a closed hand, so that is done here; a self-drawn win also
  // needs rule 18.
  if (closed && (!SelfDraw(c) || rule[18] != 0) && IsPinfuReading(c, status)) y[kYakuPinfu] = 1;
  Tanyao(n, info);
  // Winds run from 0 and their kinds from 31. A triplet that is both seat and round wind fills
  // both slots and so scores 2.
  const int seat = status.m_Kaze + 31, round = MJRound().m_Bakaze + 31;
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (!IsKoutuLike(m)) continue;
    const int k = m.key;
    if (k == 35) y[kYakuHaku] = 1;
    if (k == 36) y[kYakuHatsu] = 1;
    if (k == 37) y[kYakuChun] = 1;
    if (k == seat) y[kYakuJikaze] = 1;
    if (k == round) y[kYakuBakaze] = 1;
  }
  // The tests by kind look only at the kinds the sets start on.
  int peiko = 0;
  bool sanshoku = false, doukou = false, sanjun = false, peikou = false;
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (!IsKindIndex(m.key)) continue;
    const int k = m.key;
    if (m.kind == M::kShuntu) {
      // Three colours must include the first suit, so it is enough to start from its sequences and
      // look 10 and 20 kinds higher.
      sanshoku = sanshoku || (k >= 1 && k <= 7 && n.shuntu[10 + k] && n.shuntu[20 + k]);
      sanjun = sanjun || n.shuntu[k] >= 3;
      peikou = peikou || n.shuntu[k] >= 2;
      bool first = true;
      // Identical sequences share one count, so only the first of them adds to peiko. Two
      // different doubled sequences give 1 + 1, and four equal ones give 2 at once; both reach the
      // 2 that Ryanpeikou needs.
      for (int j = 0; j < i && first; ++j) first = !(c.sets[j].kind == M::kShuntu && c.sets[j].key == k);
      if (first) peiko += n.shuntu[k] == 4 ? 2 : n.shuntu[k] >= 2 ? 1 : 0;
    }
    if (IsKoutuLike(m)) doukou = doukou || (k >= 1 && k <= 9 && n.koutu[10 + k] && n.koutu[20 + k]);
  }
  if (sanshoku) y[kYakuSanshoku] = closed ? 2 : 1;
  for (int s = 0; s < 3; ++s) {
    if (n.shuntu[s * 10 + 1] && n.shuntu[s * 10 + 4] && n.shuntu[s * 10 + 7]) y[kYakuIttsu] = closed ? 2 : 1;
  }
  if (n.sequences == 0) y[kYakuToitoi] = 2;
  if (doukou) y[kYakuSanshokuDoukou] = 2;
  if (rule[28] != 0 && n.ConsecutiveKoutu(3)) y[kYakuSanrenkou] = 2;
  Someru(info, n);
  if (rule[27] != 0 && sanjun) y[kYakuIsshokuSanjun] = closed ? 2 : 1;
  if (closed) {
    if (peiko >= 2) y[kYakuRyanpeikou] = rule[21] != 0 ? 2 : 3;
    // The lower yaku is given only when neither higher one using the same repeated sequences was,
    // so those two have to be settled first.
    if (y[kYakuIsshokuSanjun] == 0 && y[kYakuRyanpeikou] == 0 && peikou) y[kYakuIipeikou] = 1;
  }
  Honroutou(n, info);
  if (n.junchan) y[kYakuJunchan] = closed ? 3 : 2;
  // Honroutou and Junchan hands also have a terminal or honour in every set, so this has to come
  // after both and give way to them.
  if (n.allYaochu && y[kYakuHonroutou] == 0 && y[kYakuJunchan] == 0) y[kYakuChanta] = closed ? 2 : 1;
}

// A yakuman returns early, so the base value for seven pairs and the ordinary patterns are added
// only without one.
void SevenPairsShape(const Reading& c, ZMJYakuInfo& info) {
  int* y = info.m_Yaku;
  int pairs[kSuitCount] = {};
  for (int i = 0; i < c.nSets; ++i) {
    if (IsKindIndex(c.sets[i].key)) ++pairs[KindSuit(c.sets[i].key)];
  }
  if (pairs[0] + pairs[1] + pairs[2] == 0) y[kYakuTsuuiisou] = 1000;
  IsDaisharin(c, info);
  if (y[kYakuDaisharin] > 0 || y[kYakuTsuuiisou] > 0) return;
  const SetCounts n(c);
  Tanyao(n, info);
  Honroutou(n, info);
  Someru(info, n);
  y[kYakuChiitoitsu] = MJRule()[19] != 0 ? 2 : 1;
}

// Order of preference when yakuman do not add up: the first filled slot in this list is kept and
// the others are cleared.
constexpr int kYakumanPriority[] = {
    kYakuSuuankouTanki, kYakuDaisuushii, kYakuJunseiChuuren, kYakuSuukantsu, kYakuKokushi13,
    kYakuSuuankou,      kYakuDaisangen,  kYakuTsuuiisou,     kYakuShousuushii, kYakuRyuuiisou,
    kYakuChuuren,       kYakuChinroutou, kYakuSuurenkou,     kYakuDaisharin,   kYakuKokushi,
    kYakuShiisanPuutaa, kYakuTenhou,     kYakuChiihou,       kYakuPaarenchan,
};

}  // namespace

// Needs m_Menzen and m_Shape set beforehand; it rewrites the slots and m_Status. Shape yaku come
// first, then the situation, the minimum check, and dora. The result is han for an ordinary hand,
// 100 or 300 for a Renhou that stands alone, or thousands for yakuman. Status 2 marks a hand below
// the minimum.
int zvn::EvaluateYaku(const Reading& c, const ZMJPlayerStatus& status, ZMJYakuInfo& info) {
  int* y = info.m_Yaku;
  const ZMJRule& rule = MJRule();
  ZMJRoundInfo& round = MJRound();
  std::fill(y, y + kYakuSlots, 0);
  info.m_Status = 0;
  const bool closed = info.m_Menzen;
  const int shape = info.m_Shape;

  switch (shape) {
    case 1: NormalShape(c, status, info); break;
    case 2: SevenPairsShape(c, info); break;
    case 3: case 4: case 5: case 6: case 7:
      // Shapes 6 and 7 satisfy two patterns at once, so both slots are filled: 6 gives 1000 + 1000
      // and 7 gives 2000 + 1000.
      if (shape == 3 || shape == 6) y[kYakuKokushi] = 1000;
      if (shape == 4 || shape == 7) y[kYakuKokushi13] = 2000;
      if (shape >= 5) y[kYakuShiisanPuutaa] = 1000;
      break;
    default:
      ErrorLogger().Out("%s", "ZMJAIAssist::MakeYakuTbl 牌形に誤りがある."_sj);
      info.m_Status = 1;
      break;
  }

  // Situational yaku.
  const int at = c.agariType;
  // Wins on the very first draw belong to the dealer or the other player by seat wind; a
  // replacement tile after a quad is type 4 and does not qualify.
  if (closed && status.m_FirstTurn && at == 0) y[status.m_Kaze != 0 ? kYakuChiihou : kYakuTenhou] = 1000;
  // The slots below are still empty: each adds its value to the sum.
  int sum = info.SlotSum();
  auto add = [&](int slot, int value) {
    y[slot] += value;
    sum += value;
  };
  if (sum < 1000) {
    if (closed && status.m_Reach == 1) add(kYakuReach, 1);
    if (closed && status.m_Reach == 2) add(kYakuDoubleReach, 2);
    if (closed && at % 4 == 0) add(kYakuMenzenTsumo, 1);
    if (at == 4) add(kYakuRinshan, 1);
    if (at >= 5 && at <= 7) add(kYakuChankan, 1);
    if (round.m_LastTumo) {
      // A win on a replacement tile or a robbed quad gets no last-tile yaku.
      if (at == 0) add(kYakuHaitei, 1);
      if (at >= 1 && at <= 3) add(kYakuHoutei, 1);
    }
    if (rule[31] != 0 && closed && status.m_Kaze != 0 && status.m_FirstTurn && at >= 1 && at <= 3)
      add(kYakuRenhou, rule[31] == 2 ? 300 : 100);
  }

  // Under rule 2 the minimum rises to two han from the fifth honba on. Dora are added only after
  // this test, so they cannot lift a hand over it.
  const int minimum = rule[2] == 1 && round.m_Honba > 4 ? 2 : 1;
  if (sum < minimum) {
    info.m_Status = 2;
  } else {
    // Never counted towards the minimum.
    if (rule[32] != 0 && status.m_Renchan >= 8 && status.m_Kaze == 0) add(kYakuPaarenchan, 1000);
    if (rule[26] != 0 && closed && status.m_Reach != 0 && status.m_Ippatsu) add(kYakuIppatsu, 1);
    if (shape == 1 || shape == 2) {
      // The dora kinds have to be up to date before they are read below.
      round.SetDoraKinds();
      const std::uint8_t* count = c.tiles->kind;
      auto countOf = [&](int kind) { return IsKindIndex(kind) ? count[kind] : 0; };
      add(kYakuDora, countOf(round.m_DoraKind[0]));
      if (rule[14] > 0) {
        // Several indicators may point to the same kind; add accumulates, so its tiles then count
        // once for each.
        for (int i = 1; i < 5; ++i) add(kYakuKanDora, countOf(round.m_DoraKind[i]));
      }
      if (closed && status.m_Reach > 0) {
        if (rule[13] > 0) add(kYakuUraDora, countOf(round.m_UraKind[0]));
        if (rule[15] > 0) {
          for (int i = 1; i < 5; ++i) add(kYakuKanUraDora, countOf(round.m_UraKind[i]));
        }
      }
      if (rule[16] > 0) add(kYakuAkaDora, c.tiles->red);
    }
  }

  // From here on only yakuman count: han, dora and Renhou are cleared, and the sum is rebuilt from
  // the slots left. If rule 8 lets them add up, 2000 and 1000 give 3000.
  if (sum >= 1000) {
    if (rule[8] == 0) {
      bool kept = false;
      for (int s : kYakumanPriority) {
        if (kept) y[s] = 0;
        else kept = y[s] > 0;
      }
    }
    sum = 0;
    for (int s = 0; s < kYakuSlots; ++s) {
      if (y[s] < 1000) y[s] = 0;
      sum += y[s];
    }
  } else {
    // Renhou sits in the hundreds, so the remainder is the ordinary han, which is mapped to a
    // comparable grade. With 3 han the grade is 0 and a Renhou of 100 stands alone; with 8 han it
    // is 300, which equals a Renhou of 300, and the ordinary yaku are kept.
    const int h = sum % 100;
    const int regular = h >= 13 ? 500 : h >= 11 ? 400 : h >= 8 ? 300 : h >= 6 ? 200 : 0;
    if (regular < y[kYakuRenhou]) {
      const int renhou = y[kYakuRenhou];
      std::fill(y, y + kYakuSlots, 0);
      y[kYakuRenhou] = renhou;
      sum = renhou;
    } else {
      sum -= y[kYakuRenhou];
      y[kYakuRenhou] = 0;
    }
  }
  return sum;
}

// Ranges from 0 to 2: a wind that is both round and seat wind counts twice.
int ZMJAIAssist::GetYakuhaiCount(int kind, const ZMJPlayerStatus& status) {
  return (kind == MJRound().m_Bakaze + 31) + (kind == status.m_Kaze + 31) + IsDragonKind(kind);
}

bool ZMJAIAssist::IsYaochuKind(int kind) { return zvn::IsYaochuKind(kind); }

// Looks at the open indicators and red tiles only, so ura dora are never reported. The indicators
// after the first count only under rule 14.
bool ZMJAIAssist::IsDoraTile(HaiID tile) {
  ZMJRoundInfo& round = MJRound();
  round.SetDoraKinds();
  if (tile < 0) return false;
  const int kind = HaiKind(tile);
  if (kind == round.m_DoraKind[0]) return true;
  if (MJRule()[14] > 0) {
    for (int i = 1; i < 5; ++i) {
      if (kind == round.m_DoraKind[i]) return true;
    }
  }
  return MJRule()[16] > 0 && IsRedHai(tile);
}

// The result points into buffers kept per thread, so it is valid only until the next call on the
// same thread.
Reading zvn::ReadingOfRecord(const ZMJHandInfo& hand) {
  thread_local std::vector<ReadingSet> sets;
  thread_local ReadingTiles tiles;
  return ReadingOf(hand, sets, tiles);
}

void ZMJAIAssist::MakeYakuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status) {
  // Each reading is used up before the next one overwrites the shared buffers.
  for (ZMJHandInfo& c : cands) EvaluateYaku(ReadingOfRecord(c), status, c.m_YakuInfo);
}

void ReadingTiles::Clear() { *this = ReadingTiles{}; }

void ReadingTiles::Add(HaiID h) {
  if (IsValidHai(h)) {
    ++kind[HaiKind(h)];
    // The last digit of an id is 0 for a plain tile, so plain tiles add nothing.
    red += h % 10;
  }
  if (h >= 0 && HaiSuit(h) < kSuitCount) ++number[HaiSuit(h)][HaiNumber(h)];
}

ReadingSet zvn::ReadingSetOf(const ZMJMentu& m) {
  ReadingSet r;
  r.kind = m.m_Kind;
  r.key = m.m_KeyKind;
  r.naki = m.m_NakiState;
  r.agari = m.m_AgariIndex;
  r.aka = m.m_AkaCnt;
  // An index beyond the set's tiles is not treated as the winning tile, so won stays 0 and no tile
  // is read out of range.
  r.holdsWin = m.m_AgariIndex >= 0 && m.m_AgariIndex < static_cast<int>(m.m_Hai.size());
  r.won = r.holdsWin ? HaiNumber(m.m_Hai[static_cast<size_t>(m.m_AgariIndex)]) : 0;
  return r;
}

// The reading only borrows buffer and tiles, so both must outlive it. The pointer is taken after
// the last push_back because growing the vector would move its data.
Reading zvn::ReadingOf(const ZMJHandInfo& hand, std::vector<ReadingSet>& buffer, ReadingTiles& tiles) {
  buffer.clear();
  tiles.Clear();
  for (const ZMJMentu& m : hand.m_Mentu) {
    buffer.push_back(ReadingSetOf(m));
    for (HaiID h : m.m_Hai) tiles.Add(h);
  }
  return Reading{buffer.data(), static_cast<int>(buffer.size()), hand.m_AgariType, &tiles};
}

bool zvn::IsPinfuReading(const Reading& c, const ZMJPlayerStatus& status) {
  for (int i = 0; i < c.nSets; ++i) {
    const S& m = c.sets[i];
    if (m.kind == M::kToitu) {
      // The pair may not be a dragon, seat wind or round wind, nor may it be what the hand was
      // waiting on.
      if (ZMJAIAssist::GetYakuhaiCount(m.key, status) != 0 || m.agari >= 0) return false;
    } else if (m.kind != M::kShuntu) {
      return false;
    }
  }
  const S* w = WinningSet(c);
  if (!w || w->kind != M::kShuntu) return false;
  const int start = KindNumber(w->key);
  const int won = w->won;
  // Only a two-sided wait passes. With 123, winning on 2 was a middle wait and on 3 an edge wait,
  // but on 1 the hand held 23 and also waited on 4. In the same way 789 passes on 9 and fails on
  // 7.
  if (won == start + 1) return false;
  if ((start == 1 && won == 3) || (start == 7 && won == 7)) return false;
  return true;
}
