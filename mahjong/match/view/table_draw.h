// The table view: both hands with their called sets, the rivers, the dice,
// the dora stacks and the wait box, all as animation handles of layer 2
// (the tiles) and layer 5 (the pop-ups). It keeps no game state of its
// own: it reads the player records and the round state when asked to draw.
// Operations that start an animation return at once; the match then runs
// the matching loop once per frame until it reports -1.
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/rules/mj_ai.h"
#include "mahjong/rules/mj_records.h"

class ZMJDraw : public ZMJHandDrawPos {
 public:
  static constexpr int kTileLayer = 2;
  static constexpr int kPopupLayer = 5;
  static constexpr int kHandHandles = 20;
  // Per row (0 the user, 1 the computer).
  static constexpr int kHandBase[2] = {60, 80};
  static constexpr int kHandX[2] = {81, 261};
  static constexpr int kHandY[2] = {507, 10};
  static constexpr int kRiseOffset[2] = {-32, -24};
  static constexpr int kPutOffset[2] = {-14, 10};
  static constexpr int kKawaX[2] = {14, 756};
  static constexpr int kKawaY[2] = {374, 167};
  static constexpr int kKawaFaceBase[2] = {280, 320};
  static constexpr int kKawaSlide[2] = {80, -80};
  static constexpr int kKawaHandles = 30;
  static constexpr int kMatiCell = 97;

  // ---- tile images ----
  // The face of a tile: red fives on faces 0, 10 and 20, 38 the back.
  static int HaiFace(HaiID tile);
  // The image of a hand tile of the row in a variant of the animation
  // slots (0 none, below 0 plain, 1 to 5 the variants, 6 and up the backs);
  // -1 for no image.
  static int HandAnimImage(int row, HaiID tile, int variant);
  // The image of a hand tile drawn in a mode (below 0 plain, 0 flagged
  // tiles hidden, 1 to 5 flagged variants, 6 and up flagged backs).
  static int HandDrawImage(int row, HaiID tile, int mode, bool flagged);
  // The computer's hand shows its faces (ComOpen or the item's flag).
  static bool IsComHandOpen();

  // ---- geometry ----
  // layout 0 the user's hand, 1 the computer's, 2 the user's raised; the
  // drawn tile stands at position n with its own shift.
  void GetHandDrawPos(int& x, int& y, int layout, bool drawn, int index) const override;
  // The position under a point relative to the hand origin: 0 .. n-1, n
  // for the drawn-tile slot, -1 none.
  static int GetHandHitPos(int x, int y, int layout, int n);
  // Tile i of set k: its point relative to the hand origin, its variant
  // and whether it lies face down; false when k or i is out of range.
  static bool GetMentuDrawPos(int& x, int& y, int& variant, bool& faceDown, int layout,
                              const std::vector<ZMJMentu>& sets, int k, int i);

  // ---- hands ----
  // flags: one byte per position with the drawn tile last; null for none.
  void HandDrawUnder(int base, int x, int y, int extraY, int layout, const ZMJHandInfo* hand,
                     const std::vector<std::uint8_t>* flags, int mode, int dx, int dy);
  void HandDraw(int row, const std::vector<std::uint8_t>* flags, int mode);
  void HandRedraw(int row);
  void HandOpen(int row);
  void HandClose(int row);
  void HandClear(int row);
  void ClearHandles(int base);
  void HandAnimSet(int row, int position, int counter, int variant, bool visible);
  void HandTumo(int row, HaiID tile);
  void HandHaipai();
  // positions: -1 or the hand size for the drawn tile.
  void HandPuts(int row, const std::vector<int>& positions, bool faceDown);
  void HandPut(int row, const std::vector<std::uint8_t>& flags, bool faceDown);
  // The tile exchange: 14 entries (13 without a drawn tile), -1 keeps the
  // tile, the last entry the drawn tile.
  void HandChange(int row, const std::vector<HaiID>& tiles);
  void HandErase(int row, int position);
  void HandFadeOut();
  // 0 while animating, -1 when idle or finished.
  int HandExecuteLoop();
  int GetHandState() const { return m_HandState; }

  // ---- rivers ----
  bool GetKawaDrawPos(int& x, int& y, int& image, int row, const std::vector<ZMJKawaHai>& river, int n) const;
  void KawaAdd(int row, HaiID tile, bool riichi);
  int KawaExecuteLoop();
  void KawaDrawTile(int base, int x, int y, int row, const std::vector<ZMJKawaHai>& river, int n);
  void KawaMarkTaken(int row);
  void KawaHideLast(int row);
  void KawaClear(int row);
  void KawaClearHandles(int row);
  void KawaFadeOut();

  // ---- dice ----
  void DiceInit();
  int DiceExecuteLoop();
  void DiceHide();
  int GetDiceValue(int i) const { return m_DiceValue[i]; }
  int GetDiceSum() const { return m_DiceValue[0] + m_DiceValue[1]; }

  // ---- dora ----
  // kind 0 the dora faces, 1 the stacks turned for the reveal, 2 the
  // ura-dora shown; lift b raises the dora tiles, c the lower ones.
  void DoraDrawUnder(int base, int kind, int b, int c);
  void DoraDraw();
  void UraDoraStart(bool riichi);
  int UraDoraExecuteLoop();

  // ---- wait box ----
  // A copy of the player's record is kept; null releases the box.
  void MatiDrawSetHand(int x, int y, const ZMJPlayerInfo* player);
  void MatiDrawLoop(int position);
  // Builds cell 97 of layer 5; its width, 0 when there are no waits.
  int MatiDrawConstruct(const std::vector<int>& waits, const std::vector<int>& counts, bool furiten);

  // ---- win screen (layer 8) ----
  static constexpr int kYakuLayer = 8;
  // Cells 18 and 19 and handles 18 to 21 are the screen's own.
  static constexpr int kMaxYakuLines = 18;
  // Builds the lines of a scoring evaluation and arms the screen; a block
  // without points or with a status above 0 is refused with a log line.
  void InitYakuDraw(const ZMJYakuInfo& info, bool dealer, bool autoClose);
  // 0 while running, -1 when idle or done.
  int ExecuteLoopYakuDraw();
  // Closes on a click, under AutoPlay after 2.5 seconds.
  void CloseYakuDraw();
  int GetYakuState() const { return m_YakuState; }
  const std::vector<int>& GetYakuList() const { return m_YakuList; }

  // ---- debug views ----
  // The evaluation of a hand on layer 3, handles base to base + 79.
  void DebugYakuDraw(int base, int x, int y, int row, const ZMJHandInfo* hand, bool setMarks);
  // A raised hand on layer 2 with the winning tile marked.
  void DebugHandDraw(int base, int x, int y, const ZMJHandInfo* hand);
  // The round's status row on layer 4; a marker below 0 hides marker 15.
  void DebugRoundDraw(int marker, int value, int first, int second);
  // Two digits, a marker (1 to 3) and a row mark (below 0 none) on layer 4.
  void DebugMarkDraw(int a, int b, int marker, int row);
  // The stacked wall on layer 3.
  void DebugStockDraw(int x, int y, bool flag);

 private:
  struct Slot {
    int counter = -1;
    int handle = -1;
    int x = 0;
    int y = 0;
  };
  void FreeSlots();
  // Rise-in (in) or rise-out of one slot's tile by its counter.
  void RiseCurve(int row, const Slot& slot, bool in);
  // How a rising slot ends: shown at its target, or rising out hidden or cleared.
  enum RiseEnd { kRiseInEnd, kRiseOutHidden, kRiseOutCleared };
  // Steps the active slots by step; false when none is left.
  bool StepRise(int step, RiseEnd end);
  int Elapsed() const;
  bool RightHeld() const;
  void FlagAll(int row, std::vector<std::uint8_t>& flags) const;
  void KawaRedrawLast(int row);

  Slot m_Slot[2 * kHandHandles];
  int m_HandState = -1;
  int m_HandTimer = 0;
  std::vector<HaiID> m_Change;
  int m_ChangeRow = 0;

  int m_KawaState = -1;
  int m_KawaRow = 0;
  int m_KawaCounter = 0;
  int m_KawaHandle = -1;
  int m_KawaX = 0, m_KawaY = 0;

  int m_DiceState = -1;
  int m_DiceValue[2] = {1, 1};
  int m_DiceFace[2] = {0, 0};
  int m_DiceS = 0, m_DiceR = 0, m_DiceBounce = 0;

  int m_UraState = -1;
  int m_UraCounter = 0;
  int m_UraTimer = 0;

  // One step of the win screen; fast completes it at once.
  int YakuStep(bool fast);
  void YakuLineCell(int cell, int slot, int value);
  void YakuScoreCells(const ZMJYakuInfo& info, bool dealer);

  int m_YakuState = -1;
  int m_YakuCounter = 0;
  int m_YakuIndex = 0;
  int m_YakuLimit = 0;
  bool m_YakuAutoClose = false;
  bool m_YakuSkip = false;
  std::vector<int> m_YakuList;

  ZMJPlayerInfo m_MatiPlayer;
  int m_MatiX = 0, m_MatiY = 0;
  int m_MatiState = -1;
  int m_MatiHover = -1;
  int m_MatiWidth = 0;
  int m_MatiFrame = 0;
};

ZMJDraw& MJDraw();
