// The match's step machine: the prologue of every frame (debug keys and
// the caption) and the steps from the character selection to the deal and
// the tile exchange.
#include <algorithm>
#include <cstdio>
#include <string>

#include "layers/frame_input.h"
#include "mahjong/match/game_host.h"
#include "mahjong/match/meta_ctrl.h"
#include "mahjong/match/view/debug_monitor.h"
#include "mahjong/match/view/effect_naki.h"
#include "mahjong/match/view/info_draw.h"
#include "mahjong/match/view/select.h"
#include "mahjong/match/view/simple_message.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/stock.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/os/frame_timer.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

// Needs an installed host that has layers, and a layer number it knows, since the result is
// dereferenced.
ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

// Without a sound effect service the call does nothing.
void PlaySe(int index) {
  if (ZSeManagerInterface* se = MJServices().se) se->Play(index);
}

// Without input this is 0, which none of the key switches below has a case for.
int FunctionKey() { return MJServices().input ? MJServices().input->GetFunctionKeyPush() : 0; }

// One layer of the table. A null file means that LayerFile picks the name by the chosen character;
// handles is the count NewMatch passes to DrawReserve.
struct MatchLayer {
  int layer;
  const char* file;
  int handles;  // 0: none reserved
};

// The table's layers in their loading order; layers 0 and 16 by character.
const MatchLayer kMatchLayers[] = {
    {0, nullptr, 4},
    {2, "MJ/麻雀牌.zan"_sj, 190},
    {1, "MJ/麻雀情報.zan"_sj, 57},
    {5, "MJ/麻雀ポップアップ.zan"_sj, 3},
    {6, "MJ/麻雀リーチ棒.zmb"_sj, 2},
    {7, "MJ/麻雀リーチ棒効果.zan"_sj, 2},
    {8, "MJ/麻雀役表示.zan"_sj, 22},
    {9, "MJ/麻雀流局.zan"_sj, 5},
    {11, "MJ/麻雀ダイアログ.zbt"_sj, 0},
    {10, "MJ/麻雀ダイアログEFC.zan"_sj, 34},
    {12, "MJ/アイテムDLG背景.zan"_sj, 57},
    {13, "MJ/アイテムDLG.zbt"_sj, 0},
    {14, "MJ/麻雀簡易メッセージ.zan"_sj, 1},
    {15, "MJ/麻雀効果鳴き.zan"_sj, 100},
    {16, nullptr, 310},
};

// Only for the entries without a file, layers 0 and 16: any layer other than 0 gets the riichi
// picture.
const char* LayerFile(int layer, int girl) {
  if (layer == 0) return girl == 1 ? "MJ/麻雀背景ルコナ.zan"_sj : "MJ/麻雀背景ミサヤ.zan"_sj;
  return girl == 1 ? "MJ/麻雀リーチルコナ.zan"_sj : "MJ/麻雀リーチミサヤ.zan"_sj;
}

}  // namespace

// Shows the settings and the current step in the window caption; a host without setCaption gets
// none. MainPrologue calls it after the keys, so a step changed by a key is already the one shown.
void ZMJGameHost::Caption() const {
  if (!m_Services.setCaption) return;
  const ZMJMetaCtrl& meta = MJMetaCtrl();
  static const char* const kLevel[] = {"EASY", "NORMAL", "HARD"};
  // A difficulty outside 0 to 2 is shown as EASY, which keeps the index inside the table. NoStack
  // replaces the level's name altogether.
  const char* level = meta.NoStack ? "完全サマ無し"_sj : kLevel[meta.Difficulty >= 0 && meta.Difficulty <= 2 ? meta.Difficulty : 0];
  char text[256];
  std::snprintf(text, sizeof text, "PC難易度:%s  COM難易度:%d  COM手牌オープン:%s  COM選択:%s  (Step %3d)"_sj, level,
                MJRound().m_ComLevel, meta.ComOpen ? "ON" : "OFF", meta.ComSelect ? "ON" : "OFF", m_Step);
  m_Services.setCaption(text);
}

void ZMJGameHost::EndByKey(int key) {
  // F11 leaves the computer without points, F12 the user: the match ends
  // at the next check.
  if (key != 11 && key != 12) return;
  MJPlayer(key == 11 ? 1 : 0).m_Status.m_Tensu = 0;
  m_Step = 600;
}

// Handles the function keys before the step runs, in three separate cases: a debug match below
// step 800, an ordinary match after step 40 while the skip key is held, and steps 800 to 819. The
// same key can differ between them: F11 and F12 toggle options in a debug match but end the match
// in the other two.
void ZMJGameHost::MainPrologue() {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  if (m_Step < 800 && meta.Debug) {
    switch (FunctionKey()) {
      case 1:
        m_Step = 800;
        MJDebugMonitor().Detach();
        break;
      case 4:
        MJDebugMonitor().ToggleShow();
        break;
      case 5:
        // A fresh match, so a replay asked for earlier must not make NewMatch load the snapshot.
        m_Replay = false;
        MJSimpleMessage().Reset();
        MJDebugMonitor().Detach();
        m_Step = 10;
        break;
      case 6:
        if (m_Step >= 40) {
          // Replays the hand: the stock goes back to its previous tiles, and m_Replay makes
          // NewMatch restore the state that StartHand saved. Before step 40 this match has not
          // started a hand yet, so the key does nothing there.
          MJStock().UsePrevStock();
          m_Replay = true;
          MJSimpleMessage().Reset();
          m_Step = 10;
        }
        break;
      case 11:
        meta.ComOpen = !meta.ComOpen;
        break;
      case 12:
        meta.ComSelect = !meta.ComSelect;
        break;
      default:
        break;
    }
    Caption();
  } else if (m_Step < 800 && m_Step > 40 && m_Services.input && m_Services.input->IsSkipPress()) {
    const int key = FunctionKey();
    if (key == 6) MJDebugMonitor().ToggleShow();
    EndByKey(key);
  } else if (m_Step >= 800 && m_Step <= 819) {
    const int key = FunctionKey();
    EndByKey(key);
    switch (key) {
      case 1:
        m_Step = 0;
        meta.FreePlay = meta.AutoPlay = false;
        meta.Debug = true;
        MJDebugMonitor().Detach();
        break;
      case 4:
        MJDebugMonitor().ToggleShow();
        break;
      case 9:
        // Steps through four settings: difficulty 0, 1, 2, then NoStack, then 0 again. Loading
        // first and saving afterwards makes the change start from the stored options and lets it
        // survive the LoadOptions of step 0.
        meta.LoadOptions();
        if (meta.NoStack) {
          meta.NoStack = false;
          meta.Difficulty = 0;
        } else if (meta.Difficulty >= 2) {
          meta.NoStack = true;
          meta.Difficulty = 0;
        } else {
          ++meta.Difficulty;
        }
        meta.SaveOptions();
        break;
      default:
        break;
    }
    Caption();
  }
  // Tests the step after the keys have acted, so a key that jumped to step 10 or 800 already stops
  // the messages in this frame.
  if (m_Step >= 40 && m_Step <= 799) MJSimpleMessage().ExecuteLoop();
}

// Steps 0 to 80: character selection, loading, shop, dice, then for every hand the items, the deal
// and the tile exchange. Later hands come back in at step 40. Returns false for a step it does not
// know, and sets result only when the user leaves the free play selection.
bool ZMJGameHost::StepStart(int& result) {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  ZLayerBaseInterface& layers = *m_Services.layers;
  switch (m_Step) {
    case 0:
      meta.LoadProgress();
      meta.LoadOptions();
      MJItem().LoadVar();
      // A debug match skips the selection and takes character 1.
      if (meta.Debug) {
        meta.Girl = 1;
        m_Step = 10;
        return true;
      }
      meta.Girl = -1;
      layers.ClearAllReadyFiles();
      if (meta.FreePlay) {
        LoadMatchLayer(0, "MJ/キャラ選択フリー.zbt"_sj);
      } else {
        LoadMatchLayer(0, "MJ/キャラ選択通常.zbt"_sj);
        LoadMatchLayer(1, "MJ/キャラ選択通常ICON.zan"_sj);
        Layer(1).DrawReserve(10);
        for (int c = 0; c < ZMJMetaCtrl::kGirls; ++c) {
          // A character whose hearts are full can no longer be chosen. Free play loads another
          // page, without hearts or this limit.
          Layer(0).ButtonSetEnable(c, meta.HeartCnt[c] < ZMJMetaCtrl::kMaxHeart);
          for (int i = 0; i < meta.HeartCnt[c]; ++i) {
            // Five handles per character, placed from right to left 40 apart: the third heart of
            // character 1 (c = 1, i = 2) has handle 7 and x = 755 - 80 = 675.
            const int handle = c * 5 + i;
            Layer(1).AnimSet(handle, 0);
            Layer(1).AnimSetPos(handle, (c == 0 ? 355 : 755) - 40 * i, 555);
            Layer(1).AnimStart(handle);
          }
        }
      }
      layers.StartScreenTrans();
      m_Step = meta.AutoPlay ? 5 : 1;
      return true;
    case 1:
      // Waits until both mouse buttons are up, so that a press still held from before does not go
      // into the selection.
      if (m_Services.input && (m_Services.input->IsLeftPress() || m_Services.input->IsRightPress())) return true;
      Layer(0).StartInput();
      m_Step = 2;
      return true;
    case 2: {
      const int r = Layer(0).ButtonGetResult();
      // Only free play can be left from here; elsewhere -2 is ignored like any other answer that
      // is not a character.
      if (meta.FreePlay && r == -2) {
        result = 9;
        return true;
      }
      // Only the two character buttons choose.
      if (r != 0 && r != 1) return true;
      Layer(0).EndInput();
      meta.Girl = r;
      m_Step = 10;
      return true;
    }
    case 5:
      Layer(0).StartInput();
      // The lowest bit picks the character, and the mouse is sent to x = 360 or 760 to point at
      // its button.
      m_RandomGirl = static_cast<int>(EngineRandom().Get() & 1);
      if (m_Services.input) m_Services.input->MoveMouseTo(360 + 400 * m_RandomGirl, 560, 570, 30);
      m_WaitTimer = 1000;
      m_Step = 6;
      return true;
    case 6: {
      if (m_Services.input && m_Services.input->IsMouseMoving()) return true;
      // The wait starts once the mouse has stopped. Without a frame timer a frame counts as 20, so
      // the 1000 take 51 frames to fall below 0.
      m_WaitTimer -= m_Services.frameRate ? static_cast<int>(m_Services.frameRate->GetElapsedTime()) : 20;
      if (m_WaitTimer >= 0) return true;
      const int focus = Layer(0).ButtonGetFocus();
      // The button under the mouse decides; if none of the two has the focus, the random choice
      // stands.
      meta.Girl = focus == 0 || focus == 1 ? focus : m_RandomGirl;
      Layer(0).EndInput();
      m_Step = 10;
      return true;
    }
    case 10:
      layers.SetScreenTrans(46, 32);
      layers.ClearAllReadyFiles();
      // Loading is split over two steps: the picture's transition is started here, and NewMatch
      // does the long work on the next call.
      LoadMatchLayer(0, meta.Girl == 1 ? "MJ/麻雀Loading1.jpg"_sj : "MJ/麻雀Loading0.jpg"_sj);
      layers.StartScreenTrans();
      m_Step = 11;
      return true;
    case 11:
      NewMatch();
      return true;
    case 20:
      MJSelect().OpenItemShop();
      m_Step = 21;
      return true;
    case 21:
      if (MJSelect().ExecuteLoop() < 0) return true;
      MJInfoDraw().TensuReset();
      m_Step = 30;
      return true;
    case 30:
      MJDraw().DiceInit();
      PlaySe(12);
      m_Step = 31;
      return true;
    case 31: {
      if (MJDraw().DiceExecuteLoop() >= 0) return true;
      // An odd sum makes the user the dealer: 7 gives the user m_Kaze 0 and the computer 2, while
      // 8 gives the reverse.
      const bool userFirst = MJDraw().GetDiceSum() % 2 == 1;
      MJPlayer(0).m_Status.m_Kaze = userFirst ? 0 : 2;
      MJPlayer(1).m_Status.m_Kaze = userFirst ? 2 : 0;
      PlayBgmLooped();
      m_Step = 40;
      return true;
    }
    case 40:
      StartHand();
      m_Step = 41;
      return true;
    case 41:
      if (MJInfoDraw().SeatExecuteLoop() >= 0) return true;
      MJDraw().DiceHide();
      m_Step = 50;
      return true;
    case 50:
      m_PreItem = -1;
      MJSelect().InitItemDialog(false, 0);
      m_Step = 51;
      return true;
    case 51: {
      const int a = MJSelect().DialogExecuteLoop();
      if (a < 0) return true;
      // Kept until step 60, because Deal passes this choice on to the stock.
      m_PreItem = a;
      UseItem(a);
      // Cleared before the second question, so that only a yes in step 52 sets it.
      MJRound().m_OpenCom = 0;
      m_ItemAnswer = -1;
      MJSelect().InitItemDialog(false, 9);
      m_Step = 52;
      return true;
    }
    case 52: {
      const int a = MJSelect().DialogExecuteLoop();
      if (a < 0) return true;
      if (a > 0) {
        UseItem(a);
        MJRound().m_OpenCom = 1;
      }
      m_Step = 60;
      return true;
    }
    case 60:
      Deal();
      m_Step = 61;
      return true;
    case 61:
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      // The indicators have to be fetched before SetDoraKinds and DoraDraw, which work with them.
      MJStock().GetDoraView(MJRound().m_DoraHyouji, MJRound().m_UraHyouji);
      MJRound().SetDoraKinds();
      MJDraw().DoraDraw();
      MJInfoDraw().RestDraw(MJStock().GetRestTumoCnt());
      m_Step = 70;
      return true;
    case 70:
      m_ItemAnswer = -1;
      MJSelect().InitItemDialog(false, 8);
      m_Step = 71;
      return true;
    case 71: {
      const int a = MJSelect().DialogExecuteLoop();
      if (a < 0) return true;
      if (a == 0) {
        m_Step = 80;
        return true;
      }
      UseItem(a);
      MJSelect().SelectHandChange(0);
      m_Step = 72;
      return true;
    }
    case 72:
      if (MJSelect().ExecuteLoop() < 0) return true;
      // HandChange sets the next step itself: 73 to wait for the exchange, or 80 if there is none.
      HandChange();
      return true;
    case 73:
      if (MJDraw().HandExecuteLoop() >= 0) return true;
      m_Step = 80;
      return true;
    case 80:
      MJRound().ClearTurnFlags();
      MJRound().ResetChecks();
      // The dealer's first draw came with the deal.
      m_Step = 270;
      return true;
    default:
      return false;
  }
}

// Answers count from 1 and the stock of items from 0, so answer 9 takes one from m_ItemCnt[8]. 0,
// a refusal, and anything outside 1 to 16 change nothing, which lets step 51 call this without a
// test.
void ZMJGameHost::UseItem(int answer) {
  if (answer <= 0 || answer > 16) return;
  --MJItem().m_ItemCnt[answer - 1];
  MJItem().m_ItemUse = 1;
}

// Copies the round, both players and the items. LoadSnapshot must restore the same set, so a new
// piece of state has to be added to both.
void ZMJGameHost::SaveSnapshot() {
  m_SnapRound = MJRound();
  m_SnapPlayer[0] = MJPlayer(0);
  m_SnapPlayer[1] = MJPlayer(1);
  m_SnapItem = MJItem();
}

void ZMJGameHost::LoadSnapshot() {
  MJRound() = m_SnapRound;
  MJPlayer(0) = m_SnapPlayer[0];
  MJPlayer(1) = m_SnapPlayer[1];
  MJItem() = m_SnapItem;
}

// Resets the players and the round, loads the table for the chosen character and picks the next
// step. The seats stay at -1 until the dice of step 31, unless a replay brings them back.
void ZMJGameHost::NewMatch() {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  for (int row = 0; row < 2; ++row) {
    ZMJPlayerInfo& player = MJPlayer(row);
    player = ZMJPlayerInfo();
    player.m_Status.m_CharaID = -1;
    player.m_Status.m_Reserved = 0;
    player.m_Status.m_Kaze = -1;
    player.m_Status.m_Tensu = 25000;
    player.m_Status.m_Renchan = 0;
  }
  MJPlayer(1).m_Status.m_CharaID = meta.Girl;
  meta.GetStartTensu(MJPlayer(0).m_Status.m_Tensu, MJPlayer(1).m_Status.m_Tensu);
  MJRound().Init();
  MJInfoDraw().Init();
  if (m_Services.se) m_Services.se->SetFile("MJ/SE効果音.zse"_sj);
  if (m_Services.bgm) m_Services.bgm->Load(":2");

  ZLayerBaseInterface& layers = *m_Services.layers;
  layers.SetScreenTrans(46, 32);
  layers.ClearAllReadyFiles();
  for (const MatchLayer& entry : kMatchLayers) {
    LoadMatchLayer(entry.layer, entry.file ? entry.file : LayerFile(entry.layer, meta.Girl));
    if (entry.handles > 0) Layer(entry.layer).DrawReserve(entry.handles);
  }
  MJDebugMonitor().Attach(17, "MJ/デバグ汎用.zan"_sj);
  MJDebugMonitor().Show(false);
  MJSimpleMessage().SetLayer(14);

  // After the resets above, which would wipe the restored state, and before the drawing below,
  // which has to show it.
  if (m_Replay) LoadSnapshot();
  MJInfoDraw().SetMode(-1);
  MJInfoDraw().KyokuDraw();
  MJInfoDraw().TensuReset();
  MJInfoDraw().RestDraw(36);
  MJDraw().DoraDraw();
  MJSelect().Reset();
  layers.StartScreenTrans();
  // A replay has its seats from the snapshot, so it skips shop and dice. The music that step 31
  // would start is therefore started here.
  if (m_Replay) {
    m_Replay = false;
    PlayBgmLooped();
    m_Step = 40;
  } else {
    // The shop opens only in a match that allows stacking and is not free play; the others go
    // straight to the dice.
    m_Step = !meta.NoStack && !meta.FreePlay ? 20 : 30;
  }
}

// Prepares a hand up to the point before the item questions: reads templates and rules again,
// clears the flags of the previous hand and saves the snapshot. Scores, m_Honba, the deposit and
// the win streaks are left alone, because they run on from hand to hand.
void ZMJGameHost::StartHand() {
  ZMJMetaCtrl& meta = MJMetaCtrl();
  MJStock().LoadTemplete(kStockTempleteFile, kStockCommonFile);
  MJRule().LoadVar();
  MJDebugMonitor().ClearLines();
  MJAI().LoadTemplete(ZPath(ZMJAI::kTempleteFile));
  meta.DebugDraw();
  MJAI().InitTempleteDirect(meta.Girl);

  MJInfoDraw().SetMode(0);
  MJInfoDraw().KyokuDraw();
  MJEffectNaki().ReachBouClear();
  ZMJRoundInfo& round = MJRound();
  // The dealer begins, that is, the player whose m_Kaze is 0.
  round.m_CurPlayer = MJPlayer(0).m_Status.m_Kaze != 0 ? 1 : 0;
  round.m_LastTumo = round.m_OpenCom = round.m_Renchan = 0;
  for (int row = 0; row < 2; ++row) {
    ZMJPlayerStatus& status = MJPlayer(row).m_Status;
    status.m_ReachPending = status.m_Reach = 0;
    status.m_Ippatsu = 0;
    status.m_TenpaiState = 0;
    status.m_ReachFuriten = 0;
    status.m_FirstTurn = 1;
    MJAI().ResetState(row);
  }
  m_Act = 0;
  m_SelList.clear();
  m_WorkList.clear();
  m_TumoHai = -1;
  m_SuteHai = 0;
  m_Winner = m_Loser = -1;
  m_AfterRiichi = 145;

  // Both notices test for equality, so they appear at exactly 5 honba and at a streak of exactly
  // 7, not beyond.
  if (MJRule()[2] == 1 && round.m_Honba == 5) MJSimpleMessage().ShowTimed(1, 463);
  if (MJRule()[32] == 1 && (MJPlayer(0).m_Status.m_Renchan == 7 || MJPlayer(1).m_Status.m_Renchan == 7))
    MJSimpleMessage().ShowTimed(4, 463);

  for (int row = 0; row < 2; ++row) {
    MJPlayer(row).m_Hand.Clear();
    MJDraw().HandClear(row);
    MJDraw().KawaClear(row);
  }
  round.ClearDora();
  MJDraw().DoraDraw();
  // Taken with empty hands and before the items of steps 50 to 52 are spent, so a replay asks for
  // them again with the old counts.
  SaveSnapshot();
  MJInfoDraw().SeatCheck();
}

void ZMJGameHost::Deal() {
  const ZMJMetaCtrl& meta = MJMetaCtrl();
  const ZMJRoundInfo& round = MJRound();
  // m_PreItem counts from 1 and the stock from 0: item 3 is passed as 2, while a refusal (0) or no
  // answer (-1) both become -1. This has to precede CreateStock, which builds the tiles that are
  // dealt below.
  MJStock().InitTemplete(meta.Difficulty, (m_PreItem > 0 ? m_PreItem : 0) - 1, round.m_ComLevel, meta.Girl);
  MJStock().CreateStock(0);
  MJStock().GetHaipai(0, MJPlayer(0).m_Hand.m_Tehai);
  MJStock().GetHaipai(1, MJPlayer(1).m_Hand.m_Tehai);
  MJStock().GetTumo(round.m_CurPlayer, MJPlayer(round.m_CurPlayer).m_Hand.m_Tumo, false);
  MJPlayer(0).m_Hand.SortTehaiWithTumo();
  MJPlayer(1).m_Hand.SortTehaiWithTumo();
  MJDraw().HandHaipai();
  PlaySe(13);
}

// Exchanges the tiles the user did not choose to keep. The list gets one entry per position in the
// hand: -1 keeps the tile there, anything else is the new tile.
void ZMJGameHost::HandChange() {
  const std::vector<int>& kept = MJSelect().GetResultList();
  const ZMJHandInfo& hand = MJPlayer(0).m_Hand;
  // 14 if the user is the dealer and already holds the first draw.
  const int size = hand.m_Tumo >= 0 ? 14 : 13;
  std::vector<HaiID> list(size, 0);
  for (int position : kept)
    if (position >= 0 && position < size) list[position] = -1;
  // Counted in the list rather than in kept, so a repeated or invalid position does no harm: of 14
  // tiles with positions 0, 1 and 1 kept, n is 2 and 12 spares are needed.
  const int n = static_cast<int>(std::count(list.begin(), list.end(), -1));
  std::vector<HaiID> spares;
  if (MJStock().GetYobiHai(0, size - n, spares) != 0 || static_cast<int>(spares.size()) != size - n) {
    // Without spare tiles the hand stays as dealt and the item is not spent.
    ErrorLogger().Out("MAIN(case 72)");
    ++MJItem().m_ItemCnt[8];
    m_Step = 80;
    return;
  }
  std::size_t next = 0;
  // Visits an entry once, so a spare whose own number is 0 is not replaced again. The check above
  // guarantees a spare for every 0.
  for (HaiID& entry : list)
    if (entry == 0) entry = spares[next++];
  MJDraw().HandChange(0, list);
  m_Step = 73;
}
