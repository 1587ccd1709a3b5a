/*
 * Runs the program from its arguments to its exit status. ZvnMain parses the command line, picks a
 * program path, makes sure no other instance runs it and then starts either a windowed or a
 * headless run. Both load the configuration, call StartEngine, go through RunFrameLoop and finish
 * with StopEngine. The windowed run gets its frames' messages from the application shell, while
 * the headless one uses a virtual clock, a display without a screen and a fixed number of frames.
 */
#include "engine/program_main.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app_shell_hook.h"
#include "engine/confirm_quit.h"
#include "engine/game_app.h"
#include "engine/engine_input.h"
#include "engine/engine_services.h"
#include "engine/headless_display.h"
#include "engine/menu_bar.h"
#include "engine/system_dialogs.h"
#include "graphics/bitmap_writer.h"
#include "graphics/screen.h"
#include "platform/file_writer.h"
#include "platform/lookup_cache.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"
#include "platform/os/debug_window.h"
#include "platform/os/idle_task.h"
#include "platform/os/imgui_layer.h"
#include "platform/os/inotify_watch.h"
#include "platform/os/single_instance.h"
#include "platform/stop_signal.h"
#include "script/services_host.h"

namespace {

// Set-up of the main routine after the screen exists.
void StartEngine(ZGameApp& app, CDIBDraw& screen) {
  // The size comes from the configuration, so LoadConfiguration must have run before this.
  screen.SetDisplay(false, app.ScreenWidth(), app.ScreenHeight(), 0);
  app.FrameRate().SetFPS(50);
  app.Start(&screen);
  // The display has just been set up as a window, so a wish for full screen is carried out as an
  // ordinary switch. Otherwise only the menu marks need to be brought up to date.
  if (app.Config().m_FullScreenRequested) {
    SwitchScreenMode(app, screen);
  } else {
    ShowScreenModeMarks(app);
  }
  app.Paths().m_Menu.CheckItem(43, app.Config().m_UseCDSetting);
  app.CreateGameHost();
}

// The settings keep where the window last stood as a window; a game that
// never showed one keeps the position it was given.
void KeepWindowPosition(ZGameApp& app, const CWindow& window) {
  int x = 0, y = 0;
  // Without a windowed position the configured values stay as they are.
  if (!window.GetWindowedPos(x, y)) return;
  app.Config().m_WindowPosX = x;
  app.Config().m_WindowPosY = y;
}

void StopEngine(ZGameApp& app) {
  // The game host was created last in StartEngine, so it goes first, while the application it
  // belongs to is still running.
  app.DestroyGameHost();
  app.Shutdown();
}

class ZAppShell;

// The windowed run's working part: it owns the screen, the message hook and the font and drive
// sources, and carries out the hook's requests to switch the screen mode or close the window.
class ZAppShellMain : public CAppMainBase, public ZAppShellHost {
 public:
  ZAppShellMain(CApplication& shell, ZGameApp& app) : m_Shell(shell), m_App(app), m_Hook(app, *this) {}
  int MainRoutine() override {
    m_Shell.SetPauseWhenMinimized(true);
    StartEngine(m_App, m_Screen);
    // The bar is empty until it is built, so this precedes the overlay that draws it.
    m_App.Paths().m_Menu.Build();
    {
      // The block ends the overlay's life before StopEngine, so it has left the window's overlays
      // by the time the engine is shut down.
      ZMenuBarOverlay menuBar(m_App.Paths().m_Menu, m_Shell.GetWindow(), m_Screen);
      AddMessageHook(&m_Hook);
      RunFrameLoop(
          m_App,
          [&] {
            // Asked before the pump, so it judges the frame that has just ended.
            menuBar.KeepShown();
            return m_Shell.PumpMessage();
          },
          [this] { SwitchScreenMode(); }, 0);
      RemoveMessageHook(&m_Hook);
    }
    // The position is stored before the shutdown, while the configuration is still in use.
    KeepWindowPosition(m_App, m_Shell.GetWindow());
    StopEngine(m_App);
    return 0;
  }

  // The leading colons select the free function; without them the name would refer to this method.
  void SwitchScreenMode() override { ::SwitchScreenMode(m_App, m_Screen); }
  void Close() override { m_Shell.Close(); }
  ZFontFamilySource& FontFamilies() override { return m_Fonts; }
  ZCDDriveSource& CDDrives() override { return m_Drives; }

 private:
  CApplication& m_Shell;
  ZGameApp& m_App;
  CDIBDraw m_Screen;
  ZAppShellHook m_Hook;
  ZFontconfigFamilies m_Fonts;
  ZNoCDDrives m_Drives;
};

// Ties the application's window life cycle to the game: configuration before the window exists,
// the main routine while it is open, and a question before it closes.
class ZAppShell : public CApplication {
 public:
  ZAppShell(ZGameApp& app, std::string programPath) : m_App(app), m_ProgramPath(std::move(programPath)) {}

  int OnPreCreate(CWindowCreateInfo& options) override {
    // Loaded this early because the caption, size and position of the window come from the
    // configuration.
    m_App.LoadConfiguration(m_ProgramPath);
    options.caption = m_App.SystemCaption;
    options.className = "DIRIREVAZEZAZOVID";
    options.width = m_App.ScreenWidth();
    options.height = m_App.ScreenHeight();
    options.x = m_App.Config().m_WindowPosX;
    options.y = m_App.Config().m_WindowPosY;
    options.style = kDefaultWindowStyle | WS_MAXIMIZEBOX;
    // The menu strip is part of the window from its creation.
    m_Window.SetMenu(true, GetMenuStripHeight());
    return 0;
  }
  int OnCreate() override { return 0; }
  int MainThread() override {
    m_Main = std::make_unique<ZAppShellMain>(*this, m_App);
    const int result = m_Main->MainRoutine();
    // m_Main exists only while the main routine runs, which is how OnPreClose knows whether there
    // is a game to ask about.
    m_Main.reset();
    return result;
  }
  int OnPreClose() override {
    if (!m_Main) return 0;
    // Zero agrees to the closing, anything else refuses it.
    return ConfirmQuit() ? 0 : 1;
  }

 private:
  ZGameApp& m_App;
  std::string m_ProgramPath;
  std::unique_ptr<ZAppShellMain> m_Main;
};

int RunWindowed(const std::string& programPath) {
  // The application refers to the factory, probe and launcher, so they are declared first and
  // destroyed after it.
  ZEngineServiceFactory factory(true);
  ZFileSystemProbe probe;
  ZSystemLauncher launcher;
  ZGameApp app(factory, probe, launcher);
  InstallDebugWindowReporter();
  ZAppShell shell(app, programPath);
  shell.Run();
  return 0;
}

// What a headless run is given besides its frames and picture.
struct ZHeadlessOptions {
  std::string input;
  // A separate flag is needed because 0 is a valid seed.
  bool seeded = false;
  std::uint32_t seed = 0;
  // The command line accepts only 0 and above, so -1 means that the option was not given.
  int autoPlayHands = -1;
};

int RunHeadless(const std::string& programPath, int frames, const std::string& screenshot,
                const ZHeadlessOptions& options) {
  ZVirtualClock clock;
  // The virtual clock is set before the application is created and taken away after the inner
  // block has destroyed it, so the engine runs on one clock from start to end.
  SetClock(&clock);
  int status = 0;
  {
    ZEngineServiceFactory factory(false);
    ZFileSystemProbe probe;
    ZSystemLauncher launcher;
    ZGameApp app(factory, probe, launcher);
    app.LoadConfiguration(programPath);
    CDIBDraw screen(std::make_unique<ZHeadlessDisplay>());
    StartEngine(app, screen);
    // The cast gives null for any other kind of input; a requested script is then reported as
    // unreadable.
    auto* input = dynamic_cast<ZScriptedInput*>(app.Input());
    if (!options.input.empty() && !(input && input->LoadScript(options.input))) {
      std::fprintf(stderr, "zvn: cannot read %s\n", options.input.c_str());
      status = 2;
    }
    // Seed and automatic play are set before the first frame, so they hold for the whole run.
    if (options.seeded) app.GameHost()->SetRandomSeed(options.seed);
    app.GameHost()->SetAutoPlayHands(options.autoPlayHands);
    // After a failed input script no frame is run and no picture is written, but the engine is
    // still stopped in the usual way.
    if (status == 0)
      RunFrameLoop(
          app,
          [] {
            // The faders advance in the pump's idle pass, as in a window.
            RunIdleTasks();
            return true;
          },
          [&] { SwitchScreenMode(app, screen); }, frames);
    if (status == 0 && !screenshot.empty()) {
      const ZPixelView view = screen.GetPresentPixels();
      if (!view.pixels) {
        std::fprintf(stderr, "zvn: there is no picture to write.\n");
        status = 2;
      } else {
        // The pitch counts pixels, not bytes, and can be larger than the width, so rows are
        // addressed through it.
        const std::vector<std::uint8_t> bmp = zvn::EncodeBitmap24(
            view.width, view.height, [&](int x, int y) { return view.pixels[y * view.pitch + x]; });
        if (zvn::WriteFileReplacing(screenshot, bmp.data(), bmp.size()) != 0) {
          std::fprintf(stderr, "zvn: cannot write %s\n", screenshot.c_str());
          status = 2;
        }
      }
    }
    StopEngine(app);
  }
  SetClock(nullptr);
  return status;
}

// Returns the exit status for bad arguments, so callers can print the help and leave in one
// statement.
int Usage() {
  std::fprintf(stderr,
               "usage: zvn [PROGRAM]\n"
               "       zvn --headless FRAMES [--screenshot FILE.bmp] [--input FILE] [--seed N] [--autoplay HANDS]\n"
               "           [PROGRAM]\n"
               "exit status: 0 ended normally, 2 bad arguments or the screenshot could not be written,\n"
               "             3 the game is already running\n");
  return 2;
}

}  // namespace

// The program file itself need not exist: the test is for the boot file in the folder named after
// it. For "/opt/bin/zvn" the path is "/opt/bin/demo/mahjong/MAHJONG.EXE". An empty result means
// there is no demo.
std::string DemoProgramPath(const std::string& executable) {
  const std::filesystem::path program = std::filesystem::path(executable).parent_path() / "demo/mahjong/MAHJONG.EXE";
  std::error_code error;
  if (!std::filesystem::is_regular_file(program.parent_path() / "MAHJONG/Game.ZVN", error)) return {};
  return program.string();
}

// Gives a path for a start without any game, in a folder of its own so that its settings stay
// apart. The name has no extension, so ResolvePaths takes "ZVN." as the base name.
std::string NoGameProgramPath() {
  std::string folder = ZFileSystemProbe().DataFolder();
  // Without a user data folder the system's temporary folder serves instead.
  if (folder.empty()) folder = (std::filesystem::temp_directory_path() / "ZVN").string() + "/";
  ::mkdir(folder.c_str(), 0700);
  folder += "NoGame/";
  ::mkdir(folder.c_str(), 0700);
  return folder + "ZVN";
}

// Returns the number of frames begun. The pump runs once before the first frame and once after
// each completed one, so a limit of 3 gives three frames and four pumps. A limit of 0 or less
// means none; a stop signal, a failed step or a pump that returns false also ends the loop.
int RunFrameLoop(ZGameApp& app, const std::function<bool()>& pump, const std::function<void()>& switchScreenMode,
                 int maxFrames) {
  int frames = 0;
  if (!pump()) return frames;
  while ((maxFrames <= 0 || frames < maxFrames) && !zvn::StopRequested()) {
    ++frames;
    if (app.CanDraw()) {
      if (!app.Step()) break;
      // Runs between the step and the drawing, so what it changes can appear in the same frame's
      // picture.
      if (app.SystemMode > 0 && app.GameHost()) app.GameHost()->NativeModeStep();
      app.Draw();
    } else if (!app.StepWithoutDraw()) {
      break;
    }
    // A mode change is only requested during the frame and carried out here, after the drawing is
    // finished.
    if (app.Config().m_FullScreenRequested != app.Config().m_FullScreenCurrent) switchScreenMode();
    if (!pump()) break;
  }
  return frames;
}

int ZvnMain(int argc, char** argv) {
  std::string program;
  std::string screenshot;
  // Stays negative unless a headless run is asked for; a windowed run has no frame count.
  int frames = -1;
  ZHeadlessOptions options;
  bool headlessOnly = false;
  // A whole non-negative number up to max.
  auto number = [&](int i, long max, long& n) {
    char* end = nullptr;
    n = std::strtol(argv[i], &end, 10);
    // The whole text must be digits to the end: "12x" stops at the x, and an empty text leaves end
    // at its start, so both are refused.
    return end && *end == '\0' && end != argv[i] && n >= 0 && n <= max;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long n = 0;
    // An option that lacks its value as the last argument matches none of these branches and
    // reaches the test for a leading dash, which prints the usage.
    if (arg == "--headless" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      // At least one frame is required, so the later test for frames above 0 is enough to
      // recognise a headless run.
      if (!end || *end != '\0' || n < 1 || n > 100000000) return Usage();
      frames = static_cast<int>(n);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (arg == "--input" && i + 1 < argc) {
      options.input = argv[++i];
      headlessOnly = true;
    } else if (arg == "--seed" && i + 1 < argc) {
      if (!number(++i, 0xFFFFFFFFL, n)) return Usage();
      options.seeded = true;
      options.seed = static_cast<std::uint32_t>(n);
      headlessOnly = true;
    } else if (arg == "--autoplay" && i + 1 < argc) {
      if (!number(++i, 100000000L, n)) return Usage();
      options.autoPlayHands = static_cast<int>(n);
      headlessOnly = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (program.empty()) {
      program = arg;
    } else {
      return Usage();
    }
  }
  // Checked after all arguments are read, so the options may come in any order. They have no
  // meaning in a windowed run.
  if ((!screenshot.empty() || headlessOnly) && frames < 0) return Usage();
  if (program.empty()) {
    std::error_code error;
    // Linux links /proc/self/exe to the running executable, so the demo is looked for beside it
    // and not in the current folder.
    program = DemoProgramPath(std::filesystem::read_symlink("/proc/self/exe", error).string());
  }
  if (program.empty()) program = NoGameProgramPath();

  // The guard is made from the final program path, so different games can run side by side. It is
  // a local of this function and therefore lasts until the run has ended.
  CSingleInstanceGuard guard(program);
  if (!guard.IsFirstInstance()) {
    const long pid = guard.RunningPid();
    std::fprintf(stderr, "zvn: %s is already running (%s%s); this start ends.\n", program.c_str(),
                 pid > 0 ? "process " : "its process is unknown", pid > 0 ? std::to_string(pid).c_str() : "");
    return kExitAlreadyRunning;
  }
  // Installed before either kind of run, since RunFrameLoop asks for a stop request before each
  // frame.
  zvn::InstallStopSignalHandlers();
  zvn::FileLookups().SetWatch(zvn::InotifyWatch::Open());
  if (frames > 0) return RunHeadless(program, frames, screenshot, options);
  return RunWindowed(program);
}
