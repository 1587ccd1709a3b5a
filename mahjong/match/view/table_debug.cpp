// The debug views of the table view, for the match's debug mode: an
// evaluation's table, a hand with its winning tile, the round's status
// row, digits and markers, and the stacked wall.
#include <algorithm>
#include <iterator>

#include "mahjong/match/match_services.h"
#include "mahjong/match/view/table_draw.h"
#include "mahjong/rules/ai_assist.h"
#include "mahjong/rules/mj_services.h"
#include "mahjong/rules/stock.h"
#include "platform/bool_array.h"
#include "platform/error_logger.h"
#include "script/services_layers.h"

namespace {

// The evaluation table and the wall share layer 3. The wall takes handles 200 to 288, so a table
// whose 80 handles start at a base from 121 to 288 would overwrite it.
constexpr int kYakuDebugLayer = 3;
constexpr int kStockDebugLayer = 3;
constexpr int kRoundDebugLayer = 4;
constexpr int kYakuHandles = 80;
// Columns take two handles each from offset 14, so 23 of them end at 59, right below kLimit; a
// larger count would run into the limit and points handles.
constexpr int kMaxColumns = 23;
constexpr int kStockHandle = 200;
// Handles of the evaluation table from its base.
constexpr int kFuField = 0, kFuLabel = 8, kFuDigit = 9, kHanDigit = 12, kColumn = 14, kLimit = 60, kPoints = 61,
              kHonba = 67, kHonbaPoints = 69, kStatus = 72, kFlag = 73, kSakiduke = 74, kSetMark = 75;
constexpr int kSetMarkX[5] = {83, 208, 333, 458, 583};
// The yaku that lose a han on an open hand.
constexpr int kOpenLoses[] = {8, 10, 11, 18, 21, 22, 23};

ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

void Show(ZLayerInterface& layer, int handle, int image, int x, int y) {
  layer.AnimSet(handle, image);
  layer.AnimSetPos(handle, x, y);
  layer.AnimStart(handle);
}

void Clear(ZLayerInterface& layer, int handle) { layer.AnimSet(handle, -1); }

// places digits of value (images 30 + digit) from the highest, 8 pixels apart.
void Digits(ZLayerInterface& layer, int first, int places, int value, int x, int y) {
  // Digits above the given places drop out and missing ones show as zeros: with 3 places power
  // starts at 100, so both 25 and 1025 come out as 0, 2, 5.
  int power = 1;
  for (int k = 1; k < places; ++k) power *= 10;
  for (int k = 0; k < places; ++k, power /= 10) Show(layer, first + k, 30 + value / power % 10, x + 8 * k, y);
}

// The honba payment per honba by rule slot 7; a value outside 0..2 counts as 0.
int HonbaRate() {
  switch (MJRule()[7]) {
    case 1:
      return 300;
    case 2:
      return 1500;
    default:
      return 0;
  }
}

int LowestMark(std::uint32_t word) {
  for (std::uint32_t n = 0; n < 32; ++n)
    if (TestFlagBit(word, n)) return static_cast<int>(n);
  return -1;
}

}  // namespace

// Each call with a hand gives an image to, or clears, every handle from base to base + 79, so
// nothing of an earlier, longer evaluation stays. row matters only for the sakiduke check.
void ZMJDraw::DebugYakuDraw(int base, int x, int y, int row, const ZMJHandInfo* hand, bool setMarks) {
  ZLayerInterface& layer = Layer(kYakuDebugLayer);
  if (!hand) {
    ErrorLogger().Out("ZMJDraw::DebugYakuDraw(1)");
    return;
  }
  const ZMJYakuInfo& info = hand->m_YakuInfo;
  for (int i = 0; i < 8; ++i) {
    // m_FuBits packs eight 4-bit fields, the lowest first; 15 marks an empty one. A low byte of
    // 0xF3 shows image 3 in the first place and clears the second.
    const int field = static_cast<int>(info.m_FuBits >> (4 * i) & 0xF);
    if (field < 15)
      Show(layer, base + kFuField + i, field, x + 19 * i, y);
    else
      Clear(layer, base + kFuField + i);
  }
  Show(layer, base + kFuLabel, 98, x + 152, y);
  Digits(layer, base + kFuDigit, 3, info.m_Fu, x + 172, y);
  Digits(layer, base + kHanDigit, 2, info.m_Han % 100, x + 200, y);

  std::vector<int> slots;
  for (int slot = 0; slot < kYakuSlots; ++slot)
    if (info.m_Yaku[slot] > 0 && static_cast<int>(slots.size()) < kMaxColumns) slots.push_back(slot);
  const int n = static_cast<int>(slots.size());
  // Above 20 columns the table grows to the left and its right end stays: with 23, the first
  // column is at x - 30 and the last at x + 190, as with 20.
  const int left = n >= 21 ? x - 10 * (n - 20) : x;
  for (int c = 0; c < kMaxColumns; ++c) {
    const int name = base + kColumn + 2 * c, han = name + 1;
    if (c >= n) {
      Clear(layer, name);
      Clear(layer, han);
      continue;
    }
    const int slot = slots[c], v = info.m_Yaku[slot];
    // Large values fold into the images behind the small ones: 300 becomes 22 and 2000 becomes 25,
    // while 3 stays 3. The test for 1000 comes first because such values also pass the one for
    // 100.
    int shown = v >= 1000 ? v / 1000 + 23 : v >= 100 ? v / 100 + 19 : v;
    if (!info.m_Menzen && std::find(std::begin(kOpenLoses), std::end(kOpenLoses), slot) != std::end(kOpenLoses))
      shown += 26;
    Show(layer, name, slot + 40, left + 10 * c, y + 12);
    Show(layer, han, 100 + shown, left + 10 * c, y + 52);
  }

  Show(layer, base + kLimit, 155 + info.m_Limit, x, y + 80);
  Digits(layer, base + kPoints, 6, info.m_Tensu, x + 40, y + 80);
  const int honba = MJRound().m_Honba;
  Digits(layer, base + kHonba, 2, honba, x + 100, y + 80);
  // The payment in hundreds: it is always a multiple of 100.
  Digits(layer, base + kHonbaPoints, 3, honba * HonbaRate() / 100, x + 124, y + 80);
  Show(layer, base + kStatus, 165 + info.m_Status, x + 160, y + 80);

  // Cleared before the early returns below, so marks from a previous call go away even when none
  // are drawn this time.
  for (int h = base + kFlag; h < base + kYakuHandles; ++h) Clear(layer, h);
  if (!setMarks) return;
  Show(layer, base + kFlag, 171, x, y + 100);
  if (MJRule()[0] != 0) return;
  const ZMJPlayerInfo& player = MJPlayer(row == 1 ? 1 : 0);
  ZMJHandInfo reading = *hand;
  const int result = ZMJAIAssist::SakidukeCheck(player.m_Hand, player.m_Status, reading);
  Show(layer, base + kSakiduke, 175 + result, x + 40, y + 100);
  // The loop below reads sets 0 to 4 without a size test, so a reading with fewer is reported
  // through the caption hook, where one is set, and left unmarked.
  if (reading.m_Mentu.size() < 5) {
    if (MJServices().setCaption) MJServices().setCaption("ZMJDraw::DebugYakuDraw");
    return;
  }
  ZMJAIAssist::SetSakiMark(reading, player.m_Status);
  for (int k = 0; k < 5; ++k) {
    const int mark = LowestMark(reading.m_Mentu[k].m_SakiMark);
    if (mark >= 0) Show(layer, base + kSetMark + k, 550 + mark, kSetMarkX[k], y + 120);
  }
}

void ZMJDraw::DebugHandDraw(int base, int x, int y, const ZMJHandInfo* hand) {
  ZLayerInterface& layer = Layer(kTileLayer);
  if (!hand) {
    ErrorLogger().Out("ZMJDraw::DebugHandDraw(1)");
    return;
  }
  const int end = base + 2 * kHandHandles;
  int handle = base;
  auto show = [&](int image, int px, int py) {
    if (handle < end) Show(layer, handle++, image, px, py);
  };
  const int n = static_cast<int>(hand->m_Tehai.size());
  bool marked = false;
  for (int i = 0; i < n; ++i) {
    const HaiID tile = hand->m_Tehai[i];
    // The concealed tiles may hold several entries equal to m_Tumo; marked stops after the first
    // match, so just one gets the image 120 above its plain face.
    const bool winning = !marked && tile == hand->m_Tumo;
    marked = marked || winning;
    int px = 0, py = 0;
    GetHandDrawPos(px, py, 2, false, i);
    show(HaiFace(tile) + (winning ? 120 : 0), x + px, y + py);
  }
  int dx = 0, dy = 0;
  GetHandDrawPos(dx, dy, 2, true, n);
  if (hand->m_Tumo >= 0) show(HaiFace(hand->m_Tumo), x + dx, y + dy);
  // The sets follow the drawn-tile slot, 8 pixels after it.
  int sx = x + dx + 39 + 8;
  for (const ZMJMentu& set : hand->m_Mentu) {
    for (int i = 0; i < static_cast<int>(set.m_Hai.size()); ++i) {
      show(HaiFace(set.m_Hai[i]) + (i == set.m_AgariIndex ? 120 : 0), sx, y + dy);
      sx += 39;
    }
    sx += 8;
  }
  while (handle < end) Clear(layer, handle++);
}

void ZMJDraw::DebugRoundDraw(int marker, int value, int first, int second) {
  ZLayerInterface& layer = Layer(kRoundDebugLayer);
  const ZMJRoundInfo& round = MJRound();
  for (int i = 0; i < 5; ++i) {
    const HaiID indicators[2] = {round.m_DoraHyouji[i], round.m_UraHyouji[i]};
    for (int k = 0; k < 2; ++k) {
      const int handle = i + 5 * k;
      if (zvn::IsValidHai(indicators[k]))
        Show(layer, handle, HaiFace(indicators[k]) + 20, (k == 0 ? 330 : 410) + 13 * i, 495);
      else
        Clear(layer, handle);
    }
  }
  const ZMJPlayerStatus& user = MJPlayer(0).m_Status;
  Show(layer, 10, round.m_Bakaze, 120, 495);
  Show(layer, 11, user.m_Kaze + 4, 170, 495);
  Show(layer, 12, round.m_Honba + 60, 220, 495);
  // The marker stands 3 pixels left of the indicator row it belongs to: 327 for the row at 330,
  // 407 for the one at 410.
  if (marker >= 0)
    Show(layer, 13, 15, marker == 0 ? 327 : 407, 492);
  else
    Clear(layer, 13);
  Show(layer, 14, user.m_Reach + 8, 520, 495);
  Show(layer, 15, value + 11, 570, 495);
  Show(layer, 16, user.m_Renchan % 10 + 100, 670, 495);
  Show(layer, 17, first + 110, 80, 404);
  Show(layer, 18, second + 121, 170, 404);
}

// Uses handles 19 to 22 of the layer on which DebugRoundDraw takes 0 to 18, so both views can
// stand at the same time.
void ZMJDraw::DebugMarkDraw(int a, int b, int marker, int row) {
  ZLayerInterface& layer = Layer(kRoundDebugLayer);
  Show(layer, 21, a % 10 + 70, 690, 420);
  Show(layer, 22, b % 10 + 70, 740, 420);
  if (marker >= 1 && marker <= 3)
    Show(layer, 19, 79 + marker, 0, 0);
  else
    Clear(layer, 19);
  constexpr int kRowY[4] = {565, 535, 515, 495};
  if (row >= 0 && row < 4)
    Show(layer, 20, row + 70, 10, kRowY[row]);
  else
    Clear(layer, 20);
}

void ZMJDraw::DebugStockDraw(int x, int y, bool flag) {
  ZLayerInterface& layer = Layer(kStockDebugLayer);
  Show(layer, kStockHandle, 490, x, y);
  Show(layer, kStockHandle + 1, 491, x + 90, y + 340);
  Show(layer, kStockHandle + 2, flag ? 493 : 492, x + 4, y + 340);
  const ZMJStock& stock = MJStock();
  int handle = kStockHandle + 3;
  // The handle advances for blank cells too, so a cell keeps its handle between calls and an
  // emptied one is cleared rather than left with its old tile.
  auto row = [&](int count, int dy, auto tile) {
    for (int i = 0; i < count; ++i) {
      const HaiID t = tile(i);
      if (zvn::IsValidHai(t))
        Show(layer, handle, 500 + HaiFace(t), x + 30 * i, y + dy);
      else
        Clear(layer, handle);
      ++handle;
    }
  };
  // The 31 cells of a stream are split into 13 and 18; the rows land at 10 and 60 for the first
  // stream and at 120 and 170 for the second.
  for (int r = 0; r < 2; ++r) {
    row(13, 10 + 110 * r, [&](int i) { return stock.GetStreamCell(r, i); });
    row(18, 60 + 110 * r, [&](int i) { return stock.GetStreamCell(r, 13 + i); });
  }
  const std::vector<HaiID>& spare = stock.m_Row[0].m_Yobi;
  // The spare list may be shorter than 14; the size test keeps the index in range, and the
  // remaining cells get -1 and are blanked.
  row(14, 220, [&](int i) { return i < static_cast<int>(spare.size()) ? spare[i] : HaiID(-1); });
  row(10, 280, [&](int i) { return stock.GetDoraCell(i); });
}
