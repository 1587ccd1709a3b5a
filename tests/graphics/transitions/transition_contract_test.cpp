// What every routine of modes 1 to 72 shares: the phase limits, the blit
// mode of every piece, the clip, and the direct piece path giving the
// plane operations' bytes on every backend.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/transitions/screen_trans.h"
#include "graphics/transitions/transition_family.h"
#include "graphics/transitions/transition_pieces.h"
#include "tests/graphics/plane_testing.h"
#include "tests/graphics/transitions/recording_plane.h"

namespace {

using zvn::TransitionPieces;
using zvn::testing::Pixels;
using zvn::testing::RecordingPlane;

// The new picture: varied colours, alpha in steps, and every seventh pixel
// the colour key (alpha 0), so the keyed and alpha blit modes differ.
void MakeSource(CDIBPlane& src, int w, int h) {
  src.Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t i = static_cast<uint32_t>(y * w + x);
      src.Impl().GetRow(y)[x] = i % 7 == 3 ? 0x00102030u : ((i * 37u) & 0xFF) << 24 | (i * 2654435761u >> 8);
    }
  }
  src.SetColorKeyRGB(0x102030);
}

void MakeOld(CDIBPlane& dst, int w, int h) {
  dst.Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) dst.Impl().GetRow(y)[x] = 0xFF000000u | static_cast<uint32_t>(x * 3) << 8 | static_cast<uint32_t>(y);
  }
}

// One call on a fresh old picture, with the generator in a known state.
std::vector<uint32_t> RunOnce(int mode, int phase, int blitMode, const RECT* clip, int x, int y, const CDIBPlane& src,
                          int dw, int dh) {
  CDIBPlane dst;
  MakeOld(dst, dw, dh);
  zvn::TransitionSeed(77);
  zvn::GetTransitionProc(mode)(&dst, &src, x, y, phase, blitMode, 128, clip);
  return Pixels(dst);
}

TEST(TransitionContract, PhaseLimitsForEveryModeAndBlitMode) {
  CDIBPlane src;
  MakeSource(src, 37, 23);
  CDIBPlane old;
  MakeOld(old, 37, 23);
  const std::vector<uint32_t> before = Pixels(old);
  for (int mode = 1; mode <= 72; ++mode) {
    for (int blit = 0; blit <= 3; ++blit) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " blit " << blit);
      EXPECT_EQ(RunOnce(mode, 0, blit, nullptr, 0, 0, src, 37, 23), before);
      EXPECT_EQ(RunOnce(mode, -3, blit, nullptr, 0, 0, src, 37, 23), before);
      CDIBPlane whole;
      MakeOld(whole, 37, 23);
      zvn::BltByMode(&whole, &src, 0, 0, blit, 128, nullptr, nullptr, nullptr);
      EXPECT_EQ(RunOnce(mode, 256, blit, nullptr, 0, 0, src, 37, 23), Pixels(whole));
      EXPECT_EQ(RunOnce(mode, 300, blit, nullptr, 0, 0, src, 37, 23), Pixels(whole));
    }
  }
  // Blit mode 0 at 256 is the plain new picture.
  EXPECT_EQ(RunOnce(9, 256, 0, nullptr, 0, 0, src, 37, 23), Pixels(src));
}

// Every piece goes through the blit mode's operation with the caller's clip.
TEST(TransitionContract, EveryPieceTakesTheBlitModeAndTheClip) {
  CDIBPlane src;
  MakeSource(src, 40, 24);
  const RECT clip{5, 3, 30, 20};
  const char ops[] = {'F', 'B', 'A', 'N'};
  for (int mode = 1; mode <= 72; ++mode) {
    if (mode == 46 || mode == 72) continue;  // one whole-picture operation, tested on their own
    for (int blit = 0; blit <= 3; ++blit) {
      for (int phase : {1, 64, 128, 192, 255}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode << " blit " << blit << " phase " << phase);
        RecordingPlane dst(40, 24);
        zvn::TransitionSeed(1);
        EXPECT_EQ(zvn::GetTransitionProc(mode)(&dst, &src, 0, 0, phase, blit, 99, &clip), 0);
        for (const auto& piece : dst.pieces) {
          EXPECT_EQ(piece.op, ops[blit]);
          ASSERT_TRUE(piece.clip && piece.src);
          EXPECT_EQ(piece.clip->left, 5);
          EXPECT_EQ(piece.clip->bottom, 20);
          if (blit == 2) {
            EXPECT_EQ(piece.srcMul, RateSrcMul(99));
          }
        }
      }
    }
  }
}

TEST(TransitionContract, ClipLimitsThePixels) {
  CDIBPlane src;
  MakeSource(src, 41, 27);
  CDIBPlane old;
  MakeOld(old, 41, 27);
  const RECT clip{6, 4, 30, 19};
  for (int mode = 1; mode <= 72; ++mode) {
    for (int phase : {60, 130, 250, 256}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " phase " << phase);
      const std::vector<uint32_t> out = RunOnce(mode, phase, 0, &clip, 0, 0, src, 41, 27);
      for (int y = 0; y < 27; ++y) {
        for (int x = 0; x < 41; ++x) {
          const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
          if (!inside) {
            ASSERT_EQ(out[static_cast<size_t>(y * 41 + x)], old.GetPixel(x, y)) << x << "," << y;
          }
        }
      }
    }
  }
}

class TransitionPiecePath : public zvn::testing::PlaneConfigTest {
 protected:
  void TearDown() override {
    TransitionPieces::ForceGeneralPath(false);
    PlaneConfigTest::TearDown();
  }
};

// Odd sizes, a destination larger than the source, offsets on both sides
// and a clip: the direct path draws what the plane operations draw.
TEST_P(TransitionPiecePath, GivesThePlaneOperationsBytes) {
  struct Layout {
    int sw, sh, dw, dh, x, y;
    bool clip;
  } layouts[] = {{53, 29, 61, 37, 3, -2, false},
                 {53, 29, 61, 37, -5, 4, true},
                 {17, 9, 17, 9, 0, 0, false},
                 {64, 32, 64, 32, 0, 0, false}};  // sides that strips of 8 and 16 divide
  const RECT clip{4, 2, 50, 31};
  for (const Layout& l : layouts) {
    CDIBPlane src;
    MakeSource(src, l.sw, l.sh);
    for (int mode = 1; mode <= 72; ++mode) {
      for (int blit = 0; blit <= 3; ++blit) {
        for (int phase : {1, 37, 128, 201, 255}) {
          SCOPED_TRACE(::testing::Message() << "mode " << mode << " blit " << blit << " phase " << phase << " size "
                                            << l.sw << "x" << l.sh << " clip " << l.clip);
          const RECT* c = l.clip ? &clip : nullptr;
          TransitionPieces::ForceGeneralPath(false);
          const std::vector<uint32_t> direct = RunOnce(mode, phase, blit, c, l.x, l.y, src, l.dw, l.dh);
          TransitionPieces::ForceGeneralPath(true);
          const std::vector<uint32_t> general = RunOnce(mode, phase, blit, c, l.x, l.y, src, l.dw, l.dh);
          ASSERT_EQ(direct, general);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Configs, TransitionPiecePath, ::testing::ValuesIn(zvn::testing::AllPlaneConfigs()),
                         zvn::testing::ConfigName);

}  // namespace
