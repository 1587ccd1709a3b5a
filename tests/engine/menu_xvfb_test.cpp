// The program in a real window under a virtual X server (the CTest test
// engine_xvfb): the default menu's strip above the picture, full screen
// chosen from it by pointer clicks, the strip in full screen only with the
// pointer at the top, clicks the menu takes kept from the game, and the
// text-speed dialog answered by a responder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/program_main.h"
#include "engine/game_config.h"
#include "testing/fake_channel.h"
#include "engine/system_dialogs.h"
#include "engine_test_support.h"
#include "graphics/bitmap_writer.h"
#include "platform/os/application.h"
#include "platform/os/idle_task.h"
#include "platform/os/imgui_layer.h"
#include "platform/os/message_box.h"
#include "platform/os/sdl_window_backend.h"
#include "platform/os/window.h"
#include "testing/body_app.h"

namespace {

bool HasDisplay() { return std::getenv("ZVN_XVFB") != nullptr && std::getenv("DISPLAY") != nullptr; }

std::uint32_t Background(int x, int y) {
  return static_cast<std::uint32_t>(0x400000 | (x & 0x7F) << 8 | (y & 0x7F) | 0x808080);
}

// Runs one step a frame on the program's own thread, from its message pump.
class Driver : public CIdleTask {
 public:
  using Step = std::function<bool(CApplication&)>;  // true: done, next step
  void Add(int waitFrames, Step step) { m_Steps.push_back({waitFrames, std::move(step)}); }
  void OnIdle() override {
    CApplication* app = CAppManager::GetApp();
    if (!app || !app->GetWindow().GetHandle() || m_Next >= m_Steps.size()) return;
    if (++m_Frames < m_Steps[m_Next].wait) return;
    if (m_Steps[m_Next].step(*app)) {
      ++m_Next;
      m_Frames = 0;
    }
    // A stuck step ends the program rather than the test run.
    if (++m_Total > 3000) app->Close();
  }
  std::size_t Done() const { return m_Next; }

 private:
  struct Entry {
    int wait;
    Step step;
  };
  std::vector<Entry> m_Steps;
  std::size_t m_Next = 0;
  int m_Frames = 0;
  int m_Total = 0;
};

struct Picture {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // Pixels of rows [top, bottom) that are not black.
  int Lit(int top, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) != 0 ? 1 : 0;
    return n;
  }
};

Picture ReadWindow(CApplication& app) {
  Picture p;
  app.GetWindow().GetHandle()->ReadPixels(p.pixels, p.width, p.height);
  return p;
}

void Button(CApplication& app, int x, int y, bool down) {
  auto* native = dynamic_cast<ZSdlWindow*>(app.GetWindow().GetHandle());
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = native->GetId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// Moves the pointer to window pixel (x, y).
void Pointer(CApplication& app, int x, int y) { app.GetWindow().GetHandle()->WarpCursor(x, y); }

// A click as a hand makes it: the pointer goes there, the button goes down
// and comes up a few frames later (the pointer's own motion arrives first).
void Click(Driver& driver, int x, int y) {
  driver.Add(2, [=](CApplication& app) {
    Pointer(app, x, y);
    return true;
  });
  driver.Add(3, [=](CApplication& app) {
    Button(app, x, y, true);
    return true;
  });
  driver.Add(3, [=](CApplication& app) {
    Button(app, x, y, false);
    return true;
  });
}

class TextSpeedAnswer : public ZDialogResponder {
 public:
  TextSpeedAnswer() { SetDialogResponder(this); }
  ~TextSpeedAnswer() override { SetDialogResponder(nullptr); }
  void Respond(ZModalDialog& dialog) override {
    auto* speed = dynamic_cast<ZTextSpeedDialog*>(&dialog);
    if (!speed) return;
    speed->MoveSlider(7);
    speed->Ok();
  }
};

class XvfbMenu : public zvn::testing::GameFolderTest {
 protected:
  // The program in its window on the game folder, driven frame by frame.
  int RunProgram(Driver& driver) {
    // Without a window manager only SDL's own surface follows full screen,
    // and the software renderer draws into it.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    driver.Start();
    std::vector<std::string> args{ProgramPath()};
    const int status = zvn::testing::RunZvn(args);
    driver.Stop();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    return status;
  }
};

TEST_F(XvfbMenu, StripFullScreenByClicksAndTheTextSpeedDialog) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(640, 480, Background));
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  zvn::testing::WriteBytes(Program() / "bg2.bmp", zvn::EncodeBitmap24(640, 480, [](int, int) { return 0x102030u; }));
  // A click the game saw would end the wait and show the second picture.
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CCW ", "@LLD 0,\"bg2.bmp\"", "@LUD ", "@CWT 1000000"});
  const int strip = GetMenuStripHeight();
  Driver driver;
  TextSpeedAnswer answer;
  bool windowedOk = false, fullOk = false, hiddenOk = false, shownOk = false;

  driver.Add(20, [&](CApplication& app) {
    const Picture p = ReadWindow(app);
    windowedOk = p.width == 640 && p.height == 480 + strip && p.Lit(0, strip) > 0 &&
                 p.At(5, strip + 3) == Background(5, 3) && p.At(600, strip + 400) == Background(600, 400) &&
                 p.At(300, strip / 2) != Background(300, 0);
    return true;
  });
  // "画面表示(&V)" is the second entry of the strip; "ﾌﾙｽｸﾘｰﾝ(&F)" the second item of its popup.
  Click(driver, 110, strip / 2);
  Click(driver, 110, strip + 8 + 20 + 10);
  driver.Add(1, [&](CApplication&) {
    fullOk = IsFullScreen();
    return fullOk;  // waits for the switch
  });
  driver.Add(10, [&](CApplication& app) {
    int w = 0, h = 0;
    app.GetWindow().GetHandle()->GetSize(w, h);
    Pointer(app, w / 2, h / 2);
    return true;
  });
  driver.Add(5, [&](CApplication& app) {
    const Picture p = ReadWindow(app);
    const ZRect r = app.GetWindow().GetViewMapping().GetPictureRect();
    const int sx = r.w / 640, sy = r.h / 480;
    const bool picture = p.At(r.x + 5 * sx, r.y + 3 * sy) == Background(5, 3);
    hiddenOk = picture && (r.y >= strip ? p.Lit(0, strip) == 0 : p.At(r.x + sx, r.y + sy) == Background(1, 1));
    Pointer(app, p.width / 2, 2);
    return true;
  });
  driver.Add(5, [&](CApplication& app) {
    const Picture p = ReadWindow(app);
    // The strip lies over the top rows whatever is under them.
    int strips = 0;
    for (int x = 0; x < p.width; ++x) strips += (p.At(x, strip / 2) & 0xFFFFFF) != 0 && p.At(x, strip / 2) != p.At(x, strip * 3) ? 1 : 0;
    shownOk = strips > p.width / 2;
    return true;
  });
  driver.Add(2, [&](CApplication& app) {
    app.GetWindow().PostMessage(WM_COMMAND, 50031, 0);
    return true;
  });
  driver.Add(5, [&](CApplication& app) {
    app.Close();
    return true;
  });
  EXPECT_EQ(RunProgram(driver), 0);
  EXPECT_EQ(driver.Done(), 13u);
  EXPECT_TRUE(windowedOk);
  EXPECT_TRUE(fullOk);
  EXPECT_TRUE(hiddenOk);
  EXPECT_TRUE(shownOk);
  const std::string ini = folder.ReadAll("prog/GAME.INI");
  EXPECT_NE(ini.find("System.TextSpeed=7\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("System.ScreenMode=1\r\n"), std::string::npos) << ini;
}

// The maximise button of the window: full screen at once, the picture kept.
TEST_F(XvfbMenu, MaximiseGoesFullScreen) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  zvn::testing::WriteBytes(Program() / "bg.bmp", zvn::EncodeBitmap24(640, 480, Background));
  Write("GAME/Game.ZVN", {"$GSS = \"main.zsn\""});
  Write("main.zsn", {"@LLD 0,\"bg.bmp\"", "@LUD ", "@CWT 1000000"});
  Driver driver;
  bool full = false, kept = false;
  driver.Add(20, [&](CApplication& app) {
    auto* native = dynamic_cast<ZSdlWindow*>(app.GetWindow().GetHandle());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = native->GetId();
    e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    SDL_PushEvent(&e);
    return true;
  });
  driver.Add(10, [&](CApplication& app) {
    full = IsFullScreen();
    const Picture p = ReadWindow(app);
    const ZRect r = app.GetWindow().GetViewMapping().GetPictureRect();
    kept = p.At(r.x + 5 * r.w / 640, r.y + 3 * r.h / 480) == Background(5, 3);
    app.Close();
    return true;
  });
  EXPECT_EQ(RunProgram(driver), 0);
  EXPECT_TRUE(full);
  EXPECT_TRUE(kept);
  EXPECT_NE(folder.ReadAll("prog/GAME.INI").find("System.ScreenMode=1\r\n"), std::string::npos);
}

}  // namespace

namespace {

void PushKey(CApplication& app, SDL_Scancode key) {
  auto* native = dynamic_cast<ZSdlWindow*>(app.GetWindow().GetHandle());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = native->GetId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&e);
}

// A dialog that counts the frames its view was drawn in.
template <class Dialog>
struct Counted : Dialog {
  using Dialog::Dialog;
  void DrawView() override {
    ++draws;
    Dialog::DrawView();
  }
  int draws = 0;
};

// Every dialog's view opens over the picture in the modal loop and Escape
// ends it as its close box does: nothing is stored.
TEST(XvfbDialogs, EachViewDrawsAndEscapeClosesIt) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display";
  ZGameConfig config;
  config.m_TextSpeed = 3;
  config.m_GameFont = "IPAGothic";
  std::vector<int> ended, drawn;
  zvn::testing::BodyApp app([&](zvn::testing::BodyApp& a) {
    std::vector<std::uint32_t> picture(640 * 480, 0xFF204060u);
    a.GetWindow().Present(ZPixelView{picture.data(), 640, 480, 640});
    zvn::testing::FakeMixer mixer;
    ZNoCDDrives drives;
    ZFontconfigFamilies families;
    Counted<ZTextSpeedDialog> speed(config);
    Counted<ZCDDriveDialog> drive(config, drives);
    Counted<ZFontDialog> font(config, families);
    Counted<ZVolumeDialog> volume(&mixer);
    Counted<ZVersionDialog> version("\r\nCreated by Dirireva Zeza Zovid\r\n");
    auto run = [&](ZSystemDialog& d, const int& draws) {
      PushKey(a, SDL_SCANCODE_ESCAPE);
      RunModalDialog(d);
      if (d.IsEnded()) ended.push_back(d.GetId());
      if (draws > 0) drawn.push_back(d.GetId());
    };
    run(speed, speed.draws);
    run(drive, drive.draws);
    run(font, font.draws);
    run(volume, volume.draws);
    run(version, version.draws);
  });
  app.Run();
  EXPECT_EQ(ended, (std::vector<int>{113, 114, 115, 110, 108}));
  EXPECT_EQ(drawn, ended);
  EXPECT_EQ(config.m_TextSpeed, 3);
  EXPECT_EQ(config.m_TextFontIsDefault, 1);
}

}  // namespace
