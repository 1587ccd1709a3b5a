// Every per-pixel rule over its whole input space, on both rule sets and
// every backend: each case is one blit over a plane holding all inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/dib_plane.h"
#include "plane_testing.h"
#include "testing/scale.h"

namespace {

using zvn::BlitSemantics;

uint32_t Byte(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

// Nothing is masked here: an argument above 255 would spill into the next byte, so callers pass
// values from 0 to 255.
uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// Each byte a different bijection of v, so that every byte sees every value
// and mixed-up bytes show.
uint32_t Spread(uint32_t v) { return Pack(v, 255 - v, v ^ 0xA5, (v * 7) & 0xFF); }

// n values from 0 to 255, both ends included (all 256 at full scale).
std::vector<int> SampleBytes(int full) {
  // At least two samples, or the division by n - 1 below would be by zero. With n = 3 the values
  // are 0, 127 and 255.
  const int n = std::max(2, zvn::testing::Samples(full));
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i * 255 / (n - 1));
  // More than 256 samples would repeat values. They rise steadily, so equal ones are neighbours
  // and unique finds them.
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// A weight of 256 gives the value back unchanged, while 255 does not: 255 * 255 >> 8 is 254.
int Floor256(int a, int b) { return (a * b) >> 8; }
int Sat(int v) { return std::clamp(v, 0, 255); }

class BlitKernelTest : public zvn::testing::PlaneConfigTest {
 protected:
  // Planes take their rules when they are made, so after the configuration.
  void SetUp() override {
    PlaneConfigTest::SetUp();
    // The planes are held by pointer so that making them can wait until here; as direct members
    // they would be built with the fixture, before SetUp runs.
    m_SrcPlane = std::make_unique<CDIBPlane>();
    m_DstPlane = std::make_unique<CDIBPlane>();
  }
  // A 256 x 256 source holding Spread(x) and destination holding Spread(y):
  // every byte sees every (source, destination) pair.
  void MakePairs() {
    ASSERT_EQ(Src().Create(256, 256), 0);
    ASSERT_EQ(Dst().Create(256, 256), 0);
    ResetPairs();
  }
  // A blit overwrites the destination, so tests that blit repeatedly call this before each one.
  void ResetPairs() {
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        Src().Impl().GetRow(y)[x] = Spread(x);
        Dst().Impl().GetRow(y)[x] = Spread(y);
      }
    }
  }
  // The two rule sets part in the alpha byte of add and subtract and in the destination weight of
  // AlphaBlt; the tests ask here which result to expect.
  bool Plain() const { return Semantics() == BlitSemantics::Plain; }
  // Blits the whole source at (0, 0). Operations tested without multipliers leave both at 0.
  void Run(zvn::BlitOp op, uint32_t dstMul = 0, uint32_t srcMul = 0) {
    Dst().Impl().Blit(op, false, Src().Impl(), 0, 0, dstMul, srcMul, nullptr, nullptr, nullptr);
  }

  std::unique_ptr<CDIBPlane> m_SrcPlane, m_DstPlane;
  CDIBPlane& Src() { return *m_SrcPlane; }
  CDIBPlane& Dst() { return *m_DstPlane; }
};

TEST_P(BlitKernelTest, BlendBltTermsOverEveryValueAndMultiplier) {
  // One term at a time: the other multiplier 0 makes its term 0.
  ASSERT_EQ(Src().Create(256, 1), 0);
  ASSERT_EQ(Dst().Create(256, 1), 0);
  for (int m : SampleBytes(256)) {
    // Each colour byte gets its own multiplier, so one applied to the wrong byte shows: m = 10
    // gives 10, 245 and 80.
    const uint32_t mul = Pack(m, 255 - m, m ^ 0x5A, 0);
    for (bool sourceTerm : {false, true}) {
      for (int v = 0; v < 256; ++v) {
        // The plane whose term is switched off holds the reversed values rather than zeros, so any
        // part of it that leaks into the result is noticed.
        Src().Impl().GetRow(0)[v] = sourceTerm ? Spread(v) : Spread(255 - v);
        Dst().Impl().GetRow(0)[v] = sourceTerm ? Spread(255 - v) : Spread(v);
      }
      Run(zvn::kOpBlendBltFast, sourceTerm ? 0 : mul, sourceTerm ? mul : 0);
      for (int v = 0; v < 256; ++v) {
        const uint32_t in = Spread(v);
        // Both terms follow the same rule, so one expectation serves both: value 200 with
        // multiplier 128 gives 200 * 128 >> 8 = 100. The alpha byte comes out 0.
        const uint32_t want = Pack(Floor256(Byte(in, 0), Byte(mul, 0)), Floor256(Byte(in, 1), Byte(mul, 1)),
                                   Floor256(Byte(in, 2), Byte(mul, 2)), 0);
        ASSERT_EQ(Dst().GetPixel(v, 0), want) << "value " << v << " multiplier " << m << (sourceTerm ? " source" : " destination");
      }
    }
  }
}

TEST_P(BlitKernelTest, BlendBltOverEveryPairForEveryRate) {
  MakePairs();
  for (int r : SampleBytes(256)) {
    ResetPairs();
    // The multiplication copies the rate into all three colour bytes: r = 64 gives dm = 0xBFBFBF
    // and sm = 0x404040.
    const uint32_t dm = (255 - r) * 0x010101u, sm = r * 0x010101u;
    Run(zvn::kOpBlendBltFast, dm, sm);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t s = Spread(x), d = Spread(y);
        uint32_t want = 0;
        for (int c = 0; c < 3; ++c) {
          // Each product is rounded down before the sum. At rate 127 two bytes of 255 give 127 +
          // 126 = 253, not 254. The weights add up to 255, so the sum stays below the cap here.
          want |= uint32_t(std::min(255, Floor256(Byte(d, c), 255 - r) + Floor256(Byte(s, c), r))) << (8 * c);
        }
        ASSERT_EQ(Dst().GetPixel(x, y), want) << "rate " << r << " source " << x << " destination " << y;
      }
    }
  }
}

TEST_P(BlitKernelTest, AddSubtractAndHalfOverEveryPair) {
  MakePairs();
  struct Case {
    zvn::BlitOp op;
    const char* name;
  };
  const Case cases[] = {{zvn::kOpAddBltFast, "add"}, {zvn::kOpSubBltFast, "subtract"}, {zvn::kOpBlendHalfFast, "half"}};
  for (const Case& k : cases) {
    ResetPairs();
    Run(k.op);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t s = Spread(x), d = Spread(y);
        uint32_t want = 0;
        for (int c = 0; c < 4; ++c) {
          // Held as signed ints so that a difference can go below zero before it is clamped or
          // wrapped.
          const int sc = Byte(s, c), dc = Byte(d, c);
          int v;
          if (k.op == zvn::kOpBlendHalfFast) {
            // Colours take the average rounded down, 3 and 4 giving 3, while alpha takes the bits
            // common to both: 0xF0 and 0x3C give 0x30.
            v = c < 3 ? (sc + dc) / 2 : sc & dc;
          } else if (k.op == zvn::kOpAddBltFast) {
            // Colours stop at 255 under both rule sets. Alpha does so only outside Plain, where it
            // wraps instead: 200 + 100 gives 255 or, in Plain, 44.
            v = c < 3 || !Plain() ? Sat(sc + dc) : (sc + dc) & 0xFF;
          } else {
            // The source is taken from the destination, not the reverse. 10 - 20 gives 0, but 246
            // for alpha under Plain.
            v = c < 3 || !Plain() ? Sat(dc - sc) : (dc - sc) & 0xFF;
          }
          want |= uint32_t(v) << (8 * c);
        }
        ASSERT_EQ(Dst().GetPixel(x, y), want) << k.name << " source " << x << " destination " << y;
      }
    }
  }
}

TEST_P(BlitKernelTest, CopiesOverEveryPair) {
  MakePairs();
  struct Case {
    zvn::BlitOp op;
    uint32_t (*rule)(uint32_t s, uint32_t d);
  };
  // The three copies differ only in alpha: taken from the source, set to 0, or kept from the
  // destination.
  const Case cases[] = {
      {zvn::kOpBltFast, [](uint32_t s, uint32_t) { return s; }},
      {zvn::kOpBltRGBFast, [](uint32_t s, uint32_t) { return s & 0xFFFFFF; }},
      {zvn::kOpBltKeepAlphaFast, [](uint32_t s, uint32_t d) { return (s & 0xFFFFFF) | (d & 0xFF000000); }},
  };
  for (const Case& k : cases) {
    ResetPairs();
    Run(k.op);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) ASSERT_EQ(Dst().GetPixel(x, y), k.rule(Spread(x), Spread(y))) << k.op;
    }
  }
}

// Keyed rules equal their unkeyed forms except on keyed pixels, which keep
// the destination. The source mixes the key, the key's colour with alpha,
// and ordinary pixels.
TEST_P(BlitKernelTest, KeyedRulesSkipExactlyTheKeyedPixels) {
  const uint32_t key = 0x00A55AC3;
  auto source = [&](int x, int y) -> uint32_t {
    // The pattern shifts by three columns per row, so keyed and drawn pixels meet in changing
    // positions along the rows.
    switch ((x + 3 * y) % 5) {
      case 0:
        return key;
      case 1:
        // x | 1 is never 0, so this pixel has the key's colour but always differs from the key in
        // alpha.
        return key | (uint32_t(x | 1) << 24);
      default:
        return Spread(x) ^ (uint32_t(y) << 8);
    }
  };
  struct Case {
    zvn::BlitOp keyed, fast;
    // True when the operation compares colour alone, so the key's colour is skipped whatever its
    // alpha. In the table below only kOpBltRGB does; the others compare all 32 bits.
    bool rgbKey;
  };
  const Case cases[] = {
      {zvn::kOpBlt, zvn::kOpBltFast, false},           {zvn::kOpBlendHalf, zvn::kOpBlendHalfFast, false},
      {zvn::kOpBlendBlt, zvn::kOpBlendBltFast, false}, {zvn::kOpAddBlt, zvn::kOpAddBltFast, false},
      {zvn::kOpSubBlt, zvn::kOpSubBltFast, false},     {zvn::kOpBltRGB, zvn::kOpBltRGBFast, true},
      {zvn::kOpBltKeepAlpha, zvn::kOpBltKeepAlphaFast, false},
  };
  CDIBPlane src, keyed, fast;
  ASSERT_EQ(src.Create(256, 256), 0);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) src.Impl().GetRow(y)[x] = source(x, y);
  }
  src.SetColorKeyRGB(key);
  for (const Case& k : cases) {
    ASSERT_EQ(keyed.Create(256, 256), 0);
    ASSERT_EQ(fast.Create(256, 256), 0);
    for (int y = 0; y < 256; ++y) {
      // Both destinations start out identical and vary from pixel to pixel, so a skipped pixel
      // must show exactly its own old value.
      for (int x = 0; x < 256; ++x) keyed.Impl().GetRow(y)[x] = fast.Impl().GetRow(y)[x] = Spread(y) ^ uint32_t(x);
    }
    // Both blits get the same source and multipliers, which leaves the key test as the one
    // intended difference between them.
    keyed.Impl().Blit(k.keyed, false, src.Impl(), 0, 0, 0x804020, 0x30C0FF, nullptr, nullptr, nullptr);
    fast.Impl().Blit(k.fast, false, src.Impl(), 0, 0, 0x804020, 0x30C0FF, nullptr, nullptr, nullptr);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t s = source(x, y);
        // Decided from the pixel's value rather than from the pattern in source(), so an ordinary
        // pixel that happened to equal the key would still be judged rightly.
        const bool skip = k.rgbKey ? (s & 0xFFFFFF) == key : s == key;
        ASSERT_EQ(keyed.GetPixel(x, y), skip ? Spread(y) ^ uint32_t(x) : fast.GetPixel(x, y))
            << "op " << k.keyed << " at " << x << "," << y;
      }
    }
  }
}

// All (alpha, source, destination) triples: 16 rows of 4096 pixels per
// alpha value, pixel x of row y holding source value ((y % 16) * 4096 + x)
// >> 8 and destination value x & 255.
class AlphaTriples {
 public:
  // The list is copied, so a temporary may be passed in. It is set before the body runs, which
  // Height() and Alpha() rely on.
  explicit AlphaTriples(const std::vector<int>& alphas) : m_Alphas(alphas) {
    EXPECT_EQ(m_Src.Create(4096, Height()), 0);
    EXPECT_EQ(m_Dst.Create(4096, Height()), 0);
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < 4096; ++x) {
        // Spread's own top byte is dropped for the row's alpha value; only the colour bytes carry
        // the source value.
        m_Src.Impl().GetRow(y)[x] = (Spread(SourceValue(x, y)) & 0xFFFFFF) | (uint32_t(Alpha(y)) << 24);
      }
    }
  }
  int Height() const { return static_cast<int>(m_Alphas.size()) * 16; }
  int Alpha(int y) const { return m_Alphas[static_cast<size_t>(y / 16)]; }
  // Each source value lasts 256 pixels, in which x & 255 passes through every destination value.
  // At x = 300, y = 1 it is 4396 >> 8 = 17, against destination 44.
  static int SourceValue(int x, int y) { return ((y % 16) * 4096 + x) >> 8; }

  // A fresh destination for the next blit.
  CDIBPlane& Destination() {
    // Rewrites the one destination plane and returns a reference to it. Check reads that same
    // plane, so it must run before the next call here.
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < 4096; ++x) m_Dst.Impl().GetRow(y)[x] = Spread(x & 0xFF);
    }
    return m_Dst;
  }
  const CDIBPlane& Source() const { return m_Src; }

  // Checks every pixel against the colour rule: per byte
  // min(255, floor(s * ws / 256) + floor(d * wd / 256)) with the weights the
  // callback gives for the row's alpha value and the byte, alpha 0.
  template <typename Weights>
  void Check(const Weights& weights, const char* what) const {
    std::vector<uint32_t> want(4096);
    for (int y = 0; y < Height(); ++y) {
      const int a = Alpha(y);
      int ws[3], wd[3];
      // Alpha is constant along a row, so the weights are fetched once per row and not per pixel.
      for (int c = 0; c < 3; ++c) weights(a, c, &ws[c], &wd[c]);
      const uint32_t* src = m_Src.Impl().GetRow(y);
      for (int x = 0; x < 4096; ++x) {
        const uint32_t s = src[x], d = Spread(x & 0xFF);
        uint32_t v = 0;
        for (int c = 0; c < 3; ++c) v |= uint32_t(std::min(255, Floor256(Byte(s, c), ws[c]) + Floor256(Byte(d, c), wd[c]))) << (8 * c);
        want[static_cast<size_t>(x)] = v;
      }
      const uint32_t* got = m_Dst.Impl().GetRow(y);
      // Whole rows are compared first; the first wrong pixel is looked up only on a mismatch, and
      // the check then ends with that one report.
      if (!std::equal(want.begin(), want.end(), got)) {
        const auto at = std::mismatch(want.begin(), want.end(), got);
        const int x = static_cast<int>(at.first - want.begin());
        FAIL() << what << ": alpha " << a << " source " << SourceValue(x, y) << " destination " << (x & 0xFF)
               << " gives " << std::hex << *at.second << " not " << *at.first;
      }
    }
  }

 private:
  std::vector<int> m_Alphas;
  CDIBPlane m_Src, m_Dst;
};

TEST_P(BlitKernelTest, AlphaBltOverEveryTriple) {
  AlphaTriples t(SampleBytes(256));
  CDIBPlane& dst = t.Destination();
  dst.AlphaBlt(&t.Source(), 0, 0, nullptr, nullptr, nullptr);
  const bool plain = Plain();
  // The ends are exact: alpha 255 weighs the source 256 and the destination 0, alpha 0 the
  // reverse. In between, the weights add up to 255 under Plain and 256 otherwise. With alpha 128
  // and both bytes 255, Plain gives 127 + 126 = 253, the other rule set 127 + 127 = 254.
  t.Check(
      [&](int a, int, int* ws, int* wd) {
        *ws = a == 255 ? 256 : a;
        *wd = a == 0 ? 256 : plain ? 255 - a : 256 - *ws;
      },
      "AlphaBlt");
}

TEST_P(BlitKernelTest, AlphaBlendBltOverEveryTripleForTheEdgeMultipliers) {
  // The 36 (destination, source) multiplier pairs of the edge values, three
  // per blit (one in each colour byte); they include the rate pairs of
  // those rates.
  const int edges[] = {0, 1, 127, 128, 254, 255};
  std::vector<std::pair<int, int>> pairs;
  for (int dm : edges) {
    for (int sm : edges) pairs.push_back({dm, sm});
  }
  AlphaTriples t(SampleBytes(256));
  // Reads pairs i to i + 2, which stays in range because 36 divides by 3. Changing the edge list
  // must keep the number of pairs a multiple of three.
  for (size_t i = 0; i < pairs.size(); i += 3) {
    uint32_t dstMul = 0, srcMul = 0;
    for (int c = 0; c < 3; ++c) {
      dstMul |= uint32_t(pairs[i + c].first) << (8 * c);
      srcMul |= uint32_t(pairs[i + c].second) << (8 * c);
    }
    CDIBPlane& dst = t.Destination();
    dst.AlphaBlendBlt(&t.Source(), 0, 0, dstMul, srcMul, nullptr, nullptr, nullptr);
    t.Check(
        [&](int a, int c, int* ws, int* wd) {
          // Below alpha 255 both multipliers are scaled by alpha: a = 128, sm = 254, dm = 127 give
          // ws = 127 and wd = 255 - 64 = 191. At 255 they apply directly. Alpha 0 leaves wd = 255,
          // not 256, so a destination byte of 255 becomes 254.
          const int dm = Byte(dstMul, c), sm = Byte(srcMul, c);
          *ws = a < 255 ? Floor256(a, sm) : sm;
          *wd = a < 255 ? 255 - Floor256(a, 255 - dm) : dm;
        },
        "AlphaBlendBlt");
  }
}

INSTANTIATE_TEST_SUITE_P(Configs, BlitKernelTest, ::testing::ValuesIn(zvn::testing::AllPlaneConfigs()),
                         zvn::testing::ConfigName);

}  // namespace
