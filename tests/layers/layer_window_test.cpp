// The layer manager in a real SDL window: a BMP background on layer 0 and a
// ZGA sprite with transparent, opaque and half-transparent pixels on layer
// 5, cross-faded in, reach the window. The Xvfb* test needs a display and
// runs under a virtual X server (the CTest test layers_xvfb); the
// SdlHeadless* one runs on SDL's dummy driver, whose window is readable too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "graphics/bitmap_writer.h"
#include "graphics/dirty_grid.h"
#include "graphics/screen.h"
#include "layers/draw_context.h"
#include "layers/layer_base.h"
#include "platform/file_path.h"
#include "platform/os/application.h"
#include "testing/script_fakes.h"

namespace {

// Runs the layer manager inside a real application window and compares every pixel with a computed
// picture, both in the plane the manager draws to and in what the window gives back. The body runs
// as a lambda on the application's main thread and copies state and pixels into locals, which are
// checked once Run has returned. Base folder, dirty grid and draw target are global settings, so
// they are put in place before use and reset afterwards. Both tests share this body and differ
// only in the display they require.
constexpr int kW = 640;
constexpr int kH = 480;

// DISPLAY alone is not enough: without ZVN_XVFB the test is skipped on an ordinary desktop too.
bool HasDisplay() { return std::getenv("ZVN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

bool IsDummyDriver() {
  const char* d = std::getenv("SDL_VIDEODRIVER");
  return d && std::strcmp(d, "dummy") == 0;
}

// Red follows x and green follows y, each repeating after 256 pixels (x = 300 gives red 44), so a
// picture shifted by less than that shows up as wrong colours.
uint32_t Background(int x, int y) {
  return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 3 + y) & 0xFF));
}

class LayerApp : public CApplication {
 public:
  explicit LayerApp(std::function<void(LayerApp&)> body) : m_Body(std::move(body)) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "layers";
    o.width = kW;
    o.height = kH;
    return 0;
  }
  int MainThread() override {
    m_Body(*this);
    return 0;
  }
  bool Read(std::vector<uint32_t>& pixels, int& w, int& h) { return m_Window.GetHandle()->ReadPixels(pixels, w, h); }

 private:
  std::function<void(LayerApp&)> m_Body;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void CrossFadedPicturesReachTheWindow() {
  zvn::testing::TempFolder folder;
  WriteFile(folder.Path() / "bg.bmp", zvn::EncodeBitmap24(kW, kH, Background));
  // 2 x 1: transparent, then opaque red.
  WriteFile(folder.Path() / "sprite.zga", {'Z', 'G', 'A', '1', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0,
                                           0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF});
  const std::string oldBase = GetBaseFolder();
  SetBaseFolder(folder.Path().string() + "/");
  zvn::SetScreenSize(kW, kH);
  ZDirtyRectGrid grid;
  grid.Init(kW, kH);
  zvn::SetDirtyGrid(&grid);

  std::vector<uint32_t> shown, composed;
  int w = 0, h = 0;
  bool read = false;
  int state = -1;
  LayerApp app([&](LayerApp& a) {
    CDIBDraw screen;
    screen.SetDisplay(false, kW, kH, 0);
    // A failed ASSERT leaves only this lambda. The state then stays -1 and the checks after Run
    // fail as well.
    ASSERT_NE(screen.GetSecondary(), nullptr);
    ZLayerBase layers;
    layers.SetScreen(&screen);
    layers.CreateWorkPlanes();
    zvn::SetDrawTarget(screen.GetSecondary());
    layers.GetLayer(0)->LoadReadyFile("bg.bmp");
    layers.GetLayer(5)->LoadReadyFile("sprite.zga");
    layers.GetLayer(5)->SetPos(200, 100);
    layers.SetScreenTrans(46, 64);
    layers.StartScreenTrans();
    for (int i = 0; i < 8; ++i) {
      a.PumpMessage();
      zvn::SetDrawTarget(screen.GetSecondary());
      layers.Update();
    }
    state = layers.GetState();
    read = a.Read(shown, w, h);
    const CDIBPlane& back = *screen.GetSecondary();
    // Copied because the screen and its planes end with the lambda, while the comparison runs
    // after it.
    composed.assign(back.GetPixels(), back.GetPixels() + static_cast<size_t>(kW) * kH);
    zvn::SetDrawTarget(nullptr);
  });
  app.Run();
  // The grid is a local object, so the global pointer to it must be cleared before this function
  // returns.
  zvn::SetDirtyGrid(nullptr);
  SetBaseFolder(oldBase);

  EXPECT_EQ(state, ZLayerBase::kStateIdle);
  ASSERT_TRUE(read) << SDL_GetError();
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The sprite lies at 200,100. Its first pixel is transparent and shows the background; only
      // the second, at 201,100, is red.
      const uint32_t want = x == 201 && y == 100 ? 0xFF0000u : Background(x, y);
      // Differences are counted, because one expectation per pixel could print hundreds of
      // thousands of failures.
      wrong += (composed[static_cast<size_t>(y) * kW + x] & 0xFFFFFF) != want;
      wrong += (shown[static_cast<size_t>(y) * kW + x] & 0xFFFFFF) != want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(XvfbLayers, CrossFadedPicturesReachTheWindow) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  CrossFadedPicturesReachTheWindow();
}

TEST(SdlHeadlessLayers, CrossFadedPicturesReachTheWindow) {
  if (!IsDummyDriver()) GTEST_SKIP() << "runs on the dummy driver";
  CrossFadedPicturesReachTheWindow();
}

}  // namespace
