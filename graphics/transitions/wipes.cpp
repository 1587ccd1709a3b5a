// Wipes and shaped reveals: half circles and circles (5-9), a box from the
// centre or a corner (17-21), interlaced wipes (22-25), torn edges (27-28),
// staggered strips (60-67) and wipes with a stretched edge (68-71).
#include <algorithm>
#include <cmath>

#include "graphics/transitions/transition_family.h"

namespace zvn {

namespace {

// The integer value of a square root; a negative argument counts as 0.
int SqrtInt(int v) { return v <= 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(v))); }
// Doubling before the cut to an integer keeps odd results: 3 gives 3 here, while twice SqrtInt(3)
// is 2.
int TwiceSqrtInt(int v) { return v <= 0 ? 0 : static_cast<int>(2.0 * std::sqrt(static_cast<double>(v))); }

// A row of chord pixels centred on the source's middle column.
void CentredRow(TransitionPieces& pieces, const TransitionFrame& f, int row, int chord) {
  // With w = 10 a chord of 4 covers columns 3 to 6. A chord of 14 is wider than the source and
  // becomes the whole row, x0 = 0 and width 10.
  const int x0 = std::max(0, (f.w >> 1) - (chord >> 1));
  const int width = x0 + chord > f.w ? f.w - x0 : chord;
  pieces.Draw(x0, row, x0 + width, row + 1, f.x + x0, f.y + row);
}

// The circle is centred on the middle of the top edge (mode 5) or bottom edge (mode 6). D is the
// diameter that reaches the two far corners. For 640 x 480, D is 1153; at phase 128 the radius R
// is 288 and the first row's chord 576.
void HalfCircleVertical(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const int D = TwiceSqrtInt(f.h * f.h + (f.w * f.w) / 4);
  // Below 512 the radius R would be 0; without this return mode 6 would still go through its loop
  // once.
  if (D * f.p < 512) return;
  const int R = D * f.p >> 9;
  const int d = D * f.p >> 8;
  const int r2 = (d * d) / 4;
  if (mode == 5) {
    // R can pass the height, as with 574 rows at phase 255 for 640 x 480; rows outside the source
    // are cut away when drawn.
    for (int y = 0; y < R; ++y) CentredRow(pieces, f, y, TwiceSqrtInt(r2 - y * y));
    return;
  }
  // From the bottom: rows h - 1 down to h - R + 1, the bottom row always.
  for (int k = 0; k == 0 || k < R - 1; ++k) CentredRow(pieces, f, f.h - 1 - k, TwiceSqrtInt(r2 - k * k));
}

// Modes 7-9: rows around the middle row; rows above the top are drawn on row 0.
void HalfCircleSideways(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  // Mode 9 grows from the centre to a diameter of w + h, which is never less than the diagonal.
  // Modes 7 and 8 are centred on the middle of the left and right edge, and their diameter is
  // twice the distance to a far corner.
  const int d = mode == 9 ? f.p * (f.w + f.h) >> 8 : f.p * TwiceSqrtInt(f.w * f.w + (f.h * f.h) / 4) >> 8;
  const int r = d >> 1;
  const int mid = f.h >> 1;
  for (int i = mid - r; i < mid + r; ++i) {
    const int dy = i - mid;
    const int row = std::max(i, 0);
    if (mode == 9) {
      CentredRow(pieces, f, row, TwiceSqrtInt((d * d) / 4 - dy * dy));
      continue;
    }
    // Half a chord is enough here, since the centre lies on the edge from which the row is drawn.
    const int o = SqrtInt((d * d) / 4 - dy * dy);
    if (mode == 7) {
      pieces.Draw(0, row, std::min(o, f.w), row + 1, f.x, f.y + row);
    } else {
      const int x0 = std::max(0, f.w - o);
      const int width = std::min(o, f.w - x0);
      pieces.Draw(x0, row, x0 + width, row + 1, f.x + x0, f.y + row);
    }
  }
}

void Box(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  // The box is a square measured by the longer side, so the shorter one fills first: for 640 x 480
  // in mode 17, phase 128 gives a 320 square at (160, 80), and from phase 192 the full height is
  // covered while the width still grows.
  const int e = f.p * std::max(f.w, f.h) >> 8;
  int x0 = 0, y0 = 0;
  switch (mode) {
    case 17:
      x0 = std::max(0, (f.w >> 1) - (e >> 1));
      y0 = std::max(0, (f.h >> 1) - (e >> 1));
      break;
    case 19: x0 = std::max(0, f.w - e); break;
    case 20: y0 = std::max(0, f.h - e); break;
    case 21:
      x0 = std::max(0, f.w - e);
      y0 = std::max(0, f.h - e);
      break;
    default: break;
  }
  const int width = x0 + e > f.w ? f.w - x0 : e;
  const int height = y0 + e > f.h ? f.h - y0 : e;
  pieces.Draw(x0, y0, x0 + width, y0 + height, f.x + x0, f.y + y0);
}

// Line i of an interlaced wipe grown by d from its leading edge: rows
// (across w) or columns (across h) from the near or the far edge.
void InterlacedLine(TransitionPieces& pieces, const TransitionFrame& f, bool rows, int i, int d, bool fromFar) {
  const int extent = rows ? f.w : f.h;
  // With extent 10 and d = 4, a line from the near edge covers pixels 0 to 3 and one from the far
  // edge 5 to 9: the far side is one pixel longer.
  const int start = fromFar ? std::max(0, extent - d - 1) : 0;
  const int end = fromFar ? extent : std::min(extent, d);
  if (rows) {
    pieces.Draw(start, i, end, i + 1, f.x + start, f.y + i);
  } else {
    pieces.Draw(i, start, i + 1, end, f.x + i, f.y + start);
  }
}

void Interlaced(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const bool rows = mode == 22 || mode == 24;
  const int across = rows ? f.w : f.h;
  const int lines = rows ? f.h : f.w;
  if (mode == 22 || mode == 23) {
    const int d = f.p * across >> 8;
    for (int i = 0; i < lines; i += 2) {
      InterlacedLine(pieces, f, rows, i, d, false);
      if (i + 1 < lines) InterlacedLine(pieces, f, rows, i + 1, d, true);
    }
    return;
  }
  const int d1 = f.p * across >> 7;
  for (int i = 0; i < lines; i += 4) {
    InterlacedLine(pieces, f, rows, i, d1, false);
    if (i + 2 < lines) InterlacedLine(pieces, f, rows, i + 2, d1, true);
  }
  if (f.p <= 128) return;
  const int d2 = (f.p - 128) * across >> 7;
  for (int i = 0; i < lines; i += 4) {
    if (i + 1 < lines) InterlacedLine(pieces, f, rows, i + 1, d2, false);
    if (i + 3 < lines) InterlacedLine(pieces, f, rows, i + 3, d2, true);
  }
}

void TornEdge(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const int e = f.p * f.h >> 8;
  // The six rows beyond the edge swing left and right, further out in pairs: for w = 90 the shifts
  // are -10, 10, -20, 20, -30, 30. Later phases draw these rows again unshifted as the edge passes
  // them.
  const int shifts[6] = {-(f.w / 9), f.w / 9, -((2 * f.w) / 9), (2 * f.w) / 9, -(f.w / 3), f.w / 3};
  if (mode == 27) {
    pieces.Draw(0, 0, f.w, std::min(f.h, e), f.x, f.y);
    for (int k = 0; k < 6; ++k) pieces.Draw(0, e + k, f.w, e + k + 1, f.x + shifts[k], f.y + e + k);
    return;
  }
  const int y0 = std::max(0, f.h - e);
  pieces.Draw(0, y0, f.w, y0 + std::min(e, f.h - y0), f.x, f.y + y0);
  for (int k = 0; k < 6; ++k) {
    const int row = y0 - 1 - k;
    pieces.Draw(0, row, f.w, row + 1, f.x + shifts[k], f.y + row);
  }
}

// Modes 60 to 63 use vertical strips, 64 to 67 horizontal ones. The first two of each four are 16
// pixels wide, the others 8; even modes start at the left or top, odd ones at the right or bottom.
void Strips(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const bool vertical = mode <= 63;
  const int s = (mode - 60) % 4 < 2 ? 16 : 8;
  const bool forward = mode % 2 == 0;
  const int W = vertical ? f.w : f.h;
  const int n = (W + s + 1) / s;
  // Each strip starts one step after the one before it and gains a pixel per step. With W = 640
  // and s = 16, n is 41 and phase 128 gives 28 steps: strips 0 to 12 are full, strip 20 has 8
  // pixels and strip 27 has 1.
  const int phases = f.p * (s + n) >> 8;
  for (int i = 0; i < n && i < phases; ++i) {
    const int length = std::min(s, phases - i);
    int start, end;
    if (forward) {
      start = i * s;
      end = start + length;
      if (end > W) end = W - 1;
    } else {
      end = W - i * s;
      start = std::max(0, end - length);
    }
    if (vertical) {
      pieces.Draw(start, 0, end, f.h, f.x + start, f.y);
    } else {
      pieces.Draw(0, start, f.w, end, f.x, f.y + start);
    }
  }
}

void StretchedEdge(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  switch (mode) {
    // The new picture enters in place from the right, and the column next to it is stretched from
    // the destination's left edge up to it. For w = 640, x = 0 and phase 64, columns 480 to 639
    // are drawn and column 479 fills the 480 pixels before them.
    case 68: {
      const int e = (f.w * f.p) / 256;
      if (e != 0) pieces.Draw(f.w - e, 0, f.w, f.h, f.x + f.w - e, f.y);
      const int c = std::max(0, f.w - e - 1);
      pieces.DrawStretched(c, 0, c + 1, f.h, 0, f.y, f.x + f.w - e, f.h);
      break;
    }
    case 69: {
      const int e = (f.w * f.p) / 256;
      if (e != 0) pieces.Draw(0, 0, e, f.h, f.x, f.y);
      const int c = std::min(e, f.w - 1);
      // The stretch runs on to the destination's right edge, not the picture's, so it also covers
      // what lies beside the picture.
      pieces.DrawStretched(c, 0, c + 1, f.h, f.x + e, f.y, pieces.DestinationWidth() - e - f.x, f.h);
      break;
    }
    case 70: {
      const int e = (f.h * f.p) / 256;
      pieces.Draw(0, f.h - e, f.w, f.h, f.x, f.y + f.h - e);
      const int r = std::max(0, f.h - e - 1);
      pieces.DrawStretched(0, r, f.w, r + 1, f.x, 0, f.w, f.y + f.h - e);
      break;
    }
    default: {
      const int e = (f.h * f.p) / 256;
      pieces.Draw(0, 0, f.w, e, f.x, f.y);
      const int r = std::min(e, f.h - 1);
      pieces.DrawStretched(0, r, f.w, r + 1, f.x, f.y + e, f.w, pieces.DestinationHeight() - e - f.y);
      break;
    }
  }
}

// Only upper bounds are tested, so this relies on the list in EnterWipes: a mode from 10 to 16
// would end up in Box, one from 29 to 59 in Strips.
void DrawWipe(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  if (mode <= 6) return HalfCircleVertical(mode, pieces, f);
  if (mode <= 9) return HalfCircleSideways(mode, pieces, f);
  if (mode <= 21) return Box(mode, pieces, f);
  if (mode <= 25) return Interlaced(mode, pieces, f);
  if (mode <= 28) return TornEdge(mode, pieces, f);
  if (mode <= 67) return Strips(mode, pieces, f);
  StretchedEdge(mode, pieces, f);
}

}  // namespace

void EnterWipes(TransitionTable& table) {
  // A TransitionProc has no mode parameter, so each number listed here gets a routine of its own
  // with the mode built in. A new mode needs a branch in DrawWipe as well.
  EnterFamily<&DrawWipe>(table, std::integer_sequence<int, 5, 6, 7, 8, 9, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27,
                                                      28, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71>{});
}

}  // namespace zvn
