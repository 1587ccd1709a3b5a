/*
 * Runs the item window as a state machine: Open checks the buttons and starts the fade, and
 * ExecuteLoop, called once per frame, takes it through input to closing. Buying changes m_Work
 * alone, undo loads it again from the inventory, and the closing state writes it back. As that
 * write replaces the points and all counts, a change made to the inventory elsewhere while the
 * window is open would be lost.
 */
#include "mahjong/match/view/item_dialog.h"

#include <algorithm>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/file_path.h"
#include "platform/memory_file.h"
#include "platform/os/frame_timer.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/services_layers.h"

namespace {

constexpr int kUndoButton = 101;
constexpr int kCancel = -2;
constexpr int kCountdown = 17;
// The last handle Draw uses, 41 + 15. Closing clears everything up to here, so new handles need a
// higher value.
constexpr int kLastHandle = 56;
const char* ButtonFile() { return "MJ/アイテムDLG.zbt"_sj; }

ZLayerInterface& Back() { return *MJServices().layers->GetLayer(ZMJItemDialog::kBackLayer); }
ZLayerInterface& Buttons() { return *MJServices().layers->GetLayer(ZMJItemDialog::kButtonLayer); }

void Show(int handle, int image, int x, int y) {
  ZLayerInterface& layer = Back();
  layer.AnimSet(handle, image);
  layer.AnimSetPos(handle, x, y);
  layer.AnimStart(handle);
}

void Clear(int handle) { Back().AnimSet(handle, -1); }

// The grid fills column by column: item 6 is in column 1, row 2, at x 210 and y 300.
int GridX(int i) { return 20 + 190 * (i / 4); }
int GridY(int i) { return 100 + 100 * (i % 4); }

void MoveCursorToClose(int speed) {
  if (ZEngineInput* input = MJServices().input) input->MoveMouseTo(777, 21, speed, 5);
}

}  // namespace

void ZMJItemDialog::Open(int mode) {
  m_Mode = mode == 1 ? 1 : 0;
  // Without its close button the window could never be left: it stays shut.
  if (!Buttons().HasButton(CloseButton())) {
    // A missing file the loader has named already.
    if (CMemoryFile().Exists(ZPath(ButtonFile())) == 0)
      ReportErrorF("%s%s%d%s", ButtonFile(), "にボタン"_sj, CloseButton(), "がありません."_sj);
    // With the state at -1 the next ExecuteLoop returns 0, so a caller waiting for the window goes
    // on as if it had been closed.
    m_State = -1;
    return;
  }
  ZLayerInterface& back = Back();
  back.AnimSet(0, 40);
  back.DrawSetAlpha(0, 0);
  back.AnimStart(0);
  m_Fade = 0;
  m_State = 0;
}

void ZMJItemDialog::LoadWork() {
  const ZMJItemInfo& item = MJItem();
  m_Work[0] = item.m_ItemPoint;
  std::copy(std::begin(item.m_ItemCnt), std::end(item.m_ItemCnt), m_Work + 1);
}

int ZMJItemDialog::ExecuteLoop() {
  ZLayerInterface& buttons = Buttons();
  ZEngineInput* input = MJServices().input;
  switch (m_State) {
    case 0:
      // Six frames of 30 lead to 180, where the background stays partly transparent.
      m_Fade = std::min(m_Fade + 30, 180);
      Back().DrawSetAlpha(0, m_Fade);
      if (m_Fade < 180) return -1;
      LoadWork();
      if (m_Mode == 1) {
        buttons.ButtonSetVisible(100, true);
        buttons.ButtonSetEnable(100, true);
        buttons.ButtonSetVisible(kUndoButton, true);
        buttons.ButtonSetEnable(kUndoButton, false);
      } else {
        buttons.ButtonSetVisible(102, true);
        buttons.ButtonSetEnable(102, true);
        buttons.ButtonSetVisible(kUndoButton, true);
        buttons.ButtonSetEnable(kUndoButton, true);
        for (int b = 1; b <= kItems; ++b) buttons.ButtonSetVisible(b, true);
      }
      Draw(m_Mode);
      m_State = 1;
      return -1;
    case 1:
      // Waits until the click that led here is released, so that it does not press a button of the
      // window.
      if (input && (input->IsLeftPress() || input->IsRightPress())) return -1;
      buttons.StartInput();
      if (MJMeta().IsAutoPlay()) {
        MoveCursorToClose(30);
        m_Work[kCountdown] = 1000;
      }
      m_State = 2;
      return -1;
    case 2: {
      const int answer = buttons.ButtonGetResult();
      // The automatic close counts down only while the cursor rests, so it cannot happen before
      // the cursor has arrived.
      if (MJMeta().IsAutoPlay() && !(input && input->IsMouseMoving())) {
        const ZFrameRateManager* rate = MJServices().frameRate;
        m_Work[kCountdown] -= rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
        if (m_Work[kCountdown] < 0) {
          m_State = 3;
          return -1;
        }
      }
      if (answer == 100 || answer == 102) {
        m_State = 3;
      } else if (answer == kUndoButton) {
        LoadWork();
        Draw(m_Mode);
      } else if (answer == kCancel) {
        // A cancel closes the view at once, but in the shop it just takes the cursor to the close
        // button, and leaving needs a press there.
        if (m_Mode == 1)
          m_State = 3;
        else
          MoveCursorToClose(50);
      } else if (answer >= 1 && answer <= kItems && m_Mode == 0) {
        const int price = kPrice[answer - 1];
        int& count = m_Work[answer];
        // Draw disables the buttons of items that cost too much, so this is a guard: it logs and
        // buys nothing.
        if (m_Work[0] < price) {
          ErrorLogger().Out("%s", "pt不足なのに選択できる"_sj);
        } else if (count < kMaxHeld) {
          m_Work[0] -= price;
          ++count;
          Draw(m_Mode);
          // Draw has just set the buttons anew; the focus goes back to the same item for repeated
          // buying. At a price of 200, 450 points leave 250 and the focus returns, but the next
          // purchase leaves 50 and it does not.
          if (m_Work[0] >= price && count < kMaxHeld) buttons.ButtonSetFocus(answer, true);
        }
      }
      return -1;
    }
    case 3: {
      ZMJItemInfo& item = MJItem();
      item.m_ItemPoint = m_Work[0];
      std::copy(m_Work + 1, m_Work + 1 + kItems, item.m_ItemCnt);
      for (int b = 1; b <= kItems; ++b) buttons.ButtonSetVisible(b, false);
      buttons.ButtonSetVisible(CloseButton(), false);
      buttons.ButtonSetVisible(kUndoButton, false);
      for (int h = 0; h <= kLastHandle; ++h) Clear(h);
      m_State = -1;
      return 0;
    }
    default:
      return 0;
  }
}

void ZMJItemDialog::Draw(int mode) {
  Show(1, 41 + mode, 0, 0);
  Show(2, 43 + mode, 0, 0);
  Show(3, 45 + mode, 20, 500);
  for (int i = 0; i < kItems; ++i) {
    Show(4 + i, i, GridX(i), GridY(i));
    Show(20 + i, m_Work[1 + i] + 20, GridX(i) + 165, GridY(i) + 8);
  }
  // Only the last four digits of larger values show.
  const int p = m_Work[0];
  // Divisor, x and the value that must be exceeded for the digit to show. 85 clears the first two
  // places; the -1 makes the units show even for 0.
  const int places[4][3] = {{1000, 652, 999}, {100, 674, 99}, {10, 696, 9}, {1, 718, -1}};
  for (int k = 0; k < 4; ++k) {
    if (p > places[k][2])
      Show(36 + k, 30 + p / places[k][0] % 10, places[k][1], 59);
    else
      Clear(36 + k);
  }
  Show(40, 49, 740, 59);
  ZLayerInterface& buttons = Buttons();
  for (int i = 0; i < kItems; ++i) {
    if (mode == 0) {
      // The shop blocks what cannot be bought through the button itself, while the view lays image
      // 50 over items of which none is held.
      buttons.ButtonSetEnable(i + 1, m_Work[0] >= kPrice[i] && m_Work[1 + i] < kMaxHeld);
      Clear(41 + i);
    } else if (m_Work[1 + i] < 1) {
      Show(41 + i, 50, GridX(i), GridY(i));
    } else {
      Clear(41 + i);
    }
  }
}
