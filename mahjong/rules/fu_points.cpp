// Fu with its item breakdown, points with the limit class, the choice of the
// best reading, and the whole win evaluation.
#include <utility>

#include "mahjong/rules/ai_assist.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

void SetItem(std::uint32_t& word, int shift, int item) {
  word = (word & ~(0xFu << shift)) | (static_cast<std::uint32_t>(item) << shift);
}

int MinimumHan() { return MJRule()[2] == 1 && MJRound().m_Honba > 4 ? 2 : 1; }

bool IsPinfuShape(const ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  const M* win = nullptr;
  for (const M& m : c.m_Mentu) {
    if (m.m_Kind == M::kToitu) {
      if (ZMJAIAssist::GetYakuhaiCount(m.m_KeyKind, status) != 0 || m.m_AgariIndex >= 0) return false;
    } else if (m.m_Kind != M::kShuntu) {
      return false;
    }
    if (!win && m.m_AgariIndex >= 0 && m.m_AgariIndex < static_cast<int>(m.m_Hai.size())) win = &m;
  }
  if (!win || win->m_Kind != M::kShuntu) return false;
  const int start = KindNumber(win->m_KeyKind), won = HaiNumber(win->m_Hai[win->m_AgariIndex]);
  return won != start + 1 && !(start == 1 && won == 3) && !(start == 7 && won == 7);
}

constexpr int kBasic[6] = {0, 4000, 6000, 8000, 12000, 16000};

}  // namespace

void ZMJAIAssist::MakeHuTbl(ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  ZMJYakuInfo& info = c.m_YakuInfo;
  std::uint32_t& word = info.m_FuBits;
  const int shape = info.m_Shape;
  if (shape == 2) {
    const bool low = MJRule()[19] == 1;
    SetItem(word, 0, low ? kFuFormTitoi25 : kFuFormTitoi50);
    info.m_Fu = low ? 25 : 50;
    return;
  }
  if (shape >= 3 && shape <= 7) {
    SetItem(word, 0, kFuFormThirteen);
    info.m_Fu = 0;
    return;
  }
  if (shape != 1) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 牌形が未設定."_sj);
    info.m_Fu = 0;
    return;
  }

  SetItem(word, 0, kFuFormSets);
  int fu = 20;
  const bool closed = info.m_Menzen;
  const bool pinfu = IsPinfuShape(c, status);
  if (c.m_AgariType % 4 == 0) {
    if (MJRule()[18] != 0 && closed && pinfu) {
      SetItem(word, 4, kFuWinPinfuTumo);
    } else {
      SetItem(word, 4, kFuWinTumo);
      fu += 2;
    }
  } else if (closed) {
    SetItem(word, 4, kFuWinClosedRon);
    fu += 10;
  } else if (MJRule()[12] != 0 && pinfu) {
    SetItem(word, 4, kFuWinOpenPinfuRon);
    fu += 10;
  } else {
    SetItem(word, 4, kFuWinOpenRon);
  }

  const M* win = nullptr;
  for (const M& m : c.m_Mentu) {
    if (m.m_Kind < M::kToitu || m.m_Kind > M::kKantu) {
      ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 未確定なメンツがあった."_sj);
      info.m_Fu = 0;
      return;
    }
    if (m.m_AgariIndex >= 0 && m.m_AgariIndex < static_cast<int>(m.m_Hai.size())) {
      win = &m;
      break;
    }
  }
  if (!win) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl アガリ牌を含むメンツが見つからなかった."_sj);
    info.m_Fu = 0;
    return;
  }
  if (win->m_Kind == M::kKantu) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 槓子にアガリ牌があった."_sj);
    info.m_Fu = 0;
    return;
  }
  int wait = kFuWaitRyanmen;
  if (win->m_Kind == M::kToitu) {
    wait = kFuWaitTanki;
  } else if (win->m_Kind == M::kKoutu) {
    wait = kFuWaitShanpon;
  } else {
    const int start = KindNumber(win->m_KeyKind), won = HaiNumber(win->m_Hai[win->m_AgariIndex]);
    if (won == start + 1) wait = kFuWaitKanchan;
    else if ((start == 1 && won == 3) || (start == 7 && won == 7)) wait = kFuWaitPenchan;
  }
  SetItem(word, 8, wait);
  if (wait == kFuWaitKanchan || wait == kFuWaitPenchan || wait == kFuWaitTanki) fu += 2;

  if (c.m_Mentu.size() != 5) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 雀頭四面子系なのに総メンツ数が５ではなかった."_sj);
    info.m_Fu = 0;
    return;
  }
  for (int i = 0; i < 5; ++i) {
    const M& m = c.m_Mentu[i];
    const int shift = 12 + 4 * i;
    if (m.m_Kind == M::kToitu) {
      const int count = GetYakuhaiCount(m.m_KeyKind, status);
      if (count == 0) {
        SetItem(word, shift, kFuSetPlainPair);
      } else if (count >= 2 && MJRule()[11] == 0) {
        SetItem(word, shift, kFuSetDoubleWindPair);
        fu += 4;
      } else {
        SetItem(word, shift, kFuSetYakuhaiPair);
        fu += 2;
      }
    } else if (m.m_Kind == M::kShuntu) {
      SetItem(word, shift, kFuSetSequence);
    } else if (m.m_Kind == M::kKoutu || m.m_Kind == M::kKantu) {
      const bool quad = m.m_Kind == M::kKantu;
      const bool concealed = m.m_NakiState == 0 && (c.m_AgariType % 4 == 0 || m.m_AgariIndex < 0);
      const bool yaochu = zvn::IsYaochuKind(m.m_KeyKind);
      int add = quad ? 8 : 2;
      if (concealed) add *= 2;
      if (yaochu) add *= 2;
      SetItem(word, shift, (quad ? kFuSetOpenQuad : kFuSetOpenTriplet) + (yaochu ? 1 : 0) + (concealed ? 2 : 0));
      fu += add;
    }
  }
  info.m_Fu = fu;
}

void ZMJAIAssist::CalcTensu(int fu, int han, bool dealer, ZMJHandInfo& c) {
  ZMJYakuInfo& info = c.m_YakuInfo;
  const int m = dealer ? 3 : 2;
  if (han < 1) return;
  if (han >= 1000) {
    const int n = han / 1000;
    info.m_Han = n * 1000;
    info.m_Limit = n + 5;
    info.m_Tensu = m * n * 16000;
    return;
  }
  info.m_Han = han;
  int value = 0;
  if (han < 100) {
    const bool kiriage = MJRule()[10] != 0;
    if (han >= 13) value = MJRule()[9] != 0 ? 500 : 400;
    else if (han >= 11) value = 400;
    else if (han >= 8) value = 300;
    else if (han >= 6) value = 200;
    else if (han == 5) value = 100;
    else if (han == 4 && (fu >= 40 || (fu >= 30 && kiriage))) value = 100;
    else if (han == 3 && (fu >= 70 || (fu >= 60 && kiriage))) value = 100;
  } else {
    value = han;
  }
  if (value == 0) {
    info.m_Limit = 0;
    const long long base = static_cast<long long>(m) * fu * 8 * (1LL << han);
    info.m_Tensu = static_cast<int>((base + 99) / 100 * 100);
    return;
  }
  if (value > 500) {
    ErrorLogger().Out("ZMJAIAssist::CalcTensu 想定外の満貫種.%d"_sj, value);
    return;
  }
  info.m_Limit = value / 100;
  info.m_Tensu = m * kBasic[info.m_Limit];
}

void ZMJAIAssist::MakeTensuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status) {
  const bool dealer = status.m_Kaze == 0;
  for (ZMJHandInfo& c : cands) {
    ZMJYakuInfo& info = c.m_YakuInfo;
    info.m_FuBits = 0xFFFFFFFFu;
    info.m_Fu = info.m_Han = info.m_Limit = info.m_Tensu = 0;
    const int han = info.SlotSum();
    int fu = 0;
    if (han < 100 && han >= MinimumHan()) {
      MakeHuTbl(c, status);
      fu = info.m_Shape == 2 ? info.m_Fu : (info.m_Fu + 9) / 10 * 10;
    }
    CalcTensu(fu, han, dealer, c);
  }
}

namespace {

// The index of the best scoring candidate; -1 no candidates, -2 none
// scores, -3 the best has no points.
int BestIndex(const std::vector<ZMJHandInfo>& cands) {
  if (cands.empty()) return -1;
  int best = -1;
  for (size_t i = 0; i < cands.size(); ++i) {
    const ZMJYakuInfo& y = cands[i].m_YakuInfo;
    if (y.m_Status != 0) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const ZMJYakuInfo& b = cands[best].m_YakuInfo;
    if (y.m_Tensu > b.m_Tensu || (y.m_Tensu == b.m_Tensu && y.m_Han > b.m_Han) ||
        (y.m_Tensu == b.m_Tensu && y.m_Han == b.m_Han && y.m_Fu > b.m_Fu))
      best = static_cast<int>(i);
  }
  return best < 0 ? -2 : cands[best].m_YakuInfo.m_Tensu <= 0 ? -3 : best;
}

// A failed evaluation's cleared result; its set records go back to the
// search, so that a result reused call after call allocates nothing.
void ClearResult(ZMJHandInfo& out) {
  ZMJAIAssist::RecycleSets(out.m_Mentu);
  out.Clear();
}

}  // namespace

int ZMJAIAssist::SelectBestAgari(const std::vector<ZMJHandInfo>& cands, ZMJHandInfo& out) {
  const int code = BestIndex(cands);
  // The copy overwrites every field, so the cleared state is needed only
  // for a failure; assigning in place keeps out's buffers.
  if (code < 0) out.Clear();
  else out = cands[code];
  return code;
}

int ZMJAIAssist::CalcBestAgari(const ZMJHandInfo& hand, const ZMJPlayerStatus& status, ZMJHandInfo& out) {
  thread_local std::vector<ZMJHandInfo> cands;
  const int code = ExtractHeadKoutu(hand, &status, &cands);
  if (code != 0) {
    ClearResult(out);
    return code;
  }
  MakeYakuTbl(cands, status);
  MakeTensuTbl(cands, status);
  const int best = BestIndex(cands);
  if (best < 0) {
    ClearResult(out);
    return 4;
  }
  // The candidates are scratch that the next search overwrites field by
  // field: the best one changes places with out instead of being copied,
  // and out's old buffers serve the next search.
  std::swap(out, cands[best]);
  return 0;
}
