// The vector colour add and subtract against the reference rows, over every
// (pixel byte, colour byte) pair and every row tail.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/blit_kernels.h"
#include "graphics/plane_effects.h"

namespace {

using zvn::BlitBackend;

class ColorRowBackendTest : public ::testing::TestWithParam<BlitBackend> {};

uint32_t Spread(uint32_t v) { return v | ((255 - v) << 8) | ((v ^ 0xA5) << 16) | (((v * 7) & 0xFF) << 24); }

TEST_P(ColorRowBackendTest, MatchesTheReferenceRows) {
  if (!zvn::BlitBackendSupported(GetParam())) GTEST_SKIP() << "backend not available here";
  for (zvn::BlitSemantics s : {zvn::BlitSemantics::Plain, zvn::BlitSemantics::Mmx}) {
    const zvn::BlitKernels& k = *zvn::GetBlitKernels(s, GetParam());
    struct Case {
      zvn::ColorRowFn got, want;
    };
    for (const Case& c : {Case{k.addColor, zvn::AddColorRow}, Case{k.subColor, zvn::SubColorRow}}) {
      for (uint32_t v = 0; v < 256; ++v) {
        // The colour's top byte is not a colour byte: it must not reach the alpha.
        const uint32_t colour = Spread(v) | 0xFF000000;
        std::vector<uint32_t> got(256), want(256);
        for (uint32_t p = 0; p < 256; ++p) got[p] = want[p] = Spread(p);
        c.got(got.data(), 256, colour);
        c.want(want.data(), 256, colour);
        ASSERT_EQ(got, want) << "colour " << v;
      }
      for (int n = 0; n <= 70; ++n) {
        std::vector<uint32_t> got(72, 0x80FF7F01), want(72, 0x80FF7F01);
        c.got(got.data() + 1, n, 0x00818181);
        c.want(want.data() + 1, n, 0x00818181);
        ASSERT_EQ(got, want) << "length " << n;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorRowBackendTest,
                         ::testing::Values(BlitBackend::Scalar, BlitBackend::Sse2, BlitBackend::Avx2));

}  // namespace
