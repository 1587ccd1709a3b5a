#include "graphics/plane_hsl.h"

#include <algorithm>
#include <cstdint>

#include "graphics/dib_plane_impl.h"

namespace zvn {
namespace {

constexpr int kHueSteps = 1536;

// Reciprocals ceil(2^32 / d) for d = 1..510: for every numerator below 2^16,
// (n * r[d]) >> 32 is exactly n / d, because the error stays under n / 2^32,
// which is less than 1 / d. Every division of the adjustment has such a
// numerator (at most 255 * 256) and divisor (at most 510).
struct Reciprocals {
  uint64_t r[511] = {};
  constexpr Reciprocals() {
    for (uint64_t d = 1; d < 511; ++d) r[d] = ((uint64_t{1} << 32) + d - 1) / d;
  }
};
constexpr Reciprocals kReciprocals;

inline int Divide(uint32_t n, uint32_t d) { return static_cast<int>((n * kReciprocals.r[d]) >> 32); }

// A signed numerator divided with truncation toward zero.
inline int DivideTruncated(int n, uint32_t d) {
  return n < 0 ? -Divide(static_cast<uint32_t>(-n), d) : Divide(static_cast<uint32_t>(n), d);
}

inline uint32_t Max3(uint32_t r, uint32_t g, uint32_t b) { return std::max(r, std::max(g, b)); }
inline uint32_t Min3(uint32_t r, uint32_t g, uint32_t b) { return std::min(r, std::min(g, b)); }

// The colour of each sextant from its four levels, packed as bytes of one
// word (0 the high level, 1 the low level, 2 low + w, 3 high - w): the shift
// of each of red, green and blue.
struct SextantShifts {
  uint8_t r, g, b;
};
constexpr SextantShifts kSextants[6] = {
    {0, 16, 8}, {24, 0, 8}, {8, 0, 16}, {8, 24, 0}, {16, 8, 0}, {0, 8, 24},
};

inline uint32_t SextantPixel(int sextant, uint32_t levels) {
  const SextantShifts& s = kSextants[sextant];
  return (((levels >> s.r) & 0xFF) << 16) | (((levels >> s.g) & 0xFF) << 8) | ((levels >> s.b) & 0xFF);
}

inline uint32_t PackLevels(int high, int low, int w) {
  return static_cast<uint32_t>(high) | (static_cast<uint32_t>(low) << 8) |
         (static_cast<uint32_t>(low + w) << 16) | (static_cast<uint32_t>(high - w) << 24);
}

// Colorize: the result depends on the lightness (max + min) / 2 alone, so
// the 256 possible pixels are made first.
void Colorize(CDIBPlaneImpl& plane, const RECT& r, int hue, int saturation, int lightness) {
  uint32_t table[256];
  for (int l0 = 0; l0 < 256; ++l0) {
    int l = l0;
    if (lightness > 0) {
      l += ((255 - l) * lightness) >> 8;
    } else if (lightness < 0) {
      l -= (-lightness * l) >> 8;
    }
    const int s = saturation;
    const int m2 = l >= 128 ? l + s - s * l / 255 : l + s * l / 255;
    const int m1 = 2 * l - m2;
    // Saturation 0 makes m1 = m2 = l: grey.
    const int w = ((m2 - m1) * (hue & 255)) >> 8;
    // Bytes 0 to 3: m2, m1, m1 + w, m2 - w, as the sextant table expects.
    table[l0] = SextantPixel(hue >> 8, PackLevels(m2, m1, w));
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = row[x];
      const uint32_t cr = (p >> 16) & 0xFF, cg = (p >> 8) & 0xFF, cb = p & 0xFF;
      row[x] = table[(Max3(cr, cg, cb) + Min3(cr, cg, cb)) >> 1];
    }
  }
}

void Adjust(CDIBPlaneImpl& plane, const RECT& r, int hue, int saturation, int lightness) {
  uint8_t light[256];
  uint8_t satTable[256];
  for (int x = 0; x < 256; ++x) {
    light[x] = static_cast<uint8_t>(lightness > 0 ? x + (((255 - x) * lightness) >> 8)
                                                  : x + ((lightness * x) >> 8));
    int s = x;
    if (saturation > 0) {
      s += ((255 - s) * saturation) >> 8;
    } else if (saturation < 0) {
      s -= (-saturation * s) >> 8;
    }
    satTable[x] = static_cast<uint8_t>(s);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = row[x];
      const int cr = static_cast<int>((p >> 16) & 0xFF);
      const int cg = static_cast<int>((p >> 8) & 0xFF);
      const int cb = static_cast<int>(p & 0xFF);
      const int mx = std::max(cr, std::max(cg, cb));
      const int mn = std::min(cr, std::min(cg, cb));
      const int l = (mx + mn) >> 1;
      const uint32_t chroma = static_cast<uint32_t>(mx - mn);
      // A grey pixel has saturation 0 and hue 0 before the change.
      int s = 0, h = 0;
      if (chroma != 0) {
        const uint32_t d = static_cast<uint32_t>(l >= 128 ? 510 - mx - mn : mx + mn);
        s = Divide(chroma * 255, d);
        // The hue from the maximum channel, red first, then green.
        if (cr == mx) {
          h = DivideTruncated((cg - cb) * 256, chroma);
        } else if (cg == mx) {
          h = DivideTruncated((cb - cr) * 256, chroma) + 512;
        } else {
          h = DivideTruncated((cr - cg) * 256, chroma) + 1024;
        }
      }
      s = satTable[s];
      if (s == 0) {
        row[x] = uint32_t{light[l]} * 0x010101u;
        continue;
      }
      int k = l * s / 255;
      if (l >= 128) k = s - k;
      h += hue + kHueSteps;
      while (h >= kHueSteps) h -= kHueSteps;
      const int w = (2 * k * (h & 255)) >> 8;
      const uint32_t levels = PackLevels(l + k, l - k, w);
      const uint32_t rgb = SextantPixel(h >> 8, levels);
      row[x] = (uint32_t{light[rgb >> 16]} << 16) | (uint32_t{light[(rgb >> 8) & 0xFF]} << 8) |
               light[rgb & 0xFF];
    }
  }
}

}  // namespace

int AdjustHSL(CDIBPlaneImpl& plane, int colorize, int hue, int saturation, int lightness,
              const RECT* rect) {
  RECT r;
  plane.ClipRect(&r, rect);
  if (r.left >= r.right || r.top >= r.bottom) return 0;
  hue %= kHueSteps;
  if (hue < 0) hue += kHueSteps;
  lightness = std::clamp(lightness, -256, 256);
  if (colorize) {
    Colorize(plane, r, hue, std::clamp(saturation, -255, 255), lightness);
  } else {
    Adjust(plane, r, hue, std::clamp(saturation, -256, 256), lightness);
  }
  return 0;
}

}  // namespace zvn
