// The application framework: one window plus the thread that pumps its
// messages, the per-thread registry that lets any code find its application,
// screen object and main object, and the main-object base.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/os/present_source.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"

class CApplication : public CWindowHookBase, public CThreadBase {
 public:
  CApplication();
  ~CApplication() override;

  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  // The first application to run is the main one: its body runs on the
  // calling thread. Any other gets a thread of its own; Run returns once its
  // window pumps or its start failed (0), or 1 when no thread could start.
  virtual int Run();
  // Closes without asking OnPreClose.
  virtual void Close();
  // Default: pump until the thread becomes invalid.
  virtual int MainThread();
  virtual int OnInit() { return 0; }
  virtual int OnPreCreate(CWindowCreateInfo& options) { return 0; }
  virtual int OnCreate() { return 0; }
  virtual int OnExit() { return 0; }
  // Nonzero vetoes a close request.
  virtual int OnPreClose() { return 0; }

  int ThreadProc() override;
  void InvalidateThread() override;

  // One pass of the pump: the waiting messages, then the idle tasks; false
  // when the application must stop.
  bool PumpMessage();
  void FinishThread();

  CWindow& GetWindow() { return m_Window; }
  bool IsRunning() const { return m_Running.load(); }
  // -1 while a secondary application starts; 0 once its pump runs, 1 when
  // its body ended before that.
  int GetStartResult() const { return m_StartResult.load(); }
  void SetPauseWhenMinimized(bool on) { m_PauseWhenMinimized = on; }
  void SetBlockingPump(bool on) { m_BlockingPump = on; }

 protected:
  CWindow m_Window;

 private:
  int EndEarly();

  std::atomic<bool> m_Running{false};
  bool m_PauseWhenMinimized = false;
  std::atomic<bool> m_ForcedClose{false};
  bool m_BlockingPump = false;
  std::atomic<int> m_StartResult{0};
};

// The program's main object; registers itself for the calling thread.
class CAppMainBase {
 public:
  CAppMainBase();
  virtual ~CAppMainBase();
  CAppMainBase(const CAppMainBase&) = delete;
  CAppMainBase& operator=(const CAppMainBase&) = delete;
  virtual int MainRoutine() = 0;
};

class CAppManager {
 public:
  static void Add(CApplication* app);
  static void Remove(CApplication* app);
  static void AddScreen(ZPresentSource* screen);
  static void RemoveScreen(ZPresentSource* screen);
  static void AddMainObject(CAppMainBase* obj);
  static void RemoveMainObject(CAppMainBase* obj);
  // The calling thread's; null when it has no entry.
  static CApplication* GetApp();
  static ZPresentSource* GetScreen();
  static CAppMainBase* GetMainObject();
  static void IncAppCount();
  static void DecAppCount();
  static int GetAppCount();
  // The first application that ran, while it lives.
  static CApplication* GetMainApp();
  // Makes app the main application when there is none; returns the main one.
  static CApplication* ClaimMainApp(CApplication* app);
  static void ForgetMainApp(CApplication* app);
  // Asks every registered application to stop, waits until the other
  // applications' bodies have ended, then closes the debug window.
  static void StopAll();
};

// On the calling thread's application window.
void AddMessageHook(CWindowHookBase* hook);
void RemoveMessageHook(CWindowHookBase* hook);
ZWindowHandle GetAppWindowHandle();
