// The rivers, the dice, the dora stacks and the wait box of the table view.
#include <algorithm>
#include <cmath>

#include "mahjong/match/match_services.h"
#include "mahjong/match/view/table_draw.h"
#include "platform/error_logger.h"
#include "platform/random.h"
#include "platform/sj.h"
#include "script/services_layers.h"
#include "script/services_sound.h"

namespace {

// Keeps the pictures of the discards, dice, dora stacks and wait box in step with the match data.
// Discards are pushed into the player's m_Kawa and turned into layer handles through
// GetKawaDrawPos; the dora stacks are read from MJRound(), the wait box from a copy of the player.
// A start method sets a state and its counters, and the matching loop method then moves the
// pictures one step per call. The river, dice and ura loops return 0 while running and -1 once
// idle, so the start call has to come first.
ZLayerInterface& Layer(int n) { return *MJServices().layers->GetLayer(n); }

// The number of indicators shown: the index after the last positive entry.
int ShownCount(const HaiID* indicators) {
  int count = 0;
  for (int k = 0; k < 5; ++k)
    if (indicators[k] > 0) count = k + 1;
  return count;
}

// Row 1 counts down from 59: its tile 0 is handle 59 and its tile 29 is handle 30. KawaDrawTile
// gets the same numbers from base 30.
int KawaHandle(int row, int n) { return row == 0 ? n : 59 - n; }

}  // namespace

bool ZMJDraw::GetKawaDrawPos(int& x, int& y, int& image, int row, const std::vector<ZMJKawaHai>& river,
                             int n) const {
  if (n < 0 || n >= static_cast<int>(river.size())) {
    ErrorLogger().Out("ZMJDraw::GetKawaDrawPos");
    return false;
  }
  const int line = n / 8, column = n % 8;
  // A riichi tile takes 10 pixels more, so it shifts the tiles after it, but only within its own
  // line.
  int k = 0;
  for (int i = line * 8; i < n; ++i)
    if (river[i].m_ReachHai) ++k;
  const ZMJKawaHai& entry = river[n];
  if (row == 0) {
    x = 30 * column + 10 * k;
    y = 35 * line + (entry.m_ReachHai ? 12 : 0);
  } else {
    x = -(30 * column + 10 * k) - (entry.m_ReachHai ? 10 : 0);
    y = -35 * line;
  }
  // The offsets add up: a taken riichi tile with face 5 is 160 + 360 + 5 = 525. Tile 0, as left by
  // KawaHideLast, gets 38 in place of a face.
  image = (entry.m_Taken ? 160 : 0) + (entry.m_ReachHai ? 360 : kKawaFaceBase[row == 1 ? 1 : 0]) +
          (entry.m_Hai == 0 ? 38 : HaiFace(entry.m_Hai));
  return true;
}

// Records the discard and prepares the slide that KawaExecuteLoop carries out. The entry is pushed
// first because GetKawaDrawPos rejects an index outside the river. From index kKawaHandles on the
// tile is still recorded and the sound played, but no picture is set and the loop state stays as
// it was.
void ZMJDraw::KawaAdd(int row, HaiID tile, bool riichi) {
  row = row == 1 ? 1 : 0;
  std::vector<ZMJKawaHai>& river = MJPlayer(row).m_Kawa;
  ZMJKawaHai entry;
  entry.m_Hai = tile;
  entry.m_ReachHai = riichi ? 1 : 0;
  river.push_back(entry);
  const int n = static_cast<int>(river.size()) - 1;
  int x = 0, y = 0, image = 0;
  GetKawaDrawPos(x, y, image, row, river, n);
  if (n < kKawaHandles) {
    m_KawaHandle = KawaHandle(row, n);
    m_KawaRow = row;
    m_KawaX = kKawaX[row] + x;
    m_KawaY = kKawaY[row] + y;
    ZLayerInterface& layer = Layer(kTileLayer);
    layer.AnimSet(m_KawaHandle, image);
    layer.DrawSetAlpha(m_KawaHandle, 0);
    layer.AnimSetPos(m_KawaHandle, m_KawaX + kKawaSlide[row], m_KawaY);
    layer.AnimStart(m_KawaHandle);
    m_KawaCounter = 100;
    m_KawaState = 0;
  }
  if (ZSeManagerInterface* se = MJServices().se) se->Play(1);
}

int ZMJDraw::KawaExecuteLoop() {
  ZLayerInterface& layer = Layer(kTileLayer);
  if (m_KawaState == 0) {
    m_KawaCounter = std::max(0, m_KawaCounter - (RightHeld() ? 50 : 15));
    // Squaring slows the tile down as it arrives. The first normal step takes the counter from 100
    // to 85, which gives s = 72: alpha is 72 and 72 percent of the slide is left. The seventh step
    // reaches 0.
    const int s = m_KawaCounter * m_KawaCounter / 100;
    layer.DrawSetAlpha(m_KawaHandle, 255 - s * 255 / 100);
    layer.AnimSetPos(m_KawaHandle, m_KawaX + s * kKawaSlide[m_KawaRow] / 100, m_KawaY);
    if (m_KawaCounter > 0) return 0;
  } else if (m_KawaState == 10) {
    m_KawaCounter -= 26;
    if (m_KawaCounter >= 1) {
      for (int h = 0; h < 2 * kKawaHandles; ++h) layer.DrawSetAlpha(h, m_KawaCounter);
      return 0;
    }
    // The tenth step takes the counter from 21 to -5. The river records are emptied only now, and
    // the handles get alpha 255 back, without which tiles placed by KawaDrawTile, which sets no
    // alpha, would stay almost invisible.
    KawaClear(0);
    KawaClear(1);
  }
  m_KawaState = -1;
  return -1;
}

void ZMJDraw::KawaDrawTile(int base, int x, int y, int row, const std::vector<ZMJKawaHai>& river, int n) {
  int px = 0, py = 0, image = 0;
  if (!GetKawaDrawPos(px, py, image, row, river, n) || n >= kKawaHandles) return;
  const int handle = row == 1 ? base + 29 - n : base + n;
  ZLayerInterface& layer = Layer(kTileLayer);
  layer.AnimSet(handle, image);
  layer.AnimSetPos(handle, x + px, y + py);
  layer.AnimStart(handle);
}

void ZMJDraw::KawaMarkTaken(int row) {
  row = row == 1 ? 1 : 0;
  if (MJPlayer(row).m_Kawa.empty()) return;
  MJPlayer(row).m_Kawa.back().m_Taken = 1;
  KawaRedrawLast(row);
}

// The entry stays in the river as tile 0, so later discards keep their index and position.
void ZMJDraw::KawaHideLast(int row) {
  row = row == 1 ? 1 : 0;
  if (MJPlayer(row).m_Kawa.empty()) return;
  MJPlayer(row).m_Kawa.back().m_Hai = 0;
  KawaRedrawLast(row);
}

void ZMJDraw::KawaRedrawLast(int row) {
  const std::vector<ZMJKawaHai>& river = MJPlayer(row).m_Kawa;
  KawaDrawTile(row * kKawaHandles, kKawaX[row], kKawaY[row], row, river, static_cast<int>(river.size()) - 1);
}

void ZMJDraw::KawaClear(int row) {
  row = row == 1 ? 1 : 0;
  MJPlayer(row).m_Kawa.clear();
  KawaClearHandles(row);
}

void ZMJDraw::KawaClearHandles(int row) {
  ZLayerInterface& layer = Layer(kTileLayer);
  for (int h = row * kKawaHandles; h < (row + 1) * kKawaHandles; ++h) {
    layer.AnimPlay(h, -1);
    layer.DrawSetAlpha(h, 255);
  }
}

void ZMJDraw::KawaFadeOut() {
  m_KawaState = 10;
  m_KawaCounter = 255;
}

// The result is fixed before the roll starts. The tumbling faces in DiceExecuteLoop are separate
// random numbers; only its last step shows m_DiceValue.
void ZMJDraw::DiceInit() {
  m_DiceValue[0] = static_cast<int>(EngineRandom().Get() % 6) + 1;
  m_DiceValue[1] = static_cast<int>(EngineRandom().Get() % 6) + 1;
  m_DiceState = 0;
}

int ZMJDraw::DiceExecuteLoop() {
  ZLayerInterface& layer = Layer(kPopupLayer);
  auto show = [&](int handle, int image, int x, int y) {
    layer.AnimSet(handle, image);
    layer.AnimSetPos(handle, x, y);
    layer.AnimStart(handle);
  };
  switch (m_DiceState) {
    case 0:
      m_DiceBounce = 0;
      m_DiceR = m_DiceS = 0;
      m_DiceFace[0] = static_cast<int>(EngineRandom().Get() % 6);
      m_DiceFace[1] = static_cast<int>(EngineRandom().Get() % 6);
      show(1, 100 + m_DiceFace[0], 570, 430);
      show(2, 100 + m_DiceFace[1], 550, 440);
      m_DiceState = 1;
      return 0;
    case 1: {
      const int f = RightHeld() ? 100 : 12;
      m_DiceS = std::min(m_DiceS + f, 1000);
      // One parabola per bounce: the first peaks at about 120 pixels and lands at m_DiceS 333.
      // Each bounce starts at 0.7 of the previous slope, so the second lands at about 233 and
      // peaks near 59.
      int h = static_cast<int>(m_DiceS * (std::pow(0.7, m_DiceBounce) * 1.4414414414414414 -
                                          m_DiceS * 0.004328652977301626));
      if (h <= 0) {
        m_DiceS = 0;
        ++m_DiceBounce;
        h = 0;
      }
      // Progress of the whole roll up to 1000: 84 calls at 12, or 10 with the right button held
      // throughout.
      m_DiceR += f;
      if (m_DiceR >= 1000) {
        m_DiceR = 1000;
        m_DiceBounce = 0;
        m_DiceS = 0;
        h = 0;
        m_DiceState = 2;
      }
      const int frame = 6 * ((m_DiceR / f) % 6);
      show(1, 100 + m_DiceFace[0] + frame, 570 - m_DiceR * 180 / 1000, 430 - m_DiceR * 130 / 1000 - h);
      show(2, 100 + m_DiceFace[1] + frame, 550 - m_DiceR * 200 / 1000, 440 - m_DiceR * 120 / 1000 - h);
      return 0;
    }
    case 2:
      // The roll ends on these same positions (570 - 180, 430 - 130), so the dice do not jump.
      show(1, 99 + m_DiceValue[0], 390, 300);
      show(2, 99 + m_DiceValue[1], 350, 320);
      m_DiceState = -1;
      return -1;
    default:
      return -1;
  }
}

void ZMJDraw::DiceHide() {
  ZLayerInterface& layer = Layer(kPopupLayer);
  layer.AnimPlay(1, -1);
  layer.AnimPlay(2, -1);
}

// Draws all five stacks on handles base to base + 9. The indicator is raised by b, the tile under
// it by c. Kind 0 shows picture 318 below, kind 1 picture 278 and kind 2 the ura indicator; kinds
// 1 and 2 also swap the two handle groups. They need as many ura as dora indicators, otherwise the
// call is logged and nothing is drawn.
void ZMJDraw::DoraDrawUnder(int base, int kind, int b, int c) {
  const ZMJRoundInfo& round = MJRound();
  const int j = ShownCount(round.m_DoraHyouji), u = ShownCount(round.m_UraHyouji);
  if (kind != 0 && u != j) {
    ErrorLogger().Out("ZMJDraw::DoraDrawUnder");
    return;
  }
  ZLayerInterface& layer = Layer(kTileLayer);
  auto show = [&](int handle, int image, int x, int y) {
    layer.AnimSet(handle, image);
    layer.AnimSetPos(handle, x, y);
    layer.AnimStart(handle);
  };
  for (int k = 0; k < 5; ++k) {
    const int x = 14 + 30 * k, first = base + 5 + k, second = base + k;
    if (k >= j) {
      show(first, 318, x, 100);
      show(second, 318, x, 112);
      continue;
    }
    const int dora = 280 + HaiFace(round.m_DoraHyouji[k]);
    if (kind == 0) {
      show(first, dora, x, 100 - b);
      show(second, 318, x, 112 - c);
    } else {
      show(first, kind == 1 ? 278 : 280 + HaiFace(round.m_UraHyouji[k]), x, 112 - c);
      show(second, dora, x, 100 - b);
    }
  }
}

void ZMJDraw::DoraDraw() { DoraDrawUnder(100, 0, 0, 0); }

void ZMJDraw::UraDoraStart(bool riichi) {
  m_UraState = riichi ? 0 : -1;
  m_UraCounter = 0;
}

int ZMJDraw::UraDoraExecuteLoop() {
  switch (m_UraState) {
    case 0: {
      const int n = m_UraCounter++;
      // Integer division gives lifts of 11, 19, 25, 30 and 33 for n = 0 to 4, so the fifth call
      // ends this state.
      const int b = 33 + (5 - n) * (n - 5) * 33 / 36;
      DoraDrawUnder(100, 0, b, 0);
      if (b > 32) {
        m_UraState = 1;
        m_UraTimer = 40;
        DoraDrawUnder(100, 1, 33, 0);
      }
      return 0;
    }
    case 1:
      m_UraTimer -= Elapsed();
      if (m_UraTimer < 0) {
        m_UraState = 2;
        m_UraCounter = 6;
        DoraDrawUnder(100, 2, 33, 0);
      }
      return 0;
    case 2: {
      const int n = m_UraCounter--;
      // Counting n down from 6 gives 33, 30, 25 and then 19, held at 23, which ends the loop on
      // the fourth call.
      const int c = std::max(23, 33 + (7 - n) * (n - 7) * 33 / 36);
      DoraDrawUnder(100, 2, 33, c);
      if (c > 23) return 0;
      m_UraState = -1;
      return -1;
    }
    default:
      return -1;
  }
}

void ZMJDraw::MatiDrawSetHand(int x, int y, const ZMJPlayerInfo* player) {
  m_MatiHover = -1;
  if (!player) {
    Layer(kPopupLayer).AnimPlay(0, -1);
    // A released box never rebuilds from the old copy.
    m_MatiState = -1;
    return;
  }
  m_MatiPlayer = *player;
  m_MatiX = x;
  m_MatiY = y;
  m_MatiState = 0;
}

// A changed position hides the box and, if it has a candidate, builds and shows a new one. State 1
// is left within the call that set it, so cands[position] is in range there.
void ZMJDraw::MatiDrawLoop(int position) {
  if (m_MatiState == -1) return;
  ZLayerInterface& layer = Layer(kPopupLayer);
  const std::vector<ZMJSutehaiCand>& cands = m_MatiPlayer.m_Sutehai.m_Cand;
  if (position != m_MatiHover) {
    m_MatiHover = position;
    layer.AnimPlay(0, -1);
    m_MatiState = position >= 0 && position < static_cast<int>(cands.size()) ? 1 : 0;
  }
  if (m_MatiState == 1) {
    const ZMJSutehaiCand& cand = cands[position];
    m_MatiWidth = MatiDrawConstruct(cand.m_Mati, cand.m_MatiCnt, cand.m_Furiten != 0);
    if (m_MatiWidth < 1) {
      m_MatiState = 0;
      return;
    }
    layer.AnimSet(0, kMatiCell);
    layer.AnimSetPos(0, 800, 0);
    layer.DrawSetAlpha(0, 0);
    layer.DrawSetSize(0, 0, 68);
    layer.AnimStart(0);
    m_MatiFrame = 0;
    m_MatiState = 2;
  } else if (m_MatiState == 2) {
    const int k = ++m_MatiFrame, w = m_MatiWidth;
    int x = 0, y = 0;
    GetHandDrawPos(x, y, 0, false, m_MatiHover);
    // The box opens from its middle in eight steps. For two waits w is 90, so at k = 4 it is 45
    // wide and starts 22 pixels further left.
    layer.AnimSetPos(0, x + m_MatiX + 19 - (w * k / 8 - 1) / 2, y + m_MatiY - 72);
    layer.DrawSetAlpha(0, k * 255 / 8);
    layer.DrawSetSize(0, w * k / 8, 68);
    if (k >= 8) {
      layer.DrawResetSize(0);
      m_MatiState = 0;
    }
  }
}

// Paints the box into kMatiCell and returns its width, 32 per wait plus 26; 0 tells MatiDrawLoop
// to show nothing.
int ZMJDraw::MatiDrawConstruct(const std::vector<int>& waits, const std::vector<int>& counts, bool furiten) {
  if (waits.size() != counts.size()) {
    ErrorLogger().Out("%s", "ZMJDraw::MatiDrawConstruct 待ち牌情報のサイズが違う."_sj);
    return 0;
  }
  if (waits.empty()) return 0;
  const int n = static_cast<int>(waits.size()), w = 32 * n + 26;
  ZLayerInterface& layer = Layer(kPopupLayer);
  layer.CellCreateFillAt(kMatiCell, 0, 0, w, 68, 0, true);
  layer.CellFillRect(kMatiCell, 0, 15, w, 66, 0x80000000u);
  layer.CellBltKey(0, nullptr, kMatiCell, 0, 13);
  layer.CellBltKey(1, nullptr, kMatiCell, w - 8, 13);
  layer.CellBltKey(2, nullptr, kMatiCell, 16 * n - 2, 0);
  // The top edge is filled outwards from the centre piece in pairs 16 apart. With three waits the
  // left pieces are at 30 and 14, the right ones at 75 and 91.
  for (int i = 1; i < n; ++i) {
    const int left = i == 1 ? 3 : 5;
    layer.CellBltKey(left, nullptr, kMatiCell, 16 * n - 18 - 16 * (i - 1), 8);
    layer.CellBltKey(left + 1, nullptr, kMatiCell, 16 * n + 27 + 16 * (i - 1), 8);
  }
  for (int i = 0; i < n; ++i) {
    // A wait or count out of range leaves its place blank without moving the others. Furiten picks
    // a second set of pictures for both.
    if (waits[i] >= 1 && waits[i] <= 37)
      layer.CellBltKey((furiten ? 57 : 17) + waits[i], nullptr, kMatiCell, 14 + 32 * i, 18);
    if (counts[i] >= 0 && counts[i] <= 4)
      layer.CellBltKey((furiten ? 12 : 7) + counts[i], nullptr, kMatiCell, 31 + 32 * i, 48);
  }
  return w;
}
