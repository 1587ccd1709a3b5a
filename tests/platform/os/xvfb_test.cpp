// Tests with a real display: run under a virtual X server (the CTest test
// platform_os_xvfb); skipped elsewhere.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/os/application.h"
#include "platform/os/debug_window.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// DISPLAY alone is not enough: the extra variable keeps an ordinary test run on a desktop from
// opening windows.
bool HasDisplay() { return std::getenv("ZVN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

// Each pixel encodes its own place: red is the low byte of x, green that of y, and blue their XOR.
// Shifted rows or swapped channels therefore show up as wrong values. Pixel (639, 479) has 127,
// 223 and 160, so it is 0xFF7FDFA0.
std::vector<std::uint32_t> TestPicture(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels[static_cast<std::size_t>(y) * w + x] =
          0xFF000000u | static_cast<std::uint32_t>((x & 0xFF) << 16) | static_cast<std::uint32_t>((y & 0xFF) << 8) |
          static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
  }
  return pixels;
}

class PictureApp : public CApplication {
 public:
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.caption = "ZVN \x83\x65\x83\x58\x83\x67";
    o.width = 640;
    o.height = 480;
    return 0;
  }
  int MainThread() override {
    std::vector<std::uint32_t> picture = TestPicture(640, 480);
    // The view points into the vector, which must stay alive and unresized for all the Present
    // calls.
    ZPixelView view{picture.data(), 640, 480, 640};
    for (int i = 0; i < 5; ++i) {
      PumpMessage();
      m_Window.Present(view);
    }
    int w = 0, h = 0;
    // The pixels are read while MainThread still runs with its window, and kept in members that
    // the test can check after Run.
    readOk = m_Window.GetHandle()->ReadPixels(readBack, w, h);
    readWidth = w;
    readHeight = h;
    return 0;
  }
  std::vector<std::uint32_t> readBack;
  bool readOk = false;
  int readWidth = 0, readHeight = 0;
};

TEST(XvfbShell, WindowShowsThePresentedPicture) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  PictureApp app;
  app.Run();
  ASSERT_TRUE(app.readOk) << SDL_GetError();
  ASSERT_EQ(app.readWidth, 640);
  ASSERT_EQ(app.readHeight, 480);
  std::vector<std::uint32_t> want = TestPicture(640, 480);
  int wrong = 0;
  // The read-back has a zero top byte, so the alpha of the wanted pixel is masked off. Counting
  // the differences gives one failure instead of up to 307200.
  for (std::size_t i = 0; i < want.size(); ++i) wrong += (app.readBack[i] != (want[i] & 0x00FFFFFFu));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(app.readBack[0], 0x000000u);
  EXPECT_EQ(app.readBack[479 * 640 + 639], (639u & 0xFF) << 16 | (479u & 0xFF) << 8 | ((639u ^ 479u) & 0xFF));
}

class DebugApp : public CApplication {
 public:
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.width = 320;
    o.height = 240;
    o.x = 0;
    o.y = 0;
    return 0;
  }
  int MainThread() override {
    ReportError("\x83\x65\x83\x58\x83\x67 line");  // テスト
    ReportErrorF("%d errors", 2);
    CDebugListWindow* w = GetDebugWindow();
    // Without a debug window the members stay empty, and the test then fails on its line count
    // rather than on a null pointer here.
    if (!w) return 0;
    for (int i = 0; i < 10; ++i) PumpMessage();  // the debug window draws as an idle task
    lines = w->GetLines();
    int width = 0, height = 0;
    readOk = w->GetNativeWindow()->ReadPixels(pixels, width, height);
    return 0;
  }
  std::vector<std::string> lines;
  std::vector<std::uint32_t> pixels;
  bool readOk = false;
};

TEST(XvfbShell, DebugWindowShowsReporterLines) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  // The sink has to be in place before Run, because MainThread reports its errors there. Sink and
  // stderr switch are process-wide, so both are set again after the run for the tests that follow.
  InstallDebugWindowReporter();
  SetReportStderr(false);
  DebugApp app;
  app.Run();
  SetReportSink(nullptr);
  SetReportStderr(true);
  ASSERT_EQ(app.lines.size(), 2u);
  EXPECT_EQ(app.lines[0], "【エラー】 テスト line"_sj);
  EXPECT_EQ(app.lines[1], "【エラー】 2 errors"_sj);
  ASSERT_TRUE(app.readOk) << SDL_GetError();
  // Text was drawn: the list is not one flat colour.
  std::set<std::uint32_t> colours(app.pixels.begin(), app.pixels.end());
  EXPECT_GT(colours.size(), 3u);
}

}  // namespace
