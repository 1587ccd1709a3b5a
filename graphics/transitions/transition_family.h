// What the routine families share: the phase rules every routine follows,
// one routine per mode made from a family's drawing function, and each
// family's entries of the mode table.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "graphics/transitions/screen_trans.h"
#include "graphics/transitions/transition_pieces.h"

namespace zvn {

// One frame of a routine: the source size (w, h), the phase p (1 to 255)
// and the position (x, y) of the source's top-left corner.
struct TransitionFrame {
  int w;
  int h;
  int p;
  int x;
  int y;
};

using TransitionTable = std::array<TransitionProc, kTransitionTableSize>;
using FamilyDraw = void (*)(int mode, TransitionPieces& pieces, const TransitionFrame& f);

// The operations intersect a clip with the destination in place: each gets
// a copy in storage (null for no clip).
inline RECT* CopyClip(const RECT* clip, RECT& storage) {
  if (clip == nullptr) return nullptr;
  storage = *clip;
  return &storage;
}

// The source rectangle (null: the whole source, as phase 256 draws it) at
// (x, y) by the blit mode, stretched when stretch is given; the operation's
// result (0 for an unknown blit mode).
int BltByMode(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int blitMode, int rate, const RECT* srcRect,
              const SIZE* stretch, const RECT* clip);

// Phase 0 or below draws nothing, 256 or above the whole picture; between,
// the family draws its pieces unless the source is empty. Result 0 but for
// the whole picture's.
int RunTransition(FamilyDraw draw, int mode, CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase,
                  int blitMode, int rate, const RECT* clip);

template <FamilyDraw Draw, int Mode>
int FamilyRoutine(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                  const RECT* clip) {
  return RunTransition(Draw, Mode, dst, src, x, y, phase, blitMode, rate, clip);
}

template <FamilyDraw Draw, int... Modes>
void EnterFamily(TransitionTable& table, std::integer_sequence<int, Modes...>) {
  ((table[Modes] = &FamilyRoutine<Draw, Modes>), ...);
}

// A table that depends on the picture's size alone (distances, directions
// of blocks), made again only when the size or the variant changes: the
// frames of one transition share it. make fills the empty table. Each call
// site (each make) keeps its own.
template <typename T, typename Make>
const std::vector<T>& SizeTable(int w, int h, int variant, Make make) {
  thread_local int keptW = -1, keptH = -1, keptVariant = -1;
  thread_local std::vector<T> table;
  if (w != keptW || h != keptH || variant != keptVariant) {
    table.clear();
    make(table);
    keptW = w;
    keptH = h;
    keptVariant = variant;
  }
  return table;
}

// Modes 5-9, 17-25, 27-28 and 60-71.
void EnterWipes(TransitionTable& table);
// Modes 11-16, 26 and 29-45.
void EnterPatterns(TransitionTable& table);
// Modes 1-4, 10 and 47-59.
void EnterFlights(TransitionTable& table);

}  // namespace zvn
