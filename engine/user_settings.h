// The user settings file: read once before the window opens, written once
// at shutdown. A key whose value equals its default is deleted, except the
// keys that are always written; lines of other keys are kept.
#pragma once

#include "platform/file_path.h"

class ZGameConfig;

void ReadUserSettings(ZGameConfig& config, const ZPath& iniFile);
// fullScreenShown: the screen mode to store; the window position is the
// last windowed one (INT_MAX for none).
void WriteUserSettings(const ZGameConfig& config, const ZPath& iniFile, bool fullScreenShown);
