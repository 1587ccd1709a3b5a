// The screen object in real SDL windows: the Xvfb* tests need a display and
// run under a virtual X server (the CTest test graphics_xvfb); the
// SdlHeadless* ones run on SDL's dummy driver, whose window is readable too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/screen.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"

namespace {

bool HasDisplay() { return std::getenv("ZVN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

bool IsDummyDriver() {
  const char* d = std::getenv("SDL_VIDEODRIVER");
  return d && std::strcmp(d, "dummy") == 0;
}

std::uint32_t PatternPixel(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x & 0xFF) << 16) | static_cast<std::uint32_t>((y & 0xFF) << 8) |
         static_cast<std::uint32_t>((x * 3 + y) & 0xFF);
}

void DrawPattern(CDIBPlane& plane) {
  RECT r = plane.GetRect();
  for (int y = 0; y < r.bottom; ++y) {
    std::uint32_t* row = plane.GetPixels() + static_cast<std::size_t>(y) * r.right;
    for (int x = 0; x < r.right; ++x) row[x] = PatternPixel(x, y);
  }
}

struct ReadBack {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  bool ok = false;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class ScreenApp : public CApplication {
 public:
  explicit ScreenApp(std::function<void(ScreenApp&)> body) : m_Body(std::move(body)) {}
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "screen";
    o.width = 640;
    o.height = 480;
    return 0;
  }
  int MainThread() override {
    m_Body(*this);
    return 0;
  }
  // A few frames of the loop: pump, then the screen presents whole.
  void Frames(CDIBDraw& screen, int count) {
    for (int i = 0; i < count; ++i) {
      PumpMessage();
      screen.OnDraw(nullptr, 1);
    }
  }
  ReadBack Read() {
    ReadBack r;
    r.ok = m_Window.GetHandle()->ReadPixels(r.pixels, r.width, r.height);
    return r;
  }

 private:
  std::function<void(ScreenApp&)> m_Body;
};

// Counts the game pixels that differ from want(x, y) in a read-back of the
// window where the picture lands at rect.
int WrongPixels(const ReadBack& r, const ZRect& at, const std::function<std::uint32_t(int, int)>& want) {
  int wrong = 0;
  int sx = at.w / 640, sy = at.h / 480;
  for (int y = 0; y < 480; y += 3) {
    for (int x = 0; x < 640; x += 3) {
      wrong += r.At(at.x + x * sx, at.y + y * sy) != (want(x, y) & 0x00FFFFFFu);
    }
  }
  return wrong;
}

void ShowsThePictureAndThenOnlyTheDirtyBox() {
  ReadBack first, second;
  ScreenApp app([&](ScreenApp& a) {
    CDIBDraw screen;
    screen.SetDisplay(false, 640, 480, 0);
    ASSERT_NE(screen.GetSecondary(), nullptr);
    DrawPattern(*screen.GetSecondary());
    a.Frames(screen, 5);
    first = a.Read();
    // Everything changes in the back buffer, only the box is presented.
    screen.GetSecondary()->Clear(0xFF336699u, nullptr);
    RECT box{100, 120, 340, 200};
    screen.OnDraw(&box, 1);
    second = a.Read();
  });
  app.Run();
  ASSERT_TRUE(first.ok) << SDL_GetError();
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  EXPECT_EQ(WrongPixels(first, {0, 0, 640, 480}, PatternPixel), 0);
  ASSERT_TRUE(second.ok);
  auto boxed = [](int x, int y) { return x >= 100 && x < 340 && y >= 120 && y < 200 ? 0x336699u : PatternPixel(x, y); };
  EXPECT_EQ(WrongPixels(second, {0, 0, 640, 480}, boxed), 0);
  EXPECT_EQ(second.At(100, 120), 0x336699u);
  EXPECT_EQ(second.At(339, 199), 0x336699u);
  EXPECT_EQ(second.At(99, 120), PatternPixel(99, 120) & 0xFFFFFFu);
  EXPECT_EQ(second.At(340, 199), PatternPixel(340, 199) & 0xFFFFFFu);
  EXPECT_EQ(second.At(100, 200), PatternPixel(100, 200) & 0xFFFFFFu);
}

TEST(XvfbScreen, ShowsThePictureAndThenOnlyTheDirtyBox) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  ShowsThePictureAndThenOnlyTheDirtyBox();
}

TEST(SdlHeadlessScreen, ShowsThePictureAndThenOnlyTheDirtyBox) {
  if (!IsDummyDriver()) GTEST_SKIP() << "runs on the dummy driver";
  ShowsThePictureAndThenOnlyTheDirtyBox();
}

// The engine's switch: keep the picture in a plane, change the mode (the
// stored depth first, then 16, 24 and 32 bits), put the picture back.
void SwitchMode(CDIBDraw& screen, bool full) {
  auto kept = std::make_unique<CDIBPlane>();
  kept->Create(640, 480);
  kept->Blt(screen.GetSecondary(), 0, 0, nullptr, nullptr, nullptr);
  bool wasFull = false;
  int w = 0, h = 0, depth = 0;
  screen.GetDisplayMode(wasFull, w, h, depth);
  screen.BeginChangeDisplay();
  if (full) {
    for (int d : {depth, 16, 24, 32}) screen.TestDisplayMode(w, h, true, d);
  } else {
    screen.TestDisplayMode(w, h, false, 0);
  }
  EXPECT_EQ(screen.EndChangeDisplay(), 0);
  ASSERT_NE(screen.GetSecondary(), nullptr);
  screen.Blt(kept.get(), 0, 0, nullptr, nullptr, nullptr);
}

TEST(XvfbScreen, SwitchesToFullScreenAndBackKeepingThePicture) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  // Without a window manager only SDL's own surface follows full screen,
  // and the software renderer draws into it (see the shell's test).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ZVirtualClock clock;  // the settling waits need no real time here
  SetClock(&clock);
  ReadBack full, windowed;
  int fullDepth = 0;
  bool fullFlag = false, windowFlag = true;
  ScreenApp app([&](ScreenApp& a) {
    CDIBDraw screen;
    screen.SetDisplay(false, 640, 480, 0);
    ASSERT_NE(screen.GetSecondary(), nullptr);
    DrawPattern(*screen.GetSecondary());
    a.Frames(screen, 3);
    SwitchMode(screen, true);
    fullFlag = screen.IsFullScreen() && IsFullScreen();
    bool f = false;
    int w = 0, h = 0;
    screen.GetDisplayMode(f, w, h, fullDepth);
    a.Frames(screen, 20);
    full = a.Read();
    SwitchMode(screen, false);
    windowFlag = screen.IsFullScreen() || IsFullScreen();
    a.Frames(screen, 20);
    windowed = a.Read();
  });
  app.Run();
  SetClock(nullptr);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  EXPECT_TRUE(fullFlag);
  EXPECT_EQ(fullDepth, 16);
  EXPECT_FALSE(windowFlag);
  ASSERT_TRUE(full.ok) << SDL_GetError();
  // The 1280 x 1024 virtual screen has no 640 x 480 mode: doubled, centred.
  ASSERT_EQ(full.width, 1280);
  ASSERT_EQ(full.height, 1024);
  EXPECT_EQ(full.At(0, 0), 0u);
  EXPECT_EQ(full.At(1279, 1023), 0u);
  EXPECT_EQ(WrongPixels(full, {0, 32, 1280, 960}, PatternPixel), 0);
  ASSERT_TRUE(windowed.ok) << SDL_GetError();
  ASSERT_GE(windowed.width, 640);
  ASSERT_GE(windowed.height, 480);
  EXPECT_EQ(WrongPixels(windowed, {0, 0, 640, 480}, PatternPixel), 0);
}

}  // namespace
