// The main window's hook: menu commands (50000 + item number) and the
// maximise button become engine actions, the settings dialogs and the
// switch between windowed play and full screen.
#pragma once

#include "platform/os/window_hook.h"

class CDIBDraw;
class ZGameApp;
class ZFontFamilySource;
class ZCDDriveSource;

// What the commands need of the program besides the engine application.
class ZAppShellHost {
 public:
  virtual ~ZAppShellHost() = default;
  // SwitchScreenMode with the program's screen.
  virtual void SwitchScreenMode() = 0;
  // Ends the program without asking again.
  virtual void Close() = 0;
  virtual ZFontFamilySource& FontFamilies() = 0;
  virtual ZCDDriveSource& CDDrives() = 0;
};

class ZAppShellHook : public CWindowHookBase {
 public:
  ZAppShellHook(ZGameApp& app, ZAppShellHost& host) : m_App(app), m_Host(host) {}
  // Always 0: the message goes on to later hooks and the default handling.
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  // One menu command; an identifier without action does nothing.
  void RunCommand(int command);

 private:
  ZGameApp& m_App;
  ZAppShellHost& m_Host;
};

// Takes the requested screen mode: keeps the picture across the change,
// tries full screen at the current depth, then 16, 24 and 32 bits (or a
// window once), and records what the display made of it; a refused switch
// leaves windowed play.
void SwitchScreenMode(ZGameApp& app, CDIBDraw& screen);

// Menu items 22 and 23 show the current mode; it is the mode stored at exit.
void ShowScreenModeMarks(ZGameApp& app);

// The text of the system version box.
const char* SystemVersionText();
