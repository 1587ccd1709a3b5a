// Per-pixel rules of the sixteen blits, as row kernels. Two semantics give
// the same colour bytes except where noted: the plain one (32-bit integer
// arithmetic) and the "MMX" one (saturating alpha in add and subtract, and
// a destination weight of 256 minus the source weight in AlphaBlt). Each
// semantics has a scalar reference; the SSE2 and AVX2 kernels must give the
// same bytes.
#pragma once

#include <cstdint>

namespace zvn {

enum BlitOp {
  kOpBlt,
  kOpBltFast,
  kOpBlendHalf,
  kOpBlendHalfFast,
  kOpBlendBlt,
  kOpBlendBltFast,
  kOpAddBlt,
  kOpAddBltFast,
  kOpSubBlt,
  kOpSubBltFast,
  kOpBltRGB,
  kOpBltRGBFast,
  kOpAlphaBlendBlt,
  kOpAlphaBlt,
  kOpBltKeepAlpha,
  kOpBltKeepAlphaFast,
  kBlitOpCount
};

enum class BlitSemantics { Plain, Mmx };

enum class BlitBackend { Scalar, Sse2, Avx2 };

struct BlitParams {
  uint32_t key = 0;     // the source's colour key
  uint32_t dstMul = 0;  // BlendBlt, AlphaBlendBlt: per-channel 0..255
  uint32_t srcMul = 0;
};

// dst[i] = rule(src[i], dst[i]) for i = 0..n-1, in that order.
using BlitRowFn = void (*)(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p);
// How the vector gathers read a group of eight columns: one by one, from
// one window of eight pixels of the row, from two adjacent windows, or as
// every other pixel of two adjacent windows (a blit to half the size).
enum BlitGatherMode : uint8_t { kGatherEach, kGatherWindow, kGatherTwoWindows, kGatherEveryOther };

// The source columns of every row of a stretched or mirrored blit, and the
// same in groups of eight for the vector gathers: group g's columns are
// base[g] + relative[8g..8g+7], read as mode[g] says. The leading
// sharedGroups groups share one mode; of them, the periodicGroups from
// group periodicFrom on take the same relative columns, each periodicStep
// columns past the one before (a blit to exactly twice or half the size,
// for instance).
struct BlitColumns {
  const int32_t* cols;  // rising or falling monotonically, in the source row
  const int32_t* base;
  const int32_t* relative;
  const uint8_t* mode;
  uint8_t sharedMode;
  int sharedGroups;
  int periodicFrom;
  int periodicGroups;  // 0 when the shared mode gathers one by one
  int32_t periodicStep;
};

// dst[i] = rule(src[cols[i]], dst[i]): the stretched and mirrored rows.
// ahead is the source row drawn next (or src again): the vector sets fetch
// its columns into the cache meanwhile, as a shrinking blit skips rows and
// so breaks the processor's own sequential fetching.
using BlitIndexedRowFn = void (*)(uint32_t* dst, const uint32_t* src, const uint32_t* ahead,
                                  const BlitColumns& columns, int n, const BlitParams& p);

// dst[i] = rule(srcLast[-i], dst[i]): the rows of unscaled mirrored blits.
using BlitReversedRowFn = void (*)(uint32_t* dst, const uint32_t* srcLast, int n, const BlitParams& p);

// The colour add and subtract in place: per colour byte min(255, p + c)
// and max(0, p - c), the alpha byte kept; the same in both rule sets.
using ColorRowFn = void (*)(uint32_t* pixels, int count, uint32_t colour);

struct BlitKernels {
  BlitRowFn rows[kBlitOpCount];
  BlitIndexedRowFn indexed[kBlitOpCount];
  BlitReversedRowFn reversed[kBlitOpCount];  // vector sets only; else indexed rows
  ColorRowFn addColor;
  ColorRowFn subColor;
};

// The kernel sets of each backend (null where a backend is not built in).
const BlitKernels* GetScalarBlitKernels(BlitSemantics semantics);
const BlitKernels* GetSse2BlitKernels(BlitSemantics semantics);
const BlitKernels* GetAvx2BlitKernels(BlitSemantics semantics);

// The kernel set of one semantics on one backend; null when the backend is
// not built in.
const BlitKernels* GetBlitKernels(BlitSemantics semantics, BlitBackend backend);

// Whether this processor runs the backend.
bool BlitBackendSupported(BlitBackend backend);

// The backend blits use: the best the processor has, unless forced.
BlitBackend ActiveBlitBackend();
// Test seam: forces a backend (it must be supported); ResetBlitBackend goes
// back to detection.
void ForceBlitBackend(BlitBackend backend);
void ResetBlitBackend();

}  // namespace zvn
