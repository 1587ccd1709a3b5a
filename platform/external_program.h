// Starts an external command-line program (the mahjong debug capture runs an
// image converter with it). The program is found on PATH and started directly
// from its argument vector, never through a shell, with the caller's
// environment and current folder and no descriptors beyond stdin/out/err.
#pragma once

#include <string>
#include <vector>

// arguments[0] is the program. With wait set, returns once it has ended;
// otherwise it is reaped in the background so that no zombie is left.
// 0 the program started; 1 it could not be started (missing, no arguments).
int RunExternalProgram(const std::vector<std::string>& arguments, bool wait);
