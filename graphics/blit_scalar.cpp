// The scalar reference kernels, and the choice of the backend.
#include <utility>

#include "graphics/blit_kernels.h"
#include "graphics/blit_pixel.h"
#include "graphics/plane_effects.h"

namespace zvn {

namespace {

template <BlitSemantics S, int Op>
void Row(uint32_t* dst, const uint32_t* src, int n, const BlitParams& p) {
  // Pixel by pixel, so a row that overlaps itself reads what was written.
  for (int i = 0; i < n; ++i) dst[i] = pixel::Apply<S, Op>(src[i], dst[i], p);
}

template <BlitSemantics S, int Op>
void IndexedRow(uint32_t* dst, const uint32_t* src, const uint32_t*, const BlitColumns& columns, int n,
                const BlitParams& p) {
  const int32_t* cols = columns.cols;
  for (int i = 0; i < n; ++i) dst[i] = pixel::Apply<S, Op>(src[cols[i]], dst[i], p);
}

template <BlitSemantics S, int... Ops>
constexpr BlitKernels MakeKernels(std::integer_sequence<int, Ops...>) {
  return BlitKernels{{&Row<S, Ops>...}, {&IndexedRow<S, Ops>...}, {}, &AddColorRow, &SubColorRow};
}

constexpr BlitKernels kPlain = MakeKernels<BlitSemantics::Plain>(std::make_integer_sequence<int, kBlitOpCount>());
constexpr BlitKernels kMmx = MakeKernels<BlitSemantics::Mmx>(std::make_integer_sequence<int, kBlitOpCount>());

}  // namespace

const BlitKernels* GetScalarBlitKernels(BlitSemantics semantics) {
  return semantics == BlitSemantics::Plain ? &kPlain : &kMmx;
}

}  // namespace zvn
