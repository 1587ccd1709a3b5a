// The match's step machine: the end of a hand and of the match. A win
// (evaluation, item 15, payment, deposits), the exhaustive draw with the
// last-chance draw of item 12, nagashi mangan and the tenpai payments, the
// abortive draw, the next hand, the match result and the continue screen.
#include <string>

#include "mahjong/match/game_host.h"
#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/settlement.h"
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
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

// The layer that step 650 loads the continue page into and that steps 651 and 652 read the buttons
// from.
constexpr int kContinueLayer = 1;
constexpr int kContinueButton = 23;
constexpr int kGiveUpButton = 24;
constexpr int kContinuePoints = 200;

// Built once, on the first call. It serves both to load the page and to name it in the report of
// step 651.
const std::string& ContinueFile() {
  static const std::string name = "MJ/麻雀コンティニュー.zbt"_sj;
  return name;
}

// Needs an installed host that has layers: the sound helpers below accept a missing service, this
// one dereferences it.
ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

// Only starts the change of the user's, the computer's and the item points. The steps that pay
// hand over to one that waits until TensuExecuteLoop turns negative.
void Pay(const ZMJPointChange& change) { MJInfoDraw().TensuPointAdd(change.pc, change.com, change.item); }

void BgmFadeOut() {
  if (ZBgmChannelInterface* bgm = MJServices().bgm) bgm->FadeOut(500);
}

// The end of the match is played to its own music.
void PlayEndBgm(const char* name) {
  ZBgmChannelInterface* bgm = MJServices().bgm;
  if (!bgm) return;
  bgm->FadeOut(500);
  bgm->Load(name);
  bgm->Play(true);
}

// Any value but 1 counts as 0, the -1 of a match without a choice included, so the result can
// index HeartCnt.
int GirlIndex() { return MJMetaCtrl().Girl == 1 ? 1 : 0; }

// Negative means finished. The river's loop is called only when the hands' loop has finished,
// because && stops at the first false operand.
bool HandsIdle() { return MJDraw().HandExecuteLoop() < 0 && MJDraw().KawaExecuteLoop() < 0; }

void FadeOutTable() {
  MJDraw().HandFadeOut();
  MJDraw().KawaFadeOut();
}

}  // namespace

// Runs the current step once and returns whether some part of this machine knew it. A step that
// waits returns true with m_Step unchanged, so the next call enters it again. The two kinds of
// wait have opposite signs: the drawing loops are busy while they return 0 or more, the dialogs
// and selections of ZMJSelect are open while they return a negative value. result is written only
// where the match is left.
bool ZMJGameHost::StepSettle(int& result) {
  ZMJRoundInfo& round = MJRound();
  ZMJSelect& select = MJSelect();
  switch (m_Step) {
    // ---- a win ----
    case 400: {
      ZMJPlayerStatus& winner = MJPlayer(m_Winner).m_Status;
      ZMJPlayerStatus& loser = MJPlayer(m_Loser).m_Status;
      // Step 401 needs these three values to undo the counts below when the hand does not
      // evaluate.
      m_PreWinRenchan[0] = winner.m_Renchan;
      m_PreWinRenchan[1] = loser.m_Renchan;
      m_PreWinRoundRenchan = round.m_Renchan;
      ++winner.m_Renchan;
      loser.m_Renchan = 0;
      MJInfoDraw().SetMode(m_Winner == 1 ? 4 : 2);
      // m_Kaze 0 marks the dealer, so this is 1 after a dealer's win and 0 after the other
      // player's.
      round.m_Renchan = winner.m_Kaze == 0 ? 1 : 0;
      MJDraw().UraDoraStart(winner.m_Reach > 0);
      m_Step = 401;
      return true;
    }
    case 401: {
      if (MJDraw().UraDoraExecuteLoop() >= 0) return true;
      const ZMJPlayerInfo& winner = MJPlayer(m_Winner);
      MJDraw().HandOpen(m_Winner);
      // Starts from an empty hand, so that nothing of an earlier win is mixed into what
      // CalcBestAgari works out.
      m_AgariHand = ZMJHandInfo();
      // After step 400, so that the win's own dealer count is evaluated.
      if (ZMJAIAssist::CalcBestAgari(winner.m_Hand, winner.m_Status, m_AgariHand) != 0) {
        // A win that does not evaluate pays nothing and moves no seat: the
        // hand ends as an abortive draw.
        ErrorLogger().Out("MAIN(case 401)");
        // Takes back what step 400 counted, so both win streaks stand as they did before the
        // failed win.
        MJPlayer(m_Winner).m_Status.m_Renchan = m_PreWinRenchan[0];
        MJPlayer(m_Loser).m_Status.m_Renchan = m_PreWinRenchan[1];
        round.m_Renchan = m_PreWinRoundRenchan;
        m_Step = 580;
        return true;
      }
      ZMJYakuInfo& info = m_AgariHand.m_YakuInfo;
      // The final value goes to two places: info feeds the yaku display, m_AgariTensu is what step
      // 411 may double and step 420 pays.
      info.m_Tensu = ZMJSettlement::WinPoints(info.m_Tensu, MJRule()[7], round.m_Honba);
      round.m_AgariTensu = info.m_Tensu;
      MJDraw().InitYakuDraw(info, winner.m_Status.m_Kaze == 0, false);
      m_Step = 402;
      return true;
    }
    case 402:
      if (MJDraw().ExecuteLoopYakuDraw() >= 0) return true;
      m_Step = 410;
      return true;
    case 410:
      m_ItemAnswer = -1;
      select.InitItemDialog(m_Winner == 1, 15);
      m_Step = 411;
      return true;
    case 411: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      if (a > 0) {
        UseItem(a);
        // Doubles only the amount to be paid: a win of 8000 is paid as 16000 in step 420, while
        // m_AgariHand keeps 8000.
        round.m_AgariTensu *= 2;
      }
      m_Step = 420;
      return true;
    }
    case 420:
      Pay(ZMJSettlement::WinPayment(m_Winner, round.m_AgariTensu, m_AgariHand.m_YakuInfo.m_Limit));
      m_Step = 421;
      return true;
    case 421:
      if (MJInfoDraw().TensuExecuteLoop() >= 0) return true;
      // The sticks of this hand join those left from earlier hands before the winner takes the
      // deposit. They are counted while m_Reach is still as the hand left it; step 423 clears it.
      round.m_ReachBou += ZMJSettlement::DeclaredSticks(MJPlayer(0).m_Status, MJPlayer(1).m_Status);
      Pay(ZMJSettlement::DepositPayment(m_Winner, round.m_ReachBou));
      m_Step = 422;
      return true;
    case 422:
      if (MJInfoDraw().TensuExecuteLoop() >= 0) return true;
      MJDraw().CloseYakuDraw();
      m_Step = 423;
      return true;
    case 423:
      if (MJDraw().ExecuteLoopYakuDraw() >= 0) return true;
      // Emptied once the payment has been shown; left standing, the deposit would be paid out
      // again at a later win.
      round.m_ReachBou = 0;
      MJPlayer(0).m_Status.m_Reach = MJPlayer(1).m_Status.m_Reach = 0;
      m_Step = 600;
      return true;

    // ---- the abortive draw: the same dealer plays the hand again ----
    case 580:
      MJInfoDraw().SetMode(0);
      MJEffectNaki().RyukyokuDrawStart(0, false);
      m_Step = 581;
      return true;
    case 581:
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      MJEffectNaki().RyukyokuDrawStart(3, false);
      m_Step = 582;
      return true;
    case 582:
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      // Nobody takes the deposit here, so this hand's sticks are added to it and carried on. That
      // has to happen before step 40, where StartHand clears m_Reach.
      ++round.m_Honba;
      round.m_ReachBou += ZMJSettlement::DeclaredSticks(MJPlayer(0).m_Status, MJPlayer(1).m_Status);
      FadeOutTable();
      m_Step = 583;
      return true;
    case 583:
      if (!HandsIdle()) return true;
      // Goes straight to the new hand, past step 600: the end check, NextHand and the hand count
      // of auto play are left out.
      m_Step = 40;
      return true;

    // ---- the next hand ----
    case 600: {
      ZMJPlayerStatus& pc = MJPlayer(0).m_Status;
      ZMJPlayerStatus& com = MJPlayer(1).m_Status;
      // 0 means play on; any other value is itself the step to continue with. Wins and exhaustive
      // draws both arrive here, and so does EndByKey after it has set a score to 0.
      const int end = ZMJSettlement::MatchEndStep(pc.m_Tensu, com.m_Tensu);
      if (end != 0) {
        PlayEndBgm(end == 620 ? ":3" : ":4");
        m_Step = end;
        return true;
      }
      ZMJSettlement::NextHand(round, pc, com);
      // After a hand without a win, m_Winner is still the -1 from StartHand.
      round.UpdateComLevel(m_Winner, MJMetaCtrl().Difficulty, pc.m_Tensu, com.m_Tensu);
      FadeOutTable();
      m_Step = 601;
      return true;
    }
    case 601:
      if (!HandsIdle()) return true;
      // Only auto play counts hands, because && does not reach the increment otherwise. At the
      // limit the result is set and no further hand starts.
      if (MJMetaCtrl().AutoPlay && ++m_HandCount == m_HandLimit) {
        result = 9;
        return true;
      }
      m_Step = 40;
      return true;
    default:
      // Both return false for a step that is not theirs, so StepMatchEnd is asked only when
      // StepDraw has declined.
      return StepDraw() || StepMatchEnd(result);
  }
}

// Steps 500 to 554. The last chance either becomes a win, which joins the ordinary path at step
// 400, or ends at step 530, where the draw is settled as if the item had not been used. Returns
// false for any other step.
bool ZMJGameHost::StepDraw() {
  ZMJRoundInfo& round = MJRound();
  ZMJSelect& select = MJSelect();
  ZMJPlayerInfo& user = MJPlayer(0);
  switch (m_Step) {
    // ---- the exhaustive draw and the last chance ----
    case 500:
      MJInfoDraw().SetMode(0);
      m_ItemAnswer = -1;
      select.InitItemDialog(false, 12);
      m_Step = 501;
      return true;
    case 501: {
      const int a = select.DialogExecuteLoop();
      if (a < 0) return true;
      m_ItemAnswer = a;
      if (a == 0) {
        m_Step = 530;
        return true;
      }
      UseItem(a);
      m_Step = 510;
      return true;
    }
    case 510: {
      // The extra draw belongs to the user, whoever had the last turn. The waits are listed first
      // because the stock is given them to supply the tile.
      round.m_CurPlayer = 0;
      std::vector<int> waits;
      ZMJAIAssist::GetMatiHaiList(user.m_Hand, -1, waits);
      m_TumoHai = -1;
      MJStock().GetTumoForLastChance(m_TumoHai, waits);
      MJDraw().HandTumo(0, m_TumoHai);
      m_Step = 511;
      return true;
    }
    case 511:
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      round.m_Rinshan = 0;
      user.m_Hand.m_AgariType = 0;
      round.m_AgariCheck = ZMJAIAssist::AgariCheckAfterTumo(0);
      // -1 rules out riichi and kan, which leaves the win and the discard that step 513 expects.
      round.m_ReachCheck = round.m_KanCheck = -1;
      m_Step = 512;
      return true;
    case 512:
      MJAI().AIOsusumeActAfterTumo(0, m_WorkList, select.m_OsusumeAct, select.m_OsusumeList);
      MJAI().DebugDrawAIState(0);
      select.SelectAfterTumo(0, m_WorkList);
      m_WorkList.clear();
      m_Step = 513;
      return true;
    case 513: {
      const int r = select.ExecuteLoop();
      if (r < 0) return true;
      // The list holds positions in the hand; -1 names the drawn tile.
      m_SelList = select.GetResultList();
      if (r == 1) {
        m_Step = 515;
      } else {
        // Nothing but a win or a discard is left after the last draw: any
        // other answer discards the drawn tile.
        if (r != 6) {
          ErrorLogger().Out("MAIN(case 513)");
          m_SelList = {-1};
        }
        m_Step = 520;
      }
      return true;
    }
    case 515:
      MJEffectNaki().NakiDrawStart(0, 0, user.m_Status.m_CharaID);
      m_Step = 516;
      return true;
    case 516:
      if (MJEffectNaki().NakiDrawExecuteLoop() >= 0) return true;
      m_Winner = 0;
      m_Loser = 1;
      m_Step = 400;
      return true;
    case 520:
      if (m_SelList.empty()) m_SelList = {-1};
      MJDraw().HandErase(0, m_SelList[0]);
      m_Step = 521;
      return true;
    case 521: {
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      // The tile leaves the hand without entering the river; a position
      // the hand does not hold takes the drawn tile.
      std::vector<HaiID> moved;
      if (!user.m_Hand.PullUp(m_SelList, false, moved)) user.m_Hand.PullUp({-1}, false, moved);
      MJDraw().HandRedraw(0);
      m_Step = 530;
      return true;
    }

    // ---- nagashi mangan and the tenpai payments ----
    case 530:
      MJEffectNaki().RyukyokuDrawStart(0, false);
      m_Step = 531;
      return true;
    case 531: {
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      // Indexed by the mask: 0 goes on to the tenpai check, 1 to step 540, 2 to step 545 and 3,
      // both players at once, to step 535. A mask outside 0 to 3 is treated like 0.
      static const int kNext[4] = {550, 540, 545, 535};
      const int mask = ZMJAIAssist::GetNagashiManganMask();
      m_Step = mask >= 0 && mask <= 3 ? kNext[mask] : 550;
      return true;
    }
    case 535:
    case 540:
    case 545: {
      // (m_Step - 535) / 5 turns 535, 540 and 545 into 0, 1 and 2, which gives the titles 4, 2 and
      // 3. Adding 1 to the step then leads to the matching wait, for example from 540 to 541.
      static const int kTitle[3] = {4, 2, 3};
      select.InitDialog(kTitle[(m_Step - 535) / 5], 0, -1);
      m_Step += 1;
      return true;
    }
    case 536:
      // With nagashi mangan on both sides nothing is paid, so this goes on without a payment step.
      if (select.DialogExecuteLoop() < 0) return true;
      m_Step = 550;
      return true;
    case 541:
    case 546:
      if (select.DialogExecuteLoop() < 0) return true;
      // Step 541 pays with 1 and step 546 with 2, the same numbers as in the mask. Adding 1 leads
      // to 542 or 547, which wait for the points.
      Pay(ZMJSettlement::NagashiPayment(m_Step == 541 ? 1 : 2));
      m_Step += 1;
      return true;
    case 542:
    case 547:
      if (MJInfoDraw().TensuExecuteLoop() >= 0) return true;
      m_Step = 550;
      return true;
    case 550:
      for (int row = 0; row < 2; ++row) {
        // An exhaustive draw ends both win streaks, while the abortive draw leaves them alone.
        MJPlayer(row).m_Status.m_Renchan = 0;
        m_Tenpai[row] = ZMJAIAssist::TenpaiCheck(row) ? 1 : 0;
      }
      round.m_Renchan = ZMJAIAssist::IsRyukyokuRenchan(m_Tenpai) ? 1 : 0;
      if (m_Tenpai[1])
        MJDraw().HandOpen(1);
      else
        MJDraw().HandClose(1);
      // The computer's tenpai is announced first, the user's in step 551, and the points move only
      // after both.
      MJEffectNaki().RyukyokuDrawStart(1, m_Tenpai[1] != 0);
      m_Step = 551;
      return true;
    case 551:
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      MJEffectNaki().RyukyokuDrawStart(2, m_Tenpai[0] != 0);
      m_Step = 552;
      return true;
    case 552:
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      Pay(ZMJSettlement::TenpaiPayment(m_Tenpai, MJRule()[6]));
      m_Step = 553;
      return true;
    case 553:
      if (MJInfoDraw().TensuExecuteLoop() >= 0) return true;
      MJEffectNaki().RyukyokuDrawStart(3, false);
      m_Step = 554;
      return true;
    case 554:
      if (MJEffectNaki().RyukyokuDrawExecuteLoop() >= 0) return true;
      m_Step = 600;
      return true;
    default:
      return false;
  }
}

// Steps 620 to 622 close a won match, 640 and 641 a lost one, and 650 to 652 run the continue
// page. Returns false for any other step.
bool ZMJGameHost::StepMatchEnd(int& result) {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  switch (m_Step) {
    case 620:
      MJEffectNaki().PopupStart(true);
      m_Step = 621;
      return true;
    case 621:
      if (MJEffectNaki().PopupExecuteLoop() >= 0) return true;
      BgmFadeOut();
      // Auto play and free play leave here, before a heart is counted or the items are saved.
      if (meta.AutoPlay || meta.FreePlay) {
        result = 9;
      } else if (meta.Debug) {
        // A new debug match, with one more heart (5 wraps to none).
        int& hearts = meta.HeartCnt[GirlIndex()];
        hearts = hearts + 1 >= ZMJMetaCtrl::kMaxHeart ? 0 : hearts + 1;
        // Step 0 loads the progress again, so the new heart has to be saved before going there.
        meta.SaveProgress();
        m_Step = 0;
      } else {
        m_Step = 622;
      }
      return true;
    case 622: {
      MJItem().SaveVar();
      int& hearts = meta.HeartCnt[GirlIndex()];
      // The result is chosen by the hearts held before this win. At kMaxHeart the count stays
      // where it is.
      const int before = hearts;
      if (hearts < ZMJMetaCtrl::kMaxHeart) ++hearts;
      meta.SaveProgress();
      result = ZMJSettlement::WonMatchResult(GirlIndex(), before);
      return true;
    }
    case 640:
      MJItem().SaveVar();
      MJEffectNaki().PopupStart(false);
      m_Step = 641;
      return true;
    case 641:
      if (MJEffectNaki().PopupExecuteLoop() >= 0) return true;
      BgmFadeOut();
      result = meta.AutoPlay || meta.FreePlay ? 9 : ZMJSettlement::LostMatchResult(GirlIndex());
      return true;

    // ---- the continue screen ----
    case 650: {
      ZLayerBaseInterface& layers = *m_Services.layers;
      layers.ClearAllReadyFiles();
      layers.SetScreenTrans(44, 16);
      LoadMatchLayer(0, "Event/ゲームオーバー0.jpg"_sj);
      // Step 651 acts on the outcome of this load alone: the page can do without its picture and
      // message, but not without its buttons.
      m_ContinueLoaded = LoadMatchLayer(kContinueLayer, ContinueFile());
      LoadMatchLayer(2, "MJ/麻雀簡易メッセージ.zan"_sj);
      MJSimpleMessage().SetLayer(2);
      layers.StartScreenTrans();
      m_Step = 651;
      return true;
    }
    case 651: {
      // A screen without its two buttons could never be left: it gives up.
      // The loader has named a missing file already.
      if (!m_ContinueLoaded) {
        result = 9;
        return true;
      }
      ZLayerInterface& buttons = Layer(kContinueLayer);
      for (int button : {kContinueButton, kGiveUpButton}) {
        if (!buttons.HasButton(button)) {
          ReportErrorF("%s%s%d%s", ContinueFile().c_str(), "にボタン"_sj, button, "がありません."_sj);
          result = 9;
          return true;
        }
      }
      buttons.StartInput();
      if (!meta.NoStack) MJSimpleMessage().Show(5, 550);
      m_Step = 652;
      return true;
    }
    case 652: {
      ZLayerInterface& buttons = Layer(kContinueLayer);
      const int r = buttons.ButtonGetResult();
      if (r < 0) return true;
      if (r != kContinueButton && r != kGiveUpButton) {
        // Another button of the page: asked again.
        ErrorLogger().Out("MAIN(case 652)");
        buttons.StartInput();
        return true;
      }
      BgmFadeOut();
      buttons.EndInput();
      if (r == kGiveUpButton) {
        result = 9;
        return true;
      }
      ZMJItemInfo& items = MJItem();
      // Loaded before the addition, so that the points go on top of the stored items: 50 stored
      // points become 250 and are saved at once.
      items.LoadVar();
      items.m_ItemPoint += kContinuePoints;
      items.SaveVar();
      result = 5;
      return true;
    }
    default:
      return false;
  }
}
