// The match's step machine: the turns of a hand. The answer to a discard
// (pass, ron, pon, chi, open kan), the draw with its winning-tile search,
// the decision after the draw (tsumo, riichi, kan, discard), the
// nine-terminals and four-kan draws and robbing a concealed kan.
#include <algorithm>
#include <vector>

#include "mahjong/match/game_host.h"
#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/effect_naki.h"
#include "mahjong/match/view/info_draw.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/simple_message.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "script/services_sound.h"

namespace {

// Without a sound service the call does nothing, so the steps run the same with no sound.
void PlaySe(int index) {
  if (ZSeManagerInterface* se = MJServices().se) se->Play(index);
}

int CharaID(int row) { return MJPlayer(row).m_Status.m_CharaID; }

// A call by one seat ends the first turn and the ippatsu chance of both, hence the loop over both
// rows.
void ClearFirstTurns() {
  for (int row = 0; row < 2; ++row) {
    MJPlayer(row).m_Status.m_FirstTurn = 0;
    MJPlayer(row).m_Status.m_Ippatsu = 0;
  }
}

// The situation of a self-drawn tile: the replacement draw after a kan or a
// plain one.
void SetTumoSituation(int row) { MJPlayer(row).m_Hand.m_AgariType = MJRound().m_Rinshan ? 4 : 0; }

// The wait kinds that some undrawn wall cell still holds.
std::vector<int> KindsInWall(const std::vector<int>& waits) {
  // The result keeps the order of waits and leaves out a kind with no cell left in either row. An
  // empty result is possible, and DrawForRiichiItem handles it.
  const ZMJStock& stock = MJStock();
  std::vector<int> out;
  for (int kind : waits) {
    bool found = false;
    for (int r = 0; r < 2 && !found; ++r) {
      const std::vector<HaiID>& yama = stock.m_Row[r].m_Yama;
      // Cells from 31 on are left out even when a row is longer, and a shorter row ends at its own
      // size.
      const int end = std::min<int>(31, static_cast<int>(yama.size()));
      // The search starts at the row's draw position, with a negative one read as 0. A tile id
      // divided by 10 is its kind, so ids 120 to 129 all count as kind 12.
      for (int p = std::max(stock.m_TumoPos[r], 0); p < end && !found; ++p) found = yama[p] / 10 == kind;
    }
    if (found) out.push_back(kind);
  }
  return out;
}

}  // namespace

// There are two seats, 0 and 1, so the other one is 1 minus the current one.
int ZMJGameHost::Other() const { return 1 - MJRound().m_CurPlayer; }

// Starts the stick and the payment of 1000 points, but leaves m_Reach alone: step 142 sets it once
// both animations have ended. A true result therefore obliges the caller to go to 142 with
// m_AfterRiichi set. It is false without a pending riichi and for one already in effect, so the
// stick is not paid twice.
bool ZMJGameHost::RiichiTakesEffect(int discarder) {
  const ZMJPlayerStatus& status = MJPlayer(discarder).m_Status;
  if (status.m_ReachPending <= 0 || status.m_Reach > 0) return false;
  MJEffectNaki().ReachBouStart(discarder, discarder == 0 && MJRound().m_ItemFlag2);
  PlaySe(5);
  MJInfoDraw().TensuPointAdd(discarder == 0 ? -1000 : 0, discarder == 1 ? -1000 : 0, 0);
  return true;
}

// Runs one step per call. A step that waits for an animation or an answer returns true with m_Step
// unchanged, so the next call polls it again. False means that m_Step is none of the steps here,
// as with 400, 500 and 580, where a hand leaves this function. cur, other and player are taken at
// entry, so a change of m_CurPlayer shows from the next call on.
bool ZMJGameHost::StepTurn() {
  ZMJRoundInfo& round = MJRound();
  const int cur = round.m_CurPlayer;
  const int other = Other();
  ZMJPlayerInfo& player = MJPlayer(cur);
  ZMJSelect& select = MJSelect();
  switch (m_Step) {
    // ---- the answer to a discard ----
    case 100:
      round.ClearTurnFlags();
      round.ResetChecks();
      // The turn passes here. Through steps 120 to 201 cur is the seat that answers and other is
      // the discarder.
      round.m_CurPlayer = other;
      m_Step = 120;
      return true;
    case 120:
      m_SuteHai = MJPlayer(other).GetLastSutehai();
      // Without a tile above 0 none of the four checks runs and the results reset in step 100
      // stand, so no claim is found.
      if (m_SuteHai > 0) {
        // The win situation is set ahead of the check: 1 is a win on a discard, against the 0 and
        // 4 of a self-drawn tile.
        player.m_Hand.m_AgariType = 1;
        round.m_AgariCheck = ZMJAIAssist::AgariCheckBeforeTumo(cur, m_SuteHai);
        round.m_PonCheck = ZMJAIAssist::PonCheck(cur, m_SuteHai);
        round.m_TiiCheck = ZMJAIAssist::TiiCheck(cur, m_SuteHai);
        round.m_KanCheck = ZMJAIAssist::KanCheckBeforeTumo(cur, m_SuteHai);
      }
      m_Step = 140;
      return true;
    case 140:
      // The suggestion has to be in select before SelectBeforeTumo opens the choice.
      MJAI().AIActBeforeTumo(cur, m_SuteHai, select.m_OsusumeAct, select.m_OsusumeList);
      MJAI().DebugDrawAIState(cur);
      select.SelectBeforeTumo(cur, m_SuteHai);
      m_Step = 141;
      return true;
    case 141: {
      const int r = select.ExecuteLoop();
      if (r < 0) return true;
      m_Act = r;
      m_SelList = select.GetResultList();
      // A win was there (check 0 or above) and the riichi player answered something other than
      // ron, so the furiten mark is set. This must come before ResetChecks, which drops the result
      // it reads.
      if (player.m_Status.m_Reach > 0 && round.m_AgariCheck >= 0 && m_Act != 1) {
        player.m_Status.m_ReachFuriten = 1;
        MJDebugMonitor().WriteLine("フリテン状態"_sj, "見逃しフリテン"_sj);
      }
      round.ResetChecks();
      m_AfterRiichi = 145;
      // On a ron the left side of the && fails and RiichiTakesEffect is not called, so a riichi
      // whose discard is won on costs no stick. Example: a pass (0) on a pending riichi goes 142,
      // 145, 240, while a ron goes 145, 160.
      m_Step = m_Act != 1 && RiichiTakesEffect(other) ? 142 : 145;
      return true;
    }
    case 142:
      // The || runs the point animation only once the stick animation reports its end with a
      // negative value.
      if (MJEffectNaki().ReachBouExecuteLoop() >= 0 || MJInfoDraw().TensuExecuteLoop() >= 0) return true;
      // The pending value is 1, or 2 for a riichi on the first turn, and it is carried over as it
      // is. With m_Reach above 0, RiichiTakesEffect refuses from now on.
      MJPlayer(other).m_Status.m_Reach = MJPlayer(other).m_Status.m_ReachPending;
      m_Step = m_AfterRiichi;
      return true;
    case 145:
      // The answer picks the branch: 0 passes and goes on to the draw, 1 is ron, 2 and 3 are the
      // pon and chi that share step 180, and 4 is the open kan.
      switch (m_Act) {
        case 0:
          m_Step = 240;
          break;
        case 1:
          m_Step = 160;
          break;
        case 2:
        case 3:
          m_Step = 180;
          break;
        case 4:
          m_Step = 200;
          break;
        default:
          // An answer nobody handles passes.
          ErrorLogger().Out("MAIN(case 145)");
          m_Step = 240;
          break;
      }
      return true;

    // ---- ron ----
    case 160:
      MJEffectNaki().NakiDrawStart(cur, 1, CharaID(cur));
      m_Step = 161;
      return true;
    case 161:
      if (MJEffectNaki().NakiDrawExecuteLoop() >= 0) return true;
      m_ItemAnswer = -1;
      select.InitItemDialog(cur == 0, 10);
      m_Step = 162;
      return true;
    case 162: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      // Answer 0 lets the ron stand. Another answer is handed to UseItem and cancels the win.
      if (a == 0) {
        MJDraw().KawaMarkTaken(other);
        m_Winner = cur;
        m_Loser = other;
        // The discard takes the place of the drawn tile, so the winning hand is complete when step
        // 400 takes over.
        player.m_Hand.m_Tumo = m_SuteHai;
        m_Step = 400;
        return true;
      }
      UseItem(a);
      MJDraw().KawaHideLast(other);
      // The cancelled ron passed the discard: a riichi on it takes effect.
      m_AfterRiichi = 240;
      m_Step = RiichiTakesEffect(other) ? 142 : 240;
      return true;
    }

    // ---- pon and chi ----
    case 180:
      m_ItemAnswer = -1;
      select.InitItemDialog(cur == 1, 13);
      m_Step = 181;
      return true;
    case 181: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      if (a == 0) {
        m_Step = 190;
        return true;
      }
      UseItem(a);
      MJDraw().KawaMarkTaken(other);
      // With an item used, the discard itself becomes the drawn tile. Going to 250 skips 240 and
      // 241, so the wall loses no tile and the turn continues as after a draw, with no set called.
      m_TumoHai = m_SuteHai;
      MJDraw().HandRedraw(cur);
      m_Step = 250;
      return true;
    }
    // Pon and chi come in as 190, the open kan as 200. The increment below leads each to its own
    // waiting step, 191 or 201.
    case 190:
    case 200:
      MJDraw().HandPuts(cur, m_SelList, false);
      MJEffectNaki().NakiDrawStart(cur, m_Step == 190 ? m_Act : 4, CharaID(cur));
      MJDraw().KawaMarkTaken(other);
      m_Step += 1;
      return true;
    case 191:
      // The last tile is kept as the drawn one because a discard follows without a draw. Step 290
      // comes next, not 280, so the checks stay as 141 reset them.
      if (!CallCompletion(true, true)) return true;
      ClearFirstTurns();
      m_Step = 290;
      return true;
    case 201:
      // No tile is kept as the drawn one, since the kan gets its replacement draw in step 240.
      if (!CallCompletion(true, false)) return true;
      m_Step = 220;
      return true;

    // ---- after a kan ----
    case 220:
      // Own kans pass here too, but a concealed one only after robbing has been settled in 390 to
      // 392. A ron there therefore still finds the first-turn and ippatsu flags untouched.
      ClearFirstTurns();
      // The new indicator depends on rule 14, and the dora kinds are set and drawn again only when
      // GetDoraView returns 0.
      if (MJRule()[14] != 0 && MJStock().GetDoraView(round.m_DoraHyouji, round.m_UraHyouji) == 0) {
        round.SetDoraKinds();
        MJDraw().DoraDraw();
      }
      if (ZMJAIAssist::IsSukaikan()) {
        m_Step = 230;
      } else {
        // The mark makes the coming draw a replacement draw: SetTumoSituation turns it into
        // situation 4, and step 280 clears it.
        round.m_Rinshan = 1;
        m_Step = 240;
      }
      return true;
    case 230:
      select.InitDialog(5, 0, -1);
      m_Step = 231;
      return true;
    // Both abortive draws, after four kans and after the opponent's nine terminals, wait for their
    // dialog here and then end the hand.
    case 231:
    case 276:
      if (select.DialogExecuteLoop() < 0) return true;
      m_Step = 580;
      return true;

    // ---- the draw ----
    case 240: {
      const int rest = MJStock().GetRestTumoCnt();
      // An empty wall ends the hand even when a kan is owed its replacement tile.
      if (rest <= 0) {
        m_Step = 500;
        return true;
      }
      // The count is taken before the draw, so 1 means that the tile about to be drawn is the
      // last.
      if (rest == 1) round.m_LastTumo = 1;
      // Seat 0 with m_ItemFlag2, set in step 341, draws through DrawForRiichiItem in place of the
      // usual search.
      m_Step = cur == 0 && round.m_ItemFlag2 ? 260 : 241;
      return true;
    }
    case 241:
      DrawWithSearch();
      m_Step = 250;
      return true;
    case 250:
      // Step 181 also enters here, with m_TumoHai already filled from the discard.
      MJDraw().HandTumo(cur, m_TumoHai);
      m_Step = 251;
      return true;
    case 251:
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      m_Step = 270;
      return true;
    case 260:
      DrawForRiichiItem();
      MJDraw().HandTumo(cur, m_TumoHai);
      m_Step = 261;
      return true;
    case 261:
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      // The suggestion is fixed to 1, the win, and the AI is not asked. The drawn tile was picked
      // from the waits.
      select.m_OsusumeAct = 1;
      select.m_OsusumeList.clear();
      SetTumoSituation(cur);
      round.m_AgariCheck = ZMJAIAssist::AgariCheckAfterTumo(cur);
      if (round.m_AgariCheck < 0) {
        ErrorLogger().Out("MAIN(case 261)");
      } else {
        round.m_Rinshan = 0;
      }
      select.SelectAgari(cur, true);
      m_Step = 262;
      return true;
    case 262: {
      const int r = select.ExecuteLoop();
      if (r < 0) return true;
      m_Act = r;
      // Without a win the turn goes on as after a plain draw (280 takes
      // the replacement-draw flag that a failed check kept).
      m_Step = r == 1 && round.m_AgariCheck >= 0 ? 300 : 280;
      return true;
    }

    // ---- after the draw ----
    case 270:
      if (ZMJAIAssist::IsKyushuKyuhai(player.m_Hand, player.m_Status) && !MJMetaCtrl().AutoPlay) {
        // Seat 0 is asked by a dialog. For the other seat the AI decides: 275 declares the draw
        // and 280 plays on.
        m_Step = cur == 0 ? 271 : MJAI().AIKyushuKyuhai(cur) ? 275 : 280;
      } else {
        m_Step = 280;
      }
      return true;
    case 271:
      select.m_OsusumeAct = 0;
      select.m_OsusumeList.clear();
      select.InitDialog(0, 1, 2);
      m_Step = 272;
      return true;
    case 272: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      if (a == 1) {
        MJDraw().HandOpen(0);
        m_Step = 580;
      } else {
        m_Step = 280;
      }
      return true;
    }
    case 275:
      MJDraw().HandOpen(1);
      select.InitDialog(1, 0, -1);
      m_Step = 276;
      return true;
    case 280:
      // The situation reads m_Rinshan, so it has to come before the clearing, and the win check
      // comes after both. Example: after a kan the flag 1 gives situation 4, then drops to 0, so
      // the next plain draw gives 0.
      SetTumoSituation(cur);
      round.m_Rinshan = 0;
      round.m_AgariCheck = ZMJAIAssist::AgariCheckAfterTumo(cur);
      round.m_ReachCheck = ZMJAIAssist::ReachCheck(cur);
      round.m_KanCheck = ZMJAIAssist::KanCheckAfterTumo(cur);
      m_Step = 290;
      return true;
    case 290:
      MJAI().AIOsusumeActAfterTumo(cur, m_WorkList, select.m_OsusumeAct, select.m_OsusumeList);
      MJAI().DebugDrawAIState(cur);
      // The tiles of a pon or chi are still in m_WorkList when 191 leads here, with the taken
      // discard last. They go to the AI and to the selection before the list is cleared.
      select.SelectAfterTumo(cur, m_WorkList);
      m_WorkList.clear();
      m_Step = 291;
      return true;
    case 291: {
      const int r = select.ExecuteLoop();
      if (r < 0) return true;
      m_Act = r;
      m_SelList = select.GetResultList();
      // The codes differ from those before the draw: 1 is tsumo, 4 an own kan, 5 riichi and 6 a
      // discard. m_SelList holds the chosen hand positions, which the later steps use, with -1
      // standing for the drawn tile.
      switch (m_Act) {
        case 1:
          m_Step = 300;
          break;
        case 4:
          m_Step = 360;
          break;
        case 5:
          m_Step = 340;
          break;
        case 6:
          m_Step = 320;
          break;
        default:
          // An answer nobody handles discards the drawn tile.
          ErrorLogger().Out("MAIN(case 291)");
          m_SelList = {-1};
          m_Step = 320;
          break;
      }
      return true;
    }

    // ---- tsumo ----
    case 300:
      MJEffectNaki().NakiDrawStart(cur, 0, CharaID(cur));
      m_Step = 301;
      return true;
    case 301:
      if (MJEffectNaki().NakiDrawExecuteLoop() >= 0) return true;
      m_ItemAnswer = -1;
      select.InitItemDialog(cur == 0, 11);
      m_Step = 302;
      return true;
    case 302: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      if (a == 0) {
        m_Winner = cur;
        m_Loser = other;
        m_Step = 400;
        return true;
      }
      UseItem(a);
      // The cancelled win throws its tile away. The flag makes step 321 enter it on the river as
      // 0, and step 322 clears it again.
      round.m_ItemFlag3 = 1;
      m_SelList = {-1};
      m_Step = 320;
      return true;
    }

    // ---- discard, riichi ----
    case 320:
      MJDraw().HandPuts(cur, m_SelList, round.m_ItemFlag3 != 0);
      m_Step = 321;
      return true;
    // The plain discard (321) and the riichi discard (352) share this code. The increment sends
    // them to 322 and 353, which differ in the ippatsu flag they leave.
    case 352:
    case 321: {
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      std::vector<HaiID> moved;
      // A position the hand does not hold discards the drawn tile.
      if (!player.m_Hand.PullUp(m_SelList, false, moved) || moved.empty()) {
        moved.clear();
        if (!player.m_Hand.PullUp({-1}, false, moved) || moved.empty()) {
          // With no tile to take, even the drawn one, the turn passes and the river gets nothing.
          m_Step = 100;
          return true;
        }
      }
      if (m_Step == 321 && round.m_ItemFlag3) moved[0] = 0;
      MJDraw().HandRedraw(cur);
      MJDraw().KawaAdd(cur, moved[0], m_Step == 352);
      m_Step += 1;
      return true;
    }
    case 322:
      if (MJDraw().KawaExecuteLoop() >= 0) return true;
      round.m_ItemFlag3 = 0;
      // The player's own next discard ends the ippatsu chance that step 353 gave. A call by either
      // seat ends it earlier through ClearFirstTurns.
      player.m_Status.m_FirstTurn = 0;
      player.m_Status.m_Ippatsu = 0;
      m_Step = 100;
      return true;
    case 340: {
      std::vector<int> waits;
      // The item is offered to seat 0 alone, and only when the hand without the chosen discard has
      // at least one wait.
      if (cur == 0 && !m_SelList.empty() && ZMJAIAssist::GetMatiHaiList(player.m_Hand, m_SelList[0], waits) &&
          !waits.empty()) {
        m_ItemAnswer = -1;
        select.InitItemDialog(false, 14);
        m_Step = 341;
      } else {
        m_Step = 350;
      }
      return true;
    }
    case 341: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      // The flag is written on either answer, so declining clears it. RiichiTakesEffect and step
      // 240 read it later.
      round.m_ItemFlag2 = a > 0;
      UseItem(a);
      m_Step = 350;
      return true;
    }
    case 350:
      MJEffectNaki().NakiDrawStart(cur, 5, CharaID(cur));
      m_Step = 351;
      return true;
    case 351: {
      if (MJEffectNaki().NakiDrawExecuteLoop() >= 0) return true;
      // The riichi is only pending until the discard has been answered. m_FirstTurn must be read
      // here, as step 353 clears it.
      player.m_Status.m_ReachPending = player.m_Status.m_FirstTurn ? 2 : 1;
      const int pc = MJPlayer(0).m_Status.m_ReachPending, com = MJPlayer(1).m_Status.m_ReachPending;
      // Equal values give mode 0 (1 and 1), a differing value on seat 1 gives 1 (0 and 2), and
      // seat 0 alone gives 3 (1 and 0).
      MJInfoDraw().SetMode(pc == com ? 0 : com > 0 ? 1 : 3);
      MJDraw().HandPuts(cur, m_SelList, false);
      m_Step = 352;
      return true;
    }
    case 353:
      if (MJDraw().KawaExecuteLoop() >= 0) return true;
      player.m_Status.m_FirstTurn = 0;
      player.m_Status.m_Ippatsu = 1;
      m_Step = 100;
      return true;

    // ---- own kan and robbing a concealed kan ----
    case 360:
      MJDraw().HandPuts(cur, m_SelList, false);
      MJEffectNaki().NakiDrawStart(cur, 4, CharaID(cur));
      m_Step = 361;
      return true;
    case 361:
      if (!CallCompletion(false, false)) return true;
      // One tile is an added kan and goes straight on. Four are a concealed kan, which the other
      // seat may first rob in step 390.
      if (m_WorkList.size() == 1) {
        m_Step = 220;
      } else if (m_WorkList.size() == 4) {
        m_Step = 390;
      } else {
        // No kan of that many tiles: they go back and the turn goes on.
        ErrorLogger().Out("MAIN(case 361)");
        ZMJHandInfo& hand = player.m_Hand;
        hand.m_Tehai.insert(hand.m_Tehai.end(), m_WorkList.begin(), m_WorkList.end());
        // If the drawn-tile slot is empty (below 0), the last hand tile fills it, because step 280
        // checks a hand that has just drawn.
        if (hand.m_Tumo < 0 && !hand.m_Tehai.empty()) {
          hand.m_Tumo = hand.m_Tehai.back();
          hand.m_Tehai.pop_back();
        }
        hand.SortTehaiWithTumo();
        MJDraw().HandRedraw(cur);
        m_WorkList.clear();
        m_Step = 280;
      }
      return true;
    case 390:
      // The roles turn round here: cur stays the seat that declared the kan and other is the one
      // who may win. The four tiles are of one kind, so the first stands for them all.
      round.m_AgariCheck = ZMJAIAssist::AgariCheckKokusiAnkanRon(other, m_WorkList.empty() ? 0 : m_WorkList[0]);
      m_Step = round.m_AgariCheck >= 0 ? 391 : 220;
      return true;
    case 391:
      MJAI().AIKokusiAnkanRon(other, select.m_OsusumeAct, select.m_OsusumeList);
      MJAI().DebugDrawAIState(other);
      select.SelectAgari(other, false);
      if (cur == 1) MJSimpleMessage().ShowTimed(2, 463);
      m_Step = 392;
      return true;
    case 392: {
      const int r = select.ExecuteLoop();
      if (r < 0) return true;
      if (r == 1) {
        m_Winner = other;
        m_Loser = cur;
        // The robbed tile becomes the winner's last tile, as the discard does in a ron.
        MJPlayer(other).m_Hand.m_Tumo = m_WorkList.empty() ? 0 : m_WorkList[0];
        if (cur == 0) MJSimpleMessage().ShowTimed(2, 463);
        m_Step = 400;
        return true;
      }
      // A pass, or an answer nobody handles: the kan stands.
      if (r != 0) ErrorLogger().Out("MAIN(case 392)");
      m_Step = 220;
      return true;
    }
    default:
      return false;
  }
}

// Polled until it returns true. The hand changes once, as soon as its animation has ended, even if
// the call effect still runs. Clearing m_SelList marks that as done and keeps later polls from
// taking tiles again.
bool ZMJGameHost::CallCompletion(bool fromDiscard, bool keepLastAsDrawn) {
  const int cur = MJRound().m_CurPlayer;
  // Both loops are called before either result is tested, so the two animations advance side by
  // side.
  const bool effectDone = MJEffectNaki().NakiDrawExecuteLoop() < 0;
  const bool handDone = MJDraw().HandExecuteLoop() < 0;
  if (handDone && !m_SelList.empty()) {
    ZMJHandInfo& hand = MJPlayer(cur).m_Hand;
    m_WorkList.clear();
    hand.PullUp(m_SelList, keepLastAsDrawn, m_WorkList);
    // The discard is added last: two hand tiles make a pon or chi of three, and three make an open
    // kan of four.
    if (fromDiscard) m_WorkList.push_back(m_SuteHai);
    // An own kan is of one tile (added) or four (concealed).
    if (fromDiscard || m_WorkList.size() == 1 || m_WorkList.size() == 4) {
      hand.AddMentu(cur, fromDiscard ? 1 : 0, m_WorkList);
      PlaySe(2);
    }
    MJDraw().HandRedraw(cur);
    m_SelList.clear();
  }
  return effectDone && handDone && m_SelList.empty();
}

void ZMJGameHost::DrawWithSearch() {
  const int cur = MJRound().m_CurPlayer;
  ZMJPlayerStatus& status = MJPlayer(cur).m_Status;
  // The state goes to 1 on the draw where tenpai is first found and to 2 on the next draw, where
  // it stays as far as this method goes.
  if (status.m_TenpaiState == 0) {
    if (ZMJAIAssist::TenpaiCheck(cur)) status.m_TenpaiState = 1;
  } else if (status.m_TenpaiState == 1) {
    status.m_TenpaiState = 2;
  }
  // The count falls before it is tested below. Example: a count of 2 becomes 1 on the first draw
  // in state 2 and may still search. On the next it becomes 0 and the draw is a plain one.
  if (!MJMetaCtrl().NoStack && status.m_TenpaiState == 2 && status.m_SearchCnt > 0) --status.m_SearchCnt;
  MJDebugMonitor().Printf("アガリ牌検索ルーチン"_sj, "聴牌状態:%d 検索フラグ:%d (発動確率:%d％)"_sj, status.m_TenpaiState,
                          status.m_SearchCnt, status.m_SearchRate);
  bool search = false;
  if (status.m_SearchCnt > 0 && status.m_SearchRate >= static_cast<int>(GetRandomBelow(EngineRandom(), 100))) {
    std::vector<int> waits;
    ZMJAIAssist::GetMatiHaiList(MJPlayer(cur).m_Hand, -1, waits);
    // The search must come before GetTumo, which is then told by its last argument that one was
    // made.
    MJStock().AgariHaiSearch(cur, waits);
    search = true;
  }
  m_TumoHai = -1;
  MJStock().GetTumo(cur, m_TumoHai, search);
  MJInfoDraw().RestDraw(MJStock().GetRestTumoCnt());
}

// Gives seat 0 a tile it can win with, if the wall still holds one. Each entry of kinds has the
// same chance, however many copies are left.
void ZMJGameHost::DrawForRiichiItem() {
  std::vector<int> waits;
  ZMJAIAssist::GetMatiHaiList(MJPlayer(0).m_Hand, -1, waits);
  const std::vector<int> kinds = KindsInWall(waits);
  m_TumoHai = -1;
  // When no wait is left in the wall a plain draw takes place, which also avoids a random pick out
  // of zero entries.
  if (kinds.empty()) {
    ErrorLogger().Out("MAIN(case 260)");
    MJStock().GetTumo(0, m_TumoHai, false);
  } else {
    // The winning tile comes out of the wall, so no kind gets a fifth copy.
    const int kind = kinds[GetRandomBelow(EngineRandom(), static_cast<std::uint32_t>(kinds.size()))];
    MJStock().AgariHaiSearch(0, {kind});
    MJStock().GetTumo(0, m_TumoHai, true);
  }
  MJInfoDraw().RestDraw(MJStock().GetRestTumoCnt());
}
