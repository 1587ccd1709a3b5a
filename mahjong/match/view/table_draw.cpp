/*
 * Draws the two hands with their called sets on the tile layer and moves single tiles in and out
 * of them. A still picture goes through HandDrawUnder, which fills a row's 20 handles in order; an
 * animation arms entries of m_Slot, sets m_HandState and is then carried on by HandExecuteLoop.
 * The animations share that one set of slots and one state, so starting another drops the one in
 * progress. Tile positions and handles line up between both ways, which lets an animation pick up
 * tiles that a still draw has placed.
 */
#include "mahjong/match/view/table_draw.h"

#include "layers/frame_input.h"
#include "mahjong/match/match_services.h"
#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"
#include "platform/os/frame_timer.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

ZLayerInterface& TileLayer() { return *MJServices().layers->GetLayer(ZMJDraw::kTileLayer); }

void PlaySe(int index) {
  if (ZSeManagerInterface* se = MJServices().se) se->Play(index);
}

// Widths of a pair, a called and a concealed sequence or triplet, and a quad.
int MentuWidth(int layout, const ZMJMentu& set) {
  const bool small = layout == 1;
  switch (set.m_Kind) {
    case ZMJMentu::kToitu:
      return small ? 62 : 86;
    case ZMJMentu::kShuntu:
    case ZMJMentu::kKoutu:
      // A called set is wider because its variant 2 tile takes 53 pixels instead of 39, or 40
      // instead of 30 on the small layout; these widths have to agree with the offset tables
      // below.
      if (set.m_NakiState == 0) return small ? 92 : 125;
      return small ? 102 : 139;
    case ZMJMentu::kKantu:
      return small ? 102 : 139;
    default:
      return 0;
  }
}

int MentuTileCount(const ZMJMentu& set) {
  switch (set.m_Kind) {
    case ZMJMentu::kToitu:
      return 2;
    case ZMJMentu::kShuntu:
    case ZMJMentu::kKoutu:
      return 3;
    case ZMJMentu::kKantu:
      return 4;
    default:
      return 0;
  }
}

struct Offset {
  int x, y, variant;
};

// [call state][tile] of a three-tile set; a pair uses the first two.
constexpr Offset kSetOffsets[2][4][3] = {
    {{{0, 20, 0}, {39, 20, 0}, {78, 20, 0}},
     {{0, 36, 2}, {53, 20, 1}, {92, 20, 1}},
     {{0, 20, 1}, {39, 36, 2}, {92, 20, 1}},
     {{0, 20, 1}, {39, 20, 1}, {78, 36, 2}}},
    {{{0, 0, 0}, {30, 0, 0}, {60, 0, 0}},
     {{0, 0, 2}, {40, 0, 1}, {70, 0, 1}},
     {{0, 0, 1}, {30, 0, 2}, {70, 0, 1}},
     {{0, 0, 1}, {30, 0, 1}, {60, 0, 2}}}};
// A pair differs from the first two tiles of a set where the second tile
// of call state 1 and 2 sits.
constexpr Offset kPairOffsets[2][4][2] = {
    {{{0, 20, 0}, {39, 20, 0}}, {{0, 36, 2}, {53, 20, 1}}, {{0, 20, 1}, {39, 36, 2}}, {{0, 20, 1}, {39, 20, 1}}},
    {{{0, 0, 0}, {30, 0, 0}}, {{0, 0, 2}, {40, 0, 1}}, {{0, 0, 1}, {30, 0, 2}}, {{0, 0, 1}, {30, 0, 1}}}};
constexpr Offset kQuadOffsets[2][4] = {{{0, 20, 1}, {39, 5, 2}, {39, 36, 2}, {92, 20, 1}},
                                       {{0, 0, 1}, {30, 0, 2}, {30, 23, 2}, {70, 0, 1}}};

}  // namespace

// Ten ids share a face, and a red tile moves down five: a tile / 10 of 15 gives face 10. In C++ -1
// / 10 is 0, a real face, so a caller that may have no tile has to test for it first.
int ZMJDraw::HaiFace(HaiID tile) { return zvn::IsRedHai(tile) ? tile / 10 - 5 : tile / 10; }

bool ZMJDraw::IsComHandOpen() { return MJMeta().IsComOpen() || MJRound().m_OpenCom != 0; }

int ZMJDraw::HandAnimImage(int row, HaiID tile, int variant) {
  const int t = HaiFace(tile);
  int image;
  // The case without an image must be settled before the row offset: -1 plus 240 would be a real
  // image number.
  if (variant == 0) return -1;
  // Face 7 in variant 2 is image 87, or 327 for the computer. The backs ignore the face: variant 6
  // gives 38 and variant 7 gives 78.
  if (variant < 0)
    image = t;
  else if (variant <= 5)
    image = t + 40 * variant;
  else
    image = 40 * variant - 202;
  if (row != 1) return image;
  // The computer's plain tiles lie face down unless its hand is shown.
  if (!IsComHandOpen() && variant < 0) return 278;
  return image + 240;
}

int ZMJDraw::HandDrawImage(int row, HaiID tile, int mode, bool flagged) {
  if (mode < 0 || !flagged) return HandAnimImage(row, tile, -1);
  return HandAnimImage(row, tile, mode);
}

void ZMJDraw::GetHandDrawPos(int& x, int& y, int layout, bool drawn, int index) const {
  // The computer's hand runs from right to left: position 0 is at 454 and a drawn tile at position
  // 13 is at 454 - 390 - 8 = 56. The user's drawn tile at 13 is at 519.
  if (layout == 1) {
    x = 454 - 30 * index - (drawn ? 8 : 0);
    y = 6;
    return;
  }
  x = 39 * index + (drawn ? 12 : 0);
  y = layout == 2 ? 15 : 10;
}

int ZMJDraw::GetHandHitPos(int x, int y, int layout, int n) {
  const int w = layout == 1 ? 30 : 39, h = layout == 1 ? 45 : 60;
  auto inside = [&](bool drawn, int p) {
    int bx = 0, by = 0;
    MJDraw().GetHandDrawPos(bx, by, layout, drawn, p);
    return x >= bx && x < bx + w && y >= by && y < by + h;
  };
  for (int p = 0; p < n; ++p)
    if (inside(false, p)) return p;
  // The drawn slot is reported whether or not a tile lies there, so a caller who needs a tile has
  // to test m_Tumo itself. In the gap before the slot the answer is -1.
  return inside(true, n) ? n : -1;
}

bool ZMJDraw::GetMentuDrawPos(int& x, int& y, int& variant, bool& faceDown, int layout,
                              const std::vector<ZMJMentu>& sets, int k, int i) {
  if (k < 0 || k >= static_cast<int>(sets.size()) || layout < 0 || layout > 2) return false;
  const ZMJMentu& set = sets[k];
  // An unknown kind counts 0 tiles and fails here; together with the range of the call state this
  // keeps the table lookups below in bounds. The outputs are not written on false.
  if (i < 0 || i >= MentuTileCount(set) || set.m_NakiState < 0 || set.m_NakiState > 3) return false;
  int b = 0;
  if (layout == 0) {
    // The user's sets are packed against x 704 from the right, so the set's own width is taken off
    // too: a lone called triplet starts at 565. The other layouts add up the widths of the sets
    // before it.
    b = 704;
    for (int j = 0; j <= k; ++j) b -= MentuWidth(layout, sets[j]);
  } else {
    for (int j = 0; j < k; ++j) b += MentuWidth(layout, sets[j]);
  }
  const int table = layout == 1 ? 1 : 0;
  Offset o;
  if (set.m_Kind == ZMJMentu::kKantu)
    o = kQuadOffsets[table][i];
  else if (set.m_Kind == ZMJMentu::kToitu)
    o = kPairOffsets[table][set.m_NakiState][i];
  else
    o = kSetOffsets[table][set.m_NakiState][i];
  x = b + o.x;
  y = o.y - (layout == 2 ? 5 : 0);
  variant = o.variant;
  faceDown = set.m_Kind == ZMJMentu::kKantu && set.m_NakiState == 0 && (i == 0 || i == 3);
  return true;
}

// The order of handles is fixed: concealed tiles, the drawn slot, the tiles of the sets, and the
// unused rest is cleared. The checks come before the first drawing call, so a refused call leaves
// the old picture.
void ZMJDraw::HandDrawUnder(int base, int x, int y, int extraY, int layout, const ZMJHandInfo* hand,
                            const std::vector<std::uint8_t>* flags, int mode, int dx, int dy) {
  if (!hand) {
    ErrorLogger().Out("ZMJDraw::HandDrawUnder(1)");
    return;
  }
  if (mode >= 0 && !flags) {
    ErrorLogger().Out("ZMJDraw::HandDrawUnder(2)");
    return;
  }
  const int n = static_cast<int>(hand->m_Tehai.size());
  const bool drawn = hand->m_Tumo >= 0;
  // The flagged lambda reads one entry per position without a bounds test, so the sizes have to
  // match exactly: 13 tiles and a drawn one need 14 flags.
  if (flags && static_cast<int>(flags->size()) != n + (drawn ? 1 : 0)) {
    ErrorLogger().Out("ZMJDraw::HandDrawUnder(3)");
    return;
  }
  ZLayerInterface& layer = TileLayer();
  const int row = layout == 1 ? 1 : 0;
  const int end = base + kHandHandles;
  int handle = base;
  auto show = [&](int image, int px, int py) {
    if (handle >= end) return;
    if (image < 0) {
      layer.AnimPlay(handle, -1);
    } else {
      layer.AnimSet(handle, image);
      layer.AnimSetPos(handle, px, py);
      layer.AnimStart(handle);
    }
    // A hidden tile or an empty drawn slot uses up its handle as well, because HandAnimSet counts
    // on position p being at the row's base + p.
    ++handle;
  };
  auto flagged = [&](int p) { return mode >= 0 && (*flags)[p] != 0; };
  // Concealed tile or drawn tile p; flagged tiles move by (dx, dy).
  auto place = [&](int p, HaiID tile) {
    int px = 0, py = 0;
    GetHandDrawPos(px, py, layout, p == n, p);
    const bool moved = flagged(p);
    show(HandDrawImage(row, tile, mode, moved), x + px + (moved ? dx : 0), y + py + extraY + (moved ? dy : 0));
  };
  for (int i = 0; i < n; ++i) place(i, hand->m_Tehai[i]);
  if (drawn)
    place(n, hand->m_Tumo);
  else
    show(-1, 0, 0);
  for (int k = 0; k < static_cast<int>(hand->m_Mentu.size()); ++k) {
    const ZMJMentu& set = hand->m_Mentu[k];
    for (int i = 0; i < static_cast<int>(set.m_Hai.size()); ++i) {
      int sx = 0, sy = 0, variant = 0;
      bool faceDown = false;
      if (!GetMentuDrawPos(sx, sy, variant, faceDown, layout, hand->m_Mentu, k, i)) continue;
      const int image = (faceDown ? 38 : HaiFace(set.m_Hai[i])) + (layout == 1 ? 280 : 0) + 40 * variant;
      show(image, x + sx, y + sy);
    }
  }
  while (handle < end) layer.AnimPlay(handle++, -1);
}

void ZMJDraw::HandDraw(int row, const std::vector<std::uint8_t>* flags, int mode) {
  row = row == 1 ? 1 : 0;
  HandDrawUnder(kHandBase[row], kHandX[row], kHandY[row], 0, row, &MJPlayer(row).m_Hand, flags, mode, 0, 0);
}

void ZMJDraw::HandRedraw(int row) { HandDraw(row, nullptr, -1); }

void ZMJDraw::FlagAll(int row, std::vector<std::uint8_t>& flags) const {
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  flags.assign(hand.m_Tehai.size() + (hand.m_Tumo >= 0 ? 1 : 0), 1);
}

void ZMJDraw::HandOpen(int row) {
  row = row == 1 ? 1 : 0;
  std::vector<std::uint8_t> flags;
  FlagAll(row, flags);
  HandDrawUnder(kHandBase[row], kHandX[row], kHandY[row], row == 0 ? -5 : 7, row, &MJPlayer(row).m_Hand, &flags,
                row == 0 ? 1 : 2, 0, 0);
  PlaySe(7);
}

void ZMJDraw::HandClose(int row) {
  row = row == 1 ? 1 : 0;
  std::vector<std::uint8_t> flags;
  FlagAll(row, flags);
  HandDrawUnder(kHandBase[row], kHandX[row], kHandY[row], row == 0 ? 15 : -7, row, &MJPlayer(row).m_Hand, &flags, 7,
                0, 0);
  PlaySe(2);
}

void ZMJDraw::HandClear(int row) { ClearHandles(kHandBase[row == 1 ? 1 : 0]); }

void ZMJDraw::ClearHandles(int base) {
  ZLayerInterface& layer = TileLayer();
  for (int h = base; h < base + kHandHandles; ++h) layer.AnimPlay(h, -1);
}

void ZMJDraw::FreeSlots() {
  for (Slot& slot : m_Slot) slot = Slot();
}

// Arms one slot and puts the tile at its resting place, from which the loop later works out the
// shift. A counter above 100 delays the start, since movement begins at 100. The slot index, row *
// 20 + position, is also how the loop finds the row again.
void ZMJDraw::HandAnimSet(int row, int position, int counter, int variant, bool visible) {
  row = row == 1 ? 1 : 0;
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  if (position < 0 || position > n || position >= kHandHandles) return;
  if (position == n && hand.m_Tumo < 0) return;
  const HaiID tile = position < n ? hand.m_Tehai[position] : hand.m_Tumo;
  Slot& slot = m_Slot[row * kHandHandles + position];
  slot.handle = kHandBase[row] + position;
  slot.counter = counter;
  GetHandDrawPos(slot.x, slot.y, row, position == n, position);
  slot.x += kHandX[row];
  slot.y += kHandY[row];
  ZLayerInterface& layer = TileLayer();
  const int image = HandAnimImage(row, tile, variant);
  if (image < 0) {
    layer.AnimPlay(slot.handle, -1);
    return;
  }
  layer.AnimSet(slot.handle, image);
  layer.DrawSetAlpha(slot.handle, visible ? 255 : 0);
  layer.AnimSetPos(slot.handle, slot.x, slot.y);
  layer.AnimStart(slot.handle);
}

void ZMJDraw::HandTumo(int row, HaiID tile) {
  row = row == 1 ? 1 : 0;
  ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tumo >= 0) {
    ErrorLogger().Out("%s", "ZMJDraw::HandTumo 既にツモ牌がある"_sj);
    return;
  }
  // The record must hold the tile first: HandAnimSet refuses the drawn position while m_Tumo is
  // below 0.
  hand.m_Tumo = tile;
  FreeSlots();
  HandAnimSet(row, static_cast<int>(hand.m_Tehai.size()), 100, -1, false);
  m_HandState = 0;
}

void ZMJDraw::HandHaipai() {
  const ZMJHandInfo& a = MJPlayer(0).m_Hand;
  const ZMJHandInfo& b = MJPlayer(1).m_Hand;
  if ((a.m_Tumo >= 0) == (b.m_Tumo >= 0)) {
    ErrorLogger().Out("ZMJDraw::HandHaipai(1)");
    return;
  }
  if (a.m_Tehai.size() != 13 || b.m_Tehai.size() != 13) {
    ErrorLogger().Out("ZMJDraw::HandHaipai(2)");
    return;
  }
  const int dealer = a.m_Tumo >= 0 ? 0 : 1;
  FreeSlots();
  for (int i = 0; i < 13; ++i) {
    // Each tile starts 20 counts after the one before. At 13 counts a frame the dealer's last
    // tile, with 360, begins to show after 20 frames and is in place on the 28th.
    HandAnimSet(dealer, i, 100 + 20 * i, -1, false);
    HandAnimSet(1 - dealer, i, 100 + 20 * i, -1, false);
  }
  HandAnimSet(dealer, 13, 360, -1, false);
  m_HandState = 0;
}

void ZMJDraw::HandPuts(int row, const std::vector<int>& positions, bool faceDown) {
  row = row == 1 ? 1 : 0;
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  if (positions.empty()) {
    ErrorLogger().Out("ZMJDraw::HandPuts(0)");
    return;
  }
  std::vector<std::uint8_t> flags(n + (hand.m_Tumo >= 0 ? 1 : 0), 0);
  for (int p : positions) {
    // -1 is tested ahead of the range check that would refuse it. Without a drawn tile flags has
    // no entry n, so the write below depends on the test of m_Tumo.
    if (p == -1 || p == n) {
      if (hand.m_Tumo < 0) {
        ErrorLogger().Out("ZMJDraw::HandPuts(1)");
        return;
      }
      flags[n] = 1;
    } else if (p < 0 || p > n) {
      ErrorLogger().Out("ZMJDraw::HandPuts(2)");
      return;
    } else {
      flags[p] = 1;
    }
  }
  HandPut(row, flags, faceDown);
}

void ZMJDraw::HandPut(int row, const std::vector<std::uint8_t>& flags, bool faceDown) {
  row = row == 1 ? 1 : 0;
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  if (static_cast<int>(flags.size()) != n + (hand.m_Tumo >= 0 ? 1 : 0)) {
    ErrorLogger().Out("ZMJDraw::HandPut(1)");
    return;
  }
  FreeSlots();
  for (int p = 0; p < static_cast<int>(flags.size()); ++p)
    if (flags[p]) HandAnimSet(row, p, 100, faceDown ? 7 : (row == 0 ? 1 : 2), true);
  m_HandState = 5;
}

void ZMJDraw::HandChange(int row, const std::vector<HaiID>& tiles) {
  row = row == 1 ? 1 : 0;
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  if (hand.m_Tehai.size() != 13) {
    ErrorLogger().Out("ZMJDraw::HandChange(1)");
    return;
  }
  // Once this passes, tiles[13] exists whenever there is a drawn tile, which the last HandAnimSet
  // below relies on.
  if (tiles.size() + (hand.m_Tumo >= 0 ? 0 : 1) != 14) {
    ErrorLogger().Out("ZMJDraw::HandChange(2)");
    return;
  }
  // An entry that is no tile would put an invalid tile into the hand.
  for (HaiID tile : tiles) {
    if (tile != -1 && !zvn::IsValidHai(tile)) {
      ErrorLogger().Out("ZMJDraw::HandChange(3)");
      return;
    }
  }
  // Kept for HandExecuteLoop, which writes them into the hand only after the old tiles have risen
  // out.
  m_Change = tiles;
  m_ChangeRow = row;
  FreeSlots();
  for (int i = 0; i < 13; ++i)
    if (tiles[i] >= 0) HandAnimSet(row, i, 100, 6, true);
  if (hand.m_Tumo >= 0 && tiles[13] >= 0) HandAnimSet(row, 13, 100, 6, true);
  m_HandState = 10;
}

// Takes the tile off the screen and leaves the record as it is. The loop waits 200 ms in state 30,
// then lets the tile rise out in 31.
void ZMJDraw::HandErase(int row, int position) {
  row = row == 1 ? 1 : 0;
  const ZMJHandInfo& hand = MJPlayer(row).m_Hand;
  const int n = static_cast<int>(hand.m_Tehai.size());
  if (position < 0) {
    if (hand.m_Tumo < 0) {
      ErrorLogger().Out("ZMJDraw::HandErase(0)");
      return;
    }
    position = n;
  } else if (position > n || (position == n && hand.m_Tumo < 0)) {
    ErrorLogger().Out("ZMJDraw::HandErase(1)");
    return;
  }
  FreeSlots();
  HandAnimSet(row, position, 100, -1, true);
  m_HandTimer = 200;
  m_HandState = 30;
}

void ZMJDraw::HandFadeOut() {
  ZLayerInterface& layer = TileLayer();
  FreeSlots();
  for (int i = 0; i < 2 * kHandHandles; ++i) {
    // The bases 60 and 80 lie 20 apart, so i runs through both hands in one go. The slots need no
    // x or y here, as state 20 changes the alpha alone.
    const int handle = kHandBase[0] + i;
    if (layer.AnimGetNumber(handle) < 0) continue;
    m_Slot[i].handle = handle;
    m_Slot[i].counter = 255;
  }
  m_HandState = 20;
}

int ZMJDraw::Elapsed() const {
  const ZFrameRateManager* rate = MJServices().frameRate;
  return rate ? static_cast<int>(rate->GetElapsedTime()) : 0;
}

bool ZMJDraw::RightHeld() const {
  const ZEngineInput* input = MJServices().input;
  return input && input->IsRightPress();
}

void ZMJDraw::RiseCurve(int row, const Slot& slot, bool in) {
  // d is the distance from rest, 0 to 100, and squaring it makes the tile slow down near its
  // place. At counter 50 s is 25: the alpha is 192 and the user's tile is 8 pixels above its
  // place.
  const int d = in ? slot.counter : 100 - slot.counter;
  const int s = d * d / 100;
  ZLayerInterface& layer = TileLayer();
  layer.DrawSetAlpha(slot.handle, 255 - s * 255 / 100);
  layer.AnimSetPos(slot.handle, slot.x, slot.y + s * kRiseOffset[row] / 100);
}

// Counters above 100 count as active but draw nothing yet. The result is false on the very frame
// the last slot ends, so the caller can move on at once.
bool ZMJDraw::StepRise(int step, RiseEnd end) {
  ZLayerInterface& layer = TileLayer();
  const bool in = end == kRiseInEnd;
  bool active = false;
  for (int i = 0; i < 2 * kHandHandles; ++i) {
    Slot& slot = m_Slot[i];
    if (slot.counter < 0) continue;
    slot.counter -= step;
    if (slot.counter >= 1) {
      active = true;
      if (slot.counter <= 100) RiseCurve(i / kHandHandles, slot, in);
      continue;
    }
    if (end == kRiseInEnd) {
      layer.DrawSetAlpha(slot.handle, 255);
      layer.AnimSetPos(slot.handle, slot.x, slot.y);
    } else if (end == kRiseOutCleared) {
      layer.AnimPlay(slot.handle, -1);
      // The handle is used again by draws that set no alpha, such as HandDrawUnder, so it must not
      // stay faded.
      layer.DrawSetAlpha(slot.handle, 255);
    } else {
      layer.DrawSetAlpha(slot.handle, 0);
    }
    slot = Slot();
  }
  return active;
}

// Runs one frame of the current state. A break ends the animation and falls through to idle at the
// bottom; a return 0 keeps it going. State 5 leads to 6, 10 runs on to 14 and 30 leads to 31,
// while 0 and 20 finish by themselves. Holding the right button hurries states 0 and 5.
int ZMJDraw::HandExecuteLoop() {
  ZLayerInterface& layer = TileLayer();
  const bool right = RightHeld();
  switch (m_HandState) {
    case 0:
      if (StepRise(right ? 40 : 13, kRiseInEnd)) return 0;
      break;
    case 5: {
      bool active = false;
      for (int i = 0; i < 2 * kHandHandles; ++i) {
        Slot& slot = m_Slot[i];
        if (slot.counter < 0) continue;
        const int put = kPutOffset[i / kHandHandles];
        slot.counter -= right ? 120 : 40;
        if (slot.counter <= 0) {
          layer.AnimSetPos(slot.handle, slot.x, slot.y + put);
          slot.counter = -1;  // the handle stays for the clearing after the pause
          continue;
        }
        active = true;
        if (slot.counter <= 100)
          layer.AnimSetPos(slot.handle, slot.x, slot.y + (100 - slot.counter * slot.counter / 100) * put / 100);
      }
      if (active) return 0;
      // The put tiles rest for 100 ms before they vanish; the pause falls away with the right
      // button held or m_ReachPending set on player 0, whichever row is moving.
      m_HandTimer = right || MJPlayer(0).m_Status.m_ReachPending != 0 ? 0 : 100;
      m_HandState = 6;
      return 0;
    }
    case 6:
      m_HandTimer -= Elapsed();
      if (m_HandTimer >= 0) return 0;
      for (Slot& slot : m_Slot) {
        // Tests the handle, not the counter, because state 5 has already set the counters to -1.
        if (slot.handle >= 0) layer.AnimPlay(slot.handle, -1);
        slot = Slot();
      }
      break;
    case 10: {
      if (StepRise(13, kRiseOutHidden)) return 0;
      ZMJHandInfo& hand = MJPlayer(m_ChangeRow).m_Hand;
      for (int i = 0; i < static_cast<int>(m_Change.size()); ++i) {
        if (m_Change[i] < 0) continue;
        if (i < 13)
          hand.m_Tehai[i] = m_Change[i];
        else if (hand.m_Tumo >= 0)
          hand.m_Tumo = m_Change[i];
        else
          continue;
        // The new tile is armed at alpha 0 and does not move until state 12, so the 400 ms of
        // state 11 pass with its place empty.
        HandAnimSet(m_ChangeRow, i, 100, -1, false);
      }
      m_HandTimer = 400;
      m_HandState = 11;
      return 0;
    }
    case 11:
      m_HandTimer -= Elapsed();
      if (m_HandTimer < 0) m_HandState = 12;
      return 0;
    case 12:
      if (!StepRise(13, kRiseInEnd)) {
        m_HandTimer = 50;
        m_HandState = 13;
      }
      return 0;
    case 13:
      m_HandTimer -= Elapsed();
      if (m_HandTimer < 0) {
        const int row = m_ChangeRow;
        std::vector<std::uint8_t> flags;
        FlagAll(row, flags);
        HandDrawUnder(kHandBase[row], kHandX[row], kHandY[row], 16, row, &MJPlayer(row).m_Hand, &flags, 7, 0, 0);
        m_HandTimer = 400;
        m_HandState = 14;
      }
      return 0;
    case 14:
      m_HandTimer -= Elapsed();
      if (m_HandTimer >= 0) return 0;
      // Sorted while the backs are showing, so that the tiles change places unseen; the redraw
      // must follow to show the new order.
      MJPlayer(m_ChangeRow).m_Hand.SortTehaiWithTumo();
      HandRedraw(m_ChangeRow);
      break;
    case 20: {
      bool active = false;
      for (Slot& slot : m_Slot) {
        if (slot.counter < 0) continue;
        slot.counter -= 26;
        if (slot.counter < 1) {
          layer.AnimPlay(slot.handle, -1);
          layer.DrawSetAlpha(slot.handle, 255);
          slot = Slot();
        } else {
          layer.DrawSetAlpha(slot.handle, slot.counter);
          active = true;
        }
      }
      if (active) return 0;
      break;
    }
    case 30:
      m_HandTimer -= Elapsed();
      if (m_HandTimer < 0) m_HandState = 31;
      return 0;
    case 31:
      if (StepRise(13, kRiseOutCleared)) return 0;
      break;
    default:
      break;
  }
  m_HandState = -1;
  return -1;
}
