// The AVX2 row kernels of both rule sets.
#include "graphics/blit_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "graphics/blit_pixel.h"
#include "graphics/plane_effects.h"

namespace zvn {

namespace {

#define ZVN_SIMD_BYTES 32
#include "graphics/blit_simd.inc"
#undef ZVN_SIMD_BYTES

}  // namespace

const BlitKernels* GetAvx2BlitKernels(BlitSemantics semantics) {
  return semantics == BlitSemantics::Plain ? &kPlainKernels : &kMmxKernels;
}

}  // namespace zvn

#else

namespace zvn {

const BlitKernels* GetAvx2BlitKernels(BlitSemantics) { return nullptr; }

}  // namespace zvn

#endif
