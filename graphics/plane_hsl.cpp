#include "graphics/plane_hsl.h"

#include <algorithm>
#include <cstdint>

#include "graphics/blit_kernels.h"
#include "graphics/dib_plane_impl.h"
#include "graphics/plane_hsl_kernels.h"

namespace zvn {
namespace {

constexpr int kHueSteps = 1536;

// Reciprocals ceil(2^32 / d) for d = 1..510: for every numerator below 2^16,
// (n * r[d]) >> 32 is exactly n / d, because the error stays under n / 2^32,
// which is less than 1 / d. Every division of the adjustment has such a
// numerator (at most 255 * 256) and divisor (at most 510). Entry 0 is 0, so
// a grey pixel's 0 / 0 gives 0.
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

// The colour of each sextant from its four levels, packed as the bytes of
// one word (0 the high level, 1 the low level, 2 low + w, 3 high - w): the
// shifts that give red, green and blue.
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

// Maximum and minimum by masks: picture colours make branches unpredictable.
inline uint32_t Max(uint32_t a, uint32_t b) { return a ^ ((a ^ b) & (0u - static_cast<uint32_t>(a < b))); }
inline uint32_t Min(uint32_t a, uint32_t b) { return a ^ ((a ^ b) & (0u - static_cast<uint32_t>(b < a))); }

inline int Change(int v, int c0, int c1) { return (c0 + c1 * v) >> 8; }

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
    table[l0] = SextantPixel(hue >> 8, PackLevels(m2, m1, w));
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = plane.GetRow(y);
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = row[x];
      const uint32_t cr = (p >> 16) & 0xFF, cg = (p >> 8) & 0xFF, cb = p & 0xFF;
      row[x] = table[(Max(cr, Max(cg, cb)) + Min(cr, Min(cg, cb))) >> 1];
    }
  }
}

}  // namespace

HslAdjust MakeHslAdjust(int hue, int saturation, int lightness) {
  HslAdjust a{};
  a.hue = hue;
  if (saturation > 0) {
    a.satC0 = 255 * saturation;
    a.satC1 = -saturation;
    a.satSign = 1;
  } else {
    a.satC0 = 0;
    a.satC1 = -saturation;
    a.satSign = -1;
  }
  if (lightness > 0) {
    a.lightC0 = 255 * lightness;
    a.lightC1 = -lightness;
  } else {
    a.lightC0 = 0;
    a.lightC1 = lightness;
  }
  return a;
}

void AdjustHslRow(uint32_t* pixels, int count, const HslAdjust& a) {
  for (int i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t ur = (p >> 16) & 0xFF, ug = (p >> 8) & 0xFF, ub = p & 0xFF;
    const int cr = static_cast<int>(ur), cg = static_cast<int>(ug), cb = static_cast<int>(ub);
    const int mx = static_cast<int>(Max(ur, Max(ug, ub))), mn = static_cast<int>(Min(ur, Min(ug, ub)));
    const int l = (mx + mn) >> 1;
    const uint32_t chroma = static_cast<uint32_t>(mx - mn);
    // A grey pixel has saturation 0 and hue 0 before the change.
    int s = 0, h = 0;
    if (chroma != 0) {
      s = Divide(chroma * 255, static_cast<uint32_t>(l >= 128 ? 510 - mx - mn : mx + mn));
      // The hue from the maximum channel, red first, then green.
      if (cr == mx) {
        h = DivideTruncated((cg - cb) * 256, chroma);
      } else if (cg == mx) {
        h = DivideTruncated((cb - cr) * 256, chroma) + 512;
      } else {
        h = DivideTruncated((cr - cg) * 256, chroma) + 1024;
      }
    }
    s += a.satSign * Change(s, a.satC0, a.satC1);
    uint32_t rgb;
    if (s == 0) {
      rgb = static_cast<uint32_t>(l) * 0x010101u;
    } else {
      int k = l * s / 255;
      if (l >= 128) k = s - k;
      h = (a.hue + h + kHueSteps) % kHueSteps;
      const int w = (2 * k * (h & 255)) >> 8;
      rgb = SextantPixel(h >> 8, PackLevels(l + k, l - k, w));
    }
    const int nr = static_cast<int>(rgb >> 16), ng = static_cast<int>((rgb >> 8) & 0xFF),
              nb = static_cast<int>(rgb & 0xFF);
    pixels[i] = (static_cast<uint32_t>(nr + Change(nr, a.lightC0, a.lightC1)) << 16) |
                (static_cast<uint32_t>(ng + Change(ng, a.lightC0, a.lightC1)) << 8) |
                static_cast<uint32_t>(nb + Change(nb, a.lightC0, a.lightC1));
  }
}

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
    return 0;
  }
  const HslAdjust a = MakeHslAdjust(hue, std::clamp(saturation, -256, 256), lightness);
  auto row = AdjustHslRow;
#if defined(__x86_64__)
  if (ActiveBlitBackend() == BlitBackend::Avx2) row = AdjustHslRowAvx2;
#endif
  for (int y = r.top; y < r.bottom; ++y) row(plane.GetRow(y) + r.left, r.right - r.left, a);
  return 0;
}

}  // namespace zvn
