// The layer manager's filtered composition and its pan state.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "layers/layer_base.h"
#include "cell_testing.h"

namespace {

class LayerBaseFilterTest : public cell_testing::Screen {
 protected:
  static constexpr int W = kWidth;
  static constexpr int H = kHeight;
  using Picture = std::vector<uint32_t>;

  void SetUp() override {
    cell_testing::Screen::SetUp();
    zvn::SetFrameTime(20);
    ZFilterShared::Reset();
    m_Base.CreateWorkPlanes();
  }
  ZLayer& Layer(int i) { return *static_cast<ZLayer*>(m_Base.GetLayer(i)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_Base.Update();
  }
  // Red ground, a green square on layer 1, a blue one on layer 2.
  void ShowLayers() {
    Layer(0).LoadReadyFile("<:FF0000:>");
    Layer(1).LoadReadyFile("<20*20:00FF00");
    Layer(2).LoadReadyFile("<10*10:0000FF");
    m_Base.StartScreenTrans();
    Layer(1).SetPos(40, 30);
    Layer(2).SetPos(50, 36);
    Frames(2);
    ASSERT_EQ(m_Base.GetState(), 0);
  }
  static Picture Ground() { return Picture(W * H, 0xFF0000); }
  static void Square(Picture& p, int x0, int y0, int size, uint32_t colour) {
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x) p[static_cast<size_t>(y * W + x)] = colour;
  }
  static void Green(Picture& p) { Square(p, 40, 30, 20, 0x00FF00); }
  static void Blue(Picture& p) { Square(p, 50, 36, 10, 0x0000FF); }
  static Picture Shift(const Picture& p, int dx, int dy, uint32_t fill) {
    Picture out(p.size(), fill);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int sx = x - dx, sy = y - dy;
        if (sx >= 0 && sx < W && sy >= 0 && sy < H) out[static_cast<size_t>(y * W + x)] = p[static_cast<size_t>(sy * W + sx)];
      }
    return out;
  }
  int Wrong(const Picture& want) const {
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Rgb(x, y) != want[static_cast<size_t>(y * W + x)]) ++wrong;
    return wrong;
  }
  bool AllDirty() const {
    RECT box{};
    m_Grid.GetBoundingRect(&box);
    return box.left == 0 && box.top == 0 && box.right == W && box.bottom == H;
  }
  // A jitter at full rate from its first frame; the fill colour grey.
  void Jitter(int layer, int dx, int dy, int grey) { m_Base.AddFilter(layer, 5, 0, 0, 0, {dx, dy, grey, grey, grey}); }

  ZLayerBase m_Base;
};

// Jitters alternate their sign with every application: +, -, +.
TEST_F(LayerBaseFilterTest, FiltersComposeInLayerOrderAndTheLastWritesTheScreen) {
  ShowLayers();
  const struct {
    const char* name;
    std::function<void()> add;
    std::function<Picture()> want;
  } cases[] = {
      {"one filter", [&] { Jitter(1, 10, 0, 1); },
       [] {
         Picture p = Ground();
         Green(p);
         p = Shift(p, 10, 0, 0x010101);
         Blue(p);
         return p;
       }},
      {"two filters", [&] {
         Jitter(1, 4, 2, 2);
         Jitter(0, 10, 0, 1);
       },
       [] {
         Picture p = Shift(Ground(), 10, 0, 0x010101);
         Green(p);
         p = Shift(p, -4, -2, 0x020202);
         Blue(p);
         return p;
       }},
      {"three filters, two on one layer", [&] {
         Jitter(0, 10, 0, 1);
         Jitter(1, 4, 2, 2);
         Jitter(1, 0, 3, 3);
       },
       [] {
         Picture p = Shift(Ground(), 10, 0, 0x010101);
         Green(p);
         p = Shift(p, -4, -2, 0x020202);
         p = Shift(p, 0, 3, 0x030303);
         Blue(p);
         return p;
       }},
  };
  for (const auto& c : cases) {
    ZFilterShared::Reset();
    c.add();
    m_Base.StartFilters();
    m_Grid.Reset();
    m_Base.Render();
    EXPECT_EQ(Wrong(c.want()), 0) << c.name;
    EXPECT_TRUE(AllDirty()) << c.name;
    EXPECT_EQ(zvn::GetDrawTarget(), &m_Target) << c.name;
  }

  // Ended without a fade-out: the next composition is plain and still
  // redraws everything; the one after only what changed.
  m_Base.EndFilters();
  m_Grid.Reset();
  m_Base.Render();
  Picture plain = Ground();
  Green(plain);
  Blue(plain);
  EXPECT_EQ(Wrong(plain), 0);
  EXPECT_TRUE(AllDirty());
  EXPECT_EQ(m_Base.GetFilters().GetCount(), 0);
  m_Grid.Reset();
  m_Base.Render();
  EXPECT_FALSE(AllDirty());
}

// A filter above every layer in use filters the whole picture.
TEST_F(LayerBaseFilterTest, AFilterAboveTheTopLayerTakesEveryLayer) {
  ShowLayers();
  Jitter(900, -6, 0, 7);
  m_Base.StartFilters();
  Frames(1);
  Picture p = Ground();
  Green(p);
  Blue(p);
  EXPECT_EQ(Wrong(Shift(p, -6, 0, 0x070707)), 0);
}

class LayerBasePanTest : public LayerBaseFilterTest {
 protected:
  static uint32_t Image(int x, int y) { return static_cast<uint32_t>(x << 12 | y); }
  void SetUp() override {
    LayerBaseFilterTest::SetUp();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 240; ++x) pixels.push_back(0xFF000000 | Image(x, y));
    WriteZga("pan.zga", 240, 160, pixels);
  }
  // The rectangle of the image drawn at the screen's size over under.
  Picture Scaled(const RECT& area, const Picture& under = Picture(W * H, 0)) {
    CDIBPlane image, want;
    image.Load("pan.zga", false);
    want.Create(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) want.Impl().GetRow(y)[x] = under[static_cast<size_t>(y * W + x)];
    const SIZE screen{W, H};
    want.BltFast(&image, 0, 0, &area, &screen, nullptr);
    Picture p;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) p.push_back(want.GetPixel(x, y) & 0xFFFFFF);
    return p;
  }
};

TEST_F(LayerBasePanTest, AScreenUpdateRunsThePanThenShowsTheNewLayers) {
  Layer(0).LoadReadyFile("<:00FF00:>");
  m_Base.SetScreenTrans(46, 32);
  m_Base.SetPanImage("pan.zga");
  m_Base.AddPanSegment(1, 100, {0, 0, 120, 80}, {120, 80, 240, 160}, 0);
  m_Target.Clear(0x777777, nullptr);
  m_Base.StartScreenTrans();
  // Committed at once, without a capture of the old picture.
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStatePan);
  EXPECT_FALSE(Layer(0).IsEmpty());
  EXPECT_EQ(Rgb(5, 5), 0x777777u);

  for (int ms : {20, 40, 60, 80}) {
    Frames(1);
    EXPECT_EQ(m_Base.GetProgress(), ms);
    const int x = 120 * ms / 100, y = 80 * ms / 100;
    EXPECT_EQ(Wrong(Scaled({x, y, x + 120, y + 80})), 0) << ms;
    EXPECT_EQ(Rgb(0, 0), Image(x, y)) << ms;
  }
  EXPECT_TRUE(m_Base.GetPanTrack().IsSet());
  Frames(1);  // 100 ms: the track is over
  EXPECT_EQ(m_Base.GetState(), 0);
  EXPECT_FALSE(m_Base.GetPanTrack().IsSet());
  EXPECT_TRUE(m_Base.GetPanTrack().GetSegments().empty());
  EXPECT_EQ(Wrong(Picture(W * H, 0x00FF00)), 0);

  // Used once: the next update runs its transition.
  Layer(0).LoadReadyFile("<:0000FF:>");
  m_Base.StartScreenTrans();
  EXPECT_EQ(m_Base.GetState(), ZLayerBase::kStateTransition);
}

// Segments that give no rectangle keep the last one, the whole image at
// first; rectangles reaching outside the image are cut by the blit and an
// inverted one draws nothing.
TEST_F(LayerBasePanTest, DamagedSegmentsKeepThePicture) {
  Layer(0).LoadReadyFile("<:00FF00:>");
  m_Base.SetPanImage("pan.zga");
  m_Base.AddPanSegment(7, 30, {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
  m_Base.AddPanSegment(0, 30, {200, 100, 320, 180}, {0, 0, 0, 0}, 0);
  m_Base.AddPanSegment(9, 30, {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
  m_Base.AddPanSegment(0, 30, {100, 100, 40, 40}, {0, 0, 0, 0}, 0);
  m_Base.AddPanSegment(0, 30, {0, 0, 120, 80}, {0, 0, 120, 80}, 0);
  m_Base.StartScreenTrans();
  Frames(1);  // 20 ms
  const Picture whole = Scaled({0, 0, 240, 160});
  EXPECT_EQ(Wrong(whole), 0);
  // Only the part inside the image is drawn, the rest stays.
  const Picture outside = Scaled({200, 100, 320, 180}, whole);
  EXPECT_EQ(outside[0], Image(200, 100));
  EXPECT_EQ(outside[79 * W + 119], whole[79 * W + 119]);
  for (int frame = 2; frame <= 5; ++frame) {  // 40 to 100 ms
    Frames(1);
    EXPECT_EQ(Wrong(outside), 0) << frame;
  }
  Frames(1);
  EXPECT_EQ(Wrong(Scaled({0, 0, 120, 80})), 0);
  Frames(2);
  EXPECT_EQ(m_Base.GetState(), 0);
}

}  // namespace
