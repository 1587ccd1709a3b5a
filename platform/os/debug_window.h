// The debug window: a second window, drawn by the main thread, listing the
// reporter's lines. It is the reporter's sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/os/idle_task.h"
#include "platform/os/view_mapping.h"
#include "platform/os/window_backend.h"

// Where the window goes. Centred where x and y are INT_MAX.
struct ZDebugWindowPlace {
  int x, y, width, height;
};

// mainLeft, mainTop, mainBottom: the main window on the desktop (its client
// area with the menu strip); workHeight: the desktop's usable height.
ZDebugWindowPlace PlaceDebugWindow(bool hasMain, int mainClientWidth, int mainClientHeight, int mainLeft, int mainTop,
                                   int mainBottom, int workHeight);

class CDebugListWindow : public ZNativeWindowOwner, public ZWindowOverlay, public CIdleTask {
 public:
  CDebugListWindow() = default;
  ~CDebugListWindow() override;

  // Makes the window beside the main application's; false when it cannot.
  bool Create();
  // False once the user closed it.
  bool IsRunning() const { return m_Native != nullptr && !m_Closed; }
  // printf-style, cut to 511 characters, one final newline dropped.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The text unchanged.
  void Out(const std::string& line);
  const std::vector<std::string>& GetLines() const { return m_Lines; }
  ZNativeWindow* GetNativeWindow() const { return m_Native.get(); }
  void Draw();

  void OnNativeMessage(const ZWindowMessage& message) override;
  void DrawOverlay() override;
  void OnIdle() override { Draw(); }

 private:
  std::unique_ptr<ZNativeWindow> m_Native;
  std::vector<std::string> m_Lines;  // CP932
  std::vector<std::string> m_Shown;  // UTF-8, converted once
  bool m_Closed = false;
  bool m_ScrollToEnd = false;
};

// Opens the window unless it exists or the screen is in full screen.
void OpenDebugWindow();
// True when the window exists and the user closed it.
bool IsDebugWindowClosed();
void DeleteDebugWindow();
CDebugListWindow* GetDebugWindow();
// Makes the debug window the reporter's sink.
void InstallDebugWindowReporter();
