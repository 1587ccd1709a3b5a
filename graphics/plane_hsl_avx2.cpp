// The HSL adjustment eight pixels at a time. Its three divisions are done in
// single precision and truncated: with numerators below 2^16 and divisors
// up to 510 a quotient that is not whole lies at least 1/510 below the next
// whole number, far more than the rounding of a correctly rounded division
// can cover, so the truncated quotient is the integer one (toward zero for
// negative numerators too).
#include "graphics/plane_hsl_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define ZVN_AVX2 __attribute__((target("avx2")))

namespace zvn {
namespace {

ZVN_AVX2 inline __m256i Set(int v) { return _mm256_set1_epi32(v); }

// Truncated n / d for lanes where d is not 0 (others give garbage).
ZVN_AVX2 inline __m256i DivideTruncated(__m256i n, __m256i d) {
  return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
}

// v + sign * ((c0 + c1 * v) >> 8), arithmetic shift.
ZVN_AVX2 inline __m256i Change(__m256i v, __m256i c0, __m256i c1) {
  return _mm256_srai_epi32(_mm256_add_epi32(c0, _mm256_mullo_epi32(c1, v)), 8);
}

ZVN_AVX2 inline __m256i Byte(__m256i v, int shift) {
  return _mm256_and_si256(_mm256_srli_epi32(v, shift), Set(0xFF));
}

ZVN_AVX2 void AdjustEight(uint32_t* pixels, const HslAdjust& a) {
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
  const __m256i r = Byte(p, 16), g = Byte(p, 8), b = Byte(p, 0);
  const __m256i mx = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
  const __m256i mn = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
  const __m256i sum = _mm256_add_epi32(mx, mn);
  const __m256i l = _mm256_srli_epi32(sum, 1);
  const __m256i chroma = _mm256_sub_epi32(mx, mn);
  const __m256i grey = _mm256_cmpeq_epi32(chroma, _mm256_setzero_si256());
  const __m256i upper = _mm256_cmpgt_epi32(l, Set(127));

  // Saturation, 0 for grey pixels, then its change.
  const __m256i d = _mm256_blendv_epi8(sum, _mm256_sub_epi32(Set(510), sum), upper);
  __m256i s = _mm256_andnot_si256(grey, DivideTruncated(_mm256_mullo_epi32(chroma, Set(255)), d));
  const __m256i change = Change(s, Set(a.satC0), Set(a.satC1));
  s = a.satSign > 0 ? _mm256_add_epi32(s, change) : _mm256_sub_epi32(s, change);

  // Half chroma.
  const __m256i k0 = DivideTruncated(_mm256_mullo_epi32(l, s), Set(255));
  const __m256i k = _mm256_blendv_epi8(k0, _mm256_sub_epi32(s, k0), upper);

  // Hue from the maximum channel, red first, then green; 0 for grey.
  const __m256i redMax = _mm256_cmpeq_epi32(r, mx);
  const __m256i greenMax = _mm256_andnot_si256(redMax, _mm256_cmpeq_epi32(g, mx));
  __m256i n = _mm256_blendv_epi8(_mm256_sub_epi32(r, g), _mm256_sub_epi32(b, r), greenMax);
  n = _mm256_blendv_epi8(n, _mm256_sub_epi32(g, b), redMax);
  __m256i base = _mm256_blendv_epi8(Set(1024), Set(512), greenMax);
  base = _mm256_andnot_si256(redMax, base);
  const __m256i q = _mm256_andnot_si256(grey, DivideTruncated(_mm256_slli_epi32(n, 8), chroma));
  __m256i h = _mm256_add_epi32(_mm256_add_epi32(base, q), Set(a.hue + 1536));
  h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, Set(1535)), Set(1536)));
  h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, Set(1535)), Set(1536)));

  // The four levels packed into one word, picked per sextant by shifts.
  const __m256i w = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_add_epi32(k, k), _mm256_and_si256(h, Set(255))), 8);
  const __m256i hi = _mm256_add_epi32(l, k), lo = _mm256_sub_epi32(l, k);
  const __m256i levels = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(hi, Set(0xFF)), _mm256_slli_epi32(_mm256_and_si256(lo, Set(0xFF)), 8)),
      _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(_mm256_add_epi32(lo, w), Set(0xFF)), 16),
                      _mm256_slli_epi32(_mm256_sub_epi32(hi, w), 24)));
  const __m256i sextant = _mm256_srli_epi32(h, 8);
  const __m256i shiftR = _mm256_permutevar8x32_epi32(_mm256_setr_epi32(0, 24, 8, 8, 16, 0, 0, 0), sextant);
  const __m256i shiftG = _mm256_permutevar8x32_epi32(_mm256_setr_epi32(16, 0, 0, 24, 8, 8, 0, 0), sextant);
  const __m256i shiftB = _mm256_permutevar8x32_epi32(_mm256_setr_epi32(8, 8, 16, 0, 0, 24, 0, 0), sextant);
  const __m256i coloured = _mm256_cmpgt_epi32(s, _mm256_setzero_si256());
  __m256i nr = _mm256_and_si256(_mm256_srlv_epi32(levels, shiftR), Set(0xFF));
  __m256i ng = _mm256_and_si256(_mm256_srlv_epi32(levels, shiftG), Set(0xFF));
  __m256i nb = _mm256_and_si256(_mm256_srlv_epi32(levels, shiftB), Set(0xFF));
  nr = _mm256_blendv_epi8(l, nr, coloured);
  ng = _mm256_blendv_epi8(l, ng, coloured);
  nb = _mm256_blendv_epi8(l, nb, coloured);

  // Lightness on each channel.
  const __m256i c0 = Set(a.lightC0), c1 = Set(a.lightC1);
  nr = _mm256_add_epi32(nr, Change(nr, c0, c1));
  ng = _mm256_add_epi32(ng, Change(ng, c0, c1));
  nb = _mm256_add_epi32(nb, Change(nb, c0, c1));
  const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(nr, 16), _mm256_slli_epi32(ng, 8)), nb);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), out);
}

}  // namespace

ZVN_AVX2 void AdjustHslRowAvx2(uint32_t* pixels, int count, const HslAdjust& a) {
  int i = 0;
  for (; i + 8 <= count; i += 8) AdjustEight(pixels + i, a);
  AdjustHslRow(pixels + i, count - i, a);
}

}  // namespace zvn

#endif
