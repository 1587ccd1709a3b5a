// The message and item prompts of the selection: entries grow in from the
// middle of the table on the effect layer, then the title, the answer
// buttons and the counts stand on the dialog layer until an answer.
#include "mahjong/match/view/select.h"

#include <algorithm>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

constexpr int kMessageKind = 10;
constexpr int kItemKind = 11;
constexpr int kItemListKind = 12;
// Entries use effect-layer handles 20 to 29, one per kDialogEntries slot, and the item pictures
// use 30 to 33, so an eleventh entry would land on the first picture.
constexpr int kEntryHandle = 20;
constexpr int kPictureHandle = 30;
constexpr int kItemButton = 7;
constexpr int kDeclineButton = 19;
// The answer of a right click.
constexpr int kCancel = -2;

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

bool ItemsAllowed() { return !MJMeta().IsNoStack() && !MJMeta().IsFreePlay(); }

// An item outside 0 to 15 counts as none held, which keeps the index inside the range used here.
int HeldCount(int item) { return item >= 0 && item < 16 ? MJItem().m_ItemCnt[item] : 0; }

}  // namespace

// Slot 0 is the title and has no button; the answers start at slot 1. The number passed for a
// button decides what DialogAnswer returns: 1 becomes button 21 and answers 1, while 0 and 2
// become buttons 20 and 22 and answer 0.
void ZMJSelect::InitDialog(int title, int first, int second) {
  std::fill(std::begin(m_EntryButton), std::end(m_EntryButton), -1);
  std::fill(std::begin(m_EntryImage), std::end(m_EntryImage), -1);
  std::fill(std::begin(m_EntryNumber), std::end(m_EntryNumber), -1);
  m_Row = -1;
  m_Type = kMessageKind;
  m_SuteHai = -1;
  if (MJMeta().IsAutoPlay()) {
    m_State = 820;
    return;
  }
  m_EntryImage[0] = 100 + title;
  m_EntryButton[1] = 20 + first;
  m_EntryImage[1] = 80 + 2 * first;
  m_EntryCnt = 2;
  if (second >= 0) {
    m_EntryButton[2] = 20 + second;
    m_EntryImage[2] = 80 + 2 * second;
    m_EntryCnt = 3;
  }
  m_DialogItem = -1;
  m_State = 800;
}

// State 800 is reached only when the prompt may open and something is held. Otherwise control
// falls through to 810, which answers 0 on the next DialogExecuteLoop call, so the caller polls
// the same way in both cases.
void ZMJSelect::InitItemDialog(bool suppress, int item) {
  std::fill(std::begin(m_EntryButton), std::end(m_EntryButton), -1);
  std::fill(std::begin(m_EntryImage), std::end(m_EntryImage), -1);
  std::fill(std::begin(m_EntryNumber), std::end(m_EntryNumber), -1);
  m_Row = -1;
  m_SuteHai = -1;
  const bool open = ItemsAllowed() && !suppress && !MJMeta().IsAutoPlay();
  if (item > 7) {
    m_Type = kItemKind;
    if (open && HeldCount(item) > 0) {
      m_EntryImage[0] = item + 62;
      m_EntryButton[1] = 18;
      m_EntryImage[1] = 56;
      m_EntryNumber[1] = HeldCount(item);
      m_EntryButton[2] = kDeclineButton;
      m_EntryImage[2] = 58;
      m_EntryCnt = 3;
      m_DialogItem = item;
      m_State = 800;
      return;
    }
  } else {
    m_Type = kItemListKind;
    int held = 0;
    for (int i = 0; i < 8; ++i) held += HeldCount(i);
    if (open && held > 0) {
      m_EntryImage[0] = 78;
      int n = 1;
      // Held items are packed without gaps, and button 10 + i keeps the item number. Holding only
      // items 2 and 5 gives buttons 12, 15 and 19 with m_EntryCnt 4; holding all eight fills the
      // ten slots exactly.
      for (int i = 0; i < 8; ++i) {
        if (HeldCount(i) <= 0) continue;
        m_EntryButton[n] = 10 + i;
        m_EntryImage[n] = 40 + 2 * i;
        m_EntryNumber[n] = HeldCount(i);
        ++n;
      }
      m_EntryButton[n] = kDeclineButton;
      m_EntryImage[n] = 58;
      m_EntryCnt = n + 1;
      m_DialogItem = -1;
      m_State = 800;
      return;
    }
  }
  m_State = 810;
}

int ZMJSelect::DialogExecuteLoop() {
  switch (m_State) {
    case 800: {
      ZLayerInterface& effect = Layer(kEffectLayer);
      // The loop covers all ten handles rather than m_EntryCnt, so unused slots are set to image
      // -1.
      for (int i = 0; i < kDialogEntries; ++i) {
        effect.AnimSet(kEntryHandle + i, m_EntryImage[i]);
        effect.DrawSetAlpha(kEntryHandle + i, 0);
        effect.AnimStart(kEntryHandle + i);
      }
      if (m_Type == kItemKind) ItemInfoDraw(m_DialogItem, 0, 100);
      m_Progress = 0;
      m_State = 801;
      return -1;
    }
    case 801:
      DialogOpening();
      return -1;
    case 802:
      // While either mouse button reports a press the prompt waits here, and DialogAnswer is not
      // reached.
      if (MJServices().input && (MJServices().input->IsLeftPress() || MJServices().input->IsRightPress())) return -1;
      m_State = 803;
      return -1;
    case 803:
      return DialogAnswer();
    case 809:
      // DialogAnswer ended the layer's input when it opened the item dialog, so input has to be
      // started again before state 803 reads buttons.
      if (m_ItemDialog.ExecuteLoop() >= 0) {
        Layer(kDialogLayer).StartInput();
        m_State = 803;
      }
      return -1;
    case 810:
      m_State = -1;
      return 0;
    case 820:
      m_State = -1;
      return m_OsusumeAct;
    default:
      return 0;
  }
}

void ZMJSelect::DialogOpening() {
  m_Progress = std::min(m_Progress + 20, 100);
  // The scale runs from 800 on the first call to 1000 on the fifth. A message is therefore 336
  // wide at x 232 at first, and 420 wide at x 190 at the end.
  const int scale = m_Progress * 250 / 100 + 750;
  const int width = (m_Type == kMessageKind ? 420 : 350) * scale / 1000;
  int top[kDialogEntries + 1];
  // Row edges are scaled from the top and heights taken as differences, so rounding leaves no
  // gaps: at scale 850 the edges 0, 25, 51, 76 give heights 25, 26, 25.
  for (int k = 0; k <= m_EntryCnt; ++k) top[k] = k * 30 * scale / 1000;
  m_DialogX = (800 - width) / 2;
  for (int k = 0; k <= m_EntryCnt; ++k)
    m_DialogY[k] = top[k] + (600 - top[m_EntryCnt]) / 2 - (m_Type == kMessageKind ? 0 : 50);
  ZLayerInterface& effect = Layer(kEffectLayer);
  for (int i = 0; i < m_EntryCnt; ++i) {
    effect.AnimSetPos(kEntryHandle + i, m_DialogX, m_DialogY[i]);
    effect.DrawSetSize(kEntryHandle + i, width, top[i + 1] - top[i]);
    effect.DrawSetAlpha(kEntryHandle + i, m_Progress * 255 / 100);
  }
  if (m_Type == kItemKind) ItemInfoDraw(m_DialogItem, m_Progress, 100);
  if (m_Progress < 100) return;
  // The dialog layer takes over at the final positions. Size and alpha are restored as well, so
  // the handles do not keep the values of this animation.
  for (int i = 0; i < kDialogEntries; ++i) {
    effect.DrawResetSize(kEntryHandle + i);
    effect.DrawSetAlpha(kEntryHandle + i, 255);
    effect.AnimSet(kEntryHandle + i, -1);
  }
  ZLayerInterface& dialog = Layer(kDialogLayer);
  dialog.SetDrawPattern(0, m_EntryImage[0]);
  dialog.SetDrawPatternPos(0, m_DialogX, m_DialogY[0]);
  for (int j = 1; j < m_EntryCnt; ++j) {
    dialog.ButtonSetPos(m_EntryButton[j], m_DialogX, m_DialogY[j]);
    dialog.ButtonSetVisible(m_EntryButton[j], true);
    dialog.ButtonSetEnable(m_EntryButton[j], true);
    if (m_EntryNumber[j] > 0) {
      dialog.SetDrawPattern(20 + j, m_EntryNumber[j] + 30);
      dialog.SetDrawPatternPos(20 + j, m_DialogX + 270, m_DialogY[j]);
    }
  }
  if (ItemsAllowed()) dialog.ButtonSetEnable(kItemButton, true);
  dialog.StartInput();
  // From here on m_Progress counts the hover fade of the item list.
  m_Progress = 0;
  m_State = 802;
}

void ZMJSelect::DialogHover() {
  int x = 0, y = 0;
  if (MJServices().input) MJServices().input->GetMousePos(x, y);
  // These bounds match the full-size list, 350 wide from x 225. Rows 1 to m_EntryCnt - 2 leave out
  // the title and the decline button.
  if (x > 224 && x < 575) {
    for (int i = 1; i <= m_EntryCnt - 2; ++i) {
      // This is the row's lower edge. With four entries row 1 gives 250, covering y 220 to 249,
      // which agrees with m_DialogY[1] = 220; a change to the layout in DialogOpening must be
      // repeated here.
      const int off = (600 - m_EntryCnt * 30) / 2 + 10 + 30 * (i - 1);
      if (y < off - 30 || y >= off) continue;
      const int item = m_EntryButton[i] - 10;
      if (item == m_DialogItem) {
        m_Progress = std::min(m_Progress + 20, 100);
        ItemInfoDraw(item, m_Progress, 100);
      } else {
        m_DialogItem = item;
        m_Progress = 0;
        // Progress 0 loads the pictures for the new item; the following frames only move and fade
        // them.
        ItemInfoDraw(item, 0, 100);
      }
      return;
    }
  }
  if (m_DialogItem >= 0) ItemInfoDraw(-1, 0, 100);
  m_DialogItem = -1;
  m_Progress = 0;
}

int ZMJSelect::DialogAnswer() {
  ZLayerInterface& dialog = Layer(kDialogLayer);
  const int r = dialog.ButtonGetResult();
  if (m_Type == kItemListKind) DialogHover();
  if (r == kItemButton && ItemsAllowed()) {
    m_ItemDialog.Open(1);
    dialog.EndInput();
    m_State = 809;
    return -1;
  }
  // A right click is -2 and passes this test: it declines both item prompts, but a message has no
  // answer for it.
  if (r == -1 || r == -3) return -1;
  int answer = -1;
  if (m_Type == kMessageKind) {
    if (r == 21) answer = 1;
    if (r == 20 || r == 22) answer = 0;
  } else if (m_Type == kItemKind) {
    // Items are answered as index + 1 so that 0 stays free for declining; item 8 answers 9.
    if (r == 18) answer = m_DialogItem + 1;
    if (r == kDeclineButton || r == kCancel) answer = 0;
  } else {
    if (r >= 10 && r <= 17) answer = r - 10 + 1;
    if (r == kDeclineButton || r == kCancel) answer = 0;
  }
  // An unmatched result is logged and the prompt stays open in state 803.
  if (answer < 0) {
    ErrorLogger().Out(m_Type == kMessageKind ? "ZMJSelect::DialogExecuteLoop(1)"
                      : m_Type == kItemKind  ? "ZMJSelect::DialogExecuteLoop(2)"
                                             : "ZMJSelect::DialogExecuteLoop(3)");
    return -1;
  }
  DialogClose();
  if (m_Type != kMessageKind) {
    ItemInfoDraw(-1, 0, 100);
    if (answer > 0 && MJServices().se) MJServices().se->Play(11);
  }
  m_State = -1;
  return answer;
}

// This relies on m_EntryCnt and m_EntryButton still describing the open prompt, so it must run
// before another Init call refills them.
void ZMJSelect::DialogClose() {
  ZLayerInterface& dialog = Layer(kDialogLayer);
  dialog.SetDrawPattern(0, -1);
  for (int j = 1; j < m_EntryCnt; ++j) dialog.ButtonSetVisible(m_EntryButton[j], false);
  for (int j = 1; j < m_EntryCnt; ++j) dialog.SetDrawPattern(20 + j, -1);
  dialog.ButtonSetEnable(kItemButton, false);
  dialog.EndInput();
}

void ZMJSelect::ItemInfoDraw(int item, int a, int b) {
  ZLayerInterface& effect = Layer(kEffectLayer);
  if (item < 0) {
    for (int h = kPictureHandle; h < kPictureHandle + 4; ++h) {
      effect.AnimSet(h, -1);
      effect.AnimStart(h);
    }
    return;
  }
  // Handles 30 and 31 form one copy, picture and held count, and 32 and 33 the other. A call with
  // progress 0 must come first, since later calls do not set images.
  if (a == 0) {
    for (int k = 0; k < 4; ++k) {
      const int h = kPictureHandle + k;
      effect.AnimSet(h, k % 2 == 0 ? item + 130 : HeldCount(item) + 150);
      effect.DrawSetAlpha(h, 0);
      effect.AnimStart(h);
    }
    return;
  }
  if (b <= 0) return;
  for (int h = kPictureHandle; h < kPictureHandle + 4; ++h) effect.DrawSetAlpha(h, a * 255 / b);
  // The offset shrinks with the square of the remaining progress: with b 100 it is 96 at a 20 and
  // 0 at a 100, where both copies coincide.
  const int d = (a - b) * (a - b) * 150 / b / b;
  // Item prompts sit 50 above centre, so e - 40 places the picture 10 below their last row.
  const int e = (m_EntryCnt * 30 + 600) / 2;
  effect.AnimSetPos(kPictureHandle, 305 - d, e - 40);
  effect.AnimSetPos(kPictureHandle + 1, 470 - d, e - 32);
  effect.AnimSetPos(kPictureHandle + 2, 305 + d, e - 40);
  effect.AnimSetPos(kPictureHandle + 3, 470 + d, e - 32);
}
