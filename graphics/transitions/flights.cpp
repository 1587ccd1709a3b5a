// Line shifts and block flights: the whole new picture every frame, its rows
// shifted by a decaying cosine wave (1-4) or at random (10), or its blocks
// flying in from scattered, radial, swirling, rotated or dropped positions
// (47-59).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/transitions/transition_family.h"
#include "platform/cosine_table.h"

namespace zvn {

namespace {

// The 32-bit product of the original arithmetic, wrapping where it would
// overflow (the unsigned product converted back).
int32_t WrappingProduct(int32_t a, int32_t b, int32_t c) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) * static_cast<uint32_t>(c));
}

// n / 2^24 rounded to the nearest integer, halves away from zero.
int32_t RoundedShift24(int64_t n) {
  // Adding 2^23, half the divisor, before the shift does the rounding. It works on the magnitude
  // because a right shift of a negative number rounds down: n = -2^23 gives magnitude 1 and so -1,
  // the mirror of +2^23.
  const int64_t magnitude = (std::llabs(n) + (int64_t{1} << 23)) >> 24;
  return static_cast<int32_t>(n < 0 ? -magnitude : magnitude);
}

void RowWave(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  const CCosineTable cosine;
  const int amplitude = mode <= 2 ? 2 : 1;
  for (int y = 0; y < f.h; ++y) {
    // Modes 3 and 4 step through the table eight entries a row, for waves an eighth as long; modes
    // 2 and 4 start 256 entries away from 1 and 3. In mode 4 the index is negative for the first
    // 32 rows.
    const int index = mode == 1 ? y : mode == 2 ? y + 256 : mode == 3 ? 8 * y : 8 * y - 256;
    // The factor 255 - p reaches 0 at p = 255, which puts the rows in their final place.
    const int s = (cosine[index] * (255 - f.p) * amplitude) >> 16;
    pieces.Draw(0, y, f.w, y + 1, f.x + s, f.y + y);
  }
}

void RandomRows(TransitionPieces& pieces, const TransitionFrame& f) {
  // The range is a divisor, so p must stay below 256. At p = 0 a non-negative draw gives shifts of
  // -128..127; at p = 255 the range is 1 and the shift 0.
  const int range = 256 - f.p;
  for (int y = 0; y < f.h; ++y) {
    const int s = (TransitionRand() % range) - (range >> 1);
    pieces.Draw(0, y, f.w, y + 1, f.x + s, f.y + y);
  }
}

struct BlockSize {
  int w;
  int h;
};

constexpr BlockSize FlightBlock(int mode) {
  switch (mode) {
    case 49:
    case 53: return {2, 2};
    case 54:
    case 58:
    case 59: return {4, 4};
    case 55: return {8, 8};
    // The default serves modes 47, 48, 50, 51 and 52. Modes 56 and 57 do not come here, as DropIn
    // has its own cell sizes.
    default: return {4, 2};
  }
}

// The distance t of a block corner from the centre and the unit vector
// (ux, uy) times 256 towards it, row by row.
struct Radial {
  int t;
  int ux;
  int uy;
};

const std::vector<Radial>& RadialTable(const TransitionFrame& f, BlockSize block) {
  // The third argument keeps tables of different block sizes apart: 34 for 2 x 2, 66 for 4 x 2.
  // The entries must be pushed in the order of Flight's loops, which read them one after another.
  return SizeTable<Radial>(f.w, f.h, block.w * 16 + block.h, [&](std::vector<Radial>& table) {
    for (int y = 0; y < f.h; y += block.h) {
      const int gy = y - f.h / 2;
      for (int x = 0; x < f.w; x += block.w) {
        const int gx = x - f.w / 2;
        const int t = static_cast<int>(std::sqrt(static_cast<double>(gx) * gx + static_cast<double>(gy) * gy));
        // The corner at the centre has t = 0 and gets a zero vector, which avoids the division.
        // For gx = 3, gy = 4, t is 5 and the vector is (153, 204).
        table.push_back(t == 0 ? Radial{0, 0, 0} : Radial{t, (gx * 256) / t, (gy * 256) / t});
      }
    }
  });
}

// One instance per mode keeps the mode's arithmetic out of the loop's
// branches: the 2 x 2 modes draw 120,000 blocks a frame.
template <int mode>
void Flight(TransitionPieces& pieces, const TransitionFrame& f, const uint8_t* q) {
  const CCosineTable cosine;
  constexpr BlockSize block = FlightBlock(mode);
  // L is the longest flight, shrinking as p grows: for 800 x 600 it is 1400 at p = 0 and 6 at p =
  // 255.
  const int L = (f.w + f.h) - (((f.w + f.h) * f.p) >> 8);
  const int m = 2 * (256 - f.p);
  const int c = cosine[m];
  // The same table read 128 entries earlier; modes 53 to 55 use c and s as the cosine and sine of
  // one turn. m falls from 512 to 2, so this index is negative once p passes 192.
  const int s = cosine[m - 128];
  constexpr bool radial = mode >= 48 && mode <= 51;
  const Radial* r = radial ? RadialTable(f, block).data() : nullptr;
  auto Q = [q](int i) { return static_cast<int>(q[i & 255]); };
  int P = 0, Qc = 1;
  for (int y = 0; y < f.h; y += block.h, P += 26, Qc += 38) {
    const int bh = std::min(block.h, f.h - y);
    const int gy = y - f.h / 2;
    for (int x = 0; x < f.w; x += block.w) {
      const int bw = std::min(block.w, f.w - x);
      const int gx = x - f.w / 2;
      int dx, dy;
      if constexpr (mode == 47) {
        dx = (Q(x + y) * L) >> 8;
        dy = (Q(x + y + 1) * L) >> 8;
      } else if constexpr (mode <= 50) {
        // The shift by 16 removes the 256 of the random byte and the 256 of the unit vector: byte
        // 255, ux = 256 and L = 1400 give 1394. The offset has the sign of gx, so blocks come in
        // from outside.
        dx = (Q(x + P) * r->ux * L) >> 16;
        dy = (Q(x + Qc) * r->uy * L) >> 16;
        if constexpr (mode == 50) {
          dx = (dx * c) >> 16;
          dy = (dy * s) >> 16;
        }
      } else if constexpr (mode == 51) {
        // t is 0 only where gx and gy are both 0, so the fallback gives no offset there and avoids
        // a division by zero.
        const int vx = r->t == 0 ? gx : (WrappingProduct(s, gx, 256) >> 16) / r->t;
        const int vy = r->t == 0 ? gy : (WrappingProduct(c, gy, 256) >> 16) / r->t;
        dx = (vx * L) >> 8;
        dy = (vy * L) >> 8;
      } else if constexpr (mode == 52) {
        dx = RoundedShift24(int64_t{L} * (int64_t{gx} * cosine[m >> 2]));
        dy = RoundedShift24(int64_t{L} * (int64_t{gy} * s));
      } else if constexpr (mode <= 55) {
        // Turns the block's corner about the picture's centre; the offset is the turned position
        // less the original one. The block itself is moved, not rotated.
        const int rx = ((c * gx) >> 16) - ((s * gy) >> 16);
        const int ry = ((c * gy) >> 16) + ((s * gx) >> 16);
        dx = rx - gx;
        dy = ry - gy;
      } else if constexpr (mode == 58) {
        // The scatter shrinks with the growing divisor: -128..127 at p = 0, but only -1..0 at p =
        // 255, where the divisor is 128.
        dx = (Q((x >> 2) + 13 * (y >> 2)) - 128) / ((f.p >> 1) + 1);
        dy = (Q((x >> 2) + 19 * (y >> 2)) - 128) / ((f.p >> 1) + 1);
      } else {
        // Here the scatter shrinks evenly. At p = 0, dx is -16..15 and dy 0..31, so blocks start
        // level with or below their place and rise.
        dx = ((Q((x >> 2) + 13 * (y >> 2)) - 128) * (256 - f.p)) >> 11;
        dy = (Q((x >> 2) + 19 * (y >> 2)) * (256 - f.p)) >> 11;
      }
      if constexpr (radial) ++r;
      pieces.Draw(x, y, x + bw, y + bh, f.x + x + dx, f.y + y + dy);
    }
  }
}

void DropIn(int mode, TransitionPieces& pieces, const TransitionFrame& f, const uint8_t* q) {
  const int c = mode == 56 ? 8 : 16;
  const int n = mode == 56 ? 4 : 3;
  int R = 0;
  for (int y = 0; y < f.h; y += c, R += 13 * c) {
    for (int x = 0; x < f.w; x += c) {
      // The random byte delays the cell by up to 127 steps of p. In mode 56 a cell first shows
      // when p + q / 2 reaches 144 and is full at 256; in mode 57 the sums are 136 and 256.
      int k = ((f.p + q[((x >> 3) + R) & 255] / 2) >> n) - c;
      if (k <= 0) continue;
      k = std::min(k, c);
      // The cell's top k rows are drawn against its bottom edge, so the picture rises into place:
      // with c = 8 and k = 3, rows 0..2 appear at rows 5..7.
      pieces.Draw(x, y, x + std::min(c, f.w - x), y + std::min(k, f.h - y), f.x + x, f.y + y + c - k);
    }
  }
}

void DrawFlight(int mode, TransitionPieces& pieces, const TransitionFrame& f) {
  if (mode <= 4) return RowWave(mode, pieces, f);
  if (mode == 10) return RandomRows(pieces, f);
  const uint8_t* q = TransitionRandomBytes();
  switch (mode) {
    case 47: return Flight<47>(pieces, f, q);
    case 48: return Flight<48>(pieces, f, q);
    case 49: return Flight<49>(pieces, f, q);
    case 50: return Flight<50>(pieces, f, q);
    case 51: return Flight<51>(pieces, f, q);
    case 52: return Flight<52>(pieces, f, q);
    case 53: return Flight<53>(pieces, f, q);
    case 54: return Flight<54>(pieces, f, q);
    case 55: return Flight<55>(pieces, f, q);
    case 58: return Flight<58>(pieces, f, q);
    case 59: return Flight<59>(pieces, f, q);
    // Modes 56 and 57 end here, as would a mode entered in EnterFlights without a case above.
    default: return DropIn(mode, pieces, f, q);
  }
}

}  // namespace

void EnterFlights(TransitionTable& table) {
  EnterFamily<&DrawFlight>(table, std::integer_sequence<int, 1, 2, 3, 4, 10, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                                        57, 58, 59>{});
}

}  // namespace zvn
