// What the script commands need of the engine application beyond its
// state record: the window, the cursor, input and frame time of the
// moment, the snapshot, the settings file and the modal message box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_path.h"

class ZEngineServices {
 public:
  virtual ~ZEngineServices() = default;

  // Window caption, kept as the system caption.
  virtual void SetCaption(const std::string& text) = 0;
  // Mouse-cursor file; empty is the arrow cursor.
  virtual void SetCursorFile(const std::string& fileName) = 0;
  // Input manager: auto-hide on and hidden, or auto-hide off and shown.
  virtual void HideCursor() = 0;
  virtual void UnhideCursor() = 0;
  // Left button or decide key pushed in this frame.
  virtual bool IsLeftPush() const = 0;
  // Milliseconds of the last frame.
  virtual std::uint32_t GetElapsedTime() const = 0;

  // System functions 21 to 23, 51 and 52: 21 toggles, 22 asks for windowed
  // play and 23 for full screen (nothing when that is already asked for).
  virtual void ToggleFullScreen() = 0;
  virtual void RequestScreenMode(bool fullScreen) = 0;
  virtual void OpenHelp() = 0;
  virtual void OpenHomePage() = 0;

  // The state at this point becomes what a later save writes.
  virtual void TakeSnapshot() = 0;
  // The user settings file that holds the "Game." keys.
  virtual ZPath GetSettingsFile() const = 0;
  // One letter per character voice prefix: 'E' silenced, 'D' heard.
  virtual void SetVoiceSwitches(const std::string& switches) = 0;
  // A modal OK box, answered through the message-box responder.
  virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;
};
