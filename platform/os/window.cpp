/*
 * Runs a window on top of a native one: machine events come in through OnNativeMessage, wait in a
 * locked queue, and reach the hook list when the reader dispatches them. The window is itself a
 * hook in that list, and its own state changes, up to releasing the native window, happen in
 * OnMessage. Drawing and pointer calls share one mapping, computed afresh for each call. Mode and
 * size changes are only recorded at first; UpdateScreenMode must run on the window before they
 * take effect.
 */
#include "platform/os/window.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/os/ime.h"
#include "platform/sj.h"

namespace {

// The mode asked for. A window's m_FullScreen is the mode it last took over, and UpdateScreenMode
// compares the two.
std::atomic<bool> g_FullScreen{false};

bool IsMouseMessage(unsigned message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
         message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

}  // namespace

bool IsFullScreen() { return g_FullScreen.load(); }
void SetFullScreenFlag(bool on) { g_FullScreen.store(on); }

void GetWorkAreaSize(int& width, int& height) { WindowBackend().GetWorkArea(width, height); }

CWindow::~CWindow() {
  m_Hooks.Remove(this);
  m_Native.reset();
}

bool CWindow::IsSystemClass(const std::string& className) {
  static const char* const kClasses[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"};
  for (const char* c : kClasses) {
    if (className == c) return true;
  }
  return false;
}

void CWindow::SetMenu(bool hasMenu, int stripHeight) {
  m_HasMenu = hasMenu;
  // Zero without a menu, because GetViewMapping uses the height without looking at m_HasMenu.
  m_MenuHeight = hasMenu ? stripHeight : 0;
}

void CWindow::AdjustRect(ZRect& rect, const CWindowCreateInfo& options) const {
  // The menu strip counts only for a window with a system menu and a menu;
  // the machine's frame is the window manager's and not ours to count.
  bool menu = (options.style & WS_SYSMENU) != 0 && m_HasMenu;
  // A 640x480 client with a 20 pixel strip gives 640x500. Any position held in rect is overwritten
  // with 0, 0.
  rect = {0, 0, options.width, options.height + (menu ? m_MenuHeight : 0)};
}

int CWindow::Create(const CWindowCreateInfo& options) {
  m_FullScreen = IsFullScreen();
  m_Info = options;
  ZNativeWindowParams params;
  params.captionUtf8 = zvn::Cp932ToUtf8(options.caption);
  // Window managers offer maximising only to windows that may change size.
  params.resizable = (options.style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) != 0;
  ZRect rect;
  if (m_FullScreen) {
    // Only a starting size: SetFullScreen below receives the picture size from the options.
    GetWorkAreaSize(params.width, params.height);
  } else {
    AdjustRect(rect, options);
    params.width = rect.w;
    params.height = rect.h;
  }
  m_Native = WindowBackend().CreateNativeWindow(params, this);
  if (!m_Native) {
    ErrorLogger().Out("%s", "CWindow::CreateでCreateWindowに失敗。"_sj);
    return 1;
  }
  bool sized = options.width != 0 && options.height != 0;
  if (m_FullScreen) {
    m_Native->SetFullScreen(true, options.width, options.height);
  } else if (sized) {
    int workW = 0, workH = 0;
    GetWorkAreaSize(workW, workH);
    if (options.x == INT_MAX || options.y == INT_MAX) {
      // Halved toward zero; the options keep INT_MAX.
      SetPos((workW - rect.w) / 2, (workH - rect.h) / 2);
      KeepWindowedPos((workW - rect.w) / 2, (workH - rect.h) / 2);
    } else {
      int x = options.x, y = options.y;
      // The lower bound is applied last, so a window larger than the work area starts at 0: work
      // width 800, window 1000 and x = 100 give -200, then 0.
      if (x > workW - rect.w) x = workW - rect.w;
      if (x < 0) x = 0;
      if (y > workH - rect.h) y = workH - rect.h;
      if (y < 0) y = 0;
      m_Info.x = x;
      m_Info.y = y;
      SetPos(x, y);
      KeepWindowedPos(x, y);
    }
  }
  if (sized) m_Native->Show(true);
  m_Native->Focus();
  // Added only now, so hooks registered before Create come first and can keep a message from
  // OnMessage by answering nonzero. A failed Create leaves no entry behind.
  m_Hooks.Add(this);
  return 0;
}

int CWindow::SetPos(int x, int y) {
  // Tests the process-wide flag, so moves stop as soon as full screen is asked for, even before
  // this window has switched.
  if (!m_Native || IsFullScreen()) return 0;
  return m_Native->SetPosition(x, y) ? 0 : 1;
}

void CWindow::SetClientSize(int width, int height) {
  if (width == m_Info.width && height == m_Info.height) return;
  m_Info.width = width;
  m_Info.height = height;
  // Nothing is resized here; the mark makes the next UpdateScreenMode go through even though the
  // mode is the same.
  m_SizeChanged = true;
}

void CWindow::UpdateScreenMode() {
  bool full = IsFullScreen();
  if (full == m_FullScreen && !m_SizeChanged) return;
  m_FullScreen = full;
  m_SizeChanged = false;
  if (!m_Native) return;
  if (full) {
    m_Native->SetFullScreen(true, m_Info.width, m_Info.height);
    m_Native->Show(true);
    DisableIme();
    return;
  }
  int workW = 0, workH = 0;
  GetWorkAreaSize(workW, workH);
  // Halved by a shift (toward minus infinity), unlike the creation rule.
  int left = (workW - m_Info.width) >> 1;
  // For a work height of 600 and a client height of 605, -5 >> 1 is -3, where -5 / 2 would be -2.
  int top = (workH - m_Info.height) >> 1;
  ZRect rect;
  AdjustRect(rect, m_Info);
  m_Native->SetFullScreen(false, 0, 0);
  m_Native->SetSize(rect.w, rect.h);
  m_Native->SetPosition(left, top);
  KeepWindowedPos(left, top);
  m_Native->Show(true);
  EnableIme();
}

void CWindow::KeepWindowedPos(int x, int y) {
  m_HasWindowedPos = true;
  m_WindowedX = x;
  m_WindowedY = y;
}

bool CWindow::GetWindowedPos(int& x, int& y) const {
  if (!m_HasWindowedPos) return false;
  x = m_WindowedX;
  y = m_WindowedY;
  return true;
}

void CWindow::ShowCursor(bool show) {
  // The override turns a request to show into one to hide, so a visible cursor is hidden by the
  // next call of either kind, not by setting the override.
  if (m_NeverShowCursor) show = false;
  if (show == m_CursorShown) return;
  m_CursorShown = show;
  if (m_Native) m_Native->ShowCursor(show);
}

ZViewMapping CWindow::GetViewMapping() const {
  // Uses the window's own mode, not the global flag, so the mapping keeps matching what is on the
  // screen until UpdateScreenMode has switched it.
  if (m_FullScreen && m_Native) {
    int w = 0, h = 0;
    m_Native->GetSize(w, h);
    return ZViewMapping::Letterboxed(m_Info.width, m_Info.height, w, h);
  }
  return ZViewMapping::Windowed(m_Info.width, m_Info.height, m_MenuHeight);
}

bool CWindow::GetCursorPos(int& x, int& y) const {
  if (!m_Native) return false;
  int wx = 0, wy = 0;
  m_Native->GetCursor(wx, wy);
  GetViewMapping().WindowToGame(wx, wy, x, y);
  return true;
}

void CWindow::SetCursorPos(int x, int y) {
  if (!m_Native) return;
  int wx = 0, wy = 0;
  GetViewMapping().GameToWindow(x, y, wx, wy);
  m_Native->WarpCursor(wx, wy);
}

void CWindow::Present(const ZPixelView& picture) {
  if (m_Native) m_Native->Present(&picture, GetViewMapping());
}

void CWindow::Present(const ZPixelView& picture, const ZRect& rect) {
  if (m_Native) m_Native->PresentRect(picture, rect, GetViewMapping());
}

void CWindow::PresentAgain() {
  if (m_Native) m_Native->Present(nullptr, GetViewMapping());
}

void CWindow::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(m_QueueLock);
    m_Queue.push_back({message, wParam, lParam});
  }
  // Notified after the lock is released, so a woken reader does not run straight into it.
  m_QueueSignal.notify_all();
}

// Quit takes its turn in the queue: messages posted before it are still read first.
void CWindow::PostQuitMessage(int code) { PostMessage(WM_QUIT, static_cast<WPARAM>(code), 0); }

LRESULT CWindow::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
  return DispatchMessage({message, wParam, lParam});
}

bool CWindow::PeekMessage(ZWindowMessage& message) {
  std::lock_guard lock(m_QueueLock);
  if (m_Queue.empty()) return false;
  message = m_Queue.front();
  m_Queue.pop_front();
  return true;
}

int CWindow::GetMessage(ZWindowMessage& message) {
  for (;;) {
    // Pumped before the lock is taken: events arrive through OnNativeMessage, which posts and
    // locks m_QueueLock itself, and that mutex is not recursive.
    WindowBackend().PumpEvents(0);
    std::unique_lock lock(m_QueueLock);
    // The wait is kept short because machine events enter the queue only through the pump, which
    // no signal announces. A timeout or spurious wakeup finds the queue empty and goes round
    // again.
    if (m_Queue.empty()) m_QueueSignal.wait_for(lock, std::chrono::milliseconds(10));
    if (m_Queue.empty()) continue;
    message = m_Queue.front();
    m_Queue.pop_front();
    return message.message == WM_QUIT ? 0 : 1;
  }
}

LRESULT CWindow::DispatchMessage(const ZWindowMessage& message) {
  if (message.message == WM_QUIT) return 0;
  LRESULT r = m_Hooks.Dispatch(m_Native.get(), message.message, message.wParam, message.lParam);
  // A hook can refuse a close this way: a nonzero answer to WM_CLOSE keeps DefaultProc from
  // destroying the window.
  if (r != 0) return r;
  return DefaultProc(message);
}

LRESULT CWindow::DefaultProc(const ZWindowMessage& message) {
  // Unhandled, a close request destroys the window.
  if (message.message == WM_CLOSE) Destroy();
  return 0;
}

void CWindow::Destroy() {
  if (!m_Native) return;
  // Two rounds, in this order: the native window still exists while hooks handle WM_DESTROY, and
  // OnMessage releases it at WM_NCDESTROY. A later call finds m_Native null and does nothing.
  m_Hooks.Dispatch(m_Native.get(), WM_DESTROY, 0, 0);
  m_Hooks.Dispatch(m_Native.get(), WM_NCDESTROY, 0, 0);
}

LRESULT CWindow::OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      if (m_Native) m_Native->Show(false);
      // Drops WS_SYSMENU too, so AdjustRect no longer counts a menu strip for these options.
      m_Info.style = WS_POPUP;
      break;
    case WM_MOVE:
      // A minimised window is parked and a full-screen one covers the
      // display: neither is where the window should open next time.
      if (!m_Minimized && !m_FullScreen && !IsFullScreen()) KeepWindowedPos(PointParamX(lParam), PointParamY(lParam));
      break;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) m_Minimized = true;
      if (wParam == SIZE_RESTORED) m_Minimized = false;
      break;
    case WM_ACTIVATEAPP:
      if (wParam != 0) m_Minimized = false;
      break;
    case WM_NCDESTROY:
      m_Native.reset();
      break;
    default:
      break;
  }
  return 0;
}

void CWindow::OnNativeMessage(const ZWindowMessage& message) {
  ZWindowMessage m = message;
  // Converted when the event arrives, so queued mouse messages already hold game pixels. With a 20
  // pixel strip, window y = 5 becomes -15, which the signed 16-bit halves of lParam can carry.
  // WM_MOUSEWHEEL is not in the test and passes unchanged.
  if (IsMouseMessage(m.message)) {
    int gx = 0, gy = 0;
    GetViewMapping().WindowToGame(PointParamX(m.lParam), PointParamY(m.lParam), gx, gy);
    m.lParam = MakePointParam(gx, gy);
  }
  PostMessage(m.message, m.wParam, m.lParam);
}
