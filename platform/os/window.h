// The one top-level window of an application: creation and placement, the
// switch between a window and full screen, the cursor, the hook list that
// sees every message, and the queue the message pump reads.
#pragma once

#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/present_source.h"
#include "platform/os/view_mapping.h"
#include "platform/os/window_backend.h"
#include "platform/os/window_hook.h"

constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr std::uint32_t kDefaultWindowStyle = 0x10CA0000u;  // visible, caption, system menu, minimise box

struct CWindowCreateInfo {
  std::string caption;    // CP932
  std::string className;  // CP932
  int width = 0;          // client size; 0 in either: neither placed nor shown
  int height = 0;
  std::uint32_t style = kDefaultWindowStyle;
  int x = INT_MAX;  // INT_MAX in either: centred in the work area
  int y = INT_MAX;
};

class CWindow : public CWindowHookBase, public ZNativeWindowOwner {
 public:
  CWindow() = default;
  ~CWindow() override;
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // 0 on success, 1 when the machine window could not be made.
  int Create(const CWindowCreateInfo& options);
  // Nonzero when the move failed; nothing in full screen or without window.
  int SetPos(int x, int y);
  void SetClientSize(int width, int height);
  void UpdateScreenMode();
  void AdjustRect(ZRect& rect, const CWindowCreateInfo& options) const;
  bool IsCursorShown() const { return m_CursorShown; }
  void ShowCursor(bool show);
  void SetNeverShowCursor(bool never) { m_NeverShowCursor = never; }
  static bool IsSystemClass(const std::string& className);

  // The window has a menu strip of this height above the picture.
  void SetMenu(bool hasMenu, int stripHeight);
  bool HasMenu() const { return m_HasMenu; }
  int GetMenuHeight() const { return m_MenuHeight; }

  ZWindowHandle GetHandle() const { return m_Native.get(); }
  const CWindowCreateInfo& GetCreateInfo() const { return m_Info; }
  bool IsMinimized() const { return m_Minimized; }
  // The client origin the window last had while shown as a window (neither
  // minimised nor full screen): where it was placed or moved to. False
  // before it had one.
  bool GetWindowedPos(int& x, int& y) const;
  CMessageHookList& GetHooks() { return m_Hooks; }

  // Window pixels <-> game pixels for this window as it is now.
  ZViewMapping GetViewMapping() const;
  // The pointer in game pixels, read now; false without window.
  bool GetCursorPos(int& x, int& y) const;
  void SetCursorPos(int x, int y);
  void Present(const ZPixelView& picture);
  // Only rect of the picture changes on the screen.
  void Present(const ZPixelView& picture, const ZRect& rect);
  // Shows the last picture again (modal loops).
  void PresentAgain();

  // The message queue (any thread may post; the owner thread reads).
  void PostMessage(unsigned message, WPARAM wParam, LPARAM lParam);
  void PostQuitMessage(int code);
  // Dispatches at once on the calling thread.
  LRESULT SendMessage(unsigned message, WPARAM wParam, LPARAM lParam);
  bool PeekMessage(ZWindowMessage& message);
  // Waits for a message: 1, or 0 for the quit message.
  int GetMessage(ZWindowMessage& message);
  LRESULT DispatchMessage(const ZWindowMessage& message);

  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  void OnNativeMessage(const ZWindowMessage& message) override;

 private:
  LRESULT DefaultProc(const ZWindowMessage& message);
  void KeepWindowedPos(int x, int y);
  void Destroy();

  std::unique_ptr<ZNativeWindow> m_Native;
  bool m_FullScreen = false;
  CWindowCreateInfo m_Info;
  CMessageHookList m_Hooks;
  bool m_CursorShown = true;
  bool m_NeverShowCursor = false;
  bool m_HasMenu = false;
  int m_MenuHeight = 0;
  bool m_SizeChanged = false;
  bool m_Minimized = false;
  bool m_HasWindowedPos = false;
  int m_WindowedX = 0;
  int m_WindowedY = 0;

  std::mutex m_QueueLock;
  std::condition_variable m_QueueSignal;
  std::deque<ZWindowMessage> m_Queue;
};

// The size of the desktop area windows may use.
void GetWorkAreaSize(int& width, int& height);
// The process-wide full-screen flag; only a display-mode change writes it.
bool IsFullScreen();
void SetFullScreenFlag(bool on);
