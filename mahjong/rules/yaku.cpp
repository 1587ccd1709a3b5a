// The 58 yaku slots of every decomposition candidate under the rule block
// and the winner's situation.
#include <algorithm>

#include "mahjong/rules/ai_assist.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

bool IsKoutuLike(const M& m) { return m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu; }
bool IsGroupOfOneKind(const M& m) { return m.m_Kind == M::kToitu || IsKoutuLike(m); }

// An honour set, a pair/triplet/quad of a 1 or 9, or a sequence from 1 or 7.
bool IsYaochuSet(const M& m) {
  const int k = m.m_KeyKind;
  if (m.m_Kind == M::kShuntu) return KindNumber(k) == 1 || KindNumber(k) == 7;
  return IsYaochuKind(k);
}

int SelfDraw(const ZMJHandInfo& c) { return c.m_AgariType % 4 == 0; }

// A triplet or quad that was not completed by a discard.
bool IsConcealedKoutu(const ZMJHandInfo& c, const M& m) {
  return IsKoutuLike(m) && m.m_NakiState == 0 && (SelfDraw(c) || m.m_AgariIndex < 0);
}

const M* WinningSet(const ZMJHandInfo& c) {
  for (const M& m : c.m_Mentu) {
    if (m.m_AgariIndex >= 0 && m.m_AgariIndex < static_cast<int>(m.m_Hai.size())) return &m;
  }
  return nullptr;
}

// Per-candidate count tables of the normal-shape tests.
// Bytes: small tables are cleared without a string store.
struct SetCounts {
  std::uint8_t shuntu[kKindCount] = {};
  std::uint8_t koutu[kKindCount] = {};  // triplets and quads
  std::uint8_t suit[kSuitCount] = {};   // sets by suit, the pair included
  int quads = 0;
  int sequences = 0;

  explicit SetCounts(const ZMJHandInfo& c) {
    for (const M& m : c.m_Mentu) {
      if (!IsKindIndex(m.m_KeyKind)) continue;
      if (m.m_Kind == M::kShuntu) {
        ++shuntu[m.m_KeyKind];
        ++sequences;
      }
      if (IsKoutuLike(m)) ++koutu[m.m_KeyKind];
      if (m.m_Kind == M::kKantu) ++quads;
      ++suit[KindSuit(m.m_KeyKind)];
    }
  }
  int NumberSuits() const { return (suit[0] > 0) + (suit[1] > 0) + (suit[2] > 0); }
  // Triplets of n consecutive kinds in one number suit.
  bool ConsecutiveKoutu(int n) const {
    for (int s = 0; s < 3; ++s) {
      for (int start = 1; start + n - 1 <= 9; ++start) {
        bool all = true;
        for (int i = 0; i < n; ++i) all = all && koutu[s * 10 + start + i] > 0;
        if (all) return true;
      }
    }
    return false;
  }
};

// Every pair or sequence, an unvalued pair without the winning tile, and the
// winning sequence neither won in the middle nor on an edge.
bool IsPinfuShape(const ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  for (const M& m : c.m_Mentu) {
    if (m.m_Kind == M::kToitu) {
      if (ZMJAIAssist::GetYakuhaiCount(m.m_KeyKind, status) != 0 || m.m_AgariIndex >= 0) return false;
    } else if (m.m_Kind != M::kShuntu) {
      return false;
    }
  }
  const M* w = WinningSet(c);
  if (!w || w->m_Kind != M::kShuntu) return false;
  const int start = KindNumber(w->m_KeyKind);
  const int won = HaiNumber(w->m_Hai[w->m_AgariIndex]);
  if (won == start + 1) return false;
  if ((start == 1 && won == 3) || (start == 7 && won == 7)) return false;
  return true;
}

void Tanyao(ZMJHandInfo& c) {
  if (!c.m_YakuInfo.m_Menzen && MJRule()[17] == 0) return;
  for (const M& m : c.m_Mentu) {
    if (IsYaochuSet(m)) return;
  }
  c.m_YakuInfo.m_Yaku[kYakuTanyao] = 1;
}

void Honroutou(ZMJHandInfo& c) {
  for (const M& m : c.m_Mentu) {
    if (m.m_Kind == M::kShuntu || !IsYaochuSet(m)) return;
  }
  c.m_YakuInfo.m_Yaku[kYakuHonroutou] = MJRule()[20] != 0 ? 2 : 3;
}

void Someru(ZMJHandInfo& c, const SetCounts& n) {
  if (n.NumberSuits() != 1) return;
  const bool closed = c.m_YakuInfo.m_Menzen;
  if (n.suit[3] == 0) c.m_YakuInfo.m_Yaku[kYakuChinitsu] = closed ? 6 : 5;
  else c.m_YakuInfo.m_Yaku[kYakuHonitsu] = closed ? 3 : 2;
}

void NormalShape(ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  int* y = c.m_YakuInfo.m_Yaku;
  const bool closed = c.m_YakuInfo.m_Menzen;
  const ZMJRule& rule = MJRule();
  const SetCounts n(c);

  int anko = 0;
  for (const M& m : c.m_Mentu) anko += IsConcealedKoutu(c, m);
  if (anko == 3) y[kYakuSanankou] = 2;
  if (anko >= 4) {
    const M* pair = nullptr;
    for (const M& m : c.m_Mentu) {
      if (m.m_Kind == M::kToitu) {
        pair = &m;
        break;
      }
    }
    if (rule[22] == 1 && pair && pair->m_AgariIndex >= 0) y[kYakuSuuankouTanki] = 2000;
    else y[kYakuSuuankou] = 1000;
  }
  ZMJAIAssist::IsSangenYaku(c);
  if (n.NumberSuits() == 0) y[kYakuTsuuiisou] = 1000;
  ZMJAIAssist::IsSusiho(c);

  bool green = true, greenDragon = false;
  for (const M& m : c.m_Mentu) {
    const int k = m.m_KeyKind;
    if (m.m_Kind == M::kShuntu) green = green && k == 22;
    else green = green && (k == 22 || k == 23 || k == 24 || k == 26 || k == 28 || k == 36);
    greenDragon = greenDragon || k == 36;
  }
  if (green && (rule[23] != 0 || greenDragon)) y[kYakuRyuuiisou] = 1000;

  ZMJAIAssist::IsChurenpoto(c);

  bool terminals = true;
  for (const M& m : c.m_Mentu) {
    terminals = terminals && IsGroupOfOneKind(m) && !IsHonorKind(m.m_KeyKind) &&
                (KindNumber(m.m_KeyKind) == 1 || KindNumber(m.m_KeyKind) == 9);
  }
  if (terminals) y[kYakuChinroutou] = 1000;

  if (n.quads == 3) y[kYakuSankantsu] = 2;
  if (n.quads >= 4) y[kYakuSuukantsu] = rule[22] != 0 ? 2000 : 1000;
  if (rule[29] != 0 && n.ConsecutiveKoutu(4)) y[kYakuSuurenkou] = 1000;

  bool yakuman = false;
  for (int s = kYakuSuuankou; s <= kYakuKokushi13; ++s) yakuman = yakuman || y[s] > 0;
  if (yakuman) {
    std::fill(y, y + kYakuSuuankou, 0);
    return;
  }

  if (closed && (!SelfDraw(c) || rule[18] != 0) && IsPinfuShape(c, status)) y[kYakuPinfu] = 1;
  Tanyao(c);
  const int seat = status.m_Kaze + 31, round = MJRound().m_Bakaze + 31;
  for (const M& m : c.m_Mentu) {
    if (!IsKoutuLike(m)) continue;
    const int k = m.m_KeyKind;
    if (k == 35) y[kYakuHaku] = 1;
    if (k == 36) y[kYakuHatsu] = 1;
    if (k == 37) y[kYakuChun] = 1;
    if (k == seat) y[kYakuJikaze] = 1;
    if (k == round) y[kYakuBakaze] = 1;
  }
  for (int num = 1; num <= 7; ++num) {
    if (n.shuntu[num] && n.shuntu[10 + num] && n.shuntu[20 + num]) y[kYakuSanshoku] = closed ? 2 : 1;
  }
  for (int s = 0; s < 3; ++s) {
    if (n.shuntu[s * 10 + 1] && n.shuntu[s * 10 + 4] && n.shuntu[s * 10 + 7]) y[kYakuIttsu] = closed ? 2 : 1;
  }
  if (n.sequences == 0) y[kYakuToitoi] = 2;
  for (int num = 1; num <= 9; ++num) {
    if (n.koutu[num] && n.koutu[10 + num] && n.koutu[20 + num]) y[kYakuSanshokuDoukou] = 2;
  }
  if (rule[28] != 0 && n.ConsecutiveKoutu(3)) y[kYakuSanrenkou] = 2;
  Someru(c, n);
  if (rule[27] != 0) {
    for (int k = 0; k < kKindCount; ++k) {
      if (n.shuntu[k] >= 3) y[kYakuIsshokuSanjun] = closed ? 2 : 1;
    }
  }
  if (closed) {
    int peiko = 0;
    for (int k = 0; k < kKindCount; ++k) peiko += n.shuntu[k] == 4 ? 2 : n.shuntu[k] >= 2 ? 1 : 0;
    if (peiko >= 2) y[kYakuRyanpeikou] = rule[21] != 0 ? 2 : 3;
    if (y[kYakuIsshokuSanjun] == 0 && y[kYakuRyanpeikou] == 0) {
      for (int k = 0; k < kKindCount; ++k) {
        if (n.shuntu[k] >= 2) y[kYakuIipeikou] = 1;
      }
    }
  }
  Honroutou(c);
  bool junchan = true, chanta = true;
  for (const M& m : c.m_Mentu) {
    const int k = m.m_KeyKind, num = KindNumber(k);
    if (m.m_Kind == M::kShuntu) junchan = junchan && (num == 1 || num == 7);
    else junchan = junchan && !IsHonorKind(k) && (num == 1 || num == 9);
    chanta = chanta && IsYaochuSet(m);
  }
  if (junchan) y[kYakuJunchan] = closed ? 3 : 2;
  if (chanta && y[kYakuHonroutou] == 0 && y[kYakuJunchan] == 0) y[kYakuChanta] = closed ? 2 : 1;
}

void SevenPairsShape(ZMJHandInfo& c) {
  int* y = c.m_YakuInfo.m_Yaku;
  int pairs[kSuitCount] = {};
  for (const M& m : c.m_Mentu) {
    if (IsKindIndex(m.m_KeyKind)) ++pairs[KindSuit(m.m_KeyKind)];
  }
  if (pairs[0] + pairs[1] + pairs[2] == 0) y[kYakuTsuuiisou] = 1000;
  ZMJAIAssist::IsDaisharin(c);
  if (y[kYakuDaisharin] > 0 || y[kYakuTsuuiisou] > 0) return;
  Tanyao(c);
  Honroutou(c);
  SetCounts n(c);
  Someru(c, n);
  y[kYakuChiitoitsu] = MJRule()[19] != 0 ? 2 : 1;
}

constexpr int kYakumanPriority[] = {
    kYakuSuuankouTanki, kYakuDaisuushii, kYakuJunseiChuuren, kYakuSuukantsu, kYakuKokushi13,
    kYakuSuuankou,      kYakuDaisangen,  kYakuTsuuiisou,     kYakuShousuushii, kYakuRyuuiisou,
    kYakuChuuren,       kYakuChinroutou, kYakuSuurenkou,     kYakuDaisharin,   kYakuKokushi,
    kYakuShiisanPuutaa, kYakuTenhou,     kYakuChiihou,       kYakuPaarenchan,
};

void EvaluateOne(ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  ZMJYakuInfo& info = c.m_YakuInfo;
  int* y = info.m_Yaku;
  const ZMJRule& rule = MJRule();
  ZMJRoundInfo& round = MJRound();
  std::fill(y, y + kYakuSlots, 0);
  info.m_Status = 0;
  const bool closed = info.m_Menzen;
  const int shape = info.m_Shape;

  switch (shape) {
    case 1: NormalShape(c, status); break;
    case 2: SevenPairsShape(c); break;
    case 3: case 4: case 5: case 6: case 7:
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
  const int at = c.m_AgariType;
  if (closed && status.m_FirstTurn && at == 0) y[status.m_Kaze != 0 ? kYakuChiihou : kYakuTenhou] = 1000;
  if (info.SlotSum() < 1000) {
    if (closed && status.m_Reach == 1) y[kYakuReach] = 1;
    if (closed && status.m_Reach == 2) y[kYakuDoubleReach] = 2;
    if (closed && at % 4 == 0) y[kYakuMenzenTsumo] = 1;
    if (at == 4) y[kYakuRinshan] = 1;
    if (at >= 5 && at <= 7) y[kYakuChankan] = 1;
    if (round.m_LastTumo) {
      if (at == 0) y[kYakuHaitei] = 1;
      if (at >= 1 && at <= 3) y[kYakuHoutei] = 1;
    }
    if (rule[31] != 0 && closed && status.m_Kaze != 0 && status.m_FirstTurn && at >= 1 && at <= 3)
      y[kYakuRenhou] = rule[31] == 2 ? 300 : 100;
  }

  const int minimum = rule[2] == 1 && round.m_Honba > 4 ? 2 : 1;
  if (info.SlotSum() < minimum) {
    info.m_Status = 2;
  } else {
    // Never counted towards the minimum.
    if (rule[32] != 0 && status.m_Renchan >= 8 && status.m_Kaze == 0) y[kYakuPaarenchan] = 1000;
    if (rule[26] != 0 && closed && status.m_Reach != 0 && status.m_Ippatsu) y[kYakuIppatsu] = 1;
    if (shape == 1 || shape == 2) {
      round.SetDoraKinds();
      std::uint8_t count[kKindCount] = {};
      int red = 0;
      for (const M& m : c.m_Mentu) {
        for (HaiID h : m.m_Hai) {
          if (!IsValidHai(h)) continue;
          ++count[HaiKind(h)];
          red += h % 10;
        }
      }
      auto countOf = [&](int kind) { return IsKindIndex(kind) ? count[kind] : 0; };
      y[kYakuDora] = countOf(round.m_DoraKind[0]);
      if (rule[14] > 0) {
        for (int i = 1; i < 5; ++i) y[kYakuKanDora] += countOf(round.m_DoraKind[i]);
      }
      if (closed && status.m_Reach > 0) {
        if (rule[13] > 0) y[kYakuUraDora] = countOf(round.m_UraKind[0]);
        if (rule[15] > 0) {
          for (int i = 1; i < 5; ++i) y[kYakuKanUraDora] += countOf(round.m_UraKind[i]);
        }
      }
      if (rule[16] > 0) y[kYakuAkaDora] = red;
    }
  }

  const int sum = info.SlotSum();
  if (sum >= 1000) {
    if (rule[8] == 0) {
      bool kept = false;
      for (int s : kYakumanPriority) {
        if (kept) y[s] = 0;
        else kept = y[s] > 0;
      }
    }
    for (int s = 0; s < kYakuSlots; ++s) {
      if (y[s] < 1000) y[s] = 0;
    }
  } else {
    const int h = sum % 100;
    const int regular = h >= 13 ? 500 : h >= 11 ? 400 : h >= 8 ? 300 : h >= 6 ? 200 : 0;
    if (regular < y[kYakuRenhou]) {
      const int renhou = y[kYakuRenhou];
      std::fill(y, y + kYakuSlots, 0);
      y[kYakuRenhou] = renhou;
    } else {
      y[kYakuRenhou] = 0;
    }
  }
}

}  // namespace

int ZMJAIAssist::GetYakuhaiCount(int kind, const ZMJPlayerStatus& status) {
  return (kind == MJRound().m_Bakaze + 31) + (kind == status.m_Kaze + 31) + IsDragonKind(kind);
}

bool ZMJAIAssist::IsYaochuKind(int kind) { return zvn::IsYaochuKind(kind); }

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

void ZMJAIAssist::IsSangenYaku(ZMJHandInfo& c) {
  int pairs = 0, koutu = 0;
  for (const M& m : c.m_Mentu) {
    if (!IsDragonKind(m.m_KeyKind)) continue;
    if (m.m_Kind == M::kToitu) ++pairs;
    else if (IsKoutuLike(m)) ++koutu;
    else ErrorLogger().Out("ZMJAIAssist::IsSangenYaku 三元牌なのに順子／不明なメンツ%d"_sj, m.m_Kind);
  }
  if (koutu == 3) c.m_YakuInfo.m_Yaku[kYakuDaisangen] = 1000;
  else if (pairs == 1 && koutu == 2) c.m_YakuInfo.m_Yaku[kYakuShousangen] = 2;
}

void ZMJAIAssist::IsSusiho(ZMJHandInfo& c) {
  int pairs = 0, koutu = 0;
  for (const M& m : c.m_Mentu) {
    if (!IsWindKind(m.m_KeyKind)) continue;
    if (m.m_Kind == M::kToitu) ++pairs;
    else if (IsKoutuLike(m)) ++koutu;
    else ErrorLogger().Out("ZMJAIAssist::IsSusiho 風牌なのに順子／不明なメンツ%d"_sj, m.m_Kind);
  }
  if (pairs >= 2) {
    ErrorLogger().Out("%s", "ZMJAIAssist::IsSusiho 対子が２個以上."_sj);
    return;
  }
  if (pairs + koutu != 4) return;
  if (MJRule()[22] == 1 && pairs == 0) c.m_YakuInfo.m_Yaku[kYakuDaisuushii] = 2000;
  else c.m_YakuInfo.m_Yaku[kYakuShousuushii] = 1000;
}

void ZMJAIAssist::IsChurenpoto(ZMJHandInfo& c) {
  if (!c.m_YakuInfo.m_Menzen) return;
  int suit = -1;
  for (const M& m : c.m_Mentu) {
    // A quad is four tiles of one kind held apart: never nine gates.
    if (m.m_Kind == M::kKantu || !IsKindIndex(m.m_KeyKind)) return;
    const int s = KindSuit(m.m_KeyKind);
    if (s == 3 || (suit >= 0 && s != suit)) return;
    suit = s;
  }
  if (suit < 0) return;
  int count[10] = {};
  for (const M& m : c.m_Mentu) {
    for (HaiID h : m.m_Hai) {
      if (HaiSuit(h) == suit) ++count[HaiNumber(h)];
    }
  }
  const M* w = WinningSet(c);
  if (!w) {
    ErrorLogger().Out("%s", "ZMJAIAssist::IsChurenpoto アガリ牌が見つからない."_sj);
    return;
  }
  if (suit != 0 && MJRule()[24] == 0) return;
  if (count[1] < 3 || count[9] < 3) return;
  for (int n = 2; n <= 8; ++n) {
    if (count[n] < 1) return;
  }
  const int won = HaiNumber(w->m_Hai[w->m_AgariIndex]);
  const bool nineSided = (won == 1 || won == 9) ? count[won] == 4 : count[won] == 2;
  if (MJRule()[22] == 1 && nineSided) c.m_YakuInfo.m_Yaku[kYakuJunseiChuuren] = 2000;
  else c.m_YakuInfo.m_Yaku[kYakuChuuren] = 1000;
}

void ZMJAIAssist::IsDaisharin(ZMJHandInfo& c) {
  if (MJRule()[30] == 0 || !c.m_YakuInfo.m_Menzen) return;
  int pairs[kKindCount] = {};
  for (const M& m : c.m_Mentu) {
    if (m.m_Kind != M::kToitu) {
      ErrorLogger().Out("%s", "ZMJAIAssist::IsDaisharin 対子以外のメンツが見つかった."_sj);
      return;
    }
    if (IsKindIndex(m.m_KeyKind)) ++pairs[m.m_KeyKind];
  }
  int first = 0;
  for (int k = 11; k <= 13 && first == 0; ++k) {
    if (pairs[k] > 0) first = k;
  }
  if (first == 0) return;
  for (int k = first; k < first + 7; ++k) {
    if (pairs[k] != 1) return;
  }
  c.m_YakuInfo.m_Yaku[kYakuDaisharin] = 1000;
}

void ZMJAIAssist::MakeYakuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status) {
  for (ZMJHandInfo& c : cands) EvaluateOne(c, status);
}
