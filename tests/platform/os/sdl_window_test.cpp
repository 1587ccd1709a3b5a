// The SDL windows themselves: the Xvfb* tests need a real display and run
// under a virtual X server (the CTest test platform_os_xvfb); the
// SdlHeadless* ones run on SDL's dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/os/application.h"
#include "platform/os/debug_window.h"
#include "platform/os/message_box.h"
#include "platform/os/sdl_window_backend.h"
#include "platform/os/window.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

// DISPLAY alone is not enough: on an ordinary desktop, without ZVN_XVFB, these tests are skipped.
bool HasDisplay() { return std::getenv("ZVN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

bool IsDummyDriver() {
  const char* d = std::getenv("SDL_VIDEODRIVER");
  // getenv returns null for a variable that is not set, and strcmp must not be given that.
  return d && std::strcmp(d, "dummy") == 0;
}

std::vector<std::uint32_t> TestPicture(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Red carries the column, green the row and blue the two combined by XOR, so a shifted,
      // mirrored or channel-swapped picture does not match. Pixel (639, 479) gives 0x7F, 0xDF and
      // 0xA0, that is 0xFF7FDFA0.
      pixels[static_cast<std::size_t>(y) * w + x] =
          0xFF000000u | static_cast<std::uint32_t>((x & 0xFF) << 16) | static_cast<std::uint32_t>((y & 0xFF) << 8) |
          static_cast<std::uint32_t>((x ^ y) & 0xFF);
    }
  }
  return pixels;
}

// Presents the test picture and reads the window back within MainThread. The results go into
// members because the test looks at them after Run has returned.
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
    // The view points into picture, which therefore has to live until the last Present.
    ZPixelView view{picture.data(), 640, 480, 640};
    // Several rounds of messages and drawing give the window time to appear before its content is
    // read.
    for (int i = 0; i < 5; ++i) {
      PumpMessage();
      m_Window.Present(view);
    }
    int w = 0, h = 0;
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
  // The pixels read back have a zero top byte, so the picture's alpha of 0xFF is masked off before
  // comparing.
  for (std::size_t i = 0; i < want.size(); ++i) wrong += (app.readBack[i] != (want[i] & 0x00FFFFFFu));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(app.readBack[0], 0x000000u);
  EXPECT_EQ(app.readBack[479 * 640 + 639], (639u & 0xFF) << 16 | (479u & 0xFF) << 8 | ((639u ^ 479u) & 0xFF));
}

// The same path on SDL's dummy driver: its window surface is readable too.
TEST(SdlHeadlessShell, WindowShowsThePresentedPicture) {
  if (!IsDummyDriver()) GTEST_SKIP() << "runs on the dummy driver";
  PictureApp app;
  app.Run();
  ASSERT_TRUE(app.readOk) << SDL_GetError();
  ASSERT_EQ(app.readWidth, 640);
  std::vector<std::uint32_t> want = TestPicture(640, 480);
  int wrong = 0;
  for (std::size_t i = 0; i < want.size(); ++i) wrong += (app.readBack[i] != (want[i] & 0x00FFFFFFu));
  EXPECT_EQ(wrong, 0);
}

// Opens a message box over a one-coloured picture while a second thread presses Enter, then reads
// the window back. A thread is needed because ShowMessageBox does not return until the box is
// answered.
class ModalApp : public CApplication {
 public:
  int OnPreCreate(CWindowCreateInfo& o) override {
    o.width = 640;
    o.height = 480;
    return 0;
  }
  int MainThread() override {
    std::vector<std::uint32_t> picture(640 * 480, 0xFF204080u);
    ZPixelView view{picture.data(), 640, 480, 640};
    m_Window.Present(view);
    auto* sdl = dynamic_cast<ZSdlWindow*>(m_Window.GetHandle());
    // Leaving here keeps answer at 0, which is neither IDYES nor IDNO, so the test fails rather
    // than passing without a box.
    if (!sdl) return 0;
    Uint32 id = sdl->GetId();
    std::atomic<bool> done{false};
    // Enter, pressed and released until the box has answered.
    std::thread presser([&] {
      // A single press could arrive before the box is open and be lost, so the keys repeat until
      // done is set.
      while (!done) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
          SDL_Event e{};
          e.type = type;
          e.key.windowID = id;
          e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
          e.key.keysym.scancode = SDL_SCANCODE_RETURN;
          e.key.keysym.sym = SDLK_RETURN;
          // SDL allows events to be pushed from another thread; the main thread picks them up
          // while the box is running.
          SDL_PushEvent(&e);
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
      }
    });
    answer = ShowMessageBox("ZVN", "\x83\x51\x81\x5B\x83\x80\x82\xF0\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48",
                            ZMessageBoxButtons::YesNo, defaultButton);
    // This must come before join: the thread loops until it sees done. The join in turn must come
    // before the captured locals go out of scope.
    done = true;
    presser.join();
    int w = 0, h = 0;
    // Nothing is presented after the box closes, so the pixels show what the window itself has
    // kept or restored.
    m_Window.GetHandle()->ReadPixels(after, w, h);
    return 0;
  }
  ZMessageBoxDefault defaultButton = ZMessageBoxDefault::First;
  int answer = 0;
  std::vector<std::uint32_t> after;
};

TEST(XvfbShell, ModalBoxAnswersEnterAndKeepsThePicture) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  ModalApp app;
  app.Run();
  EXPECT_EQ(app.answer, IDYES);
  // Guards the fixed indices below, which would run past the end if the read had failed.
  ASSERT_EQ(app.after.size(), 640u * 480u);
  EXPECT_EQ(app.after[0], 0x204080u);  // the box is gone, the picture stays
  // Row 240, column 320: the centre of the window, in addition to the corner.
  EXPECT_EQ(app.after[240 * 640 + 320], 0x204080u);
}

TEST(XvfbShell, ModalBoxAnswersEnterWithItsDefaultButton) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  ModalApp app;
  // The second of the two Yes/No buttons is No, so the same Enter key now has to give IDNO.
  app.defaultButton = ZMessageBoxDefault::Second;
  app.Run();
  EXPECT_EQ(app.answer, IDNO);
}

// Takes the window setup and result members from PictureApp and replaces only what happens while
// the window is open.
class FullScreenApp : public PictureApp {
 public:
  int MainThread() override {
    SetFullScreenFlag(true);
    // Setting the flag comes first, both here and on the way back: UpdateScreenMode is what brings
    // the window in line with it.
    m_Window.UpdateScreenMode();
    std::vector<std::uint32_t> picture = TestPicture(640, 480);
    ZPixelView view{picture.data(), 640, 480, 640};
    for (int i = 0; i < 20; ++i) {
      PumpMessage();
      m_Window.Present(view);
    }
    readOk = m_Window.GetHandle()->ReadPixels(readBack, readWidth, readHeight);
    // Position and answer are both in picture coordinates. With the picture doubled and 32 rows of
    // bar above, (100, 100) lies at (200, 232) on the screen, and reading it back has to undo
    // that.
    m_Window.SetCursorPos(100, 100);
    PumpMessage();
    m_Window.GetCursorPos(cursorX, cursorY);
    SetFullScreenFlag(false);
    m_Window.UpdateScreenMode();
    return 0;
  }
  int cursorX = 0, cursorY = 0;
};

TEST(XvfbShell, FullScreenLetterboxesThePictureAndMapsThePointer) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  // Without a window manager the X window keeps its size and only SDL's own
  // surface follows; the software renderer draws into that surface.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  FullScreenApp app;
  app.Run();
  // Hints hold for the whole process, so this one is replaced right after the run, before an
  // ASSERT can leave the test.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  ASSERT_TRUE(app.readOk) << SDL_GetError();
  // The virtual screen is 1280x1024 and has no 640x480 mode: the picture is
  // doubled and centred with bars above and below.
  ASSERT_EQ(app.readWidth, 1280);
  ASSERT_EQ(app.readHeight, 1024);
  auto at = [&](int x, int y) { return app.readBack[static_cast<std::size_t>(y) * 1280 + x]; };
  // Both corners lie in the bars, which have to be black.
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(1279, 1023), 0u);
  std::vector<std::uint32_t> want = TestPicture(640, 480);
  int wrong = 0;
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 5) {
      // The doubled picture is 960 high, so each bar is (1024 - 960) / 2 = 32 rows. Picture pixel
      // (x, y) begins at (2x, 32 + 2y), for example (5, 7) at (10, 46). The loops take a sample of
      // the pixels.
      wrong += at(2 * x, 32 + 2 * y) != (want[static_cast<std::size_t>(y) * 640 + x] & 0x00FFFFFFu);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(app.cursorX, 100);
  EXPECT_EQ(app.cursorY, 100);
}

// Reports two errors while running and keeps a copy of the debug window's lines and pixels, so
// that the tests can check them after Run has returned.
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
    // Without a debug window, lines stays empty and the test's check for two lines fails.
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
  // The reporter is installed before Run, because the errors are reported from inside MainThread.
  InstallDebugWindowReporter();
  SetReportStderr(false);
  DebugApp app;
  app.Run();
  // The sink and the stderr switch are global. Both are set back before the first ASSERT, so a
  // failure does not carry over into later tests.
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

namespace {

TEST(SdlHeadlessShell, DebugWindowDrawsItsLines) {
  if (!IsDummyDriver()) GTEST_SKIP() << "runs on the dummy driver";
  InstallDebugWindowReporter();
  SetReportStderr(false);
  DebugApp app;
  app.Run();
  SetReportSink(nullptr);
  SetReportStderr(true);
  // Only the number of lines is checked on the dummy driver; the test on the virtual display
  // compares their text.
  ASSERT_EQ(app.lines.size(), 2u);
  ASSERT_TRUE(app.readOk) << SDL_GetError();
  std::set<std::uint32_t> colours(app.pixels.begin(), app.pixels.end());
  EXPECT_GT(colours.size(), 3u);
}

}  // namespace
