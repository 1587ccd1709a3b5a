// The program: the single-instance rule, the application shell with its
// window, the set-up of the engine, the frame loop and the tear-down.
//
//   zvn [PROGRAM]
//   zvn --headless FRAMES [--screenshot FILE.bmp] [--input FILE] [--seed N]
//       [--autoplay HANDS] [PROGRAM]
//
// PROGRAM is the game's program file as distributed (it need not exist:
// its folder and name are used). Without it the engine runs in a "no game"
// folder of its own in the user data folder, where the built-in default
// scenario plays. The headless form runs at most FRAMES frames on a
// virtual clock (no window, no sound, no sleeping), writes the last picture
// as a 24-bit BMP when asked, shuts down as the program does and exits with
// 0 (2 for a bad command line, an unreadable input file or an unwritable
// BMP). --input replays frame-numbered pointer and key events (see
// ZScriptedInput::LoadScript); --seed N starts the random generator from N;
// --autoplay HANDS lets the mahjong matches of modes 100 to 130 play
// themselves and end after HANDS hands (0: at the match end).
// A start while the same game runs ends at once with 3 and one line on
// stderr. SIGTERM, SIGINT and SIGHUP end either form at the next frame
// through the normal shutdown, which writes settings, variables and marks.
#pragma once

#include <functional>
#include <string>

class ZGameApp;

constexpr int kExitAlreadyRunning = 3;

int ZvnMain(int argc, char** argv);

// One frame loop of the program: pump (false leaves), the engine step
// with the native mode and the drawing, the screen-mode switch. Returns
// the frames run; stops after maxFrames when that is above 0.
int RunFrameLoop(ZGameApp& app, const std::function<bool()>& pump, const std::function<void()>& switchScreenMode,
                 int maxFrames);

// The demo game's program beside the executable, "<folder of executable>/
// demo/mahjong/MAHJONG.EXE", when its boot file is there; else empty.
std::string DemoProgramPath(const std::string& executable);

// The "no game" program path: "<user data folder>NoGame/ZVN" (the folder is made).
std::string NoGameProgramPath();
