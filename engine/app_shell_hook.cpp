/*
 * Window messages enter through OnMessage, which turns a maximise into a full screen request and
 * hands menu commands to RunCommand, where an item number becomes a request to the application, a
 * modal dialog or a message box. The mode change itself goes out through the host.
 * m_FullScreenRequested carries the wish into SwitchScreenMode, which overwrites it with the
 * outcome before the menu marks are set.
 */
#include "engine/app_shell_hook.h"

#include "engine/confirm_quit.h"
#include "engine/game_app.h"
#include "engine/menu.h"
#include "engine/system_dialogs.h"
#include "graphics/dib_plane.h"
#include "graphics/screen.h"
#include "layers/draw_context.h"
#include "platform/os/message_box.h"
#include "platform/sj.h"
#include "script/services_sound.h"

namespace {

// The rvalue parameter lets a dialog be built right in the call; the temporary lives until the
// modal run has returned.
void RunDialog(ZModalDialog&& dialog) { RunModalDialog(dialog); }

}  // namespace

LRESULT ZAppShellHook::OnMessage(ZWindowHandle, unsigned message, WPARAM wParam, LPARAM) {
  if (message == WM_SIZE && wParam == SIZE_MAXIMIZED) {
    m_App.Config().m_FullScreenRequested = true;
    m_Host.SwitchScreenMode();
  } else if (message == WM_COMMAND) {
    // The identifier is in the low word; the high word is masked off.
    RunCommand(static_cast<int>(wParam & 0xFFFF));
  }
  return 0;
}

void ZAppShellHook::RunCommand(int command) {
  ZGameConfig& config = m_App.Config();
  // With a base of 50000, command 50021 gives item 21; an identifier below the base goes negative
  // and reaches the default.
  switch (command - ZMenu::kCommandBase) {
    case 11: m_App.RequestLoadScreen(); break;
    case 12: m_App.RequestSaveScreen(); break;
    case 13: m_App.RequestQuickLoad(); break;
    case 14: m_App.RequestQuickSave(); break;
    case 15:
      // Close does not ask again, so the question has to come first.
      if (ConfirmQuit()) m_Host.Close();
      break;
    case 21: m_App.ToggleFullScreen(); break;
    case 22: m_App.RequestScreenMode(false); break;
    case 23: m_App.RequestScreenMode(true); break;
    case 24: m_App.RequestSystemHide(); break;
    case 31: RunDialog(ZTextSpeedDialog(config)); break;
    case 32: RunDialog(ZFontDialog(config, m_Host.FontFamilies())); break;
    case 33: m_App.ToggleSkipRead(); break;
    case 34: m_App.StartFastForward(); break;
    case 35: m_App.RequestRewind(); break;
    case 36: m_App.RequestNextMessage(); break;
    // Without a BGM player the dialog is given a null mixer.
    case 41: RunDialog(ZVolumeDialog(m_App.Bgm() ? m_App.Bgm()->GetMixer() : nullptr)); break;
    case 42: RunDialog(ZCDDriveDialog(config, m_Host.CDDrives())); break;
    case 43:
      config.m_UseCDSetting = !config.m_UseCDSetting;
      m_App.Paths().m_Menu.CheckItem(43, config.m_UseCDSetting);
      ShowMessageBox("警告"_sj, "このオプションは再起動後に有効です."_sj);
      break;
    case 51: m_App.OpenHelp(); break;
    case 52: m_App.OpenHomePage(); break;
    case 53: RunDialog(ZVersionDialog(config.m_AboutText)); break;
    case 54: ShowMessageBox("システムバージョン"_sj, SystemVersionText()); break;
    default: break;
  }
}

void SwitchScreenMode(ZGameApp& app, CDIBDraw& screen) {
  // The new back buffer starts black: the picture is carried over.
  bool fullScreen = false;
  int width = 0, height = 0, depth = 0;
  screen.GetDisplayMode(fullScreen, width, height, depth);
  CDIBPlane saved;
  const CDIBPlane* before = screen.GetSecondary();
  // True only once the copy has succeeded, so a missing back buffer or a failed copy never leads
  // to an empty plane being drawn back.
  const bool kept = before && before->GetPixels() && saved.Create(width, height) == 0 &&
                    saved.BltFast(before, 0, 0, nullptr, nullptr, nullptr) == 0;

  ZGameConfig& config = app.Config();
  screen.BeginChangeDisplay();
  if (config.m_FullScreenRequested) {
    // From a 16-bit mode the depths tried are 16, 16, 24 and 32. No result is read here;
    // IsFullScreen tells the outcome after the change ends.
    for (int bits : {depth, 16, 24, 32}) screen.TestDisplayMode(width, height, true, bits);
  } else {
    screen.TestDisplayMode(width, height, false, 0);
  }
  screen.EndChangeDisplay();
  config.m_FullScreenCurrent = screen.IsFullScreen();
  // A refused request is dropped here, so the two flags agree again.
  config.m_FullScreenRequested = config.m_FullScreenCurrent;

  // The back buffer is fetched anew, as the pointer taken before the change may no longer hold.
  // The draw target has to follow it, or later drawing would go to the old plane.
  if (CDIBPlane* after = screen.GetSecondary()) {
    if (kept) after->BltFast(&saved, 0, 0, nullptr, nullptr, nullptr);
    zvn::SetDrawTarget(after);
    screen.OnDraw(nullptr, 0);
  }
  ShowScreenModeMarks(app);
}

void ShowScreenModeMarks(ZGameApp& app) {
  ZGameConfig& config = app.Config();
  config.m_ScreenModeShown = config.m_FullScreenCurrent;
  app.Paths().m_Menu.CheckItem(22, !config.m_ScreenModeShown);
  app.Paths().m_Menu.CheckItem(23, config.m_ScreenModeShown);
}

const char* SystemVersionText() {
  return "Dirireva Zeza Zovid\n"
         "ZVN runtime for Linux\n"
         "Version 0.1";
}
