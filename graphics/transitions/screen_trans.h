// Screen-transition routines: each draws, for a phase from 0 (the old
// picture only) to 256 (the new picture whole), the part of the new
// picture src that the phase reveals onto dst, whose old picture the caller
// has put there. Blit modes: 0 plain copy, 1 keyed copy, 2 alpha blend at
// the rate, 3 alpha where the source has it, else keyed.
#pragma once

#include <cstdint>

#include "graphics/plane.h"

class CDIBPlane;

using TransitionProc = int (*)(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                               const RECT* clip);

namespace zvn {

inline constexpr int kTransitionTableSize = 100;

// The routine of a mode 0 to 99; null where the table has no entry (mode 0,
// modes without a routine, 73 and above) and outside the table.
TransitionProc GetTransitionProc(int mode);

// Mode 46: the whole source faded in by the phase; -1 for an unknown blit mode.
int TransCrossFade(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                   const RECT* clip);
// Mode 72: the old picture mosaicked coarser up to phase 127, then the new
// one finer from phase 128.
int TransMosaic(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase, int blitMode, int rate,
                const RECT* clip);

// The transitions' generator: state := state * 214013 + 2531011, each draw
// (state >> 16) & 0x7FFF. Its state starts at 1 in every thread.
void TransitionSeed(uint32_t seed);
int TransitionRand();

// 256 bytes drawn from the generator seeded with 0, built on first use and
// the same in every run.
const uint8_t* TransitionRandomBytes();

}  // namespace zvn
