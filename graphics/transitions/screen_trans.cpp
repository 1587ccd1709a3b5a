/*
 * Finds the drawing routine for a mode number and holds the two routines that treat the picture as
 * a whole, plus the generator that transitions draw random numbers from. The table is built once,
 * on the first lookup, by the three families and two direct entries; a caller then runs the
 * routine it gets once for each phase. Both routines here draw nothing at phase 0 or below and
 * pass phases from 256 on to BltByMode.
 */
#include "graphics/transitions/screen_trans.h"

#include <algorithm>
#include <array>

#include "graphics/dib_plane.h"
#include "graphics/plane_effects.h"
#include "graphics/screen.h"
#include "graphics/transitions/transition_family.h"
#include "platform/cosine_table.h"

namespace zvn {

namespace {

thread_local uint32_t t_RandomState = 1;

// The pixels behind a destination: the plane itself or the screen's back buffer.
CDIBPlane* PixelPlane(CPlaneBase* dst) {
  if (auto* plane = dynamic_cast<CDIBPlane*>(dst)) return plane;
  if (auto* screen = dynamic_cast<CDIBDraw*>(dst)) return screen->GetSecondary();
  return nullptr;
}

TransitionTable BuildTable() {
  TransitionTable table{};
  EnterWipes(table);
  EnterPatterns(table);
  EnterFlights(table);
  table[46] = &TransCrossFade;
  table[72] = &TransMosaic;
  return table;
}

}  // namespace

TransitionProc GetTransitionProc(int mode) {
  static const TransitionTable table = BuildTable();
  if (mode < 0 || mode >= kTransitionTableSize) return nullptr;
  return table[static_cast<size_t>(mode)];
}

int TransCrossFade(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                   const RECT* clip) {
  if (phase <= 0) return 0;
  if (phase >= 256) return BltByMode(dst, src, x, y, blitMode, rate, nullptr, nullptr, clip);
  RECT c{};
  RECT* cp = CopyClip(clip, c);
  switch (blitMode) {
    // The phase takes the place of the blend rate here, so the caller's rate counts only from
    // phase 256 on.
    case 0: return dst->BlendBltFastRate(src, x, y, phase, nullptr, nullptr, cp);
    case 1: return dst->BlendBltRate(src, x, y, phase, nullptr, nullptr, cp);
    case 2: return dst->AlphaBlendBltRate(src, x, y, phase, nullptr, nullptr, cp);
    case 3: return dst->BltRate(src, x, y, phase, nullptr, nullptr, cp);
    default: return -1;
  }
}

int TransMosaic(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                const RECT* clip) {
  if (phase <= 0) return 0;
  if (phase >= 256) return BltByMode(dst, src, x, y, blitMode, rate, nullptr, nullptr, clip);
  int cell;
  if (phase < 128) {
    // Cells grow from 1 at phase 1 to 64 at phase 127, and shrink from 64 at phase 128 to 1 at
    // phase 255, so the pictures change places under the coarsest cells.
    cell = (phase >> 1) + 1;
  } else {
    // The mosaic works on what dst already holds, so the new picture has to be there first.
    BltByMode(dst, src, x, y, blitMode, rate, nullptr, nullptr, clip);
    cell = ((255 - phase) >> 1) + 1;
  }
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  RECT area{x, y, x + w, y + h};
  if (clip != nullptr) {
    area.left = std::max(area.left, clip->left);
    area.top = std::max(area.top, clip->top);
    area.right = std::min(area.right, clip->right);
    area.bottom = std::min(area.bottom, clip->bottom);
  }
  CDIBPlane* plane = PixelPlane(dst);
  if (plane == nullptr) return 0;
  return Mosaic(plane->Impl(), cell, &area);
}

void TransitionSeed(uint32_t seed) { t_RandomState = seed; }

int TransitionRand() {
  // Unsigned arithmetic wraps at 32 bits, which the sequence depends on. After seed 0 the first
  // draw is 2531011 >> 16 = 38.
  t_RandomState = t_RandomState * 214013u + 2531011u;
  return static_cast<int>((t_RandomState >> 16) & 0x7FFF);
}

const uint8_t* TransitionRandomBytes() {
  static const std::array<uint8_t, 256> bytes = [] {
    CCosineTable cosine;
    (void)cosine;
    std::array<uint8_t, 256> b{};
    // This runs on the first call only and moves the calling thread's generator: a seed set before
    // that call no longer applies after it.
    TransitionSeed(0);
    for (uint8_t& v : b) v = static_cast<uint8_t>(TransitionRand() & 0xFF);
    return b;
  }();
  return bytes.data();
}

}  // namespace zvn
