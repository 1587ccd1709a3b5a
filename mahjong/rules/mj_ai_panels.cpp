// The computer player's panels on the mahjong debug monitor: its state, the
// call table and the grade ranks over the hand tiles.
#include <string>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_services.h"
#include "platform/sj.h"

using namespace zvn;

namespace {

// Shows the computer player's reasoning on the debug monitor without changing its state.
// DebugDrawAIState writes the state lines and passes on to DebugDrawNakiTable for the call
// options, while DebugDrawGrade is called separately to put grades and ranks over the hand tiles.
// Codes are turned into text through tables, and a code outside its table gives an empty string.
const char* MainAIText(int code) {
  static const char* const kText[11] = {
      "――"_sj,           "なし(リーチ後自動)"_sj, "アガリＡＩ"_sj,       "ベタオリＡＩ"_sj,
      "カンＡＩ"_sj,       "聴牌用ＡＩ"_sj,         "七対子用ＡＩ"_sj,     "国士無双用ＡＩ"_sj,
      "１～２向聴用ＡＩ"_sj, "３～13向聴用ＡＩ"_sj,   "鳴き用ＡＩ"_sj,
  };
  return code >= 0 && code <= 10 ? kText[code] : "";
}

// Reasons start at -1, so the index is shifted by one. The texts are padded to equal width to keep
// the columns after them aligned.
const char* ReasonText(int reason) {
  static const char* const kText[13] = {
      "――　　　　　　　　　"_sj,     "有効　　　　　　　　　"_sj,   "副露牌が不足　　　　　"_sj,
      "優先副露が他にある　　"_sj,     "喰い変えで捨牌がない　"_sj,   "向聴数が下がらない　　"_sj,
      "最大でない期待得点倍率"_sj,     "後付けになる可能性大　"_sj,   "カン共通判定で不可　　"_sj,
      "許可フラグＯＦＦ　　　"_sj,     "七対子か国士決め打ち　"_sj,   "最小向聴数が範囲外　　"_sj,
      "満貫以上はカンしない　"_sj,
  };
  return reason >= -1 && reason <= 11 ? kText[reason + 1] : "";
}

}  // namespace

void ZMJAI::DebugDrawAIState(int row) {
  ZDebugMonitorSink& mon = DebugMonitor();
  const ZMJAIState& s = State(row);
  static const char* const kDecided[4] = {"なし(通常)"_sj, "七対子"_sj, "国士無双"_sj, "染め手"_sj};
  static const char* const kFold[3] = {"なし(通常)"_sj, "全ツッパ"_sj, "ベタオリ"_sj};
  mon.WriteLine("手番プレイヤー"_sj, row == 0 ? "ＰＣ"_sj : "ＣＯＭ"_sj);
  mon.WriteLine("■■主要ＡＩ■■"_sj, MainAIText(s.mainAI));
  mon.WriteLine("決め打ち状態"_sj, s.decidedHand >= -1 && s.decidedHand <= 2 ? kDecided[s.decidedHand + 1] : "");
  // The fold state also starts at -1, hence the shift: -1 is undecided, 0 pushes on and 1 folds.
  mon.WriteLine("オリ状態"_sj, s.foldState >= -1 && s.foldState <= 1 ? kFold[s.foldState + 1] : "");
  mon.WriteLine("ダマテンフラグ"_sj, s.damaFlag ? "ＯＮ"_sj : "ＯＦＦ"_sj);
  mon.Printf("最小向聴数(前巡)"_sj, "%d(%d)", s.minShanten, s.prevMinShanten);
  mon.Printf("対戦相手の副露数(前巡)"_sj, "%d(%d)", s.oppNakiCount, s.prevOppNakiCount);
  const bool oppReach = MJPlayer(row == 0 ? 1 : 0).m_Status.m_Reach > 0;
  // A declared riichi makes tenpai certain, so 100 replaces the estimate, which is built from
  // calls and draws alone.
  mon.Printf("対戦相手の聴牌率予想"_sj, "%d%s", oppReach ? 100 : s.oppTenpaiRate, "％"_sj);
  // The options are shown only while the call AI, code 10, is the one in charge; otherwise the
  // rows are filled with dashes.
  DebugDrawNakiTable(s.mainAI != 10);
  mon.Printf("m_TatuCompo.size", "%d", static_cast<int>(m_TatuCompo.size()));
}

void ZMJAI::DebugDrawNakiTable(bool blank) {
  static const char* const kKeys[kOptionCount] = {
      "なし    "_sj, "チー (0)"_sj, "チー(-1)"_sj, "チー(-2)"_sj, "ポン    "_sj, "カン    "_sj,
  };
  ZDebugMonitorSink& mon = DebugMonitor();
  for (int i = 0; i < kOptionCount; ++i) {
    if (blank) {
      mon.WriteLine(kKeys[i], "――"_sj);
      continue;
    }
    // Option 0 stands for making no call, so its own reason is ignored and dashes are printed.
    const ZMJNakiOption& o = nakiOptions[i];
    // The padding below measures bytes, not characters, and ends once the text reaches eight.
    std::string tiles = ZMJAIAssist::HaiListToText(o.callTiles);
    while (tiles.size() < 8) tiles += "　"_sj;
    const std::string hand = ZMJAIAssist::HandToText(o.hand);
    // The labels go in as arguments: the format itself stays ASCII.
    mon.Printf(kKeys[i], "%s Output:%s %s%+d %s%5.2f %s%4d %s%.2f %s%5.2f %s", ReasonText(i == 0 ? -1 : o.reason),
               tiles.c_str(), "向聴:"_sj, o.shanten, "期待飜数:"_sj, o.kitaiHansu, "手牌評価値:"_sj, o.handValue,
               "和了率:"_sj, o.agariRate, "得点倍率:"_sj, o.tensuRate, hand.c_str());
  }
}

// Reads whatever m_Grade currently holds, so after MakeDangerTbl the panel shows danger instead of
// worth.
void ZMJAI::DebugDrawGrade(int row) {
  ZDebugMonitorSink& mon = DebugMonitor();
  const ZMJPlayerInfo& player = MJPlayer(row);
  const std::vector<ZMJSutehaiCand>& cands = player.m_Sutehai.m_Cand;
  const std::size_t n = cands.size();
  thread_local std::vector<int> rank;
  rank.assign(n, -1);
  // Each pass ranks the lowest grade left, so rank 0 is the lowest of all. The <= lets the later
  // tile win a tie: grades 50, 30, 30 get ranks 2, 1, 0.
  for (std::size_t r = 0; r < n; ++r) {
    int best = -1;
    for (std::size_t i = 0; i < n; ++i) {
      if (rank[i] >= 0) continue;
      if (best < 0 || cands[i].m_Grade <= cands[best].m_Grade) best = static_cast<int>(i);
    }
    rank[best] = static_cast<int>(r);
  }
  const bool pc = row == 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int id = static_cast<int>(i);
    int x = 0, y = 0;
    // The last candidate is flagged separately, as the drawn tile sits at the end of the list.
    MJHandDrawPos().GetHandDrawPos(x, y, pc ? 0 : 1, i + 1 == n, id);
    if (pc) mon.ShowNumber(id, cands[i].m_Grade, x + 82, y + 510);
    else mon.ShowNumber(id, cands[i].m_Grade, x + 261, y + 48);
    if (pc) mon.ShowImage(id, rank[i], x + 104, y + 501);
    else mon.ShowImage(id, rank[i], x + 275, y - 6);
    // Hidden first so that a mark from an earlier draw does not remain on a tile that no longer
    // raises the shanten. Ids from 20 up stay clear of the rank images, which use the tile index.
    mon.HideImage(20 + id);
    if (cands[i].m_ShantenUp) {
      if (pc) mon.ShowImage(20 + id, 14, x + 114, y + 517);
      else mon.ShowImage(20 + id, 14, x + 285, y + 10);
    }
  }
}
