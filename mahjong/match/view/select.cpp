/*
 * Lets the user, automatic play or the computer choose an action or a tile. A Select call sets the
 * type and the first state, and ExecuteLoop is then called once per frame until it returns 0 or
 * more; the details are left in m_Result and m_ResultList. Pon, chi, kan and riichi may lead to a
 * sub-step whose states start at 100 times its number, and the item window uses the waiting state
 * plus 8. The round's check values and the recommendation must be set before a Select call, since
 * both are read there. In results a position of -1 usually means the drawn tile.
 */
#include "mahjong/match/view/select.h"

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/match/view/simple_message.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/os/frame_timer.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

ZEngineInput* Input() { return MJServices().input; }

void PlaySe(int index) {
  if (ZSeManagerInterface* se = MJServices().se) se->Play(index);
}

bool ItemsAllowed() { return !MJMeta().IsNoStack() && !MJMeta().IsFreePlay(); }

bool ButtonHeld() {
  ZEngineInput* input = Input();
  return input && (input->IsLeftPress() || input->IsRightPress());
}

bool InRiichi(int row) { return MJPlayer(row).m_Status.m_Reach > 0; }

}  // namespace

int ZMJSelect::HandSize() const { return static_cast<int>(MJPlayer(m_Row).m_Hand.m_Tehai.size()); }

// The drawn tile is kept apart from m_Tehai, so HandSize does not count it; during input its
// position equals HandSize.
bool ZMJSelect::HasDrawn() const { return MJPlayer(m_Row).m_Hand.m_Tumo >= 0; }

void ZMJSelect::Reset() {
  m_Result = -1;
  m_ResultList.clear();
  if (ItemsAllowed()) {
    Layer(kDialogLayer).ButtonSetVisible(7, true);
    Layer(kDialogLayer).ButtonSetEnable(7, false);
  }
}

// The row is reduced to 0 or 1 because it indexes the hand positions. A tile of -1 means that
// there is no discard to react to.
void ZMJSelect::StartCommon(int row, HaiID tile) {
  m_Result = -1;
  m_ResultList.clear();
  m_Row = row == 1 ? 1 : 0;
  m_SuteHai = tile;
  m_FirstPos = -1;
  m_Fallback = kFallbackNone;
}

// The buttons are set before the cursor is sent to one of them, and input is opened last.
void ZMJSelect::StartUserInput() {
  SetActionButtons(m_Type, -1);
  OsusumeIconDraw(m_Row, m_Type, -1);
  if (MJMeta().IsAutoPlay()) MouseMoveForOsusume(m_Row, m_Type, -1, false);
  m_State = 0;
  Layer(kDialogLayer).StartInput();
}

void ZMJSelect::SelectBeforeTumo(int row, HaiID tile) {
  StartCommon(row, tile);
  // Must come before the checks below are read, because it can withdraw a win that the atozuke
  // rule forbids.
  IsAtodukePreCheck(m_Row, tile);
  int n = HandSize();
  if (HasDrawn()) {
    ErrorLogger().Out("ZMJSelect::SelectBeforeTumo");
    ++n;
  }
  const ZMJRoundInfo& round = MJRound();
  if (InRiichi(m_Row)) {
    m_Type = 1;
    // In riichi a discard can only be won on. Without a win there is nothing to ask, and state 900
    // passes by itself.
    if (round.m_AgariCheck < 0) {
      m_State = 900;
      return;
    }
  } else {
    m_Type = 0;
    if (round.m_AgariCheck < 0 && round.m_PonCheck < 0 && round.m_TiiCheck < 0 && round.m_KanCheck < 0) {
      m_State = 900;
      return;
    }
  }
  // State 910 takes over the recommendation as the computer's move, unless the user plays that
  // side too.
  if (m_Row == 1 && !MJMeta().IsComSelect()) {
    m_State = 910;
    return;
  }
  m_Marks.assign(n, 0);
  StartUserInput();
}

void ZMJSelect::SelectAfterTumo(int row, const std::vector<HaiID>& calledSet) {
  StartCommon(row, -1);
  IsAtodukePreCheck(m_Row, -1);
  const int n = HandSize();
  const ZMJRoundInfo& round = MJRound();
  const bool computer = m_Row == 1 && !MJMeta().IsComSelect();
  if (InRiichi(m_Row)) {
    m_Type = 3;
    // With neither win nor kan in riichi, state 900 discards the drawn tile without asking.
    if (round.m_AgariCheck < 0 && round.m_KanCheck < 0) {
      m_State = 900;
      return;
    }
    if (computer) {
      m_State = 910;
      return;
    }
    // Under riichi only the drawn tile may go.
    m_Marks.assign(n + 1, 1);
    // A mark other than 0 blocks a tile. Index n is the drawn tile, the one left open here.
    m_Marks[n] = 0;
  } else {
    m_Type = 2;
    if (computer) {
      m_State = 910;
      return;
    }
    // After a call some discards may be barred as a swap of the called set; the marks keep them
    // from being chosen.
    ZMJAIAssist::KuikaeMark(m_Marks, m_Row, calledSet);
  }
  StartUserInput();
}

void ZMJSelect::SelectAgari(int row, bool winOnly) {
  StartCommon(row, -1);
  // Type 9 shows the continue button disabled and makes the win the default answer, while type 8
  // defaults to going on.
  m_Type = winOnly ? 9 : 8;
  if (MJRound().m_AgariCheck < 0) {
    m_State = 900;
    return;
  }
  if (m_Row == 1 && !MJMeta().IsComSelect()) {
    m_State = 910;
    return;
  }
  SetActionButtons(m_Type, -1);
  OsusumeIconDraw(m_Row, m_Type, -1);
  if (MJMeta().IsAutoPlay()) MouseMoveForOsusume(m_Row, m_Type, -1, false);
  m_State = 700;
  Layer(kDialogLayer).StartInput();
}

void ZMJSelect::SelectHandChange(int row) {
  StartCommon(row, -1);
  // Here a mark does not block a tile but records that it was clicked.
  m_Marks.assign(HandSize() + (HasDrawn() ? 1 : 0), 0);
  m_Type = 20;
  SetActionButtons(20, -1);
  OsusumeIconDraw(m_Row, 20, -1);
  m_State = 720;
  Layer(kDialogLayer).StartInput();
}

void ZMJSelect::OpenItemShop() {
  m_ItemDialog.Open(0);
  m_State = 750;
}

// Returns a button number, -1 for nothing, -2 for cancel, -3 for a click beside the buttons, or
// kDefaultAnswer. In automatic play the end of the countdown produces such an answer itself, so
// the callers treat both alike.
int ZMJSelect::ReadInput(bool automatic, int subStep) {
  ZLayerInterface& layer = Layer(kDialogLayer);
  int answer = layer.ButtonGetResult();
  ZEngineInput* input = Input();
  if (input) input->GetMousePos(m_MouseX, m_MouseY);
  // The countdown stands still while the cursor travels, so the automatic click cannot land on the
  // way.
  if (!automatic || !MJMeta().IsAutoPlay() || (input && input->IsMouseMoving())) return answer;
  const ZFrameRateManager* rate = MJServices().frameRate;
  m_AutoCountdown -= rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
  if (m_AutoCountdown >= 0) return answer;
  if (m_Fallback != kFallbackNone) {
    // A recommendation the cursor could not follow: never click blindly.
    // The cancel keeps its mark: the main step then answers by default.
    if (m_Fallback == kFallbackCancel && subStep >= 0) return -2;
    m_Fallback = kFallbackNone;
    return kDefaultAnswer;
  }
  // A focused button counts as pressed; without one it is a click at the cursor, which the caller
  // matches with a tile.
  const int focus = layer.ButtonGetFocus();
  return focus >= 0 ? focus : -3;
}

int ZMJSelect::HoverAt(int x, int y, bool drawnSlot, bool marksBlock) const {
  const int n = HandSize();
  // The hit test works relative to the hand, so the origin of the row is taken off first. It may
  // return n, the drawn slot, which counts only if a tile lies there and the caller allows it.
  const int p = ZMJDraw::GetHandHitPos(x - ZMJDraw::kHandX[m_Row], y - ZMJDraw::kHandY[m_Row], m_Row, n);
  if (p < 0) return -1;
  if (p == n && (!drawnSlot || !HasDrawn())) return -1;
  // A position without a mark counts as blocked, which also keeps the index within m_Marks.
  if (marksBlock && (p >= static_cast<int>(m_Marks.size()) || m_Marks[p] != 0)) return -1;
  return p;
}

void ZMJSelect::KeyMove(bool drawnSlot, bool marksBlock) {
  ZEngineInput* input = Input();
  if (!input || m_Row != 0) return;
  const int dir = input->GetCurDirPush();
  if (dir != 4 && dir != 6) return;
  const int n = HandSize(), step = dir == 6 ? 1 : -1;
  auto usable = [&](int p) {
    if (p == n) return drawnSlot && HasDrawn() && (!marksBlock || (p < static_cast<int>(m_Marks.size()) && !m_Marks[p]));
    return !marksBlock || (p < static_cast<int>(m_Marks.size()) && !m_Marks[p]);
  };
  const int current = HoverAt(m_MouseX, m_MouseY, drawnSlot, marksBlock);
  // Starts at the near end if no tile is under the cursor and does not wrap around. With the
  // cursor on 5 and 6 blocked, moving right lands on 7.
  for (int p = current < 0 ? (step > 0 ? 0 : n) : current + step; p >= 0 && p <= n; p += step) {
    if (!usable(p)) continue;
    int x = 0, y = 0;
    MJDraw().GetHandDrawPos(x, y, 0, p == n, p);
    input->SetMousePos(x + 108, y + 554);
    // The stored position is changed along with the cursor so that Hover finds the new tile in the
    // same frame.
    m_MouseX = x + 108;
    m_MouseY = y + 554;
    return;
  }
}

int ZMJSelect::Hover(bool drawnSlot, bool marksBlock, bool waitBox) {
  if (ZEngineInput* input = Input()) input->GetMousePos(m_MouseX, m_MouseY);
  KeyMove(drawnSlot, marksBlock);
  const int p = HoverAt(m_MouseX, m_MouseY, drawnSlot, marksBlock);
  SetHoverHai(m_Row, p);
  if (m_Row == 0 && waitBox) MJDraw().MatiDrawLoop(p);
  return p;
}

// A box of 56 by 60 pixels over the place of the drawn tile, used for a pass while no tile has
// been drawn.
bool ZMJSelect::InDrawnSlot(int x, int y) const {
  int sx = 0, sy = 0;
  MJDraw().GetHandDrawPos(sx, sy, 0, true, HandSize());
  return x >= sx + 73 && x < sx + 129 && y >= sy + 507 && y < sy + 567;
}

// Ends the choice and takes down its marks, buttons and icons. The state stays as it is, so the
// caller has to stop at this answer; the next Select call sets the state anew.
int ZMJSelect::Finish(int result, const std::vector<int>& list) {
  m_Result = result;
  m_ResultList = list;
  MJDraw().MatiDrawSetHand(0, 0, nullptr);
  ShowMarks(m_Row, false);
  SetHoverHai(m_Row, -1);
  SetActionButtons(-1, -1);
  OsusumeIconDraw(m_Row, -1, -1);
  Layer(kDialogLayer).EndInput();
  return result;
}

void ZMJSelect::EnterSubStep(int step, int state) {
  ShowMarks(m_Row, true);
  SetActionButtons(m_Type, step);
  OsusumeIconDraw(m_Row, m_Type, step);
  if (MJMeta().IsAutoPlay()) MouseMoveForOsusume(m_Row, m_Type, step, false);
  PlaySe(0);
  m_State = state;
}

void ZMJSelect::CancelSubStep(int step) {
  // A cancel that automatic play gave up on leads to the default answer.
  const bool gaveUp = m_Fallback == kFallbackCancel;
  // The flag above is read first because MouseMoveForOsusume may change m_Fallback further down.
  m_FirstPos = -1;
  const int n = HandSize();
  // Pon and chi happen without a drawn tile, kan and riichi with one, which needs a mark of its
  // own.
  m_Marks.assign(step == 2 || step == 3 ? n : n + 1, 0);
  MJDraw().HandDraw(m_Row, &m_Marks, 1);
  SetHoverHai(m_Row, -1);
  SetActionButtons(m_Type, -1);
  OsusumeIconDraw(m_Row, m_Type, -1);
  // Sending the cursor to the recommended button again would enter the same sub-step and fail
  // again, so the default answer is prepared instead.
  if (gaveUp) {
    m_Fallback = kFallbackDefault;
    m_AutoCountdown = 250;
  } else if (MJMeta().IsAutoPlay()) {
    MouseMoveForOsusume(m_Row, m_Type, -1, false);
  }
  m_State = 0;
}

void ZMJSelect::OpenItem(int state) {
  m_ItemDialog.Open(1);
  // Input is closed so that clicks in the window do not reach the buttons below; ExecuteLoop opens
  // it again afterwards.
  Layer(kDialogLayer).EndInput();
  m_State = state;
}

// Compares kinds and not IDs, because the copies of one tile differ in ID. The drawn tile is added
// last, as -1.
std::vector<int> ZMJSelect::KindPositions(int kind, bool withDrawn) const {
  const ZMJHandInfo& hand = MJPlayer(m_Row).m_Hand;
  std::vector<int> list;
  for (int i = 0; i < static_cast<int>(hand.m_Tehai.size()); ++i)
    if (zvn::HaiKind(hand.m_Tehai[i]) == kind) list.push_back(i);
  if (withDrawn && hand.m_Tumo >= 0 && zvn::HaiKind(hand.m_Tumo) == kind) list.push_back(-1);
  return list;
}

int ZMJSelect::ExecuteLoop() {
  switch (m_State) {
    case 0:
      // Holds back until the button of an earlier click is released, otherwise it could count as
      // an answer here.
      if (ButtonHeld()) return -1;
      if (m_Row == 0) {
        ZMJAIAssist::TenpaiCheck(0);
        MJDraw().MatiDrawSetHand(ZMJDraw::kHandX[0], ZMJDraw::kHandY[0], &MJPlayer(0));
      }
      ShowMarks(m_Row, true);
      m_State = 1;
      return -1;
    case 1:
      return MainChoice();
    case 9:
    case 209:
    case 309:
    case 409:
    case 509:
    case 709:
    case 729:
      if (m_ItemDialog.ExecuteLoop() >= 0) {
        Layer(kDialogLayer).StartInput();
        // Returns to the state that opened the window: 9 to 1, 209 to 201, 729 to 721.
        m_State -= 8;
      }
      return -1;
    case 200: {
      std::vector<int> list;
      ZMJAIAssist::PonMark(m_Marks, list, m_Row, m_SuteHai);
      // A filled list already settles which tiles are used, so the sub-step is skipped. Chi and
      // kan do the same.
      if (!list.empty()) return Finish(2, list);
      EnterSubStep(2, 201);
      return -1;
    }
    case 201:
      return TwoTileChoice(2);
    case 300: {
      std::vector<int> list;
      ZMJAIAssist::TiiMark(m_Marks, list, m_Row, m_SuteHai, -1);
      if (!list.empty()) return Finish(3, list);
      EnterSubStep(3, 301);
      return -1;
    }
    case 301:
      return TwoTileChoice(3);
    case 400: {
      std::vector<int> list;
      ZMJAIAssist::KanMarkAfterTumo(m_Marks, list, m_Row);
      if (!list.empty()) return Finish(4, list);
      EnterSubStep(4, 401);
      return -1;
    }
    case 401:
      return TileChoice(4);
    case 500: {
      std::vector<int> list;
      // The list is not looked at: the riichi discard is chosen by the user even if there is just
      // one.
      ZMJAIAssist::ReachMark(m_Marks, list, m_Row);
      EnterSubStep(5, 501);
      return -1;
    }
    case 501:
      return TileChoice(5);
    case 700:
      if (!ButtonHeld()) m_State = 701;
      return -1;
    case 701: {
      const int answer = ReadInput(true, -1);
      int result = -1;
      // The default answer wins if winning is the only option and continues otherwise.
      if (answer == 1 || (answer == kDefaultAnswer && m_Type == 9))
        result = 1;
      else if (answer == 6 || answer == kDefaultAnswer)
        result = 0;
      else if (answer == 7 && ItemsAllowed())
        OpenItem(709);
      if (result < 0) return -1;
      m_Result = result;
      m_ResultList.clear();
      SetActionButtons(-1, -1);
      OsusumeIconDraw(m_Row, -1, -1);
      Layer(kDialogLayer).EndInput();
      return result;
    }
    case 720:
      if (ButtonHeld()) return -1;
      MJSimpleMessage().Show(0, 463);
      m_State = 721;
      return -1;
    case 721:
      return HandChangeChoice();
    case 750:
      if (m_ItemDialog.ExecuteLoop() < 0) return -1;
      m_Result = -1;
      m_State = -1;
      return 0;
    case 900:
      m_ResultList.clear();
      // Type 3 has a drawn tile that must be discarded, answer 6 with -1; the other types simply
      // pass with 0.
      if (m_Type == 3) {
        m_Result = 6;
        m_ResultList.push_back(-1);
      } else {
        m_Result = 0;
      }
      return m_Result;
    case 910:
      m_Result = m_OsusumeAct;
      m_ResultList = m_OsusumeList;
      return m_Result;
    default:
      // The 0 returned here is not a pass; m_Result of -1 tells the two apart.
      m_Result = -1;
      return 0;
  }
}

int ZMJSelect::MainChoice() {
  // Types 0 and 1 answer a discard, so no tile of the hand can be picked.
  const bool tiles = m_Type == 2 || m_Type == 3;
  const int p = tiles ? Hover(true, true, true) : -1;
  if (!tiles && m_Row == 0) MJDraw().MatiDrawLoop(-1);
  const int answer = ReadInput(true, -1);
  if (answer == -1) return -1;
  if (answer == 7 && ItemsAllowed()) {
    OpenItem(9);
    return -1;
  }
  const int n = HandSize();
  int result = -1;
  std::vector<int> list;
  switch (m_Type) {
    case 0:
    case 1:
      if (answer == 1) {
        result = 1;
      } else if (m_Type == 0 && answer == 2) {
        m_State = 200;
      } else if (m_Type == 0 && answer == 3) {
        m_State = 300;
      } else if (m_Type == 0 && answer == 4) {
        result = 4;
        // An open kan uses the tiles in hand that match the discard; the discard itself is not in
        // the list.
        list = KindPositions(zvn::HaiKind(m_SuteHai), false);
      } else if (answer == -2 || answer == kDefaultAnswer) {
        // Cancel means a pass here. With types 2 and 3 it has no effect, since a tile must be
        // discarded.
        result = 0;
      } else if (answer == -3 && (m_Row == 1 || InDrawnSlot(m_MouseX, m_MouseY))) {
        result = 0;
      }
      break;
    case 2:
      if (answer == 1) {
        result = 1;
      } else if (answer == 4) {
        m_State = 400;
      } else if (answer == 5) {
        m_State = 500;
      } else if (answer == -3 && p >= 0) {
        result = 6;
        list = {p == n ? -1 : p};
      } else if (answer == kDefaultAnswer) {
        result = 6;
        list = {-1};
      }
      break;
    case 3:
      if ((answer == -3 && p == n) || answer == kDefaultAnswer) {
        result = 6;
        list = {-1};
      } else if (answer == 1) {
        result = 1;
      } else if (answer == 4) {
        result = 4;
        // In riichi the kan is formed with the drawn tile, so no choice is needed: its matches in
        // hand, then -1 for itself.
        list = KindPositions(zvn::HaiKind(MJPlayer(m_Row).m_Hand.m_Tumo), false);
        list.push_back(-1);
      }
      break;
    default:
      break;
  }
  // IsAtoduke logs an error when no win is possible, so the check value is tested before it is
  // called.
  if (result == 1 && MJRound().m_AgariCheck >= 0 && IsAtoduke(m_Row, m_SuteHai)) {
    // A win the atozuke rule forbids: told, and the choice goes on.
    MJSimpleMessage().ShowTimed(3, 463);
    return -1;
  }
  return result >= 0 ? Finish(result, list) : -1;
}

// Handles what the sub-steps have in common and returns true just for a click on an open tile. In
// the other cases the caller returns -1, and any change of state has been made here.
bool ZMJSelect::SubStepClick(int step, bool drawnSlot, int& position) {
  position = Hover(drawnSlot, true, true);
  const int answer = ReadInput(true, step);
  if (answer == 7 && ItemsAllowed()) {
    OpenItem(step * 100 + 9);
  } else if (answer == -2) {
    CancelSubStep(step);
  } else {
    return answer == -3 && position >= 0;
  }
  return false;
}

int ZMJSelect::TwoTileChoice(int step) {
  int t = -1;
  if (!SubStepClick(step, false, t)) return -1;
  std::vector<std::uint8_t> flags(HandSize(), 0);
  if (t != m_FirstPos && m_FirstPos >= 0) {
    // Raises both tiles for the last drawing before the pair is handed over.
    flags[m_FirstPos] = 1;
    flags[t] = 1;
    MJDraw().HandDraw(m_Row, &flags, 1);
    return Finish(step, {m_FirstPos, t});
  }
  // The first tile, or the first tile again, which drops it.
  m_FirstPos = m_FirstPos < 0 ? t : -1;
  if (m_FirstPos >= 0) flags[t] = 1;
  MJDraw().HandDraw(m_Row, &flags, 1);
  if (step == 3) {
    std::vector<int> scratch;
    // Which tiles can complete the run depends on the first one, so the marks are worked out again
    // when it is picked and when it is dropped.
    ZMJAIAssist::TiiMark(m_Marks, scratch, m_Row, m_SuteHai, m_FirstPos);
    ShowMarks(m_Row, true);
  }
  if (MJMeta().IsAutoPlay()) MouseMoveForOsusume(m_Row, m_Type, step, m_FirstPos >= 0);
  return -1;
}

int ZMJSelect::TileChoice(int step) {
  int p = -1;
  if (!SubStepClick(step, true, p)) return -1;
  const int n = HandSize();
  // Riichi needs just the discard, whereas for kan the clicked tile stands for its whole kind and
  // the drawn tile is included.
  if (step == 5) return Finish(5, {p == n ? -1 : p});
  const ZMJHandInfo& hand = MJPlayer(m_Row).m_Hand;
  return Finish(4, KindPositions(zvn::HaiKind(p == n ? hand.m_Tumo : hand.m_Tehai[p]), true));
}

int ZMJSelect::HandChangeChoice() {
  const int p = Hover(true, false, false);
  const int answer = ReadInput(false, -1);
  if (answer == 7 && ItemsAllowed()) {
    OpenItem(729);
    return -1;
  }
  if (answer == -3 && p >= 0) {
    // A second click takes the choice back. p fits m_Marks, as the drawn slot is hit only if it
    // holds a tile.
    m_Marks[p] = m_Marks[p] ? 0 : 1;
    MJDraw().HandDraw(m_Row, &m_Marks, 6);
    return -1;
  }
  // Cancel is the confirmation in this mode.
  if (answer != -2) return -1;
  m_Result = 0;
  m_ResultList.clear();
  // Collects the tiles that were not clicked: of five, with 1 and 3 clicked, the list is 0, 2, 4.
  // The drawn tile appears under its index n, not as -1.
  for (int i = 0; i < static_cast<int>(m_Marks.size()); ++i)
    if (!m_Marks[i]) m_ResultList.push_back(i);
  SetHoverHai(m_Row, -1);
  SetActionButtons(-1, -1);
  Layer(kDialogLayer).EndInput();
  MJSimpleMessage().Show(-1, 463);
  return 0;
}

// True if the win exists but the atozuke rule forbids it; a nonzero rule 0 switches the check off.
bool ZMJSelect::IsAtoduke(int row, HaiID tile) {
  if (MJRule()[0] != 0) return false;
  const ZMJPlayerInfo& player = MJPlayer(row);
  ZMJHandInfo hand = player.m_Hand;
  // For a win on a discard the tile is put into a copy of the hand as if drawn, so the player's
  // real hand is not changed.
  if (hand.m_Tumo < 0) {
    hand.m_Tumo = tile;
    hand.m_AgariType = 1;
  }
  ZMJHandInfo evaluated;
  if (ZMJAIAssist::CalcBestAgari(hand, player.m_Status, evaluated) != 0) {
    ErrorLogger().Out("%s", "ZMJSelect::IsAtoduke(アガリ不可なのに先付けチェックが呼ばれた)"_sj);
    PlaySe(14);
    return false;
  }
  return ZMJAIAssist::SakidukeCheck(hand, player.m_Status, evaluated) < 0;
}

void ZMJSelect::IsAtodukePreCheck(int row, HaiID tile) {
  // Covers choices made without the user. A user who picks a forbidden win is told by MainChoice
  // instead.
  const bool byAi = (row == 1 && !MJMeta().IsComSelect()) || MJMeta().IsAutoPlay();
  ZMJRoundInfo& round = MJRound();
  if (!byAi || round.m_AgariCheck < 0 || !IsAtoduke(row, tile)) return;
  if (m_OsusumeAct == 1)
    ErrorLogger().Out("%s", "ZMJSelect::IsAtodukePreCheck 後付けなのにＡＩがアガリをオススメ行動にしている"_sj);
  round.m_AgariCheck = -1;
}

void ZMJSelect::SetActionButtons(int type, int step) {
  ZLayerInterface& layer = Layer(kDialogLayer);
  const ZMJRoundInfo& round = MJRound();
  // During a sub-step the buttons stay visible but disabled, so the action cannot be switched
  // without a cancel.
  const bool free = step < 0;
  auto button = [&](int b, bool enable) {
    layer.ButtonSetVisible(b, true);
    layer.ButtonSetEnable(b, enable && free);
  };
  switch (type) {
    case 0:
    case 1:
      // Buttons 1 and 4 are shared by several types and change places with them, so each type sets
      // their positions anew.
      layer.ButtonSetPos(1, 628, 407);
      layer.ButtonSetPos(4, 748, 407);
      button(1, round.m_AgariCheck >= 0);
      button(2, type == 0 && round.m_PonCheck >= 0);
      button(3, type == 0 && round.m_TiiCheck >= 0);
      button(4, type == 0 && round.m_KanCheck >= 0);
      break;
    case 2:
      layer.ButtonSetPos(1, 668, 407);
      layer.ButtonSetPos(4, 748, 407);
      button(1, round.m_AgariCheck >= 0);
      button(5, round.m_ReachCheck >= 0);
      button(4, round.m_KanCheck >= 0);
      break;
    case 3:
      layer.ButtonSetPos(1, 668, 407);
      layer.ButtonSetPos(4, 708, 407);
      button(1, round.m_AgariCheck >= 0);
      button(4, round.m_KanCheck >= 0);
      break;
    case 8:
    case 9:
      layer.ButtonSetPos(1, 668, 407);
      button(1, true);
      button(6, type == 8);
      break;
    case 20:
      break;
    default:
      for (int b = 1; b <= 6; ++b) layer.ButtonSetVisible(b, false);
      layer.SetDrawPattern(26, -1);
      layer.ButtonSetEnable(7, false);
      return;
  }
  // The item window stays at hand during the sub-steps too.
  layer.ButtonSetEnable(7, ItemsAllowed());
  if (step < 0) {
    layer.SetDrawPattern(26, -1);
    return;
  }
  // Finds the button of the running sub-step for pattern 26: with type 0, chi is step 3 and gives
  // 628 + 80 = 708.
  int x = -1;
  if (type == 0 || type == 1) {
    if (step >= 1 && step <= 4) x = 628 + 40 * (step - 1);
  } else if (type == 2) {
    x = step == 4 ? 748 : step == 5 ? 708 : -1;
  } else if (type == 3 && step == 4) {
    x = 708;
  }
  if (x < 0) {
    layer.SetDrawPattern(26, -1);
    return;
  }
  layer.SetDrawPattern(26, 17 + step);
  layer.SetDrawPatternPos(26, x, 407);
}

void ZMJSelect::SetHoverHai(int row, int position) {
  // Called every frame, so it does nothing until the tile under the cursor changes.
  if (position == m_HoverPos) return;
  ZLayerInterface& layer = Layer(kDialogLayer);
  m_HoverPos = position;
  if (position < 0) {
    layer.SetDrawPattern(21, -1);
    layer.SetDrawPattern(22, -1);
    return;
  }
  row = row == 1 ? 1 : 0;
  int x = 0, y = 0;
  // HandSize reads m_Row, so row has to be the row that is choosing.
  MJDraw().GetHandDrawPos(x, y, row, position == HandSize(), position);
  x += row == 0 ? 78 : 253;
  y += row == 0 ? 504 : -11;
  layer.SetDrawPattern(21, row == 0 ? 110 : 120);
  layer.SetDrawPatternPos(21, x, y);
  layer.SetDrawPattern(22, 121);
  layer.SetDrawPatternPos(22, x, y);
}

void ZMJSelect::ShowMarks(int row, bool show) {
  ZLayerInterface& layer = Layer(kEffectLayer);
  row = row == 1 ? 1 : 0;
  if (!show) {
    for (int h = 0; h < ZMJDraw::kHandHandles; ++h) layer.AnimPlay(h, -1);
    return;
  }
  const int n = static_cast<int>(MJPlayer(row).m_Hand.m_Tehai.size());
  // Handles are matched to positions one to one, and marks beyond the handles are not drawn. An
  // open tile clears its handle, which removes a mark from an earlier step.
  for (int i = 0; i < static_cast<int>(m_Marks.size()) && i < ZMJDraw::kHandHandles; ++i) {
    if (!m_Marks[i]) {
      layer.AnimPlay(i, -1);
      continue;
    }
    int x = 0, y = 0;
    MJDraw().GetHandDrawPos(x, y, row, i == n, i);
    layer.AnimSet(i, row == 0 ? 120 : 121);
    layer.AnimSetPos(i, x + ZMJDraw::kHandX[row], y + ZMJDraw::kHandY[row]);
    layer.AnimStart(i);
  }
}
