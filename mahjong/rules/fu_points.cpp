// Fu with its item breakdown, points with the limit class, the choice of the
// best reading, and the whole win evaluation.
#include <vector>

#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/readings.h"
#include "platform/error_logger.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

using M = ZMJMentu;

void SetItem(std::uint32_t& word, int shift, int item) {
  word = (word & ~(0xFu << shift)) | (static_cast<std::uint32_t>(item) << shift);
}

int MinimumHan() { return MJRule()[2] == 1 && MJRound().m_Honba > 4 ? 2 : 1; }

constexpr int kBasic[6] = {0, 4000, 6000, 8000, 12000, 16000};

}  // namespace

void zvn::EvaluateFu(const Reading& c, const ZMJPlayerStatus& status, ZMJYakuInfo& info) {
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
  // The pinfu shape is looked at only where a rule gives it its own fu.
  if (c.agariType % 4 == 0) {
    if (MJRule()[18] != 0 && closed && IsPinfuReading(c, status)) {
      SetItem(word, 4, kFuWinPinfuTumo);
    } else {
      SetItem(word, 4, kFuWinTumo);
      fu += 2;
    }
  } else if (closed) {
    SetItem(word, 4, kFuWinClosedRon);
    fu += 10;
  } else if (MJRule()[12] != 0 && IsPinfuReading(c, status)) {
    SetItem(word, 4, kFuWinOpenPinfuRon);
    fu += 10;
  } else {
    SetItem(word, 4, kFuWinOpenRon);
  }

  const ReadingSet* win = nullptr;
  for (int i = 0; i < c.nSets; ++i) {
    const ReadingSet& m = c.sets[i];
    if (m.kind < M::kToitu || m.kind > M::kKantu) {
      ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 未確定なメンツがあった."_sj);
      info.m_Fu = 0;
      return;
    }
    if (m.holdsWin) {
      win = &m;
      break;
    }
  }
  if (!win) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl アガリ牌を含むメンツが見つからなかった."_sj);
    info.m_Fu = 0;
    return;
  }
  if (win->kind == M::kKantu) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 槓子にアガリ牌があった."_sj);
    info.m_Fu = 0;
    return;
  }
  int wait = kFuWaitRyanmen;
  if (win->kind == M::kToitu) {
    wait = kFuWaitTanki;
  } else if (win->kind == M::kKoutu) {
    wait = kFuWaitShanpon;
  } else {
    const int start = KindNumber(win->key), won = win->won;
    if (won == start + 1) wait = kFuWaitKanchan;
    else if ((start == 1 && won == 3) || (start == 7 && won == 7)) wait = kFuWaitPenchan;
  }
  SetItem(word, 8, wait);
  if (wait == kFuWaitKanchan || wait == kFuWaitPenchan || wait == kFuWaitTanki) fu += 2;

  if (c.nSets != 5) {
    ErrorLogger().Out("%s", "ZMJAIAssist::MakeHuTbl 雀頭四面子系なのに総メンツ数が５ではなかった."_sj);
    info.m_Fu = 0;
    return;
  }
  for (int i = 0; i < 5; ++i) {
    const ReadingSet& m = c.sets[i];
    const int shift = 12 + 4 * i;
    if (m.kind == M::kToitu) {
      const int count = ZMJAIAssist::GetYakuhaiCount(m.key, status);
      if (count == 0) {
        SetItem(word, shift, kFuSetPlainPair);
      } else if (count >= 2 && MJRule()[11] == 0) {
        SetItem(word, shift, kFuSetDoubleWindPair);
        fu += 4;
      } else {
        SetItem(word, shift, kFuSetYakuhaiPair);
        fu += 2;
      }
    } else if (m.kind == M::kShuntu) {
      SetItem(word, shift, kFuSetSequence);
    } else if (m.kind == M::kKoutu || m.kind == M::kKantu) {
      const bool quad = m.kind == M::kKantu;
      const bool concealed = m.naki == 0 && (c.agariType % 4 == 0 || m.agari < 0);
      const bool yaochu = zvn::IsYaochuKind(m.key);
      int add = quad ? 8 : 2;
      if (concealed) add *= 2;
      if (yaochu) add *= 2;
      SetItem(word, shift, (quad ? kFuSetOpenQuad : kFuSetOpenTriplet) + (yaochu ? 1 : 0) + (concealed ? 2 : 0));
      fu += add;
    }
  }
  info.m_Fu = fu;
}

void ZMJAIAssist::MakeHuTbl(ZMJHandInfo& c, const ZMJPlayerStatus& status) {
  EvaluateFu(ReadingOfRecord(c), status, c.m_YakuInfo);
}

void zvn::ScorePoints(int fu, int han, bool dealer, ZMJYakuInfo& info) {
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

void ZMJAIAssist::CalcTensu(int fu, int han, bool dealer, ZMJHandInfo& c) {
  ScorePoints(fu, han, dealer, c.m_YakuInfo);
}

void zvn::ScoreReading(const Reading& c, const ZMJPlayerStatus& status, ZMJYakuInfo& info, int han) {
  info.m_FuBits = 0xFFFFFFFFu;
  info.m_Fu = info.m_Han = info.m_Limit = info.m_Tensu = 0;
  int fu = 0;
  if (han < 100 && han >= MinimumHan()) {
    EvaluateFu(c, status, info);
    fu = info.m_Shape == 2 ? info.m_Fu : (info.m_Fu + 9) / 10 * 10;
  }
  ScorePoints(fu, han, status.m_Kaze == 0, info);
}

void ZMJAIAssist::MakeTensuTbl(std::vector<ZMJHandInfo>& cands, const ZMJPlayerStatus& status) {
  for (ZMJHandInfo& c : cands) ScoreReading(ReadingOfRecord(c), status, c.m_YakuInfo, c.m_YakuInfo.SlotSum());
}

namespace {

// More points, then more han, then more fu: the first of equals stays best.
bool Better(const ZMJYakuInfo& y, const ZMJYakuInfo& b) {
  return y.m_Tensu > b.m_Tensu || (y.m_Tensu == b.m_Tensu && y.m_Han > b.m_Han) ||
         (y.m_Tensu == b.m_Tensu && y.m_Han == b.m_Han && y.m_Fu > b.m_Fu);
}

// The index of the best scoring candidate; -1 no candidates, -2 none
// scores, -3 the best has no points.
int BestIndex(const std::vector<ZMJHandInfo>& cands) {
  if (cands.empty()) return -1;
  int best = -1;
  for (size_t i = 0; i < cands.size(); ++i) {
    const ZMJYakuInfo& y = cands[i].m_YakuInfo;
    if (y.m_Status != 0) continue;
    if (best < 0 || Better(y, cands[best].m_YakuInfo)) best = static_cast<int>(i);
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
  thread_local WinReadings readings;
  const int code = readings.Find(hand, &status, true);
  if (code != 0) {
    ClearResult(out);
    return code;
  }
  // Each reading is scored on its fixed-size record; only the best one
  // becomes a hand record.
  // Two blocks: the best so far and the one being scored, which every
  // reading overwrites whole (shape and closed flag here, the rest by the
  // scoring), so they are kept from call to call rather than cleared.
  thread_local ZMJYakuInfo info[2];
  int best = -1, bestBlock = 0;
  for (int i = 0; i < readings.Count(); ++i) {
    ZMJYakuInfo& y = info[bestBlock ^ 1];
    y.m_Shape = readings.Shape(i);
    y.m_Menzen = readings.Closed() ? 1 : 0;
    const Reading r = readings.Get(i);
    ScoreReading(r, status, y, EvaluateYaku(r, status, y));
    if (y.m_Status != 0 || (best >= 0 && !Better(y, info[bestBlock]))) continue;
    best = i;
    bestBlock ^= 1;
  }
  if (best < 0 || info[bestBlock].m_Tensu <= 0) {
    ClearResult(out);
    return 4;
  }
  readings.Materialize(best, info[bestBlock], out);
  return 0;
}
