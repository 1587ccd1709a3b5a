// Layer filters: the fade stages, the sets and their draw order, every
// kind's picture, and the save groups.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layers/layer_filters.h"
#include "layers/trans_rules.h"
#include "platform/cosine_table.h"
#include "platform/random.h"
#include "cell_testing.h"
#include "layer_fakes.h"

namespace {

constexpr uint32_t kBefore = 0x123456;

uint32_t Pattern(int x, int y) {
  return static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF);
}

class FilterTest : public cell_testing::Screen {
 protected:
  static constexpr int W = kWidth;
  static constexpr int H = kHeight;

  void SetUp() override {
    cell_testing::Screen::SetUp();
    zvn::SetFrameTime(20);
    ZFilterShared::Reset();
    m_Src.Create(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) m_Src.Impl().GetRow(y)[x] = 0xFF000000 | Pattern(x, y);
    m_Dst.CreateFilled(W, H, kBefore);
  }
  void TearDown() override {
    zvn::SetFrameTime(20);
    cell_testing::Screen::TearDown();
  }

  // A filter of the kind at a fixed rate and phase.
  ZFilterInfo Filter(int mode, std::vector<int> opt, int rate, int phase = 0) {
    ZFilterInfo f;
    f.SetRuleTable(&m_Rules);
    f.Set(mode, 0, 0, 0, &opt);
    f.m_ApplyRate = rate;
    f.m_PhaseRate = phase;
    return f;
  }

  // Pixels of dst that differ from want(x, y); colours only.
  int Wrong(const std::function<uint32_t(int, int)>& want) const {
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if ((m_Dst.GetPixel(x, y) & 0xFFFFFF) != want(x, y)) ++wrong;
    return wrong;
  }
  // The source moved by (dx, dy); the uncovered part filled, or as before.
  int WrongShift(int dx, int dy, std::optional<uint32_t> fill) const {
    return Wrong([&](int x, int y) {
      const int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sx < W && sy >= 0 && sy < H) return Pattern(sx, sy);
      return fill.value_or(kBefore);
    });
  }

  ZTransRules m_Rules;
  CDIBPlane m_Src;
  CDIBPlane m_Dst;
};

// --- the fade stages ---

struct StepCase {
  const char* name;
  int to, fro, phase;
  int endBefore;  // the Step before which EndFilters comes; -1 never
  std::vector<std::vector<int>> want;  // stage, rate, phase after each Step
};

TEST_F(FilterTest, StepFadesInHoldsFadesOutAndWrapsThePhase) {
  const StepCase cases[] = {
      {"no fade-in reaches full rate at once", 0, 0, 0, -1, {{2, 1024, 0}, {2, 1024, 0}}},
      {"fade-in of 100 ms", 100, 0, 0, -1, {{1, 204, 0}, {1, 409, 0}, {1, 614, 0}, {1, 819, 0}, {2, 1024, 0}}},
      {"no fade-out ends at the first step after the end", 0, 0, 0, 1, {{2, 1024, 0}, {4, 0, 0}, {4, 0, 0}}},
      {"ended before the first step", 0, 0, 0, 0, {{4, 0, 0}}},
      {"fade-out of 50 ms", 0, 50, 0, 1, {{2, 1024, 0}, {3, 614, 0}, {3, 204, 0}, {4, 0, 0}}},
      // The fade-in runs to its end before the fade-out starts.
      {"ended while fading in", 60, 40, 0, 1, {{1, 341, 0}, {1, 682, 0}, {3, 512, 0}, {3, 0, 0}, {4, 0, 0}}},
      {"phase of 50 ms wraps", 0, 0, 50, -1, {{2, 1024, 409}, {2, 1024, 819}, {2, 1024, 204}, {2, 1024, 614}}},
  };
  for (const StepCase& c : cases) {
    ZFilterInfo f;
    f.Set(ZFilterInfo::kZoom, c.to, c.fro, c.phase, nullptr);
    for (size_t i = 0; i < c.want.size(); ++i) {
      if (static_cast<int>(i) == c.endBefore) f.End();
      const int stage = f.Step();
      EXPECT_EQ((std::vector<int>{stage, f.m_ApplyRate, f.m_PhaseRate}), c.want[i]) << c.name << ", step " << i;
      EXPECT_EQ(stage, f.m_ApplyStage) << c.name;
    }
  }
}

// --- the sets ---

TEST_F(FilterTest, SetsStartInLayerOrderAndFinishedSetsGo) {
  ZLayerFilter filters;
  EXPECT_FALSE(filters.Tick());
  const std::vector<int> a{1}, b{2}, c{3}, d{4};
  filters.AddFilter(7, ZFilterInfo::kWave, 0, 0, 0, &a);
  filters.AddFilter(2, ZFilterInfo::kWave, 0, 0, 0, &b);
  filters.AddFilter(7, ZFilterInfo::kWave, 0, 0, 0, &c);
  // Beyond the table (only a damaged save gives one): drawn as the last layer.
  filters.AddFilter(5000, ZFilterInfo::kWave, 0, 0, 0, &d);
  filters.AddFilter(999, ZFilterInfo::kWave, 0, 0, 0, nullptr);
  EXPECT_EQ(filters.GetCount(), 0);
  EXPECT_EQ(filters.GetReadyCount(), 5);
  filters.StartFilters();
  EXPECT_EQ(filters.GetReadyCount(), 0);
  ASSERT_EQ(filters.GetCount(), 5);
  const int wantLayers[] = {2, 7, 7, 5000, 999};
  const std::vector<int> wantOpt[] = {{2}, {1}, {3}, {4}, {}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(filters.GetLayer(i), wantLayers[i]) << i;
    EXPECT_EQ(filters.GetFilter(i).m_Opt, wantOpt[i]) << i;
    EXPECT_EQ(filters.GetFilter(i).m_ApplyStage, 0);
  }
  EXPECT_TRUE(filters.Tick());
  EXPECT_EQ(filters.GetFilter(0).m_ApplyRate, 1024);

  // Ended with no fade-out: the next tick finishes and drops the set.
  filters.EndFilters();
  EXPECT_FALSE(filters.Tick());
  EXPECT_EQ(filters.GetCount(), 0);

  // An empty ready set ends a running one at once.
  filters.AddFilter(1, ZFilterInfo::kZoom, 1000, 1000, 0, nullptr);
  filters.StartFilters();
  EXPECT_TRUE(filters.Tick());
  filters.StartFilters();
  EXPECT_EQ(filters.GetCount(), 0);
  EXPECT_FALSE(filters.Tick());
}

// --- the pictures ---

TEST_F(FilterTest, EveryKindAtRateZeroIsAPlainCopy) {
  for (int mode : {1, 2, 3, 4, 5, 6, 7, 9}) {
    m_Dst.Clear(kBefore, nullptr);
    ZFilterInfo f = Filter(mode, {10, 20, 90, 60, 1, 2, 3}, 0, 512);
    f.Apply(m_Dst, m_Src);
    EXPECT_EQ(WrongShift(0, 0, std::nullopt), 0) << mode;
  }
  EXPECT_FALSE(ZFilterShared::Get().jitterFlip);
  EXPECT_EQ(ZFilterShared::Get().flashTotal, 0);
}

TEST_F(FilterTest, ZoomStretchesItsRectangleByTheRate) {
  // Fewer than four options: unchanged at any rate.
  Filter(ZFilterInfo::kZoom, {10, 10, 50}, 1024).Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(0, 0, std::nullopt), 0);

  // The rectangle of the rate stretched over the screen by the plane's own blit.
  const auto wrongStretch = [&](const RECT& area) {
    CDIBPlane want;
    want.Create(W, H);
    const SIZE screen{W, H};
    want.BltFast(&m_Src, 0, 0, &area, &screen, nullptr);
    return Wrong([&](int x, int y) { return want.GetPixel(x, y) & 0xFFFFFF; });
  };
  Filter(ZFilterInfo::kZoom, {30, 20, 90, 60}, 1024).Apply(m_Dst, m_Src);
  EXPECT_EQ(wrongStretch(RECT{30, 20, 90, 60}), 0);
  EXPECT_EQ(m_Dst.GetPixel(0, 0) & 0xFFFFFF, Pattern(30, 20));
  EXPECT_EQ(m_Dst.GetPixel(119, 79) & 0xFFFFFF, Pattern(89, 59));
  // Half rate: halfway between the screen and the rectangle.
  Filter(ZFilterInfo::kZoom, {30, 20, 90, 60}, 512).Apply(m_Dst, m_Src);
  EXPECT_EQ(wrongStretch(RECT{15, 10, 105, 70}), 0);
}

TEST_F(FilterTest, WaveShiftsEachLineAndFillsTheStrips) {
  static const CCosineTable cosine;
  struct Case {
    std::vector<int> opt;
    int rate, phase, period, amplitude;
  } cases[] = {
      {{16, 10}, 1024, 0, 16, 10},
      {{16, 10, 200, 100, 50}, 512, 300, 16, 5},
      {{0, 8, 1, 2, 3}, 1024, 700, 64, 8},   // below 1: 64 lines
      {{-5}, 1024, 100, 64, 32},              // amplitude absent: 32
      {{}, 1024, 0, 64, 32},
  };
  for (const Case& c : cases) {
    m_Dst.Clear(kBefore, nullptr);
    Filter(ZFilterInfo::kWave, c.opt, c.rate, c.phase).Apply(m_Dst, m_Src);
    const bool fill = c.opt.size() >= 5;
    const uint32_t colour = fill ? static_cast<uint32_t>(c.opt[2] << 16 | c.opt[3] << 8 | c.opt[4]) : 0;
    int shifted = 0;
    const int wrong = Wrong([&](int x, int y) {
      const int index = ((((c.phase * c.period) >> 10) << 9) + 512 * y) / c.period % 512;
      const int dx = (cosine[index] * c.amplitude) >> 16;
      if (dx != 0) ++shifted;
      const int sx = x - dx;
      if (sx >= 0 && sx < W) return Pattern(sx, y);
      return fill ? colour : kBefore;
    });
    EXPECT_EQ(wrong, 0) << c.period << " " << c.rate;
    EXPECT_GT(shifted, 0);
  }
}

TEST_F(FilterTest, ShakeMovesByTheGeneratorsDraws) {
  for (int rate : {1024, 300}) {
    EngineRandom().SetSeed(99);
    CMersenneTwister same;
    same.SetSeed(99);
    for (int frame = 0; frame < 4; ++frame) {
      m_Dst.Clear(kBefore, nullptr);
      Filter(ZFilterInfo::kShake, {6, 4, 9, 8, 7}, rate).Apply(m_Dst, m_Src);
      const int rx = static_cast<int>(same.Get() % 13), ry = static_cast<int>(same.Get() % 9);
      const int dx = rx - (rate * 6 >> 10), dy = ry - (rate * 4 >> 10);
      EXPECT_EQ(WrongShift(dx, dy, 0x090807), 0) << rate << " " << frame;
    }
  }
  // Without a colour the uncovered part keeps what was there; default ranges 10.
  EngineRandom().SetSeed(5);
  CMersenneTwister same;
  same.SetSeed(5);
  m_Dst.Clear(kBefore, nullptr);
  Filter(ZFilterInfo::kShake, {}, 1024).Apply(m_Dst, m_Src);
  const int dx = static_cast<int>(same.Get() % 21) - 10, dy = static_cast<int>(same.Get() % 21) - 10;
  EXPECT_EQ(WrongShift(dx, dy, std::nullopt), 0);
}

TEST_F(FilterTest, SwingFollowsThePhaseAndJitterAlternates) {
  // Phase 256: the cosine's peak; 768: its trough; 512: the middle.
  const struct {
    int phase, rate, dx, dy;
  } swings[] = {{256, 1024, 12, -6}, {768, 1024, -12, 6}, {512, 1024, 0, 0}, {256, 512, 6, -3}};
  for (const auto& s : swings) {
    m_Dst.Clear(kBefore, nullptr);
    Filter(ZFilterInfo::kSwing, {12, -6, 1, 1, 1}, s.rate, s.phase).Apply(m_Dst, m_Src);
    EXPECT_EQ(WrongShift(s.dx, s.dy, 0x010101), 0) << s.phase << " " << s.rate;
  }

  // Every application of any jitter flips the one shared flag.
  ZFilterInfo a = Filter(ZFilterInfo::kJitter, {8, 3, 4, 5, 6}, 1024);
  ZFilterInfo b = Filter(ZFilterInfo::kJitter, {}, 512);
  a.Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(8, 3, 0x040506), 0);
  a.Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(-8, -3, 0x040506), 0);
  m_Dst.Clear(kBefore, nullptr);
  b.Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(5, 5, std::nullopt), 0);
  m_Dst.Clear(kBefore, nullptr);
  a.Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(-8, -3, 0x040506), 0);
}

TEST_F(FilterTest, HugeOptionsCannotOverflowTheShift) {
  // A wave of 40,000 pixels and a shake range whose 2 × range + 1 does
  // not fit 32 bits move the picture off the screen and fill it.
  Filter(ZFilterInfo::kWave, {1000000, 40000, 1, 2, 3}, 1024).Apply(m_Dst, m_Src);
  EXPECT_EQ(Wrong([](int, int) { return 0x010203u; }), 0);
  EngineRandom().SetSeed(1);
  Filter(ZFilterInfo::kShake, {2147483647, 0, 3, 2, 1}, 1024).Apply(m_Dst, m_Src);
  EXPECT_EQ(m_Dst.GetPixel(60, 40) & 0xFFFFFF, 0x030201u);

  // Rates and phases out of range (a damaged save) count as their limits.
  for (int kind : {1, 2, 4}) {
    const std::vector<int> opt{40, 30, 2147483647, -2147483647, 7};
    ZFilterInfo limits = Filter(kind, opt, 1024, 1023);
    limits.Apply(m_Dst, m_Src);
    const std::vector<uint32_t> want(m_Dst.GetPixels(), m_Dst.GetPixels() + W * H);
    ZFilterInfo damaged = Filter(kind, opt, 2147483647, 2147483647);
    damaged.Apply(m_Dst, m_Src);
    EXPECT_EQ(std::vector<uint32_t>(m_Dst.GetPixels(), m_Dst.GetPixels() + W * H), want) << kind;
  }
}

TEST_F(FilterTest, RuleWipeCoversByTheRuleImage) {
  // Not loaded (or not a rule): the destination keeps its content.
  for (const std::vector<int>& opt : {std::vector<int>{201, 9, 9, 9}, {150}, {}}) {
    Filter(ZFilterInfo::kRuleWipe, opt, 512).Apply(m_Dst, m_Src);
    EXPECT_EQ(Wrong([](int, int) { return kBefore; }), 0);
  }
  // Rule 201: grey rising from left to right, soft edge of 32 levels.
  auto rule = std::make_unique<CDIBPlane>();
  rule->Create(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) rule->Impl().GetRow(y)[x] = static_cast<uint32_t>(x * 2);
  m_Rules.images[1] = std::move(rule);
  m_Rules.vague[1] = 32;
  m_Rules.loaded = 1;
  ZFilterInfo f = Filter(ZFilterInfo::kRuleWipe, {201, 0x1FF, 0, 0x80}, 512);
  f.Apply(m_Dst, m_Src);
  // a = 512 × 288 >> 10 = 144: covered at grey 112 and below, open at 144 and above.
  for (int x : {0, 30, 56}) EXPECT_EQ(m_Dst.GetPixel(x, 5) & 0xFFFFFF, 0xFF0080u) << x;
  for (int x : {72, 100, 119}) EXPECT_EQ(m_Dst.GetPixel(x, 5) & 0xFFFFFF, Pattern(x, 5)) << x;
  const uint32_t edge = m_Dst.GetPixel(64, 5) & 0xFFFFFF;
  EXPECT_NE(edge, 0xFF0080u);
  EXPECT_NE(edge, Pattern(64, 5));

  f.m_ApplyRate = 1024;
  f.Apply(m_Dst, m_Src);
  EXPECT_EQ(Wrong([](int, int) { return 0xFF0080u; }), 0);
  // Three options: black.
  Filter(ZFilterInfo::kRuleWipe, {201, 255, 255}, 1024).Apply(m_Dst, m_Src);
  EXPECT_EQ(Wrong([](int, int) { return 0u; }), 0);
}

TEST_F(FilterTest, FlashShowsOnlyWhileFading) {
  // Chance 100 with an interval of 30 ms: the flag is drawn when a total
  // of 30 ms is passed.
  ZFilterInfo full = Filter(ZFilterInfo::kFlash, {100, 30, 1, 2, 3}, 1024);
  ZFilterInfo fading = Filter(ZFilterInfo::kFlash, {100, 30, 1, 2, 3}, 700);
  fading.Apply(m_Dst, m_Src);  // total 20
  EXPECT_EQ(WrongShift(0, 0, std::nullopt), 0);
  fading.Apply(m_Dst, m_Src);  // 40: flash
  EXPECT_EQ(Wrong([](int, int) { return 0x010203u; }), 0);
  fading.Apply(m_Dst, m_Src);  // 60: drawn again, still on
  EXPECT_EQ(Wrong([](int, int) { return 0x010203u; }), 0);
  EXPECT_EQ(ZFilterShared::Get().flashTotal, 60);
  for (int i = 0; i < 5; ++i) {
    full.Apply(m_Dst, m_Src);
    EXPECT_EQ(WrongShift(0, 0, std::nullopt), 0) << i;
  }
  EXPECT_FALSE(ZFilterShared::Get().flashOn);
  // Chance 0 never flashes; no colour: black.
  ZFilterInfo never = Filter(ZFilterInfo::kFlash, {0, 1}, 512);
  ZFilterInfo black = Filter(ZFilterInfo::kFlash, {100, 0}, 512);
  never.Apply(m_Dst, m_Src);
  EXPECT_EQ(WrongShift(0, 0, std::nullopt), 0);
  black.Apply(m_Dst, m_Src);
  EXPECT_EQ(Wrong([](int, int) { return 0u; }), 0);
}

// --- the save groups ---

TEST_F(FilterTest, GroupsRoundTripBothSets) {
  ZLayerFilter filters;
  filters.SetRuleTable(&m_Rules);
  const std::vector<int> opt{5, 6, 7};
  filters.AddFilter(9, ZFilterInfo::kWave, 100, 40, 60, &opt);
  filters.AddFilter(3, ZFilterInfo::kZoom, 0, 0, 0, nullptr);
  filters.StartFilters();
  filters.Tick();
  filters.Tick();
  filters.EndFilters();
  filters.Tick();
  filters.AddFilter(12, ZFilterInfo::kFlash, 1, 2, 3, &opt);

  layer_fakes::MemorySerializer s;
  filters.Store(s);
  std::vector<std::string> groups;
  for (const auto& g : s.groups) groups.push_back(g.tag + std::to_string(g.index));
  // The ready set numbers on, as no two groups may share tag and index.
  EXPECT_EQ(groups, (std::vector<std::string>{"FLT0", "FIF0", "FIF1", "FIF2"}));
  EXPECT_EQ(s.groups[0].values.size(), 2u + 3 + 2 + 3);

  ZLayerFilter restored;
  restored.SetRuleTable(&m_Rules);
  restored.Restore(s);
  ASSERT_EQ(restored.GetCount(), 2);
  EXPECT_EQ(restored.GetReadyCount(), 1);
  for (int i = 0; i < 2; ++i) {
    const ZFilterInfo& a = filters.GetFilter(i);
    const ZFilterInfo& b = restored.GetFilter(i);
    EXPECT_EQ(restored.GetLayer(i), filters.GetLayer(i));
    EXPECT_EQ((std::vector<int>{b.m_Mode, b.m_ToSpeed, b.m_FroSpeed, b.m_PhaseSpeed, b.m_ApplyStage, b.m_ApplyRate,
                                b.m_PhaseRate, b.m_EndFlag, b.m_ApplyTimer, b.m_PhaseTimer}),
              (std::vector<int>{a.m_Mode, a.m_ToSpeed, a.m_FroSpeed, a.m_PhaseSpeed, a.m_ApplyStage, a.m_ApplyRate,
                                a.m_PhaseRate, a.m_EndFlag, a.m_ApplyTimer, a.m_PhaseTimer}))
        << i;
    EXPECT_EQ(b.m_Opt, a.m_Opt);
  }
  EXPECT_EQ(restored.GetFilter(0).m_ApplyStage, 4);
  EXPECT_EQ(restored.GetFilter(1).m_ApplyStage, 1);
  EXPECT_TRUE(restored.GetFilter(1).m_EndFlag);
  // The ready set starts as it was prepared.
  restored.StartFilters();
  ASSERT_EQ(restored.GetCount(), 1);
  EXPECT_EQ(restored.GetLayer(0), 12);
  EXPECT_EQ(restored.GetFilter(0).m_Mode, ZFilterInfo::kFlash);
  EXPECT_EQ(restored.GetFilter(0).m_Opt, opt);
}

TEST_F(FilterTest, RuleWipeMakesItsPlaneAgainAfterALoad) {
  auto rule = std::make_unique<CDIBPlane>();
  rule->Create(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) rule->Impl().GetRow(y)[x] = static_cast<uint32_t>((x + y) & 0xFF);
  m_Rules.images[0] = std::move(rule);
  m_Rules.vague[0] = 16;
  const std::vector<int> opt{200, 0, 0xFF, 0};
  ZLayerFilter filters;
  filters.SetRuleTable(&m_Rules);
  filters.AddFilter(1, ZFilterInfo::kRuleWipe, 100, 0, 0, &opt);
  filters.StartFilters();
  filters.Tick();
  filters.Tick();
  filters.Apply(0, m_Dst, m_Src);
  std::vector<uint32_t> before(m_Dst.GetPixels(), m_Dst.GetPixels() + W * H);

  layer_fakes::MemorySerializer s;
  filters.Store(s);
  ZLayerFilter restored;
  restored.SetRuleTable(&m_Rules);
  restored.Restore(s);
  m_Dst.Clear(kBefore, nullptr);
  restored.Apply(0, m_Dst, m_Src);
  EXPECT_EQ(std::vector<uint32_t>(m_Dst.GetPixels(), m_Dst.GetPixels() + W * H), before);
  EXPECT_NE(m_Dst.GetPixel(0, 0) & 0xFFFFFF, Pattern(0, 0));
}

}  // namespace
