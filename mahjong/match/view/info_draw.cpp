/*
 * Keeps the match's info panel current by remembering what was last drawn and touching the layer's
 * handles when a value differs. SeatCheck and TensuPointAdd start an animation; SeatExecuteLoop
 * and TensuExecuteLoop then advance it by one frame per call and return -1 once it is over. A
 * point change is not written to the player records at once: it waits in the pending members, and
 * the count moves it over step by step, redrawing through TensuDraw. Code that reads the records
 * during a count sees a value still on its way.
 */
#include "mahjong/match/view/info_draw.h"

#include <algorithm>
#include <cstdlib>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_records.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/os/frame_timer.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

constexpr int kPanelLayer = 1;
constexpr int kPictureLayer = 0;
// Index 0 is the user's marker, 1 the computer's. The travel leads both to one point in the
// middle: 8 + 368 and 744 - 368 give x 376, 534 - 268 and -2 + 268 give y 266.
constexpr int kHomeX[2] = {8, 744}, kHomeY[2] = {534, -2};
constexpr int kTravelX[2] = {368, -368}, kTravelY[2] = {-268, 268};
constexpr int kMarker = 57;
// Per change number (user, computer, items): sign handle, first digit
// handle, digit places, sign x, first digit x, drawn y.
struct DeltaRow {
  int sign, digit, places, signX, digitX, y;
};
// The rows' handles follow on without a gap, 41 to 46, 47 to 52 and 53 to 56, and TensuDeltaFade
// clears them as one range, so a change of places here must be carried over there.
constexpr DeltaRow kDelta[3] = {{41, 42, 5, 638, 660, 361}, {47, 48, 5, 14, 36, 207}, {53, 54, 3, 660, 682, 321}};

ZLayerInterface& Panel() { return *MJServices().layers->GetLayer(kPanelLayer); }

void Put(int handle, int image, int x, int y) {
  ZLayerInterface& layer = Panel();
  layer.AnimPlay(handle, image);
  layer.AnimSetPos(handle, x, y);
}

void Clear(int handle) { Panel().AnimPlay(handle, -1); }

bool ItemsShown() { return !MJMeta().IsNoStack() && !MJMeta().IsFreePlay(); }

// Without a frame rate manager no time passes, and a wait counted in ms does not end.
int FrameMs() {
  const ZFrameRateManager* rate = MJServices().frameRate;
  return rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
}

bool ButtonHeld() {
  ZEngineInput* input = MJServices().input;
  return input && (input->IsLeftPress() || input->IsRightPress());
}

// Digits of value right-aligned in places handles from first; a leading
// place is shown only when the value reaches it, the units always.
void DrawNumber(int first, int places, int image, int x, int y, int value) {
  // power starts at the leading place and falls by ten per handle. With 6 places and 2500 the
  // first two handles are cleared and the rest show 2, 5, 0, 0. Digits beyond the places are cut
  // off by the % 10.
  int power = 1;
  for (int k = 1; k < places; ++k) power *= 10;
  for (int k = 0; k < places; ++k, power /= 10) {
    if (k == places - 1 || value >= power) {
      Put(first + k, image + value / power % 10, x + 22 * k, y);
    } else {
      Clear(first + k);
    }
  }
}

void TwoDigits(int first, int image, int x0, int x1, int y, int value) {
  Put(first, image + value / 10 % 10, x0, y);
  Put(first + 1, image + value % 10, x1, y);
}

}  // namespace

void ZMJInfoDraw::SetMode(int mode) {
  ZLayerInterface& layer = *MJServices().layers->GetLayer(kPictureLayer);
  if (mode < 0) {
    const int pictures[3][3] = {{0, 0, 0}, {1, 730, 0}, {3, 130, 0}};
    for (int h = 0; h < 3; ++h) {
      layer.AnimPlay(h, pictures[h][0]);
      layer.AnimSetPos(h, pictures[h][1], pictures[h][2]);
    }
    if (ItemsShown()) {
      layer.AnimPlay(3, 2);
      layer.AnimSetPos(3, 660, 350);
    } else {
      layer.AnimPlay(3, -1);
    }
    // The setup has put picture 3 on handle 2, which is the picture of mode 0 (0 + 3), so a
    // following SetMode(0) has nothing to draw.
    m_Mode = 0;
  } else if (mode != m_Mode) {
    layer.AnimPlay(2, mode + 3);
    layer.AnimSetPos(2, 130, 0);
    m_Mode = mode;
  }
}

void ZMJInfoDraw::RestDraw(int rest) {
  rest = std::clamp(rest, 0, 99);
  if (rest == m_Rest) return;
  m_Rest = rest;
  Put(0, rest / 10, 168, 121);
  Put(1, rest % 10, 192, 121);
}

void ZMJInfoDraw::KyokuDraw() {
  ZMJRoundInfo& round = MJRound();
  if (round.m_Bakaze != m_Kaze || round.m_Kyoku != m_Kyoku) {
    m_Kaze = round.m_Bakaze;
    m_Kyoku = round.m_Kyoku;
    // Four images per round wind, one per hand: wind 1 with hand 2 gives 9 + 4 + 2 = 15.
    Put(2, 9 + 4 * m_Kaze + m_Kyoku, 10, 10);
  }
  const int mark = MJRule()[2] == 1 && round.m_Honba > 4 ? 1 : 0;
  if (mark != m_Honba5) {
    m_Honba5 = mark;
    if (mark) {
      Put(3, 26, 131, 46);
    } else {
      Clear(3);
    }
  }
  // The cap is written back to the round record itself, not just to the display, because two
  // digits are all the panel has.
  round.m_Honba = std::min(round.m_Honba, 99);
  round.m_ReachBou = std::min(round.m_ReachBou, 99);
  if (round.m_Honba != m_Honba) {
    m_Honba = round.m_Honba;
    TwoDigits(4, 30, 227, 237, 29, std::max(m_Honba, 0));
  }
  if (round.m_ReachBou != m_ReachBou) {
    m_ReachBou = round.m_ReachBou;
    TwoDigits(6, 30, 170, 180, 29, std::max(m_ReachBou, 0));
  }
}

void ZMJInfoDraw::SeatCheck() {
  const int kaze[2] = {MJPlayer(0).m_Status.m_Kaze, MJPlayer(1).m_Status.m_Kaze};
  if (kaze[0] == m_SeatKaze[0] && kaze[1] == m_SeatKaze[1]) {
    // Unchanged winds also set a running animation to idle, so this is meant for the moments when
    // winds may change, not for every frame.
    m_SeatState = -1;
    return;
  }
  // -2 means that no wind was shown yet. There is no old marker to send away then, and the
  // animation begins with the arrival at state 10.
  const bool first = m_SeatKaze[0] == -2 && m_SeatKaze[1] == -2;
  m_SeatKaze[0] = kaze[0];
  m_SeatKaze[1] = kaze[1];
  m_SeatState = first ? 10 : 0;
  m_SeatCounter = 0;
}

void ZMJInfoDraw::SeatMove(int s, int alpha) {
  ZLayerInterface& layer = Panel();
  // The marker grows from 57 to 114 pixels at s = 10000. The shift takes off half the growth, 28
  // there, so the marker grows around its centre and not out of its corner.
  const int size = kMarker + s * kMarker / 10000;
  const int shift = s * kMarker / 20000;
  for (int i = 0; i < 2; ++i) {
    layer.DrawSetAlpha(10 + i, alpha);
    layer.DrawSetSize(10 + i, size, size);
    layer.AnimSetPos(10 + i, kHomeX[i] + s * kTravelX[i] / 10000 - shift, kHomeY[i] + s * kTravelY[i] / 10000 - shift);
  }
}

int ZMJInfoDraw::SeatExecuteLoop() {
  ZLayerInterface& layer = Panel();
  const int d = std::min(m_SeatCounter + 9, 100);  // the next frame's distance
  switch (m_SeatState) {
    case 0:
      if (++m_SeatCounter < 4) {
        for (int i = 0; i < 2; ++i) Put(8 + i, 44 + m_SeatCounter, kHomeX[i], kHomeY[i]);
      } else {
        Clear(8);
        Clear(9);
        m_SeatState = 1;
        m_SeatCounter = 0;
      }
      break;
    case 1:
      ++m_SeatCounter;
      // Squaring d makes the old markers leave slowly and gain speed. d starts at 9 and grows by
      // one per frame, so the way takes 92 frames.
      SeatMove(d * d, (100 - d) * 255 / 100);
      if (d >= 100) {
        for (int i = 0; i < 2; ++i) {
          Clear(10 + i);
          layer.DrawSetAlpha(10 + i, 255);
        }
        m_SeatState = 10;
      }
      break;
    case 10:
      for (int i = 0; i < 2; ++i) {
        Put(10 + i, 40 + m_SeatKaze[i], kHomeX[i], kHomeY[i]);
        layer.DrawSetAlpha(10 + i, 0);
        layer.DrawResetSize(10 + i);
      }
      m_SeatState = 11;
      m_SeatCounter = 0;
      break;
    case 11:
      ++m_SeatCounter;
      // The same path backwards: the square of the distance left lets the new markers slow down as
      // they reach home.
      SeatMove((100 - d) * (100 - d), d * 255 / 100);
      if (d >= 100) {
        for (int i = 0; i < 2; ++i) {
          layer.DrawSetAlpha(10 + i, 255);
          layer.DrawResetSize(10 + i);
          layer.AnimSetPos(10 + i, kHomeX[i], kHomeY[i]);
        }
        m_SeatState = 12;
        m_SeatCounter = 4;
      }
      break;
    case 12:
      // Plays the images of state 0 in reverse, 47 down to 44, and leaves 44 standing. After that
      // the counter is reused as a wait of 400 ms.
      --m_SeatCounter;
      for (int i = 0; i < 2; ++i) Put(8 + i, 44 + m_SeatCounter, kHomeX[i], kHomeY[i]);
      if (m_SeatCounter <= 0) {
        m_SeatState = 13;
        m_SeatCounter = 400;
      }
      break;
    case 13:
      m_SeatCounter -= FrameMs();
      if (m_SeatCounter < 0) m_SeatState = -1;
      break;
    default:
      break;
  }
  return m_SeatState < 0 ? -1 : 0;
}

void ZMJInfoDraw::TensuDraw(int pc, int com, int item) {
  // The limits are what the digit places can hold. They apply to the display alone; the records
  // keep values beyond them, negative ones too.
  pc = std::clamp(pc, 0, 999900);
  com = std::clamp(com, 0, 999900);
  item = std::clamp(item, 0, 9990);
  if (pc != m_ShownPc) {
    m_ShownPc = pc;
    DrawNumber(22, 6, 50, 638, 371, pc);
    Put(28, 80, 638 + 22 * 6, 371);
  }
  if (com != m_ShownCom) {
    m_ShownCom = com;
    DrawNumber(29, 6, 60, 14, 217, com);
    Put(35, 81, 14 + 22 * 6, 217);
  }
  // While the items are hidden the value is not remembered, so it still gets drawn once they are
  // shown.
  if (item != m_ShownItem && ItemsShown()) {
    m_ShownItem = item;
    DrawNumber(36, 4, 70, 660, 331, item);
    Put(40, 82, 660 + 22 * 4, 331);
  }
}

void ZMJInfoDraw::TensuReset() {
  // No clamped value equals -1, which forces a redraw of all the totals on display.
  m_ShownPc = m_ShownCom = m_ShownItem = -1;
  TensuDraw(MJPlayer(0).m_Status.m_Tensu, MJPlayer(1).m_Status.m_Tensu, MJItem().m_ItemPoint);
}

void ZMJInfoDraw::TensuPointAdd(int pcChange, int comChange, int itemChange) {
  if (std::abs(pcChange) > 99900 || pcChange % 100 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(1)");
  if (std::abs(comChange) > 99900 || comChange % 100 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(2)");
  if (std::abs(itemChange) > 990 || itemChange % 10 != 0) ErrorLogger().Out("ZMJInfoDraw::TensuPointAdd(3)");
  // The rest of a running count is applied before the new one replaces it.
  MJPlayer(0).m_Status.m_Tensu += m_PendingPc;
  MJPlayer(1).m_Status.m_Tensu += m_PendingCom;
  MJItem().m_ItemPoint += m_PendingItem;
  m_PendingPc = m_PendingCom = m_PendingItem = 0;
  if (pcChange == 0 && comChange == 0 && itemChange == 0) {
    // The pending rest was just added to the records, so a count that was still running has to
    // show its final totals before it ends.
    if (m_CountState >= 0) TensuDraw(MJPlayer(0).m_Status.m_Tensu, MJPlayer(1).m_Status.m_Tensu, MJItem().m_ItemPoint);
    m_CountState = m_FadeCounter = -1;
    return;
  }
  m_PendingPc = pcChange;
  m_PendingCom = comChange;
  m_PendingItem = itemChange;
  TensuDeltaDraw(pcChange, comChange, itemChange);
  m_CountState = 0;
  m_FadeCounter = 0;
  // A button already held when the count starts does not skip it; it has to be seen released
  // first.
  m_SkipArmed = false;
}

int ZMJInfoDraw::TensuExecuteLoop() {
  switch (m_CountState) {
    case 0: {
      bool skip = false;
      if (!ButtonHeld()) {
        m_SkipArmed = true;
      } else if (m_SkipArmed) {
        skip = true;
      }
      struct Count {
        int& value;
        int& pending;
        int step, limit;
      };
      // The references let one loop change the records and the pending members directly. Each
      // limit lies just below the highest total that TensuDraw shows.
      Count counts[3] = {{MJPlayer(0).m_Status.m_Tensu, m_PendingPc, 100, 999899},
                         {MJPlayer(1).m_Status.m_Tensu, m_PendingCom, 100, 999899},
                         {MJItem().m_ItemPoint, m_PendingItem, 10, 9989}};
      for (Count& c : counts) {
        if (c.pending == 0) continue;
        // Past the end of the display further steps would be invisible, so the rest is applied in
        // one go. With 200 points and -500 pending, two steps lead to 0, then the remaining -300
        // is added at once and 0 stays on show.
        if (skip || (c.pending > 0 && c.value > c.limit) || (c.pending < 0 && c.value <= 0)) {
          c.value += c.pending;
          c.pending = 0;
        } else {
          // The last step may be smaller than the usual one, so an uneven amount still ends
          // exactly: 250 goes as 100, 100, 50.
          const int step = c.pending > 0 ? std::min(c.step, c.pending) : std::max(-c.step, c.pending);
          c.value += step;
          c.pending -= step;
        }
      }
      TensuDraw(MJPlayer(0).m_Status.m_Tensu, MJPlayer(1).m_Status.m_Tensu, MJItem().m_ItemPoint);
      if (m_PendingPc != 0 || m_PendingCom != 0 || m_PendingItem != 0) {
        if (ZSeManagerInterface* se = MJServices().se) se->Play(9);
        m_CountTimer = 10;
        m_CountState = 1;
      } else {
        m_CountTimer = 200;
        m_CountState = 5;
      }
      break;
    }
    case 1:
    case 5:
      m_CountTimer -= FrameMs();
      if (m_CountTimer < 0) m_CountState = m_CountState == 1 ? 0 : -1;
      break;
    default:
      break;
  }
  // The fade runs beside the count, and the count is reported as over when both have ended.
  if (m_FadeCounter >= 0 && TensuDeltaFade(++m_FadeCounter)) m_FadeCounter = -1;
  return m_CountState < 0 && m_FadeCounter < 0 ? -1 : 0;
}

void ZMJInfoDraw::TensuDeltaDraw(int pc, int com, int item) {
  const int changes[3] = {pc, com, ItemsShown() ? item : 0};
  for (int r = 0; r < 3; ++r) {
    const DeltaRow& row = kDelta[r];
    const int change = changes[r];
    if (change == 0) {
      for (int h = row.sign; h < row.digit + row.places; ++h) Clear(h);
      continue;
    }
    const int size = std::abs(change);
    int o = 0;
    // Counts the digits after the first to find how many leading places stay blank, so that the
    // sign can move next to the number. 3900 in 5 places gives 3, hence 4 - 3 = 1 blank place and
    // a sign 22 pixels further right.
    for (int limit = 10; o < row.places - 1 && size >= limit; limit *= 10) ++o;
    o = row.places - 1 - o;
    m_SignOffset[r] = o;
    Put(row.sign, change > 0 ? 83 : 84, row.signX + 22 * o, row.y);
    DrawNumber(row.digit, row.places, change > 0 ? 90 : 100, row.digitX, row.y, size);
  }
}

bool ZMJInfoDraw::TensuDeltaFade(int n) {
  // The fade is quadratic and ends at n = 60, where k reaches 255; at n = 30 it is just 63. At n =
  // 1 it is 0, which brings handles dimmed by an earlier fade back to full alpha.
  const int k = n * n * 255 / 3600;
  ZLayerInterface& layer = Panel();
  if (k >= 255) {
    for (int h = 41; h <= 56; ++h) Clear(h);
    return true;
  }
  for (int r = 0; r < 3; ++r) {
    const DeltaRow& row = kDelta[r];
    // The tens cancel out: the numbers rise by one pixel every four frames.
    const int y = row.y + 10 - (n / 4 + 10);
    layer.DrawSetAlpha(row.sign, 255 - k);
    layer.AnimSetPos(row.sign, row.signX + 22 * m_SignOffset[r], y);
    for (int p = 0; p < row.places; ++p) {
      layer.DrawSetAlpha(row.digit + p, 255 - k);
      layer.AnimSetPos(row.digit + p, row.digitX + 22 * p, y);
    }
  }
  return false;
}
