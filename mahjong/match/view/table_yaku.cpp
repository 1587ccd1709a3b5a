// The win screen of the table view: the yaku one line at a time, each with
// its voice, then the dealer, han and fu line and the limit and points
// line with the limit's voice; it waits for a click and fades out.
#include <algorithm>
#include <cstdio>

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

// Runs the win screen as a state machine on one layer. InitYakuDraw paints each line into a cell
// and notes its slot in m_YakuList, so list index, cell and handle are the same number;
// ExecuteLoopYakuDraw then advances YakuStep by one step per call. States 0 to 7 open the screen
// and end with -1, leaving it visible, unless auto close was asked for. CloseYakuDraw enters state
// 10 or 11, and both lead to the fade in state 15. InitYakuDraw has to come before the loop, and
// CloseYakuDraw after the opening has finished.
constexpr int kX = 285;
constexpr int kWidth = 230;
constexpr int kHeight = 21;
constexpr int kScoreCell = 18;
constexpr int kPointsCell = 19;
// Handles and cells are numbered separately: handle 18 is the heading, while cell 18 is shown on
// handle 20. Yaku lines use both from 0 up, so kMaxYakuLines must not exceed 18.
constexpr int kHeading = 18;
constexpr int kUnder = 19;  // under the newest line
constexpr int kScoreHandle = 20;
constexpr int kLastHandle = 21;

ZLayerInterface& YakuLayer() { return *MJServices().layers->GetLayer(ZMJDraw::kYakuLayer); }

void PlayVoice(const char* format, int number) {
  ZVoiceChannelInterface* voice = MJServices().voice;
  if (!voice) return;
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  voice->Load(name);
  voice->Play(false);
}

// Without a voice channel this is false, so the states that wait for a voice still move on.
bool VoicePlaying() {
  ZVoiceChannelInterface* voice = MJServices().voice;
  return voice && voice->IsPlay();
}

// Handles first and first + 1 show their animations at x 285, hidden, started.
void ShowHiddenPair(ZLayerInterface& layer, int first, const int (&anime)[2], const int (&y)[2]) {
  for (int k = 0; k < 2; ++k) {
    layer.AnimSet(first + k, anime[k]);
    layer.AnimSetPos(first + k, kX, y[k]);
  }
  for (int k = 0; k < 2; ++k) {
    layer.DrawSetAlpha(first + k, 0);
    layer.AnimStart(first + k);
  }
}

void ClearAll(ZLayerInterface& layer) {
  for (int h = 0; h <= kLastHandle; ++h) layer.AnimPlay(h, -1);
}

// The digits of value on the digit images 160 + digit; places holds the x
// of each place from the highest and the smallest value that shows it.
struct Place {
  int x, power, from;
};
template <std::size_t N>
void PutDigits(ZLayerInterface& layer, int cell, int value, const Place (&places)[N]) {
  // A place is skipped while value is below its threshold, which drops leading zeros: 8000 starts
  // at the thousands and shows 8, 0, 0, 0. The ones place has threshold 0 and is shown even for 0.
  for (const Place& p : places)
    if (value >= p.from) layer.CellBltKey(160 + value / p.power % 10, nullptr, cell, p.x, 0);
}

}  // namespace

// Paints one line: the name picture by slot, the value picture at x 170. A value of 3 uses picture
// 83, 200 uses 132 and 1000 uses 135.
void ZMJDraw::YakuLineCell(int cell, int slot, int value) {
  ZLayerInterface& layer = YakuLayer();
  // Yakuman count by thousands, the hundreds a class of their own.
  const int shown = value >= 1000 ? value / 1000 + 54 : value >= 100 ? value / 100 + 50 : value;
  layer.CellCreateFillAt(cell, 0, 0, kWidth, kHeight, 0, true);
  layer.CellBltKey(slot + 20, nullptr, cell, 0, 0);
  layer.CellBltKey(shown + 80, nullptr, cell, 170, 0);
}

void ZMJDraw::YakuScoreCells(const ZMJYakuInfo& info, bool dealer) {
  ZLayerInterface& layer = YakuLayer();
  layer.CellCreateFillAt(kScoreCell, 0, 0, kWidth, kHeight, 0, true);
  layer.CellBltKey(dealer ? 155 : 156, nullptr, kScoreCell, 0, 0);
  // The remainder drops the hundreds and thousands that stand for yakuman, so a hand of exactly
  // 1000 prints neither han nor fu.
  const int han = info.m_Han % 100;
  if (han > 0) {
    layer.CellBltKey(158, nullptr, kScoreCell, 198, 0);
    PutDigits(layer, kScoreCell, han, {Place{165, 10, 10}, Place{180, 1, 0}});
    // From 5 han the points no longer depend on the fu.
    const int fu = (info.m_Fu + 9) / 10 * 10;
    if (han < 5 && fu > 0) {
      layer.CellBltKey(157, nullptr, kScoreCell, 138, 0);
      PutDigits(layer, kScoreCell, fu, {Place{90, 100, 100}, Place{105, 10, 10}, Place{120, 1, 0}});
    }
  }
  layer.CellCreateFillAt(kPointsCell, 0, 0, kWidth, kHeight, 0, true);
  layer.CellBltKey(info.m_Limit + 140, nullptr, kPointsCell, 0, 0);
  layer.CellBltKey(159, nullptr, kPointsCell, 198, 0);
  PutDigits(layer, kPointsCell, info.m_Tensu,
            {Place{105, 100000, 100000}, Place{120, 10000, 10000}, Place{135, 1000, 1000}, Place{150, 100, 100},
             Place{165, 10, 10}, Place{180, 1, 0}});
}

// Clears the layer, then paints the cells and resets the state; nothing is animated until the loop
// runs. A result without points or with a positive status is logged and prepares no lines.
void ZMJDraw::InitYakuDraw(const ZMJYakuInfo& info, bool dealer, bool autoClose) {
  ZLayerInterface& layer = YakuLayer();
  ClearAll(layer);
  if (info.m_Tensu <= 0 || info.m_Status > 0) {
    ErrorLogger().Out("ZMJDraw::InitYakuDraw");
    return;
  }
  m_YakuState = 0;
  m_YakuCounter = 0;
  m_YakuIndex = 0;
  m_YakuAutoClose = autoClose;
  m_YakuSkip = false;
  m_YakuList.clear();
  // Ura, kan, kan-ura and red fives are counted in the dora line.
  int yaku[kYakuSlots];
  // Works on a copy because info must stay unchanged. With dora 1 and red five 1, the dora line
  // shows 2 and the red five slot gets no line.
  std::copy(std::begin(info.m_Yaku), std::end(info.m_Yaku), yaku);
  for (int slot = kYakuUraDora; slot <= kYakuAkaDora; ++slot) {
    yaku[kYakuDora] += yaku[slot];
    yaku[slot] = 0;
  }
  // The situational yaku come first.
  std::vector<int> order;
  for (int slot = kYakuReach; slot < kYakuSlots; ++slot) order.push_back(slot);
  for (int slot = 0; slot < kYakuReach; ++slot) order.push_back(slot);
  int dropped = 0;
  for (int slot : order) {
    if (yaku[slot] <= 0) continue;
    // Further yaku are only counted for the log; the score cells still come from the full result.
    if (static_cast<int>(m_YakuList.size()) == kMaxYakuLines) {
      ++dropped;
      continue;
    }
    YakuLineCell(static_cast<int>(m_YakuList.size()), slot, yaku[slot]);
    m_YakuList.push_back(slot);
  }
  if (dropped > 0) ErrorLogger().Out("ZMJDraw::InitYakuDraw: %d yaku lines not shown", dropped);
  YakuScoreCells(info, dealer);
  m_YakuLimit = info.m_Limit;
}

// Starts the closing part: auto play closes after a delay, otherwise a click is awaited.
void ZMJDraw::CloseYakuDraw() {
  m_YakuState = MJMeta().IsAutoPlay() ? 11 : 10;
  m_YakuCounter = 0;
  m_YakuSkip = false;
}

int ZMJDraw::ExecuteLoopYakuDraw() {
  if (m_YakuState < 0) return -1;
  const ZEngineInput* input = MJServices().input;
  const bool held = input && (input->IsLeftPress() || input->IsRightPress());
  // A button held since before the screen opened never skips.
  if (!m_YakuSkip && !held) m_YakuSkip = true;
  return YakuStep(m_YakuSkip && held);
}

int ZMJDraw::YakuStep(bool fast) {
  ZLayerInterface& layer = YakuLayer();
  const int lines = static_cast<int>(m_YakuList.size());
  switch (m_YakuState) {
    case 0:
      // An earlier fade leaves the handles at alpha 0, so size and alpha must be restored before
      // reuse.
      for (int h = 0; h <= kLastHandle; ++h) {
        layer.AnimPlay(h, -1);
        layer.DrawResetSize(h);
        layer.DrawSetAlpha(h, 255);
      }
      ShowHiddenPair(layer, kHeading, {138, 139}, {393, 410});
      m_YakuCounter = 0;
      m_YakuState = 1;
      return 0;
    case 1:
      m_YakuCounter = fast ? 255 : std::min(m_YakuCounter + 10, 255);
      layer.DrawSetAlpha(kHeading, m_YakuCounter);
      layer.DrawSetAlpha(kUnder, m_YakuCounter);
      if (m_YakuCounter == 255) {
        m_YakuIndex = 0;
        // A hand without lines goes straight to the result.
        m_YakuState = lines > 0 ? 2 : 5;
      }
      return 0;
    case 2:
      PlayVoice("Voice/他_Y%02d.ogg"_sj, m_YakuList[m_YakuIndex]);
      layer.AnimSet(m_YakuIndex, m_YakuIndex);
      layer.AnimSetPos(m_YakuIndex, kX, 410);
      layer.DrawSetSize(m_YakuIndex, kWidth, 0);
      layer.AnimStart(m_YakuIndex);
      m_YakuCounter = 0;
      m_YakuState = 3;
      return 0;
    case 3: {
      m_YakuCounter = fast ? kHeight : std::min(m_YakuCounter + 3, kHeight);
      const int c = m_YakuCounter, index = m_YakuIndex;
      layer.AnimSetPos(kHeading, kX, 393 - kHeight * index - c);
      for (int i = 0; i < index; ++i) layer.AnimSetPos(i, kX, 410 + kHeight * (i - index) - c);
      layer.AnimSetPos(index, kX, 410 - c);
      layer.DrawSetSize(index, kWidth, c);
      if (c == kHeight) {
        layer.DrawResetSize(index);
        m_YakuCounter = 500;
        m_YakuState = 4;
      }
      return 0;
    }
    case 4:
      m_YakuCounter -= Elapsed();
      // Normally both the 500 of elapsed time and the voice must have run out; fast skips both
      // waits.
      if (!fast && (m_YakuCounter >= 0 || VoicePlaying())) return 0;
      if (++m_YakuIndex < lines) {
        m_YakuState = 2;
        return 0;
      }
      if (ZVoiceChannelInterface* voice = MJServices().voice) voice->Stop();
      if (ZSeManagerInterface* se = MJServices().se) se->Play(8);
      m_YakuState = 5;
      return 0;
    case 5:
      PlayVoice("Voice/他_M%02d.ogg"_sj, m_YakuLimit);
      ShowHiddenPair(layer, kScoreHandle, {kScoreCell, kPointsCell}, {413, 434});
      m_YakuCounter = 0;
      m_YakuState = 6;
      return 0;
    // The two result lines shrink in width and grow in height around their centres. At c = 51 the
    // width is 281, x is 260 and the height is 4; the fifth normal step reaches the final size.
    case 6: {
      m_YakuCounter = fast ? 255 : std::min(m_YakuCounter + 51, 255);
      const int c = m_YakuCounter, l = (255 - c) * 64, height = c * kHeight / 255;
      const int ys[2] = {413, 434};
      for (int k = 0; k < 2; ++k) {
        const int h = kScoreHandle + k;
        layer.DrawSetSize(h, kWidth + l / 255, height);
        layer.AnimSetPos(h, kX - l / 510, ys[k] + (kHeight - height) / 2);
        layer.DrawSetAlpha(h, c);
        if (c == 255) layer.DrawResetSize(h);
      }
      if (c == 255) m_YakuState = 7;
      return 0;
    }
    case 7:
      // Holding a button does not shorten this wait. With auto close the loop goes on through the
      // delay and the fade, so -1 comes only after the screen has faded.
      if (VoicePlaying()) return 0;
      if (m_YakuAutoClose) {
        m_YakuCounter = 0;
        m_YakuState = 11;
        return 0;
      }
      m_YakuState = -1;
      return -1;
    case 10: {
      const ZEngineInput* input = MJServices().input;
      if (input && (input->IsLeftPush() || input->IsRightPush())) {
        m_YakuCounter = 0;
        m_YakuState = 15;
      }
      return 0;
    }
    case 11:
      m_YakuCounter += Elapsed();
      if (m_YakuCounter > 2500) {
        m_YakuCounter = 0;
        m_YakuState = 15;
      }
      return 0;
    // Sixteen steps fade the lines, heading and result together. The handles stay started at alpha
    // 0 until they are cleared by the next InitYakuDraw.
    case 15: {
      m_YakuCounter = std::min(m_YakuCounter + 16, 255);
      const int alpha = 255 - m_YakuCounter;
      for (int i = 0; i < lines; ++i) layer.DrawSetAlpha(i, alpha);
      for (int h = kHeading; h <= kLastHandle; ++h) layer.DrawSetAlpha(h, alpha);
      if (m_YakuCounter < 255) return 0;
      m_YakuState = -1;
      return -1;
    }
    default:
      m_YakuState = -1;
      return -1;
  }
}
