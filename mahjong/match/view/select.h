// The selection every decision of either player passes through: the answer
// to a discard, the turn after a draw, both under riichi, the two win
// confirmations and the tile exchange. The computer player writes its
// recommended action and positions first; a start operation begins the
// selection and ExecuteLoop runs once per frame until it returns an action
// word of 0 or more (0 pass, 1 win, 2 pon, 3 chi, 4 kan, 5 riichi, 6
// discard), the chosen positions then being in the result list (-1 the
// drawn tile). The computer's choice comes back unchanged unless the user
// decides for it; for the user the recommendation drives the icons under
// Assist and the automatic clicks under AutoPlay.
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/match/view/item_dialog.h"
#include "mahjong/rules/mj_types.h"

class ZMJSelect {
 public:
  static constexpr int kDialogLayer = 11;
  static constexpr int kEffectLayer = 10;

  void Reset();
  void SelectBeforeTumo(int row, HaiID tile);
  // calledSet: the tiles of the set just called, empty after a draw.
  void SelectAfterTumo(int row, const std::vector<HaiID>& calledSet);
  void SelectAgari(int row, bool winOnly);
  // The result list holds the kept positions in ascending order, the
  // drawn tile as the hand size.
  void SelectHandChange(int row);
  void OpenItemShop();
  // -1 while undecided, else the action word; 0 with result -1 when idle.
  int ExecuteLoop();

  // The prompts, which never run beside a selection. A message prompt
  // (kind 10) with a title and one or two answer buttons (second -1 none);
  // under AutoPlay it answers m_OsusumeAct unseen.
  void InitDialog(int title, int first, int second);
  // Item 8..15: a yes/no prompt for that item (kind 11); item 0..7: the
  // list of the held items 0..7 (kind 12). Suppressed (answer 0 at once)
  // by the flag, when nothing is held, when items are not allowed and
  // under AutoPlay.
  void InitItemDialog(bool suppress, int item);
  // -1 while open, else the answer: 1 or 0 for a message, the item number
  // (index + 1) or 0 for an item prompt.
  int DialogExecuteLoop();
  // The item picture on the effect layer: item -1 hides it; progress a of
  // total b slides its two copies together while it fades in.
  void ItemInfoDraw(int item, int a, int b);
  int GetDialogItem() const { return m_DialogItem; }

  bool IsAtoduke(int row, HaiID tile);
  void IsAtodukePreCheck(int row, HaiID tile);
  void SetActionButtons(int type, int step);
  void SetHoverHai(int row, int position);
  void ShowMarks(int row, bool show);

  // Recommendation icons and automatic play.
  void OsusumeIconDraw(int row, int type, int step);
  void MouseMoveForOsusume(int row, int type, int step, bool second);
  void MoveMouseToHai(int row, int position);
  void OsusumeIconAt(int pattern, int x, int y);
  void OsusumeIconOnHai(int pattern, int row, int position);

  int GetResult() const { return m_Result; }
  const std::vector<int>& GetResultList() const { return m_ResultList; }
  int GetState() const { return m_State; }
  int GetAutoCountdown() const { return m_AutoCountdown; }

  // Written by the computer player (or the match) before a selection.
  int m_OsusumeAct = 0;
  std::vector<int> m_OsusumeList;

 private:
  // What automatic play answers for a recommendation it cannot follow.
  enum Fallback { kFallbackNone, kFallbackCancel, kFallbackDefault };
  // An answer of its own beside the button results: the default answer
  // of the main step.
  static constexpr int kDefaultAnswer = -100;

  void StartCommon(int row, HaiID tile);
  void StartUserInput();
  int HandSize() const;
  bool HasDrawn() const;
  // The answer of layer 11 this frame, with the automatic click; auto off
  // for the tile exchange.
  int ReadInput(bool automatic, int subStep);
  // The position under the cursor: -1 outside, for the empty drawn-tile
  // slot, for the drawn-tile slot unless allowed, and for a marked tile
  // when marks block.
  int HoverAt(int x, int y, bool drawnSlot, bool marksBlock) const;
  // The left and right keys move the cursor over the usable tiles.
  void KeyMove(bool drawnSlot, bool marksBlock);
  int Hover(bool drawnSlot, bool marksBlock, bool waitBox);
  bool InDrawnSlot(int x, int y) const;
  int Finish(int result, const std::vector<int>& list);
  void EnterSubStep(int step, int state);
  void CancelSubStep(int step);
  void OpenItem(int state);
  int MainChoice();
  // The hover, the item button and the cancel of a sub-step; true for a
  // click on a usable position.
  bool SubStepClick(int step, bool drawnSlot, int& position);
  int TwoTileChoice(int step);
  int TileChoice(int step);
  int HandChangeChoice();
  std::vector<int> KindPositions(int kind, bool withDrawn) const;
  void HidePatterns(int first);
  // The main step's recommended control: an action button's x, or a tile
  // (-1 the drawn-tile slot), or the code of an uncovered recommendation;
  // false for a type without recommendations.
  bool MainTarget(int type, int& button, int& tile, const char*& code) const;
  // Logs an uncovered recommendation of the cursor move and chooses what
  // the automatic click answers instead.
  void AutoUncovered(const char* text, int step);

  static constexpr int kDialogEntries = 10;
  void DialogOpening();
  int DialogAnswer();
  void DialogHover();
  void DialogClose();

  int m_Result = -1;
  std::vector<int> m_ResultList;
  int m_Progress = 0;
  int m_DialogItem = -1;
  int m_EntryCnt = 0;
  int m_EntryButton[kDialogEntries] = {};
  int m_EntryImage[kDialogEntries] = {};
  int m_EntryNumber[kDialogEntries] = {};
  int m_DialogX = 0;
  int m_DialogY[kDialogEntries + 1] = {};
  int m_State = -1;
  int m_Row = 0;
  int m_Type = -1;
  std::vector<std::uint8_t> m_Marks;
  HaiID m_SuteHai = -1;
  int m_FirstPos = -1;
  int m_HoverPos = -1;
  ZMJItemDialog m_ItemDialog;
  int m_AutoCountdown = 0;
  Fallback m_Fallback = kFallbackNone;
  int m_MouseX = 0, m_MouseY = 0;
};

ZMJSelect& MJSelect();
