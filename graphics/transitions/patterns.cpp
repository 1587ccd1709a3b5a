// Patterns and dissolves: settling blocks (11), random 4 x 2 dissolves
// (12-16), a noisy circle (26), growing squares (29-31), blinds (32-37) and
// ordered dither (38-45). The random pieces are drawn afresh every frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/transitions/transition_family.h"

namespace zvn {

namespace {

int Draw8() { return TransitionRand() & 0xFF; }

// The threshold a block's draw must not pass in modes 12 to 16.
int DissolveThreshold(int mode, const TransitionFrame& f, int x, int y) {
  switch (mode) {
    case 12: return f.p;
    // The slope favours one edge and 2 * p - 256 sweeps it across: mode 13 starts at the top, 14
    // at the bottom, 15 at the left and 16 at the right. For a height of 600, row 0 has threshold
    // -1 at p = 0, so no draw succeeds, and 255 at p = 128, so every draw does.
    case 13: return ((f.h - y - 1) * 256) / f.h + 2 * f.p - 256;
    case 14: return (y * 256) / f.h + 2 * f.p - 256;
    case 15: return ((f.w - x - 1) * 256) / f.w + 2 * f.p - 256;
    default: return (x * 256) / f.w + 2 * f.p - 256;
  }
}

void Dissolve(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  for (int y = 0; y < f.h; y += 2) {
    const int bh = std::min(2, f.h - y);
    for (int x = 0; x < f.w; x += 4) {
      const int bw = std::min(4, f.w - x);
      // Draws are 0..255 and equality counts, so in mode 12 a block is drawn with chance (p + 1) /
      // 256, which is certain at p = 255.
      if (DissolveThreshold(mode, f, x, y) >= Draw8()) pieces.Draw(x, y, x + bw, y + bh, f.x + x, f.y + y);
    }
  }
}

// v mod j for the four jitter ranges, each a constant divisor.
int JitterMod(int v, int j) {
  switch (j) {
    case 10: return v % 10;
    case 6: return v % 6;
    case 4: return v % 4;
    default: return v % 2;
  }
}

void SettlingBlocks(TransitionPieces& pieces, const TransitionFrame& f) {
  // The jitter narrows in steps as p grows: offsets are 0..9, then 0..5, 0..3 and at last 0..1.
  const int j = f.p < 128 ? 10 : f.p < 200 ? 6 : f.p <= 229 ? 4 : 2;
  for (int y = 0; y < f.h; y += 2) {
    const int bh = std::min(2, f.h - y);
    for (int x = 0; x < f.w; x += 4) {
      const int bw = std::min(4, f.w - x);
      int m = 0, n = 0;
      // A block is jittered with chance (255 - p) / 256, so at p = 255 none is. Two more random
      // numbers are taken only for jittered blocks.
      if (f.p < Draw8()) {
        m = JitterMod(TransitionRand(), j);
        n = JitterMod(TransitionRand(), j);
        // An offset that would read past the picture's edge is dropped: at width 800, a block at x
        // = 796 keeps m = 0.
        if (x + m + bw > f.w) m = 0;
        if (y + n + bh > f.h) n = 0;
      }
      // Only the source position is jittered; the destination is the block's own place, so the
      // whole picture area is covered in each frame.
      pieces.Draw(x + m, y + n, x + m + bw, y + n + bh, f.x + x, f.y + y);
    }
  }
}

void NoisyCircle(TransitionPieces& pieces, const TransitionFrame& f) {
  // R is measured in the doubled units of the distance table. At 800 x 600 and p = 255 it is 1394,
  // which exceeds the corner distance of 1000 by more than the largest draw, so the circle covers
  // everything.
  const int R = ((f.w + f.h) * f.p) >> 8;
  // The distance of each block from the centre, row by row.
  const double* distance = SizeTable<double>(f.w, f.h, 0, [&](std::vector<double>& table) {
                             // The entries are pushed in the order and steps of the drawing loop
                             // below, which advances distance once per block; a change to one loop
                             // must be made in the other.
                             for (int y = 0; y < f.h; y += 2) {
                               const double dy = 2.0 * y - f.h;
                               for (int x = 0; x < f.w; x += 2) {
                                 const double dx = 2.0 * x - f.w;
                                 table.push_back(std::sqrt(dx * dx + dy * dy));
                               }
                             }
                           }).data();
  for (int y = 0; y < f.h; y += 2) {
    const int bh = std::min(2, f.h - y);
    for (int x = 0; x < f.w; x += 2, ++distance) {
      const int bw = std::min(2, f.w - x);
      const int u = Draw8();
      // Blocks at least 255 units inside R are drawn for certain and those beyond R not at all;
      // the band between, about 127 pixels wide, is the noisy rim.
      if (u <= R - *distance) pieces.Draw(x, y, x + bw, y + bh, f.x + x, f.y + y);
    }
  }
}

void GrowingSquares(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const int c = mode == 29 ? 4 : mode == 30 ? 8 : 16;
  // The square's side in a cell of c pixels, growing from the top left corner: in mode 29, p = 64
  // gives 1 and p = 255 gives 3. While it is 0 there is nothing to draw.
  const int k = f.p >> (mode == 29 ? 6 : mode == 30 ? 5 : 4);
  if (k == 0) return;
  for (int y = 0; y < f.h; y += c) {
    for (int x = 0; x < f.w; x += c) {
      pieces.Draw(x, y, x + std::min(k, f.w - x), y + std::min(k, f.h - y), f.x + x, f.y + y);
    }
  }
}

void StraightBlinds(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  if (mode == 35) {
    for (int y = 0; y < f.h; ++y) {
      // In each band of 16 rows the opening starts at the lowest row and grows upwards; the band
      // is fully open from p = 240.
      if (f.p >> 4 >= 15 - (y & 15)) pieces.Draw(0, y, f.w, y + 1, f.x, f.y + y);
    }
    return;
  }
  for (int x = 0; x < f.w; ++x) {
    bool open;
    // Mode 32 opens bands of 8 columns from their left side, mode 33 from their right, and mode 34
    // opens bands of 16 from the left. One column of each band is open already at p = 0.
    if (mode == 32) {
      open = (x & 7) <= f.p >> 5;
    } else if (mode == 33) {
      open = f.p >> 5 >= 7 - (x & 7);
    } else {
      open = (x & 15) <= f.p >> 4;
    }
    if (open) pieces.Draw(x, 0, x + 1, f.h, f.x + x, f.y);
  }
}

void SlantedBlinds(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const int k = mode == 36 ? f.p >> 5 : f.p >> 4;
  const int step = mode == 36 ? 8 : 16;
  const int shift = step - 1;
  for (int y = 0; y < f.h; ++y) {
    // The stripes move one pixel left per row and start again after step - 1 rows. Starting at or
    // left of 0 includes the stripe that the left edge cuts.
    for (int s = -(y % shift); s < f.w; s += step) {
      int width = s + k > f.w ? f.w - s : k;
      int start = s;
      if (start < 0) {
        // The part left of the picture is taken off the width: s = -5 with k = 7 leaves 2 pixels
        // at 0, while k = 3 leaves none.
        width = std::max(0, width + start);
        start = 0;
      }
      if (width > 0) pieces.Draw(start, y, start + width, y + 1, f.x + start, f.y + y);
    }
  }
}

// Both tables hold each of 0..15 once, as the levels at which the cells of a 4 x 4 tile open, so
// each level adds one cell.
constexpr int kSpiralIn[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kSpiralOut[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

void Dither(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  // The cell side doubles with each pair of modes: 1 for 38 and 39, up to 8 for 44 and 45.
  const int s = 1 << ((mode - 38) / 2);
  const int* table = mode % 2 == 0 ? kSpiralIn : kSpiralOut;
  const int level = f.p >> 4;
  for (int y = 0, cy = 0; y < f.h; y += s, ++cy) {
    const int* row = table + (cy & 3) * 4;
    const bool open[4] = {level >= row[0], level >= row[1], level >= row[2], level >= row[3]};
    const int bh = std::min(s, f.h - y);
    if (pieces.IsDirect()) {
      // Neighbouring open cells as one piece: up to 480,000 cells a frame.
      for (int cx = 0, cells = (f.w + s - 1) / s; cx < cells; ++cx) {
        if (!open[cx & 3]) continue;
        const int first = cx;
        while (cx + 1 < cells && open[(cx + 1) & 3]) ++cx;
        // The last cell may be cut by the edge: with s = 8 and a width of 100 there are 13 cells,
        // and the right end is 100, not 104.
        const int x = first * s, right = std::min((cx + 1) * s, f.w);
        pieces.Draw(x, y, right, y + bh, f.x + x, f.y + y);
      }
      continue;
    }
    for (int x = 0, cx = 0; x < f.w; x += s, ++cx) {
      if (open[cx & 3]) pieces.Draw(x, y, x + std::min(s, f.w - x), y + bh, f.x + x, f.y + y);
    }
  }
}

// The tests run in rising order and each relies on those before it, so a new mode must be placed
// by its number.
void DrawPattern(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  if (mode == 11) return SettlingBlocks(pieces, f);
  if (mode <= 16) return Dissolve(mode, pieces, f);
  if (mode == 26) return NoisyCircle(pieces, f);
  if (mode <= 31) return GrowingSquares(mode, pieces, f);
  if (mode <= 35) return StraightBlinds(mode, pieces, f);
  if (mode <= 37) return SlantedBlinds(mode, pieces, f);
  Dither(mode, pieces, f);
}

}  // namespace

void EnterPatterns(TransitionTable& table) {
  EnterFamily<&DrawPattern>(table, std::integer_sequence<int, 11, 12, 13, 14, 15, 16, 26, 29, 30, 31, 32, 33, 34, 35,
                                                         36, 37, 38, 39, 40, 41, 42, 43, 44, 45>{});
}

}  // namespace zvn
